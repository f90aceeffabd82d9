#include "config_app/windows_at_the_end.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace zor {

bool WindowsOffScreen::eventFilter(QObject* watched, QEvent* event) {
    // A window's Show event comes before it is put on screen, which the attribute then skips.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->isWindow()) widget->setAttribute(Qt::WA_DontShowOnScreen);
    }
    return false;
}

void HideWindowsUntilTheEnd() {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) return;
    if (app->findChild<WindowsOffScreen*>(QString(), Qt::FindDirectChildrenOnly) == nullptr) {
        app->installEventFilter(new WindowsOffScreen(app));
    }
    for (QWidget* window : QApplication::topLevelWidgets()) window->hide();
}

}  // namespace zor
