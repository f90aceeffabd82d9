// Choosing a function for a button: from a menu item to the stored entry and the caption.
#include <gtest/gtest.h>

#include "macro/macro_steps.h"
#include "profile/function_table.h"
#include "profile/wide_text.h"
#include "tests/config_app/config_window_fixture.h"

namespace zor::test {
namespace {

// The tests call AssignFunction with a button index and a menu item id, then check the entry in
// the current profile, the caption on the control and, where it matters, the profile read back
// from the store. The macro manager tests go through the button's menu instead and replace the
// manager window with a function that edits the macro set and returns a modal answer. Macro items
// run on from 1102 in the order of the set, so deleting a macro changes which id names the ones
// behind it.
constexpr std::uint16_t kVkX = 0x58;
constexpr std::uint16_t kVkD = 0x44;
constexpr std::uint16_t kVkZ = 0x5A;
constexpr std::uint16_t kVkF1 = 0x70;
// The modifiers are separate bits and can be joined: Ctrl with Shift is 2 | 4 = 6.
constexpr std::uint16_t kCtrl = 2;
constexpr std::uint16_t kShift = 4;
constexpr std::uint16_t kWin = 8;

class ButtonAssignmentTest : public ConfigWindowTest {
protected:
    // Refers to the live entry of the profile now loaded. Copy it to keep a "before" state, and
    // fetch it again after Open, which replaces the TDM that owns it.
    [[nodiscard]] TBUTTONFUNCINFO& Entry(int button) const {
        return Config().ButtonFuncInfo[static_cast<std::size_t>(button)];
    }
    // Button indexes count from zero and control names from one, so index 3 is BtnSet4. Index 8
    // needs its own spelling because findChild compares names case-sensitively and would return
    // null.
    [[nodiscard]] QAbstractButton* Control(int button) const {
        const QString name =
            button == 8 ? QStringLiteral("Btnset9") : QStringLiteral("BtnSet%1").arg(button + 1);
        return window->findChild<QAbstractButton*>(name);
    }
    [[nodiscard]] QString Caption(int button) const { return Control(button)->text(); }
};

TEST_F(ButtonAssignmentTest, EachKindOfItemStoresItsEntryAndCaption) {
    struct Case {
        std::int32_t id;
        int button;
        std::uint8_t category;
        std::int32_t function;
        const char* caption;
        // The defaults let rows of other kinds leave these out; they are compared just for the
        // category they belong to.
        std::uint16_t modifier = 0;  // combos
        std::uint16_t key = 0;
        std::uint16_t usage = 0;  // consumer keys
    };
    const Case cases[] = {
        {2, 3, kCatPlain, kFnRightClick, "RIGHT CLICK"},
        {13, 4, kCatPlain, kFnDpiCycle, "DPI SWITCH"},
        {16, 5, kCatPlain, kFnProfileSwitch, "PROFILE SWITCH"},
        {801, 6, kCatCombo, kFnKeyCombo, "CUT", kCtrl, kVkX},
        {905, 7, kCatCombo, kFnKeyCombo, "SHOW DESKTOP", kWin, kVkD},
        {1005, 10, kCatConsumer, kFnConsumerKey, "VOLUME UP", 0, 0, 0xE9},
        {1009, 11, kCatConsumer, kFnConsumerKey, "REFRESH", 0, 0, 0x0227},
        {17, 12, kCatConsumer, kFnConsumerKey, "DISABLE", 0, 0, 0},
        {12, 13, kCatFireKey, kFnFireKey, "FIRE KEY..."},
    };
    for (const Case& c : cases) {
        window->AssignFunction(c.button, c.id);
        const TBUTTONFUNCINFO& e = Entry(c.button);
        EXPECT_EQ(e.FunctionCategory, c.category) << c.id;
        EXPECT_EQ(e.FunctionType, c.function) << c.id;
        EXPECT_EQ(e.MenuItemId, c.id);
        // The index has to agree with the function table's own lookup, not with a number written
        // down here.
        EXPECT_EQ(e.FunctionIndex, FindFunctionRow(c.id)) << c.id;
        EXPECT_EQ(Caption(c.button), QString::fromUtf8(c.caption)) << c.id;
        if (c.category == kCatCombo) {
            EXPECT_EQ(e.ComboKeyInfo.nModifier, c.modifier) << c.id;
            EXPECT_EQ(e.ComboKeyInfo.nKeyValue1, c.key) << c.id;
        }
        if (c.category == kCatConsumer) {
            // The usage is split over two bytes: 0x0227 is stored as low 0x27 and high 0x02, and
            // 0x27 | (0x02 << 8) gives it back.
            EXPECT_EQ(e.MediaKeyLow | (e.MediaKeyHigh << 8), c.usage) << c.id;
            EXPECT_EQ(e.MediaKeyReserved, 0) << c.id;
        }
    }
    // The microphone mask is the button's own bit.
    window->AssignFunction(9, kMenuMicMute);
    // Button 9 is bit 9 counted from the first byte: 9 / 8 = 1 selects the second byte and 9 % 8 =
    // 1 the bit 0x02.
    const std::array<std::uint8_t, 3> mask{0x00, 0x02, 0x00};
    EXPECT_TRUE(std::equal(mask.begin(), mask.end(), std::begin(Entry(9).MicMuteMask)));
    EXPECT_EQ(Entry(9).FunctionType, kFnMicMute);
}

TEST_F(ButtonAssignmentTest, TheLastClickStaysAndCancelledDialogsChangeNothing) {
    // Starts at 1 so that button 0 is left as the one click button; the others become DISABLE,
    // item 17. The assertion below stops the test if that isn't the state reached.
    for (int i = 1; i < kButtonEntryCount; ++i) {
        if (Entry(i).FunctionCategory == kCatPlain && Entry(i).FunctionType == kFnLeftClick) {
            window->AssignFunction(i, 17);
        }
    }
    ASSERT_EQ(window->CountClickButtons(), 1);
    // Both calls are refused with a message, so two are expected. The rule looks at the button
    // being changed, not at whether the new function is a click as well.
    window->AssignFunction(0, 1);  // even CLICK again
    window->AssignFunction(0, 2);
    ASSERT_EQ(Messages().size(), 2U);
    EXPECT_EQ(Messages()[0], "WARNING: AT LEAST ONE \"CLICK\" FUNCTION TO BE RETAINED.");
    EXPECT_EQ(Entry(0).FunctionType, kFnLeftClick);
    // A second click button makes the first one free to change.
    window->AssignFunction(5, 1);
    window->AssignFunction(0, 2);
    EXPECT_EQ(Entry(0).FunctionType, kFnRightClick);

    const TBUTTONFUNCINFO before = Entry(3);
    // One answer for each of the three dialogs opened below. An empty queue answers OK, so a
    // missing entry would let the last dialog through.
    dialogs.answers = {kModalCancel, kModalCancel, kModalCancel};
    for (const std::int32_t dialogItem : {6, 7, 12}) window->AssignFunction(3, dialogItem);
    // Comparing the raw bytes also catches a change in a field the test doesn't name.
    EXPECT_EQ(std::memcmp(&before, &Entry(3), sizeof before), 0);
}

// The caption holds up to 12 characters here. "Ctrl+Shift+Z" is exactly 12 and stays whole;
// "Ctrl+Shift+F1" is 13 and becomes its first 9 characters plus three dots, again 12.
TEST_F(ButtonAssignmentTest, LongCombinationsAreShortenedInTheCaptionButNotInTheHint) {
    struct Case {
        std::uint16_t key;
        const char* caption;
        const char* hint;
    };
    for (const Case& c : {Case{kVkF1, "Ctrl+Shif...", "Ctrl+Shift+F1"},
                          Case{kVkZ, "Ctrl+Shift+Z", "Ctrl+Shift+Z"}}) {
        TBUTTONFUNCINFO& e = Entry(2);
        e.FunctionType = kFnKeyCombo;
        // Both rounds use the same entry, so the values of the round before are cleared first.
        e.ComboKeyInfo = {};
        e.ComboKeyInfo.nModifier = kCtrl | kShift;
        e.ComboKeyInfo.nKeyValue1 = c.key;
        // The entry was filled in directly, without the dialog, so the label has to be told to
        // follow it.
        window->UpdateButtonLabel(2, kMenuComboKey);
        EXPECT_EQ(Caption(2), QString::fromLatin1(c.caption));
        EXPECT_EQ(window->ButtonHint(2), QString::fromLatin1(c.hint));
    }
}

TEST_F(ButtonAssignmentTest, AtMostFiveDifferentMacrosPerProfile) {
    TuiMacroSetClass& sets = window->MacroSets();
    // With Macro1 and Macro2 already in the default set this makes six, one more than a profile
    // may use.
    for (const char16_t* name : {u"Macro3", u"Macro4", u"Macro5", u"Macro6"}) {
        ASSERT_TRUE(sets.CreateNewMacro(name));
    }
    // Item 1101 is the manager, so the macros begin at 1102: k = 0 is Macro1 on button 1 and k = 4
    // is Macro5 on button 5.
    constexpr std::int32_t kFirstMacroItem = 1102;
    for (int k = 0; k < 5; ++k) window->AssignFunction(1 + k, kFirstMacroItem + k);
    EXPECT_EQ(window->CountAssignedMacros(), 5);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Caption(3), QStringLiteral("MACRO #3"));
    EXPECT_EQ(window->ButtonHint(3), QStringLiteral("MACRO #3 <Macro3 >"));

