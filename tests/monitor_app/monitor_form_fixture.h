#pragma once

// The monitor's main form in this process, with its messages over the real peer channel: the
// services it is given and a fixture that builds them.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "monitor_app/tzormonmain.h"
#include "platform/qt/qt_main_thread_invoker.h"
#include "platform/qt/qt_peer_messenger.h"
#include "profile/shared_names.h"
#include "tests/platform_audio/fakes.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/memory_settings_store.h"
#include "tests/support/temp_env.h"

namespace zor::test {

namespace fs = std::filesystem;

// No HID device at all: the form never finds the mouse.
class NoDevices final : public IHidBackend {
public:
    std::vector<HidInterfaceInfo> Enumerate() override {
        ++enumerations;
        if (failEnumerate) throw std::runtime_error("device list unreadable");
        return {};
    }
    std::unique_ptr<IHidDevice> Open(const std::string&, std::uint32_t& error) override {
        error = 2;
        return nullptr;
    }
    int enumerations = 0;
    bool failEnumerate = false;
};

class RecordingShell final : public IShell {
public:
    bool StartProgram(const fs::path& program, const fs::path& workingFolder) override {
        started.emplace_back(program, workingFolder);
        return false;  // as when zorcfg is not there
    }
    bool OpenAddress(const std::string& address) override {
        opened.push_back(address);
        return true;
    }
    std::vector<std::pair<fs::path, fs::path>> started;
    std::vector<std::string> opened;
};

class RecordingPresenter final : public IMessagePresenter, public IAudioMessagePresenter {
public:
    void ShowError(const std::string&, const std::string& text) override { shown.push_back(text); }
    void ShowMessage(std::string_view text) override { shown.emplace_back(text); }
    std::vector<std::string> shown;
};

class MonitorFormTest : public ::testing::Test {
protected:
    MonitorFormTest() { dm = std::make_unique<TDM>(TDMServices{store, folders, clock, config}); }

    MonitorServices Services(IHidBackend* hid = nullptr) {
        MonitorServices services{*dm,       store,     hid ? *hid : backend,
                                 config,    invoker,   messenger,
                                 server,    mixer,     shell,
                                 presenter, presenter, programFolder.Path(),
                                 {}};
        services.hookLibrary = HookLibraryLocation{ZOR_BIN_DIR, false};
        return services;
    }

    // Stores a language index the way the configuration program does, leaving this process's
    // copy at English so only a reload can pick it up.
    void StoreLanguage(std::uint8_t index) {
        dm->FAllProfileSettingInfo.CurrentLanguage = index;
        dm->SaveBackAllProfileSettingInfo();
        dm->FAllProfileSettingInfo.CurrentLanguage = 0;
    }

    [[nodiscard]] std::optional<std::uint32_t> StoredProfileId() const {
        return store.ReadDword(RegRoot::CurrentUser, dm->RegistryKeyPath(), kProfileIDValueName);
    }

    TempHome home;
    TempDir programFolder;
    MemorySettingsStore store;
    FixedFolders folders{programFolder.Path() / "Documents", programFolder.Path() / "reg"};
    FixedClock clock{std::chrono::system_clock::time_point{}};
    IniFile config = IniFile::Parse("");
    std::unique_ptr<TDM> dm;
    NoDevices backend;
    QtMainThreadInvoker invoker;
    QtPeerMessenger messenger;
    FakeServer server;
    FakeMixer mixer;
    RecordingShell shell;
    RecordingPresenter presenter;
};

}  // namespace zor::test
