#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/xvfb.h"

namespace zor::test {

// A private X server with openbox managing it, and small windows of this process on it: a
// desktop whose window manager sets _NET_ACTIVE_WINDOW as a user's does.
class OpenboxDesktop {
public:
    using WindowId = unsigned long;

    struct TestWindow {
        std::string instance;  // WM_CLASS
        std::string windowClass;
        std::string title;
    };

    // Null when Xvfb or openbox is missing or does not come up; `error` says which. The windows
    // are mapped before openbox starts, which then manages them all (a window mapped while it
    // starts may be missed). Openbox's output goes to a log in `folder`. Without
    // `startManager` openbox is started later, by StartManager.
    static std::unique_ptr<OpenboxDesktop> Start(const std::filesystem::path& folder,
                                                 const std::vector<TestWindow>& windows,
                                                 std::string& error, bool startManager = true);
    // Starts openbox and waits until it manages the windows; false with `error` when not.
    [[nodiscard]] bool StartManager(std::string& error);
    // Sets the root's _NET_ACTIVE_WINDOW itself, as a window manager that went before leaves
    // it; openbox starting then puts that window in front.
    void LeaveActive(WindowId window);
    ~OpenboxDesktop();
    OpenboxDesktop(const OpenboxDesktop&) = delete;
    OpenboxDesktop& operator=(const OpenboxDesktop&) = delete;

    [[nodiscard]] const std::string& DisplayName() const { return xvfb_->Name(); }

    // The window made for windows[index].
    [[nodiscard]] WindowId Window(std::size_t index) const { return windows_.at(index); }
    // Asks the window manager to activate `window`, as a pager or task bar does; sent at once.
    void RequestActivation(WindowId window) { RequestActivations({window}); }
    // The same for each of `windows` in turn, all sent together: a burst of focus changes.
    void RequestActivations(const std::vector<WindowId>& windows);
    // Whether the root's _NET_ACTIVE_WINDOW names `window` within `timeout`.
    [[nodiscard]] bool WaitActive(WindowId window, std::chrono::milliseconds timeout);

private:
    OpenboxDesktop() = default;
    [[nodiscard]] bool WaitFor(const std::function<bool()>& done,
                               std::chrono::milliseconds timeout);
    [[nodiscard]] std::vector<WindowId> RootWindowList(const char* name);
    [[nodiscard]] WindowId RootWindowProperty(const char* name);
    [[nodiscard]] bool Managed(WindowId window);
    [[nodiscard]] WindowId MakeWindow(const TestWindow& spec);

    std::filesystem::path folder_;
    std::unique_ptr<Xvfb> xvfb_;
    std::unique_ptr<ChildProcess> wm_;
    std::vector<WindowId> windows_;
    void* display_ = nullptr;  // Display*: Xlib's macros stay out of the includers
};

}  // namespace zor::test
