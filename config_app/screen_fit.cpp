#include "config_app/screen_fit.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "ui/widget_zoom.h"

// The one way to scale every window of a program at run time, as QT_SCALE_FACTOR does at start.
#include <QtGui/private/qhighdpiscaling_p.h>

namespace zor {

double FitFactor(QSize window, QRect available) {
    if (window.isEmpty() || available.isEmpty()) return 1.0;
    const double fit = std::min(static_cast<double>(available.width()) / window.width(),
                                static_cast<double>(available.height()) / window.height());
    return std::clamp(fit, kSmallestFit, 1.0);
}

QPoint OpeningPlace(QSize size, QRect pointerScreen, const std::vector<QRect>& screens,
                    const std::optional<WindowPlace>& stored, double scale) {
    if (stored && stored->scale > 0 && scale > 0) {
        const double ratio = stored->scale / scale;
        const QRect there(QPoint(static_cast<int>(std::lround(stored->topLeft.x() * ratio)),
                                 static_cast<int>(std::lround(stored->topLeft.y() * ratio))),
                          size);
        if (std::ranges::any_of(screens, [&](const QRect& s) { return s.contains(there); })) {
            return there.topLeft();
        }
    }
    // Centred; a window larger than the screen keeps its top-left corner (and title) on it.
    QRect placed(QPoint(), size);
    placed.moveCenter(pointerScreen.center());
    return {std::max(placed.left(), pointerScreen.left()),
            std::max(placed.top(), pointerScreen.top())};
}

namespace {

[[nodiscard]] QScreen* ScreenWithPointer() {
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}

}  // namespace

double FitProgramToScreenWithPointer(QSize window) {
    QScreen* screen = ScreenWithPointer();
    if (screen == nullptr) return 1.0;
    const double ratio = screen->devicePixelRatio();  // the desktop's scale, and QT_SCALE_FACTOR
    const double fit = FitFactor(window, screen->availableGeometry());
    if (fit >= 1.0 || !(ratio > 0)) return ratio;
    bool given = false;
    double global = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&given);
    if (!given || !(global > 0)) global = 1.0;
    const double total = ratio * fit;
    if (total >= 1.0) {
        QHighDpiScaling::setGlobalFactor(global * fit);
    } else {
        // Qt draws widgets wrongly below one device pixel a pixel: the rest is the program's.
        if (ratio != 1.0) QHighDpiScaling::setGlobalFactor(global / ratio);
        WidgetZoom::Install(total);
    }
    return screen->devicePixelRatio();
}

QRect PointerScreenArea() {
    QScreen* screen = ScreenWithPointer();
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

std::vector<QRect> ScreenAreas() {
    std::vector<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        areas.push_back(screen->availableGeometry());
    }
    return areas;
}

}  // namespace zor
