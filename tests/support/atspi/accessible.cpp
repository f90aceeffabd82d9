/*
 * Reads and operates one object of another program through its libatspi proxy, whose reference
 * count follows the copies, moves and destruction of the wrapper. Queries drop libatspi's cached
 * data, ask the program, and turn a failure into an empty result, zero, ATSPI_ROLE_INVALID or
 * nullopt. Reads of an optional interface first obtain it through Fresh. Operations that alter the
 * program go through Change, which reports a missing interface or a refused call as a failed
 * Status naming the object.
 */
#include "tests/support/atspi/accessible.h"

#include <atspi/atspi.h>

#include <algorithm>
#include <utility>

#include "tests/support/atspi/glib_handles.h"

namespace zor::test::atspi {

namespace {

// A string array from libatspi, each element and the array freed here.
[[nodiscard]] std::vector<std::string> TakeStrings(GArray* array) {
    std::vector<std::string> out;
    if (array == nullptr) return out;
    // The holder frees only the array; TakeString deals with each element inside the loop.
    const ArrayPtr owned(array);
    for (guint i = 0; i < owned->len; ++i)
        out.push_back(TakeString(g_array_index(array, gchar*, i)));
    return out;
}

// Looks the state up in GLib's enum class, which must stay referenced until the nick is copied
// into the string. A value the enum does not know comes back as its decimal number.
[[nodiscard]] std::string StateName(AtspiStateType state) {
    auto* type = static_cast<GEnumClass*>(g_type_class_ref(atspi_state_type_get_type()));
    const GEnumValue* value = g_enum_get_value(type, state);
    std::string name = value != nullptr ? value->value_nick : std::to_string(state);
    g_type_class_unref(type);
    return name;
}

}  // namespace

Accessible::Accessible(const Accessible& other) : object_(other.object_) {
    if (object_ != nullptr) g_object_ref(object_);
}

// The copy takes its reference before the old one is dropped, so assigning an object to itself is
// harmless. The old proxy is released when the copy goes out of scope.
Accessible& Accessible::operator=(const Accessible& other) {
    Accessible copy(other);
    std::swap(object_, copy.object_);
    return *this;
}

Accessible::Accessible(Accessible&& other) noexcept
    : object_(std::exchange(other.object_, nullptr)) {}

// The old proxy moves into `other` and is released when that one is destroyed or assigned over,
// not here.
Accessible& Accessible::operator=(Accessible&& other) noexcept {
    std::swap(object_, other.object_);
    return *this;
}

Accessible::~Accessible() {
    if (object_ != nullptr) g_object_unref(object_);
}

void Accessible::ClearCache() const {
    if (object_ != nullptr) atspi_accessible_clear_cache(object_);
}

// An empty result can mean an unnamed object, a null one or a failed call.
std::string Accessible::Name() const {
    if (object_ == nullptr) return {};
    ClearCache();
    ErrorHolder error;
    return TakeString(atspi_accessible_get_name(object_, error.Out()));
}

std::string Accessible::Description() const {
    if (object_ == nullptr) return {};
    ClearCache();
    ErrorHolder error;
    return TakeString(atspi_accessible_get_description(object_, error.Out()));
}

AtspiRole Accessible::Role() const {
    if (object_ == nullptr) return ATSPI_ROLE_INVALID;
    ClearCache();
    ErrorHolder error;
    const AtspiRole role = atspi_accessible_get_role(object_, error.Out());
    return error.Set() ? ATSPI_ROLE_INVALID : role;
}

std::string RoleName(AtspiRole role) {
    return TakeString(atspi_role_get_name(role));
}

std::string Accessible::RoleName() const {
    // The qualifier is needed: inside the class the plain name finds this member, which hides the
    // free function.
    return atspi::RoleName(Role());
}

std::string Accessible::Describe() const {
    // Lets failure messages be built for a null object too, such as "(nothing) has no Value
    // interface".
    if (object_ == nullptr) return "(nothing)";
    return RoleName() + " '" + Name() + "'";
}

std::vector<std::string> Accessible::Interfaces() const {
    if (object_ == nullptr) return {};
    ClearCache();
    return TakeStrings(atspi_accessible_get_interfaces(object_));
}

Accessible Accessible::Parent() const {
    if (object_ == nullptr) return {};
    ClearCache();
    ErrorHolder error;
    return Accessible(atspi_accessible_get_parent(object_, error.Out()));
}

int Accessible::ChildCount() const {
    if (object_ == nullptr) return 0;
    ClearCache();
    ErrorHolder error;
    const int count = atspi_accessible_get_child_count(object_, error.Out());
    return error.Set() ? 0 : count;
}

// ChildCount clears the cache and gives 0 for a null object, so neither is handled again here. A
// child that cannot be fetched is left out, so a position in the result may be lower than the
// index SelectChild expects: if child 1 of 3 fails, child 2 lands at position 1.
std::vector<Accessible> Accessible::Children() const {
    std::vector<Accessible> children;
    const int count = ChildCount();
    for (int i = 0; i < count; ++i) {
        ErrorHolder error;
        Accessible child(atspi_accessible_get_child_at_index(object_, i, error.Out()));
        if (child) children.push_back(std::move(child));
    }
    return children;
}

std::vector<Accessible> Accessible::Related(AtspiRelationType type) const {
    std::vector<Accessible> related;
    if (object_ == nullptr) return related;
    ClearCache();
    ErrorHolder error;
    const ArrayPtr relations(atspi_accessible_get_relation_set(object_, error.Out()));
    if (!relations) return related;
    for (guint i = 0; i < relations->len; ++i) {
        // Each relation is taken over before its type is tested, so the ones skipped are released
        // as well.
        const GObjectPtr<AtspiRelation> relation(g_array_index(relations.get(), AtspiRelation*, i));
        if (atspi_relation_get_relation_type(relation.get()) != type) continue;
        for (int t = 0; t < atspi_relation_get_n_targets(relation.get()); ++t) {
            // The target arrives with a reference of its own, which the new Accessible adopts.
            related.emplace_back(atspi_relation_get_target(relation.get(), t));
        }
    }
    return related;
}

std::vector<AtspiStateType> Accessible::States() const {
    std::vector<AtspiStateType> states;
    if (object_ == nullptr) return states;
    ClearCache();
    const GObjectPtr<AtspiStateSet> set(atspi_accessible_get_state_set(object_));
    if (!set) return states;
    const ArrayPtr array(atspi_state_set_get_states(set.get()));
    if (!array) return states;
    for (guint i = 0; i < array->len; ++i) {
        states.push_back(g_array_index(array.get(), AtspiStateType, i));
    }
    return states;
}

// Asks the program anew on each call. False also covers a null object and a state set that could
// not be read.
bool Accessible::Has(AtspiStateType state) const {
    for (const AtspiStateType s : States()) {
        if (s == state) return true;
    }
    return false;
}

std::string Accessible::StateNames() const {
    std::string names;
    for (const AtspiStateType state : States()) {
        names += (names.empty() ? "" : " ") + StateName(state);
    }
    return names;
}

namespace {

// A proxy for `object`'s interface, its cache cleared first; null when it has none.
template <typename Interface>
GObjectPtr<Interface> Fresh(_AtspiAccessible* object, Interface* (*get)(AtspiAccessible*)) {
    if (object == nullptr) return nullptr;
    atspi_accessible_clear_cache(object);
    return GObjectPtr<Interface>(get(object));
}

// One change through interface `name`; `call` gets the interface and a GError**.
template <typename Interface, typename Call>
Status Change(const Accessible& self, Interface* (*get)(AtspiAccessible*), const char* name,
              const std::string& what, Call call) {
    const GObjectPtr<Interface> iface = Fresh(self.Raw(), get);
    if (!iface) return Status::Failed(self.Describe() + " has no " + name + " interface");
    ErrorHolder error;
    // The call's return value decides success; the error only supplies text for the message.
    if (!call(iface.get(), error.Out())) {
        return Status::Failed(self.Describe() + ": " + what + " failed " + error.Text());
    }
    return Status::Done();
}

template <typename Read>
std::optional<double> ReadValue(_AtspiAccessible* object, Read read) {
    const GObjectPtr<AtspiValue> value = Fresh(object, atspi_accessible_get_value_iface);
    if (!value) return std::nullopt;
    ErrorHolder error;
    const double result = read(value.get(), error.Out());
    // A failed read still returns some number, so the error alone tells it from a real value.
    if (error.Set()) return std::nullopt;
    return result;
}

}  // namespace

std::vector<std::string> Accessible::Actions() const {
    std::vector<std::string> names;
    const GObjectPtr<AtspiAction> action = Fresh(object_, atspi_accessible_get_action_iface);
    if (!action) return names;
    ErrorHolder error;
    const int count = atspi_action_get_n_actions(action.get(), error.Out());
    for (int i = 0; i < count; ++i) {
        ErrorHolder nameError;
        // A name is added for every index, even when reading it fails, because DoAction uses the
        // position in this list as the action's index.
        names.push_back(TakeString(atspi_action_get_action_name(action.get(), i, nameError.Out())));
    }
    return names;
}

// AT-SPI runs actions by index, so the name is looked up in a list read just now: with "Press" and
// "SetFocus", asking for "SetFocus" runs index 1. The first match wins among equal names. An
// unknown name fails with the names on offer.
Status Accessible::DoAction(std::string_view name) const {
    const std::vector<std::string> names = Actions();
    const auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end()) {
        std::string known;
        for (const std::string& n : names) known += " " + n;
        return Status::Failed(Describe() + " has no action " + std::string(name) +
                              "; it has:" + known);
    }
    const auto index = static_cast<gint>(found - names.begin());
    return Change(*this, atspi_accessible_get_action_iface, "Action", std::string(name),
                  [&](AtspiAction* action, GError** error) {
                      return atspi_action_do_action(action, index, error);
                  });
}

