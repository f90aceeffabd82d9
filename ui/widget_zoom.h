#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace zor {

// Draws every window of the program smaller by a factor below 1: the places and sizes its code
// gives to widgets, fixed window sizes and the style sheet's lengths (its fonts among them).
// Qt's own scaling draws widgets wrongly below 1, so this part is the program's. Widgets that a
// layout, a scroll area or a compound Qt widget places are left to them; their sizes follow the
// fonts. Menus of their own (top-level popups) keep their size.
class WidgetZoom final : public QObject {
public:
    // On the application for its lifetime, before any widget exists; nothing for a factor of 1
    // or more.
    static void Install(double factor);
    // In force while it lives (one at a time): for tests.
    explicit WidgetZoom(double factor);
    ~WidgetZoom() override;
    WidgetZoom(const WidgetZoom&) = delete;
    WidgetZoom& operator=(const WidgetZoom&) = delete;
    // The factor in force (1 when none).
    [[nodiscard]] static double Factor();
    [[nodiscard]] static int Scaled(int length);
    // A length measured on screen (a size hint, a text's width) in the program's own units.
    [[nodiscard]] static int Unscaled(int length);
    // `styleSheet` with each length in pt or px scaled (1 px lines stay 1 px).
    [[nodiscard]] static QString ScaledStyleSheet(const QString& styleSheet, double factor);
    // From now on `widget` stays where the program puts it (an animation of its zoomed place).
    static void KeepAsPlaced(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] bool Placed(const QWidget* widget) const;
    void ScaleFixedSize(QWidget* widget);

    double factor_;
    bool busy_ = false;  // our own changes come back as events
};

}  // namespace zor
