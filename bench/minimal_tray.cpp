// The smallest Qt tray program, as the floor for zormon's resident memory.
#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>

namespace {
constexpr int kIconSize = 16;
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The program lives in the tray without a main window, so closing a last window must not end
    // it.
    QApplication::setQuitOnLastWindowClosed(false);
    // setContextMenu does not take ownership; declared before the tray icon, the menu outlives it.
    QMenu menu;
    menu.addAction(QStringLiteral("Open"));
    menu.addAction(QStringLiteral("About"));
    QAction* quit = menu.addAction(QStringLiteral("Quit"));
    QObject::connect(quit, &QAction::triggered, &app, &QApplication::quit);
    QPixmap pixmap(kIconSize, kIconSize);
    pixmap.fill(Qt::darkGray);
    QSystemTrayIcon tray{QIcon(pixmap)};
    tray.setContextMenu(&menu);
    tray.show();
    return QApplication::exec();
}
