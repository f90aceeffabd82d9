/*
 * Finds objects in an accessibility tree by walking it breadth-first from a root that is itself
 * never reported. One walker, BreadthFirst, serves Find, FindAll and UnnamedControls, and the
 * callback's result tells it whether to go on. The waiting variants repeat a whole search under
 * WaitUntil, so they see objects that appear meanwhile. Where a single object is returned, a null
 * Accessible means that none was found.
 */
#include "tests/support/atspi/search.h"

#include <algorithm>
#include <deque>

namespace zor::test::atspi {

namespace {

// Far more than any of our windows holds; ends a walk through a broken tree.
constexpr std::size_t kMaxVisited = 20000;

// `visit` gets each child before it is queued and returns false to end the walk. It must copy what
// it wants to keep, since the child is moved into the queue right after. The limit counts expanded
// nodes, so more children than that can be visited.
template <typename Visit>
void BreadthFirst(const Accessible& root, Visit visit) {
    std::deque<Accessible> queue{root};
    std::size_t visited = 0;
    while (!queue.empty() && visited++ < kMaxVisited) {
        const Accessible node = std::move(queue.front());
        queue.pop_front();
        for (Accessible& child : node.Children()) {
            if (!visit(child)) return;
            queue.push_back(std::move(child));
        }
    }
}

std::string Join(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& part : parts) out += (out.empty() ? "" : ",") + part;
    return out;
}

void Dump(const Accessible& node, int indent, int depth, std::string& out) {
    out += std::string(static_cast<std::size_t>(indent) * 2, ' ') + node.Describe();
    if (const std::string description = node.Description(); !description.empty()) {
        out += " (" + description + ")";
    }
    out += " [" + node.StateNames() + "]";
    if (const std::vector<std::string> actions = node.Actions(); !actions.empty()) {
        out += " actions:" + Join(actions);
    }
    out += " interfaces:" + Join(node.Interfaces()) + "\n";
    // The node's own line is already out: depth 0 prints it alone, depth 1 adds its children.
    if (depth <= 0) return;
    for (const Accessible& child : node.Children()) Dump(child, indent + 1, depth - 1, out);
}

}  // namespace

// A null object matches nothing, not even an empty query. States are fetched only when the query
// names some, and extra states on the object do no harm.
bool Query::Matches(const Accessible& object) const {
    if (!object) return false;
    if (role && object.Role() != *role) return false;
    if (name && object.Name() != *name) return false;
    if (description && object.Description() != *description) return false;
    if (!states.empty()) {
        const std::vector<AtspiStateType> has = object.States();
        for (const AtspiStateType wanted : states) {
            if (std::find(has.begin(), has.end(), wanted) == has.end()) return false;
        }
    }
    return true;
}

std::string Query::Describe() const {
    std::string out = role ? RoleName(*role) : "anything";
    if (name) out += " '" + *name + "'";
    if (description) out += " described as '" + *description + "'";
    return out;
}

Accessible Find(const Accessible& root, const Query& query) {
    Accessible found;
    BreadthFirst(root, [&](const Accessible& node) {
        if (!query.Matches(node)) return true;
        found = node;
        return false;
    });
    return found;
}

std::vector<Accessible> FindAll(const Accessible& root, const Query& query) {
    std::vector<Accessible> found;
    BreadthFirst(root, [&](const Accessible& node) {
        if (query.Matches(node)) found.push_back(node);
        return true;
    });
    return found;
}

Accessible WaitFor(const Accessible& root, const Query& query, std::chrono::milliseconds limit) {
    Accessible found;
    // The last poll leaves its result in `found`, which is null after a timeout, so the returned
    // bool adds nothing.
    static_cast<void>(
        WaitUntil([&] { return static_cast<bool>(found = Find(root, query)); }, limit));
    return found;
}

Accessible FindWindow(const Accessible& application, std::string_view title) {
    for (Accessible& window : application.Windows()) {
        if (window.Name() == title) return window;
    }
    return {};
}

Accessible WaitForWindow(const Accessible& application, std::string_view title,
                         std::chrono::milliseconds limit) {
    Accessible found;
    static_cast<void>(WaitUntil(
        [&] { return static_cast<bool>(found = FindWindow(application, title)); }, limit));
    return found;
}

bool WaitForName(const Accessible& object, std::string_view expected,
                 std::chrono::milliseconds limit) {
    return WaitUntil([&] { return object.Name() == expected; }, limit);
}

std::vector<Accessible> UnnamedControls(const Accessible& root) {
    std::vector<Accessible> unnamed;
    BreadthFirst(root, [&](const Accessible& node) {
        // Actions are asked for only when the name is empty.
        if (node.Name().empty() && !node.Actions().empty()) unnamed.push_back(node);
        return true;
    });
    return unnamed;
}

std::string DumpTree(const Accessible& root, int depth) {
    std::string out;
    if (root) Dump(root, 0, depth, out);
    return out;
}

}  // namespace zor::test::atspi
