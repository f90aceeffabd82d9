// The popup menu of another program operated through AT-SPI, as a screen reader or a desktop test
// tool does: found by role and name, pressed by action name, its highlighted row announced.
#include <X11/keysym.h>
#include <atspi/atspi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/atspi/desktop_session.h"
#include "tests/support/atspi/glib_handles.h"
#include "tests/support/atspi/keyboard.h"
#include "tests/support/atspi/search.h"
#include "tests/support/atspi/wait.h"

namespace zor::test::atspi {
namespace {

// The constructor registers and the destructor deregisters with this same string, so both ends
// name the same event type.
constexpr char kFocused[] = "object:state-changed:focused";

// The objects that gained the focus, as the accessibility bus announced them. Registered before
// the program starts, so the program sends these events from its first moment.
class FocusAnnouncements {
public:
    // `this` travels to Received() as the listener's user data, which ties the registration to the
    // address of this object.
    FocusAnnouncements() : listener_(atspi_event_listener_new(&Received, this, nullptr)) {
        ErrorHolder error;
        registered_ = atspi_event_listener_register(listener_.get(), kFocused, error.Out()) != 0;
    }
    ~FocusAnnouncements() {
        // Runs before the members are destroyed, so the listener is withdrawn while gained_ can
        // still take a late event.
        static_cast<void>(atspi_event_listener_deregister(listener_.get(), kFocused, nullptr));
    }
    // The registered callback holds one fixed address, so a copied object would not be the one
    // that receives the events.
    FocusAnnouncements(const FocusAnnouncements&) = delete;
    FocusAnnouncements& operator=(const FocusAnnouncements&) = delete;

    [[nodiscard]] bool Registered() const { return registered_; }

    // Until a menu item named `name` has gained the focus since the last call.
    [[nodiscard]] bool WaitForItem(const std::string& name) {
        // Events reach Received() only while the GLib main context runs, so each poll first
        // dispatches what is pending without blocking and then searches the list.
        return WaitUntil([&] {
            while (g_main_context_iteration(nullptr, FALSE) != 0) {
            }
            const auto found = std::find_if(gained_.begin(), gained_.end(), [&](const auto& o) {
                return o.Role() == ATSPI_ROLE_MENU_ITEM && o.Name() == name;
            });
            if (found == gained_.end()) return false;
            // A match discards the whole list, including announcements that came after it, so the
            // next call needs a fresh event. A miss keeps the list for the next poll.
            gained_.clear();
            return true;
        });
    }

private:
    // detail1 is 1 when the state is gained and 0 when it is lost; only gains are kept. The
    // callback owns the event and frees it on both paths, so the source needs a reference of its
    // own to outlive it.
    static void Received(AtspiEvent* event, void* self) {
        if (event->detail1 == 1 && event->source != nullptr) {
            static_cast<FocusAnnouncements*>(self)->gained_.emplace_back(
                static_cast<AtspiAccessible*>(g_object_ref(event->source)));
        }
        g_boxed_free(ATSPI_TYPE_EVENT, event);
    }

