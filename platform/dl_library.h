#pragma once

#include <dlfcn.h>

#include <filesystem>
#include <memory>
#include <string>

namespace zor {

struct DlClose {
    void operator()(void* handle) const noexcept { dlclose(handle); }
};
// An opened shared object. Whatever came from it must be gone before the handle is.
using DlHandle = std::unique_ptr<void, DlClose>;

// Whether closing the handle may unmap the object. A library that starts threads of its own
// which outlive every object made from it (GLib's) must stay mapped under them.
enum class Unload { OnClose, Never };

// RTLD_LOCAL: what the object brings along stays out of the program's own symbol lookup.
[[nodiscard]] inline DlHandle DlOpen(const std::string& file, Unload unload = Unload::OnClose) {
    const int keep = unload == Unload::Never ? RTLD_NODELETE : 0;
    return DlHandle(dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | keep));
}

// Null when the symbol is missing.
template <typename Fn>
[[nodiscard]] Fn DlSymbol(void* handle, const char* name) {
    // POSIX guarantees that a symbol address converts to a function pointer.
    return reinterpret_cast<Fn>(dlsym(handle, name));
}

// The loader's account of its last failure (empty when it has none).
[[nodiscard]] inline std::string DlLastError() {
    const char* error = dlerror();
    return error != nullptr ? error : "";
}

// One of our own modules and its entry point, or why it could not be had.
template <typename Entry>
struct LoadedModule {
    DlHandle handle;
    Entry entry = nullptr;
    std::string error;  // set when entry is null
};

// Opens `folder/file` and resolves `entryName`; a module without the entry is closed again.
template <typename Entry>
[[nodiscard]] LoadedModule<Entry> LoadModule(const std::filesystem::path& folder, const char* file,
                                             const char* entryName,
                                             Unload unload = Unload::OnClose) {
    LoadedModule<Entry> module;
    module.handle = DlOpen((folder / file).string(), unload);
    if (module.handle) module.entry = DlSymbol<Entry>(module.handle.get(), entryName);
    if (module.entry == nullptr) {
        module.error = DlLastError();
        module.handle.reset();
    }
    return module;
}

}  // namespace zor
