// The DPI page: five levels with separate X and Y values, LINK XY, levels on and off and the
// current level, which is written into the mouse at once.
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSlider>

#include "config_app/painted_controls.h"
#include "config_app/tzorcfgmain.h"
#include "config_core/settings_rules.h"
#include "device/device_encoders.h"
#include "device/device_sequences.h"
#include "platform/peer_messages.h"
#include "profile/shared_names.h"
#include "ui/shown_text.h"
#include "ui/translation.h"

namespace zor {

namespace {

// Builds one row of controls for each DPI level and keeps the rows in step with the current
// profile. SetCPICommand carries stored values into the controls; changes by the user come back
// through signals into TrackCPIChange, CheckCPIChange, BtnCPIMouseUp and doSetDPIIndexchanged.
// Those four return at once while refreshing_ is set, so that the window's own updates are not
// taken for edits. The rows exist only after BuildDpiPage, which is why the refresh methods look
// at hiddenPagesBuilt_. Choosing the current level starts a write to the mouse, while the other
// three handlers end in Edited.
constexpr int kRowStep = 99;
constexpr int kSliderLeft = 84;
constexpr int kSliderWidth = 440;
constexpr int kNumberLeft = 534;

}  // namespace

void TZORCFGMAIN::BuildDpiPage(QWidget* page) {
    auto* radios = new QButtonGroup(page);
    radios->setObjectName(QStringLiteral("DPIINDEXSEL"));
    for (int level = 0; level < kDpiLevels; ++level) {
        DpiControls& row = dpi_[static_cast<std::size_t>(level)];
        // Level 2, the third row, starts at 6 + 2 * 99 = 204; its X slider then sits at 242 and
        // its Y slider at 270.
        const int top = 6 + level * kRowStep;
        const QString number = QString::number(level + 1);

        row.current = new QRadioButton(page);
        row.current->setObjectName(QStringLiteral("DPIL") + number);
        row.current->setGeometry(8, top + 4, 24, 24);
        row.current->setAccessibleName(Translate(QStringLiteral(ZOR_TEXT("DPI LEVEL"))) +
                                       QStringLiteral(" ") + number);
        radios->addButton(row.current, level);
        connect(row.current, &QRadioButton::toggled, this, [this, level](bool on) {
            // A change of level toggles two radios, the old one off and the new one on; only the
            // latter may trigger the write.
            if (on) RunGuarded("level", [this, level] { doSetDPIIndexchanged(level); });
        });

        row.level = new PictureButton(QStringLiteral("DPI") + number, page);
        row.level->setObjectName(QStringLiteral("BtnCPI") + number);
        SetTranslatedText(row.level, "text", QStringLiteral("DPI") + number);
        row.level->setCheckable(true);
        row.level->setGeometry(40, top + 2, 90, 28);
        // Like the tabs: the state the user set, by pointer, keyboard or accessible Toggle.
        connect(row.level, &QAbstractButton::toggled, this, [this, level] {
            RunGuarded("level button", [this, level] { BtnCPIMouseUp(level); });
        });

        row.link = new QCheckBox(page);
        row.link->setObjectName(QStringLiteral("CheckCPI") + number);
        SetTranslatedText(row.link, "text", QStringLiteral(ZOR_TEXT("LINK XY")));
        row.link->setGeometry(150, top + 4, 200, 24);
        connect(row.link, &QCheckBox::toggled, this, [this, level](bool on) {
            RunGuarded("link", [this, level, on] { CheckCPIChange(level, on); });
        });

        // The pointer parameters are references to the row's members, so each call fills in one
        // axis of dpi_[level].
        const auto axis = [&](QLabel*& label, QSlider*& slider, QLabel*& value, bool yAxis) {
            const int y = top + (yAxis ? 66 : 38);
            label = new QLabel(page);
            label->setGeometry(8, y, 72, 20);
            slider = new QSlider(Qt::Horizontal, page);
            slider->setObjectName(QStringLiteral("TrackCPI%1%2").arg(number, yAxis ? "Y" : "X"));
            slider->setRange(kDpiMin, kDpiMax);
            // Keys and page clicks move in DPI steps, but dragging can stop at any integer, so the
            // slot below snaps the value.
            slider->setSingleStep(kDpiStep);
            slider->setPageStep(kDpiStep * 10);
            slider->setGeometry(kSliderLeft, y, kSliderWidth, 20);
            SetTranslatedText(slider, "accessibleName",
                              QStringLiteral("DPI%1 %2").arg(number, yAxis ? "Y" : "X"));
            value = new QLabel(page);
            value->setObjectName(QStringLiteral("TxtCPI%1%2Num").arg(number, yAxis ? "Y" : "X"));
            value->setGeometry(kNumberLeft, y, 90, 20);
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            QSlider* self = slider;
            connect(slider, &QSlider::valueChanged, this, [this, level, yAxis, self](int v) {
                RunGuarded("dpi", [&] {
                    const int snapped = SnapDpi(v);
                    if (snapped != v) {
                        // The nested signal does the storing, so this outer call must return or
                        // the unsnapped value would be stored after it.
                        self->setValue(snapped);  // comes back here with the snapped value
                        return;
                    }
                    TrackCPIChange(level, yAxis, v);
                });
            });
        };
        axis(row.xAxis, row.x, row.xNumber, false);
        axis(row.yAxis, row.y, row.yNumber, true);
    }
    OnDictionaryChanged(page, [this] {
        for (std::size_t level = 0; level < dpi_.size(); ++level) {
            dpi_[level].current->setAccessibleName(
                Translate(QStringLiteral(ZOR_TEXT("DPI LEVEL"))) +
                QStringLiteral(" %1").arg(level + 1));
        }
    });
}

// row.level is left out on purpose of the list: it is the button that switches the level on again.
void TZORCFGMAIN::EnableDpiLevel(int level, bool on) {
    DpiControls& row = dpi_[static_cast<std::size_t>(level)];
    for (QWidget* control : std::initializer_list<QWidget*>{row.link, row.x, row.y, row.xNumber,
                                                            row.yNumber, row.xAxis, row.yAxis}) {
        control->setEnabled(on);
    }
    // A level that is off cannot be the current one.
    row.current->setEnabled(on);
}

// Does not set refreshing_ itself. Unless the caller has set it, the setChecked and setValue calls
// below run the edit handlers.
void TZORCFGMAIN::SetCPICommand() {
    const TMOUSECONFIGINFO& c = s_.dm.FCurrentProfileInfo.ConfigInfo;
    const int used = UsedDpiLevels(c);
    // Without the page the row pointers are not filled in, so the loop is skipped; the save after
    // it still runs.
    for (int level = 0; level < kDpiLevels && hiddenPagesBuilt_; ++level) {
        DpiControls& row = dpi_[static_cast<std::size_t>(level)];
        const TCPISTATE& state = c.CPIState[level];
        EnableDpiLevel(level, state.Enabled == 1);
        row.level->setEnabled(level < used);
        // The button is pressed for a level that is off; BtnCPIMouseUp reads it the same way
        // round.
        row.level->setChecked(state.Enabled != 1);
        // Going by its use, 1 means that X and Y are linked: TrackCPIChange then moves the other
        // slider too.
        row.link->setChecked(c.UseDiffentXY[level] == 1);
        row.x->setValue(state.CPIX);
        row.y->setValue(state.CPIY);
        // Set directly, because setValue emits nothing for an unchanged value and the handler does
        // nothing while refreshing_ is set.
        row.xNumber->setText(QString::number(state.CPIX));
        row.yNumber->setText(QString::number(state.CPIY));
    }
    s_.dm.SaveBackToCurrentProfileInfo();
    // Must follow the loop: EnableDpiLevel goes by the Enabled flag alone, and this call disables
    // the radios of levels beyond the used count again.
    RefreshLevelRadios();
}

void TZORCFGMAIN::RefreshLevelRadios() {
    if (!hiddenPagesBuilt_) return;
    // The old value is put back at the end, so a call from within a larger refresh does not end
    // the quiet early.
    const bool wasRefreshing = refreshing_;
    refreshing_ = true;
    const TMOUSECONFIGINFO& c = s_.dm.FCurrentProfileInfo.ConfigInfo;
    const int used = UsedDpiLevels(c);
    for (int level = 0; level < kDpiLevels; ++level) {
        DpiControls& row = dpi_[static_cast<std::size_t>(level)];
        if (level >= used) {
            row.current->setEnabled(false);
            continue;
        }
        const bool on = DpiLevelOn(c, level);
        const bool current = level == c.CurrentCPIIndex;
        // A level that is off gets the plain style even if its index is the current one.
        row.level->SetStyleName(
            on ? (current ? QStringLiteral("MYDPIBTNCURRENTA") : QStringLiteral("MYDPIBTNA"))
               : QStringLiteral("MYDPIBTN"));
        // The group is exclusive, so unchecking the checked radio has no effect; the old one goes
        // off when the new one is checked.
        row.current->setChecked(current);
    }
    refreshing_ = wasRefreshing;
}

void TZORCFGMAIN::TrackCPIChange(int level, bool yAxis, int value) {
    if (refreshing_ || level < 0 || level >= kDpiLevels) return;
    TMOUSECONFIGINFO& c = s_.dm.FCurrentProfileInfo.ConfigInfo;
    SetDpiValue(c, level, yAxis, value);
    DpiControls& row = dpi_[static_cast<std::size_t>(level)];
    const TCPISTATE& state = c.CPIState[level];
    // With linked axes the other slider follows: a move on Y sets X, and the reverse. refreshing_
    // keeps the signal this raises from coming back in here as a second edit.
    if (c.UseDiffentXY[level] == 1) {
        refreshing_ = true;
        (yAxis ? row.x : row.y)->setValue(value);
        // Plain false is right here, since the guard at the top has returned if the flag was
        // already set.
        refreshing_ = false;
    }
    // Both numbers are read from the stored state, so they show what SetDpiValue left there for
    // either axis.
    row.xNumber->setText(QString::number(state.CPIX));
    row.yNumber->setText(QString::number(state.CPIY));
    Edited();
}

void TZORCFGMAIN::CheckCPIChange(int level, bool checked) {
    if (refreshing_ || level < 0 || level >= kDpiLevels) return;
    // Linking stores only the flag. The two values stay apart until a slider is next moved.
    s_.dm.FCurrentProfileInfo.ConfigInfo.UseDiffentXY[level] = checked ? 1 : 0;
    Edited();
}

void TZORCFGMAIN::BtnCPIMouseUp(int level) {
    if (refreshing_ || level < 0 || level >= kDpiLevels) return;
    DpiControls& row = dpi_[static_cast<std::size_t>(level)];
    // toggled arrives after the change, so an unpressed button means the user wants the level on.
    const bool switchOn = !row.level->isChecked();
    if (SwitchDpiLevel(s_.dm.FCurrentProfileInfo.ConfigInfo, level, switchOn)) {
        EnableDpiLevel(level, switchOn);
    } else {
        // At least one level stays on: the button springs back.
        {
            // Without the flag, setChecked would raise toggled and run this method again from
            // inside itself.
            const QScopedValueRollback quiet(refreshing_, true);
            row.level->setChecked(false);
        }
        // Pumped outside the scope above, so handlers that run meanwhile do not find refreshing_
        // set by it.
        pump_.PumpMessages();
    }
    RefreshLevelRadios();
    Edited();
}

void TZORCFGMAIN::doSetDPIIndexchanged(int level) {
    if (refreshing_ || level < 0 || level >= kDpiLevels) return;
    // Stored before the block is encoded, because EncodePerformanceBlock reads the profile this
    // line changes.
    s_.dm.FCurrentProfileInfo.ConfigInfo.CurrentCPIIndex = level;
    RefreshLevelRadios();
    const PerformanceBlock block = EncodePerformanceBlock(s_.dm.FCurrentProfileInfo);
    // Kept by value for the callback: the write is given pump_, and the message must name the
    // profile the block was encoded from.
    const std::int32_t profile = s_.dm.FProfileIndex;
    (void)WritePerformanceSettings(*transfers_, pump_, block, profile, [this, profile] {
        s_.messenger.SendPeerMessage(std::string(kMonitorWindowClass), MSG_SETTINGS_APPLIED, 1,
                                     profile);
    });
}

}  // namespace zor
