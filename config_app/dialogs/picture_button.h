#pragma once

#include <QAbstractButton>
#include <QPixmap>
#include <QString>

#include "ui/fitting_caption.h"

namespace zor {

// A button drawn from three pictures (normal, hot, down) of the image database with its caption
// on top; without the pictures it draws a plain frame.
class TPictureButton final : public QAbstractButton, public ICaptionFit {
public:
    // `pictureStem` + "-1.png" / "-2.png" / "-3.png" in `group`.
    TPictureButton(const QString& pictureStem, const QString& group, QWidget* parent);

    [[nodiscard]] QSize sizeHint() const override;
    // The caption is drawn smaller where it would not fit whole.
    [[nodiscard]] bool CaptionFits() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap normal_;
    QPixmap hot_;
    QPixmap down_;
};

}  // namespace zor
