#pragma once

#include <filesystem>

#include "hook/hook_abi.h"

namespace zor {

// Where the hook library is looked for: the folder first, then the loader's standard search.
struct HookLibraryLocation {
    std::filesystem::path Folder;  // empty: not consulted
    bool StandardSearch = true;
};

// The program folder, then the standard search; the standard search alone when the program
// folder cannot be determined.
[[nodiscard]] HookLibraryLocation DefaultHookLibraryLocation();

enum class HookLoadResult { Loaded, LibraryMissing, ExportMissing };

// One reference to the process-wide library: the first loads it, the last unloads it, so no
// component can call an export of a library another component unloaded.
class HookLibraryReference {
public:
    // Succeeds at once while the library is loaded; otherwise loads it from `location`.
    explicit HookLibraryReference(const HookLibraryLocation& location);
    ~HookLibraryReference();
    HookLibraryReference(const HookLibraryReference&) = delete;
    HookLibraryReference& operator=(const HookLibraryReference&) = delete;

    [[nodiscard]] HookLoadResult Result() const { return result_; }
    [[nodiscard]] bool Loaded() const { return result_ == HookLoadResult::Loaded; }

    // Disable, then Enable with the new callback; `owner` is remembered as the holder of the
    // hook until another owner replaces it or it is disabled. No-ops unless loaded.
    void SwitchKeyboard(ZorHookCallback callback, void* owner) const;
    void SwitchMouse(ZorHookCallback callback, void* owner) const;
    void DisableKeyboard() const;
    void DisableMouse() const;
    // Disables only the kinds whose installed callback still belongs to `owner`, so that an
    // ending component leaves no callback with its context behind and takes no one else's.
    void DisableOwnedBy(const void* owner) const;

private:
    HookLoadResult result_ = HookLoadResult::LibraryMissing;
};

}  // namespace zor
