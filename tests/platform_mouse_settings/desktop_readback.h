#pragma once

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/xvfb.h"

namespace zor::test {

// GNOME's mouse keys read through a GSettings object of their own (the test program runs on
// the memory backend), put back to their defaults on construction. Without the schema every
// read gives a value no key can hold.
class GnomeMouseKeys {
public:
    GnomeMouseKeys();

    [[nodiscard]] double Speed() const;
    [[nodiscard]] std::string AccelProfile() const;
    [[nodiscard]] int DoubleClick() const;

private:
    struct Unref {
        void operator()(GSettings* settings) const { g_object_unref(settings); }
    };
    std::unique_ptr<GSettings, Unref> settings_;
};

struct PointerControl {
    int numerator;
    int denominator;
    int threshold;
    bool operator==(const PointerControl&) const = default;
};

// The core pointer control as another client of `display` sees it.
[[nodiscard]] PointerControl ReadPointerControl(const std::string& display);

// A private Xvfb shared by a suite's cases; the cases skip where Xvfb is not installed.
class XvfbSuite : public ::testing::Test {
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    void SetUp() override;
    [[nodiscard]] static const std::string& DisplayName() { return server_->Name(); }

private:
    static std::unique_ptr<Xvfb> server_;
    static std::string error_;
};

}  // namespace zor::test