std::optional<double> Accessible::Value() const {
    return ReadValue(object_, atspi_value_get_current_value);
}

std::optional<double> Accessible::MinimumValue() const {
    return ReadValue(object_, atspi_value_get_minimum_value);
}

std::optional<double> Accessible::MaximumValue() const {
    return ReadValue(object_, atspi_value_get_maximum_value);
}

Status Accessible::SetValue(double value) const {
    return Change(*this, atspi_accessible_get_value_iface, "Value", "setting the value",
                  [&](AtspiValue* iface, GError** error) {
                      return atspi_value_set_current_value(iface, value, error);
                  });
}

// Nullopt means no Text interface or a failed call, so empty text stays distinguishable. The
// length is in characters, not bytes: "Größe" counts 5, though its UTF-8 takes 7 bytes.
std::optional<std::string> Accessible::Text() const {
    const GObjectPtr<AtspiText> text = Fresh(object_, atspi_accessible_get_text_iface);
    if (!text) return std::nullopt;
    ErrorHolder error;
    const int count = atspi_text_get_character_count(text.get(), error.Out());
    // This check must come before the next call, which reuses the same error holder.
    if (error.Set()) return std::nullopt;
    std::string result = TakeString(atspi_text_get_text(text.get(), 0, count, error.Out()));
    if (error.Set()) return std::nullopt;
    return result;
}

