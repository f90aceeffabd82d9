#include "config_app/windows_at_the_end.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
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
    static QPointer<WindowsOffScreen> guard;  // one, however often the program is asked
    if (guard == nullptr) {
        guard = new WindowsOffScreen(app);
        app->installEventFilter(guard);
    }
    for (QWidget* window : QApplication::topLevelWidgets()) window->hide();
}

}  // namespace zor
