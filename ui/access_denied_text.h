#pragma once

#include <functional>
#include <string>

#include "device/hidraw_backend.h"
#include "ui/shown_text.h"

namespace zor {

// Told instead of "no mouse" when the mouse is there but this user may not open it. %1 is the
// node in the first sentence and the rule file in the second. The texts are kept short: a
// shown text is one unbroken literal, and the fix names what the package installs.
inline constexpr const char* kAccessDeniedNodeText =
    ZOR_TEXT("THIS USER MAY NOT OPEN THE MOUSE AT %1.");
inline constexpr const char* kAccessDeniedFixText =
    ZOR_TEXT("INSTALL THE UDEV RULE %1 AND PLUG THE MOUSE IN AGAIN.");
inline constexpr const char* kUdevRuleFile = "70-zor.rules";

// Maps an English key to the text shown; none shows English.
using TextTranslator = std::function<std::string(const char* englishKey)>;

// The message for the refused collection at `path`, naming its node (without "#colNN").
// Header-only: zorctl prints it without linking the widget library.
[[nodiscard]] inline std::string AccessDeniedText(const std::string& path,
                                                  const TextTranslator& translate = {}) {
    const auto sentence = [&](const char* key, const std::string& value) {
        std::string text = translate ? translate(key) : std::string(key);
        if (const auto at = text.find("%1"); at != std::string::npos) text.replace(at, 2, value);
        return text;
    };
    return sentence(kAccessDeniedNodeText, HidrawNodeOf(path)) + ' ' +
           sentence(kAccessDeniedFixText, kUdevRuleFile);
}

// The same through the current dictionary (ui/translation.h).
[[nodiscard]] std::string TranslatedAccessDeniedText(const std::string& path);

}  // namespace zor
