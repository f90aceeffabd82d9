#pragma once

#include <future>
#include <memory>
#include <string>

#include "config_core/store_edits.h"
#include "macro/tui_macro_set_class.h"
#include "platform/program_data.h"
#include "profile/tdm.h"

namespace zor {

// The macro database as the window opens it: "DefaultMacroSet" current. A database or
// Documents folder that cannot be read leaves that set empty in memory, so the user can still
// edit the profiles; `error` then says why.
struct OpenedMacroSets {
    std::unique_ptr<TuiMacroSetClass> sets;
    std::string error;
};
[[nodiscard]] OpenedMacroSets OpenMacroSetsForWindow(const TDM& dm);

// What zorcfg reads from disk before its window can be built. None of it needs Qt, so it is
// read on a worker while Qt starts; the worker reads no environment (Qt may change it then).
struct ConfigStart {
    explicit ConfigStart(const IUserFolders& from) : folders(from) {}
    SnapshotUserFolders folders;
    std::unique_ptr<TDM> dm;
    // Taken by the window; null once taken.
    std::shared_ptr<OpenedMacroSets> macroSets;
    // The stored profiles and macro database as they were read, so the window need not read
    // them again before it appears.
    StoredDigests storedDigests;
};

// Starts reading with `data`, which must outlive the result; get() gives what was read or
// throws what reading threw. The user's folders are taken from `data` before it returns.
[[nodiscard]] std::future<std::unique_ptr<ConfigStart>> BeginConfigStart(ProgramData& data);

}  // namespace zor
