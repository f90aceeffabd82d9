#pragma once

#include <QLabel>
#include <QRect>
#include <QString>

#include "ui/translation.h"

namespace zor {

// A label of a page that keeps its English text translated.
inline QLabel* AddCaption(QWidget* page, const char* english, const QRect& geometry) {
    auto* label = new QLabel(page);
    SetTranslatedText(label, "text", QString::fromUtf8(english));
    label->setGeometry(geometry);
    return label;
}

}  // namespace zor
