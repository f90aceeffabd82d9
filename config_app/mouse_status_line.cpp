/*
 * Shows the outcome of the mouse search as one translated label. Refresh searches and stores the
 * status; Show turns the stored status into text and look, so it can run again without touching
 * the device.
 */
#include "config_app/mouse_status_line.h"

#include <QStyle>

#include "ui/access_denied_text.h"
#include "ui/translation.h"

namespace zor {

MouseStatusLine::MouseStatusLine(IHidBackend& backend, const IniFile& config, QWidget* parent,
                                 std::filesystem::path sysfsRoot, bool lookNow)
    : QLabel(parent), backend_(backend), config_(config), sysfsRoot_(std::move(sysfsRoot)) {
    setObjectName(QStringLiteral("MouseStatusLine"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setWordWrap(true);
    MarkSelfTranslating(this);
    // A change of language redraws from the stored status and does not search again.
    OnDictionaryChanged(this, [this] { Show(); });
    if (lookNow) Refresh();
}

void MouseStatusLine::Refresh() {
    status_ = FindMouseStatus(backend_, config_, sysfsRoot_);
    Show();
}

void MouseStatusLine::Show() {
    QString text;
    const char* state = "none";
    switch (status_.kind) {
        case MouseStatusKind::None:
            text = Translate(QString::fromUtf8(kNoMouseLineText));
            break;
        case MouseStatusKind::Virtual:
            text = Translate(QString::fromUtf8(kVirtualMouseText));
            state = "virtual";
            break;
        case MouseStatusKind::Real: {
            const QString name =
                status_.name.empty() ? QStringLiteral("?") : QString::fromStdString(status_.name);
            // Both values go in with one arg call, so a device name that happens to contain "%2"
            // is not filled in by mistake.
            text = Translate(QString::fromUtf8(kRealMouseText))
                       .arg(name, QString::fromStdString(status_.node));
            state = "real";
            break;
        }
        case MouseStatusKind::Refused:
            text = QString::fromStdString(TranslatedAccessDeniedText(status_.node));
            state = "refused";
            break;
    }
    setText(text);
    setAccessibleName(text);
    setToolTip(text);
    // Qt does not reapply property selectors of a style sheet by itself, hence the unpolish and
    // polish. They are skipped while the state stays the same; at the first call the property is
    // unset, so even "none" is applied.
    if (property("state").toString() != QLatin1String(state)) {
        setProperty("state", QLatin1String(state));
        style()->unpolish(this);
        style()->polish(this);
    }
}

}  // namespace zor
