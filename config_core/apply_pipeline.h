#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "config_core/store_edits.h"
#include "device/device_sequences.h"
#include "device/tui_hid_data.h"
#include "macro/tui_macro_set_class.h"
#include "platform/clock.h"
#include "platform/peer_messenger.h"
#include "platform/system_mouse_settings.h"
#include "profile/active_profile_id.h"
#include "profile/tdm.h"
#include "ui/access_denied_text.h"

namespace zor {

// Pointer speed, wheel scroll lines and acceleration step (0..3) of the current profile: the
// 12 bytes handed to the worker that applies them to the desktop.
struct SystemMouseSettingsBlock {
    std::int32_t pointerSpeed = 10;
    std::int32_t wheelScrollLines = 3;
    std::int32_t accelerationStep = 0;
};
static_assert(sizeof(SystemMouseSettingsBlock) == 12);

[[nodiscard]] SystemMouseSettingsBlock SystemMouseSettingsOf(const TMouseProfileInfo& profile);

// The desktop's acceleration setting of each step: two thresholds and the level.
struct AccelerationRow {
    int threshold1;
    int threshold2;
    int acceleration;
};
inline constexpr AccelerationRow AccelerationTable[4] = {
    {0, 0, 0}, {7, 0, 1}, {4, 6, 2}, {4, 0, 1}};

// Applies the block to the desktop (runs on the one-shot worker). A step outside 0..3 leaves
// the acceleration alone instead of ending the program.
void ApplySystemMouseSettings(ISystemMouseSettings& settings,
                              const SystemMouseSettingsBlock& block);

inline constexpr const char* kNoMouseTitle = "WARNING";
inline constexpr const char* kNoMouseText =
    "PLEASE CONNECT YOUR MOUSE DEVICE BEFORE APPLY NEW SETTINGS!";

// What an apply shows; the window and zorctl show it differently.
class IApplyHost {
public:
    virtual ~IApplyHost() = default;
    virtual void ShowMessageDialog(const std::string& title, const std::string& text) = 0;
    // The time-driven progress display starts (slower ticks after a polling-rate change).
    virtual void StartProgress(bool slowTicks) = 0;
    // In place of the no-mouse warning: the mouse at `path` is there but may not be opened.
    // English unless the host translates.
    virtual void ShowAccessDenied(const std::string& path) {
        ShowMessageDialog(kNoMouseTitle, AccessDeniedText(path));
    }
};

struct ApplyResult {
    enum class Outcome {
        Written,        // every transfer succeeded
        NoMouse,        // nothing sent; everything saved
        PartlyWritten,  // a transfer failed or a limit stopped the apply
    };
    Outcome outcome = Outcome::Written;
    std::uint32_t firstError = 0;     // first failed transfer's code
    std::vector<int> failedProfiles;  // their changed flags stay set
    std::string rangeError;           // a limit that ended the apply
    std::string deniedPath;           // NoMouse: the mouse is there but this user may not open it
    StoreSaveResult saved;            // what the save overwrote or took over
    // A save made while or after the mouse was written that failed (the mouse got its
    // settings all the same): the fault as told, with the system's reason when there is one.
    std::string unsaved;
    std::error_code unsavedReason;
};

// Saves what this program edited (under the settings lock), applies the desktop pointer settings
// and writes every changed profile, every stored profile the mouse does not hold as it stands,
// the used macros and the active profile into the mouse, then tells the monitor.
class ApplyPipeline {
public:
    struct Services {
        TDM& dm;
        TuiMacroSetClass& macroSets;
        TuiHIDData& hid;
        IMessagePump& pump;
        ISystemMouseSettings& mouseSettings;
        IPeerMessenger& messenger;
        IApplyHost& host;
        const IClock& clock;
    };
    explicit ApplyPipeline(const Services& services) : s_(services) {}
    // Waits for the desktop settings worker, which uses the settings object of the services.
    ~ApplyPipeline() = default;
    ApplyPipeline(const ApplyPipeline&) = delete;
    ApplyPipeline& operator=(const ApplyPipeline&) = delete;

    // The device transfers go through `transfers` instead of the transport itself (the window
    // runs them off its event loop); presence is still asked of the transport.
    void SetTransfers(IFeatureReports& transfers) { transfers_ = &transfers; }
    // The saving to disk runs through `runner` (the window runs it beside its event loop, which
    // then runs no handler of user input); by default it runs in place.
    using SaveRunner = std::function<void(const std::function<void()>& save)>;
    void SetSaveRunner(SaveRunner runner) { saveRunner_ = std::move(runner); }

    // What this program edited: saved, while the rest is read again from the store before the
    // mouse is written. By default everything in memory is saved.
    void SetStoreEdits(const StoreEdits& edits) { edits_ = edits; }

    [[nodiscard]] ApplyResult ApplySettings(const SystemMouseSettingsBlock& mouseSettings,
                                            bool reportRateChanged);

private:
    Services s_;
    IFeatureReports* transfers_ = nullptr;
    StoreEdits edits_ = StoreEdits::All();
    SaveRunner saveRunner_ = [](const std::function<void()>& save) { save(); };
    // Last, so that it is joined before anything else of the pipeline goes.
    std::jthread desktopWorker_;
};

// What a profile button does to the mouse and the monitor: switch, store the active profile,
// write it into the mouse with the update command (1, p), write "ProfileID", tell the monitor.
// False when p is out of range. `result` gets the first failed transfer's code (0 when none).
bool SelectProfile(TDM& dm, ISettingsStore& store, IFeatureReports& hid, IPeerMessenger& messenger,
                   std::int32_t p, std::uint32_t& result);
// Its two halves, for the window, which refreshes its pages in between.
bool SwitchAndStoreProfile(TDM& dm, std::int32_t p);
// The mouse's share alone: its active profile byte and the update command (1, p); for the
// monitor, which tells nobody. The first failed transfer's code, 0 when none.
[[nodiscard]] std::uint32_t WriteActiveProfileToMouse(const TDM& dm, IFeatureReports& hid,
                                                      std::int32_t p);
// Writes p, switched to and stored, into the mouse, tells the monitor it was selected; the first
// failed transfer's code, 0 when none.
std::uint32_t AnnounceActiveProfile(TDM& dm, ISettingsStore& store, IFeatureReports& hid,
                                    IPeerMessenger& messenger, std::int32_t p);

}  // namespace zor
