/*
 * Keeps two on/off choices as separate numbers under one key of the current user, read together
 * but written singly, so saving one leaves the other untouched.
 */
#include "profile/switch_notices.h"

namespace zor {

namespace {

[[nodiscard]] const char* ValueName(SwitchNoticeKind kind) {
    return kind == SwitchNoticeKind::Profile ? kProfileNoticesValueName : kDpiNoticesValueName;
}

[[nodiscard]] bool ReadOn(const ISettingsStore& store, std::string_view keyPath, const char* name) {
    try {
        const std::optional<std::uint32_t> value =
            store.ReadDword(RegRoot::CurrentUser, keyPath, name);
        // Only a stored 0 turns a notice off: a missing value gives true, 2 gives true and 0 gives
        // false.
        return !value || *value != 0;
    } catch (const RegistryError&) {
        // A value of another type is no choice the user made.
        return true;
    }
}

}  // namespace

SwitchNotices LoadSwitchNotices(const ISettingsStore& store, std::string_view keyPath) {
    return {ReadOn(store, keyPath, kProfileNoticesValueName),
            ReadOn(store, keyPath, kDpiNoticesValueName)};
}

void SaveSwitchNotice(ISettingsStore& store, std::string_view keyPath, SwitchNoticeKind kind,
                      bool on) {
    store.WriteDword(RegRoot::CurrentUser, keyPath, ValueName(kind), on ? 1U : 0U);
}

}  // namespace zor
