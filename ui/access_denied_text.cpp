/*
 * Translates each sentence while it still holds %1, so the dictionary keys match the English
 * literals.
 */
#include "ui/access_denied_text.h"

#include <QString>

#include "ui/translation.h"

namespace zor {

std::string TranslatedAccessDeniedText(const std::string& path) {
    return AccessDeniedText(
        path, [](const char* key) { return Translate(QString::fromUtf8(key)).toStdString(); });
}

}  // namespace zor
