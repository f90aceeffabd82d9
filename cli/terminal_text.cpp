/*
 * Escapes a byte string in one pass from left to right. TerminalSafe looks at the first byte of
 * what is left, handles ASCII itself and passes anything from 0x80 up to DecodeUtf8, which answers
 * with a sequence length or 0. Every path removes at least one byte from the view, so the loop
 * ends on any input.
 */
#include "cli/terminal_text.h"

#include <cstdint>
#include <cstdio>

namespace zor {

namespace {

void AppendHexByte(std::string& out, unsigned byte) {
    // The escape takes four characters and the terminator, so eight bytes are enough.
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\x%02x", byte & 0xFFU);
    out += buf;
}

// The length of the well-formed UTF-8 sequence at the start of `text` and its code point;
// 0 when it is none.
std::size_t DecodeUtf8(std::string_view text, char32_t& codePoint) {
    // The cast matters where char is signed: 0xC2 would otherwise be negative and fail every range
    // test. Index 0 is read unchecked, so `text` must not be empty.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byte(0);
    std::size_t length = 0;
    // These bounds are narrowed for the second byte only; later bytes take the full 0x80..0xBF.
    unsigned low = 0x80;
    unsigned high = 0xBF;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1FU;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0FU;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07U;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as malformed.
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned next = byte(i);
        if (next < (i == 1 ? low : 0x80U) || next > (i == 1 ? high : 0xBFU)) return 0;
        // Each continuation byte adds six bits: C3 A9 gives 0x03, then 0x03 << 6 | 0x29 = 0xE9.
        codePoint = (codePoint << 6) | (next & 0x3FU);
    }
    return length;
}

}  // namespace

std::string TerminalSafe(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const auto lead = static_cast<unsigned char>(text.front());
        if (lead < 0x80) {
            switch (lead) {
                case '\n':
                    out += "\\n";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                default:
                    if (lead < 0x20 || lead == 0x7F) {
                        AppendHexByte(out, lead);
                    } else {
                        out += static_cast<char>(lead);
                    }
            }
            text.remove_prefix(1);
            continue;
        }
        char32_t codePoint = 0;
        const std::size_t length = DecodeUtf8(text, codePoint);
        if (length == 0) {
            // Only the lead byte is dropped, so decoding resumes at the very next one and no
            // printable text is swallowed: E2 82 41 becomes \xe2\x82A.
            AppendHexByte(out, lead);
            text.remove_prefix(1);
        } else if (codePoint <= 0x9F) {  // C1 controls: CSI, OSC, ... on many terminals
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(codePoint));
            out += buf;
            text.remove_prefix(length);
        } else {
            out.append(text.substr(0, length));
            text.remove_prefix(length);
        }
    }
    return out;
}

}  // namespace zor
