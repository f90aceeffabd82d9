#include "platform/x11_active_window.h"

#include <unistd.h>
#include <xcb/xcb.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/dl_library.h"

namespace zor {
namespace {

constexpr const char* kXcbLibrary = "libxcb.so.1";
// Property values read at once; titles and classes are far shorter.
constexpr std::uint32_t kMaxPropertyWords = 1024;
constexpr std::uint8_t kEventTypeMask = 0x7f;  // the top bit marks a sent event

// The few calls of libxcb this watch makes.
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
    decltype(&xcb_get_property) getProperty = nullptr;
    decltype(&xcb_get_property_reply) getPropertyReply = nullptr;
    decltype(&xcb_get_property_value) propertyValue = nullptr;
    decltype(&xcb_get_property_value_length) propertyValueLength = nullptr;

    [[nodiscard]] bool Load() {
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
        getProperty = DlSymbol<decltype(getProperty)>(h, "xcb_get_property");
        getPropertyReply = DlSymbol<decltype(getPropertyReply)>(h, "xcb_get_property_reply");
        propertyValue = DlSymbol<decltype(propertyValue)>(h, "xcb_get_property_value");
        propertyValueLength =
            DlSymbol<decltype(propertyValueLength)>(h, "xcb_get_property_value_length");
        return connect && hasError && disconnect && getSetup && rootsIterator && screenNext &&
               internAtom && internAtomReply && changeAttributes && flush && fileDescriptor &&
               pollForEvent && getProperty && getPropertyReply && propertyValue &&
               propertyValueLength;
    }
};

// A reply or event of libxcb, which hands them out with malloc.
template <typename T>
struct FreeDeleter {
    void operator()(T* p) const noexcept { std::free(p); }
};
template <typename T>
using XcbPtr = std::unique_ptr<T, FreeDeleter<T>>;

class X11ActiveWindowWatch final : public IActiveWindowWatch {
public:
    X11ActiveWindowWatch(Xcb xcb, xcb_connection_t* connection, int screen)
        : xcb_(std::move(xcb)), connection_(connection) {
        xcb_screen_iterator_t roots = xcb_.rootsIterator(xcb_.getSetup(connection_));
        for (int i = 0; i < screen && roots.rem > 1; ++i) xcb_.screenNext(&roots);
        root_ = roots.data->root;
        activeAtom_ = Atom("_NET_ACTIVE_WINDOW");
        nameAtom_ = Atom("_NET_WM_NAME");
        utf8Atom_ = Atom("UTF8_STRING");
        pidAtom_ = Atom("_NET_WM_PID");
        Select(root_);
        active_ = ReadActive();
        if (active_ != XCB_WINDOW_NONE) Select(active_);
        xcb_.flush(connection_);
    }
    ~X11ActiveWindowWatch() override { xcb_.disconnect(connection_); }
    X11ActiveWindowWatch(const X11ActiveWindowWatch&) = delete;
    X11ActiveWindowWatch& operator=(const X11ActiveWindowWatch&) = delete;

    [[nodiscard]] int Fd() const override { return xcb_.fileDescriptor(connection_); }

    [[nodiscard]] bool TakeEvents() override {
        bool changed = false;
        while (const XcbPtr<xcb_generic_event_t> event{xcb_.pollForEvent(connection_)}) {
            if ((event->response_type & kEventTypeMask) != XCB_PROPERTY_NOTIFY) continue;
            const auto* notice = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
            if (notice->window == root_ && notice->atom == activeAtom_) {
                changed = true;
            } else if (notice->window == active_ &&
                       (notice->atom == nameAtom_ || notice->atom == XCB_ATOM_WM_NAME)) {
                changed = true;
            }
        }
        if (changed) {
            const xcb_window_t now = ReadActive();
            // Titles of the window in front are followed too (a browser's tab, a game's level).
            if (now != active_ && now != XCB_WINDOW_NONE) Select(now);
            active_ = now;
            xcb_.flush(connection_);
        }
        return changed;
    }

