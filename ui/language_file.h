#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <span>
#include <vector>

namespace zor {

// One language of a language file: its identifier ("0804") and its dictionary lines
// ("English=translation"), sorted case-sensitively by code unit.
struct LanguageEntry {
    QString id;
    QStringList dictionary;
    friend bool operator==(const LanguageEntry&, const LanguageEntry&) = default;
};

// The content of a language file: the sorted English source texts and the languages in file
// order.
struct LanguageData {
    QStringList sources;
    std::vector<LanguageEntry> languages;
    friend bool operator==(const LanguageData&, const LanguageData&) = default;
};

enum class LanguageFileStatus {
    kOk,
    kTruncated,      // an integer field runs past the end
    kCountPastEnd,   // more languages than the remaining bytes can hold
    kLengthPastEnd,  // a string longer than the remaining bytes
    kTrailingBytes,  // bytes left after the last language
};

[[nodiscard]] const char* LanguageFileStatusText(LanguageFileStatus status);

// Parses a language file. `out` is assigned only on kOk, so a bad file leaves nothing
// half-loaded. Texts are split into lines at CR LF, CR or LF and sorted.
[[nodiscard]] LanguageFileStatus ReadLanguageFile(std::span<const std::uint8_t> bytes,
                                                  LanguageData& out);

// Writes the lists in their given order, each line followed by CR LF.
[[nodiscard]] std::vector<std::uint8_t> WriteLanguageFile(const LanguageData& data);

// Splits a text the way the reader does (a final line break adds no empty line).
[[nodiscard]] QStringList SplitLanguageText(const QString& text);

// Sorts lines into the order the lists keep.
void SortLanguageLines(QStringList& lines);

}  // namespace zor