    const TBUTTONFUNCINFO before = Entry(6);
    // 1102 + 5 = 1107 is Macro6. The limit is met already, so the entry has to stay as it was,
    // byte for byte.
    window->AssignFunction(6, kFirstMacroItem + 5);  // a sixth macro
    ASSERT_EQ(Messages().size(), 1U);
    EXPECT_EQ(Messages()[0], "WARNING!: YOU CAN ASSIGN MACROS TO BUTTONS SHALL NOT EXCEED 5 .");
    EXPECT_EQ(std::memcmp(&before, &Entry(6), sizeof before), 0);

    // The limit counts different macros, not buttons: Macro1 is among the five already, so a sixth
    // button may carry it and no further message appears.
    window->AssignFunction(7, kFirstMacroItem);  // the first one again
    EXPECT_EQ(Entry(7).FunctionType, kFnMacro);
    EXPECT_EQ(Messages().size(), 1U);
}

TEST_F(ButtonAssignmentTest, AMacroWhoseNameIsLongerThanTheEntryKeepsItsButton) {
    const std::u16string name = u"A macro name of forty-one characters long";
    // The premise of the test: if the entry's text field grew to hold this name, nothing would be
    // cut and the test would no longer check anything.
    ASSERT_GT(name.size(), static_cast<std::size_t>(kButtonTextChars));
    ASSERT_TRUE(window->MacroSets().CreateNewMacro(name));
    window->AssignFunction(4, 1104);  // the third macro
    EXPECT_EQ(Entry(4).FunctionType, kFnMacro);
    EXPECT_EQ(ReadWideText(Entry(4).MacroName).size(), static_cast<std::size_t>(kButtonTextChars));
    // The refresh finds a button's macro by name, and the entry holds just the first
    // kButtonTextChars characters of it. Matching that against the full name would find nothing
    // and the button would lose its macro.
    window->RefreshMacroAssignments();  // as every profile switch and load does
    EXPECT_EQ(Entry(4).FunctionType, kFnMacro);
    EXPECT_EQ(Entry(4).MacroKeyInfo.nMacroIndex, 2);
}

// The MACRO MANAGER item with the manager played by the test: it opens on the button's macro,
// the user edits the set and leaves; OK hands back the current macro's name, as the window does.
class MacroManagerItemTest : public ButtonAssignmentTest {
protected:
    static constexpr int kMacroMenuRow = 10;
    using Use = std::function<int(TuiMacroSetClass&)>;

