// A stand-in for libhookcore.so: keeps the installed callbacks and lets a test emit synthetic
// events through them. Built a second time without DisableMouseHook for the missing-export path.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "hook/hook_abi.h"

#define ZOR_FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct Installed {
    ZorHookCallback callback = nullptr;
    void* context = nullptr;
};

Installed g_keyboard;
Installed g_mouse;
constexpr std::size_t kLogSize = 4096;
char g_log[kLogSize];

void Log(const char* entry, std::uintptr_t reserved = 0) {
    char text[64];
    if (reserved != 0) {
        std::snprintf(text, sizeof text, "%s(%lu)", entry, static_cast<unsigned long>(reserved));
    } else {
        std::snprintf(text, sizeof text, "%s", entry);
    }
    const std::size_t used = std::strlen(g_log);
    std::snprintf(g_log + used, kLogSize - used, "%s%s", used == 0 ? "" : " ", text);
}

bool Emit(const Installed& hook, std::int32_t hookCode, std::uintptr_t message, void* event,
          bool* swallow) {
    if (hook.callback == nullptr) return false;
    hook.callback(hook.context, hookCode, message, event, swallow);
    return true;
}

}  // namespace

ZOR_FAKE_EXPORT void EnableKeyboardHook(ZorHookCallback callback, void* context,
                                        std::uintptr_t reserved) {
    Log("EnableKeyboardHook", reserved);
    g_keyboard = {callback, context};
}

ZOR_FAKE_EXPORT void DisableKeyboardHook(void) {
    Log("DisableKeyboardHook");
    g_keyboard = {};
}

ZOR_FAKE_EXPORT void EnableMouseHook(ZorHookCallback callback, void* context,
                                     std::uintptr_t reserved) {
    Log("EnableMouseHook", reserved);
    g_mouse = {callback, context};
}

#ifndef ZOR_FAKE_HOOK_WITHOUT_DISABLE_MOUSE
ZOR_FAKE_EXPORT void DisableMouseHook(void) {
    Log("DisableMouseHook");
    g_mouse = {};
}
#endif

// Test entry points. An Emit returns false when no callback of its kind is installed; the
// swallow flag goes in with the test's value and comes back as the callback left it.
ZOR_FAKE_EXPORT bool ZorTestEmitKeyboard(std::int32_t hookCode, const TKBDLLHOOKSTRUCT* event,
                                         std::uintptr_t message, bool* swallow) {
    TKBDLLHOOKSTRUCT copy = *event;
    return Emit(g_keyboard, hookCode, message, &copy, swallow);
}

ZOR_FAKE_EXPORT bool ZorTestEmitMouse(const TMSLLHOOKSTRUCT* event, std::uintptr_t message,
                                      bool* swallow) {
    TMSLLHOOKSTRUCT copy = *event;
    return Emit(g_mouse, 0, message, &copy, swallow);
}

ZOR_FAKE_EXPORT void* ZorTestKeyboardContext(void) {
    return g_keyboard.context;
}

ZOR_FAKE_EXPORT void* ZorTestMouseContext(void) {
    return g_mouse.context;
}

// Enable and Disable calls in order, blank-separated; a non-zero third argument is shown.
ZOR_FAKE_EXPORT const char* ZorTestCallLog(void) {
    return g_log;
}

ZOR_FAKE_EXPORT void ZorTestClearCallLog(void) {
    g_log[0] = '\0';
}
