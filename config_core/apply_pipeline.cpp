#include "config_core/apply_pipeline.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>

#include "config_core/mouse_written_state.h"
#include "config_core/store_edits.h"
#include "device/device_commands.h"
#include "device/device_encoders.h"
#include "device/device_protocol.h"
#include "device/profile_image.h"
#include "device/tui_thread.h"
#include "device/write_session.h"
#include "platform/byte_order.h"
#include "platform/ole_date.h"
#include "platform/settings_lock.h"
#include "profile/shared_names.h"

namespace zor {

namespace {

// Remembers the first failure of a run of transfers.
struct TransferLog {
    std::uint32_t first = 0;
    bool Note(std::uint32_t result) {
        if (result != 0 && first == 0) first = result;
        return result == 0;
    }
};

// Keeps the first save that failed while the mouse was written, with its system reason.
void NoteUnsaved(ApplyResult& result, const std::exception& e) {
    if (!result.unsaved.empty()) return;
    result.unsaved = e.what();
    if (const auto* registry = dynamic_cast<const RegistryError*>(&e)) {
        result.unsavedReason = registry->Reason();
    } else if (const auto* lock = dynamic_cast<const SettingsLockError*>(&e)) {
        result.unsavedReason = lock->Reason();
    } else if (const auto* system = dynamic_cast<const std::system_error*>(&e)) {
        result.unsavedReason = system->code();
    }
}

// Which profiles an apply writes: the changed ones and every one the mouse was not given as it is
// stored; and what the mouse holds while that goes on and once it all went through.
struct ProfileWrites {
    std::uint64_t stamp = 0;  // the apply's, as the mouse keeps it
    std::array<std::uint64_t, kProfileCount> digest{};
    std::array<bool, kProfileCount> send{};

