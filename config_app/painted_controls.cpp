/*
 * Draws a captioned button, a colour square and a round glow by hand with QPainter. The setters
 * and hover handlers here store state and request a repaint; the paint handlers turn that state
 * into pixels later. The button's painting and its fit check take the caption font from the same
 * routine, so both judge the caption at the same size.
 */
#include "config_app/painted_controls.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QRadialGradient>

namespace zor {

namespace {

const QColor kFace(0x1e, 0x24, 0x2c);
const QColor kFaceHot(0x28, 0x30, 0x3a);
const QColor kFaceDown(0x0a, 0x3d, 0x4a);
const QColor kEdge(0x3a, 0x44, 0x50);
const QColor kAccent(0x00, 0xd4, 0xff);
const QColor kText(0xe6, 0xed, 0xf3);
const QColor kDisabledText(0x5b, 0x65, 0x72);
constexpr int kCornerRadius = 4;
constexpr int kCaptionPadding = 6;

}  // namespace

PictureButton::PictureButton(const QString& caption, QWidget* parent) : QAbstractButton(parent) {
    setText(caption);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void PictureButton::SetPictures(const QPixmap& normal, const QPixmap& hot, const QPixmap& down) {
    normal_ = normal;
    hot_ = hot;
    down_ = down;
    update();
}

void PictureButton::SetStyleName(const QString& style) {
    style_ = style;
    update();
}

QSize PictureButton::sizeHint() const {
    // The hint is in logical pixels: a 200x60 picture with a device pixel ratio of 2 gives 100x30.
    if (!normal_.isNull()) return normal_.deviceIndependentSize().toSize();
    const QSize text = fontMetrics().size(Qt::TextSingleLine, this->text());
    // Adds 20 to the width and 12 to the height, so a 50x14 text asks for 70x26.
    return text + QSize(2 * kCaptionPadding + 8, 2 * kCaptionPadding);
}

void PictureButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
}

void PictureButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const bool down = isDown() || isChecked();
    // Down or checked wins over hover, so a checked button does not change its picture under the
    // pointer.
    const QPixmap& picture = down ? down_ : (hovered_ ? hot_ : normal_);
    QColor face = down ? kFaceDown : (hovered_ ? kFaceHot : kFace);
    QColor edge = (down || hovered_ || hasFocus()) ? kAccent : kEdge;
    // The DPI level looks: off (pressed) is dim, on is plain, the current level is lit.
    if (style_ == QLatin1String("MYDPIBTNCURRENTA")) {
        face = kFaceDown;
        edge = kAccent;
    } else if (style_ == QLatin1String("MYDPIBTN")) {
        face = kFace.darker(130);
        edge = kEdge;
    }
    // Any non-empty style turns the pictures off, including names that match neither branch above;
    // those keep the face and edge chosen from the button's state. A null picture sends just its
    // own state to the painted face.
    if (!picture.isNull() && style_.isEmpty()) {
        painter.drawPixmap(rect(), picture);
        if (hasFocus()) {
            painter.setPen(QPen(kAccent, 1));
            painter.setBrush(Qt::NoBrush);
            // The half-pixel inset centres the 1-wide pen on whole pixels, which keeps the outline
            // sharp and inside the widget.
            painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius,
                                    kCornerRadius);
        }
    } else {
        painter.setPen(QPen(edge, 1));
        painter.setBrush(face);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius,
                                kCornerRadius);
    }
    if (text().isEmpty()) return;
    // Later assignments win: a checked "MYDPIBTN" gets the dim caption, not the accent one, and a
    // disabled button is dim in every style.
    QColor caption = down ? kAccent : kText;
    if (style_ == QLatin1String("MYDPIBTN")) caption = kDisabledText;
    if (!isEnabled()) caption = kDisabledText;
    painter.setPen(caption);
    const QFont captionFont = CaptionFont();
    painter.setFont(captionFont);
    // These margins must match those in CaptionFont and CaptionFits, or the font is fitted to a
    // different width than the one drawn into. At width 100 with margins of 6 and 6 the caption
    // has 88.
    const QRect area = rect().adjusted(captionLeft_, 0, -captionRight_, 0);
    // Cut only where even the smallest font is too wide.
    const QString shown =
        QFontMetrics(captionFont)
            .elidedText(text(), Qt::ElideRight, area.width(), Qt::TextShowMnemonic);
    painter.drawText(area, Qt::AlignCenter | Qt::TextShowMnemonic, shown);
}

QFont PictureButton::CaptionFont() const {
    return FittingFont(font(), text(), width() - captionLeft_ - captionRight_);
}

bool PictureButton::CaptionFits() const {
    const int room = width() - captionLeft_ - captionRight_;
    // Measured with the same mnemonic flag as the drawing, so an ampersand marking a shortcut
    // takes no width in either.
    return QFontMetrics(CaptionFont()).size(Qt::TextShowMnemonic, text()).width() <= room;
}

ColorSwatch::ColorSwatch(const QColor& colour, QWidget* parent)
    : QAbstractButton(parent), colour_(colour) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

QSize ColorSwatch::sizeHint() const {
    constexpr int kSide = 22;
    return {kSide, kSide};
}

void ColorSwatch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool lit = isDown() || underMouse() || hasFocus();
    painter.setPen(QPen(lit ? kAccent : kEdge, lit ? 2 : 1));
    painter.setBrush(colour_);
    // A 2-wide pen reaches 1 to each side of its path, so this inset keeps the lit outline within
    // the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 3, 3);
}

void LedGlow::SetColour(const QColor& colour) {
    colour_ = colour;
    update();
}

void LedGlow::paintEvent(QPaintEvent*) {
    // A default-constructed QColor is invalid, so nothing is drawn until a colour is set.
    if (!colour_.isValid()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient glow(QRectF(rect()).center(), width() / 2.0);
    QColor inner = colour_;
    inner.setAlpha(150);
    QColor outer = colour_;
    outer.setAlpha(0);
    // Flat up to 0.55 of the radius, then fading out: at width 200 the alpha stays 150 for 55
    // pixels from the centre and reaches 0 at 100.
    glow.setColorAt(0.0, inner);
    glow.setColorAt(0.55, inner);
    glow.setColorAt(1.0, outer);
    painter.setPen(Qt::NoPen);
    painter.setBrush(glow);
    painter.drawEllipse(rect());
}

}  // namespace zor
