#pragma once

class QWidget;

namespace zor {

// Brings `window` to the front: shown again when minimised, raised and made the active window.
// True when it is the active window afterwards (the window system may still refuse focus).
bool ForceForegroundWindow(QWidget* window);

}  // namespace zor