    [[nodiscard]] MouseWrittenState Record(bool allReceived) const {
        MouseWrittenState state;
        state.stamp = stamp;
        for (std::size_t p = 0; p < state.profileDigest.size(); ++p) {
            if (allReceived || !send[p]) state.profileDigest[p] = digest[p];
        }
        return state;
    }
};

ProfileWrites PlanProfileWrites(const TDM& dm, const MouseWrittenState& written,
                                std::uint64_t stamp) {
    ProfileWrites plan;
    plan.stamp = stamp;
    auto record = std::make_unique<TMouseProfileInfo>();
    for (std::int32_t p = 0; p < kProfileCount; ++p) {
        const auto i = static_cast<std::size_t>(p);
        (void)dm.ReadProfileInfo(*record, p);
        plan.digest[i] = DigestOf(EncodeProfileImage(*record));
        plan.send[i] = dm.IsProfileChanged(p) || written.profileDigest[i] != plan.digest[i];
    }
    return plan;
}

}  // namespace

SystemMouseSettingsBlock SystemMouseSettingsOf(const TMouseProfileInfo& profile) {
    const TMOUSECONFIGINFO& c = profile.ConfigInfo;
    return {c.PointerSpeed, c.VWheelSpeed, c.PointerAcceleration};
}

void ApplySystemMouseSettings(ISystemMouseSettings& settings,
                              const SystemMouseSettingsBlock& block) {
    if (block.accelerationStep >= 0 && block.accelerationStep < 4) {
        const AccelerationRow& row = AccelerationTable[block.accelerationStep];
        settings.SetAcceleration(row.threshold1, row.threshold2, row.acceleration);
    }
    settings.SetPointerSpeed(block.pointerSpeed);
    settings.SetWheelScrollLines(block.wheelScrollLines);
}

ApplyResult ApplyPipeline::ApplySettings(const SystemMouseSettingsBlock& mouseSettings,
                                         bool reportRateChanged) {
    TDM& dm = s_.dm;
    // 1. What this program edited is saved first, so nothing is lost whatever the mouse does;
    // what it did not edit is taken over from the store.
    const std::filesystem::path settingsFolder = dm.Folders().SettingsBase();
    StoreSaveResult saved;
    saveRunner_([&] {
        const SettingsLock lock = SettingsLock::Acquire(settingsFolder);
        saved = SaveEditsTakeOverTheRest(dm, s_.macroSets, edits_);
    });

    // 3. The desktop settings go on a worker with their own copy. Their object is only sure to
    // live as long as the pipeline, so the pipeline owns the worker (assigning joins a previous
    // one).
    ISystemMouseSettings* desktop = &s_.mouseSettings;
    // A current profile taken over from the store brings its own pointer settings.
    const bool currentEdited = TDM::IsProfileIndexInRange(dm.FProfileIndex) &&
                               edits_.profiles[static_cast<std::size_t>(dm.FProfileIndex)];
    const SystemMouseSettingsBlock applied =
        currentEdited ? mouseSettings : SystemMouseSettingsOf(dm.FCurrentProfileInfo);
    std::uint8_t block[sizeof(SystemMouseSettingsBlock)];
    std::memcpy(block, &applied, sizeof block);
    desktopWorker_ = TuiThread::ThreadCallFunctionOwned(
        [desktop](std::vector<std::uint8_t>& copy, std::uint32_t size) {
            SystemMouseSettingsBlock settings;
            std::memcpy(&settings, copy.data(), std::min<std::size_t>(size, sizeof settings));
            ApplySystemMouseSettings(*desktop, settings);
        },
        block);

    // 4. Presence.
    auto probe = std::make_unique<THIDDataParam>();
    probe->UsageAndPage = VENDOR_USAGE_AND_PAGE;
    if (!s_.hid.IsDeviceExist(*probe)) {
        ApplyResult absent{ApplyResult::Outcome::NoMouse, 0, {}, {}, {}, saved, {}, {}};
        const std::vector<std::string> denied = s_.hid.AccessDeniedDevices();
        if (denied.empty()) {
            s_.host.ShowMessageDialog(kNoMouseTitle, kNoMouseText);
        } else {
            absent.deniedPath = denied.front();
            s_.host.ShowAccessDenied(absent.deniedPath);
        }
        return absent;
    }

    ApplyResult result;
    result.saved = saved;
    TransferLog log;
    IFeatureReports& hid = transfers_ != nullptr ? *transfers_ : s_.hid;
    WriteSession session(hid);
    log.Note(session.Opened());
    s_.host.StartProgress(reportRateChanged);
    // Any other failure (a settings write, the clock, memory) still finishes the mouse as a failed
    // transfer does, and is passed on after that.
    std::exception_ptr failure;
    // What the mouse already holds counts only while it still carries the stamp it got with it.
    MouseWrittenState written = LoadMouseWrittenState(dm.Store(), dm.RegistryKeyPath());
    ProfileWrites plan;
    try {
        std::array<std::uint8_t, sizeof(double)> mouseStamp{};
        if (ReadDeviceMemory(hid, mouseStamp, kAddrApplyTimestamp) != 0 || written.stamp == 0 ||
            LoadLE<std::uint64_t>(mouseStamp) != written.stamp) {
            written = MouseWrittenState{};
        }
        const double stamp = ToOleDate(s_.clock.Now());
        log.Note(WriteApplyTimestamp(hid, stamp, kAddrApplyTimestamp));

        // 8. A level chosen on the mouse itself is kept; an unreadable one is level 0, which
        // leaves nothing unwritten.
        std::int32_t level = 0;
        if (ReadCurrentCPIIndex(hid, level) != 0) level = 0;
        dm.FCurrentProfileInfo.ConfigInfo.CurrentCPIIndex = level;
        // A full disk or a read-only store here does not stop the mouse from being written.
        try {
            saveRunner_([&] {
                const SettingsLock lock = SettingsLock::Acquire(settingsFolder);
                dm.SaveBackToCurrentProfileInfo();
                dm.SaveCurrentProfileInfoToRegistry();
            });
        } catch (const std::exception& e) {
            NoteUnsaved(result, e);
        }
        // Until the whole apply is through, the record knows only the profiles it leaves alone:
        // the mouse may keep any part of what follows, or nothing of it. Unsaved, the old record
        // no longer matches the mouse's new stamp, and the next apply writes everything.
        plan = PlanProfileWrites(dm, written, std::bit_cast<std::uint64_t>(stamp));
        try {
            saveRunner_([&] {
                const SettingsLock lock = SettingsLock::Acquire(settingsFolder);
                SaveMouseWrittenState(dm.Store(), dm.RegistryKeyPath(), plan.Record(false));
            });
        } catch (const std::exception& e) {
            NoteUnsaved(result, e);
        }

        // 9. Changed profiles, and every stored profile the mouse was not given as it stands
        // (another program may have stored it).
        auto record = std::make_unique<TMouseProfileInfo>();
        for (std::int32_t p = 0; p < kProfileCount; ++p) {
            if (!plan.send[static_cast<std::size_t>(p)]) continue;
            (void)dm.ReadProfileInfo(*record, p);
            const std::uint32_t profileWrite = WriteProfileToDevice(hid, s_.pump, *record, p);
            const std::uint32_t rate =
                WriteDeviceByte(hid, ReportRateCode(*record), kAddrReportRateBase + p);
            const bool profileOk = log.Note(profileWrite);
            const bool rateOk = log.Note(rate);
            if (profileOk && rateOk) {
                dm.SetProfileChanged(p, false);
            } else {
                result.failedProfiles.push_back(p);
            }
            s_.pump.PumpMessages();
        }

        // 10. Only macros some button of some profile uses reach the mouse.
        auto table = std::make_unique<DeviceMacroTable>();
        auto list = std::make_unique<TMACROKEYINFOLIST>();
        s_.macroSets.CurrentMacroClass().GetMacroKeyInfoList(*list);
        const std::vector<std::int32_t> used = dm.GetAllProfilesMacroIndexList();
        EncodeMacroTable(*list, *table, [&used](int i) {
            return std::find(used.begin(), used.end(), i) != used.end();
        });
        log.Note(WriteMacroTable(hid, *table, kAddrMacroBase));

        // 11-14.
        log.Note(
            WriteDeviceByte(hid, static_cast<std::uint8_t>(dm.FProfileIndex), kAddrActiveProfile));
        s_.pump.PumpMessages();
    } catch (const DeviceRangeError& e) {
        result.rangeError = e.what();
    } catch (...) {
        failure = std::current_exception();
    }
    log.Note(session.Close());
    s_.pump.PumpMessages();
    if (result.rangeError.empty()) {
        log.Note(SendUpdateCommand(hid, 1, 0));
        // The mouse took all of it, the update command last: now it holds every profile as
        // stored.
        if (!failure && log.first == 0) {
            try {
                saveRunner_([&] {
                    const SettingsLock lock = SettingsLock::Acquire(settingsFolder);
                    SaveMouseWrittenState(dm.Store(), dm.RegistryKeyPath(), plan.Record(true));
                });
            } catch (const std::exception& e) {
                // The record stays in doubt: the next apply writes this one's profiles again.
                NoteUnsaved(result, e);
            }
        }
        PumpAndPause(s_.pump);
        // 15. A missing monitor is not an error.
        s_.messenger.SendPeerMessage(std::string(kMonitorWindowClass), MSG_SETTINGS_APPLIED,
                                     kSettingsReload, dm.FProfileIndex);
    }
    if (failure) std::rethrow_exception(failure);
    result.firstError = log.first;
    if (log.first != 0 || !result.rangeError.empty()) {
        result.outcome = ApplyResult::Outcome::PartlyWritten;
    }
    return result;
}

bool SwitchAndStoreProfile(TDM& dm, std::int32_t p) {
    if (!dm.SwitchToProfile(p)) return false;
    dm.SaveBackAllProfileSettingInfo();
    return true;
}

std::uint32_t WriteActiveProfileToMouse(const TDM& dm, IFeatureReports& hid, std::int32_t p) {
    TransferLog log;
    log.Note(WriteDeviceByte(hid, static_cast<std::uint8_t>(p), kAddrActiveProfile));
    log.Note(SendUpdateCommand(hid, 1,
                               static_cast<std::uint8_t>(dm.FAllProfileSettingInfo.CurrentGame)));
    return log.first;
}

std::uint32_t AnnounceActiveProfile(TDM& dm, ISettingsStore& store, IFeatureReports& hid,
                                    IPeerMessenger& messenger, std::int32_t p) {
    const std::uint32_t result = WriteActiveProfileToMouse(dm, hid, p);
    (void)WriteActiveProfileID(store, dm, p);
    messenger.SendPeerMessage(std::string(kMonitorWindowClass), MSG_SETTINGS_APPLIED,
                              kProfileSelected, p);
    return result;
}

bool SelectProfile(TDM& dm, ISettingsStore& store, IFeatureReports& hid, IPeerMessenger& messenger,
                   std::int32_t p, std::uint32_t& result) {
    if (!SwitchAndStoreProfile(dm, p)) return false;
    result = AnnounceActiveProfile(dm, store, hid, messenger, p);
    return true;
}

}  // namespace zor
