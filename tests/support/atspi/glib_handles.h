#pragma once

// RAII for what libatspi hands out: GObject references, GError, g_malloc'ed strings, GArray.
#include <glib-object.h>

#include <memory>
#include <string>

namespace zor::test::atspi {

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

// Pass Out() where libatspi takes a GError**.
class ErrorHolder {
public:
    [[nodiscard]] GError** Out() { return &raw_; }
    ~ErrorHolder() {
        if (raw_ != nullptr) g_error_free(raw_);
    }
    ErrorHolder() = default;
    ErrorHolder(const ErrorHolder&) = delete;
    ErrorHolder& operator=(const ErrorHolder&) = delete;

    [[nodiscard]] bool Set() const { return raw_ != nullptr; }
    [[nodiscard]] std::string Text() const { return raw_ != nullptr ? raw_->message : ""; }

private:
    GError* raw_ = nullptr;
};

struct GFree {
    void operator()(gpointer memory) const { g_free(memory); }
};
// Takes over a g_malloc'ed string; empty for null.
[[nodiscard]] inline std::string TakeString(gchar* text) {
    const std::unique_ptr<gchar, GFree> owned(text);
    return owned ? std::string(owned.get()) : std::string();
}

struct GArrayUnref {
    void operator()(GArray* array) const { g_array_unref(array); }
};
using ArrayPtr = std::unique_ptr<GArray, GArrayUnref>;

}  // namespace zor::test::atspi
