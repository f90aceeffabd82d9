// The GENERAL page: the mouse from the front and the side with the 18 button controls and the
// function menu, the pointer sliders and the polling rate.
#include <QButtonGroup>
#include <QCursor>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

#include "config_app/button_captions.h"
#include "config_app/page_caption.h"
#include "config_app/painted_controls.h"
#include "config_app/tzorcfgmain.h"
#include "config_core/settings_rules.h"
#include "profile/function_table.h"
#include "profile/wide_text.h"
#include "ui/shown_text.h"
#include "ui/translation.h"

namespace zor {

namespace {

constexpr int kPageWidth = 640;
constexpr int kCaptionLeft = 10;   // beside the picture's left mark
constexpr int kCaptionRight = 22;  // beside its menu arrow
constexpr int kPicture = 300;
constexpr int kPictureLeft = 170;
constexpr int kPictureTop = 36;
constexpr int kControlWidth = 150;
constexpr int kControlHeight = 28;
constexpr int kRightColumn = 482;
constexpr int kFrontButtons = 6;
constexpr int kSideStep = 34;
constexpr int kSliderWidth = 290;
constexpr int kSecondColumn = 330;
constexpr int kMacroMenuIndex = 10;
constexpr std::int32_t kMacroManagerItem = 1101;

// Front controls beside the picture: left column first, top to bottom.
constexpr std::array<QPoint, kFrontButtons> kFrontPlaces{
    {{8, 70}, {kRightColumn, 70}, {8, 150}, {kRightColumn, 150}, {8, 230}, {kRightColumn, 230}}};

}  // namespace

void TZORCFGMAIN::BuildGeneralPage(QWidget* page) {
    QFont viewFont(QStringLiteral("Futura Std Medium"), 11);
    viewFont.setBold(true);
    viewFont.setItalic(true);
    BTNFrontView = new PictureButton(QString(), page);
    BTNFrontView->setObjectName(QStringLiteral("BTNFrontView"));
    SetTranslatedText(BTNFrontView, "text", QStringLiteral(ZOR_TEXT("FRONT")));
    BTNSIDEVIEW = new PictureButton(QString(), page);
    BTNSIDEVIEW->setObjectName(QStringLiteral("BTNSIDEVIEW"));
    SetTranslatedText(BTNSIDEVIEW, "text", QStringLiteral(ZOR_TEXT("SIDE")));
    for (PictureButton* view : {BTNFrontView, BTNSIDEVIEW}) {
        view->setCheckable(true);
        view->setFont(viewFont);
    }
    BTNFrontView->setGeometry(8, 4, 110, 28);
    BTNSIDEVIEW->setGeometry(126, 4, 110, 28);
    // Like the tabs: the state the user set, by pointer, keyboard or accessible Toggle.
    connect(BTNFrontView, &QAbstractButton::toggled, this, [this] {
        if (!refreshing_) ShowFrontView(true);
    });
    connect(BTNSIDEVIEW, &QAbstractButton::toggled, this, [this] {
        if (!refreshing_) ShowFrontView(false);
    });

    frontPicture_ = new QLabel(page);
    frontPicture_->setObjectName(QStringLiteral("ImageFront"));
    sidePicture_ = new QLabel(page);
    sidePicture_->setObjectName(QStringLiteral("ImageSide"));
    for (QLabel* picture : {frontPicture_, sidePicture_}) {
        picture->setGeometry(kPictureLeft, kPictureTop, kPicture, kPicture);
        picture->setScaledContents(true);
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    BuildButtonControls(page);

    // Pointer settings.
    const auto slider = [this, page](QSlider*& track, const char* name, const char* label,
                                     QPoint at, int minimum, int maximum) {
        AddCaption(page, label, QRect(at, QSize(kSliderWidth, 20)));
        track = new QSlider(Qt::Horizontal, page);
        track->setObjectName(QString::fromLatin1(name));
        track->setRange(minimum, maximum);
        track->setSingleStep(1);
        track->setPageStep(1);
        track->setGeometry(at.x(), at.y() + 22, kSliderWidth, 20);
        SetTranslatedText(track, "accessibleName", QString::fromUtf8(label));
        QSlider* self = track;
        connect(track, &QSlider::valueChanged, this, [this, self] {
            RunGuarded("slider", [this, self] { TrackScrollSpeedChange(self); });
        });
    };
    slider(TrackAccele, "TrackAccele", ZOR_TEXT("ACCELERATION"), {8, 346}, kAccelerationMin,
           kAccelerationMax);
    slider(TrackPointSpeed, "TrackPointSpeed", ZOR_TEXT("POINTER SPEED"), {kSecondColumn, 346},
           kPointerSpeedMin, kPointerSpeedMax);
    slider(TrackScrollSpeed, "TrackScrollSpeed", ZOR_TEXT("SCROLL SPEED"), {8, 398}, kWheelLinesMin,
           kWheelLinesMax);
    slider(TrackMouseDBClick, "TrackMouseDBClick", ZOR_TEXT("DOUBLE CLICK SPEED"),
           {kSecondColumn, 398}, kDoubleClickMin, kDoubleClickMax);

    AddCaption(page, ZOR_TEXT("POLLING RATE"), QRect(8, 450, 300, 20));
    auto* polling = new QButtonGroup(page);
    polling->setObjectName(QStringLiteral("RadioPolling"));
    const char* rates[] = {ZOR_TEXT("125HZ"), ZOR_TEXT("250HZ"), ZOR_TEXT("500HZ"),
                           ZOR_TEXT("1000HZ")};
    const char* names[] = {"Radio125", "Radio250", "Radio500", "Radio1000"};
    for (int tag = 0; tag < 4; ++tag) {
        auto* radio = new QRadioButton(page);
        radio->setObjectName(QString::fromLatin1(names[tag]));
        SetTranslatedText(radio, "text", QString::fromUtf8(rates[tag]));
        radio->setGeometry(8 + tag * 110, 474, 104, 24);
        polling->addButton(radio, tag);
        connect(radio, &QRadioButton::toggled, this, [this, tag](bool on) {
            if (on) RunGuarded("polling", [this, tag] { Radio125Change(tag); });
        });
        pollingRadios_[static_cast<std::size_t>(tag)] = radio;
    }
}

void TZORCFGMAIN::BuildButtonControls(QWidget* page) {
    QFont font(QStringLiteral("Myriad Pro"));
    font.setBold(true);
    // Only as tall as the picture: above it lie FRONT and SIDE, which a wider holder would take
    // every click from.
    frontButtons_ = new QWidget(page);
    frontButtons_->setGeometry(0, kPictureTop, kPageWidth, kPicture);
    frontButtons_->setAttribute(Qt::WA_TranslucentBackground);

    sideList_ = new QScrollArea(page);
    sideList_->setObjectName(QStringLiteral("SideButtonList"));
    sideList_->setGeometry(kRightColumn - 4, 40, kControlWidth + 8, 262);
    sideList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sideList_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sideList_->setFrameShape(QFrame::NoFrame);
    SetTranslatedText(sideList_, "accessibleName", QStringLiteral(ZOR_TEXT("SIDE BUTTONS")));
    auto* sideContent = new QWidget;
    sideContent->setFixedSize(kControlWidth + 8, (kButtonControls - kFrontButtons) * kSideStep);
    sideList_->setWidget(sideContent);

    for (int i = 0; i < kButtonControls; ++i) {
        const bool front = i < kFrontButtons;
        auto* control = new PictureButton(QString(), front ? frontButtons_ : sideContent);
        // The ninth control keeps the name it was designed with.
        control->setObjectName(i == 8 ? QStringLiteral("Btnset9")
                                      : QStringLiteral("BtnSet%1").arg(i + 1));
        control->setFont(font);
        control->SetCaptionMargins(kCaptionLeft, kCaptionRight);
        if (front) {
            control->setGeometry(QRect(kFrontPlaces[static_cast<std::size_t>(i)] -
                                           QPoint(0, kPictureTop),
                                       QSize(kControlWidth, kControlHeight)));
        } else {
            control->setGeometry(4, (i - kFrontButtons) * kSideStep + 3, kControlWidth,
                                 kControlHeight);
        }
        SetTranslatedText(control, "accessibleDescription", QStringLiteral("BUTTON %1").arg(i + 1));
        connect(control, &QAbstractButton::clicked, this,
                [this, i] { RunGuarded("button", [this, i] { BtnSet1Click(i); }); });
        buttonControls_[static_cast<std::size_t>(i)] = control;
    }

    constexpr int kScrollStep = 28;
    sideUp_ = new PictureButton(QStringLiteral("▲"), page);
    sideUp_->setObjectName(QStringLiteral("BtnSideUp"));
    SetTranslatedText(sideUp_, "accessibleName", QStringLiteral(ZOR_TEXT("SCROLL UP")));
    sideUp_->setGeometry(kRightColumn, 306, 72, 24);
    connect(sideUp_, &QAbstractButton::clicked, this, [this] { ScrollSideButtons(-kScrollStep); });
    sideDown_ = new PictureButton(QStringLiteral("▼"), page);
    sideDown_->setObjectName(QStringLiteral("BtnSideDown"));
    SetTranslatedText(sideDown_, "accessibleName", QStringLiteral(ZOR_TEXT("SCROLL DOWN")));
    sideDown_->setGeometry(kRightColumn + 78, 306, 72, 24);
    connect(sideDown_, &QAbstractButton::clicked, this, [this] { ScrollSideButtons(kScrollStep); });
}

void TZORCFGMAIN::BuildFunctionMenu() {
    UIMENUEX1.Translate = [](const QString& text) { return Translate(text); };
    const char* top[] = {
        ZOR_TEXT("CLICK"),          ZOR_TEXT("RIGHT CLICK"), ZOR_TEXT("MIDDLE BUTTON"),
        ZOR_TEXT("FORWARD"),        ZOR_TEXT("BACKWARD"),    ZOR_TEXT("SINGLE KEY"),
        ZOR_TEXT("COMBO KEY"),      ZOR_TEXT("BASIC"),       ZOR_TEXT("ADVANCED"),
        ZOR_TEXT("MEDIA"),          ZOR_TEXT("MACRO"),       ZOR_TEXT("FIRE KEY..."),
        ZOR_TEXT("DPI SWITCH"),     ZOR_TEXT("DPI +"),       ZOR_TEXT("DPI -"),
        ZOR_TEXT("PROFILE SWITCH"), ZOR_TEXT("DISABLE")};
    for (const char* caption : top) UIMENUEX1.Items().Add(QString::fromUtf8(caption));
    const auto subs = [this](int index, std::initializer_list<const char*> captions) {
        for (const char* caption : captions) {
            UIMENUEX1.Items()[index].SubItems().Add(QString::fromUtf8(caption));
        }
    };
    subs(7, {ZOR_TEXT("CUT"), ZOR_TEXT("COPY"), ZOR_TEXT("PASTE"), ZOR_TEXT("SELECT ALL"),
             ZOR_TEXT("FIND"), ZOR_TEXT("NEW"), ZOR_TEXT("PRINT"), ZOR_TEXT("SAVE")});
    subs(8, {ZOR_TEXT("SWITCH WINDOW"), ZOR_TEXT("CLOSE WINDOW"), ZOR_TEXT("OPEN EXPLORER"),
             ZOR_TEXT("RUN"), ZOR_TEXT("SHOW DESKTOP"), ZOR_TEXT("LOCK PC")});
    subs(9, {ZOR_TEXT("PLAY/PAUSE"), ZOR_TEXT("STOP"), ZOR_TEXT("PREVIOUS TRACK"),
             ZOR_TEXT("NEXT TRACK"), ZOR_TEXT("VOLUME UP"), ZOR_TEXT("VOLUME DOWN"),
             ZOR_TEXT("MUTE"), ZOR_TEXT("MUTE(MICROPHONE)"), ZOR_TEXT("REFRESH")});
    UIMENUEX1.OnItemsClick = [this](TuiMenuItemEx&, const QString&, std::uint32_t id, void*, int) {
        RunGuarded("menu", [this, id] { uiMenuEx1ItemsClick(static_cast<std::int32_t>(id)); });
    };
}

void TZORCFGMAIN::RebuildMacroMenu() {
    TuiMenuItemsEx& macros = UIMENUEX1.Items()[kMacroMenuIndex].SubItems();
    macros.Clear();
    TuiMenuItemEx& manager = macros.Add(QStringLiteral(ZOR_TEXT("MACRO MANAGER")));
    (void)manager;
    for (const TMACROKEYINFO& macro : FMacroSetClass->CurrentMacroClass().MacroKeyInfoList()) {
        macros.Add(Translate(QStringLiteral(ZOR_TEXT("MACRO"))) + QStringLiteral(" #") +
                   QString::number(macro.nMacroIndex + 1) + QStringLiteral(" <") +
                   QString::fromStdString(ReadWideTextUtf8(macro.szMacroName)) +
                   QStringLiteral(">"));
    }
    static_assert(kMacroManagerItem == kMenuMacro * 100 + 1);
}

void TZORCFGMAIN::BtnSet1Click(int button) {
    if (button < 0 || button >= kButtonControls) return;
    FSelectedButtonIndex = button;
    PictureButton* control = buttonControls_[static_cast<std::size_t>(button)];
    const TBUTTONFUNCINFO& entry =
        s_.dm.FCurrentProfileInfo.ConfigInfo.ButtonFuncInfo[static_cast<std::size_t>(button)];
    // From the keyboard or an assistive tool the menu opens at the control, not at the pointer.
    const bool pointerOnControl = control->rect().contains(control->mapFromGlobal(QCursor::pos()));
    UIMENUEX1.ShowMainMenu(
        static_cast<std::uint64_t>(std::max(entry.MenuItemId, 0)), control,
        pointerOnControl ? TPlacement::vgPlacementMouse : TPlacement::vgPlacementBottom);
}

void TZORCFGMAIN::UpdateButtonLabel(int button, std::int32_t id) {
    if (button < 0 || button >= kButtonControls) return;
    const TBUTTONFUNCINFO& entry =
        s_.dm.FCurrentProfileInfo.ConfigInfo.ButtonFuncInfo[static_cast<std::size_t>(button)];
    PictureButton* control = buttonControls_[static_cast<std::size_t>(button)];
    control->setText(ButtonCaption(entry, id));
    control->setToolTip(zor::ButtonHint(entry));
}

void TZORCFGMAIN::RefreshButtonLabels() {
    RebuildMacroMenu();
    for (int i = 0; i < kButtonControls; ++i) {
        UpdateButtonLabel(
            i,
            ShownMenuItem(
                s_.dm.FCurrentProfileInfo.ConfigInfo.ButtonFuncInfo[static_cast<std::size_t>(i)]));
    }
}

QString TZORCFGMAIN::ButtonHint(int button) const {
    if (button < 0 || button >= kButtonControls) return {};
    return zor::ButtonHint(
        s_.dm.FCurrentProfileInfo.ConfigInfo.ButtonFuncInfo[static_cast<std::size_t>(button)]);
}

void TZORCFGMAIN::SetButtonCommand() {
    const int count =
        std::clamp(s_.dm.FCurrentProfileInfo.ConfigInfo.ButtonCount, 0, kButtonControls);
    for (int i = 0; i < count; ++i) {
        UpdateButtonLabel(
            i,
            ShownMenuItem(
                s_.dm.FCurrentProfileInfo.ConfigInfo.ButtonFuncInfo[static_cast<std::size_t>(i)]));
    }
}

void TZORCFGMAIN::SetMouseParamCommand() {
    const TMOUSECONFIGINFO& c = s_.dm.FCurrentProfileInfo.ConfigInfo;
    TrackScrollSpeed->setValue(c.VWheelSpeed);
    TrackPointSpeed->setValue(c.PointerSpeed);
    TrackAccele->setValue(c.PointerAcceleration);
    // Opening the desktop's settings takes a while: the window's start hands the value over
    // once it has been drawn.
    if (constructing_) {
        startDoubleClick_ = c.DoubleClickSpeed;
    } else {
        s_.mouseSettings.SetDoubleClickTime(c.DoubleClickSpeed);
    }
    TrackMouseDBClick->setValue(DoubleClickSliderValue(c.DoubleClickSpeed));
    // The mirror follows the page, so APPLY hands the desktop what the page shows.
    systemMouseSettings_ = SystemMouseSettingsOf(s_.dm.FCurrentProfileInfo);
}

void TZORCFGMAIN::SetReportCommand() {
    const std::optional<int> tag = ReportRateTag(s_.dm.FCurrentProfileInfo.ConfigInfo.ReportRate);
    if (tag) pollingRadios_[static_cast<std::size_t>(*tag)]->setChecked(true);
}

void TZORCFGMAIN::TrackScrollSpeedChange(QSlider* slider) {
    if (refreshing_) return;
    TMOUSECONFIGINFO& c = s_.dm.FCurrentProfileInfo.ConfigInfo;
    const int v = slider->value();
    if (slider == TrackScrollSpeed) {
        c.VWheelSpeed = static_cast<std::uint16_t>(v);
        systemMouseSettings_.wheelScrollLines = v;
    } else if (slider == TrackPointSpeed) {
        c.PointerSpeed = static_cast<std::uint16_t>(v);
        systemMouseSettings_.pointerSpeed = v;
    } else if (slider == TrackAccele) {
        c.PointerAcceleration = static_cast<std::uint16_t>(v);
        systemMouseSettings_.accelerationStep = v;
    } else if (slider == TrackMouseDBClick) {
        c.DoubleClickSpeed = static_cast<std::uint16_t>(DoubleClickMilliseconds(v));
        s_.mouseSettings.SetDoubleClickTime(c.DoubleClickSpeed);
    }
    Edited();
}

void TZORCFGMAIN::Radio125Change(int tag) {
    if (refreshing_ || tag < 0 || tag >= static_cast<int>(kReportRates.size())) return;
    s_.dm.FCurrentProfileInfo.ConfigInfo.ReportRate = kReportRates[static_cast<std::size_t>(tag)];
    reportRateChanged_ = true;
    Edited();
}

}  // namespace zor
