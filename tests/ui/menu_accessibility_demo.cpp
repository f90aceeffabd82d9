// A window whose one button opens the button-function menu with MUTE(MICROPHONE) assigned, driven
// from outside through the accessibility interface. The last click shows in a label.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdint>

#include "tests/ui/button_function_menu.h"
#include "ui/tui_menu_box.h"  // completes the popup type the menu points to
#include "ui/tui_menu_ex.h"

namespace {

constexpr std::uint64_t kAssignedFunction = 1008;

}  // namespace

int main(int argc, char** argv) {
    const QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zor_menu_demo"));

    QWidget window;
    window.setWindowTitle(QStringLiteral("Menu demo"));
    auto* layout = new QVBoxLayout(&window);
    auto* assign = new QPushButton(QStringLiteral("Assign function"), &window);
    auto* report = new QLabel(QStringLiteral("No click"), &window);
    report->setAccessibleDescription(QStringLiteral("click report"));
    layout->addWidget(assign);
    layout->addWidget(report);

    zor::TuiMenuEx menu;  // after the window: its popups go before the window
    zor::test::BuildButtonFunctionMenu(menu);
    menu.OnItemsClick = [report](zor::TuiMenuItemEx&, const QString& name, std::uint32_t id, void*,
                                 int) {
        report->setText(QStringLiteral("Clicked %1 %2").arg(id).arg(name));
    };
    QObject::connect(assign, &QPushButton::clicked, &window, [&menu, assign] {
        menu.ShowMainMenu(kAssignedFunction, assign, zor::TPlacement::vgPlacementBottom);
    });

    window.show();
    return QApplication::exec();
}
