#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zor {

// Read-only INI data with the semantics of Windows profile strings: section and key names are
// compared without regard to ASCII case, names and values are trimmed of surrounding blanks,
// the first of duplicate keys wins, backslashes are ordinary characters, a value wrapped in one
// pair of matching quotes loses them. Lines starting with ';' are comments.
class IniFile {
public:
    IniFile() = default;

    // A missing or unreadable file gives an empty IniFile (every read then yields its default).
    [[nodiscard]] static IniFile Load(const std::filesystem::path& path);
    [[nodiscard]] static IniFile Parse(std::string_view text);

    [[nodiscard]] std::string ReadString(std::string_view section, std::string_view key,
                                         std::string_view defaultValue) const;
    // Decimal, or hexadecimal with "0x" or "$"; anything else gives the default.
    [[nodiscard]] int ReadInteger(std::string_view section, std::string_view key,
                                  int defaultValue) const;
    [[nodiscard]] bool SectionExists(std::string_view section) const;
    // The keys and values of a section in file order (first of duplicates only).
    [[nodiscard]] std::vector<std::pair<std::string, std::string>> ReadSectionValues(
        std::string_view section) const;

private:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> entries;
    };
    [[nodiscard]] const Section* FindSection(std::string_view name) const;
    std::vector<Section> sections_;
};

}  // namespace zor
