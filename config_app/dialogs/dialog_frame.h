#pragma once

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QString>

#include "config_app/dialogs/config_dialogs.h"

class QAbstractButton;
class QLabel;
class QLineEdit;

namespace zor {

// Geometry shared by the six dialogs: the background picture's size, its title bar and the row
// of buttons below its separator line.
inline constexpr int kDialogWidth = 478;
inline constexpr int kDialogHeight = 292;
inline constexpr int kDialogTitleHeight = 37;
inline constexpr int kDialogMargin = 24;
inline constexpr int kDialogBodyTop = 52;
inline constexpr int kDialogBodyBottom = 244;
// The capture windows: the prompt and the box with the key.
inline constexpr QRect kDialogPromptRect{kDialogMargin, 60, kDialogWidth - 2 * kDialogMargin, 64};
inline constexpr QRect kDialogKeyBoxRect{64, 148, kDialogWidth - 128, 34};
inline constexpr QRect kDialogOkRect{224, 252, 110, 34};
inline constexpr QRect kDialogCancelRect{344, 252, 110, 34};

// The larger background, for a window with a list.
inline constexpr int kLargeDialogWidth = 640;
inline constexpr int kLargeDialogHeight = 500;
// The row of buttons sits this far above the window's bottom edge, OK and CANCEL at the right.
inline constexpr int kDialogButtonsFromBottom = kDialogHeight - kDialogOkRect.y();
inline constexpr int kDialogOkFromRight = kDialogWidth - kDialogOkRect.x();
inline constexpr int kDialogCancelFromRight = kDialogWidth - kDialogCancelRect.x();

enum class DialogSize { Standard, Large };

// A borderless modal window on the dialog background with its own title bar and OK / CANCEL
// buttons: OK ends with kModalOk, CANCEL, Escape and closing with kModalCancel. It is centred on
// its owner when shown and moved by dragging its background.
class TDialogFrame : public QDialog {
public:
    explicit TDialogFrame(QWidget* owner, DialogSize size = DialogSize::Standard);

    [[nodiscard]] QLabel* LabelTitle() const { return LabelTitle_; }
    [[nodiscard]] QAbstractButton* BtnOK() const { return BtnOK_; }
    [[nodiscard]] QAbstractButton* BtnCancel() const { return BtnCancel_; }

    void reject() override;

protected:
    // An English key, shown translated in the title bar and as the window's title and name.
    void SetTitle(const QString& englishTitle);
    // A text shown as given.
    void SetShownTitle(const QString& title);

    // A text of the window: an English key shown translated, wrapped within `geometry`.
    QLabel* AddLabel(const char* objectName, const char* englishText, const QRect& geometry,
                     Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    // A read-only box named after its label.
    QLineEdit* AddReadOnlyBox(const char* objectName, QLabel* label, const QRect& geometry);
    // Screen readers name `control` by the label's text, in the current language.
    static void NameAfter(QWidget* control, QLabel* label);

    // Tab order: `last` (the last control of the window), then OK, then CANCEL.
    void PutButtonsAfter(QWidget* last);

    // What OK does before the window closes with kModalOk.
    virtual void StoreResult() {}

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void BtnOKClick();
    void CentreOnOwner();

    QLabel* LabelTitle_ = nullptr;
    QAbstractButton* BtnOK_ = nullptr;
    QAbstractButton* BtnCancel_ = nullptr;
    bool dragging_ = false;  // moved by hand where the platform cannot move the window itself
    QPoint dragOffset_;
};

}  // namespace zor
