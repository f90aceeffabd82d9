/*
 * Shrinks a Qt program's widgets by filtering the application's events and correcting sizes and
 * positions after they are set. One active object registers itself in g_zoom and publishes its
 * factor in g_factor, which the static conversions read. Polish events lead to fixed sizes being
 * scaled, while Move and Resize events count only for widgets that Placed accepts. Two guards
 * prevent shrinking twice: busy_ covers events raised during the filter's own changes, and a
 * dynamic property remembers the fixed size already applied. Style sheets bypass the filter and go
 * through ScaledStyleSheet.
 */
#include "ui/widget_zoom.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QWidget>
#include <cmath>

namespace zor {

namespace {

WidgetZoom* g_zoom = nullptr;
double g_factor = 1.0;
constexpr const char* kKeepProperty = "zorZoomKeep";
constexpr const char* kFixedProperty = "zorZoomFixed";

[[nodiscard]] int Round(double value) {
    return static_cast<int>(std::lround(value));
}

// Descends into nested layouts, since a widget in an inner row is not a direct item of the outer
// layout. For widgets and spacers item->layout() is null, which ends the recursion.
[[nodiscard]] bool InLayout(const QLayout* layout, const QWidget* widget) {
    if (layout == nullptr) return false;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget || InLayout(item->layout(), widget)) return true;
    }
    return false;
}

}  // namespace

void WidgetZoom::Install(double factor) {
    // The negated comparisons also refuse NaN, for which every comparison is false.
    if (g_zoom != nullptr || !(factor < 1.0) || !(factor > 0.0) || qApp == nullptr) return;
    (new WidgetZoom(factor))->setParent(qApp);
}

WidgetZoom::WidgetZoom(double factor) : factor_(factor) {
    // A refused object installs no filter and never becomes g_zoom, so its destructor leaves the
    // active one untouched.
    if (g_zoom != nullptr || !(factor < 1.0) || !(factor > 0.0) || qApp == nullptr) return;
    g_zoom = this;
    g_factor = factor;
    qApp->installEventFilter(this);
}

WidgetZoom::~WidgetZoom() {
    if (g_zoom != this) return;
    g_zoom = nullptr;
    g_factor = 1.0;
}

double WidgetZoom::Factor() {
    return g_factor;
}

int WidgetZoom::Scaled(int length) {
    return Round(length * g_factor);
}

int WidgetZoom::Unscaled(int length) {
    // Rounds up so that the length, once scaled again, is not shorter than measured: at 0.75, 40
    // gives 53.3, then 54, which scales back to 41.
    return static_cast<int>(std::ceil(length / g_factor));
}

QString WidgetZoom::ScaledStyleSheet(const QString& styleSheet, double factor) {
    if (!(factor < 1.0)) return styleSheet;
    // The lookbehind skips digits inside names and colours. A minus sign is outside the match and
    // is copied unchanged.
    static const QRegularExpression length(QStringLiteral("(?<![\\w.#])(\\d+(?:\\.\\d+)?)(pt|px)\\b"));
    QString out;
    qsizetype from = 0;
    for (const QRegularExpressionMatch& m : length.globalMatch(styleSheet)) {
        out += styleSheet.mid(from, m.capturedStart() - from);
        const double value = m.captured(1).toDouble();
        const bool points = m.captured(2) == QLatin1String("pt");
        const double scaled = value * factor;
        // A corner's radius goes down, so that a round box stays round.
        const qsizetype declaration =
            std::max(styleSheet.lastIndexOf(u';', m.capturedStart()),
                     styleSheet.lastIndexOf(u'{', m.capturedStart()));
        // Looks at the text since the last ';' or '{'; with neither, the index is -1 and the text
        // starts at 0. At 0.75, a 10px radius becomes 7 but a 10px width 8.
        const bool radius = styleSheet.mid(declaration + 1, m.capturedStart() - declaration - 1)
                                .contains(QLatin1String("radius"));
        const int pixels = radius ? static_cast<int>(scaled) : Round(scaled);
        // Points keep one decimal, so 10pt at 0.75 is 7.5pt. Pixels from 1 up never fall below 1,
        // and 0px stays 0.
        out += points ? QString::number(scaled, 'f', 1)
                      : QString::number(value >= 1.0 ? std::max(1, pixels) : 0);
        out += m.captured(2);
        from = m.capturedEnd();
    }
    return out + styleSheet.mid(from);
}

void WidgetZoom::KeepAsPlaced(QWidget* widget) {
    if (widget != nullptr) widget->setProperty(kKeepProperty, true);
}

// Only widgets the program's code places by hand inside a plain container of its own.
bool WidgetZoom::Placed(const QWidget* widget) const {
    if (widget->isWindow() || widget->property(kKeepProperty).toBool()) return false;
    const QWidget* parent = widget->parentWidget();
    if (parent == nullptr || InLayout(parent->layout(), widget)) return false;
    const QMetaObject* kind = parent->metaObject();
    // Compares exact classes: a subclass with its own meta-object is not plain unless it is a
    // window.
    const bool plain = kind == &QWidget::staticMetaObject || kind == &QDialog::staticMetaObject ||
                       kind == &QFrame::staticMetaObject || kind == &QLabel::staticMetaObject ||
                       parent->isWindow();
    if (!plain) return false;
    // The content of a scroll area is moved by its scrolling.
    const auto* area = qobject_cast<const QAbstractScrollArea*>(parent->parentWidget());
    return area == nullptr || area->viewport() != parent;
}

void WidgetZoom::ScaleFixedSize(QWidget* widget) {
    const QSize fixed = widget->minimumSize();
    // Equal minimum and maximum mean a fixed size; a size with a zero side is left alone.
    if (fixed != widget->maximumSize() || fixed.isEmpty()) return;
    if (widget->property(kFixedProperty).toSize() == fixed) return;  // ours already
    const QSize scaled(Round(fixed.width() * factor_), Round(fixed.height() * factor_));
    widget->setProperty(kFixedProperty, scaled);
    widget->setFixedSize(scaled);
}

bool WidgetZoom::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if ((type != QEvent::Polish && type != QEvent::Move && type != QEvent::Resize) || busy_ ||
        !watched->isWidgetType()) {
        return false;
    }
    auto* widget = static_cast<QWidget*>(watched);
    // Resets busy_ on every return path; move and resize below can re-enter this filter at once.
    const QScopedValueRollback ours(busy_, true);
    if (type == QEvent::Polish) {
        // Placed is not asked here, so fixed sizes shrink inside layouts and for windows too.
        ScaleFixedSize(widget);
        return false;
    }
    if (!Placed(widget)) return false;
    if (type == QEvent::Move) {
        const QPoint at = widget->pos();
        widget->move(Round(at.x() * factor_), Round(at.y() * factor_));
    } else {
        ScaleFixedSize(widget);
        // At 0.75, a fixed 100x40 is now 75x30; without this check it would shrink again to 56x23.
        if (widget->property(kFixedProperty).toSize() == widget->size()) return false;
        const QSize size = widget->size();
        widget->resize(Round(size.width() * factor_), Round(size.height() * factor_));
    }
    return false;
}

}  // namespace zor
