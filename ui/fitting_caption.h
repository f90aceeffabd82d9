#pragma once

#include <QFont>
#include <QString>

namespace zor {

// `font`, made smaller in steps down to 70 % of its size until `text` fits `room` pixels: a long
// translation is read whole, a little smaller, instead of cut. A pixel-sized font stays.
[[nodiscard]] QFont FittingFont(QFont font, const QString& text, int room);

// A control that draws its caption itself and can tell whether it fits whole.
class ICaptionFit {
public:
    virtual ~ICaptionFit() = default;
    [[nodiscard]] virtual bool CaptionFits() const = 0;
};

}  // namespace zor
