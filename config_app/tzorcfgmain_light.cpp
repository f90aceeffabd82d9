// The LIGHT page (colour with its live preview on the mouse, brightness, breathing, sensor lift)
// and the INFO page.
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <algorithm>
#include <array>

#include "config_app/page_caption.h"
#include "config_app/painted_controls.h"
#include "config_app/tzorcfgmain.h"
#include "config_core/settings_rules.h"
#include "device/device_protocol.h"
#include "ui/shown_text.h"
#include "ui/translation.h"
#include "ui/widget_zoom.h"

namespace zor {

namespace {

constexpr int kPictureSide = 300;
constexpr int kSwatchLeft = 330;
constexpr int kSwatchTop = 24;
constexpr int kSwatchSide = 22;
constexpr int kSwatchStep = 27;
constexpr int kSwatchesPerRow = 11;
constexpr int kSensorLiftMax = 32;
constexpr int kRadioRowWidth = 310;
constexpr int kRadioHeight = 24;
constexpr int kRadioGap = 6;
constexpr int kRadioRowStep = 26;
// The radios' least widths; a translation that needs more gets it.
constexpr std::array<int, 4> kBrightnessWidths{60, 60, 60, 60};
constexpr std::array<int, 4> kBreathingWidths{170, 66, 90, 66};
constexpr int kBrightnessTop = 164;
constexpr int kBreathingTop = 236;
constexpr int kRadiosBelowTitle = 24;

// Places a row of radios from `top`, each as wide as its text needs (at least its least width),
// going on in a second row where the first has no room.
void LayOutRadioRow(const std::array<QRadioButton*, 4>& radios, const std::array<int, 4>& least,
                    int top) {
    int x = kSwatchLeft;
    int y = top;
    for (std::size_t tag = 0; tag < radios.size(); ++tag) {
        QRadioButton* radio = radios[tag];
        if (radio == nullptr) return;
        const int width = std::max(least[tag], WidgetZoom::Unscaled(radio->sizeHint().width()));
        if (x > kSwatchLeft && x + width > kSwatchLeft + kRadioRowWidth) {
            x = kSwatchLeft;
            y += kRadioRowStep;
        }
        radio->setGeometry(x, y, width, kRadioHeight);
        x += width + kRadioGap;
    }
}

[[nodiscard]] QColor ColourOf(const SwatchColor& swatch) {
    return {swatch.r, swatch.g, swatch.b};
}

}  // namespace

void TZORCFGMAIN::BuildLightPage(QWidget* page) {
    colourGlow_ = new LedGlow(page);
    colourGlow_->setGeometry(0, 10, kPictureSide + 20, kPictureSide + 20);
    colourGlow_->setAttribute(Qt::WA_TransparentForMouseEvents);
    colourPicture_ = new QLabel(page);
    colourPicture_->setObjectName(QStringLiteral("ImageColour"));
    colourPicture_->setGeometry(10, 20, kPictureSide, kPictureSide);
    colourPicture_->setScaledContents(true);
    colourPicture_->setAttribute(Qt::WA_TransparentForMouseEvents);

    AddCaption(page, ZOR_TEXT("LIGHT COLOR"), QRect(kSwatchLeft, 0, 300, 20));
    for (int i = 0; i < static_cast<int>(kSwatchColors.size()); ++i) {
        auto* swatch = new ColorSwatch(ColourOf(kSwatchColors[static_cast<std::size_t>(i)]), page);
        swatch->setObjectName(QStringLiteral("Rectangle%1").arg(i + 1));
        swatch->setGeometry(kSwatchLeft + (i % kSwatchesPerRow) * kSwatchStep,
                            kSwatchTop + (i / kSwatchesPerRow) * kSwatchStep, kSwatchSide,
                            kSwatchSide);
        // "COLOR n" in the table's order, the number kept out of the translation.
        swatch->setAccessibleName(Translate(QStringLiteral(ZOR_TEXT("COLOR"))) +
                                  QStringLiteral(" %1").arg(i + 1));
        connect(swatch, &QAbstractButton::clicked, this,
                [this, i] { RunGuarded("swatch", [this, i] { SwatchClick(i); }); });
        swatches_[static_cast<std::size_t>(i)] = swatch;
    }
    OnDictionaryChanged(page, [this] {
        for (std::size_t i = 0; i < swatches_.size(); ++i) {
            swatches_[i]->setAccessibleName(Translate(QStringLiteral(ZOR_TEXT("COLOR"))) +
                                            QStringLiteral(" %1").arg(i + 1));
        }
    });

    ComboColorSelect = new PictureButton(QString(), page);
    ComboColorSelect->setObjectName(QStringLiteral("ComboColorSelect"));
    SetTranslatedText(ComboColorSelect, "text", QStringLiteral(ZOR_TEXT("CUSTOM LIGHT COLOR")));
    ComboColorSelect->setGeometry(kSwatchLeft, 112, 240, 32);
    connect(ComboColorSelect, &QAbstractButton::clicked, this, [this] {
        RunGuarded("colour", [this] {
            const std::optional<QColor> colour =
                s_.choosers.ChooseColor(this, QColor(led_.R, led_.G, led_.B));
            if (colour && colour->isValid()) ComboColorSelectChange(*colour);
        });
    });
    colourBox_ = new QLabel(page);
    colourBox_->setObjectName(QStringLiteral("ColourBox"));
    colourBox_->setGeometry(kSwatchLeft + 252, 112, 40, 32);
    SetTranslatedText(colourBox_, "accessibleName", QStringLiteral(ZOR_TEXT("LIGHT COLOR")));

    const auto radios = [this, page](
                            std::array<QRadioButton*, 4>& group, const char* groupName,
                            const char* title, int top, std::array<const char*, 4> captions,
                            std::array<const char*, 4> names, void (TZORCFGMAIN::*handler)(int)) {
        AddCaption(page, title, QRect(kSwatchLeft, top, 300, 20));
        auto* buttons = new QButtonGroup(page);
        buttons->setObjectName(QString::fromLatin1(groupName));
        for (int tag = 0; tag < 4; ++tag) {
            auto* radio = new QRadioButton(page);
            radio->setObjectName(QString::fromLatin1(names[static_cast<std::size_t>(tag)]));
            SetTranslatedText(radio, "text",
                              QString::fromUtf8(captions[static_cast<std::size_t>(tag)]));
            buttons->addButton(radio, tag);
            connect(radio, &QRadioButton::toggled, this, [this, handler, tag](bool on) {
                if (on) RunGuarded("light", [this, handler, tag] { (this->*handler)(tag); });
            });
            group[static_cast<std::size_t>(tag)] = radio;
        }
    };
    radios(brightnessRadios_, "Light", ZOR_TEXT("BRIGHTNESS LEVEL"), kBrightnessTop,
           {ZOR_TEXT("OFF"), ZOR_TEXT("LOW"), ZOR_TEXT("MEDIUM"), ZOR_TEXT("HIGH")},
           {"RadioLevelOff", "RadioLevelLow", "RadioLevelMid", "RadioLevelHigh"},
           &TZORCFGMAIN::RadioLevelCloseChange);
    radios(breathingRadios_, "SPEED", ZOR_TEXT("BREATHING SPEED"), kBreathingTop,
           {ZOR_TEXT("FULL BRIGHTNESS"), ZOR_TEXT("LOW"), ZOR_TEXT("MEDIUM"), ZOR_TEXT("HIGH")},
           {"RadioSPClose", "RadioSPLow", "RadioSPMid", "RadioSPHigh"},
           &TZORCFGMAIN::RadioSPCloseChange);
    LayOutLightRadios();

    SpinBox1 = new QSpinBox(page);
    SpinBox1->setObjectName(QStringLiteral("SpinBox1"));
    SpinBox1->setRange(0, kSensorLiftMax);
    SpinBox1->setGeometry(kSwatchLeft, 340, 80, 28);
    SetTranslatedText(SpinBox1, "accessibleName", QStringLiteral(ZOR_TEXT("SENSOR LIFT")));
    SpinBox1->setVisible(false);
    connect(SpinBox1, &QSpinBox::valueChanged, this,
            [this](int value) { RunGuarded("lift", [this, value] { SpinBox1Change(value); }); });
}

void TZORCFGMAIN::BuildInfoPage(QWidget* page) {
    const auto line = [page](const QString& text, int top, int pointSize, bool translate) {
        auto* label = new QLabel(page);
        if (translate) {
            SetTranslatedText(label, "text", text);
        } else {
            label->setText(text);
        }
        QFont font = label->font();
        font.setPointSize(pointSize);
        label->setFont(font);
        label->setGeometry(40, top, 560, 30);
        return label;
    };
    line(QStringLiteral(ZOR_TEXT("ZOR GAMING MOUSE")), 40, 16, true);
    line(QString::fromLatin1(kProductVersionText), 90, 11, true);
    line(QStringLiteral(ZOR_TEXT("MODEL: ZOR M1, 18 BUTTONS, 16400 DPI")), 126, 11, true);
    line(QStringLiteral(ZOR_TEXT("MADE BY THE ZOR PROJECT")), 162, 11, true);
    auto* website = new QPushButton(QString::fromLatin1(kProductWebAddress), page);
    website->setObjectName(QStringLiteral("lblwebsite"));
    website->setFlat(true);
    website->setCursor(Qt::PointingHandCursor);
    website->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background: transparent; color: #00d4ff; "
                       "text-decoration: underline; text-align: left; padding: 0; }"));
    website->setGeometry(40, 210, 560, 30);
    connect(website, &QPushButton::clicked, this,
            [this] { RunGuarded("website", [this] { LblWebsiteClick(); }); });
    lblwebsite = website;
    QLabel* support = line(QString(), 246, 10, false);
    const auto supportText = [support] {
        support->setText(QStringLiteral("%1 %2/issues")
                             .arg(Translate(QStringLiteral(ZOR_TEXT("SUPPORT:"))),
                                  QString::fromLatin1(kProductWebAddress)));
    };
    supportText();
    OnDictionaryChanged(support, supportText);

    // The language box, made with the frame, lives on this page and is filled with it.
    QLabel* languageCaption = AddCaption(page, ZOR_TEXT("LANGUAGE"), QRect(40, 296, 300, 20));
    PopBoxLanguage->setParent(page);
    PopBoxLanguage->setGeometry(40, 320, 200, 28);
    // The page's transparent background would reach the list too, which opens as a window of
    // its own and shows white under the program's light text.
    PopBoxLanguage->setStyleSheet(
        QStringLiteral("QComboBox QAbstractItemView { background-color: #151a20; }"));
    // Screen readers name a combo box by its current text and read the caption as its label.
    languageCaption->setBuddy(PopBoxLanguage);
    PopBoxLanguage->setVisible(true);
    infoPageBuilt_ = true;
    if (!constructing_) FillLanguageBox();
    BuildNoticeBoxes(page);

    if (s_.keysOnlyWhileFocused) {
        QLabel* notice = line(QString(), 372, 10, false);
        notice->setObjectName(QStringLiteral("LabelFocusedKeys"));
        notice->setWordWrap(true);
        notice->setGeometry(40, 372, 560, 44);
        SetTranslatedText(
            notice, "text",
            QStringLiteral(ZOR_TEXT("KEYS ARE CAPTURED ONLY WHILE THIS WINDOW HAS THE FOCUS.")));
    }
}