Status Accessible::SetText(std::string_view text) const {
    // A string_view need not end in a zero byte, which the C call requires. The copy outlives the
    // lambda, since Change runs it before returning.
    const std::string contents(text);
    return Change(*this, atspi_accessible_get_editable_text_iface, "EditableText",
                  "setting the text", [&](AtspiEditableText* iface, GError** error) {
                      return atspi_editable_text_set_text_contents(iface, contents.c_str(), error);
                  });
}

Status Accessible::GrabFocus() const {
    // The libatspi function already takes the interface and a GError**, so it needs no lambda.
    return Change(*this, atspi_accessible_get_component_iface, "Component", "grabbing the focus",
                  atspi_component_grab_focus);
}

std::optional<ScreenRect> Accessible::Extents() const {
    const GObjectPtr<AtspiComponent> component =
        Fresh(object_, atspi_accessible_get_component_iface);
    if (!component) return std::nullopt;
    ErrorHolder error;
    AtspiRect* rect =
        atspi_component_get_extents(component.get(), ATSPI_COORD_TYPE_SCREEN, error.Out());
    if (rect == nullptr) return std::nullopt;
    const ScreenRect extents{rect->x, rect->y, rect->width, rect->height};
    // The rectangle is ours to free; its fields are copied first, and the error is tested
    // afterwards so that both outcomes free it.
    g_free(rect);
    if (error.Set()) return std::nullopt;
    return extents;
}

Status Accessible::SelectChild(int index) const {
    // The index counts children from 0 and appears in the failure text, as in "selecting child 2
    // failed".
    return Change(*this, atspi_accessible_get_selection_iface, "Selection",
                  "selecting child " + std::to_string(index),
                  [&](AtspiSelection* selection, GError** error) {
                      return atspi_selection_select_child(selection, index, error);
                  });
}

bool Accessible::IsChildSelected(int index) const {
    const GObjectPtr<AtspiSelection> selection =
        Fresh(object_, atspi_accessible_get_selection_iface);
    ErrorHolder error;
    // The interface is tested first, so a null one never reaches libatspi. A missing interface or
    // a failed call reads as not selected.
    return selection &&
           atspi_selection_is_child_selected(selection.get(), index, error.Out()) == TRUE;
}

}  // namespace zor::test::atspi
