// The configuration window in this process against the virtual mouse's firmware, with the
// dialogs, file choosers, desktop settings and the monitor played by the test.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <deque>
#include <fstream>
#include <mutex>

#include "config_app/tzorcfgmain.h"
#include "config_core/settings_rules.h"
#include "device/device_commands.h"
#include "device/device_encoders.h"
#include "platform/peer_messages.h"
#include "platform/qt/qt_main_thread_invoker.h"
#include "profile/shared_names.h"
#include "tests/device_qt/wait_for.h"
#include "tests/support/firmware_backend.h"
#include "tests/support/fixed_clock.h"
#include "tests/support/memory_settings_store.h"
#include "tests/support/temp_env.h"
#include "ui/style_sheet.h"

namespace zor::test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Builds the real configuration window over in-memory and recording services, so a test can act on
// the widgets and then look at the profile, the firmware's memory or the recorded calls. Open
// wires the services together and may be called again to start over with the same store and
// firmware. Some settings are copied into the services by Open, so they must be set before it; the
// scripted answers and the openers are looked up at the moment of use and can be changed at any
// time.
inline constexpr auto kWait = 10000ms;

[[nodiscard]] inline bool WaitForWindow(const std::function<bool()>& condition) {
    return test::WaitFor(condition, kWait);
}

class ScriptedDialogs final : public IConfigDialogs {
public:
    // The key dialogs leave the structure they are given untouched, so an OK from the script
    // confirms the values the window passed in.
    int ShowSingleKeyDialog(TSINGLEKEYINFO&) override { return Next("single key"); }
    int ShowComboKeyDialog(TCOMBOKEYINFO&) override { return Next("combo key"); }
    int ShowFireKeyDialog(TFIREKEYINFO&) override { return Next("fire key"); }
    int ShowCreateMacroDialog(std::string&, const std::string&) override {
        return Next("create macro");
    }
    int ShowMessageDialog(const QString& title, const QString& text) override {
        // Title and text are joined as "title: text", which is the form the tests compare.
        return Next((title + ": " + text).toStdString());
    }
    int ShowMessageDialog2(const QString& title, const QString& text,
                           const QString& text2) override {
        return Next((title + ": " + text + " / " + text2).toStdString());
    }

