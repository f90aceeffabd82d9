#include "platform/ini_file.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <system_error>

#include "platform/atomic_file.h"

namespace zor {

namespace {

constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<int> ParseInteger(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    } else if (!text.empty() && text.front() == '$') {
        base = 16;
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;

    // One past INT_MAX so that INT_MIN still fits; checked per digit so nothing overflows.
    const long long limit = static_cast<long long>(INT_MAX) + (negative ? 1 : 0);
    long long magnitude = 0;
    for (const char c : text) {
        const int digit = DigitValue(c);
        if (digit < 0 || digit >= base) return std::nullopt;
        magnitude = magnitude * base + digit;
        if (magnitude > limit) return std::nullopt;
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}

}  // namespace

IniFile IniFile::Load(const std::filesystem::path& path) {
    try {
        const std::vector<std::uint8_t> bytes = ReadWholeFile(path);
        return Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const std::system_error&) {
        return {};
    }
}

IniFile IniFile::Parse(std::string_view text) {
    if (text.substr(0, kUtf8Bom.size()) == kUtf8Bom) text.remove_prefix(kUtf8Bom.size());

    IniFile ini;
    Section* current = nullptr;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        line = Trim(line);
        if (line.empty() || line.front() == ';') continue;

        if (line.front() == '[') {
            std::string_view name = line.substr(1);
            name = Trim(name.substr(0, name.find(']')));
            auto found =
                std::find_if(ini.sections_.begin(), ini.sections_.end(),
                             [&](const Section& s) { return EqualsIgnoringCase(s.name, name); });
            if (found == ini.sections_.end()) {
                ini.sections_.push_back(Section{std::string(name), {}});
                current = &ini.sections_.back();
            } else {
                current = &*found;
            }
            continue;
        }

        const std::size_t equals = line.find('=');
        if (current == nullptr || equals == std::string_view::npos) continue;
        const std::string_view key = Trim(line.substr(0, equals));
        if (key.empty()) continue;
        const bool duplicate =
            std::any_of(current->entries.begin(), current->entries.end(),
                        [&](const auto& entry) { return EqualsIgnoringCase(entry.first, key); });
        if (duplicate) continue;
        current->entries.emplace_back(std::string(key),
                                      std::string(Unquote(Trim(line.substr(equals + 1)))));
    }
    return ini;
}

const IniFile::Section* IniFile::FindSection(std::string_view name) const {
    for (const Section& section : sections_) {
        if (EqualsIgnoringCase(section.name, name)) return &section;
    }
    return nullptr;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    if (const Section* found = FindSection(section)) {
        for (const auto& [name, value] : found->entries) {
            if (EqualsIgnoringCase(name, key)) return value;
        }
    }
    return std::string(defaultValue);
}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int defaultValue) const {
    if (const Section* found = FindSection(section)) {
        for (const auto& [name, value] : found->entries) {
            if (EqualsIgnoringCase(name, key)) return ParseInteger(value).value_or(defaultValue);
        }
    }
    return defaultValue;
}

bool IniFile::SectionExists(std::string_view section) const {
    return FindSection(section) != nullptr;
}

std::vector<std::pair<std::string, std::string>> IniFile::ReadSectionValues(
    std::string_view section) const {
    if (const Section* found = FindSection(section)) return found->entries;
    return {};
}

}  // namespace zor
