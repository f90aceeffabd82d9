/*
 * Pins down two jobs: moving text in and out of fixed-size UTF-16 fields, and converting between
 * UTF-8 and UTF-16 both ways. A full field needs no terminator, and input that cannot be converted
 * becomes U+FFFD.
 */
#include "profile/wide_text.h"

#include <gtest/gtest.h>

#include <array>

namespace zor {
namespace {

TEST(WideText, ReadStopsAtTerminatorOrFieldEnd) {
    const std::array<char16_t, 4> terminated{u'a', u'b', 0, u'z'};
    const std::array<char16_t, 3> full{u'x', u'y', u'z'};  // no terminator: stays inside
    EXPECT_EQ(ReadWideText(terminated), u"ab");
    EXPECT_EQ(ReadWideText(full), u"xyz");
}

TEST(WideText, WriteCutsToCapacityAndClearsTheRest) {
    std::array<char16_t, 4> field{u'q', u'q', u'q', u'q'};
    WriteWideText(field, u"ab");
    EXPECT_EQ(field, (std::array<char16_t, 4>{u'a', u'b', 0, 0}));
    WriteWideText(field, u"abcdef");
    EXPECT_EQ(field, (std::array<char16_t, 4>{u'a', u'b', u'c', u'd'}));
    // Three letters leave one free unit and the emoji needs two, so that unit is cleared instead
    // of keeping the first half.
    WriteWideText(field, u"abc\U0001F600");  // a pair that does not fit is left out whole
    EXPECT_EQ(field, (std::array<char16_t, 4>{u'a', u'b', u'c', 0}));
}

TEST(WideText, Utf8RoundTripAndMalformedInput) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"QELProfile1.pfd", u"QELProfile1.pfd"},
        {"software\\vivozururi", u"software\\vivozururi"},
        {"Gr\xc3\xbc\xc3\x9f"
         "e",
         u"Gr\u00fc\u00dfe"},
        {"\xf0\x9f\x96\xb1", u"\U0001F5B1"},  // outside the basic plane: a surrogate pair
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8) << c.utf8;
    }
    // The literal is split because a hex escape takes in every hex digit after it, so a following
    // b would join the \xff.
    EXPECT_EQ(Utf8ToUtf16("a\xff"
                          "b"),
              u"a\uFFFDb");
    EXPECT_EQ(Utf8ToUtf16("a\xc3"), u"a\uFFFD");    // cut inside a sequence
    EXPECT_EQ(Utf8ToUtf16("\xc0\xaf"), u"\uFFFD");  // overlong '/'
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t{0xD800})), "\xef\xbf\xbd");  // lone half
}

}  // namespace
}  // namespace zor