    void AnswerManager(Use use) {
        // Cleared so that a value afterwards proves the manager was opened for this choice and not
        // for an earlier one.
        shownName.reset();
        macroManager = [this, use = std::move(use)](QWidget* owner, TuiMacroSetClass& sets,
                                                    std::u16string& name, bool& updated) {
            EXPECT_EQ(owner, window.get());
            shownName = name;
            updated = false;
            TuiMacroClass& macros = sets.CurrentMacroClass();
            // An empty name means the button has no macro; the set then keeps the macro that was
            // current.
            if (!name.empty()) macros.SetMacroListIndex(macros.IndexOfMacroName(name));
            const int answer = use(sets);
            // Looked up after the edits, since they may have deleted or replaced the current
            // macro. It is null once the set is empty, and then the name goes back unchanged even
            // with OK.
            const TMACROKEYINFO* current = sets.CurrentMacroClass().GetCurrentMacroKeyItem();
            if (answer == kModalOk && current != nullptr) name = MacroName(*current);
            return answer;
        };
    }

    // The button's function menu, then MACRO > MACRO MANAGER.
    void ChooseMacroManager(int button) {
        // The click has to come first: it tells the window which button the menu is for, while
        // DispatchClick is given nothing but the item.
        Control(button)->click();
        TuiMenuEx& menu = window->FunctionMenu();
        TuiMenuItemEx& item = menu.Items()[kMacroMenuRow].SubItems()[0];
        // Guards the fixed positions used to reach the item: a menu row added above would
        // otherwise choose something else unnoticed.
        EXPECT_EQ(item.ItemID(), 1101U);
        menu.DispatchClick(item);
        menu.CloseMenu();
    }

