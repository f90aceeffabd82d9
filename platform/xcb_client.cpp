#include "platform/xcb_client.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace zor {
namespace {

constexpr const char* kXcbLibrary = "libxcb.so.1";
// Property values read at once; titles, classes and window lists are far shorter.
constexpr std::uint32_t kMaxPropertyWords = 1024;

[[nodiscard]] bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

bool IsThisMachine(std::string_view machine) {
    std::array<char, 256> name{};
    if (::gethostname(name.data(), name.size() - 1) != 0) return true;  // nothing to tell apart
    const std::string_view here(name.data());
    // Toolkits write the host name as gethostname gives it; some write it with the domain.
    const auto first = [](std::string_view host) { return host.substr(0, host.find('.')); };
    if (machine.find('.') == std::string_view::npos || here.find('.') == std::string_view::npos) {
        return EqualNoCase(first(machine), first(here));
    }
    return EqualNoCase(machine, here);
}

bool Xcb::Load() {
    library = DlOpen(kXcbLibrary);
    if (!library) return false;
    void* h = library.get();
    connect = DlSymbol<decltype(connect)>(h, "xcb_connect");
    hasError = DlSymbol<decltype(hasError)>(h, "xcb_connection_has_error");
    disconnect = DlSymbol<decltype(disconnect)>(h, "xcb_disconnect");
    getSetup = DlSymbol<decltype(getSetup)>(h, "xcb_get_setup");
    rootsIterator = DlSymbol<decltype(rootsIterator)>(h, "xcb_setup_roots_iterator");
    screenNext = DlSymbol<decltype(screenNext)>(h, "xcb_screen_next");
    internAtom = DlSymbol<decltype(internAtom)>(h, "xcb_intern_atom");
    internAtomReply = DlSymbol<decltype(internAtomReply)>(h, "xcb_intern_atom_reply");
    changeAttributes = DlSymbol<decltype(changeAttributes)>(h, "xcb_change_window_attributes");
    flush = DlSymbol<decltype(flush)>(h, "xcb_flush");
    fileDescriptor = DlSymbol<decltype(fileDescriptor)>(h, "xcb_get_file_descriptor");
    pollForEvent = DlSymbol<decltype(pollForEvent)>(h, "xcb_poll_for_event");
    pollForQueuedEvent = DlSymbol<decltype(pollForQueuedEvent)>(h, "xcb_poll_for_queued_event");
    getProperty = DlSymbol<decltype(getProperty)>(h, "xcb_get_property");
    getPropertyReply = DlSymbol<decltype(getPropertyReply)>(h, "xcb_get_property_reply");
    propertyValue = DlSymbol<decltype(propertyValue)>(h, "xcb_get_property_value");
    propertyValueLength =
        DlSymbol<decltype(propertyValueLength)>(h, "xcb_get_property_value_length");
    return connect && hasError && disconnect && getSetup && rootsIterator && screenNext &&
           internAtom && internAtomReply && changeAttributes && flush && fileDescriptor &&
           pollForEvent && pollForQueuedEvent && getProperty && getPropertyReply && propertyValue &&
           propertyValueLength;
}

std::unique_ptr<XcbClient> XcbClient::Open(const std::string& display, const char* purpose,
                                           std::string& why) {
    Xcb xcb;
    if (!xcb.Load()) {
        why = std::string("cannot open ") + kXcbLibrary + ": " + DlLastError();
        return nullptr;
    }
    int screen = 0;
    xcb_connection_t* connection =
        xcb.connect(display.empty() ? nullptr : display.c_str(), &screen);
    if (connection == nullptr || xcb.hasError(connection) != 0) {
        if (connection != nullptr) xcb.disconnect(connection);
        why = "no X display" + (display.empty() ? std::string() : " " + display) + " " + purpose;
        return nullptr;
    }
    return std::make_unique<XcbClient>(std::move(xcb), connection, screen);
}

XcbClient::XcbClient(Xcb xcb, xcb_connection_t* connection, int screen)
    : xcb_(std::move(xcb)), connection_(connection) {
    xcb_screen_iterator_t roots = xcb_.rootsIterator(xcb_.getSetup(connection_));
    for (int i = 0; i < screen && roots.rem > 1; ++i) xcb_.screenNext(&roots);
    root_ = roots.data->root;
    nameAtom_ = Atom("_NET_WM_NAME");
    utf8Atom_ = Atom("UTF8_STRING");
    pidAtom_ = Atom("_NET_WM_PID");
}

XcbClient::~XcbClient() {
    xcb_.disconnect(connection_);
}

xcb_atom_t XcbClient::Atom(const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_.internAtom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    const XcbPtr<xcb_intern_atom_reply_t> reply{xcb_.internAtomReply(connection_, cookie, nullptr)};
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

std::vector<std::uint8_t> XcbClient::Property(xcb_window_t window, xcb_atom_t property,
                                              xcb_atom_t type) {
    const xcb_get_property_cookie_t cookie =
        xcb_.getProperty(connection_, 0, window, property, type, 0, kMaxPropertyWords);
    const XcbPtr<xcb_get_property_reply_t> reply{
        xcb_.getPropertyReply(connection_, cookie, nullptr)};
    if (!reply || (type != XCB_GET_PROPERTY_TYPE_ANY && reply->type != type)) return {};
    const auto* bytes = static_cast<const std::uint8_t*>(xcb_.propertyValue(reply.get()));
    const int length = xcb_.propertyValueLength(reply.get());
    if (bytes == nullptr || length <= 0) return {};
    return {bytes, bytes + length};
}

std::vector<xcb_window_t> XcbClient::WindowList(xcb_window_t window, xcb_atom_t property) {
    const std::vector<std::uint8_t> value = Property(window, property, XCB_ATOM_WINDOW);
    std::vector<xcb_window_t> windows(value.size() / sizeof(xcb_window_t));
    if (!windows.empty())
        std::memcpy(windows.data(), value.data(), windows.size() * sizeof(xcb_window_t));
    return windows;
}

xcb_window_t XcbClient::FrontWindowTeller(std::uint32_t events) {
    const xcb_atom_t check = Atom("_NET_SUPPORTING_WM_CHECK");
    const std::vector<xcb_window_t> named = WindowList(root_, check);
    if (named.size() != 1) return XCB_WINDOW_NONE;
    if (events != 0) xcb_.changeAttributes(connection_, named.front(), XCB_CW_EVENT_MASK, &events);
    // Left behind by a window manager that has gone, the root's property names a window that
    // is no more.
    if (WindowList(named.front(), check) != named) return XCB_WINDOW_NONE;
    const std::vector<std::uint8_t> supported =
        Property(root_, Atom("_NET_SUPPORTED"), XCB_ATOM_ATOM);
    std::vector<xcb_atom_t> atoms(supported.size() / sizeof(xcb_atom_t));
    if (!atoms.empty())
        std::memcpy(atoms.data(), supported.data(), atoms.size() * sizeof(xcb_atom_t));
    if (std::find(atoms.begin(), atoms.end(), Atom("_NET_ACTIVE_WINDOW")) == atoms.end()) {
        return XCB_WINDOW_NONE;
    }
    return named.front();
}

ActiveWindow XcbClient::Describe(xcb_window_t window) {
    ActiveWindow described;
    const std::vector<std::uint8_t> wmClass = Property(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
    // WM_CLASS: the instance name, NUL, the class, NUL.
    const std::string_view text(reinterpret_cast<const char*>(wmClass.data()), wmClass.size());
    const auto split = text.find('\0');
    described.instance = std::string(text.substr(0, split));
    if (split != std::string_view::npos) {
        const std::string_view rest = text.substr(split + 1);
        described.windowClass = std::string(rest.substr(0, rest.find('\0')));
    }
    std::vector<std::uint8_t> title = Property(window, nameAtom_, utf8Atom_);
    if (title.empty()) title = Property(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
    described.title.assign(title.begin(), title.end());
    // A process number is this machine's only for a client of this machine (not one of ssh -X).
    const std::vector<std::uint8_t> machine =
        Property(window, XCB_ATOM_WM_CLIENT_MACHINE, XCB_GET_PROPERTY_TYPE_ANY);
    const bool local =
        machine.empty() || IsThisMachine(std::string(machine.begin(), machine.end()).c_str());
    const std::vector<std::uint8_t> pid = Property(window, pidAtom_, XCB_ATOM_CARDINAL);
    if (local && pid.size() == sizeof(std::uint32_t)) {
        std::uint32_t value = 0;
        std::memcpy(&value, pid.data(), sizeof value);
        described.exe = ExecutableName(value);
    }
    return described;
}

std::string ExecutableName(std::uint32_t pid) {
    std::error_code error;
    const std::filesystem::path exe =
        std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
    if (error) return {};
    std::string name = exe.filename().string();
    // A program updated while it runs: the kernel marks the file it was started from.
    constexpr std::string_view kDeleted = " (deleted)";
    if (name.ends_with(kDeleted) && !std::filesystem::exists(exe, error)) {
        name.resize(name.size() - kDeleted.size());
    }
    return name;
}

}  // namespace zor
