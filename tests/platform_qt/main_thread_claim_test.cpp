// Its own program: the test is about what happens before the application object exists.
#include "platform/qt/main_thread_claim.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QString>
#include <QThread>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace zor {
namespace {

std::vector<QString>& Warnings() {
    static std::vector<QString> warnings;
    return warnings;
}

void Collect(QtMsgType, const QMessageLogContext&, const QString& text) {
    Warnings().push_back(text);
}

// A worker that touches Qt before the application object exists (as a reader started early
// does) must not become Qt's main thread.
TEST(ClaimQtMainThread, AWorkerThatTouchesQtFirstDoesNotTakeTheMainThread) {
    ClaimQtMainThread();
    // The worker still runs when the application object is made, as the start-up readers do.
    std::mutex mutex;
    std::condition_variable changed;
    bool touched = false;
    bool release = false;
    QThread* worker = nullptr;
    std::thread early([&] {
        const QObject touching;
        std::unique_lock lock(mutex);
        worker = QThread::currentThread();
        touched = true;
        changed.notify_all();
        changed.wait(lock, [&] { return release; });
    });
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return touched; });
    }
    ASSERT_NE(worker, QThread::currentThread());

    qInstallMessageHandler(Collect);
    int argc = 1;
    char name[] = "main_thread_claim_test";
    char* argv[] = {name, nullptr};
    const QCoreApplication app(argc, argv);
    qInstallMessageHandler(nullptr);
    {
        const std::scoped_lock lock(mutex);
        release = true;
    }
    changed.notify_all();
    early.join();
    for (const QString& warning : Warnings()) {
        EXPECT_FALSE(warning.contains(QStringLiteral("main() thread"))) << warning.toStdString();
    }
    // Work posted to the application runs on this thread.
    bool ranHere = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&ranHere] {
            ranHere = QThread::currentThread() == QCoreApplication::instance()->thread();
        },
        Qt::QueuedConnection);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ranHere);
    EXPECT_EQ(QCoreApplication::instance()->thread(), QThread::currentThread());
}

}  // namespace
}  // namespace zor
