/*
 * Prepares the profiles, macro sets and stored digests on a worker thread and hands them over
 * through a future. A failure while opening the macro sets is turned into an error text, whereas
 * other exceptions reach the caller through get().
 */
#include "config_core/config_start.h"

#include <exception>

#include "macro/default_macro_set.h"

namespace zor {

OpenedMacroSets OpenMacroSetsForWindow(const TDM& dm) {
    OpenedMacroSets opened{std::make_unique<TuiMacroSetClass>(), {}};
    try {
        OpenDefaultMacroSet(*opened.sets, dm);
    } catch (const std::exception& error) {
        opened.error = error.what();
        // The failure may come before or after the default set was made, so it is created only if
        // absent.
        if (!opened.sets->MacroSetExist(kDefaultMacroSetName)) {
            opened.sets->CreateNewMacroSet(kDefaultMacroSetName);
        }
        opened.sets->SwitchToMacroSet(kDefaultMacroSetName);
    }
    return opened;
}

std::future<std::unique_ptr<ConfigStart>> BeginConfigStart(ProgramData& data) {
    // Built on the calling thread, so the folders are captured before the worker starts.
    auto start = std::make_unique<ConfigStart>(data.folders);
    return std::async(std::launch::async, [&data, start = std::move(start)]() mutable {
        start->dm =
            std::make_unique<TDM>(TDMServices{data.store, start->folders, data.clock, data.config});
        start->macroSets = std::make_shared<OpenedMacroSets>(OpenMacroSetsForWindow(*start->dm));
        // Runs last because it needs both the profiles and the database path of the opened sets.
        start->storedDigests =
            StoredValueDigests(*start->dm, start->macroSets->sets->DatabaseFile());
        return std::move(start);
    });
}

}  // namespace zor
