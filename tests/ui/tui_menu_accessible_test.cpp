// The popup menu operated only through Qt's accessibility interfaces, the way the desktop bridge
// hands it to screen readers and test tools.
#include "ui/tui_menu_accessible.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

#include "tests/ui/menu_test_fixture.h"
#include "ui/translation.h"
#include "ui/tui_language.h"

namespace zor {
namespace {

using test::BuildButtonFunctionMenu;

// The popup menus on screen, as the application object lists its windows.
std::vector<QAccessibleInterface*> OpenPopups() {
    // The application's interface has the top-level windows as children. Windows with the
    // invisible state are left out, so an empty result means that no menu is on screen.
    std::vector<QAccessibleInterface*> popups;
    QAccessibleInterface* app = QAccessible::queryAccessibleInterface(qApp);
    for (int i = 0; i < app->childCount(); ++i) {
        QAccessibleInterface* window = app->child(i);
        if (window != nullptr && window->role() == QAccessible::PopupMenu &&
            !window->state().invisible) {
            popups.push_back(window);
        }
    }
    return popups;
}

QStringList ItemNames(QAccessibleInterface* popup) {
    QStringList names;
    for (int i = 0; i < popup->childCount(); ++i) names << popup->child(i)->text(QAccessible::Name);
    return names;
}

// Compares the accessible name exactly, so under a translation the caller must pass the translated
// caption. The result is null when no row matches.
QAccessibleInterface* FindItem(QAccessibleInterface* popup, const QString& name) {
    for (int i = 0; i < popup->childCount(); ++i) {
        if (popup->child(i)->text(QAccessible::Name) == name) return popup->child(i);
    }
    return nullptr;
}

// The open popup named `name` (a sub-menu carries its item's caption).
QAccessibleInterface* OpenPopup(const QString& name) {
    for (QAccessibleInterface* popup : OpenPopups()) {
        if (popup->text(QAccessible::Name) == name) return popup;
    }
    return nullptr;
}

// An item without an action interface gives an empty list, so callers can compare without a null
// check of their own.
QStringList Actions(QAccessibleInterface* item) {
    return item->actionInterface() != nullptr ? item->actionInterface()->actionNames()
                                              : QStringList();
}

void Press(QAccessibleInterface* item) {
    // A failed assertion returns from this helper only; the calling test goes on after it.
    ASSERT_NE(item->actionInterface(), nullptr);
    item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // A leaf is pressed from the event loop.
    QCoreApplication::processEvents();
}

class TuiMenuAccessibleTest : public test::MenuTest {
protected:
    // The base fixture is set up first, then its menu is filled and its click handler is replaced
    // by one that records name and id. Tests use the log to tell a real click from merely opening
    // a sub-menu.
    void SetUp() override {
        MenuTest::SetUp();
        BuildButtonFunctionMenu(menu_);
        menu_.OnItemsClick = [this](TuiMenuItemEx&, const QString& name, std::uint32_t id, void*,
                                    int) {
            clicks_.push_back({name, id});
        };
    }

