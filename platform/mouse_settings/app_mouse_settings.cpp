#include "platform/mouse_settings/app_mouse_settings.h"

#include <QGuiApplication>
#include <QStyleHints>

#include "platform/mouse_settings/pointer_mapping.h"

namespace zor {

namespace {

// Posted work holds values only, so it stays valid after this object is gone.
template <typename Apply>
void PostToStyleHints(IMainThreadInvoker& mainThread, Apply apply) {
    mainThread.Post([apply] {
        try {
            if (qGuiApp != nullptr) apply(*QGuiApplication::styleHints());
        } catch (...) {  // nothing thrown on the main thread may end the program
        }
    });
}

}  // namespace

void AppMouseSettings::SetAcceleration(int /*threshold1*/, int /*threshold2*/, int /*level*/) {}

void AppMouseSettings::SetPointerSpeed(int /*speed*/) {}

void AppMouseSettings::SetWheelScrollLines(int lines) {
    const int value = WheelScrollLinesOf(lines);
    PostToStyleHints(mainThread_,
                     [value](QStyleHints& hints) { hints.setWheelScrollLines(value); });
}

void AppMouseSettings::SetDoubleClickTime(int milliseconds) {
    const int value = DoubleClickMilliseconds(milliseconds);
    PostToStyleHints(mainThread_,
                     [value](QStyleHints& hints) { hints.setMouseDoubleClickInterval(value); });
}

}  // namespace zor
