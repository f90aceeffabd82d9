#include "config_app/dialogs/tfrm_fire.h"

#include <QLabel>
#include <QSpinBox>

#include "ui/shown_text.h"

namespace zor {

namespace {

constexpr int kLabelLeft = 48;
constexpr int kLabelWidth = 210;
constexpr int kBoxLeft = 270;
constexpr int kBoxWidth = 130;
constexpr int kRowHeight = 34;
constexpr int kFireTop = 88;
constexpr int kDelayTop = 152;

}  // namespace

TFrmFire::TFrmFire(QWidget* owner, const TFIREKEYINFO& fire)
    : TDialogFrame(owner), FFireKeyInfo(fire) {
    setObjectName(QStringLiteral("TFrmFire"));
    SetTitle(QStringLiteral(ZOR_TEXT("FIRE SETTINGS")));
    const auto addRow = [this](const char* labelName, const char* caption, const char* boxName,
                               int top) {
        QLabel* label =
            AddLabel(labelName, caption, QRect(kLabelLeft, top, kLabelWidth, kRowHeight),
                     Qt::AlignRight | Qt::AlignVCenter);
        auto* box = new QSpinBox(this);  // owned by the window
        box->setObjectName(QString::fromLatin1(boxName));
        box->setGeometry(kBoxLeft, top, kBoxWidth, kRowHeight);
        box->setRange(kFireMinimum, kFireMaximum);
        NameAfter(box, label);
        return box;
    };
    NumBoxFire_ = addRow("LabelFire", ZOR_TEXT("FIRE(TIMES):"), "NumBoxFire", kFireTop);
    NumboxDelay_ = addRow("LabelDelay", ZOR_TEXT("DELAY(MS):"), "NumboxDelay", kDelayTop);
    setTabOrder(NumBoxFire_, NumboxDelay_);
    PutButtonsAfter(NumboxDelay_);
    const bool stored = fire.nLoopCount != 0;
    NumBoxFire_->setValue(stored ? fire.nLoopCount : kFireDefaultTimes);
    NumboxDelay_->setValue(stored ? fire.DelyValue : kFireDefaultDelayMs);
}

void TFrmFire::StoreResult() {
    FFireKeyInfo.nLoopCount = static_cast<std::uint16_t>(NumBoxFire_->value());
    FFireKeyInfo.DelyValue = static_cast<std::uint16_t>(NumboxDelay_->value());
}

}  // namespace zor
