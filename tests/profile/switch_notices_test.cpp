// The two stored choices of the switch notices.
#include "profile/switch_notices.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "tests/support/memory_settings_store.h"

namespace zor {
namespace {

using test::MemorySettingsStore;
constexpr const char* kKey = "software\\zor";

TEST(SwitchNotices, StoredValuesReadAsTheUserLeftThem) {
    using Type = MemorySettingsStore::RegType;
    struct Case {
        const char* what;
        // Empty means that nothing is put in the store, and the type is then unused.
        std::optional<std::vector<std::uint8_t>> profileValue;
        Type type;
        SwitchNotices expected;
    };
    // Only the profile choice is stored here, so the second flag stays at its default of true. A
    // missing value, or one of another type, also reads as true; a Dword of four zero bytes turns
    // the notice off.
    const Case cases[] = {
        {"nothing stored", std::nullopt, Type::Dword, {true, true}},
        {"turned off", std::vector<std::uint8_t>{0, 0, 0, 0}, Type::Dword, {false, true}},
        {"turned on", std::vector<std::uint8_t>{1, 0, 0, 0}, Type::Dword, {true, true}},
        {"another type", std::vector<std::uint8_t>{0}, Type::Binary, {true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemorySettingsStore store;
        if (c.profileValue) store.Put(kKey, kProfileNoticesValueName, *c.profileValue, c.type);
        EXPECT_EQ(LoadSwitchNotices(store, kKey), c.expected);
    }
}

TEST(SwitchNotices, SavingOneLeavesTheOtherUnwritten) {
    MemorySettingsStore store;
    SaveSwitchNotice(store, kKey, SwitchNoticeKind::Dpi, false);
    // Saving the DPI choice must not write the profile value as a side effect. The load below then
    // takes true for it from the default.
    EXPECT_EQ(store.Find(kKey, kProfileNoticesValueName), nullptr);
    EXPECT_EQ(LoadSwitchNotices(store, kKey), (SwitchNotices{true, false}));
    // Both choices are now flipped, which shows that each save reaches its own value and that a
    // stored one can be overwritten.
    SaveSwitchNotice(store, kKey, SwitchNoticeKind::Profile, false);
    SaveSwitchNotice(store, kKey, SwitchNoticeKind::Dpi, true);
    EXPECT_EQ(LoadSwitchNotices(store, kKey), (SwitchNotices{false, true}));
}

}  // namespace
}  // namespace zor
