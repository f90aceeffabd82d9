#include "cli/device_commands.h"

#include <QCoreApplication>
#include <chrono>
#include <iostream>
#include <memory>
#include <thread>

#include "cli/session.h"
#include "config_app/apply_pipeline.h"
#include "device/hid_backend_factory.h"
#include "device/tui_hid_data.h"
#include "macro/default_macro_set.h"
#include "platform/qt/qt_peer_messenger.h"
#include "platform/system_mouse_settings.h"

namespace zor {

namespace {

// zorctl has no window: pending events are those of the peer channel.
class CliPump final : public IMessagePump {
public:
    void PumpMessages() override { QCoreApplication::processEvents(); }
    void Sleep(std::chrono::milliseconds duration) override {
        std::this_thread::sleep_for(duration);
    }
};

class CliApplyHost final : public IApplyHost {
public:
    void ShowMessageDialog(const std::string& title, const std::string& text) override {
        std::cerr << title << ": " << text << '\n';
    }
    void StartProgress(bool) override {}
};

std::string Describe(std::uint32_t code) {
    return "transfer error " + std::to_string(code);
}

// The pieces every device command needs, in the order they must be torn down.
struct DeviceSession {
    Session session;
    std::unique_ptr<IHidBackend> backend = CreateHidBackend(session.config);
    TuiHIDData hid{*backend, session.config, nullptr};
    QtPeerMessenger messenger;
};

}  // namespace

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
    DeviceSession d;
    TDM& dm = *d.session.dm;
    TuiMacroSetClass macroSets;
    OpenDefaultMacroSet(macroSets, dm);
    if (restore) dm.RestoreAllProfileInfoToDefault();
    if (all) {
        for (int p = 0; p < kProfileCount; ++p) dm.SetProfileChanged(p, true);
    }
    CliPump pump;
    NullSystemMouseSettings desktop;  // outlives the pipeline, which ends its worker
    CliApplyHost host;
    ApplyPipeline pipeline(
        {dm, macroSets, d.hid, pump, desktop, d.messenger, host, d.session.clock});
    const ApplyResult result =
        pipeline.ApplySettings(SystemMouseSettingsOf(dm.FCurrentProfileInfo), false);
    switch (result.outcome) {
        case ApplyResult::Outcome::NoMouse:
            for (const std::string& path : d.hid.AccessDeniedDevices()) {
                std::cerr << "zorctl: " << path << " is there but may not be opened by this user\n";
            }
            return 2;
        case ApplyResult::Outcome::PartlyWritten:
            std::cerr << "zorctl: the mouse was not fully written ("
                      << (result.rangeError.empty() ? Describe(result.firstError)
                                                    : result.rangeError)
                      << "); everything is saved: run the same apply again to write it\n";
            return 3;
        case ApplyResult::Outcome::Written:
            std::cout << "Applied: active profile PROFILE" << dm.FProfileIndex + 1 << '\n';
            return 0;
    }
    return 3;
}

int RunSelectProfile(const std::vector<std::string>& args) {
    int profile = -1;
    if (args.size() == 1 && args[0].size() == 1 && args[0][0] >= '0' && args[0][0] <= '4') {
        profile = args[0][0] - '0';
    }
    if (profile < 0) {
        std::cerr
            << "zorctl select-profile: give the profile index, 0 (PROFILE1) to 4 (PROFILE5)\n";
        return 2;
    }
    DeviceSession d;
    std::uint32_t result = 0;
    (void)SelectProfile(*d.session.dm, d.session.store, d.hid, d.messenger, profile, result);
    if (result != 0) {
        std::cerr << "zorctl: PROFILE" << profile + 1
                  << " is stored, but the mouse was not reached (" << Describe(result) << ")\n";
        return 3;
    }
    std::cout << "Selected PROFILE" << profile + 1 << '\n';
    return 0;
}

}  // namespace zor
