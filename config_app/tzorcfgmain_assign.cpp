// Choosing a function for a button: from a menu item to the button's stored entry.
#include <cstring>
#include <set>

#include "config_app/tzorcfgmain.h"
#include "device/shortcut_tables.h"
#include "profile/function_table.h"
#include "profile/wide_text.h"
#include "ui/shown_text.h"
#include "ui/translation.h"

namespace zor {

namespace {

constexpr std::int32_t kMenuFireKey = 12;
constexpr std::int32_t kMenuDisable = 17;
constexpr std::int32_t kBasicFirst = 801;
constexpr std::int32_t kBasicLast = 808;
constexpr std::int32_t kAdvancedFirst = 901;
constexpr std::int32_t kAdvancedLast = 906;
constexpr std::int32_t kMediaFirst = 1001;
constexpr std::int32_t kMediaLast = 1007;
constexpr std::int32_t kMenuRefresh = 1009;
constexpr std::int32_t kMacroManagerItem = kMenuMacro * 100 + 1;
constexpr std::int32_t kMacroFirst = 1102;
constexpr std::int32_t kMacroLast = 1199;
constexpr std::uint16_t kRefreshUsage = 0x0227;
constexpr int kMaxMacrosPerProfile = 5;
constexpr int kDisableRow = 36;
constexpr int kMacroSlotsInList = 30;

[[nodiscard]] QString Tr(const char* english) {
    return Translate(QString::fromUtf8(english));
}

void MakeDisableEntry(TBUTTONFUNCINFO& entry) {
    const std::uint16_t button = entry.ButtonIndex;
    std::memset(&entry, 0, kButtonFuncDataSize);
    entry.FunctionCategory = kCatConsumer;
    entry.FunctionIndex = kDisableRow;
    entry.FunctionType = kFnConsumerKey;
    entry.MenuItemId = kMenuDisable;
    entry.ButtonIndex = button;
}

void SetConsumerUsage(TBUTTONFUNCINFO& entry, std::uint16_t usage) {
    constexpr std::uint16_t kLowByte = 0xFF;
    constexpr int kHighShift = 8;
    entry.MediaKeyLow = usage & kLowByte;
    entry.MediaKeyHigh = static_cast<std::uint16_t>(usage >> kHighShift);
    entry.MediaKeyReserved = 0;
}

// The entry keeps only the first characters of a long macro name: a name that fills the field
// stands for the first macro whose name begins with it.
[[nodiscard]] int IndexOfStoredMacroName(const TuiMacroClass& macros, const std::u16string& name) {
    const int exact = macros.IndexOfMacroName(name);
    if (exact >= 0 || name.size() < static_cast<std::size_t>(kButtonTextChars)) return exact;
    const std::vector<TMACROKEYINFO>& list = macros.MacroKeyInfoList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (ReadWideText(list[i].szMacroName).starts_with(name)) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

void TZORCFGMAIN::uiMenuEx1ItemsClick(std::int32_t id) {
    AssignFunction(FSelectedButtonIndex, id);
    settingsChanged_ = true;
}

int TZORCFGMAIN::CountClickButtons() const {
    int count = 0;
    for (const TBUTTONFUNCINFO& entry : s_.dm.FCurrentProfileInfo.ConfigInfo.ButtonFuncInfo) {
        if (entry.FunctionCategory == kCatPlain && entry.FunctionType == kFnLeftClick) ++count;
    }
    return count;
}

int TZORCFGMAIN::CountAssignedMacros() const {
    std::set<int> macros;
    for (const TBUTTONFUNCINFO& entry : s_.dm.FCurrentProfileInfo.ConfigInfo.ButtonFuncInfo) {
        if (entry.FunctionCategory == kCatMacro) macros.insert(entry.MacroKeyInfo.nMacroIndex);
    }
    return static_cast<int>(macros.size());
}

void TZORCFGMAIN::AssignFunction(int button, std::int32_t id) {
    if (button < 0 || button >= kButtonControls) return;
    TBUTTONFUNCINFO& stored =
        s_.dm.FCurrentProfileInfo.ConfigInfo.ButtonFuncInfo[static_cast<std::size_t>(button)];
    if (CountClickButtons() <= 1 && stored.FunctionIndex == 0) {
        dialogs_->ShowMessageDialog(
            Tr(ZOR_TEXT("WARNING")),
            Tr(ZOR_TEXT("AT LEAST ONE \"CLICK\" FUNCTION TO BE RETAINED.")));
        return;
    }
    if (id == kMacroManagerItem) {
        OpenMacroManager(button);
        return;
    }
    if (id >= kMacroFirst && id <= kMacroLast) {
        const int k = id % 100 - 2;
        TuiMacroClass& macros = FMacroSetClass->CurrentMacroClass();
        if (k < 0 || k >= kMacroSlotsInList || k >= macros.MacroListCount()) return;
        FCurrentMacro = k;
        const TMACROKEYINFO& macro = macros.MacroKeyInfoList()[static_cast<std::size_t>(k)];
        if (!StoreMacroEntry(button, k, FMacroSetClass->CurrentMacroSetName(),
                             ReadWideText(macro.szMacroName))) {
            return;
        }
        RefreshMacroAssignments();
        s_.dm.SaveBackToCurrentProfileInfo();
        UpdateButtonLabel(button, id);
        return;
    }

    auto working = std::make_unique<TBUTTONFUNCINFO>(stored);
    TBUTTONFUNCINFO& w = *working;
    const auto capture = [&](auto dialog, auto& field) {
        auto copy = field;
        if ((dialogs_.get()->*dialog)(copy) != kModalOk) return false;
        field = copy;
        return true;
    };
    if (id >= 1 && id <= 5) {
        w.FunctionCategory = kCatPlain;
    } else if (id == kMenuSingleKey) {
        if (!capture(&IConfigDialogs::ShowSingleKeyDialog, w.SingleKeyInfo)) return;
        w.FunctionCategory = kCatSingleKey;
    } else if (id == kMenuComboKey) {
        if (!capture(&IConfigDialogs::ShowComboKeyDialog, w.ComboKeyInfo)) return;
        w.FunctionCategory = kCatCombo;
    } else if (id == kMenuFireKey) {
        if (!capture(&IConfigDialogs::ShowFireKeyDialog, w.FireKeyInfo)) return;
        w.FunctionCategory = kCatFireKey;
    } else if (id >= 13 && id <= 16) {
        w.FunctionCategory = kCatPlain;
    } else if (id == kMenuDisable) {
        w.FunctionCategory = kCatConsumer;
        SetConsumerUsage(w, 0);
    } else if (id >= kBasicFirst && id <= kBasicLast) {
        w.FunctionCategory = kCatCombo;
        GetBasicShortcut(id - kBasicFirst, w.ComboKeyInfo);
    } else if (id >= kAdvancedFirst && id <= kAdvancedLast) {
        w.FunctionCategory = kCatCombo;
        GetAdvancedShortcut(id - kAdvancedFirst, w.ComboKeyInfo);
    } else if (id >= kMediaFirst && id <= kMediaLast) {
        THID_CODE_INFO code{};
        GetMediaKeyCode(id - kMediaFirst, code);
        w.FunctionCategory = kCatConsumer;
        SetConsumerUsage(w, code.nKeyValue1);
    } else if (id == kMenuMicMute) {
        w.FunctionCategory = kCatMicMute;
        const auto& mask = MicMuteMaskTable[static_cast<std::size_t>(button)];
        std::copy(mask.begin() + 1, mask.end(), std::begin(w.MicMuteMask));
    } else if (id == kMenuRefresh) {
        w.FunctionCategory = kCatConsumer;
        SetConsumerUsage(w, kRefreshUsage);
    } else {
        // Anything else (a sub-menu head) only has its function code recomputed.
        const std::optional<FunctionRow> row = FunctionRowAt(w.FunctionIndex);
        if (row) w.FunctionType = row->code;
        stored = w;
        s_.dm.SaveBackToCurrentProfileInfo();
        UpdateButtonLabel(button, id);
        return;
    }
    w.FunctionIndex = static_cast<std::uint16_t>(FindFunctionRow(id));
    w.MenuItemId = id;
    const std::optional<FunctionRow> row = FunctionRowAt(w.FunctionIndex);
    if (row) w.FunctionType = row->code;
    stored = w;
    s_.dm.SaveBackToCurrentProfileInfo();
    UpdateButtonLabel(button, id);
}

bool TZORCFGMAIN::StoreMacroEntry(int button, int macro, const std::u16string& setName,
                                  const std::u16string& macroName) {
    TBUTTONFUNCINFO& stored =
        s_.dm.FCurrentProfileInfo.ConfigInfo.ButtonFuncInfo[static_cast<std::size_t>(button)];
    const TBUTTONFUNCINFO backup = stored;
    const TuiMacroClass& macros = FMacroSetClass->CurrentMacroClass();
    auto working = std::make_unique<TBUTTONFUNCINFO>(stored);
    working->MenuItemId = kMacroFirst + macro;
    working->FunctionIndex = static_cast<std::uint16_t>(FindFunctionRow(kMenuMacro));
    working->FunctionCategory = kCatMacro;
    WriteWideText(working->MacroSetName, setName);
    WriteWideText(working->MacroName, macroName);
    working->MacroKeyInfo = macros.MacroKeyInfoList()[static_cast<std::size_t>(macro)];
    working->MacroKeyInfo.nMacroIndex = static_cast<std::uint16_t>(macro);
    working->FunctionType = kFnMacro;
    stored = *working;
    if (CountAssignedMacros() > kMaxMacrosPerProfile) {
        dialogs_->ShowMessageDialog(
            Tr(ZOR_TEXT("WARNING!")),
            Tr(ZOR_TEXT("YOU CAN ASSIGN MACROS TO BUTTONS SHALL NOT EXCEED 5 .")));
        stored = backup;
        return false;
    }
    return true;
}

void TZORCFGMAIN::OpenMacroManager(int button) {
    if (!s_.openMacroManager) return;
    TBUTTONFUNCINFO& stored =
        s_.dm.FCurrentProfileInfo.ConfigInfo.ButtonFuncInfo[static_cast<std::size_t>(button)];
    FCurrentMacro = stored.MacroKeyInfo.nMacroIndex;
    std::u16string name = ReadWideText(stored.MacroKeyInfo.szMacroName);
    const std::u16string setName = FMacroSetClass->CurrentMacroSetName();
    bool updated = false;
    if (s_.openMacroManager(this, *FMacroSetClass, name, updated) == kModalOk) {
        // The manager leaves its flag alone; OK is what tells the caller to take over the edits.
        updated = true;
        FCurrentMacro = FMacroSetClass->CurrentMacroClass().IndexOfMacroName(name);
    }
    if (!updated) return;
    if (FCurrentMacro < 0) {
        MakeDisableEntry(stored);
        RefreshMacroAssignments();
        RebuildMacroMenu();
        s_.dm.SaveBackToCurrentProfileInfo();
        RefreshButtonLabels();
        return;
    }
    if (!StoreMacroEntry(button, FCurrentMacro, setName, name)) return;
    s_.dm.SaveBackToCurrentProfileInfo();
    RebuildMacroMenu();
    UpdateButtonLabel(button, kMacroFirst + FCurrentMacro);
    RefreshMacroAssignments();
    s_.dm.SaveBackToCurrentProfileInfo();
    RefreshButtonLabels();
}

void TZORCFGMAIN::RefreshMacroAssignments() {
    for (TBUTTONFUNCINFO& entry : s_.dm.FCurrentProfileInfo.ConfigInfo.ButtonFuncInfo) {
        if (entry.FunctionCategory != kCatMacro) continue;
        const std::u16string set = ReadWideText(entry.MacroSetName);
        const std::u16string name = ReadWideText(entry.MacroName);
        if (!FMacroSetClass->MacroSetExist(set)) {
            MakeDisableEntry(entry);
            continue;
        }
        FMacroSetClass->SwitchToMacroSet(set);
        TuiMacroClass& macros = FMacroSetClass->CurrentMacroClass();
        const int index = IndexOfStoredMacroName(macros, name);
        if (index < 0) {
            MakeDisableEntry(entry);
            continue;
        }
        entry.MacroKeyInfo = macros.MacroKeyInfoList()[static_cast<std::size_t>(index)];
        entry.MacroKeyInfo.nMacroIndex = static_cast<std::uint16_t>(index);
    }
}

}  // namespace zor
