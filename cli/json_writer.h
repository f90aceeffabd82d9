#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zor {

// A small streaming JSON writer: commas and nesting are tracked, strings escaped.
class JsonWriter {
public:
    JsonWriter& BeginObject();
    JsonWriter& EndObject();
    JsonWriter& BeginArray();
    JsonWriter& EndArray();
    JsonWriter& Key(std::string_view key);
    JsonWriter& Value(std::string_view text);
    JsonWriter& Value(const char* text) { return Value(std::string_view(text)); }
    JsonWriter& Value(std::int64_t number);
    JsonWriter& Value(int number) { return Value(static_cast<std::int64_t>(number)); }
    JsonWriter& Value(bool flag);
    JsonWriter& Null();

    [[nodiscard]] const std::string& Text() const { return out_; }

private:
    void BeforeValue();
    std::string out_;
    std::vector<bool> first_;  // per open container: no element written yet
    bool afterKey_ = false;
};

[[nodiscard]] std::string JsonEscape(std::string_view text);

}  // namespace zor
