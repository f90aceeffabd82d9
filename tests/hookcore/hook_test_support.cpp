#include "tests/hookcore/hook_test_support.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QThread>

namespace zor::test {
namespace {

template <typename Fn>
Fn Resolve(void* handle, const char* name) {
    return reinterpret_cast<Fn>(dlsym(handle, name));
}

}  // namespace

HookLibrary::HookLibrary() : handle_(dlopen(ZOR_HOOKCORE_LIBRARY, RTLD_NOW | RTLD_LOCAL)) {
    if (handle_ == nullptr) return;
    EnableKeyboard = Resolve<ZorEnableHookFn>(handle_, ZOR_EXPORT_ENABLE_KEYBOARD);
    DisableKeyboard = Resolve<ZorDisableHookFn>(handle_, ZOR_EXPORT_DISABLE_KEYBOARD);
    EnableMouse = Resolve<ZorEnableHookFn>(handle_, ZOR_EXPORT_ENABLE_MOUSE);
    DisableMouse = Resolve<ZorDisableHookFn>(handle_, ZOR_EXPORT_DISABLE_MOUSE);
}

HookLibrary::~HookLibrary() {
    Unload();
}

bool HookLibrary::Unload() {
    if (handle_ != nullptr) dlclose(handle_);
    handle_ = nullptr;
    EnableKeyboard = EnableMouse = nullptr;
    DisableKeyboard = DisableMouse = nullptr;
    void* still = dlopen(ZOR_HOOKCORE_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
    if (still == nullptr) return true;
    dlclose(still);
    return false;
}

void Recorder::OnKey(void* context, std::int32_t code, std::uintptr_t message, void* event,
                     bool* swallow) {
    auto& self = *static_cast<Recorder*>(context);
    if (std::this_thread::get_id() != self.thread_) ++self.callsOffThread;
    if (code != 0) ++self.nonZeroHookCodes;
    const KeySeen seen{message, *static_cast<const TKBDLLHOOKSTRUCT*>(event)};
    self.keys.push_back(seen);
    if (self.swallowKey) *swallow = self.swallowKey(seen);
}

void Recorder::OnMouse(void* context, std::int32_t code, std::uintptr_t message, void* event,
                       bool* swallow) {
    auto& self = *static_cast<Recorder*>(context);
    if (std::this_thread::get_id() != self.thread_) ++self.callsOffThread;
    if (code != 0) ++self.nonZeroHookCodes;
    const MouseSeen seen{message, *static_cast<const TMSLLHOOKSTRUCT*>(event)};
    self.mice.push_back(seen);
    if (self.swallowMouse) *swallow = self.swallowMouse(seen);
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::msleep(1);
    }
    return true;
}

void PumpFor(std::chrono::milliseconds time) {
    PumpUntil([] { return false; }, time);
}

}  // namespace zor::test
