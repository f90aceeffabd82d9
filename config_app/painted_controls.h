#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>

#include "ui/fitting_caption.h"

namespace zor {

// A button drawn from its normal, hot and down pictures with its caption on top. Without
// pictures it draws a plain face in the house colours. A checkable one shows the down picture
// while checked. `Style` names the DPI level look ("MYDPIBTN", "MYDPIBTNA",
// "MYDPIBTNCURRENTA").
class PictureButton final : public QAbstractButton, public ICaptionFit {
public:
    explicit PictureButton(const QString& caption, QWidget* parent = nullptr);

    void SetPictures(const QPixmap& normal, const QPixmap& hot, const QPixmap& down);
    void SetStyleName(const QString& style);
    [[nodiscard]] const QString& StyleName() const { return style_; }
    // Room kept free of the caption at the left and right (marks drawn in the pictures).
    void SetCaptionMargins(int left, int right) {
        captionLeft_ = left;
        captionRight_ = right;
    }

    [[nodiscard]] QSize sizeHint() const override;
    // The caption's font: the control's own, made smaller (down to a limit) until the caption
    // fits between the margins, so a long translation is read whole instead of cut.
    [[nodiscard]] QFont CaptionFont() const;
    // The caption fits whole at that font.
    [[nodiscard]] bool CaptionFits() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QPixmap normal_;
    QPixmap hot_;
    QPixmap down_;
    QString style_;
    bool hovered_ = false;
    int captionLeft_ = 6;
    int captionRight_ = 6;
};

// One colour swatch of the LIGHT page: a filled square that is pressed like a button.
class ColorSwatch final : public QAbstractButton {
public:
    ColorSwatch(const QColor& colour, QWidget* parent = nullptr);
    [[nodiscard]] const QColor& Colour() const { return colour_; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_;
};

// The glow of the LED colour behind the mouse picture of the LIGHT page.
class LedGlow final : public QWidget {
public:
    explicit LedGlow(QWidget* parent = nullptr) : QWidget(parent) {}
    void SetColour(const QColor& colour);
    [[nodiscard]] const QColor& Colour() const { return colour_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_;
};

}  // namespace zor
