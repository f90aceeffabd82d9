#pragma once

namespace zor {

// Makes the calling thread Qt's main thread. Qt takes the first thread that touches its
// per-thread data for the main one, so a worker started before the application object could
// otherwise win: posted events, timers and GUI checks then go to the wrong thread. Call it first
// in main(), before any worker starts.
void ClaimQtMainThread();

}  // namespace zor
