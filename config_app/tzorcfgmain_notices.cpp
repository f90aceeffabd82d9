// The INFO page's choice of the monitor's switch notices, stored at once for the monitor.
#include <QCheckBox>
#include <QSignalBlocker>

#include "config_app/tzorcfgmain.h"
#include "platform/settings_lock.h"
#include "ui/shown_text.h"
#include "ui/translation.h"

namespace zor {

namespace {

constexpr int kNoticesLeft = 330;
constexpr int kNoticesTop = 296;
constexpr int kNoticeStep = 30;
constexpr int kNoticeWidth = 270;
constexpr int kNoticeHeight = 24;

}  // namespace

void TZORCFGMAIN::BuildNoticeBoxes(QWidget* page) {
    const auto box = [this, page](QCheckBox*& check, const char* name, const char* caption, int top,
                                  SwitchNoticeKind kind) {
        check = new QCheckBox(page);
        check->setObjectName(QString::fromLatin1(name));
        SetTranslatedText(check, "text", QString::fromUtf8(caption));
        check->setGeometry(kNoticesLeft, top, kNoticeWidth, kNoticeHeight);
        connect(check, &QCheckBox::toggled, this, [this, kind](bool on) {
            RunGuarded("notices", [this, kind, on] { NoticeBoxChange(kind, on); });
        });
    };
    box(CheckProfileNotices, "CheckProfileNotices", ZOR_TEXT("PROFILE NOTICES"), kNoticesTop,
        SwitchNoticeKind::Profile);
    box(CheckDpiNotices, "CheckDpiNotices", ZOR_TEXT("DPI NOTICES"), kNoticesTop + kNoticeStep,
        SwitchNoticeKind::Dpi);
    ShowSwitchNotices();
}

void TZORCFGMAIN::ShowSwitchNotices() {
    if (CheckProfileNotices == nullptr) return;
    const SwitchNotices stored = LoadSwitchNotices(s_.store, s_.dm.RegistryKeyPath());
    const QSignalBlocker quietProfile(CheckProfileNotices);
    const QSignalBlocker quietDpi(CheckDpiNotices);
    CheckProfileNotices->setChecked(stored.profile);
    CheckDpiNotices->setChecked(stored.dpi);
}

void TZORCFGMAIN::NoticeBoxChange(SwitchNoticeKind kind, bool on) {
    // The monitor reads it before its next notice; nothing else is written.
    try {
        const SettingsLock lock = SettingsLock::Acquire(s_.dm.Folders().SettingsBase());
        SaveSwitchNotice(s_.store, s_.dm.RegistryKeyPath(), kind, on);
    } catch (...) {
        // Not stored: the box shows what the monitor goes by, and the failure is told.
        ShowSwitchNotices();
        throw;
    }
}

}  // namespace zor
