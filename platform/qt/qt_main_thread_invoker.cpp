/*
 * Queues work on the application object, so even a post from its own thread runs later, from the
 * event loop, and never inside Post.
 */
#include "platform/qt/qt_main_thread_invoker.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace zor {

void QtMainThreadInvoker::Post(std::function<void()> work) {
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

}  // namespace zor
