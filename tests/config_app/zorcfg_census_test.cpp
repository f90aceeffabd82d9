// The real zorcfg under a window manager, every control a user can click clicked with the pointer
// at its place on the screen (XTest), found through its accessible extents: a widget lying over
// another takes the click, as it does from a user. The screen and Qt's scale come from
// ZOR_CENSUS_DESKTOP ("1366x768@1.25"); one table of clicks runs in each language. A picture of the screen after each page, menu and dialog goes into
// ZOR_TEST_OUTPUT_DIR/census/.
#include <atspi/atspi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "device/device_commands.h"
#include "tests/config_app/zorcfg_fixture.h"
#include "tests/support/atspi/search.h"
#include "tests/support/x11_screen.h"

namespace zor {
namespace {

namespace fs = std::filesystem;
using namespace test::atspi;

// ZOR_CENSUS_DESKTOP: "1366x768@1.25", the screen's size and Qt's scale; full HD at 1 without.
[[nodiscard]] std::pair<std::string, std::string> Desktop() {
    // An empty variable counts as unset, so both give the full HD default.
    const char* value = std::getenv("ZOR_CENSUS_DESKTOP");
    const std::string desktop = value != nullptr && *value != '\0' ? value : "1920x1080@1";
    const std::size_t at = desktop.find('@');
    // A size given alone, such as "1366x768", runs at scale 1.
    if (at == std::string::npos) return {desktop, "1"};
    return {desktop.substr(0, at), desktop.substr(at + 1)};
}

// Read once and kept, so that the X session and the picture folder use the same size for the whole
// run.
[[nodiscard]] const std::string& ScreenSize() {
    static const std::string size = Desktop().first;
    return size;
}

[[nodiscard]] const std::string& Scale() {
    static const std::string scale = Desktop().second;
    return scale;
}

struct Language {
    // SetUp writes this into the stored settings before the program starts, and the language box
    // test uses it as the entry's position in kLanguages.
    int index;         // in the language data
    const char* id;    // its translation source, assets/i18n/<id>.txt
    // It also begins the file name of each picture, so two languages must not share one.
    const char* name;  // for the test's name
    const char* ownName;  // as the language box lists it
};

// GoogleTest finds this overload by argument-dependent lookup and prints the language's name where
// it would otherwise show the raw bytes of the struct.
void PrintTo(const Language& language, std::ostream* out) {
    *out << language.name;
}

// The entries stand in index order from 0. EveryControlAnswersARealClick takes entry (index + 1)
// modulo the table's size as its other language, so German, 2, is paired with entry 0, English. An
// entry out of order could be paired with itself.
constexpr Language kLanguages[] = {{0, "0409", "English", "American English"},
                                   {1, "0804", "Chinese", "简体中文"},
                                   {2, "0407", "German", "Deutsch"}};

// The texts of one language, by their English source text.
class Dictionary {
public:
    // Reads the whole file once. A file that can't be opened gives no lines and so an empty map,
    // which Loaded() reports; nothing is thrown for it here.
    explicit Dictionary(const std::string& id) {
        std::ifstream in(fs::path(ZOR_SOURCE_DIR) / "assets" / "i18n" / (id + ".txt"));
        std::string line;
        while (std::getline(in, line)) {
            // Only the first equals sign splits the line, so a text may contain others: "A=B=C"
            // maps "A" to "B=C". A line without one is skipped, and a source that comes twice
            // keeps its last text.
            const std::size_t equals = line.find('=');
            if (equals != std::string::npos) texts_[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    // SetUp asserts this first. Without it a missing file would go unnoticed, as each lookup would
    // quietly give back the English source.
    [[nodiscard]] bool Loaded() const { return !texts_.empty(); }
    // The text shown for `source`; the source itself where the language keeps it.
    [[nodiscard]] std::string operator()(const std::string& source) const {
        // A source missing from the file is no error here. A mistyped one therefore comes back as
        // it was typed and shows up later, as a control or window that is not found.
        const auto found = texts_.find(source);
        return found == texts_.end() ? source : found->second;
    }

private:
    std::map<std::string, std::string> texts_;
};

// Where a control is clicked: its middle, or for a slider a point of its track off the handle,
// near the end the handle is away from (a click there moves the handle a step towards it).
enum class Aim { Middle, TrackAwayFromHandle };

// Where a control is looked for: the main window, the open menus, or the window of that title
// (its English source text; dialogs are windows of their own).
struct In {
    // These two values are markers that Root() compares before it translates anything; any other
    // string is taken as a window's title.
    static constexpr const char* Window = "";
    static constexpr const char* Menus = "*";
};

// One row of a click table. Run() finds the control from in, control and nth, works out the point
// from aim, clicks it and waits for done. Rows are filled by position, so the order of the fields
// matters, and the last three can be left out for a plain click on the first match.
struct Click {
    std::string what;  // for messages: page and control
    std::string in;
    Query control;     // translated names; SHOWING is added
    std::string effect;
    // It should not hold before the click already, or the step passes without showing that the
    // click did anything. That is why the tables pick 250HZ before 1000HZ, and PROFILE1 before
    // PROFILE3.
    std::function<bool()> done;  // polled until it holds
    std::string picture = {};    // the screen is saved under this name once `done` holds
    Aim aim = Aim::Middle;
    // Counted from 0. LIGHT has two radio buttons named HIGH, and 1 picks the lower one.
    std::size_t nth = 0;  // among the showing controls that match, top to bottom
};

// The desktop session is shared by all tests of the suite, while each test gets its own prepared
// home and its own start of the program. The tests name controls by their English source text, and
// T turns that into the language under test.
class ZorcfgCensus : public ZorcfgFixture, public ::testing::WithParamInterface<Language> {
protected:
    static void SetUpTestSuite() {
        // Runs once, before the first test of the suite. The depth is appended to the size, so
        // "1366x768" becomes "1366x768x24". On failure session_ stays null and sessionError_ holds
        // the reason, which SetUp gives when it skips.
        session_ = DesktopSession::ForThisProgram(
            sessionError_, {.screen = ScreenSize() + "x24",
                            .windowManager = {"xfwm4", "--compositor=off"}});
    }

    void SetUp() override {
        // Without a desktop session the tests are skipped and not failed. Everything below uses
        // session_, so this check has to come first.
        if (session_ == nullptr) GTEST_SKIP() << sessionError_;
        ASSERT_TRUE(T.Loaded()) << GetParam().id;
        screen_ = test::X11Screen::Open(session_->Display());
        ASSERT_NE(screen_, nullptr);
        PrepareHome();
        // The language is stored before the program starts, so that its first window already
        // carries the translated title that StartOn is given below.
        WithStoredFiles([this](TDM& dm) {
            dm.FAllProfileSettingInfo.CurrentLanguage = static_cast<std::uint8_t>(GetParam().index);
            dm.SaveBackAllProfileSettingInfo();
        });
        // The scale reaches Qt through the environment, so each later StartOn in a test has to
        // pass it again to get a window of the same size.
        StartOn(session_, {{"QT_SCALE_FACTOR", Scale()}}, T("GAMING MOUSE CONFIG"));
        // A fatal failure inside a called function only leaves that function, so SetUp has to look
        // for it before it uses the program.
        if (HasFatalFailure()) return;
        pictures_ = fs::path(ZOR_TEST_OUTPUT_DIR) / "census" / (ScreenSize() + "@" + Scale());
        fs::create_directories(pictures_);
        // The frame's width is read below without another check, so the window has to be on the X
        // screen first.
        ASSERT_TRUE(WaitUntil([&] { return Frame().has_value(); }));
        // Qt 6.4's bridge reports extents in Qt's own pixels, not the screen's: the frameless
        // main window gives the ratio.
        const std::optional<test::ScreenRect> extents = window_.Extents();
        ASSERT_TRUE(extents && extents->width > 0);
        // A frame 1250 pixels wide with extents of 1000 gives 1.25. OnScreen() multiplies by this,
        // and the width check above keeps the division from having a zero below the line.
        ratio_ = static_cast<double>(Frame()->width) / extents->width;
    }

    [[nodiscard]] std::string RulesFile() const {
        // While the file does not exist the stream yields nothing and the result is an empty
        // string. A condition that searches it is then simply false and is polled again.
        std::ifstream in(Home() / ".config" / "zor" / "applications.conf");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    [[nodiscard]] std::optional<test::ScreenRect> Frame() const {
        // Looked up on the X screen by process and translated title, unlike window_, which comes
        // from the accessibility tree. It is empty when no such window is found there, which the
        // MINIMISE step relies on.
        return screen_->FrameOf(program_->Pid(), T("GAMING MOUSE CONFIG"));
    }

    [[nodiscard]] Query Named(AtspiRole role, const std::string& source) const {
        return {.role = role, .name = T(source)};
    }
    // A button control, by its description "BUTTON n".
    [[nodiscard]] Query ButtonControl(int number) const {
        // Found by description because the accessible name of such a button is its caption, which
        // changes with the function assigned to it; Caption() reads that name. The number is added
        // after the translation, as only "BUTTON" is looked up.
        return {.role = ATSPI_ROLE_PUSH_BUTTON,
                .description = T("BUTTON") + " " + std::to_string(number)};
    }

    [[nodiscard]] Accessible Root(const std::string& in) const {
        // The markers are handled before T() is asked, so only real titles are translated. Menus
        // are looked for in the whole application because they are not searched for under the main
        // window; the opened language list is found the same way. For a title the window is looked
        // up anew at each call.
        if (in == In::Window) return window_;
        if (in == In::Menus) return app_;
        return FindWindow(app_, T(in));
    }

    // Waits until more than nth showing controls match and returns the one at that place, or an
    // empty Accessible when the wait runs out. Callers that expect a control to be absent should
    // use IsShowing(), which looks once; here they would sit through the whole wait.
    [[nodiscard]] Accessible Showing(const std::string& in, Query query,
                                     std::size_t nth = 0) const {
        // The query is taken by value, so adding the state leaves the caller's own copy as it was.
        query.states.push_back(ATSPI_STATE_SHOWING);
        Accessible found;
        (void)WaitUntil([&] {
            // Looked up in each round, since a dialog's window may only appear after the wait has
            // begun.
            const Accessible root = Root(in);
            if (!root) return false;
            std::vector<Accessible> all = FindAll(root, query);
            // With nth at 1, a single match is not enough yet: the wait goes on until a second one
            // shows.
            if (all.size() <= nth) return false;
            // Sorted by the top edge, so that nth means the place on the screen and not the order
            // in the tree. Controls at the same height keep the order in which FindAll gave them.
            std::stable_sort(all.begin(), all.end(), [](const Accessible& a, const Accessible& b) {
                return a.Extents().value_or(test::ScreenRect{}).y <
                       b.Extents().value_or(test::ScreenRect{}).y;
            });
            found = all[nth];
            return true;
        });
        return found;
    }
    // A single look without waiting, which makes it fit for conditions that are polled and for
    // those that expect a control to be gone.
    [[nodiscard]] bool IsShowing(const std::string& in, const Query& query) const {
        Query showing = query;
        showing.states.push_back(ATSPI_STATE_SHOWING);
        return static_cast<bool>(Find(Root(in), showing));
    }
    [[nodiscard]] bool Checked(const std::string& in, const Query& query,
                               std::size_t nth = 0) const {
        // Goes through Showing(), so it waits for the control to appear, but the checked state is
        // read only once. To await a change of that state, poll this method.
        return Showing(in, query, nth).Has(ATSPI_STATE_CHECKED);
    }
    [[nodiscard]] bool WindowShowing(const std::string& source) const {
        // False both when no window has this title and when one is in the tree but not showing, so
        // a dialog that is merely hidden counts as closed.
        const Accessible window = FindWindow(app_, T(source));
        return window && window.Has(ATSPI_STATE_SHOWING);
    }
    [[nodiscard]] bool MenuShowing(const std::string& item) const {
        return IsShowing(In::Menus, Named(ATSPI_ROLE_MENU_ITEM, item));
    }
    [[nodiscard]] std::string Caption(int button) const {
        return Showing(In::Window, ButtonControl(button)).Name();
    }
    [[nodiscard]] std::optional<double> SliderValue(const std::string& source) const {
        return Showing(In::Window, Named(ATSPI_ROLE_SLIDER, source)).Value();
    }
    // Reads one byte from the device at the profile's page, the performance block and then offset,
    // and gives it as text. The caller compares it with two digits such as "02".
    [[nodiscard]] std::string PerformanceByte(int offset) const {
        return DeviceBytes(ProfilePageAddress(kCurrentProfile) + kOffsetPerformanceBlock + offset,
                           1);
    }

    // The screen's pixel for a point of the accessible extents.
    [[nodiscard]] std::pair<int, int> OnScreen(double x, double y) const {
        // Rounded to the nearest pixel: at a ratio of 1.25 the point (100, 50) becomes (125, 63),
        // as 62.5 is rounded away from zero. The result is only right once SetUp has measured
        // ratio_.
        return {static_cast<int>(std::lround(x * ratio_)), static_cast<int>(std::lround(y * ratio_))};
    }

    // Takes the whole screen with ImageMagick's import, so menus and dialogs outside the main
    // window are in it too. A German picture "dpi" becomes German-dpi.png. The command's failure
    // is recorded, but the clicks go on.
    void SavePicture(const std::string& name) const {
        const fs::path file = pictures_ / (std::string(GetParam().name) + "-" + name + ".png");
        const std::string command =
            "DISPLAY=" + session_->Display() + " import -window root '" + file.string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
    }

    // Each click in turn: found, pointed at on the screen, clicked, its effect awaited.
    void Run(const std::vector<Click>& clicks) {
        const test::ScreenRect whole = screen_->Screen();
        for (const Click& click : clicks) {
            SCOPED_TRACE(click.what);
            // Found afresh for each row, because the click before may have opened, closed or
            // changed what is searched. The rows build on each other, so one that fails can make
            // later ones fail as well.
            const Accessible control = Showing(click.in, click.control, click.nth);
            if (!control) {
                ADD_FAILURE() << "not showing: " << click.control.Describe() << "\n"
                              << DumpTree(app_, 3);
                continue;
            }
            const std::optional<test::ScreenRect> place = control.Extents();
            // An empty rectangle has no middle that belongs to the control, so clicking there
            // could hit something else.
            if (!place || place->width <= 0 || place->height <= 0) {
                ADD_FAILURE() << control.Describe() << " has no place on the screen";
                continue;
            }
            double x = place->x + place->width / 2.0;
            const double y = place->y + place->height / 2.0;
            if (click.aim == Aim::TrackAwayFromHandle) {
                const double value = control.Value().value_or(0);
                const double low = control.MinimumValue().value_or(0);
                const double high = control.MaximumValue().value_or(0);
                // Of a range from 0 to 100, a value of 10 lies in the lower half and the click
                // goes 3 units inside the right end; at 50 or more it goes 3 inside the left end.
                // So there is room to move even when the handle is at one end.
                const bool handleLow = value - low < (high - low) / 2;
                x = handleLow ? place->x + place->width - 3.0 : place->x + 3.0;
            }
            const auto [px, py] = OnScreen(x, y);
            // The point is tested as a rectangle of one pixel. Without this a control beyond the
            // edge would be reported only as a click without effect, not as lying off the screen.
            if (!test::ScreenRect{px, py, 1, 1}.Inside(whole)) {
                ADD_FAILURE() << control.Describe() << " lies off the screen at " << px << ","
                              << py << " (" << place->Describe() << ")";
                continue;
            }
            // The click goes to a place on the screen and not to the control, so whatever lies on
            // top there receives it.
            screen_->Click(px, py);
            // The next row starts only after this wait, so done has to cover everything the next
            // click depends on, such as a menu having closed.
            const bool done = WaitUntil(click.done);
            EXPECT_TRUE(done) << "clicked " << control.Describe() << " at " << px << "," << py
                              << ": expected " << click.effect << " (see the picture failed-"
                              << failures_ + 1 << ")";
            // The message above is built before the count goes up, which is why it names failures_
            // + 1. The first failure is saved as failed-1 and announced under the same number.
            if (!done) SavePicture("failed-" + std::to_string(++failures_));
            // Taken after the wait, whether or not the effect came.
            if (!click.picture.empty()) SavePicture(click.picture);
        }
    }

    // Static, as SetUpTestSuite runs before any fixture object exists and all tests use the same
    // session.
    static DesktopSession* session_;
    static std::string sessionError_;
    // GoogleTest sets the parameter before it builds the fixture, so GetParam() can be used in
    // this initialiser.
    const Dictionary T{GetParam().id};
    std::unique_ptr<test::X11Screen> screen_;
    fs::path pictures_;
    double ratio_ = 1;
    int failures_ = 0;
};

DesktopSession* ZorcfgCensus::session_ = nullptr;
std::string ZorcfgCensus::sessionError_;

TEST_P(ZorcfgCensus, TheWindowLiesInsideTheScreen) {
    const std::optional<test::ScreenRect> frame = Frame();
    ASSERT_TRUE(frame);
    // This uses the real frame at the desktop's size and scale, so a window that Qt's scale makes
    // too large for a small screen is caught here.
    EXPECT_TRUE(frame->Inside(screen_->Screen()))
        << "frame " << frame->Describe() << " on a screen of " << screen_->Screen().Describe();
}

// Dragged by its title to another place, the window opens there at the next start.
TEST_P(ZorcfgCensus, TheWindowOpensWhereItWasLeft) {
    const std::optional<test::ScreenRect> before = Frame();
    ASSERT_TRUE(before);
    const test::ScreenRect whole = screen_->Screen();
    // Within the room the screen leaves, as far from where it is as that allows.
    const int toX = before->x > (whole.width - before->width) / 2 ? 0 : whole.width - before->width;
    // The same choice as for x. On a screen 1080 high, a window 600 high leaves 480 of room: from
    // y at 300, beyond the half of 240, it goes to 0, and from 100 it goes to 480.
    const int toY = before->y > (whole.height - before->height) / 2 ? 0 : whole.height - before->height;
    const int grabX = before->x + before->width / 3;  // on the title, clear of its boxes
    // The 20 is in Qt's pixels and is scaled to the screen's, so at 1.25 the pointer grabs 25
    // pixels below the top edge and stays on the title at any scale.
    const int grabY = before->y + OnScreen(0, 20).second;
    // The pointer travels by the same distance as the window should, so the spot it holds on the
    // title stays under it.
    const int dx = toX - before->x;
    const int dy = toY - before->y;
    std::optional<test::ScreenRect> moved;
    // The first condition holds once the window has left its old x, the second once it is within a
    // pixel of the target on both axes. Both leave the last frame in moved, so that the message
    // can tell how far the window came.
    ASSERT_TRUE(screen_->Drag(
        grabX, grabY, grabX + dx, grabY + dy,
        [&] {
            moved = Frame();
            return moved && moved->x != before->x;
        },
        [&] {
            moved = Frame();
            return moved && std::abs(moved->x - toX) <= 1 && std::abs(moved->y - toY) <= 1;
        })) << "the window went from " << before->Describe() << " to "
        << (moved ? moved->Describe() : std::string("nowhere")) << " on its way to " << toX << ","
        << toY;
    const fs::path place = Home() / ".local" / "state" / "zor" / "zorcfg-window";
    // The place must be on disk while the program still runs, so it is awaited before Stop().
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(place); }));
    moved = Frame();  // where the release left it
    ASSERT_TRUE(moved);
    EXPECT_EQ(program_->Stop(), 0);

    // The home is not prepared again, so this start finds the files that the first one left.
    StartOn(session_, {{"QT_SCALE_FACTOR", Scale()}}, T("GAMING MOUSE CONFIG"));
    std::optional<test::ScreenRect> reopened;
    // The frame is polled again because it may not be on the screen yet when StartOn returns.
    ASSERT_TRUE(WaitUntil([&] {
        reopened = Frame();
        return reopened.has_value();
    }));
    // Kept in Qt's pixels: at a desktop scale a pixel of rounding either way.
    EXPECT_NEAR(reopened->x, moved->x, 2) << reopened->Describe() << " left at " << moved->Describe();
    EXPECT_NEAR(reopened->y, moved->y, 2) << reopened->Describe() << " left at " << moved->Describe();
    // A remembered place must not put the window partly outside the screen either.
    EXPECT_TRUE(reopened->Inside(whole));
}

// The controls that end or hide the window, each from a start of its own.
TEST_P(ZorcfgCensus, OkCloseAndMinimiseAnswerARealClick) {
    const auto button = [this](const std::string& source) {
        return Named(ATSPI_ROLE_PUSH_BUTTON, source);
    };
    // Taken before any click, so that a different count later shows that the mouse was written
    // after this point.
    const std::string updates = UpdateCount();
    // 250HZ is picked first so that OK has a change to write, and the stored rate below can prove
    // it. The OK row waits for both the end of the program and the new count, so the stored
    // profile is read only when nothing is writing any more.
    Run({
        {"GENERAL: 250HZ", In::Window, Named(ATSPI_ROLE_RADIO_BUTTON, "250HZ"), "250HZ checked",
         [&] { return Checked(In::Window, Named(ATSPI_ROLE_RADIO_BUTTON, "250HZ")); }},
        {"OK", In::Window, button("OK"), "the mouse written and the program ended",
         [&] { return !program_->Alive() && UpdateCount() != updates; }},
    });
    EXPECT_EQ(StoredProfile()->ConfigInfo.ReportRate, 250);

    StartOn(session_, {{"QT_SCALE_FACTOR", Scale()}}, T("GAMING MOUSE CONFIG"));
    // Without this wait the MINIMISE row could pass for the wrong reason: its condition is that
    // there is no frame, which also holds before the window has come up.
    ASSERT_TRUE(WaitUntil([&] { return Frame().has_value(); }));
    Run({{"MINIMISE", In::Window, button("MINIMISE"), "the window off the screen",
          [&] { return !Frame().has_value(); }}});
    // The window is off the screen now and has no button left to click, so the program is ended
    // from here before the next start.
    program_->Kill();

    StartOn(session_, {{"QT_SCALE_FACTOR", Scale()}}, T("GAMING MOUSE CONFIG"));
    ASSERT_TRUE(WaitUntil([&] { return Frame().has_value(); }));
    // Nothing was edited in this start. A question would keep the program alive, and the wait for
    // its end would then run out.
    Run({{"CLOSE", In::Window, button("CLOSE"), "the program ended without a question",
          [&] { return !program_->Alive(); }}});
}

TEST_P(ZorcfgCensus, EveryControlAnswersARealClick) {
    // Pictures of an earlier run would pass for this one's.
    for (const fs::directory_entry& old : fs::directory_iterator(pictures_)) {
        // The folder holds the pictures of all languages, so only those that begin with this one's
        // name and a hyphen are removed, failed ones included.
        if (old.path().filename().string().starts_with(std::string(GetParam().name) + "-")) {
            fs::remove(old.path());
        }
    }
    const auto checkBox = [this](const std::string& source) {
        return Named(ATSPI_ROLE_CHECK_BOX, source);
    };
    const auto radio = [this](const std::string& source) {
        return Named(ATSPI_ROLE_RADIO_BUTTON, source);
    };
    const auto button = [this](const std::string& source) {
        return Named(ATSPI_ROLE_PUSH_BUTTON, source);
    };
    const auto item = [this](const std::string& source) {
        return Named(ATSPI_ROLE_MENU_ITEM, source);
    };
    // The text is used as it stands, without T(), for buttons that Qt itself labels.
    const auto qtButton = [](const std::string& text) {
        return Query{.role = ATSPI_ROLE_PUSH_BUTTON, .name = text};
    };
    // The list shows each language in its own name.
    const Query language{.role = ATSPI_ROLE_LIST_ITEM, .name = GetParam().ownName};
    // The remainder wraps the last entry round to the first. The other language only has to differ
    // from this one, so that choosing it changes the window's title.
    const Language& other = kLanguages[(GetParam().index + 1) % std::size(kLanguages)];
    const Query otherLanguage{.role = ATSPI_ROLE_LIST_ITEM, .name = other.ownName};
    const Query recording = Named(ATSPI_ROLE_LABEL, "RECORDING - CLICK STOP TO END");
    // Named "COLOR n" and "DPI LEVEL n", the number kept out of the translation.
    const auto colour = [this](int n) {
        return Query{.role = ATSPI_ROLE_PUSH_BUTTON, .name = T("COLOR") + " " + std::to_string(n)};
    };
    const auto level = [this](int n) {
        return Query{.role = ATSPI_ROLE_RADIO_BUTTON,
                     .name = T("DPI LEVEL") + " " + std::to_string(n)};
    };
    // Makes a condition for a row. The query is captured by copy because the condition is called
    // long after this lambda has returned; the helpers below capture their arguments by copy for
    // the same reason.
    const auto checked = [this](Query query, std::size_t nth = 0) {
        return [this, query, nth] { return Checked(In::Window, query, nth); };
    };
    const auto captionIs = [this](int number, const std::string& source) {
        // Asks for the new caption and for the function menu to be gone, as a menu still open
        // would take the next click on the button.
        return [this, number, source] { return Caption(number) == T(source) && !MenuShowing("CLICK"); };
    };
    const auto windowOpen = [this](const std::string& title) {
        return [this, title] { return WindowShowing(title); };
    };
    // The usual end of a dialog's rows, so that the next click does not land on a dialog that is
    // still open.
    const auto windowGone = [this](const std::string& title) {
        return [this, title] { return !WindowShowing(title); };
    };
    const auto menuOpen = [this](const std::string& itemShown) {
        return [this, itemShown] { return MenuShowing(itemShown); };
    };
    // A slider's value once it has moved from `before`.
    const auto moved = [this](const std::string& slider) {
        // The two functions share this value: the first stores the slider's position, the second
        // compares with it. It lives on the heap because both outlive this call. If either reading
        // is missing, the second function says false.
        auto before = std::make_shared<std::optional<double>>();
        return std::pair{[this, slider, before] { *before = SliderValue(slider); },
                         [this, slider, before] {
                             const std::optional<double> now = SliderValue(slider);
                             return now && *before && *now != **before;
                         }};
    };
    // The mouse counts profiles from 0, so PROFILE3 is checked with 2.
    const auto profileOnMouse = [this](int profile) {
        return [this, profile] { return DumpNumber("active_profile") == std::to_string(profile); };
    };
    // Levels are counted from 0 as well: DPI LEVEL 3 is index 2 and has to read "02".
    const auto levelOnMouse = [this](int index) {
        // The performance block's second byte is the level in use.
        return [this, index] { return PerformanceByte(1) == "0" + std::to_string(index); };
    };

    // GENERAL, from the front and the side.
    Run({
        {"GENERAL: SIDE", In::Window, checkBox("SIDE"), "the side view",
         [&] { return Checked(In::Window, checkBox("SIDE")) &&
                      IsShowing(In::Window, ButtonControl(7)) &&
                      !IsShowing(In::Window, ButtonControl(1)); },
         "general-side"},
        {"GENERAL side: button 7", In::Window, ButtonControl(7), "the function menu",
         menuOpen("CLICK"), "menu-side"},
        {"menu: DISABLE", In::Menus, item("DISABLE"), "DISABLE on button 7",
         captionIs(7, "DISABLE")},
        {"GENERAL: FRONT", In::Window, checkBox("FRONT"), "the front view",
         [&] { return Checked(In::Window, checkBox("FRONT")) &&
                      IsShowing(In::Window, ButtonControl(1)) &&
                      !IsShowing(In::Window, ButtonControl(7)); },
         "general-front"},
        {"GENERAL: 250HZ", In::Window, radio("250HZ"), "250HZ checked", checked(radio("250HZ"))},
        {"GENERAL: 1000HZ", In::Window, radio("1000HZ"), "1000HZ checked",
         checked(radio("1000HZ"))},
    });
    // Each slider gets a Run of its own, as its position has to be read right before its click.
    for (const char* slider : {"ACCELERATION", "POINTER SPEED", "SCROLL SPEED",
                               "DOUBLE CLICK SPEED"}) {
        // Here before is a function that must be called ahead of the click; after is the condition
        // that the slider has moved since then.
        const auto [before, after] = moved(slider);
        before();
        Run({{std::string("GENERAL: ") + slider, In::Window, Named(ATSPI_ROLE_SLIDER, slider),
              "the handle moved", after, {}, Aim::TrackAwayFromHandle}});
    }
    Run({
        {"PROFILE1", In::Window, checkBox("PROFILE1"), "PROFILE1 active on the mouse",
         [&] { return Checked(In::Window, checkBox("PROFILE1")) && profileOnMouse(0)(); }},
        {"PROFILE3", In::Window, checkBox("PROFILE3"), "PROFILE3 active on the mouse",
         [&] { return Checked(In::Window, checkBox("PROFILE3")) && profileOnMouse(2)(); }},
    });

    // The function menu of button 2 and each of its levels.
    const auto openMenu = [&](const std::string& what) {
        // "CLICK" stands for the function menu being open: the rows wait for it here, and
        // captionIs waits for it to vanish.
        return Click{what, In::Window, ButtonControl(2), "the function menu", menuOpen("CLICK")};
    };
    // Each choice of a function closes the menu, so the next one has to begin with openMenu. A
    // submenu is recognised by one item of its own, such as VOLUME UP for MEDIA, and a picture is
    // taken while it is open.
    Run({
        openMenu("button 2"),
        {"menu: MEDIA", In::Menus, item("MEDIA"), "the MEDIA menu", menuOpen("VOLUME UP"),
         "menu-media"},
        {"MEDIA: VOLUME UP", In::Menus, item("VOLUME UP"), "VOLUME UP on button 2",
         captionIs(2, "VOLUME UP")},
        openMenu("button 2 again"),
        {"menu: BASIC", In::Menus, item("BASIC"), "the BASIC menu", menuOpen("COPY"),
         "menu-basic"},
        {"BASIC: COPY", In::Menus, item("COPY"), "COPY on button 2", captionIs(2, "COPY")},
        openMenu("button 2 again"),
        {"menu: ADVANCED", In::Menus, item("ADVANCED"), "the ADVANCED menu",
         menuOpen("SHOW DESKTOP"), "menu-advanced"},
        {"ADVANCED: SHOW DESKTOP", In::Menus, item("SHOW DESKTOP"), "SHOW DESKTOP on button 2",
         captionIs(2, "SHOW DESKTOP")},
        openMenu("button 2 again"),
        {"menu: FORWARD", In::Menus, item("FORWARD"), "FORWARD on button 2",
         captionIs(2, "FORWARD")},
        openMenu("button 2 again"),
        {"menu: MACRO", In::Menus, item("MACRO"), "the MACRO menu", menuOpen("MACRO MANAGER"),
         "menu-macro"},
        {"MACRO: MACRO MANAGER", In::Menus, item("MACRO MANAGER"), "the macro manager",
         windowOpen("MACRO MANAGER"), "macro-manager"},
        {"macro manager: START", "MACRO MANAGER", checkBox("START"), "RECORDING said",
         [&] { return IsShowing("MACRO MANAGER", recording); }, "macro-manager-recording"},
        {"macro manager: STOP", "MACRO MANAGER", checkBox("STOP"), "RECORDING no longer said",
         [&] { return !IsShowing("MACRO MANAGER", recording); }},
        {"macro manager: RECORD DELAYS", "MACRO MANAGER", checkBox("RECORD DELAYS BETWEEN ACTION"),
         "the box checked",
         [&] { return Checked("MACRO MANAGER", checkBox("RECORD DELAYS BETWEEN ACTION")); }},
        {"macro manager: NEW", "MACRO MANAGER", button("NEW"), "the name dialog",
         windowOpen("CREATE MACRO"), "dialog-create-macro"},
        {"name dialog: CANCEL", "CREATE MACRO", button("CANCEL"), "the dialog closed",
         windowGone("CREATE MACRO")},
        {"macro manager: CANCEL", "MACRO MANAGER", button("CANCEL"), "the question to leave",
         windowOpen("WARNING"), "dialog-leave-macro-manager"},
        {"leave question: OK", "WARNING", button("OK"), "the manager closed",
         [&] { return !WindowShowing("MACRO MANAGER") && !WindowShowing("WARNING"); }},
    });
    // The dialogs that capture a key, each from the menu and closed by its CANCEL.
    for (const auto& [menuItem, title, picture] :
         {std::tuple{"SINGLE KEY", "ASSIGN ONE KEYBOARD KEY", "dialog-single-key"},
          std::tuple{"COMBO KEY", "ASSIGN COMBO KEY", "dialog-combo-key"},
          std::tuple{"FIRE KEY...", "FIRE SETTINGS", "dialog-fire-key"}}) {
        // The menu's text and the dialog's title differ, as with FIRE KEY... and FIRE SETTINGS, so
        // both are given. The title finds the dialog, its CANCEL button and the moment it is gone.
        Run({openMenu(std::string("button 2 for ") + menuItem),
             {std::string("menu: ") + menuItem, In::Menus, item(menuItem), "its dialog",
              windowOpen(title), picture},
             {std::string(title) + ": CANCEL", title, button("CANCEL"), "the dialog closed",
              windowGone(title)}});
    }

    // The profile tools and their dialogs.
    Run({
        {"RESTORE", In::Window, button("RESTORE"), "the reset question",
         windowOpen("RESET THIS PROFILE"), "dialog-restore"},
        {"reset question: CANCEL", "RESET THIS PROFILE", button("CANCEL"), "the question closed",
         windowGone("RESET THIS PROFILE")},
        {"RESET ALL", In::Window, button("RESET ALL"), "the reset-all question",
         windowOpen("RESET ALL PROFILES")},
        {"reset-all question: CANCEL", "RESET ALL PROFILES", button("CANCEL"), "the question closed",
         windowGone("RESET ALL PROFILES")},
        {"APPLICATIONS", In::Window, button("APPLICATIONS"), "the APPLICATIONS window",
         windowOpen("APPLICATIONS"), "applications"},
        {"applications: FOLLOW", "APPLICATIONS", checkBox("FOLLOW THE APPLICATION IN FRONT"),
         "following on, in the rules file",
         [&] { return Checked("APPLICATIONS", checkBox("FOLLOW THE APPLICATION IN FRONT")) &&
                      RulesFile().find("following on") != std::string::npos; }},
        {"applications: FOLLOW again", "APPLICATIONS",
         checkBox("FOLLOW THE APPLICATION IN FRONT"), "following off, in the rules file",
         [&] { return !Checked("APPLICATIONS", checkBox("FOLLOW THE APPLICATION IN FRONT")) &&
                      RulesFile().find("following off") != std::string::npos; }},
        {"applications: CLOSE", "APPLICATIONS", button("CLOSE"), "the window closed",
         windowGone("APPLICATIONS")},
        // The file choosers are Qt's own: their buttons keep Qt's English.
        {"LOAD FILE", In::Window, button("LOAD FILE"), "the file chooser",
         windowOpen("LOAD FILE"), "dialog-load-file"},
        {"load file chooser: Cancel", "LOAD FILE", qtButton("Cancel"), "the chooser closed",
         windowGone("LOAD FILE")},
        {"SAVE AS", In::Window, button("SAVE AS"), "the file chooser", windowOpen("SAVE AS")},
        {"save chooser: Cancel", "SAVE AS", qtButton("Cancel"), "the chooser closed",
         windowGone("SAVE AS")},
    });

    // DPI.
    const auto [dpiBefore, dpiAfter] = moved("DPI1 X");
    // Level 1 is chosen before level 3, so that the second choice changes the byte on the mouse.
    // DPI2 is then switched while level 3 is in use; its radio button stays showing when disabled,
    // which is how its state can still be read.
    Run({
        {"tab DPI", In::Window, checkBox("DPI"), "the DPI page",
         [&] { return Checked(In::Window, checkBox("DPI")) &&
                      IsShowing(In::Window, Named(ATSPI_ROLE_SLIDER, "DPI1 X")); },
         "dpi"},
        {"DPI: DPI LEVEL 1", In::Window, level(1), "level 1 on the mouse", levelOnMouse(0)},
        {"DPI: DPI LEVEL 3", In::Window, level(3), "level 3 on the mouse", levelOnMouse(2)},
        {"DPI: DPI2 off", In::Window, checkBox("DPI2"), "level 2 switched off",
         [&] { return !Showing(In::Window, level(2)).Has(ATSPI_STATE_ENABLED); }},
        {"DPI: DPI2 on", In::Window, checkBox("DPI2"), "level 2 switched on",
         [&] { return Showing(In::Window, level(2)).Has(ATSPI_STATE_ENABLED); }},
        {"DPI: LINK XY", In::Window, checkBox("LINK XY"), "level 1's axes unlinked",
         [&] { return !Checked(In::Window, checkBox("LINK XY")); }},
    });
    // Called only now because a slider's value can be read only while it is showing, and DPI1 X
    // shows on the DPI page, opened by the rows above.
    dpiBefore();
    Run({{"DPI: DPI1 X", In::Window, Named(ATSPI_ROLE_SLIDER, "DPI1 X"), "the handle moved",
          dpiAfter, {}, Aim::TrackAwayFromHandle}});

    // LIGHT: a colour is on the mouse at once, as its complement.
    Run({
        {"tab LIGHT", In::Window, checkBox("LIGHT"), "the LIGHT page",
         [&] { return Checked(In::Window, checkBox("LIGHT")) &&
                      IsShowing(In::Window, colour(1)); },
         "light"},
        {"LIGHT: COLOR 28", In::Window, colour(28), "a live preview",
         [&] { return Ctl("dump").find("\"led_preview\": \"01ffff") != std::string::npos; }},
        {"LIGHT: brightness LOW", In::Window, radio("LOW"), "LOW brightness",
         checked(radio("LOW"))},
        {"LIGHT: breathing HIGH", In::Window, radio("HIGH"), "fast breathing",
         checked(radio("HIGH"), 1), {}, Aim::Middle, 1},
        {"LIGHT: CUSTOM LIGHT COLOR", In::Window, button("CUSTOM LIGHT COLOR"),
         "the colour chooser", windowOpen("CUSTOM LIGHT COLOR"), "dialog-colour"},
        {"colour chooser: Cancel", "CUSTOM LIGHT COLOR", qtButton("Cancel"), "the chooser closed",
         windowGone("CUSTOM LIGHT COLOR")},
    });

    // INFO.
    Run({
        {"tab INFO", In::Window, checkBox("INFO"), "the INFO page",
         [&] { return Checked(In::Window, checkBox("INFO")) &&
                      IsShowing(In::Window, checkBox("DPI NOTICES")); },
         "info"},
        {"INFO: DPI NOTICES", In::Window, checkBox("DPI NOTICES"), "DPI notices off",
         [&] { return !Checked(In::Window, checkBox("DPI NOTICES")); }},
        {"INFO: PROFILE NOTICES", In::Window, checkBox("PROFILE NOTICES"), "profile notices off",
         [&] { return !Checked(In::Window, checkBox("PROFILE NOTICES")); }},
        // Another language from the list, then this one again: each time the window's title
        // follows, which a click beside the opened list would not do.
        {"INFO: the language box", In::Window, {.role = ATSPI_ROLE_COMBO_BOX},
         "its list of languages", [&] { return IsShowing(In::Menus, otherLanguage); },
         "language-list"},
        {"language list: another language", In::Menus, otherLanguage, "the window in it",
         [&] { return window_.Name() == Dictionary(other.id)("GAMING MOUSE CONFIG"); }},
        {"INFO: the language box again", In::Window, {.role = ATSPI_ROLE_COMBO_BOX},
         "its list of languages", [&] { return IsShowing(In::Menus, language); }},
        {"language list: this language", In::Menus, language, "the window in it again",
         [&] { return window_.Name() == T("GAMING MOUSE CONFIG"); }},
        {"tab GENERAL", In::Window, checkBox("GENERAL"), "the GENERAL page",
         [&] { return Checked(In::Window, checkBox("GENERAL")) &&
                      IsShowing(In::Window, radio("125HZ")); }},
    });

    // APPLY writes the mouse; CANCEL with unsaved edits asks first.
    const std::string updates = UpdateCount();
    // APPLY is done once the count has changed and the button is enabled again. 125HZ is clicked
    // after that, so it is the unsaved edit that makes CANCEL ask, and CANCEL in the question ends
    // the program.
    Run({
        {"APPLY", In::Window, button("APPLY"), "the mouse updated",
         [&] { return UpdateCount() != updates &&
                      Showing(In::Window, button("APPLY")).Has(ATSPI_STATE_ENABLED); }},
        {"GENERAL: 125HZ", In::Window, radio("125HZ"), "125HZ checked", checked(radio("125HZ"))},
        {"CANCEL", In::Window, button("CANCEL"), "the question about unsaved settings",
         windowOpen("WARNING"), "dialog-unsaved"},
        {"unsaved question: CANCEL", "WARNING", button("CANCEL"), "the program ended",
         [&] { return !program_->Alive(); }},
    });
    // APPLY stored the 1000HZ picked on the GENERAL page. The later 125HZ was given up with the
    // question, so finding 125 here would mean that an unsaved edit had been written.
    EXPECT_EQ(StoredProfile()->ConfigInfo.ReportRate, 1000);
}

// Runs each TEST_P once for each entry of kLanguages, so an entry added there is tested without
// further changes here.
INSTANTIATE_TEST_SUITE_P(Languages, ZorcfgCensus, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<Language>& language) {
                             // GoogleTest allows only ASCII letters, digits and underscores in
                             // these names, so name is used and not ownName, which may hold
                             // Chinese characters or a space.
                             return std::string(language.param.name);
                         });

}  // namespace
}  // namespace zor
