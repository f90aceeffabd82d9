/*
 * Reads desktop settings back independently of the backends that write them: GNOME's keys through
 * a separate GSettings object, the pointer control through a new X connection. Missing schemas and
 * unreachable displays give marker values instead of ending the program. It also runs one Xvfb for
 * a whole suite and decides for each case whether to skip or fail.
 */
#include "tests/platform_mouse_settings/desktop_readback.h"

#include "platform/mouse_settings/gio_mouse_settings.h"

// Xlib last: its macros clash with names in other headers.
#include <X11/Xlib.h>

namespace zor::test {

GnomeMouseKeys::GnomeMouseKeys() {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    // TRUE makes the lookup search the parent sources as well.
    GSettingsSchema* schema =
        source ? g_settings_schema_source_lookup(source, GioMouseSettings::kSchemaId, TRUE)
               : nullptr;
    if (schema == nullptr) return;  // g_settings_new would abort the test program
    settings_.reset(g_settings_new_full(schema, nullptr, nullptr));
    // The settings object keeps its own reference, so the one from the lookup is released here.
    g_settings_schema_unref(schema);
    for (const char* key : {"speed", "accel-profile", "double-click"}) {
        g_settings_reset(settings_.get(), key);
    }
}

double GnomeMouseKeys::Speed() const {
    return settings_ ? g_settings_get_double(settings_.get(), "speed") : -2.0;
}

std::string GnomeMouseKeys::AccelProfile() const {
    if (!settings_) return {};
    // GSettings returns an allocated copy, which has to be freed after the std::string has taken
    // its contents.
    gchar* value = g_settings_get_string(settings_.get(), "accel-profile");
    std::string result = value;
    g_free(value);
    return result;
}

int GnomeMouseKeys::DoubleClick() const {
    return settings_ ? g_settings_get_int(settings_.get(), "double-click") : -1;
}

PointerControl ReadPointerControl(const std::string& display) {
    Display* connection = XOpenDisplay(display.c_str());
    // Returned as it is if the display cannot be opened.
    PointerControl control{-1, -1, -1};
    if (connection == nullptr) return control;
    XGetPointerControl(connection, &control.numerator, &control.denominator, &control.threshold);
    XCloseDisplay(connection);
    return control;
}

std::unique_ptr<Xvfb> XvfbSuite::server_;
std::string XvfbSuite::error_;

void XvfbSuite::SetUpTestSuite() {
    // A null server with an empty error means not installed; with a text it means the start
    // failed.
    server_ = Xvfb::Start(error_);
}

void XvfbSuite::TearDownTestSuite() {
    server_.reset();
}

void XvfbSuite::SetUp() {
    // The skip returns from SetUp, so the assertion below fails only for a real start error.
    if (!server_ && error_.empty()) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(server_) << error_;
}

}  // namespace zor::test
