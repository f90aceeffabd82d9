// A window to show menus from, shared by the menu tests.
#pragma once

#include <gtest/gtest.h>

#include <QPushButton>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "tests/ui/button_function_menu.h"
#include "ui/tui_menu_box.h"
#include "ui/tui_menu_ex.h"

namespace zor::test {

// A window with a button the menu opens below.
class MenuTest : public testing::Test {
protected:
    void SetUp() override {
        host_ = std::make_unique<QWidget>();
        host_->setGeometry(kHostLeft, kHostTop, kHostSize, kHostSize);
        target_ = new QPushButton(QStringLiteral("target"), host_.get());
        target_->setGeometry(0, 0, kTargetWidth, kTargetHeight);
        host_->show();
    }

    void Show(std::uint64_t selectedId = 0) {
        menu_.ShowMainMenu(selectedId, target_, TPlacement::vgPlacementBottom);
    }

    [[nodiscard]] TuiMenuBox* Top() const { return menu_.Items().Popup(); }

    static constexpr int kHostLeft = 10;
    static constexpr int kHostTop = 10;
    static constexpr int kHostSize = 200;
    static constexpr int kTargetWidth = 80;
    static constexpr int kTargetHeight = 30;

    std::unique_ptr<QWidget> host_;
    QPushButton* target_ = nullptr;
    TuiMenuEx menu_;  // goes first, like a menu held by its window
};

}  // namespace zor::test