void TZORCFGMAIN::ShowLedColour(const QColor& colour) {
    QColor opaque = colour;
    opaque.setAlpha(255);
    colourGlow_->SetColour(opaque);
    colourBox_->setStyleSheet(
        QStringLiteral("background-color: %1; border: 1px solid #3a4450;").arg(opaque.name()));
}

void TZORCFGMAIN::LayOutLightRadios() {
    LayOutRadioRow(brightnessRadios_, kBrightnessWidths, kBrightnessTop + kRadiosBelowTitle);
    LayOutRadioRow(breathingRadios_, kBreathingWidths, kBreathingTop + kRadiosBelowTitle);
}

void TZORCFGMAIN::SendLedPreview() {
    if (!constructing_) {
        (void)SendLedPreviewCommand(*transfers_, LedPreviewOf(led_));
        return;
    }
    if (previewQueued_) return;
    previewQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            previewQueued_ = false;
            RunGuarded("preview", [this] { SendLedPreview(); });
        },
        Qt::QueuedConnection);
}

void TZORCFGMAIN::SetLEDCommand() {
    ShowLedSettings();
    led_ = s_.dm.FCurrentProfileInfo.ConfigInfo.LEDConfig;
    SendLedPreview();
}

void TZORCFGMAIN::ShowLedSettings() {
    if (!hiddenPagesBuilt_) return;
    const TLEDCONFIG& led = s_.dm.FCurrentProfileInfo.ConfigInfo.LEDConfig;
    if (const std::optional<int> tag = BrightnessTag(led.BRIGHT_LEVEL)) {
        brightnessRadios_[static_cast<std::size_t>(*tag)]->setChecked(true);
    }
    if (const std::optional<int> tag = BreathSpeedTag(led.BREATH_SPEED)) {
        breathingRadios_[static_cast<std::size_t>(*tag)]->setChecked(true);
    }
    ShowLedColour(QColor(led.R, led.G, led.B));
    SpinBox1->setValue(s_.dm.FCurrentProfileInfo.ConfigInfo.Sensorlift.SensorLift);
}

