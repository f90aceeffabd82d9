#include "hook/hook_library.h"

#include <dlfcn.h>

#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <string>

#include "platform/folders.h"

namespace zor {
namespace {

struct DlClose {
    void operator()(void* handle) const noexcept { dlclose(handle); }
};
using DlHandle = std::unique_ptr<void, DlClose>;

struct HookExports {
    ZorEnableHookFn EnableKeyboardHook = nullptr;
    ZorDisableHookFn DisableKeyboardHook = nullptr;
    ZorEnableHookFn EnableMouseHook = nullptr;
    ZorDisableHookFn DisableMouseHook = nullptr;
};

struct SharedHookLibrary {
    std::mutex mutex;
    DlHandle handle;
    HookExports exports;
    std::size_t references = 0;
    const void* keyboardOwner = nullptr;
    const void* mouseOwner = nullptr;
};

SharedHookLibrary& Shared() {
    static SharedHookLibrary shared;
    return shared;
}

[[nodiscard]] DlHandle Open(const std::string& file) {
    return DlHandle(dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL));
}

[[nodiscard]] DlHandle OpenFrom(const HookLibraryLocation& location) {
    if (!location.Folder.empty()) {
        if (DlHandle handle = Open((location.Folder / ZOR_HOOK_LIBRARY_NAME).string()))
            return handle;
    }
    if (location.StandardSearch) return Open(ZOR_HOOK_LIBRARY_NAME);
    return nullptr;
}

template <typename Fn>
[[nodiscard]] Fn Resolve(void* handle, const char* name) {
    // POSIX guarantees that a symbol address converts to a function pointer.
    return reinterpret_cast<Fn>(dlsym(handle, name));
}

}  // namespace

HookLibraryLocation DefaultHookLibraryLocation() {
    HookLibraryLocation location;
    try {
        location.Folder = ProgramFolder();
    } catch (const std::exception&) {
        location.Folder.clear();
    }
    return location;
}

HookLibraryReference::HookLibraryReference(const HookLibraryLocation& location) {
    SharedHookLibrary& shared = Shared();
    const std::lock_guard lock(shared.mutex);
    if (!shared.handle) {
        DlHandle handle = OpenFrom(location);
        if (!handle) {
            result_ = HookLoadResult::LibraryMissing;
            return;
        }
        HookExports exports;
        exports.EnableKeyboardHook =
            Resolve<ZorEnableHookFn>(handle.get(), ZOR_EXPORT_ENABLE_KEYBOARD);
        exports.DisableKeyboardHook =
            Resolve<ZorDisableHookFn>(handle.get(), ZOR_EXPORT_DISABLE_KEYBOARD);
        exports.EnableMouseHook = Resolve<ZorEnableHookFn>(handle.get(), ZOR_EXPORT_ENABLE_MOUSE);
        exports.DisableMouseHook =
            Resolve<ZorDisableHookFn>(handle.get(), ZOR_EXPORT_DISABLE_MOUSE);
        if (!exports.EnableKeyboardHook || !exports.DisableKeyboardHook ||
            !exports.EnableMouseHook || !exports.DisableMouseHook) {
            result_ = HookLoadResult::ExportMissing;
            return;  // `handle` closes the library again
        }
        shared.handle = std::move(handle);
        shared.exports = exports;
        shared.keyboardOwner = nullptr;
        shared.mouseOwner = nullptr;
    }
    ++shared.references;
    result_ = HookLoadResult::Loaded;
}

HookLibraryReference::~HookLibraryReference() {
    if (!Loaded()) return;
    SharedHookLibrary& shared = Shared();
    const std::lock_guard lock(shared.mutex);
    if (--shared.references == 0) {
        shared.exports = HookExports{};
        shared.handle.reset();
    }
}

void HookLibraryReference::SwitchKeyboard(ZorHookCallback callback, void* owner) const {
    if (!Loaded()) return;
    SharedHookLibrary& shared = Shared();
    const std::lock_guard lock(shared.mutex);
    shared.exports.DisableKeyboardHook();
    shared.exports.EnableKeyboardHook(callback, owner, 0);
    shared.keyboardOwner = owner;
}

void HookLibraryReference::SwitchMouse(ZorHookCallback callback, void* owner) const {
    if (!Loaded()) return;
    SharedHookLibrary& shared = Shared();
    const std::lock_guard lock(shared.mutex);
    shared.exports.DisableMouseHook();
    shared.exports.EnableMouseHook(callback, owner, 0);
    shared.mouseOwner = owner;
}

void HookLibraryReference::DisableKeyboard() const {
    if (!Loaded()) return;
    SharedHookLibrary& shared = Shared();
    const std::lock_guard lock(shared.mutex);
    shared.exports.DisableKeyboardHook();
    shared.keyboardOwner = nullptr;
}

void HookLibraryReference::DisableMouse() const {
    if (!Loaded()) return;
    SharedHookLibrary& shared = Shared();
    const std::lock_guard lock(shared.mutex);
    shared.exports.DisableMouseHook();
    shared.mouseOwner = nullptr;
}

void HookLibraryReference::DisableOwnedBy(const void* owner) const {
    if (!Loaded() || owner == nullptr) return;
    SharedHookLibrary& shared = Shared();
    const std::lock_guard lock(shared.mutex);
    if (shared.keyboardOwner == owner) {
        shared.exports.DisableKeyboardHook();
        shared.keyboardOwner = nullptr;
    }
    if (shared.mouseOwner == owner) {
        shared.exports.DisableMouseHook();
        shared.mouseOwner = nullptr;
    }
}

}  // namespace zor
