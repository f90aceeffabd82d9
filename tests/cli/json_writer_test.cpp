/*
 * Compares the text JsonWriter builds and the escapes JsonEscape makes with exact strings, commas
 * and nesting included.
 */
#include "cli/json_writer.h"

#include <gtest/gtest.h>

namespace zor {
namespace {

TEST(JsonWriter, NestsAndSeparates) {
    JsonWriter w;
    w.BeginObject();
    w.Key("a").BeginArray().Value(1).Value(true).Null().BeginObject().EndObject().EndArray();
    w.Key("b").Value("x");
    w.EndObject();
    EXPECT_EQ(w.Text(), R"({"a":[1,true,null,{}],"b":"x"})");
}

TEST(JsonWriter, EscapesWhatJsonRequires) {
    EXPECT_EQ(JsonEscape("a\"b\\c\nd\te\x01"), "a\\\"b\\\\c\\nd\\te\\u0001");
    EXPECT_EQ(JsonEscape("caf\xc3\xa9"), "caf\xc3\xa9");  // UTF-8 passes through
}

}  // namespace
}  // namespace zor
