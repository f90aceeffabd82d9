/*
 * Carries out the commands that reach the mouse: applying profiles, writing one profile's DPI
 * level and selecting the active profile. Each opens a DeviceSession, which brings together the
 * stored settings, the HID access and the messenger to the other zor programs. Applying is left to
 * ApplyPipeline, for which the two small classes here stand in for a window. After the work, the
 * outcome becomes a message and an exit code: 0 for success, 2 for bad usage or no mouse, 3 for a
 * mouse not fully reached, and separate codes for denied access and some file faults.
 */
#include "cli/device_commands.h"

#include <QCoreApplication>
#include <chrono>
#include <iostream>
#include <memory>
#include <thread>

#include "cli/device_session.h"
#include "cli/exit_codes.h"
#include "cli/reload_notice.h"
#include "cli/session.h"
#include "config_core/apply_pipeline.h"
#include "device/device_encoders.h"
#include "device/device_sequences.h"
#include "device/hid_backend_factory.h"
#include "device/tui_hid_data.h"
#include "device/win_error.h"
#include "macro/default_macro_set.h"
#include "platform/peer_messages.h"
#include "platform/qt/qt_peer_messenger.h"
#include "platform/settings_lock.h"
#include "platform/system_mouse_settings.h"
#include "profile/active_profile_id.h"
#include "profile/shared_names.h"
#include "ui/access_denied_text.h"

