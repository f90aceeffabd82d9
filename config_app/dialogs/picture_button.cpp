/*
 * Paints a button in layers: the picture for its state, a focus ring, then the caption.
 * CaptionFits measures with the same font choice and margins as paintEvent, so its answer matches
 * what is drawn; a change to one must be made in both.
 */
#include "config_app/dialogs/picture_button.h"

#include <QFontMetrics>
#include <QPainter>

#include "ui/fitting_caption.h"
#include "ui/image_database.h"

namespace zor {

namespace {

constexpr int kFocusInset = 2;
constexpr int kCaptionMargin = 6;  // the pictures' marks at either end
constexpr qreal kCornerRadius = 4;

}  // namespace

TPictureButton::TPictureButton(const QString& pictureStem, const QString& group, QWidget* parent)
    : QAbstractButton(parent) {
    TImageDataBase& images = ImageDataBase();
    images.AssignIMAGE(normal_, pictureStem + QStringLiteral("-1.png"), group);
    images.AssignIMAGE(hot_, pictureStem + QStringLiteral("-2.png"), group);
    images.AssignIMAGE(down_, pictureStem + QStringLiteral("-3.png"), group);
    setAttribute(Qt::WA_Hover);  // repaint when the pointer comes and goes
    setCursor(Qt::PointingHandCursor);
}

QSize TPictureButton::sizeHint() const {
    return normal_.isNull() ? QAbstractButton::sizeHint() : normal_.size();
}

void TPictureButton::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Pressed wins over hovered, since the pointer is usually over a pressed button as well.
    const QPixmap& picture = isDown() ? down_ : (underMouse() ? hot_ : normal_);
    if (!picture.isNull()) {
        painter.drawPixmap(rect(), picture);
    } else if (!normal_.isNull()) {
        // A missing hot or down picture falls back to the normal one, so hovering or pressing does
        // not switch the button to the plain frame.
        painter.drawPixmap(rect(), normal_);
    } else {
        painter.setPen(palette().color(QPalette::Mid));
        painter.setBrush(palette().color(QPalette::Button));
        // The half pixel puts the one-pixel outline on pixel centres, which keeps it sharp under
        // antialiasing.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius,
                                kCornerRadius);
    }
    if (hasFocus()) {
        painter.setPen(palette().color(QPalette::Highlight));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(
            QRectF(rect()).adjusted(kFocusInset, kFocusInset, -kFocusInset, -kFocusInset),
            kCornerRadius, kCornerRadius);
    }
    painter.setPen(palette().color(QPalette::ButtonText));
    // A button 110 wide leaves 110 - 12 = 98 for the caption. The ellipsis covers a text still too
    // wide in the fitted font.
    const QFont captionFont = FittingFont(font(), text(), width() - 2 * kCaptionMargin);
    painter.setFont(captionFont);
    painter.drawText(
        rect().adjusted(kCaptionMargin, 0, -kCaptionMargin, 0), Qt::AlignCenter,
        QFontMetrics(captionFont).elidedText(text(), Qt::ElideRight, width() - 2 * kCaptionMargin));
}

bool TPictureButton::CaptionFits() const {
    const int room = width() - 2 * kCaptionMargin;
    return QFontMetrics(FittingFont(font(), text(), room)).horizontalAdvance(text()) <= room;
}

}  // namespace zor
