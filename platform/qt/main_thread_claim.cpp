#include "platform/qt/main_thread_claim.h"

#include <QThread>

namespace zor {

void ClaimQtMainThread() {
    // Creating this thread's data is what records it as the main thread.
    (void)QThread::currentThread();
}

}  // namespace zor
