/*
 * Builds the common frame of the dialogs and turns the ways of leaving it into two modal results.
 * The constructor lays out background, title and buttons; windows built on it add their own
 * controls and then put the buttons last in the tab order. OK runs StoreResult and closes if that
 * succeeds, while CANCEL, Escape and closing end in done(kModalCancel). A drag on the background
 * moves the window, by the window system where possible, otherwise by the mouse handlers through
 * dragging_ and dragOffset_.
 */
#include "config_app/dialogs/dialog_frame.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QWindow>
#include <exception>

#include "config_app/dialogs/picture_button.h"
#include "ui/image_database.h"
#include "ui/shown_text.h"
#include "ui/translation.h"

namespace zor {

namespace {

Q_LOGGING_CATEGORY(lcDialogs, "zor.config.dialogs", QtWarningMsg)

constexpr int kTitleLeft = 16;

}  // namespace

TDialogFrame::TDialogFrame(QWidget* owner, DialogSize size)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint) {
    const bool large = size == DialogSize::Large;
    const int width = large ? kLargeDialogWidth : kDialogWidth;
    const int height = large ? kLargeDialogHeight : kDialogHeight;
    setFixedSize(width, height);
    setModal(true);
    setAttribute(Qt::WA_QuitOnClose, false);  // even as the only window, closing ends nothing

    // Created first, so the siblings that follow are stacked above it. Mouse events pass through
    // it to the window, so a press on the picture reaches the drag handlers.
    auto* background = new QLabel(this);  // owned by the window
    background->setObjectName(QStringLiteral("Background"));
    background->setGeometry(0, 0, width, height);
    background->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPixmap picture;
    ImageDataBase().AssignIMAGE(
        picture, large ? QStringLiteral("dlg-back-large.png") : QStringLiteral("dlg-back.png"),
        QStringLiteral("background"));
    background->setPixmap(picture);
    background->setScaledContents(true);

    LabelTitle_ = new QLabel(this);
    LabelTitle_->setObjectName(QStringLiteral("LabelTitle"));
    LabelTitle_->setGeometry(kTitleLeft, 0, width - 2 * kTitleLeft, kDialogTitleHeight);
    LabelTitle_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont titleFont = LabelTitle_->font();
    titleFont.setBold(true);
    LabelTitle_->setFont(titleFont);

    const auto makeButton = [this](const char* name, const QRect& geometry, const char* caption) {
        auto* button = new TPictureButton(QStringLiteral("ok"), QStringLiteral("buttons"), this);
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(geometry);
        SetTranslatedText(button, "text", QString::fromUtf8(caption));  // also its name
        return button;
    };
    // Measured from the right and bottom edges, so one row suits both sizes: the standard OK
    // stands at 224, 252 and the large one at 640 - 254 = 386, 500 - 40 = 460.
    const int buttonsTop = height - kDialogButtonsFromBottom;
    BtnOK_ = makeButton("BtnOK",
                        QRect(QPoint(width - kDialogOkFromRight, buttonsTop), kDialogOkRect.size()),
                        ZOR_TEXT("OK"));
    BtnCancel_ = makeButton(
        "BtnCancel",
        QRect(QPoint(width - kDialogCancelFromRight, buttonsTop), kDialogCancelRect.size()),
        ZOR_TEXT("CANCEL"));
    connect(BtnOK_, &QAbstractButton::clicked, this, [this] { BtnOKClick(); });
    connect(BtnCancel_, &QAbstractButton::clicked, this, [this] { done(kModalCancel); });
}

// QDialog calls this for Escape and for closing the window. Its own version would end with 0,
// which is neither of the two modal results; done is virtual, so a subclass can still clean up on
// this path.
void TDialogFrame::reject() {
    done(kModalCancel);
}

void TDialogFrame::SetTitle(const QString& englishTitle) {
    SetTranslatedText(LabelTitle_, "text", englishTitle);
    SetTranslatedText(this, "windowTitle", englishTitle);
    SetTranslatedText(this, "accessibleName", englishTitle);
}

