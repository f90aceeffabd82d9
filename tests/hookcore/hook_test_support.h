#pragma once

// The built libhookcore.so loaded as the hook component loads it, and a callback that records.
// No Qt or X11 header here: the X11 test includes Xlib, whose macros clash with Qt names.

#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "hook/hook_abi.h"

namespace zor::test {

class HookLibrary {
public:
    HookLibrary();  // dlopen of the built file, exports resolved
    ~HookLibrary();
    HookLibrary(const HookLibrary&) = delete;
    HookLibrary& operator=(const HookLibrary&) = delete;

    [[nodiscard]] bool Loaded() const { return handle_ != nullptr; }
    // dlclose; true when the file is really gone from the process afterwards.
    bool Unload();

    ZorEnableHookFn EnableKeyboard = nullptr;
    ZorDisableHookFn DisableKeyboard = nullptr;
    ZorEnableHookFn EnableMouse = nullptr;
    ZorDisableHookFn DisableMouse = nullptr;

private:
    void* handle_ = nullptr;
};

struct KeySeen {
    std::uintptr_t message;
    TKBDLLHOOKSTRUCT event;
};

struct MouseSeen {
    std::uintptr_t message;
    TMSLLHOOKSTRUCT event;
};

// Context of the recording callbacks; the predicates decide what is swallowed.
class Recorder {
public:
    std::vector<KeySeen> keys;
    std::vector<MouseSeen> mice;
    std::function<bool(const KeySeen&)> swallowKey;
    std::function<bool(const MouseSeen&)> swallowMouse;
    int callsOffThread = 0;  // calls off the thread that created the recorder
    int nonZeroHookCodes = 0;

    static void OnKey(void* context, std::int32_t code, std::uintptr_t message, void* event,
                      bool* swallow);
    static void OnMouse(void* context, std::int32_t code, std::uintptr_t message, void* event,
                        bool* swallow);

private:
    std::thread::id thread_ = std::this_thread::get_id();
};

// Runs the Qt event loop of this thread until `done` or the time is up; returns `done()`.
bool PumpUntil(const std::function<bool()>& done,
               std::chrono::milliseconds timeout = std::chrono::seconds(5));

// Runs the event loop for a moment, to let anything that should not come show up.
void PumpFor(std::chrono::milliseconds time);

}  // namespace zor::test
