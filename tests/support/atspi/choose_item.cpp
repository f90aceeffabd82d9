/*
 * Chooses an item by the route its container offers, then waits until the program shows the
 * choice. The overload taking an index tries the Selection interface first, then the combo box,
 * the tab list and finally toggling, so a combo box that has Selection never gets to the keyboard
 * route. The overload taking a name only turns the name into an index and passes it on. Routes
 * other than Selection return early when the item is already the chosen one.
 */
#include "tests/support/atspi/choose_item.h"

#include <X11/keysym.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/atspi/keyboard.h"

namespace zor::test::atspi {

namespace {

using namespace std::chrono_literals;

// How long one key is given to show its effect before it is sent again: a key sent before the
// popup had grabbed the keyboard is lost.
constexpr auto kKeyEffectLimit = 3s;

[[nodiscard]] bool Interface(const Accessible& object, std::string_view name) {
    const std::vector<std::string> interfaces = object.Interfaces();
    return std::find(interfaces.begin(), interfaces.end(), name) != interfaces.end();
}

// Turns the outcome of a wait into a Status, so a timeout names the container and the item.
[[nodiscard]] Status Confirmed(bool shown, const Accessible& container, int index) {
    if (shown) return Status::Done();
    return Status::Failed(container.Describe() + " does not show item " + std::to_string(index) +
                          " chosen");
}

// The items of a combo box sit in the list of its popup.
[[nodiscard]] Accessible PopupList(const Accessible& combo) {
    for (Accessible& child : combo.Children()) {
        if (child.Role() == ATSPI_ROLE_LIST) return child;
    }
    return {};
}

// The index of the popup's current item (Qt marks it focused); -1 when none is.
[[nodiscard]] int CurrentIndex(const Accessible& list) {
    const std::vector<Accessible> items = list.Children();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].Has(ATSPI_STATE_FOCUSED)) return static_cast<int>(i);
    }
    return -1;
}

Status ChooseInCombo(const Accessible& combo, int index, std::chrono::milliseconds limit) {
    const Accessible list = PopupList(combo);
    const std::vector<Accessible> items = list.Children();
    // Checked before the popup is opened, so a bad index leaves the combo box untouched. With 3
    // items, 0 to 2 pass and 3 fails.
    if (index < 0 || index >= static_cast<int>(items.size())) {
        return Status::Failed(combo.Describe() + " has no item " + std::to_string(index));
    }
    const std::string wanted = items[static_cast<std::size_t>(index)].Name();
    // A closed combo box has its current item's text as its name. One that is still open goes on
    // even if the name matches, because its popup has to be closed with Return.
    if (combo.Name() == wanted && !combo.Has(ATSPI_STATE_EXPANDED)) return Status::Done();
    if (!combo.Has(ATSPI_STATE_EXPANDED)) {
        if (Status shown = combo.DoAction("ShowMenu"); !shown) return shown;
    }
    // Keys go to whatever has the keyboard focus, so none may be sent before the popup's list has
    // it.
    if (!WaitUntil([&] { return list.Has(ATSPI_STATE_FOCUSED); }, limit)) {
        return Status::Failed(combo.Describe() + ": its popup did not take the focus");
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int current = CurrentIndex(list);
    // From item 1 to item 3 this sends Down twice, reading the position back after each key. When
    // no item is current the index is -1, which is below every valid index, so the first key is
    // Down.
    while (current != index) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return Status::Failed(combo.Describe() + ": the keys did not reach item " +
                                  std::to_string(index));
        }
        if (Status sent = PressKey(current < index ? XK_Down : XK_Up); !sent) return sent;
        // The wait ends as soon as the position differs from this one. If it does not change in
        // time, the loop simply sends a key again. The deadline is looked at only between keys, so
        // the loop can run past it by about one such wait.
        const int before = current;
        static_cast<void>(
            WaitUntil([&] { return (current = CurrentIndex(list)) != before; }, kKeyEffectLimit));
    }
    // Return takes the current item and closes the popup; a closed popup alone would not tell
    // which item was taken, so the name is checked too.
    if (Status sent = PressKey(XK_Return); !sent) return sent;
    return Confirmed(
        WaitUntil([&] { return !combo.Has(ATSPI_STATE_EXPANDED) && combo.Name() == wanted; },
                  limit),
        combo, index);
}

}  // namespace

Status ChooseItem(const Accessible& container, int index, std::chrono::milliseconds limit) {
    if (!container) return Status::Failed("no container");
    if (Interface(container, "Selection")) {
        if (Status selected = container.SelectChild(index); !selected) return selected;
        return Confirmed(WaitUntil([&] { return container.IsChildSelected(index); }, limit),
                         container, index);
    }
    if (container.Role() == ATSPI_ROLE_COMBO_BOX) return ChooseInCombo(container, index, limit);

    const std::vector<Accessible> items = container.Children();
    if (index < 0 || index >= static_cast<int>(items.size())) {
        return Status::Failed(container.Describe() + " has no item " + std::to_string(index));
    }
    // A reference into items, used by the waits below, so items has to outlive them.
    const Accessible& item = items[static_cast<std::size_t>(index)];
    if (container.Role() == ATSPI_ROLE_PAGE_TAB_LIST) {
        // The current tab is marked focused (Qt 6.4) or selected.
        const auto current = [&] {
            return item.Has(ATSPI_STATE_FOCUSED) || item.Has(ATSPI_STATE_SELECTED);
        };
        if (current()) return Status::Done();
        if (Status pressed = item.DoAction("Press"); !pressed) return pressed;
        return Confirmed(WaitUntil(current, limit), container, index);
    }
    // Toggling a selected item would deselect it, so it is left alone.
    if (item.Has(ATSPI_STATE_SELECTED)) return Status::Done();
    if (Status toggled = item.DoAction("Toggle"); !toggled) return toggled;
    return Confirmed(WaitUntil([&] { return item.Has(ATSPI_STATE_SELECTED); }, limit), container,
                     index);
}

Status ChooseItem(const Accessible& container, std::string_view name,
                  std::chrono::milliseconds limit) {
    // A combo box's items are not its direct children, so names are looked up in its popup list.
    // The combo box itself is still what is passed on, as the other overload finds the list again.
    const Accessible list =
        container.Role() == ATSPI_ROLE_COMBO_BOX ? PopupList(container) : container;
    const std::vector<Accessible> items = list.Children();
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The first match wins: for B among A, B, B the index is 1.
        if (items[i].Name() == name) return ChooseItem(container, static_cast<int>(i), limit);
    }
    return Status::Failed(container.Describe() + " has no item '" + std::string(name) + "'");
}

}  // namespace zor::test::atspi
