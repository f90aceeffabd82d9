/*
 * Checks the reader and writer of the binary language file against bytes built by hand. Encode and
 * the two Put functions make files that the writer would not, such as unsorted lines, mixed line
 * breaks or wrong lengths. Good files must give the expected LanguageData, while bad ones must
 * give an error status and leave the caller's target unchanged.
 */
#include "ui/language_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zor {
namespace {

using Bytes = std::vector<std::uint8_t>;

// An encoder independent of the writer, so a fault shared by reader and writer still shows.
void PutUint32(Bytes& out, std::uint32_t value) {
    // Lowest byte first: 0x0102 becomes 02 01 00 00.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The length counts UTF-16 units, not bytes or characters, and no terminator follows. A character
// beyond U+FFFF counts as two.
void PutString(Bytes& out, const std::u16string& text) {
    PutUint32(out, static_cast<std::uint32_t>(text.size()));
    for (const char16_t unit : text) {
        out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        out.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
}

// Layout: the source text, the number of languages, then an identifier and a dictionary text for
// each. The texts go in as given, with no sorting and no added line breaks.
Bytes Encode(const std::u16string& sources,
             const std::vector<std::pair<std::u16string, std::u16string>>& languages) {
    Bytes out;
    PutString(out, sources);
    PutUint32(out, static_cast<std::uint32_t>(languages.size()));
    for (const auto& [id, dictionary] : languages) {
        PutString(out, id);
        PutString(out, dictionary);
    }
    return out;
}

// Each list is already in sorted order. The reader sorts lines, so an unsorted sample would fail
// the round trip. The last entry holds a character made of two UTF-16 units.
LanguageData SampleData() {
    return LanguageData{
        {QStringLiteral("Apply"), QStringLiteral("Cancel"), QStringLiteral("Wheel up(Mouse)")},
        {LanguageEntry{QStringLiteral("0407"),
                       {QStringLiteral("Apply=Anwenden"), QStringLiteral("Cancel=Abbrechen")}},
         LanguageEntry{QStringLiteral("0804"),
                       {QStringLiteral("Apply=应用"), QStringLiteral("Smile=\U0001F600")}}}};
}

TEST(LanguageFile, WritesTheDocumentedBytes) {
    const LanguageData data{{QStringLiteral("A")},
                            {LanguageEntry{QStringLiteral("0804"), {QStringLiteral("A=B")}}}};
    // Every line ends in CR LF, the last one included, and the lengths count both: "A" gives 3
    // units and "A=B" gives 5.
    const Bytes expected{3, 0, 0, 0, 'A', 0, '\r', 0, '\n', 0,                     // sources
                         1, 0, 0, 0,                                               // count
                         4, 0, 0, 0, '0', 0, '8',  0, '0',  0, '4',  0,            // identifier
                         5, 0, 0, 0, 'A', 0, '=',  0, 'B',  0, '\r', 0, '\n', 0};  // dictionary
    EXPECT_EQ(WriteLanguageFile(data), expected);
}

TEST(LanguageFile, RoundTripKeepsEverything) {
    const LanguageData data = SampleData();
    LanguageData read;
    ASSERT_EQ(ReadLanguageFile(WriteLanguageFile(data), read), LanguageFileStatus::kOk);
    EXPECT_EQ(read, data);
}

TEST(LanguageFile, ZeroLanguagesSetsOnlyTheSources) {
    LanguageData read;
    ASSERT_EQ(ReadLanguageFile(Encode(u"Up\r\nDown\r\n", {}), read), LanguageFileStatus::kOk);
    EXPECT_EQ(read.sources, QStringList({QStringLiteral("Down"), QStringLiteral("Up")}));
    EXPECT_TRUE(read.languages.empty());
}

TEST(LanguageFile, LinesAreSplitAtAnyBreakAndSortedByCase) {
    LanguageData read;
    // CR LF, LF and CR each count as one break, and the last line needs none. In the dictionary,
    // LF is followed by CR LF, which makes two breaks with an empty line between them.
    const Bytes file = Encode(u"b\r\na\nc\rB", {{u"0407", u"x=1\n\r\nX=2"}});
    ASSERT_EQ(ReadLanguageFile(file, read), LanguageFileStatus::kOk);
    // Order is by character code, so the capital B (0x42) comes before a (0x61).
    EXPECT_EQ(read.sources, QStringList({QStringLiteral("B"), QStringLiteral("a"),
                                         QStringLiteral("b"), QStringLiteral("c")}));
    // The empty line between the breaks is a line of its own.
    EXPECT_EQ(read.languages.at(0).dictionary,
              QStringList({QString(), QStringLiteral("X=2"), QStringLiteral("x=1")}));
}

TEST(LanguageFile, DuplicateIdentifiersAreAllKept) {
    LanguageData read;
    ASSERT_EQ(ReadLanguageFile(Encode(u"", {{u"0407", u"a=1"}, {u"0407", u"a=2"}}), read),
              LanguageFileStatus::kOk);
    ASSERT_EQ(read.languages.size(), 2U);
    EXPECT_EQ(read.languages[1].dictionary, QStringList({QStringLiteral("a=2")}));
}

// Covers every length from 0 to one byte short of the whole. Where the cut falls decides which
// error results, so only kOk is ruled out.
TEST(LanguageFile, EveryCutOfAGoodFileIsAnErrorAndLeavesTheTargetAlone) {
    const Bytes whole = WriteLanguageFile(SampleData());
    const LanguageData before{{QStringLiteral("kept")}, {}};
    for (std::size_t size = 0; size < whole.size(); ++size) {
        LanguageData target = before;
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_NE(ReadLanguageFile(cut, target), LanguageFileStatus::kOk) << "size " << size;
        EXPECT_EQ(target, before) << "size " << size;
    }
}

TEST(LanguageFile, HostileNumbersAreRejected) {
    const auto withCount = [](std::uint32_t count) {
        Bytes out;
        PutString(out, u"Up\r\n");
        PutUint32(out, count);
        return out;
    };
    // After the length come 8 bytes: "Up" and a zero count. That is room for 4 units, so a length
    // of 5 is the first that runs past the end. 0x80000002 doubled in 32 bits wraps to 4, exactly
    // the bytes of "Up", and would pass as a good file if the check were done after the wrap.
    const auto withSourceLength = [](std::uint32_t length) {
        Bytes out;
        PutUint32(out, length);
        out.insert(out.end(), {'U', 0, 'p', 0});
        PutUint32(out, 0);
        return out;
    };
    // The 8 bytes after the count have room for the two lengths of one language, so the count is
    // accepted and it is the identifier's length of 100 that fails.
    Bytes idPastEnd = withCount(1);
    PutUint32(idPastEnd, 100);
    PutUint32(idPastEnd, 0);
    Bytes secondLanguageMissing = Encode(u"", {{u"0407", u"Apply=Anwenden\r\n"}});
    // Empty sources take 4 bytes, so index 4 is the low byte of the count. It now says two
    // languages while the data holds one, and reading ends at the missing second.
    secondLanguageMissing[4] = 2;
    Bytes trailing = Encode(u"Up", {{u"0407", u"Up=Auf"}});
    trailing.push_back(0);

    const struct {
        const char* name;
        Bytes bytes;
        LanguageFileStatus status;
    } cases[] = {
        {"empty", {}, LanguageFileStatus::kTruncated},
        {"count all ones", withCount(0xFFFFFFFFU), LanguageFileStatus::kCountPastEnd},
        {"count negative as signed", withCount(0x80000000U), LanguageFileStatus::kCountPastEnd},
        {"count one without data", withCount(1), LanguageFileStatus::kCountPastEnd},
        {"source length all ones", withSourceLength(0xFFFFFFFFU),
         LanguageFileStatus::kLengthPastEnd},
        {"source length wraps when doubled", withSourceLength(0x80000002U),
         LanguageFileStatus::kLengthPastEnd},
        {"source length one past", withSourceLength(5), LanguageFileStatus::kLengthPastEnd},
        {"identifier length past end", idPastEnd, LanguageFileStatus::kLengthPastEnd},
        {"second language missing", secondLanguageMissing, LanguageFileStatus::kTruncated},
        {"trailing byte", trailing, LanguageFileStatus::kTrailingBytes},
    };
    // The status tells which check caught the file; a right refusal for another reason also fails
    // the test.
    for (const auto& c : cases) {
        LanguageData target{{QStringLiteral("kept")}, {}};
        EXPECT_EQ(ReadLanguageFile(c.bytes, target), c.status) << c.name;
        EXPECT_EQ(target.sources, QStringList({QStringLiteral("kept")})) << c.name;
    }
}

}  // namespace
}  // namespace zor