void TDialogFrame::SetShownTitle(const QString& title) {
    LabelTitle_->setText(title);
    setWindowTitle(title);
    setAccessibleName(title);
}

QLabel* TDialogFrame::AddLabel(const char* objectName, const char* englishText,
                               const QRect& geometry, Qt::Alignment alignment) {
    auto* label = new QLabel(this);  // owned by the window
    label->setObjectName(QString::fromLatin1(objectName));
    label->setGeometry(geometry);
    label->setAlignment(alignment);
    label->setWordWrap(true);
    SetTranslatedText(label, "text", QString::fromUtf8(englishText));
    return label;
}

QLineEdit* TDialogFrame::AddReadOnlyBox(const char* objectName, QLabel* label,
                                        const QRect& geometry) {
    auto* box = new QLineEdit(this);  // owned by the window
    box->setObjectName(QString::fromLatin1(objectName));
    box->setGeometry(geometry);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignCenter);
    NameAfter(box, label);
    return box;
}

void TDialogFrame::NameAfter(QWidget* control, QLabel* label) {
    label->setBuddy(control);
    SetTranslatedText(control, "accessibleName", TranslateTextProperty(label, "text", false));
}

void TDialogFrame::PutButtonsAfter(QWidget* last) {
    setTabOrder(last, BtnOK_);
    setTabOrder(BtnOK_, BtnCancel_);
}

// StoreResult comes first because done would already report success to the caller. The exception
// is caught here since Qt does not support one passing through its signal and event code.
void TDialogFrame::BtnOKClick() {
    try {
        StoreResult();
        done(kModalOk);
    } catch (const std::exception& error) {
        // The caller keeps its record; the window stays open for another try or CANCEL.
        qCWarning(lcDialogs) << "storing the dialog's result failed:" << error.what();
    }
}

void TDialogFrame::showEvent(QShowEvent* event) {
    // A spontaneous event comes from the window system, as after minimising; centring then would
    // undo the place the user dragged the window to.
    if (!event->spontaneous()) CentreOnOwner();
    QDialog::showEvent(event);
}

void TDialogFrame::keyPressEvent(QKeyEvent* event) {
    // Enter presses the button that has the focus; there is no default button.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (auto* button = qobject_cast<QAbstractButton*>(focusWidget()); enter && button != nullptr) {
        event->accept();
        button->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Uses the owner's top-level window, since the owner may be a child widget, and falls back to the
// primary screen; with neither the position is left alone. For a frame of 1000 by 700 at (100,
// 100) the centre is (599, 449), and a 478 by 292 window is placed at (361, 304).
void TDialogFrame::CentreOnOwner() {
    QRect area;
    if (const QWidget* owner = parentWidget()) {
        area = owner->window()->frameGeometry();
    } else if (const QScreen* screen = QApplication::primaryScreen()) {
        area = screen->availableGeometry();
    }
    if (!area.isValid()) return;
    QRect placed(QPoint(), size());
    placed.moveCenter(area.center());
    move(placed.topLeft());
}

void TDialogFrame::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QDialog::mousePressEvent(event);
        return;
    }
    event->accept();
    // When the window system takes over the move, dragging_ stays false and the move handler does
    // nothing of its own.
    if (QWindow* window = windowHandle(); window != nullptr && window->startSystemMove()) return;
    dragging_ = true;
    // The pointer keeps its place within the window during the drag: pressed at (500, 300) with
    // the window at (400, 280) the offset is (100, 20), so the pointer at (520, 310) moves the
    // window to (420, 290).
    dragOffset_ = event->globalPosition().toPoint() - pos();
}

void TDialogFrame::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) {
        QDialog::mouseMoveEvent(event);
        return;
    }
    event->accept();
    move(event->globalPosition().toPoint() - dragOffset_);
}

void TDialogFrame::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) dragging_ = false;
    QDialog::mouseReleaseEvent(event);
}

}  // namespace zor
