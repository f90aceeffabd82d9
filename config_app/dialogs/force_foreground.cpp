/*
 * Restores, raises and activates a window, and skips the last two steps when it is already active.
 */
#include "config_app/dialogs/force_foreground.h"

#include <QWidget>

namespace zor {

bool ForceForegroundWindow(QWidget* window) {
    if (window == nullptr) return false;
    if (window->isMinimized()) window->showNormal();
    if (window->isActiveWindow()) return true;
    window->raise();
    window->activateWindow();
    return window->isActiveWindow();
}

}  // namespace zor
