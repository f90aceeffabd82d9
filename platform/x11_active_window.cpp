#include "platform/x11_active_window.h"

#include "platform/xcb_client.h"

namespace zor {
namespace {

constexpr std::uint8_t kEventTypeMask = 0x7f;  // the top bit marks a sent event
constexpr std::uint32_t kNoEvents = 0;

class X11ActiveWindowWatch final : public IActiveWindowWatch {
public:
    explicit X11ActiveWindowWatch(std::unique_ptr<XcbClient> client)
        : client_(std::move(client)), xcb_(client_->Calls()) {
        activeAtom_ = client_->Atom("_NET_ACTIVE_WINDOW");
        nameAtom_ = client_->Atom("_NET_WM_NAME");
        checkAtom_ = client_->Atom("_NET_SUPPORTING_WM_CHECK");
        supportedAtom_ = client_->Atom("_NET_SUPPORTED");
        Select(client_->Root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
        teller_ = client_->FrontWindowTeller(XCB_EVENT_MASK_STRUCTURE_NOTIFY);
        active_ = ReadActive();
        SelectFront(active_, FrontWindowEvents());
        xcb_.flush(client_->Connection());
    }

    void FollowTitles(bool follow) override {
        if (follow == followTitles_) return;
        followTitles_ = follow;
        SelectFront(active_, FrontWindowEvents());
        xcb_.flush(client_->Connection());
    }

    [[nodiscard]] int Fd() const override { return xcb_.fileDescriptor(client_->Connection()); }

    [[nodiscard]] bool TakeEvents() override {
        bool changed = Drain(xcb_.pollForEvent);
        const bool any = changed;
        while (changed) {
            Refresh();
            // Events that came in with the replies of those reads wait in libxcb's queue, where
            // the descriptor no longer shows them: they are taken now, not at the next wake-up.
            changed = Drain(xcb_.pollForQueuedEvent);
        }
        return any;
    }

    [[nodiscard]] std::optional<ActiveWindow> Current() override {
        // Read again: a change may wait unseen in libxcb's queue since the last reads.
        Refresh();
        if (active_ == XCB_WINDOW_NONE) return std::nullopt;
        return client_->Describe(active_);
    }

private:
    // Handles the events `next` hands out; true when the window in front or its title may have
    // changed.
    template <typename Next>
    [[nodiscard]] bool Drain(Next next) {
        bool changed = false;
        while (const XcbPtr<xcb_generic_event_t> event{next(client_->Connection())}) {
            const std::uint8_t type = event->response_type & kEventTypeMask;
            if (type == XCB_DESTROY_NOTIFY) {
                // The window manager has gone: nothing tells the window in front any more.
                const auto* gone = reinterpret_cast<const xcb_destroy_notify_event_t*>(event.get());
                if (gone->window == teller_ && teller_ != XCB_WINDOW_NONE) {
                    managerChanged_ = true;
                    changed = true;
                }
                continue;
            }
            if (type != XCB_PROPERTY_NOTIFY) continue;
            const auto* notice = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
            if (notice->window == client_->Root() &&
                (notice->atom == checkAtom_ || notice->atom == supportedAtom_)) {
                // A window manager that starts now may name the window in front it found
                // without changing _NET_ACTIVE_WINDOW again.
                managerChanged_ = true;
                changed = true;
            } else if (notice->window == client_->Root() && notice->atom == activeAtom_) {
                changed = true;
            } else if (followTitles_ && notice->window == active_ &&
                       (notice->atom == nameAtom_ || notice->atom == XCB_ATOM_WM_NAME)) {
                changed = true;
            }
        }
        return changed;
    }

    // The window in front as the root names it now; its titles followed, the one before it no
    // longer heard.
    void Refresh() {
        if (managerChanged_) {
            managerChanged_ = false;
            teller_ = client_->FrontWindowTeller(XCB_EVENT_MASK_STRUCTURE_NOTIFY);
        }
        const xcb_window_t now = ReadActive();
        if (now != active_) {
            SelectFront(active_, kNoEvents);
            SelectFront(now, FrontWindowEvents());
            active_ = now;
        }
        xcb_.flush(client_->Connection());
    }

    [[nodiscard]] std::uint32_t FrontWindowEvents() const {
        return followTitles_ ? std::uint32_t{XCB_EVENT_MASK_PROPERTY_CHANGE} : kNoEvents;
    }

    // The root tells of every change of the front window: a client naming the root as its
    // window never turns that off.
    void SelectFront(xcb_window_t window, std::uint32_t mask) {
        if (window != XCB_WINDOW_NONE && window != client_->Root()) Select(window, mask);
    }

    // Event masks are per client: this changes what this connection hears, no one else's.
    void Select(xcb_window_t window, std::uint32_t mask) {
        // A window gone meanwhile gives an error event, which TakeEvents passes over.
        xcb_.changeAttributes(client_->Connection(), window, XCB_CW_EVENT_MASK, &mask);
    }

    // None while no window manager tells it: a value left by one that has gone names no window
    // in front.
    xcb_window_t ReadActive() {
        if (teller_ == XCB_WINDOW_NONE) return XCB_WINDOW_NONE;
        const std::vector<xcb_window_t> value = client_->WindowList(client_->Root(), activeAtom_);
        return value.size() == 1 ? value.front() : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
    }

    std::unique_ptr<XcbClient> client_;
    const Xcb& xcb_;
    xcb_window_t active_ = XCB_WINDOW_NONE;
    xcb_window_t teller_ = XCB_WINDOW_NONE;  // the window manager's check window
    bool managerChanged_ = false;
    bool followTitles_ = true;
    xcb_atom_t activeAtom_ = XCB_ATOM_NONE;
    xcb_atom_t nameAtom_ = XCB_ATOM_NONE;
    xcb_atom_t checkAtom_ = XCB_ATOM_NONE;
    xcb_atom_t supportedAtom_ = XCB_ATOM_NONE;
};

}  // namespace

std::unique_ptr<IActiveWindowWatch> OpenX11ActiveWindowWatch(const std::string& display,
                                                             std::string& why) {
    std::unique_ptr<XcbClient> client =
        XcbClient::Open(display, "to watch the window in front on", why);
    if (!client) return nullptr;
    return std::make_unique<X11ActiveWindowWatch>(std::move(client));
}

bool X11FrontWindowKnown(const std::string& display, std::string& why) {
    const std::unique_ptr<XcbClient> client =
        XcbClient::Open(display, "to tell the window in front on", why);
    if (!client) return false;
    if (client->FrontWindowTeller() != XCB_WINDOW_NONE) return true;
    why = "no window manager tells which window is in front (_NET_ACTIVE_WINDOW)";
    return false;
}

}  // namespace zor
