#pragma once

#include <atspi/atspi-constants.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/atspi/status.h"
#include "tests/support/x11_screen.h"

struct _AtspiAccessible;

namespace zor::test::atspi {

// "push button", "slider", ... as AT-SPI spells the role.
[[nodiscard]] std::string RoleName(AtspiRole role);

// One object of another program's accessibility tree, as a screen reader sees it. Holds a
// reference to libatspi's proxy (null when default-made or not found). Every read goes to the
// program: libatspi's cache is cleared first, so a value changed a moment ago is seen.
// Must not outlive the AtspiClient it came from.
class Accessible {
public:
    Accessible() = default;
    // Takes over one reference.
    explicit Accessible(_AtspiAccessible* adopted) : object_(adopted) {}
    Accessible(const Accessible& other);
    Accessible& operator=(const Accessible& other);
    Accessible(Accessible&& other) noexcept;
    Accessible& operator=(Accessible&& other) noexcept;
    ~Accessible();

    explicit operator bool() const { return object_ != nullptr; }
    [[nodiscard]] _AtspiAccessible* Raw() const { return object_; }
    // The same object of the same program.
    [[nodiscard]] bool operator==(const Accessible& other) const {
        return object_ == other.object_;
    }

    [[nodiscard]] std::string Name() const;
    [[nodiscard]] std::string Description() const;
    [[nodiscard]] AtspiRole Role() const;
    [[nodiscard]] std::string RoleName() const;
    // "push button 'Apply'", for failure messages.
    [[nodiscard]] std::string Describe() const;
    // The AT-SPI interfaces it implements: "Action", "Value", "Text", "Selection", ...
    [[nodiscard]] std::vector<std::string> Interfaces() const;

    [[nodiscard]] Accessible Parent() const;
    [[nodiscard]] int ChildCount() const;
    [[nodiscard]] std::vector<Accessible> Children() const;
    // The top-level windows when this is an application; dialogs come as windows of their own.
    [[nodiscard]] std::vector<Accessible> Windows() const { return Children(); }

    // The objects this one stands in `type` to, e.g. the control a label is LABEL_FOR.
    [[nodiscard]] std::vector<Accessible> Related(AtspiRelationType type) const;

    [[nodiscard]] bool Has(AtspiStateType state) const;
    [[nodiscard]] std::vector<AtspiStateType> States() const;
    // "enabled showing focusable", for failure messages.
    [[nodiscard]] std::string StateNames() const;

    // Action interface: the names it answers ("Press", "Toggle", "SetFocus", ...).
    [[nodiscard]] std::vector<std::string> Actions() const;
    [[nodiscard]] Status DoAction(std::string_view name) const;

    // Value interface (sliders, spin boxes).
    [[nodiscard]] std::optional<double> Value() const;
    [[nodiscard]] std::optional<double> MinimumValue() const;
    [[nodiscard]] std::optional<double> MaximumValue() const;
    [[nodiscard]] Status SetValue(double value) const;

    // Text and EditableText interfaces.
    [[nodiscard]] std::optional<std::string> Text() const;
    [[nodiscard]] Status SetText(std::string_view text) const;

    // Selection interface (Qt from 6.5; ChooseItem covers Qt 6.4 too).
    [[nodiscard]] Status SelectChild(int index) const;
    [[nodiscard]] bool IsChildSelected(int index) const;

    // Component interface: asks for the keyboard focus.
    [[nodiscard]] Status GrabFocus() const;
    // Component interface: where it lies on the screen, as the program reports it.
    [[nodiscard]] std::optional<ScreenRect> Extents() const;

    // Forgets what libatspi remembers of this object and the ones below it.
    void ClearCache() const;

private:
    _AtspiAccessible* object_ = nullptr;
};

}  // namespace zor::test::atspi
