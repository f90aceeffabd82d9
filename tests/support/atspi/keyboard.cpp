/*
 * Sends synthetic keyboard input through libatspi and turns a refusal into a failed Status with
 * the GError's text. Success means the event was sent, not that a window has reacted to it.
 */
#include "tests/support/atspi/keyboard.h"

#include <atspi/atspi.h>

#include <string>

#include "tests/support/atspi/glib_handles.h"

namespace zor::test::atspi {

Status PressKey(unsigned long keysym) {
    ErrorHolder error;
    if (!atspi_generate_keyboard_event(static_cast<glong>(keysym), nullptr, ATSPI_KEY_SYM,
                                       error.Out())) {
        return Status::Failed("key " + std::to_string(keysym) + " not sent " + error.Text());
    }
    return Status::Done();
}

Status TypeText(std::string_view text) {
    ErrorHolder error;
    // A string_view need not end in a null character, which the C call requires.
    const std::string keys(text);
    if (!atspi_generate_keyboard_event(0, keys.c_str(), ATSPI_KEY_STRING, error.Out())) {
        return Status::Failed("text '" + keys + "' not sent " + error.Text());
    }
    return Status::Done();
}

}  // namespace zor::test::atspi
