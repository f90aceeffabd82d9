/*
 * Implements pumping and pausing on Qt's event loop.
 */
#include "config_app/qt_message_pump.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace zor {

void QtMessagePump::PumpMessages() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtMessagePump::Sleep(std::chrono::milliseconds duration) {
    // Events are still handled during the pause, so other handlers can run before this returns.
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace zor
