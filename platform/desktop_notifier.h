#pragma once

#include <string>

namespace zor {

// A short notice on the desktop (a bubble), shown beside whatever the user does. Showing never
// blocks and never fails: where the desktop has no place for notices nothing is shown.
class IDesktopNotifier {
public:
    virtual ~IDesktopNotifier() = default;
    // Replaces the notice this notifier showed last, if it is still on screen.
    virtual void Show(const std::string& summary, const std::string& body) = 0;
};

}  // namespace zor
