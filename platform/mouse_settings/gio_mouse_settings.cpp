/*
 * Stores the pointer speed, acceleration profile and double-click time in GSettings. Create looks
 * the schema up before it makes the GSettings object. The setters lock the mutex, map the value
 * through pointer_mapping.h and hand a new GVariant to Handles::Write, which checks it against the
 * installed schema before storing it.
 */
#include "platform/mouse_settings/gio_mouse_settings.h"

#include <gio/gio.h>

#include "platform/mouse_settings/pointer_mapping.h"

namespace zor {

namespace {

struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct SchemaUnref {
    void operator()(GSettingsSchema* schema) const { g_settings_schema_unref(schema); }
};
struct SchemaKeyUnref {
    void operator()(GSettingsSchemaKey* key) const { g_settings_schema_key_unref(key); }
};
struct VariantUnref {
    void operator()(GVariant* value) const { g_variant_unref(value); }
};

constexpr const char* kSpeedKey = "speed";
constexpr const char* kAccelProfileKey = "accel-profile";
constexpr const char* kDoubleClickKey = "double-click";

}  // namespace

struct GioMouseSettings::Handles {
    std::unique_ptr<GSettingsSchema, SchemaUnref> schema;
    std::unique_ptr<GSettings, ObjectUnref> settings;

    // Takes the floating `value`. A key the schema lacks, or a value of the wrong type or out
    // of range, is skipped: GSettings would only log a critical warning for it.
    void Write(const char* key, GVariant* value) const {
        // Sinking makes the floating reference one owned here, so the early returns below free the
        // value too.
        const std::unique_ptr<GVariant, VariantUnref> owned(g_variant_ref_sink(value));
        if (!g_settings_schema_has_key(schema.get(), key)) return;
        const std::unique_ptr<GSettingsSchemaKey, SchemaKeyUnref> schemaKey(
            g_settings_schema_get_key(schema.get(), key));
        // The type is tested first because the range check expects a value of the key's own type.
        if (!g_variant_is_of_type(value, g_settings_schema_key_get_value_type(schemaKey.get())) ||
            !g_settings_schema_key_range_check(schemaKey.get(), value)) {
            return;
        }
        // False means the key is not writable. The sync blocks until the write has reached the
        // backend, so a program that exits right afterwards does not lose it.
        if (g_settings_set_value(settings.get(), key, value)) g_settings_sync();
    }
};

std::unique_ptr<GioMouseSettings> GioMouseSettings::Create(const char* schemaId) {
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (source == nullptr) return nullptr;  // no schemas installed at all
    auto handles = std::make_unique<Handles>();
    // TRUE also searches the parent sources, such as the system's folders behind the user's.
    handles->schema.reset(g_settings_schema_source_lookup(source, schemaId, TRUE));
    if (!handles->schema) return nullptr;
    handles->settings.reset(g_settings_new_full(handles->schema.get(), nullptr, nullptr));
    return std::make_unique<GioMouseSettings>(std::move(handles));
}

GioMouseSettings::GioMouseSettings(std::unique_ptr<Handles> handles)
    : handles_(std::move(handles)) {}

// Defined here because destroying handles_ needs the complete Handles.
GioMouseSettings::~GioMouseSettings() = default;

// The thresholds have no key here; levels 1 and 2 both become "adaptive".
void GioMouseSettings::SetAcceleration(int /*threshold1*/, int /*threshold2*/, int level) {
    const std::lock_guard lock(mutex_);
    handles_->Write(kAccelProfileKey, g_variant_new_string(GnomeAccelProfile(level)));
}

// A speed of 25 is clamped to 20 and stored as 1.0.
void GioMouseSettings::SetPointerSpeed(int speed) {
    const std::lock_guard lock(mutex_);
    handles_->Write(kSpeedKey, g_variant_new_double(NormalizedPointerSpeed(speed)));
}

void GioMouseSettings::SetWheelScrollLines(int /*lines*/) {}

void GioMouseSettings::SetDoubleClickTime(int milliseconds) {
    const std::lock_guard lock(mutex_);
    handles_->Write(kDoubleClickKey, g_variant_new_int32(DoubleClickMilliseconds(milliseconds)));
}

}  // namespace zor
