// Drawing the program smaller than designed: places, sizes and the style sheet's lengths.
#include "ui/widget_zoom.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace zor {
namespace {

TEST(WidgetZoom, StyleSheetLengthsScaleAndHairlinesStay) {
    struct Case {
        const char* sheet;
        double factor;
        const char* scaled;
    };
    for (const Case& c : {
             Case{"* { font-size: 10pt; }", 0.9, "* { font-size: 9.0pt; }"},
             Case{"a { border: 1px solid #123456; }", 0.6, "a { border: 1px solid #123456; }"},
             Case{"a { width: 14px; margin: -5px; }", 0.9375, "a { width: 13px; margin: -5px; }"},
             // A corner's radius rounds down: 7.5 would round a 15 px box no more.
             Case{"a { border-radius: 8px; width: 14px; }", 0.9375,
                  "a { border-radius: 7px; width: 13px; }"},
             Case{"a { padding: 5px 14px; }", 0.5, "a { padding: 3px 7px; }"},
             Case{"#x10px { width: 0px; }", 0.5, "#x10px { width: 0px; }"},
             Case{"a { width: 20px; }", 1.0, "a { width: 20px; }"},
         }) {
        EXPECT_EQ(WidgetZoom::ScaledStyleSheet(QString::fromLatin1(c.sheet), c.factor),
                  QString::fromLatin1(c.scaled))
            << c.sheet;
    }
}

// What the code places is drawn smaller, also when placed again while shown; what a layout or
// a scroll area places is left to them, and a window keeps its place on the screen.
TEST(WidgetZoom, PlacesAndSizesTheCodeGaveAreDrawnSmaller) {
    const WidgetZoom zoom(0.5);
    ASSERT_EQ(WidgetZoom::Factor(), 0.5);
    QWidget window;
    window.setFixedSize(400, 200);
    window.move(30, 40);
    auto* placed = new QPushButton(QStringLiteral("A"), &window);
    placed->setGeometry(100, 60, 80, 20);
    auto* holder = new QWidget(&window);
    holder->setGeometry(200, 0, 200, 100);
    auto* nested = new QLabel(QStringLiteral("B"), holder);
    nested->setGeometry(20, 40, 60, 10);
    auto* area = new QScrollArea(&window);
    area->setGeometry(0, 100, 100, 100);
    auto* content = new QWidget;
    content->setFixedSize(100, 400);
    auto* inContent = new QPushButton(QStringLiteral("C"), content);
    inContent->setGeometry(0, 300, 100, 40);
    area->setWidget(content);
    auto* laidOut = new QWidget(&window);
    laidOut->setGeometry(0, 0, 100, 40);
    auto* layout = new QVBoxLayout(laidOut);
    auto* inLayout = new QPushButton(QStringLiteral("D"));
    layout->addWidget(inLayout);

    window.show();
    EXPECT_EQ(window.size(), QSize(200, 100));
    EXPECT_EQ(window.pos(), QPoint(30, 40));
    EXPECT_EQ(placed->geometry(), QRect(50, 30, 40, 10));
    EXPECT_EQ(holder->geometry(), QRect(100, 0, 100, 50));
    EXPECT_EQ(nested->geometry(), QRect(10, 20, 30, 5));
    EXPECT_EQ(area->geometry(), QRect(0, 50, 50, 50));
    EXPECT_EQ(content->size(), QSize(50, 200));
    EXPECT_EQ(inContent->geometry(), QRect(0, 150, 50, 20));
    area->verticalScrollBar()->setValue(60);
    EXPECT_EQ(content->pos().y(), -60);  // scrolled, not drawn smaller again
    EXPECT_EQ(inLayout->geometry().width(), laidOut->contentsRect().width() -
                                                layout->contentsMargins().left() -
                                                layout->contentsMargins().right());

    placed->setGeometry(10, 20, 30, 40);  // while shown
    EXPECT_EQ(placed->geometry(), QRect(5, 10, 15, 20));
    // A place computed from where it is drawn (an animation) is taken as it is.
    WidgetZoom::KeepAsPlaced(placed);
    placed->move(11, 10);
    EXPECT_EQ(placed->pos(), QPoint(11, 10));

    EXPECT_EQ(WidgetZoom::Scaled(28), 14);
    EXPECT_EQ(WidgetZoom::Unscaled(15), 30);
}

TEST(WidgetZoom, NoneAtOneOrMore) {
    const WidgetZoom zoom(1.0);
    EXPECT_EQ(WidgetZoom::Factor(), 1.0);
    QWidget window;
    auto* placed = new QWidget(&window);
    placed->setGeometry(10, 20, 30, 40);
    window.show();
    EXPECT_EQ(placed->geometry(), QRect(10, 20, 30, 40));
}

}  // namespace
}  // namespace zor
