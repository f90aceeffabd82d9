/*
 * Gives the profile tests a TDM whose store, folders, clock and config belong to the fixture.
 * Tests prepare those members, call Start, and inspect the outcome through the manager or the
 * stored bytes.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "platform/ini_file.h"
#include "profile/tdm.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/memory_settings_store.h"
#include "tests/support/temp_env.h"

namespace zor::test {

inline constexpr const char* kDefaultKey = "software\\software\\vivozururi";

// 2026-03-04 05:06:07 UTC; TZ is UTC while a fixture lives, so its OLE date is fixed.
inline constexpr std::chrono::system_clock::time_point kFixedTime{std::chrono::seconds(1772600767)};
// Unix day 20516 plus the 25569 days between the OLE and Unix epochs gives 46085; the time adds
// 18367/86400.
inline constexpr double kFixedOleDate = 46085.0 + (5 * 3600 + 6 * 60 + 7) / 86400.0;

template <typename T>
std::vector<std::uint8_t> Bytes(const T& record) {
    std::vector<std::uint8_t> out(sizeof(T));
    std::memcpy(out.data(), &record, sizeof(T));
    return out;
}

template <typename T>
std::unique_ptr<T> FromBytes(const std::vector<std::uint8_t>& bytes) {
    auto record = std::make_unique<T>();
    // A short value leaves the rest of the record zero, and a long one is cut at its size.
    std::memcpy(record.get(), bytes.data(), std::min(bytes.size(), sizeof(T)));
    return record;
}

// A profile manager on an in-memory store, a temporary Documents folder and a fixed clock.
class TdmFixture : public ::testing::Test {
protected:
    TdmFixture() { ::tzset(); }
    ~TdmFixture() override {
        // The override must end before tzset, or the C library would read UTC again.
        tz_.reset();
        ::tzset();
    }

    std::unique_ptr<TDM> Start() {
        // Every call shares the same store, so a second manager finds what the first one saved.
        return std::make_unique<TDM>(TDMServices{store, folders, clock, config});
    }

    template <typename T>
    void PutRecord(const char* name, const T& record) {
        store.Put(kDefaultKey, name, Bytes(record));
    }

    template <typename T>
    std::unique_ptr<T> StoredRecord(const char* name) const {
        const auto* value = store.Find(kDefaultKey, name);
        EXPECT_NE(value, nullptr) << name;
        // A missing value fails the test but still yields a zeroed record, so callers can
        // dereference it.
        return value ? FromBytes<T>(value->data) : std::make_unique<T>();
    }

    std::unique_ptr<ScopedEnv> tz_ = std::make_unique<ScopedEnv>("TZ", "UTC");
    TempDir dir;
    MemorySettingsStore store;
    FixedFolders folders{dir.Path() / "Documents", dir.Path() / "registry"};
    FixedClock clock{kFixedTime};
    IniFile config;
};

}  // namespace zor::test
