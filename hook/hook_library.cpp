#include "hook/hook_library.h"

#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <string>

#include "platform/dl_library.h"
#include "platform/folders.h"

namespace zor {
namespace {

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

[[nodiscard]] DlHandle OpenFrom(const HookLibraryLocation& location) {
    if (!location.Folder.empty()) {
        if (DlHandle handle = DlOpen((location.Folder / ZOR_HOOK_LIBRARY_NAME).string()))
            return handle;
    }
    if (location.StandardSearch) return DlOpen(ZOR_HOOK_LIBRARY_NAME);
    return nullptr;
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
            DlSymbol<ZorEnableHookFn>(handle.get(), ZOR_EXPORT_ENABLE_KEYBOARD);
        exports.DisableKeyboardHook =
            DlSymbol<ZorDisableHookFn>(handle.get(), ZOR_EXPORT_DISABLE_KEYBOARD);
        exports.EnableMouseHook = DlSymbol<ZorEnableHookFn>(handle.get(), ZOR_EXPORT_ENABLE_MOUSE);
        exports.DisableMouseHook =
            DlSymbol<ZorDisableHookFn>(handle.get(), ZOR_EXPORT_DISABLE_MOUSE);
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