    std::deque<int> answers;  // kModalOk when empty
    std::vector<std::string> shown;

private:
    // Records the dialog before choosing the answer, so it is listed whether it is confirmed or
    // cancelled. With answers {kModalCancel} the first dialog is cancelled and the second gets OK.
    int Next(std::string what) {
        shown.push_back(std::move(what));
        if (answers.empty()) return kModalOk;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

// Hands back whatever the test has put in the three fields; left unset, each chooser returns no
// value.
class ScriptedChoosers final : public IConfigChoosers {
public:
    std::optional<fs::path> OpenProfileFile(QWidget*, const QString&) override { return open; }
    std::optional<fs::path> SaveProfileFile(QWidget*, const QString&) override { return save; }
    std::optional<QColor> ChooseColor(QWidget*, const QColor&) override { return colour; }
    std::optional<fs::path> open;
    std::optional<fs::path> save;
    std::optional<QColor> colour;
};

// The desktop's pointer settings; the apply worker calls from its own thread.
class RecordingDesktop final : public ISystemMouseSettings {
public:
    void SetAcceleration(int t1, int t2, int level) override {
        // Packs three values into one number to compare: 1, 2 and 3 are noted as 123. The digits
        // stay apart as long as t2 and level are below 10.
        Note("accel", t1 * 100 + t2 * 10 + level);
    }
    void SetPointerSpeed(int speed) override { Note("speed", speed); }
    void SetWheelScrollLines(int lines) override { Note("wheel", lines); }
    void SetDoubleClickTime(int ms) override { Note("double", ms); }
    [[nodiscard]] std::optional<int> Last(const std::string& what) const {
        const std::scoped_lock lock(mutex_);
        // Searches from the newest call back, so earlier values of the same kind are passed over.
        // No value means the call was never made.
        for (auto it = calls_.rbegin(); it != calls_.rend(); ++it) {
            if (it->first == what) return it->second;
        }
        return std::nullopt;
    }

private:
    void Note(const std::string& what, int value) {
        const std::scoped_lock lock(mutex_);
        calls_.emplace_back(what, value);
    }
    // Mutable so that Last, a const method, can lock it against the worker's calls.
    mutable std::mutex mutex_;
    std::vector<std::pair<std::string, int>> calls_;
};

class RecordingMessenger final : public IPeerMessenger {
public:
    struct Sent {
        std::uint32_t msg;
        std::uintptr_t wParam;
        std::intptr_t lParam;
    };
    bool FindPeerWindow(const std::string&) override { return monitorRuns; }
    std::optional<std::intptr_t> SendPeerMessage(const std::string&, std::uint32_t m,
                                                 std::uintptr_t w, std::intptr_t l) override {
        // Recorded before onSend runs, so the callback already finds this message in the list. It
        // is recorded whatever monitorRuns says, and the sender gets no reply.
        sent.push_back({m, w, l});
        if (onSend) onSend();
        return std::nullopt;
    }
    bool PostPeerMessage(const std::string&, std::uint32_t, std::uintptr_t,
                         std::intptr_t) override {
        return false;
    }
    // The increment is the record of the call; the comparison just turns it into a true result.
    bool ActivatePeer(const std::string&) override { return ++activations > 0; }
    bool monitorRuns = false;
    int activations = 0;
    std::vector<Sent> sent;
    std::function<void()> onSend;
};

class RecordingShell final : public IShell {
public:
    // Nothing is started: the path is noted and the window is told that the start failed.
    bool StartProgram(const fs::path& program, const fs::path&) override {
        started.push_back(program);
        return false;
    }
    bool OpenAddress(const std::string& address) override {
        opened.push_back(address);
        return true;
    }
    std::vector<fs::path> started;
    std::vector<std::string> opened;
};

class ConfigWindowTest : public ::testing::Test {
protected:
    void SetUp() override { Open(); }
    // The window goes first, while the services it refers to are still there; a derived fixture's
    // members are gone by the time the base members are destroyed.
    void TearDown() override { window.reset(); }

    void Open() { Open(fs::path(ZOR_BIN_DIR)); }
    void Open(const fs::path& programFolder) {
        // The old window holds a reference to the old TDM, so it has to be destroyed before dm is
        // replaced.
        window.reset();
        // The new TDM reads the same store, so what an earlier window saved there is still
        // present.
        dm = std::make_unique<TDM>(TDMServices{store, folders, clock, config});
        ConfigServices services{
            *dm,    store,         backend,
            config, mainThread,    messenger,
            shell,  desktop,       choosers,
            clock,  programFolder, [this](QWidget*) { return std::make_unique<Forward>(dialogs); },
            {}};
        // Copied here, and SetUp has already opened one window: a test that changes one of these
        // settings has to call Open again for it to take effect.
        services.buildHiddenPagesLater = buildHiddenPagesLater;
        services.keysOnlyWhileFocused = keysOnlyWhileFocused;
        // The counter isn't reset by Open, so it adds up over the windows of one test.
        services.afterFirstFrame = [this] { ++afterFirstFrame; };
        services.makeArrivalSource = arrivalSource;
        services.hidEventOptions = hidEventOptions;
        // The member is looked up when the window asks, not now, so a test may install its manager
        // after Open. With none installed the answer is CANCEL and the macro set stays untouched.
        services.openMacroManager = [this](QWidget* owner, TuiMacroSetClass& sets,
                                           std::u16string& name, bool& updated) {
            return macroManager ? macroManager(owner, sets, name, updated) : kModalCancel;
        };
        services.openApplications = [this](QWidget* owner) {
            if (applications) applications(owner);
        };
        window = std::make_unique<TZORCFGMAIN>(services);
    }

    // A missing widget is reported by name but still returned as null, so a caller that uses the
    // result at once, as Click does, needs the name to exist.
    template <typename T>
    T* Find(const char* name) const {
        T* found = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void Click(const char* name) const { Find<QAbstractButton>(name)->click(); }
    [[nodiscard]] TMOUSECONFIGINFO& Config() const { return dm->FCurrentProfileInfo.ConfigInfo; }
    // Reads the firmware's memory directly, without a device command. The address isn't checked
    // and must lie within that memory.
    [[nodiscard]] std::uint8_t DeviceByte(std::uint32_t address) const {
        return backend.firmware.Memory()[address];
    }
    [[nodiscard]] std::vector<std::string> Messages() const { return dialogs.shown; }

    // The window owns its dialogs; they answer from the fixture's script.
    class Forward final : public IConfigDialogs {
    public:
        explicit Forward(ScriptedDialogs& to) : to_(to) {}
        int ShowSingleKeyDialog(TSINGLEKEYINFO& k) override { return to_.ShowSingleKeyDialog(k); }
        int ShowComboKeyDialog(TCOMBOKEYINFO& c) override { return to_.ShowComboKeyDialog(c); }
        int ShowFireKeyDialog(TFIREKEYINFO& f) override { return to_.ShowFireKeyDialog(f); }
        int ShowCreateMacroDialog(std::string& n, const std::string& p) override {
            return to_.ShowCreateMacroDialog(n, p);
        }
        int ShowMessageDialog(const QString& t, const QString& x) override {
            return to_.ShowMessageDialog(t, x);
        }
        int ShowMessageDialog2(const QString& t, const QString& x, const QString& y) override {
            return to_.ShowMessageDialog2(t, x, y);
        }

    private:
        ScriptedDialogs& to_;
    };

    test::TempHome home;
    test::TempDir dir;
    MemorySettingsStore store;
    FixedFolders folders{dir.Path() / "Documents", dir.Path() / "registry"};
    // A constant time keeps results that contain a date the same on each run.
    FixedClock clock{std::chrono::system_clock::time_point{std::chrono::seconds(1772600767)}};
    IniFile config = IniFile::Parse("[HelpFiles]\n0409=manual.pdf\n0804=../outside.pdf\n");
    test::FirmwareBackend backend;
    QtMainThreadInvoker mainThread;
    RecordingMessenger messenger;
    RecordingShell shell;
    RecordingDesktop desktop;
    ScriptedChoosers choosers;
    ScriptedDialogs dialogs;
    MacroManagerOpener macroManager;     // the macro manager window; none: CANCEL
    bool buildHiddenPagesLater = false;  // as zorcfg starts
    int afterFirstFrame = 0;             // times the window said it has been drawn
    // The plug and unplug events the window sees (none: only the start arrival).
    std::function<std::unique_ptr<IArrivalSource>()> arrivalSource;
    TuiHIDEvent::Options hidEventOptions{};
    bool keysOnlyWhileFocused = false;   // the key hook sees only the window's own keys
    // The APPLICATIONS window; none: the button opens nothing.
    std::function<void(QWidget*)> applications;
    // Declared before the window, so that it is destroyed after it: the window refers to this
    // object and to the services above.
    std::unique_ptr<TDM> dm;
    std::unique_ptr<TZORCFGMAIN> window;
};

}  // namespace zor::test
