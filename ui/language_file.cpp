/*
 * Converts between LanguageData and a little-endian byte layout: the source lines as one string, a
 * language count, then an id and a dictionary string for each language. A string is a 32-bit count
 * of UTF-16 code units followed by the units. ReadLanguageFile takes all of it from one ByteReader
 * that only moves forward, so its reads must keep the order in which WriteLanguageFile appends.
 * Reading sorts the lines, while writing keeps the order it is given.
 */
#include "ui/language_file.h"

#include <algorithm>
#include <optional>

namespace zor {
namespace {

constexpr std::size_t kIntSize = 4;
constexpr std::size_t kCodeUnitSize = 2;
// Each language holds at least its two string lengths.
constexpr std::size_t kMinLanguageSize = 2 * kIntSize;
const QString kLineEnd = QStringLiteral("\r\n");

// Keeps at_ within the span: each read compares with Remaining() before it advances, so that the
// subtraction there cannot wrap.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    [[nodiscard]] std::size_t Remaining() const { return bytes_.size() - at_; }

    [[nodiscard]] std::optional<std::uint32_t> ReadUint32() {
        if (Remaining() < kIntSize) return std::nullopt;
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < kIntSize; ++i) {
            // The lowest byte comes first: 2C 01 00 00 gives 0x2C + (0x01 << 8) = 300.
            value |= static_cast<std::uint32_t>(bytes_[at_ + i]) << (8 * i);
        }
        at_ += kIntSize;
        return value;
    }

    // Reads a string; status is kOk or the reason it could not be read.
    [[nodiscard]] LanguageFileStatus ReadString(QString& out) {
        const std::optional<std::uint32_t> count = ReadUint32();
        if (!count) return LanguageFileStatus::kTruncated;
        // 64-bit product: a count near 2^32 must not wrap past the check.
        if (static_cast<std::uint64_t>(*count) * kCodeUnitSize > Remaining()) {
            return LanguageFileStatus::kLengthPastEnd;
        }
        // Resized only after the check, so a false count cannot demand more memory than the data
        // accounts for.
        out.resize(static_cast<qsizetype>(*count));
        QChar* units = out.data();
        for (std::uint32_t i = 0; i < *count; ++i) {
            const auto low = static_cast<char16_t>(bytes_[at_]);
            const auto high = static_cast<char16_t>(bytes_[at_ + 1]);
            units[i] = QChar(static_cast<char16_t>(low | (high << 8)));
            at_ += kCodeUnitSize;
        }
        return LanguageFileStatus::kOk;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

void AppendUint32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (std::size_t i = 0; i < kIntSize; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// The length counts code units, neither bytes nor characters: "A" becomes 01 00 00 00 41 00, and a
// character outside the basic plane counts as two.
void AppendString(std::vector<std::uint8_t>& out, const QString& text) {
    AppendUint32(out, static_cast<std::uint32_t>(text.size()));
    for (const QChar unit : text) {
        const char16_t code = unit.unicode();
        out.push_back(static_cast<std::uint8_t>(code & 0xFF));
        out.push_back(static_cast<std::uint8_t>(code >> 8));
    }
}

// The last line gets a line end too. This keeps an empty last line through writing and reading,
// since SplitLanguageText drops only the nothing that follows the final line end.
QString JoinLines(const QStringList& lines) {
    QString text;
    for (const QString& line : lines) {
        text += line;
        text += kLineEnd;
    }
    return text;
}

// Sources and dictionaries are each sorted on their own, so equal positions in two lists do not
// mean that the lines belong together.
QStringList SortedLines(const QString& text) {
    QStringList lines = SplitLanguageText(text);
    SortLanguageLines(lines);
    return lines;
}

}  // namespace

const char* LanguageFileStatusText(LanguageFileStatus status) {
    switch (status) {
        case LanguageFileStatus::kOk:
            return "ok";
        case LanguageFileStatus::kTruncated:
            return "the data ends inside a number";
        case LanguageFileStatus::kCountPastEnd:
            return "the language count runs past the end of the data";
        case LanguageFileStatus::kLengthPastEnd:
            return "a text length runs past the end of the data";
        case LanguageFileStatus::kTrailingBytes:
            return "bytes follow the last language";
    }
    return "unknown";
}

QStringList SplitLanguageText(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') continue;
        lines.append(text.mid(start, i - start));
        // A "\r\n" pair ends one line, not two, while a lone "\r" or "\n" also ends one:
        // "a\r\n\nb" gives "a", "" and "b".
        if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    // Text without a closing line end is still a line, but "a\r\n" stays one line without an empty
    // second.
    if (start < size) lines.append(text.mid(start));
    return lines;
}

void SortLanguageLines(QStringList& lines) {
    // QString's operator< compares code units: the same order on every system and locale.
    std::stable_sort(lines.begin(), lines.end());
}

LanguageFileStatus ReadLanguageFile(std::span<const std::uint8_t> bytes, LanguageData& out) {
    ByteReader reader(bytes);
    // Filled aside and moved to `out` as the last step, so that any failure leaves the caller's
    // data untouched.
    LanguageData data;
    QString text;
    if (const LanguageFileStatus s = reader.ReadString(text); s != LanguageFileStatus::kOk) {
        return s;
    }
    data.sources = SortedLines(text);
    const std::optional<std::uint32_t> count = reader.ReadUint32();
    if (!count) return LanguageFileStatus::kTruncated;
    // Checked before reserve allocates for the count. With 20 bytes left, 2 languages may fit (16
    // bytes) but 3 (24 bytes) are refused.
    if (static_cast<std::uint64_t>(*count) * kMinLanguageSize > reader.Remaining()) {
        return LanguageFileStatus::kCountPastEnd;
    }
    data.languages.reserve(*count);
    for (std::uint32_t i = 0; i < *count; ++i) {
        LanguageEntry entry;
        if (const LanguageFileStatus s = reader.ReadString(entry.id);
            s != LanguageFileStatus::kOk) {
            return s;
        }
        if (const LanguageFileStatus s = reader.ReadString(text); s != LanguageFileStatus::kOk) {
            return s;
        }
        entry.dictionary = SortedLines(text);
        data.languages.push_back(std::move(entry));
    }
    // The data must end exactly here; even one extra byte rejects the whole file.
    if (reader.Remaining() != 0) return LanguageFileStatus::kTrailingBytes;
    out = std::move(data);
    return LanguageFileStatus::kOk;
}

std::vector<std::uint8_t> WriteLanguageFile(const LanguageData& data) {
    std::vector<std::uint8_t> out;
    AppendString(out, JoinLines(data.sources));
    AppendUint32(out, static_cast<std::uint32_t>(data.languages.size()));
    for (const LanguageEntry& entry : data.languages) {
        AppendString(out, entry.id);
        AppendString(out, JoinLines(entry.dictionary));
    }
    return out;
}

}  // namespace zor
