#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/active_window.h"
#include "platform/dl_library.h"

namespace zor {

// The few calls of libxcb our X clients make; libxcb is opened at run time, not linked.
struct Xcb {
    DlHandle library;
    decltype(&xcb_connect) connect = nullptr;
    decltype(&xcb_connection_has_error) hasError = nullptr;
    decltype(&xcb_disconnect) disconnect = nullptr;
    decltype(&xcb_get_setup) getSetup = nullptr;
    decltype(&xcb_setup_roots_iterator) rootsIterator = nullptr;
    decltype(&xcb_screen_next) screenNext = nullptr;
    decltype(&xcb_intern_atom) internAtom = nullptr;
    decltype(&xcb_intern_atom_reply) internAtomReply = nullptr;
    decltype(&xcb_change_window_attributes) changeAttributes = nullptr;
    decltype(&xcb_flush) flush = nullptr;
    decltype(&xcb_get_file_descriptor) fileDescriptor = nullptr;
    decltype(&xcb_poll_for_event) pollForEvent = nullptr;
    decltype(&xcb_poll_for_queued_event) pollForQueuedEvent = nullptr;
    decltype(&xcb_get_property) getProperty = nullptr;
    decltype(&xcb_get_property_reply) getPropertyReply = nullptr;
    decltype(&xcb_get_property_value) propertyValue = nullptr;
    decltype(&xcb_get_property_value_length) propertyValueLength = nullptr;

    [[nodiscard]] bool Load();
};

// A reply or event of libxcb, which hands them out with malloc.
template <typename T>
struct FreeDeleter {
    void operator()(T* p) const noexcept { std::free(p); }
};
template <typename T>
using XcbPtr = std::unique_ptr<T, FreeDeleter<T>>;

// A connection of our own to an X display, with the property reads our clients share.
class XcbClient {
public:
    // Null when there is no libxcb or no display `display` (empty: $DISPLAY); `why` then says
    // so, `purpose` finishing the sentence ("to watch the window in front on").
    [[nodiscard]] static std::unique_ptr<XcbClient> Open(const std::string& display,
                                                         const char* purpose, std::string& why);
    XcbClient(Xcb xcb, xcb_connection_t* connection, int screen);
    ~XcbClient();
    XcbClient(const XcbClient&) = delete;
    XcbClient& operator=(const XcbClient&) = delete;

    [[nodiscard]] const Xcb& Calls() const { return xcb_; }
    [[nodiscard]] xcb_connection_t* Connection() const { return connection_; }
    [[nodiscard]] xcb_window_t Root() const { return root_; }

    [[nodiscard]] xcb_atom_t Atom(const char* name);
    // The bytes of a property of `type`; empty when it is missing or of another type.
    [[nodiscard]] std::vector<std::uint8_t> Property(xcb_window_t window, xcb_atom_t property,
                                                     xcb_atom_t type);
    // The windows of a property holding a list of them (_NET_ACTIVE_WINDOW, _NET_CLIENT_LIST).
    [[nodiscard]] std::vector<xcb_window_t> WindowList(xcb_window_t window, xcb_atom_t property);
    // The window manager's check window when the window manager tells the window in front: the
    // root's _NET_SUPPORTING_WM_CHECK names a window that names itself, and _NET_SUPPORTED
    // lists _NET_ACTIVE_WINDOW. XCB_WINDOW_NONE otherwise (no window manager, or one that does
    // not tell). `events` are selected on the check window before it is read, so that its
    // going is heard.
    [[nodiscard]] xcb_window_t FrontWindowTeller(std::uint32_t events = 0);
    // Its class, instance, title and its process's executable, as far as they can be read (a
    // window of another machine has no executable here).
    [[nodiscard]] ActiveWindow Describe(xcb_window_t window);

private:
    Xcb xcb_;
    xcb_connection_t* connection_;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    xcb_atom_t nameAtom_ = XCB_ATOM_NONE;
    xcb_atom_t utf8Atom_ = XCB_ATOM_NONE;
    xcb_atom_t pidAtom_ = XCB_ATOM_NONE;
};

// Whether WM_CLIENT_MACHINE `machine` names this host.
[[nodiscard]] bool IsThisMachine(std::string_view machine);

// The file name of a process's executable; empty when it cannot be read (another machine's
// client, a process of another user).
[[nodiscard]] std::string ExecutableName(std::uint32_t pid);

}  // namespace zor