    [[nodiscard]] std::optional<ActiveWindow> Current() override {
        if (active_ == XCB_WINDOW_NONE) return std::nullopt;
        ActiveWindow window;
        const std::vector<std::uint8_t> wmClass =
            Property(active_, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
        // WM_CLASS: the instance name, NUL, the class, NUL.
        const std::string_view text(reinterpret_cast<const char*>(wmClass.data()), wmClass.size());
        const auto split = text.find('\0');
        window.instance = std::string(text.substr(0, split));
        if (split != std::string_view::npos) {
            const std::string_view rest = text.substr(split + 1);
            window.windowClass = std::string(rest.substr(0, rest.find('\0')));
        }
        std::vector<std::uint8_t> title = Property(active_, nameAtom_, utf8Atom_);
        if (title.empty()) title = Property(active_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
        window.title.assign(title.begin(), title.end());
        const std::vector<std::uint8_t> pid = Property(active_, pidAtom_, XCB_ATOM_CARDINAL);
        if (pid.size() == sizeof(std::uint32_t)) {
            std::uint32_t value = 0;
            std::memcpy(&value, pid.data(), sizeof value);
            window.exe = ExecutableName(value);
        }
        return window;
    }

private:
    xcb_atom_t Atom(const char* name) {
        const xcb_intern_atom_cookie_t cookie =
            xcb_.internAtom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
        const XcbPtr<xcb_intern_atom_reply_t> reply{
            xcb_.internAtomReply(connection_, cookie, nullptr)};
        return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    }

    void Select(xcb_window_t window) {
        const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        // A window gone meanwhile gives an error event, which TakeEvents passes over.
        xcb_.changeAttributes(connection_, window, XCB_CW_EVENT_MASK, &mask);
    }

    // The bytes of a property of `type`; empty when it is missing or of another type.
    std::vector<std::uint8_t> Property(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
        const xcb_get_property_cookie_t cookie =
            xcb_.getProperty(connection_, 0, window, property, type, 0, kMaxPropertyWords);
        const XcbPtr<xcb_get_property_reply_t> reply{
            xcb_.getPropertyReply(connection_, cookie, nullptr)};
        if (!reply || reply->type != type) return {};
        const auto* bytes = static_cast<const std::uint8_t*>(xcb_.propertyValue(reply.get()));
        const int length = xcb_.propertyValueLength(reply.get());
        if (bytes == nullptr || length <= 0) return {};
        return {bytes, bytes + length};
    }

    xcb_window_t ReadActive() {
        const std::vector<std::uint8_t> value = Property(root_, activeAtom_, XCB_ATOM_WINDOW);
        if (value.size() != sizeof(xcb_window_t)) return XCB_WINDOW_NONE;
        xcb_window_t window = XCB_WINDOW_NONE;
        std::memcpy(&window, value.data(), sizeof window);
        return window;
    }

    // The file name of a process's executable; empty when it cannot be read (another machine's
    // client, a process of another user).
    static std::string ExecutableName(std::uint32_t pid) {
        std::error_code error;
        const std::filesystem::path exe =
            std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
        return error ? std::string() : exe.filename().string();
    }

    Xcb xcb_;
    xcb_connection_t* connection_;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    xcb_window_t active_ = XCB_WINDOW_NONE;
    xcb_atom_t activeAtom_ = XCB_ATOM_NONE;
    xcb_atom_t nameAtom_ = XCB_ATOM_NONE;
    xcb_atom_t utf8Atom_ = XCB_ATOM_NONE;
    xcb_atom_t pidAtom_ = XCB_ATOM_NONE;
};

}  // namespace

std::unique_ptr<IActiveWindowWatch> OpenX11ActiveWindowWatch(const std::string& display,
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
        why = "no X display" + (display.empty() ? std::string() : " " + display) +
              " to watch the window in front on";
        return nullptr;
    }
    return std::make_unique<X11ActiveWindowWatch>(std::move(xcb), connection, screen);
}

}  // namespace zor