namespace zor {

namespace {

// zorctl has no window: pending events are those of the peer channel.
class CliPump final : public IMessagePump {
public:
    // These commands do not enter Qt's event loop, so queued events are delivered when this is
    // called.
    void PumpMessages() override { QCoreApplication::processEvents(); }
    // Blocks the thread without handling events; messages that arrive meanwhile wait for the next
    // PumpMessages.
    void Sleep(std::chrono::milliseconds duration) override {
        std::this_thread::sleep_for(duration);
    }
};

// What would be a dialog becomes a line on stderr, and there is no progress to show.
class CliApplyHost final : public IApplyHost {
public:
    void ShowMessageDialog(const std::string& title, const std::string& text) override {
        std::cerr << title << ": " << text << '\n';
    }
    void StartProgress(bool) override {}
};

std::string Describe(std::uint32_t code) {
    return TransferErrorText(code);
}

}  // namespace

// The two options are independent and may be combined. Without --all the list of changed profiles
// stays empty. An unknown option returns before a device session is opened.
int RunApply(const std::vector<std::string>& args) {
    bool all = false;
    bool restore = false;
    for (const std::string& arg : args) {
        if (arg == "--all") {
            all = true;
        } else if (arg == "--restore-defaults") {
            restore = true;
        } else {
            std::cerr << "zorctl apply: unknown option '" << arg << "'\n";
            return 2;
        }
    }
    std::vector<int> changed;
    if (all) {
        for (int p = 0; p < kProfileCount; ++p) changed.push_back(p);
    }
    return ApplyProfiles(restore, changed);
}

int ApplyProfiles(bool restoreDefaults, const std::vector<int>& changed,
                  const HidBackendMaker& makeBackend) {
    DeviceSession d(makeBackend);
    TDM& dm = *d.session.dm;
    TuiMacroSetClass macroSets;
    OpenDefaultMacroSet(macroSets, dm);
    if (restoreDefaults) dm.RestoreAllProfileInfoToDefault();
    for (const int p : changed) dm.SetProfileChanged(p, true);
    // Locals are destroyed in reverse order, so the pump and the host, declared before the
    // pipeline, also outlive it.
    CliPump pump;
    NullSystemMouseSettings desktop;  // outlives the pipeline, which ends its worker
    CliApplyHost host;
    ApplyPipeline pipeline(
        {dm, macroSets, d.hid, pump, desktop, d.messenger, host, d.session.clock});
    // zorctl edits nothing here but a restore: whatever another program stored meanwhile is
    // taken over, not saved over.
    StoreEdits edits;
    // All or nothing: after a restore each profile counts as edited here, otherwise none does.
    edits.profiles.fill(restoreDefaults);
    pipeline.SetStoreEdits(edits);
    const ApplyResult result =
        pipeline.ApplySettings(SystemMouseSettingsOf(dm.FCurrentProfileInfo), false);
    // The window reloads too (the pipeline tells the monitor).
    (void)d.messenger.SendPeerMessage(std::string(kConfigWindowClass), MSG_SETTINGS_APPLIED, 1,
                                      dm.FProfileIndex);
    // NoMouse is left out because both texts below say that the mouse was written.
    if (!result.unsaved.empty() && result.outcome != ApplyResult::Outcome::NoMouse) {
        // The mouse was written; what could not be saved is told with the file and why.
        std::cerr << "zorctl: "
                  << (result.outcome == ApplyResult::Outcome::Written
                          ? "the mouse holds the new settings"
                          : "the mouse was written in part")
                  << ", but this could not be saved: " << result.unsaved
                  << "; the next apply writes the mouse again\n";
        // A file fault with an exit code of its own ends the command here and outranks the
        // outcome. kExitFailed means there is no such code, and the switch below decides.
        if (const int code = ExitCodeForFileFault(result.unsavedReason); code != kExitFailed) {
            return code;
        }
    }
    switch (result.outcome) {
        case ApplyResult::Outcome::NoMouse:
            // The host has told why.
            return result.deniedPath.empty() ? kExitUsage : kExitAccessDenied;
        // A range error is told in its own words; without one, the first transfer error is
        // described.
        case ApplyResult::Outcome::PartlyWritten:
            std::cerr << "zorctl: the mouse was not fully written: "
                      << (result.rangeError.empty() ? Describe(result.firstError)
                                                    : result.rangeError)
                      << "; everything is saved: run the same apply again to write it\n";
            return 3;
        case ApplyResult::Outcome::Written:
            // The index counts from 0, the names from 1: index 0 is shown as PROFILE1.
            std::cout << "Applied: active profile PROFILE" << dm.FProfileIndex + 1 << '\n';
            return 0;
    }
    return 3;
}

// Stores nothing itself: it reads the profile back from the settings, so the new level has to be
// saved before the call. Returns 2 when the profile cannot be read or no mouse is present, 3 when
// the transfer fails and 0 when it succeeds.
int WriteDpiLevelNow(int profile) {
    DeviceSession d;
    auto info = std::make_unique<TMouseProfileInfo>();
    if (!d.session.dm->ReadProfileInfo(*info, profile)) return 2;
    // The probe names only the usage to look for. Testing for the mouse first lets a missing one
    // be told apart from a failed transfer.
    auto probe = std::make_unique<THIDDataParam>();
    probe->UsageAndPage = VENDOR_USAGE_AND_PAGE;
    if (!d.hid.IsDeviceExist(*probe)) {
        std::cerr << "zorctl: the DPI level is stored; no mouse to write it into\n";
        return 2;
    }
    CliPump pump;
    const PerformanceBlock block = EncodePerformanceBlock(*info);
    // The callback that tells the other programs to reload goes along with the write, and
    // WritePerformanceSettings decides when it runs.
    const std::uint32_t result = WritePerformanceSettings(
        d.hid, pump, block, profile, [&d, profile] { TellPeersToReload(d.messenger, profile); });
    if (result != 0) {
        std::cerr << "zorctl: the DPI level is stored, but the mouse was not reached: "
                  << Describe(result) << '\n';
        return 3;
    }
    return 0;
}

int RunSelectProfile(const std::vector<std::string>& args, const HidBackendMaker& makeBackend) {
    int profile = -1;
    // Exactly one character from '0' to '4' is taken, so "05" and "+1" are refused. "3" gives
    // index 3, which the messages call PROFILE4.
    if (args.size() == 1 && args[0].size() == 1 && args[0][0] >= '0' && args[0][0] <= '4') {
        profile = args[0][0] - '0';
    }
    if (profile < 0) {
        std::cerr
            << "zorctl select-profile: give the profile index, 0 (PROFILE1) to 4 (PROFILE5)\n";
        return 2;
    }
    DeviceSession d(makeBackend);
    std::uint32_t result = 0;
    {
        // Held for the switch, the mouse write and the storing of the active id together, and let
        // go at the end of this block. `result` is declared outside so that it outlives the lock.
        const SettingsLock lock = SettingsLock::Acquire(d.session.folders.SettingsBase());
        // `result` can only become nonzero after this has returned true, which is why the failure
        // messages below can say that the profile is stored.
        if (SwitchAndStoreProfile(*d.session.dm, profile)) {
            result = WriteActiveProfileToMouse(*d.session.dm, d.hid, profile);
            (void)WriteActiveProfileID(d.session.store, *d.session.dm, profile);
        }
    }
    // Told once the lock is let go: the monitor takes it for the selection.
    (void)d.messenger.SendPeerMessage(std::string(kMonitorWindowClass), MSG_SETTINGS_APPLIED,
                                      kProfileSelected, profile);
    (void)d.messenger.SendPeerMessage(std::string(kConfigWindowClass), MSG_SETTINGS_APPLIED, 1,
                                      profile);
    // Denied access is looked at only when the write failed, and before the general message,
    // because it has its own text and exit code. Only the first denied device is named.
    if (const auto denied = d.hid.AccessDeniedDevices(); result != 0 && !denied.empty()) {
        std::cerr << "zorctl: PROFILE" << profile + 1 << " is stored. "
                  << AccessDeniedText(denied.front()) << '\n';
        return kExitAccessDenied;
    }
    if (result != 0) {
        std::cerr << "zorctl: PROFILE" << profile + 1
                  << " is stored, but the mouse was not reached: " << Describe(result) << '\n';
        return 3;
    }
    std::cout << "Selected PROFILE" << profile + 1 << '\n';
    return 0;
}

}  // namespace zor