    struct Click {
        QString Name;
        std::uint32_t Id = 0;
        // Lets whole click lists be compared with EXPECT_EQ, which checks order and number of
        // clicks as well as their content.
        bool operator==(const Click&) const = default;
    };
    std::vector<Click> clicks_;
};

TEST_F(TuiMenuAccessibleTest, OpenLevelIsAPopupMenuOfItsCaptions) {
    // 1008 is the id of MUTE(MICROPHONE) in the MEDIA sub-menu, so no top-level row may be
    // checked, and only the top level opens.
    Show(1008);
    const std::vector<QAccessibleInterface*> popups = OpenPopups();
    ASSERT_EQ(popups.size(), 1U);
    QAccessibleInterface* top = popups[0];
    // The window list and a direct query must give the same interface object, as the tests compare
    // interfaces by pointer.
    EXPECT_EQ(top, QAccessible::queryAccessibleInterface(Top()));

    QStringList captions;
    for (int i = 0; i < menu_.Items().Count(); ++i) captions << menu_.Items()[i].Caption;
    EXPECT_EQ(ItemNames(top), captions);
    for (int i = 0; i < top->childCount(); ++i) {
        QAccessibleInterface* item = top->child(i);
        const QString name = item->text(QAccessible::Name);
        EXPECT_EQ(item->role(), QAccessible::MenuItem) << name.toStdString();
        EXPECT_EQ(item->parent(), top) << name.toStdString();
        EXPECT_EQ(top->indexOfChild(item), i) << name.toStdString();
        // Looks for the item at the centre of its own rectangle. Together with parent and
        // indexOfChild this shows that position, index and screen area all lead to the same
        // object.
        EXPECT_EQ(top->childAt(item->rect().center().x(), item->rect().center().y()), item)
            << name.toStdString();
        EXPECT_FALSE(item->state().checked) << "1008 is no top-level item: " << name.toStdString();
        EXPECT_FALSE(item->state().invisible) << name.toStdString();
    }

    QAccessibleInterface* media = FindItem(top, "MEDIA");
    ASSERT_NE(media, nullptr);
    EXPECT_TRUE(media->state().hasPopup);
    EXPECT_FALSE(media->state().expanded);
    EXPECT_FALSE(media->state().checkable);
    EXPECT_EQ(Actions(media), (QStringList{QAccessibleActionInterface::pressAction(),
                                           QAccessibleActionInterface::showMenuAction()}));
    QAccessibleInterface* click = FindItem(top, "CLICK");
    EXPECT_FALSE(click->state().hasPopup);
    EXPECT_TRUE(click->state().checkable);
    EXPECT_EQ(Actions(click), QStringList{QAccessibleActionInterface::pressAction()});

    // The interfaces were fetched before these changes and must show them at once, so state is
    // read from the menu and not stored. Row 0 is CLICK and row 1 is RIGHT CLICK; FORWARD must
    // stay enabled.
    menu_.Items()[0].Enabled = false;
    menu_.Items().SetItemCheckedState(1, true);
    EXPECT_TRUE(click->state().disabled);
    EXPECT_TRUE(FindItem(top, "RIGHT CLICK")->state().checked);
    EXPECT_FALSE(FindItem(top, "FORWARD")->state().disabled);
}

TEST_F(TuiMenuAccessibleTest, PressOpensTheSubMenuThenClicksTheLeafAndCloses) {
    Show(1008);
    QAccessibleInterface* media = FindItem(OpenPopups().at(0), "MEDIA");
    ASSERT_NE(media, nullptr);
    Press(media);
    EXPECT_TRUE(media->state().expanded);
    // The top level stays open beside the new sub-menu, which makes two popups.
    ASSERT_EQ(OpenPopups().size(), 2U);
    QAccessibleInterface* sub = OpenPopup("MEDIA");
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->role(), QAccessible::PopupMenu);
    EXPECT_EQ(sub->childCount(), 9);

    QAccessibleInterface* mute = FindItem(sub, "MUTE(MICROPHONE)");
    ASSERT_NE(mute, nullptr);
    // Goes through all nine rows, so a second checked row would fail as well as a missing one.
    for (int i = 0; i < sub->childCount(); ++i) {
        EXPECT_EQ(sub->child(i)->state().checked, sub->child(i) == mute)
            << "only the assigned function is checked, not row " << i;
    }
    EXPECT_TRUE(clicks_.empty()) << "opening a sub-menu is no click";

    Press(mute);
    // The click reports the item's name, "Item8", and not the caption that was used to find it.
    EXPECT_EQ(clicks_, (std::vector<Click>{{"Item8", 1008}}));
    EXPECT_FALSE(menu_.IsMenuOpen());
    EXPECT_TRUE(OpenPopups().empty());
    EXPECT_TRUE(mute->state().invisible);

    // Both interfaces are still held after the menu has closed. They must remain usable, yet a
    // press may neither click the leaf again nor open the sub-menu.
    Press(mute);
    Press(media);
    EXPECT_EQ(clicks_.size(), 1U) << "a closed menu ignores held items";
    EXPECT_FALSE(menu_.IsMenuOpen());
}

TEST_F(TuiMenuAccessibleTest, AnotherSubMenuReplacesTheOpenOne) {
    Show();
    QAccessibleInterface* top = OpenPopups().at(0);
    Press(FindItem(top, "BASIC"));
    ASSERT_NE(OpenPopup("BASIC"), nullptr);
    FindItem(top, "ADVANCED")
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::showMenuAction());
    EXPECT_EQ(OpenPopup("BASIC"), nullptr);
    ASSERT_NE(OpenPopup("ADVANCED"), nullptr);
    // BASIC has to close when ADVANCED opens; otherwise three popups would be listed.
    EXPECT_EQ(OpenPopups().size(), 2U);
    EXPECT_NE(FindItem(OpenPopup("ADVANCED"), "LOCK PC"), nullptr);

    // CLICK has no sub-menu and does not offer this action, so asking for it must leave the log
    // empty. The press that follows gives the single expected click.
    FindItem(top, "CLICK")
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::showMenuAction());
    EXPECT_TRUE(clicks_.empty()) << "a leaf answers Press only";
    Press(FindItem(top, "CLICK"));
    EXPECT_EQ(clicks_, (std::vector<Click>{{"Item1", 1}}));
    EXPECT_TRUE(OpenPopups().empty());
}

