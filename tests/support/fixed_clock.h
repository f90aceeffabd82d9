/*
 * Stands in for the system clock and the user's folders with values set by the test, so code that
 * takes an IClock or IUserFolders sees known ones. The time changes through Advance alone, and the
 * folder paths stay as constructed.
 */
#pragma once

#include <chrono>
#include <filesystem>
#include <utility>

#include "platform/clock.h"
#include "platform/folders.h"

namespace zor::test {

// A clock that stands still until told to move.
class FixedClock final : public IClock {
public:
    explicit FixedClock(std::chrono::system_clock::time_point now) : now_(now) {}
    [[nodiscard]] std::chrono::system_clock::time_point Now() const override { return now_; }
    // Adds to the current value, so calls add up; a negative `by` moves the clock back.
    void Advance(std::chrono::milliseconds by) { now_ += by; }

private:
    std::chrono::system_clock::time_point now_;
};

// Folders that point wherever the test says.
class FixedFolders final : public IUserFolders {
public:
    FixedFolders(std::filesystem::path documents, std::filesystem::path settings)
        : documents_(std::move(documents)), settings_(std::move(settings)) {}
    [[nodiscard]] std::filesystem::path Documents() const override { return documents_; }
    [[nodiscard]] std::filesystem::path SettingsBase() const override { return settings_; }

private:
    std::filesystem::path documents_;
    std::filesystem::path settings_;
};

}  // namespace zor::test
