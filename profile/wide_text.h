#pragma once

#include <span>
#include <string>
#include <string_view>

namespace zor {

// Text fields of stored records: fixed arrays of UTF-16LE code units, zero-terminated when
// shorter than the field. Reading stops at the first zero or at the end of the field, so a
// field without terminator never reads past its record.
[[nodiscard]] std::u16string ReadWideText(std::span<const char16_t> field);

// Copies at most field.size() units (cutting longer text, never inside a surrogate pair) and
// zero-fills the rest.
void WriteWideText(std::span<char16_t> field, std::u16string_view text);

// UTF-8 <-> UTF-16 conversion; malformed input becomes U+FFFD.
[[nodiscard]] std::u16string Utf8ToUtf16(std::string_view text);
[[nodiscard]] std::string Utf16ToUtf8(std::u16string_view text);

// Shorthands for the common case of a field read or written as UTF-8.
[[nodiscard]] inline std::string ReadWideTextUtf8(std::span<const char16_t> field) {
    return Utf16ToUtf8(ReadWideText(field));
}
inline void WriteWideTextUtf8(std::span<char16_t> field, std::string_view text) {
    WriteWideText(field, Utf8ToUtf16(text));
}

}  // namespace zor