    GObjectPtr<AtspiEventListener> listener_;
    bool registered_ = false;
    std::vector<Accessible> gained_;
};

// An empty name leaves query.name unset, so a showing popup of whatever name matches.
[[nodiscard]] Query ShownPopup(const std::string& name = {}) {
    Query query{.role = ATSPI_ROLE_POPUP_MENU, .states = {ATSPI_STATE_SHOWING}};
    if (!name.empty()) query.name = name;
    return query;
}

TEST(TuiMenuOverAtspi, ScreenReaderWalksOpensAndClicksTheButtonFunctionMenu) {
    if (const std::string missing = DesktopSession::MissingTool(); !missing.empty()) {
        GTEST_SKIP() << missing;
    }
    std::string error;
    DesktopSession* session = DesktopSession::ForThisProgram(error);
    ASSERT_NE(session, nullptr) << error;
    FocusAnnouncements announcements;
    ASSERT_TRUE(announcements.Registered());
    const std::unique_ptr<SessionProgram> demo = session->Launch({ZOR_MENU_DEMO});
    ASSERT_TRUE(demo);
    const Accessible app = session->Client().WaitForApplication("zor_menu_demo", demo->Pid());
    ASSERT_TRUE(app);
    const Accessible window = WaitForWindow(app, "Menu demo");
    ASSERT_TRUE(window) << DumpTree(app);

    ASSERT_TRUE(Find(window, {.role = ATSPI_ROLE_PUSH_BUTTON, .name = "Assign function"})
                    .DoAction("Press"));
    // The search starts at the application, because the popup need not sit below the window that
    // opened it.
    const Accessible top = WaitFor(app, ShownPopup());
    ASSERT_TRUE(top) << DumpTree(app);
    const std::vector<Accessible> items = top.Children();
    // Stops the test on a wrong count, since front() and back() below need a list that is not
    // empty.
    ASSERT_EQ(items.size(), 17U) << DumpTree(top);
    for (const Accessible& item : items) {
        EXPECT_EQ(item.Role(), ATSPI_ROLE_MENU_ITEM) << item.Describe();
        EXPECT_FALSE(item.Has(ATSPI_STATE_CHECKED)) << item.Describe();
    }
    EXPECT_EQ(items.front().Name(), "CLICK");
    EXPECT_EQ(items.back().Name(), "DISABLE");
    const Accessible media = Find(top, {.role = ATSPI_ROLE_MENU_ITEM, .name = "MEDIA"});
    ASSERT_TRUE(media) << DumpTree(top);
    // A row with sub-items offers ShowMenu as well; a leaf row offers Press alone.
    EXPECT_EQ(media.Actions(), (std::vector<std::string>{"Press", "ShowMenu"}));
    EXPECT_EQ(items.front().Actions(), std::vector<std::string>{"Press"});

    // The keys go to the popup once it holds the keyboard focus.
    ASSERT_TRUE(WaitUntil([&] { return top.Has(ATSPI_STATE_FOCUSED); })) << top.StateNames();
    ASSERT_TRUE(PressKey(XK_Down));
    EXPECT_TRUE(announcements.WaitForItem("CLICK"));
    ASSERT_TRUE(PressKey(XK_End));
    EXPECT_TRUE(announcements.WaitForItem("DISABLE"));
    EXPECT_TRUE(items.back().Has(ATSPI_STATE_SELECTED));

    // Pressing a row with sub-items opens its level, and that popup carries the caption of the row
    // as its name.
    ASSERT_TRUE(media.DoAction("Press"));
    const Accessible sub = WaitFor(app, ShownPopup("MEDIA"));
    ASSERT_TRUE(sub) << DumpTree(app);
    const Accessible mute = Find(sub, {.role = ATSPI_ROLE_MENU_ITEM, .name = "MUTE(MICROPHONE)"});
    ASSERT_TRUE(mute) << DumpTree(sub);
    EXPECT_TRUE(mute.Has(ATSPI_STATE_CHECKED)) << "the assigned function";
    EXPECT_TRUE(media.Has(ATSPI_STATE_EXPANDED));

    ASSERT_TRUE(mute.DoAction("Press"));
    // The label is found by its description, because its name is the text that changes with the
    // click.
    const Accessible report =
        Find(window, {.role = ATSPI_ROLE_LABEL, .description = "click report"});
    // The id is the parent's number times 100 plus the sub-item's own: 10 * 100 + 8 = 1008. Item8
    // is the automatic name, not the caption.
    EXPECT_TRUE(WaitForName(report, "Clicked 1008 Item8")) << report.Name();
    // The press on the leaf must take down both levels; the unnamed query matches either of them.
    EXPECT_TRUE(WaitUntil([&] { return !Find(app, ShownPopup()); })) << DumpTree(app);
}

}  // namespace
}  // namespace zor::test::atspi
