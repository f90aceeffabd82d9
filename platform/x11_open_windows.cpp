#include "platform/x11_open_windows.h"

#include <memory>

#include "platform/x11_active_window.h"
#include "platform/xcb_client.h"

namespace zor {

std::vector<ActiveWindow> X11OpenWindows::List() {
    std::string why;
    const std::unique_ptr<XcbClient> client =
        XcbClient::Open(display_, "to list the open windows on", why);
    if (!client) return {};
    std::vector<ActiveWindow> windows;
    for (const xcb_window_t window :
         client->WindowList(client->Root(), client->Atom("_NET_CLIENT_LIST"))) {
        ActiveWindow described = client->Describe(window);
        // A window that says nothing of itself cannot be told apart in a choice.
        if (described.exe.empty() && described.windowClass.empty() && described.title.empty()) {
            continue;
        }
        windows.push_back(std::move(described));
    }
    return windows;
}

bool X11OpenWindows::FrontWindowKnown() {
    std::string why;
    return X11FrontWindowKnown(display_, why);
}

}  // namespace zor
