#pragma once

#include <optional>
#include <string>

namespace zor {

// The window in front, as far as the desktop tells it.
struct ActiveWindow {
    std::string exe;          // the file name of its process's executable
    std::string windowClass;  // WM_CLASS: the class
    std::string instance;     // WM_CLASS: the instance name
    std::string title;
    friend bool operator==(const ActiveWindow&, const ActiveWindow&) = default;
};

// Tells which window is in front and wakes its owner when that changes; nothing polls.
class IActiveWindowWatch {
public:
    virtual ~IActiveWindowWatch() = default;
    // Readable when events wait; negative when nothing can be watched on this desktop.
    [[nodiscard]] virtual int Fd() const = 0;
    // Handles the waiting events; true when the window in front, or its title, may have changed.
    [[nodiscard]] virtual bool TakeEvents() = 0;
    // Whether a change of the front window's title counts (only rules by title need it: many
    // programs change other properties of their window at every key press). On at first.
    virtual void FollowTitles(bool follow) = 0;
    // The window in front now; nullopt when the desktop cannot tell (no window manager that
    // says, or a window of no X11 client, such as a native Wayland one).
    [[nodiscard]] virtual std::optional<ActiveWindow> Current() = 0;
};

}  // namespace zor