void TZORCFGMAIN::SwatchClick(int index) {
    if (index < 0 || index >= static_cast<int>(kSwatchColors.size())) return;
    ComboColorSelectChange(ColourOf(kSwatchColors[static_cast<std::size_t>(index)]));
}

void TZORCFGMAIN::ComboColorSelectChange(const QColor& colour) {
    led_.R = static_cast<std::uint8_t>(colour.red());
    led_.G = static_cast<std::uint8_t>(colour.green());
    led_.B = static_cast<std::uint8_t>(colour.blue());
    ShowLedColour(colour);
    SendLedPreview();
    s_.dm.FCurrentProfileInfo.ConfigInfo.LEDConfig = led_;
    Edited();
}

void TZORCFGMAIN::RadioLevelCloseChange(int tag) {
    if (refreshing_ || tag < 0 || tag > 3) return;
    led_.BRIGHT_LEVEL = static_cast<std::uint8_t>(tag);
    s_.dm.FCurrentProfileInfo.ConfigInfo.LEDConfig.BRIGHT_LEVEL = led_.BRIGHT_LEVEL;
    Edited();
}

void TZORCFGMAIN::RadioSPCloseChange(int tag) {
    if (refreshing_ || tag < 0 || tag > 3) return;
    led_.BREATH_SPEED = kBreathSpeedByTag[static_cast<std::size_t>(tag)];
    s_.dm.FCurrentProfileInfo.ConfigInfo.LEDConfig.BREATH_SPEED = led_.BREATH_SPEED;
    Edited();
}

void TZORCFGMAIN::SpinBox1Change(int value) {
    if (refreshing_) return;
    const auto lift = static_cast<std::uint8_t>(std::clamp(value, 0, kSensorLiftMax));
    s_.dm.FCurrentProfileInfo.ConfigInfo.Sensorlift.SensorLift = lift;
    (void)SendSensorLiftCommand(*transfers_, lift);
}

}  // namespace zor
