#include "config_core/store_edits.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <vector>

#include "platform/digest.h"
#include "platform/ini_file.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/memory_settings_store.h"
#include "tests/support/temp_env.h"

namespace zor {
namespace {

using test::FixedClock;
using test::FixedFolders;
using test::MemorySettingsStore;
using test::TempDir;

TEST(Fnv1aThenZeros, EqualsTheDigestOfTheBytesWithTheZerosWritten) {
    const std::vector<std::uint8_t> bytes = {0x01, 0xFF, 0x00, 0x7A};
    for (const std::size_t zeros : {std::size_t{0}, std::size_t{1}, std::size_t{4096}}) {
        std::vector<std::uint8_t> whole = bytes;
        whole.resize(bytes.size() + zeros, 0);
        EXPECT_EQ(Fnv1aThenZeros(bytes, zeros), Fnv1a(whole)) << zeros;
    }
    EXPECT_EQ(Fnv1aThenZeros({}, 3), Fnv1a(std::vector<std::uint8_t>(3, 0)));
}

// A profile's memory digest is that of the record ReadProfileInfo gives, whatever the length of
// the slot's stream.
TEST(MemoryProfileDigest, IsTheDigestOfTheRecordASlotGives) {
    TempDir dir;
    MemorySettingsStore store;
    FixedFolders folders{dir.Path() / "Documents", dir.Path() / "registry"};
    FixedClock clock{std::chrono::system_clock::time_point{std::chrono::seconds(1772600767)}};
    IniFile config;
    TDM dm(TDMServices{store, folders, clock, config});
    const int other = (dm.FProfileIndex + 1) % kProfileCount;
    TuiProfile& slot = *dm.FProfileGroup[static_cast<std::size_t>(other)];

    const auto recordDigest = [&] {
        auto record = std::make_unique<TMouseProfileInfo>();
        (void)dm.ReadProfileInfo(*record, other);
        return Fnv1a(std::span(reinterpret_cast<const std::uint8_t*>(record.get()),
                               sizeof(TMouseProfileInfo)));
    };
    EXPECT_EQ(MemoryProfileDigest(dm, other), recordDigest()) << "a full stream";

    slot.SetSize(100);  // a short stream: the record's tail reads as zeros
    ASSERT_EQ(slot.Bytes().size(), 100U);
    EXPECT_EQ(MemoryProfileDigest(dm, other), recordDigest()) << "a short stream";
    EXPECT_NE(MemoryProfileDigest(dm, other), MemoryProfileDigest(dm, dm.FProfileIndex));
}

}  // namespace
}  // namespace zor
