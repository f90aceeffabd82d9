#include "device/shortcut_tables.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "hook/key_table.h"

namespace zor {
namespace {

template <typename Row>
using Table = std::array<Row, kShortcutTableRows>;

struct Shortcut {
    std::uint16_t modifier;
    std::uint16_t vk;
};

Table<TCOMBOKEYINFO> MakeComboTable(std::initializer_list<Shortcut> rows) {
    Table<TCOMBOKEYINFO> table{};
    std::size_t i = 0;
    for (const Shortcut& row : rows) {
        table[i].nModifier = row.modifier;
        table[i].nKeyValue1 = row.vk;
        ++i;
    }
    return table;
}

const Table<TCOMBOKEYINFO>& BasicShortcutTable() {
    static const Table<TCOMBOKEYINFO> table = MakeComboTable({
        {kModCtrl, 'X'},  // cut
        {kModCtrl, 'C'},  // copy
        {kModCtrl, 'V'},  // paste
        {kModCtrl, 'A'},  // select all
        {kModCtrl, 'F'},  // find
        {kModCtrl, 'N'},  // new
        {kModCtrl, 'P'},  // print
        {kModCtrl, 'S'},  // save
    });
    return table;
}

const Table<TCOMBOKEYINFO>& AdvancedShortcutTable() {
    constexpr std::uint16_t kVkTab = 9;
    constexpr std::uint16_t kVkF4 = 115;
    static const Table<TCOMBOKEYINFO> table = MakeComboTable({
        {kModAlt, kVkTab},  // switch window
        {kModAlt, kVkF4},   // close window
        {kModWin, 'E'},     // open explorer
        {kModWin, 'R'},     // run
        {kModWin, 'D'},     // show desktop
        {kModWin, 'L'},     // lock pc
    });
    return table;
}

const Table<THID_CODE_INFO>& MediaKeyTable() {
    // Play/pause, stop, previous, next, volume up, volume down, mute, microphone mute.
    static const Table<THID_CODE_INFO> table = [] {
        constexpr int kMediaKeys[] = {179, 178, 177, 176, 175, 174, 173, 181};
        constexpr int kExtended = 1;
        Table<THID_CODE_INFO> rows{};
        std::size_t i = 0;
        for (const int vk : kMediaKeys)
            rows[i++].nKeyValue1 = static_cast<std::uint16_t>(GetKeyHIDCode(vk, kExtended));
        return rows;
    }();
    return table;
}

template <typename Row>
void CopyRow(const Table<Row>& table, int i, Row& out) {
    if (i >= 0 && i < kShortcutTableRows) out = table[static_cast<std::size_t>(i)];
}

}  // namespace

void GetBasicShortcut(int i, TCOMBOKEYINFO& out) {
    CopyRow(BasicShortcutTable(), i, out);
}

void GetAdvancedShortcut(int i, TCOMBOKEYINFO& out) {
    CopyRow(AdvancedShortcutTable(), i, out);
}

void GetMediaKeyCode(int i, THID_CODE_INFO& out) {
    CopyRow(MediaKeyTable(), i, out);
}

}  // namespace zor
