#pragma once

#include <QObject>

namespace zor {

// While it lives, no window of the application comes on screen (a window shown meanwhile stays
// off it). Install on the application object.
class WindowsOffScreen final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// For a program asked to end (a signal from the session or `kill`): every window goes at once,
// and none comes on screen from then on, while the event loops unwind and the shut-down runs, so
// that no question or second dialog appears on the way out. Main thread only.
void HideWindowsUntilTheEnd();

}  // namespace zor
