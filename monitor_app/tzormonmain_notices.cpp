// The desktop notices of the switches the mouse makes.
#include <QLoggingCategory>
#include <QString>
#include <exception>
#include <memory>

#include "monitor_app/tzormonmain.h"
#include "platform/qt/qt_text.h"
#include "profile/shared_names.h"
#include "profile/switch_notices.h"
#include "ui/shown_text.h"
#include "ui/translation.h"

namespace zor {

namespace {

Q_LOGGING_CATEGORY(lcNotices, "zor.monitor.notices", QtWarningMsg)

}  // namespace

// A notice that cannot be shown is no failure of the switch it follows.
void TZORMONMAIN::ShowProfileNotice(int profile) {
    if (profile < 0 || profile >= kProfileCount) return;
    try {
        if (!LoadSwitchNotices(s_.store, s_.dm.RegistryKeyPath()).profile) return;
        ShowNotice(Translate(QStringLiteral(ZOR_TEXT("PROFILE%1"))).arg(profile + 1));
    } catch (const std::exception& error) {
        qCDebug(lcNotices) << "no profile notice:" << error.what();
    }
}

void TZORMONMAIN::ShowDpiNotice(int level) {
    if (level < 0 || level >= kUsedCpiLevels) return;
    try {
        if (!LoadSwitchNotices(s_.store, s_.dm.RegistryKeyPath()).dpi) return;
        // The level's value in the profile the mouse runs, which need not be the one loaded:
        // the mouse's own button switches without the window.
        const auto info = std::make_unique<TMouseProfileInfo>();
        std::uint16_t x = 0;
        if (s_.dm.ReadProfileInfo(*info, activeProfile_)) {
            x = info->ConfigInfo.CPIState[level].CPIX;
        }
        QString text = QStringLiteral("DPI %1").arg(level + 1);
        if (x != 0) text += QStringLiteral(" \u00b7 %1").arg(x);
        ShowNotice(text);
    } catch (const std::exception& error) {
        qCDebug(lcNotices) << "no DPI notice:" << error.what();
    }
}

void TZORMONMAIN::ShowNotice(const QString& summary) {
    if (!notices_) {
        if (!s_.makeNotifier) return;
        notices_ = s_.makeNotifier();
        if (!notices_) return;
    }
    notices_->Show(summary.toStdString(), std::string());
}

}  // namespace zor