TEST_F(TuiMenuAccessibleTest, HighlightedRowIsTheFocusedAndSelectedItem) {
    // Id 3 belongs to MIDDLE BUTTON, which stands in row 2, so the menu opens with that row
    // highlighted.
    Show(3);
    QAccessibleInterface* top = OpenPopups().at(0);
    // Collects every focused row instead of stopping at the first, so the comparison also proves
    // that no second row claims the focus.
    const auto focusedRows = [top] {
        std::vector<int> rows;
        for (int i = 0; i < top->childCount(); ++i) {
            if (top->child(i)->state().focused) rows.push_back(i);
        }
        return rows;
    };
    EXPECT_EQ(focusedRows(), std::vector<int>{2});
    EXPECT_EQ(top->focusChild(), FindItem(top, "MIDDLE BUTTON"));

    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
    // The event goes straight to the menu window and is handled before the call returns. End moves
    // the highlight to the last of the 17 rows, index 16.
    QApplication::sendEvent(Top(), &end);
    EXPECT_EQ(focusedRows(), std::vector<int>{16});
    EXPECT_TRUE(FindItem(top, "DISABLE")->state().selected);
    EXPECT_FALSE(FindItem(top, "MIDDLE BUTTON")->state().selected);
    EXPECT_EQ(top->focusChild(), FindItem(top, "DISABLE"));
}

TEST_F(TuiMenuAccessibleTest, HeldItemsFollowRowsRemovedWhileOpen) {
    Show();
    QAccessibleInterface* top = OpenPopups().at(0);
    // The last row, DISABLE. After the removal below, DISABLE moves to row 15 and row 16 no longer
    // exists.
    QAccessibleInterface* last = top->child(16);
    ASSERT_NE(last, nullptr);
    menu_.Items().Remove(0);
    menu_.Items().UpdateMenuState();
    EXPECT_EQ(top->childCount(), 16);
    // The held interface stands for a position and not for an item: it becomes invalid instead of
    // following DISABLE, gives an empty name and ignores a press. Row 0 now shows RIGHT CLICK for
    // the same reason.
    EXPECT_FALSE(last->isValid());
    EXPECT_TRUE(last->text(QAccessible::Name).isEmpty());
    Press(last);
    EXPECT_TRUE(clicks_.empty());
    EXPECT_EQ(top->child(0)->text(QAccessible::Name), QStringLiteral("RIGHT CLICK"));
}

// The pressed item's interface goes with the menu; under the sanitizers this catches any use of it
// after the click.
TEST_F(TuiMenuAccessibleTest, ClickHandlerMayDestroyTheMenu) {
    // The menu is on the heap and owned here, so the handler can destroy it during its own call.
    auto menu = std::make_unique<TuiMenuEx>();
    BuildButtonFunctionMenu(*menu);
    std::uint32_t clicked = 0;
    menu->OnItemsClick = [&](TuiMenuItemEx&, const QString&, std::uint32_t id, void*, int) {
        // The id is stored before the reset, because the reset also destroys the handler that
        // holds these captures.
        clicked = id;
        menu.reset();
    };
    menu->ShowMainMenu(0, target_, TPlacement::vgPlacementBottom);
    ASSERT_EQ(OpenPopups().size(), 1U);
    Press(FindItem(OpenPopups()[0], "DISABLE"));
    EXPECT_EQ(clicked, 17U);
    EXPECT_EQ(menu, nullptr);
    EXPECT_TRUE(OpenPopups().empty());
}

// Names come through the menu's translation, as drawn; found and pressed in Chinese.
TEST_F(TuiMenuAccessibleTest, NamesAreTheTranslatedCaptions) {
    // The destructor also runs when an assertion leaves the test early, so the Chinese dictionary
    // does not reach later tests. It is declared before the language component and therefore runs
    // after that one is destroyed.
    struct EnglishAfterwards {
        ~EnglishAfterwards() { DropCurrentDictionary(); }
    } englishAfterwards;
    TuiLanguage language(host_.get(), ZOR_LANGUAGE_FILE);
    language.SetLang(QStringLiteral("0804"));
    // The menu translates through this hook, which here uses the process-wide dictionary that
    // SetLang has just filled.
    menu_.Translate = [](const QString& text) { return Translate(text); };
    Show(1008);
    QAccessibleInterface* top = OpenPopups().at(0);
    QStringList translated;
    for (int i = 0; i < menu_.Items().Count(); ++i) {
        translated << Translate(menu_.Items()[i].Caption);
    }
    EXPECT_EQ(ItemNames(top), translated);
    const QString media = Translate("MEDIA");
    // Without loaded data Translate would return its input, and the comparisons would pass in
    // plain English; this check rules that out.
    ASSERT_NE(media, QStringLiteral("MEDIA")) << "the Chinese language data is loaded";

    Press(FindItem(top, media));
    // The sub-menu carries the caption of its item, so it too must be looked up by the translated
    // name.
    QAccessibleInterface* sub = OpenPopup(media);
    ASSERT_NE(sub, nullptr);
    QAccessibleInterface* mute = FindItem(sub, Translate("MUTE(MICROPHONE)"));
    ASSERT_NE(mute, nullptr);
    EXPECT_TRUE(mute->state().checked);
    Press(mute);
    // Translation changes only what is shown: name and id of the click are the same as in English.
    EXPECT_EQ(clicks_, (std::vector<Click>{{"Item8", 1008}}));
}

}  // namespace
}  // namespace zor
