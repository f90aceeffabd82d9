#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>
#include <vector>

class QScreen;

namespace zor {

// Below this the texts are no longer readable; a smaller screen shows a part of the window.
inline constexpr double kSmallestFit = 0.5;

// How much smaller than designed `window` is drawn so that it fits `available` (both in the
// desktop's logical pixels): 1 where it fits as it is, never below kSmallestFit.
[[nodiscard]] double FitFactor(QSize window, QRect available);

// A place the window had, in logical pixels, with the device pixels a logical one had then.
struct WindowPlace {
    QPoint topLeft;
    double scale = 1.0;
};

// Where a window of `size` opens: at `stored` (brought to today's scale) when it lies whole
// inside one of `screens` (their available areas) there, else centred on `pointerScreen`.
[[nodiscard]] QPoint OpeningPlace(QSize size, QRect pointerScreen,
                                  const std::vector<QRect>& screens,
                                  const std::optional<WindowPlace>& stored, double scale);

// Before any window exists: when the available area of the screen under the pointer is smaller
// than `window`, everything the program draws from now on is drawn smaller as a whole, as the
// desktop's own scaling would. Returns the device pixels a logical pixel of that screen now
// has, which a stored place is measured at.
double FitProgramToScreenWithPointer(QSize window);

// The available area of the screen under the pointer, and of every screen.
[[nodiscard]] QRect PointerScreenArea();
[[nodiscard]] std::vector<QRect> ScreenAreas();

}  // namespace zor
