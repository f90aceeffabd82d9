#include "ui/fitting_caption.h"

#include <QFontMetrics>

namespace zor {

QFont FittingFont(QFont font, const QString& text, int room) {
    constexpr double kSmallest = 0.7;  // of the font's own size; smaller is hard to read
    constexpr double kStep = 0.5;
    const double own = font.pointSizeF();
    if (own <= 0) return font;
    for (double size = own; size >= own * kSmallest; size -= kStep) {
        font.setPointSizeF(size);
        if (QFontMetrics(font).size(Qt::TextShowMnemonic, text).width() <= room) break;
    }
    return font;
}

}  // namespace zor
