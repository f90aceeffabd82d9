// The main form as the About window.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <chrono>

#include "monitor_app/tzormonmain.h"
#include "ui/pictures.h"
#include "ui/shown_text.h"
#include "ui/translation.h"

namespace zor {

namespace {

constexpr int kLabelTop = 40;
constexpr int kLabelStep = 34;
constexpr int kLabelHeight = 26;
constexpr int kHeadingPadding = 20;
constexpr int kItemPadding = 25;
constexpr int kOkLeft = 208;
constexpr int kOkTop = 325;
constexpr int kOkWidth = 88;
constexpr int kOkHeight = 30;
constexpr int kGoWebSize = 32;
constexpr std::chrono::milliseconds kAboutSettle{50};

[[nodiscard]] QString PicturePath(const std::filesystem::path& programFolder,
                                  const char* relative) {
    return QString::fromStdString(PictureFile(programFolder, relative).string());
}

}  // namespace

void TZORMONMAIN::BuildAboutWindow() {
    setFixedSize(kAboutWidth, kAboutHeight);
    setAttribute(Qt::WA_QuitOnClose, false);  // hiding or closing the About window ends nothing
    setWindowFlag(Qt::Tool, true);            // no taskbar button
    if (const QScreen* screen = QApplication::primaryScreen()) {
        move(screen->geometry().center() - rect().center());
    }
}

// Filled on first show: its pictures and fonts would stay resident in a monitor that is rarely
// asked for its About window.
void TZORMONMAIN::BuildAboutContents() {
    if (BtnOK != nullptr) return;
    auto* background = new QLabel(this);  // owned by the form
    background->setGeometry(0, 0, kAboutWidth, kAboutHeight);
    background->setPixmap(QPixmap(PicturePath(s_.programFolder, "background/about-back.png")));
    background->setScaledContents(true);

    struct Line {
        const char* text;
        int padding;
        bool bold;
    };
    const Line lines[] = {
        {ZOR_TEXT("Hardware & Software Information:"), kHeadingPadding, true},
        {ZOR_TEXT("Hardware Core:1.00.00"), kItemPadding, false},
        {ZOR_TEXT("Software Core:1.00.00"), kItemPadding, false},
        {ZOR_TEXT("Software Update Website:"), kHeadingPadding, true},
    };
    int top = kLabelTop;
    for (const Line& line : lines) {
        auto* label = new QLabel(this);
        label->setGeometry(line.padding, top, kAboutWidth - 2 * line.padding, kLabelHeight);
        QFont font = label->font();
        font.setBold(line.bold);
        label->setFont(font);
        SetTranslatedText(label, "text", QString::fromUtf8(line.text));
        top += kLabelStep;
    }
    TextWeb = new QLabel(QString::fromUtf8(kUpdateWebAddress), this);
    TextWeb->setObjectName(QStringLiteral("TextWeb"));
    TextWeb->setGeometry(kItemPadding, top, kAboutWidth - 2 * kItemPadding, kLabelHeight);
    TextWeb->setTextInteractionFlags(Qt::TextSelectableByMouse);
    top += kLabelStep;

    BtnGoWeb = new QPushButton(this);
    BtnGoWeb->setObjectName(QStringLiteral("BtnGoWeb"));
    BtnGoWeb->setGeometry(kItemPadding, top, kGoWebSize, kGoWebSize);
    BtnGoWeb->setIcon(QIcon(PicturePath(s_.programFolder, "icons/zor.png")));
    BtnGoWeb->setIconSize(QSize(kGoWebSize, kGoWebSize));
    BtnGoWeb->setFlat(true);
    BtnGoWeb->setCursor(Qt::PointingHandCursor);
    connect(BtnGoWeb, &QPushButton::clicked, this,
            [this] { RunGuarded("update page", [this] { BtnGoWebClick(); }); });

    BtnOK = new QPushButton(this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setGeometry(kOkLeft, kOkTop, kOkWidth, kOkHeight);
    SetTranslatedText(BtnOK, "text", QStringLiteral(ZOR_TEXT("OK")));
    connect(BtnOK, &QPushButton::clicked, this,
            [this] { RunGuarded("ok", [this] { BtnOKClick(); }); });
}

QString TZORMONMAIN::WebAddress() const {
    return TextWeb != nullptr ? TextWeb->text() : QString::fromUtf8(kUpdateWebAddress);
}

void TZORMONMAIN::About1Click() {
    BuildAboutContents();
    show();
    QApplication::processEvents();
    QThread::msleep(static_cast<unsigned long>(kAboutSettle.count()));
    raise();
    activateWindow();
}

void TZORMONMAIN::BtnOKClick() {
    hide();
}

void TZORMONMAIN::BtnGoWebClick() {
    (void)s_.shell.OpenAddress(WebAddress().toStdString());
}

}  // namespace zor