    // Read from the menu itself in display order, so it shows what the user would see after the
    // manager has closed.
    [[nodiscard]] QStringList MacroMenu() const {
        QStringList captions;
        const TuiMenuItemsEx& items = window->FunctionMenu().Items()[kMacroMenuRow].SubItems();
        for (int i = 0; i < items.Count(); ++i) captions << items[i].Caption;
        return captions;
    }

    std::optional<std::u16string> shownName;
};

TEST_F(MacroManagerItemTest, TheButtonTakesTheMacroTheManagerIsLeftOn) {
    constexpr int kButton = 3;
    constexpr int kOther = 4;  // keeps Macro1 unless it goes
    constexpr std::int32_t kDisable = 17;
    const QString manager = QStringLiteral("MACRO MANAGER");
    struct Case {
        const char* name;
        bool startsOnMacro2;
        Use use;
        // Follows from the index below: 1102 + 2 = 1104 for a new third macro, 1103 for a renamed
        // second one. With no macro left it is DISABLE.
        std::int32_t item;  // the button's menu item afterwards
        std::u16string macro;
        int index;
        QStringList menu;
        // The other button's macro survives unless Macro1 itself is deleted, so one case overrides
        // this.
        std::int32_t otherItem = 1102;
    };
    const Case cases[] = {
        {"a new macro",
         false,
         [](TuiMacroSetClass& sets) {
             // The name handed back is that of the current macro, so this case also relies on a
             // new macro becoming the current one.
             EXPECT_TRUE(sets.CreateNewMacro(u"Jump"));
             return kModalOk;
         },
         1104,
         u"Jump",
         2,
         {manager, "MACRO #1 <Macro1>", "MACRO #2 <Macro2>", "MACRO #3 <Jump>"}},
        {"its macro renamed",
         true,
         [](TuiMacroSetClass& sets) {
             // A rename keeps the macro's place, so index and item stay as they were and just the
             // name changes.
             EXPECT_TRUE(sets.ReNameMacro(u"Macro2", u"Run"));
             return kModalOk;
         },
         1103,
         u"Run",
         1,
         {manager, "MACRO #1 <Macro1>", "MACRO #2 <Run>"}},
        {"its macro deleted, the first one left current",
         true,
         [](TuiMacroSetClass& sets) {
             sets.DeleteMacro(u"Macro2");
             return kModalOk;
         },
         1102,
         u"Macro1",
         0,
         {manager, "MACRO #1 <Macro1>"}},
        {"every macro deleted",
         true,
         [](TuiMacroSetClass& sets) {
             // The button names a macro that no longer exists and there is none to fall back on,
             // so it and the other macro button both end up on DISABLE.
             sets.DeleteMacro(u"Macro2");
             sets.DeleteMacro(u"Macro1");
             return kModalOk;
         },
         kDisable,
         u"",
         -1,
         {manager},
         kDisable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window and TDM for each case: the expected menus hold nothing from the case
        // before, such as Jump.
        Open();
        window->AssignFunction(kOther, 1102);
        if (c.startsOnMacro2) window->AssignFunction(kButton, 1103);
        AnswerManager(c.use);
        ChooseMacroManager(kButton);

        ASSERT_TRUE(shownName.has_value());
        EXPECT_TRUE(*shownName == (c.startsOnMacro2 ? u"Macro2" : u""));
        const TBUTTONFUNCINFO& e = Entry(kButton);
        EXPECT_EQ(e.MenuItemId, c.item);
        EXPECT_EQ(Entry(kOther).MenuItemId, c.otherItem);
        EXPECT_EQ(MacroMenu(), c.menu);
        EXPECT_TRUE(window->SettingsChanged());
        // An index of -1 marks the case with no macro left. DISABLE is stored as a consumer key,
        // so the macro fields below don't apply.
        if (c.index < 0) {
            EXPECT_EQ(e.FunctionType, kFnConsumerKey);
            EXPECT_EQ(e.FunctionCategory, kCatConsumer);
            EXPECT_EQ(Caption(kButton), QStringLiteral("DISABLE"));
            EXPECT_EQ(Caption(kOther), QStringLiteral("DISABLE"));
            continue;
        }
        EXPECT_EQ(e.FunctionType, kFnMacro);
        EXPECT_EQ(e.FunctionCategory, kCatMacro);
        EXPECT_EQ(e.FunctionIndex, FindFunctionRow(kMenuMacro));
        EXPECT_TRUE(ReadWideText(e.MacroSetName) == u"DefaultMacroSet");
        EXPECT_TRUE(ReadWideText(e.MacroName) == c.macro);
        // The name is held twice, in the entry and in the macro copy inside it, and the two have
        // to agree.
        EXPECT_TRUE(MacroName(e.MacroKeyInfo) == c.macro);
        EXPECT_EQ(e.MacroKeyInfo.nMacroIndex, c.index);
        EXPECT_EQ(Caption(kButton), QStringLiteral("MACRO #%1").arg(c.index + 1));
        // The stored profile has it too, not only the page.
        auto stored = std::make_unique<TMouseProfileInfo>();
        ASSERT_TRUE(dm->ReadProfileInfo(*stored, dm->FProfileIndex));
        // The whole entry is compared, so the store must hold exactly what the page shows.
        EXPECT_EQ(std::memcmp(&stored->ConfigInfo.ButtonFuncInfo[kButton], &e, sizeof e), 0);
    }
    EXPECT_TRUE(Messages().empty());
}

TEST_F(MacroManagerItemTest, CancelLeavesTheButtonAsItWas) {
    window->AssignFunction(3, 1103);
    const TBUTTONFUNCINFO before = Entry(3);
    AnswerManager([](TuiMacroSetClass& sets) {
        // Both edits are made before CANCEL is returned: the button must keep Macro2 although the
        // set held that macro as Run for a while.
        EXPECT_TRUE(sets.ReNameMacro(u"Macro2", u"Run"));
        EXPECT_TRUE(sets.CreateNewMacro(u"Jump"));
        return kModalCancel;
    });
    ChooseMacroManager(3);
    ASSERT_TRUE(shownName.has_value());
    EXPECT_EQ(std::memcmp(&before, &Entry(3), sizeof before), 0);
    EXPECT_EQ(Caption(3), QStringLiteral("MACRO #2"));
    EXPECT_EQ(window->ButtonHint(3), QStringLiteral("MACRO #2 <Macro2 >"));
}

// Left with CANCEL, the manager's edits are not kept, and the MACRO menu lists what the set
// holds: each item assigns the macro it names.
TEST_F(MacroManagerItemTest, TheMacroMenuFollowsTheSetWhenTheManagerIsCancelled) {
    AnswerManager([](TuiMacroSetClass& sets) {
        sets.DeleteMacro(u"Macro1");
        return kModalCancel;
    });
    ChooseMacroManager(3);
    EXPECT_EQ(MacroMenu(), (QStringList{QStringLiteral("MACRO MANAGER"), "MACRO #1 <Macro1>",
                                        "MACRO #2 <Macro2>"}));
    // Had the deletion been kept, Macro2 would have moved to 1102 and this item would name
    // nothing.
    window->AssignFunction(4, 1103);
    EXPECT_TRUE(ReadWideText(Entry(4).MacroName) == u"Macro2");
}

// A macro deleted in the manager renumbers the others: the buttons of every profile follow them
// by name, not only the shown profile's.
TEST_F(MacroManagerItemTest, ADeleteRenumbersTheMacroButtonsOfEveryProfile) {
    const int shown = dm->FProfileIndex;
    const int other = (shown + 1) % kProfileCount;
    window->SelectProfile(other);
    // The button is set while the other profile is shown, and the first one is selected again
    // before the manager opens. The renumbering therefore has to reach a profile that isn't
    // loaded.
    window->AssignFunction(5, 1103);  // Macro2
    window->SelectProfile(shown);
    AnswerManager([](TuiMacroSetClass& sets) {
        sets.DeleteMacro(u"Macro1");
        return kModalOk;
    });
    ChooseMacroManager(3);
    auto stored = std::make_unique<TMouseProfileInfo>();
    // Read from the store, because Entry sees just the shown profile.
    ASSERT_TRUE(dm->ReadProfileInfo(*stored, other));
    const TBUTTONFUNCINFO& e = stored->ConfigInfo.ButtonFuncInfo[5];
    EXPECT_EQ(e.FunctionType, kFnMacro);
    EXPECT_TRUE(MacroName(e.MacroKeyInfo) == u"Macro2");
    // Macro2 was at index 1; with Macro1 gone it moves to 0. A button that kept 1 would point past
    // the end of the set.
    EXPECT_EQ(e.MacroKeyInfo.nMacroIndex, 0);
}

// A profile switched on the mouse while the manager is open waits until it has closed: the
// macro lands on the profile it was chosen for, then the switch follows.
TEST_F(MacroManagerItemTest, AProfileSwitchFromTheMouseWaitsForTheManager) {
    const int started = dm->FProfileIndex;
    const int switched = (started + 1) % kProfileCount;
    AnswerManager([&](TuiMacroSetClass& sets) {
        // Sent from inside the manager's call, while the choice for button 3 is still pending.
        // Switching at once would make Jump land on the wrong profile.
        window->HandleMessage(MSG_SELECT_PROFILE, static_cast<std::uintptr_t>(switched), 0);
        EXPECT_EQ(dm->FProfileIndex, started);
        EXPECT_TRUE(sets.CreateNewMacro(u"Jump"));
        return kModalOk;
    });
    ChooseMacroManager(3);
    // The switch comes after ChooseMacroManager has returned, so it is waited for rather than
    // checked at once.
    EXPECT_TRUE(WaitForWindow([&] { return dm->FProfileIndex == switched; }));
    auto stored = std::make_unique<TMouseProfileInfo>();
    ASSERT_TRUE(dm->ReadProfileInfo(*stored, started));
    EXPECT_TRUE(ReadWideText(stored->ConfigInfo.ButtonFuncInfo[3].MacroName) == u"Jump");
    ASSERT_TRUE(dm->ReadProfileInfo(*stored, switched));
    // The other half of the rule: the profile switched to must not have received the macro.
    EXPECT_NE(stored->ConfigInfo.ButtonFuncInfo[3].FunctionType, kFnMacro);
}

TEST_F(MacroManagerItemTest, ASixthMacroIsRefusedAndTheButtonKeepsItsFunction) {
    TuiMacroSetClass& sets = window->MacroSets();
    for (const char16_t* name : {u"Macro3", u"Macro4", u"Macro5", u"Macro6"}) {
        ASSERT_TRUE(sets.CreateNewMacro(name));
    }
    for (int k = 0; k < 5; ++k) window->AssignFunction(1 + k, 1102 + k);
    const TBUTTONFUNCINFO before = Entry(6);
    AnswerManager([](TuiMacroSetClass& s) {
        // List indexes count from zero, so 5 is the sixth macro, one the profile doesn't use yet.
        s.CurrentMacroClass().SetMacroListIndex(5);  // Macro6 chosen
        return kModalOk;
    });
    ChooseMacroManager(6);
    ASSERT_EQ(Messages().size(), 1U);
    EXPECT_EQ(Messages()[0], "WARNING!: YOU CAN ASSIGN MACROS TO BUTTONS SHALL NOT EXCEED 5 .");
    EXPECT_EQ(std::memcmp(&before, &Entry(6), sizeof before), 0);
    EXPECT_EQ(window->CountAssignedMacros(), 5);

    // One of the five again is fine.
    AnswerManager([](TuiMacroSetClass& s) {
        // Index 4 is Macro5, already on button 5, so the number of different macros stays at five.
        // Its item is 1102 + 4 = 1106.
        s.CurrentMacroClass().SetMacroListIndex(4);
        return kModalOk;
    });
    ChooseMacroManager(6);
    // The list of messages grows over the whole test, so a count of one means that nothing was
    // added.
    EXPECT_EQ(Messages().size(), 1U);
    EXPECT_EQ(Entry(6).MenuItemId, 1106);
    EXPECT_EQ(Caption(6), QStringLiteral("MACRO #5"));
}

}  // namespace
}  // namespace zor::test
