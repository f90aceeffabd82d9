#pragma once

#include <QString>
#include <string_view>

namespace zor {

// A UTF-8 text of the core (names, constant texts) as a QString.
[[nodiscard]] inline QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace zor
