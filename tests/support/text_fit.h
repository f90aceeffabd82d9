// Every visible text below a widget fits its control whole: for tests of windows in each
// language. Header only: for test programs that link Qt Widgets.
#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QWidget>
#include <string>
#include <vector>

#include "ui/fitting_caption.h"

namespace zor::test {

// "objectName: text" of each visible control whose text does not fit it.
[[nodiscard]] inline std::vector<std::string> CutTexts(const QWidget& root) {
    std::vector<std::string> cut;
    for (const QWidget* control : root.findChildren<QWidget*>()) {
        if (!control->isVisible()) continue;
        bool fits = true;
        QString text;
        if (const auto* drawn = dynamic_cast<const ICaptionFit*>(control)) {
            text = static_cast<const QAbstractButton*>(control)->text();
            fits = text.isEmpty() || drawn->CaptionFits();
        } else if (qobject_cast<const QRadioButton*>(control) != nullptr ||
                   qobject_cast<const QCheckBox*>(control) != nullptr) {
            text = static_cast<const QAbstractButton*>(control)->text();
            fits = text.isEmpty() || control->sizeHint().width() <= control->width();
        } else if (const auto* label = qobject_cast<const QLabel*>(control)) {
            text = label->text();
            if (text.isEmpty() || !label->pixmap().isNull()) continue;
            const QRect room = label->contentsRect();
            fits = label->wordWrap() ? label->heightForWidth(room.width()) <= room.height()
                                     : label->fontMetrics().horizontalAdvance(text) <= room.width();
        }
        if (!fits) cut.push_back(control->objectName().toStdString() + ": " + text.toStdString());
    }
    return cut;
}

}  // namespace zor::test
