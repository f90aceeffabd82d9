#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/atspi/atspi.h"

namespace zor::test::atspi {

inline constexpr char kDemoName[] = "zor_atspi_demo";
inline constexpr char kDemoTitle[] = "Demo settings";

// The demo program, started anew for each test in this test program's desktop session and found
// through the accessibility bus.
class DemoFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (const std::string missing = DesktopSession::MissingTool(); !missing.empty()) {
            GTEST_SKIP() << missing;
        }
        std::string error;
        session_ = DesktopSession::ForThisProgram(error);
        ASSERT_TRUE(session_) << error;
        demo_ = session_->Launch({ZOR_ATSPI_DEMO});
        ASSERT_TRUE(demo_);
        app_ = session_->Client().WaitForApplication(kDemoName, demo_->Pid());
        ASSERT_TRUE(app_) << "the demo did not appear on the accessibility bus";
        window_ = WaitForWindow(app_, kDemoTitle);
        ASSERT_TRUE(window_) << DumpTree(app_);
    }

    // The object of `role` named `name` in the main window.
    [[nodiscard]] Accessible Control(AtspiRole role, const std::string& name) const {
        return Find(window_, {.role = role, .name = name});
    }
    // The label the demo reports a control's state in.
    [[nodiscard]] Accessible Report(const std::string& description) const {
        return Find(window_, {.role = ATSPI_ROLE_LABEL, .description = description});
    }

    DesktopSession* session_ = nullptr;
    std::unique_ptr<SessionProgram> demo_;
    Accessible app_;
    Accessible window_;
};

}  // namespace zor::test::atspi
