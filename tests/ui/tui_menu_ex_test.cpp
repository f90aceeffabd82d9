/*
 * Drives the popup menu through synthetic mouse and key events and compares its rows, sizes,
 * positions, ids and callbacks with values worked out in the tests. Most tests fill the fixture's
 * menu_, call Show() and then read the top popup through Top(); a sub-level's popup comes from
 * Popup() on its item list, after a hover has opened it. Sizes are computed from the same font
 * metrics the popup is expected to use, so they follow the fonts installed. Item ids count from
 * one while row and item indexes count from zero, a difference that many expectations rest on. The
 * selected id and the translation dictionary outlive a single menu, so tests that touch them
 * depend on when menus are built and on resetting the dictionary.
 */
#include "ui/tui_menu_ex.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMap>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "tests/ui/menu_test_fixture.h"
#include "ui/translation.h"
#include "ui/tui_language.h"
#include "ui/tui_menu_box.h"

namespace zor {
namespace {

// Row height in pixels of the built-in look, which applies while UseCustomMenuParams is false.
constexpr int kBuiltInRowHeight = 40;
// Pixels a popup adds to the text width of its longest caption; margins come on top of it.
constexpr int kCaptionExtra = 100;

// Events go straight to the popup so the tests do not depend on a window manager.
void SendMouse(QWidget* widget, QEvent::Type type, QPoint pos) {
    // Follows Qt's convention: a move names no button, and the buttons still held are empty on
    // release because the released one no longer counts.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, buttons,
                      Qt::NoModifier);
    // sendEvent() delivers before it returns and takes no ownership, so the event can live on the
    // stack and its effects can be checked on the next line.
    QApplication::sendEvent(widget, &event);
}

// In the popup's own coordinates, which is what SendMouse() expects before it maps the point to
// the screen.
QPoint RowCenter(const TuiMenuBox* box, int row) {
    return box->RowRect(row).center();
}

void HoverRow(TuiMenuBox* box, int row) {
    SendMouse(box, QEvent::MouseMove, RowCenter(box, row));
}

// Separate rows for press and release let a test drag from one row to another; equal rows make an
// ordinary click.
void ClickRows(TuiMenuBox* box, int pressRow, int releaseRow) {
    SendMouse(box, QEvent::MouseButtonPress, RowCenter(box, pressRow));
    SendMouse(box, QEvent::MouseButtonRelease, RowCenter(box, releaseRow));
}

// Returns whether the key was taken. `text` matters for letter keys, where the tests pass the
// typed character along with the key code.
bool SendKey(QWidget* widget, int key, const QString& text = {}) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &event);
    return event.isAccepted();
}

using test::BuildButtonFunctionMenu;
using TuiMenuExTest = test::MenuTest;

// An id is the parent's id times 100 plus the number n of the item, with n counted from one. The
// eighth item's first child is 8 * 100 + 1 = 801, and a child of 1101 is 1101 * 100 + 1 = 110101.
TEST(TuiMenuExIds, FollowInsertionOrderAcrossThreeLevels) {
    TuiMenuEx menu;
    BuildButtonFunctionMenu(menu);
    TuiMenuItemsEx& top = menu.Items();
    ASSERT_EQ(top.Count(), 17);
    for (int i = 0; i < top.Count(); ++i) {
        EXPECT_EQ(top[i].ItemID(), static_cast<std::uint32_t>(i + 1)) << i;
        EXPECT_EQ(top[i].Name, QStringLiteral("Item%1").arg(i + 1));
    }
    EXPECT_EQ(top[7].SubItems()[0].ItemID(), 801U);
    EXPECT_EQ(top[7].SubItems()[7].ItemID(), 808U);
    EXPECT_EQ(top[9].SubItems()[8].ItemID(), 1009U);
    // The reference stays in use while sub-items are added to this item; the additions go to its
    // own list, not to the one that holds it.
    TuiMenuItemEx& manager = top[10].SubItems()[0];
    EXPECT_EQ(manager.ItemID(), 1101U);
    EXPECT_EQ(manager.SubItems().Add("third").ItemID(), 110101U);
    EXPECT_EQ(manager.SubItems().Add("third").ItemID(), 110102U);
}

TEST(TuiMenuExIds, AutomaticNameTakesSmallestFreeNumberIgnoringCase) {
    TuiMenuEx menu;
    TuiMenuItemsEx& items = menu.Items();
    items.Add("a");
    items.Add("b");
    items.Add("c");
    // Index 1 is "b", named Item2. Item1 and Item3 remain, so 2 is the smallest free number for
    // the next item.
    items.Remove(1);
    EXPECT_EQ(items.Add("d").ItemID(), 2U) << "the freed Item2 is reused";

    // The item is built for `items` and then handed over by Insert(), which takes ownership. Its
    // name is set before the insertion, so no automatic one is given.
    auto named = std::make_unique<TuiMenuItemEx>(items);
    named->Name = QStringLiteral("ITEM4");
    EXPECT_EQ(items.Insert(std::move(named)).ItemID(), 0U) << "a named item gets n = 0";
    EXPECT_EQ(items.Add("e").Name, QStringLiteral("Item5")) << "ITEM4 blocks Item4";

    // A named sub-item has n = 0 as well, so below Item1 its id is 1 * 100 + 0 = 100.
    auto namedSub = std::make_unique<TuiMenuItemEx>(items[0].SubItems());
    namedSub->Name = QStringLiteral("Paste");
    EXPECT_EQ(items[0].SubItems().Insert(std::move(namedSub)).ItemID(), 100U);
    // An item belongs to the list it was constructed for; inserting it into another list throws
    // instead of moving it over.
    EXPECT_THROW(items.Insert(std::make_unique<TuiMenuItemEx>(items[0].SubItems())),
                 std::invalid_argument);
}

TEST_F(TuiMenuExTest, SixthSubItemOfEighthItemClicksAs806WithItsName) {
    BuildButtonFunctionMenu(menu_);
    // The rename comes after the insertion as Item6, and the id must stay 806: 8 * 100 + 6. The
    // click reports the new name with the old number.
    menu_.Items()[7].SubItems()[5].Name = QStringLiteral("NewFile");
    QString name;
    std::uint32_t id = 0;
    int clicks = 0;
    menu_.OnItemsClick = [&](TuiMenuItemEx&, const QString& n, std::uint32_t i, void*, int) {
        name = n;
        id = i;
        ++clicks;
    };
    Show();
    // The sub-level opens on hover, so its popup is fetched only after this line.
    HoverRow(Top(), 7);
    TuiMenuBox* basic = menu_.Items()[7].SubItems().Popup();
    ASSERT_NE(basic, nullptr);
    ASSERT_TRUE(basic->isVisible());
    ClickRows(basic, 5, 5);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(id, 806U);
    EXPECT_EQ(name, QStringLiteral("NewFile"));
    // A click in the sub-level closes the whole chain, not just the popup that was clicked.
    EXPECT_FALSE(menu_.IsMenuOpen());
    EXPECT_FALSE(menu_.Items()[7].SubItems().GetIsMenuOpened());
}

// Three outcomes are told apart: a release on another leaf closes without a click, a click on a
// parent row does nothing, and a click on one leaf reports its id.
TEST_F(TuiMenuExTest, ClickNeedsPressAndReleaseOnTheSameLeafRow) {
    for (const char* c : {"One", "Two", "Three"}) menu_.Items().Add(c);
    menu_.Items()[2].SubItems().Add("Sub");
    std::vector<std::uint32_t> clicked;
    std::vector<TuiMenuItemsEx*> closed;
    menu_.OnItemsClick = [&](TuiMenuItemEx&, const QString&, std::uint32_t i, void*, int) {
        clicked.push_back(i);
    };
    menu_.OnMenuClose = [&](TuiMenuItemsEx& level) { closed.push_back(&level); };

    Show();
    ClickRows(Top(), 0, 1);
    EXPECT_TRUE(clicked.empty());
    EXPECT_FALSE(menu_.IsMenuOpen()) << "a release on a leaf closes the menu even without click";
    // Must hold before closed[0] is read. The count also shows that one closing raises one
    // notification, although the sub-level was never opened.
    ASSERT_EQ(closed.size(), 1U);
    EXPECT_EQ(closed[0], &menu_.Items());

    Show();
    ClickRows(Top(), 2, 2);
    EXPECT_TRUE(clicked.empty()) << "a row with sub-items is no click target";
    EXPECT_TRUE(menu_.IsMenuOpen());

    // The menu is still open from the step before, so no new Show() is needed. Row 1 is the second
    // item, hence id 2.
    ClickRows(Top(), 1, 1);
    EXPECT_EQ(clicked, std::vector<std::uint32_t>{2});
}

// DispatchClick() is called directly, without a popup, to look at the choice of handler and the
// buffer alone.
TEST_F(TuiMenuExTest, OwnOnClickWinsAndCarriesTheFunctionManagerBuffer) {
    menu_.Items().Add("Own");
    menu_.Items().Add("Shared");
    int buffer = 0;
    int askedIndex = -1;
    // Records the index it was asked for, so the test can tell that FunctionItemIndex is handed
    // through unchanged.
    menu_.FunctionManagerBuffer = [&](int index) {
        askedIndex = index;
        return TMenuClickBuffer{&buffer, 4};
    };
    std::vector<std::pair<std::string, std::pair<void*, int>>> calls;
    menu_.Items()[0].OnClick = [&](TuiMenuItemEx&, void* p, int size) {
        calls.push_back({"own", {p, size}});
    };
    menu_.OnItemsClick = [&](TuiMenuItemEx&, const QString&, std::uint32_t, void* p, int size) {
        calls.push_back({"items", {p, size}});
    };

    // Three dispatches must give three calls in all: the item with its own OnClick does not reach
    // OnItemsClick too.
    menu_.DispatchClick(menu_.Items()[0]);
    menu_.DispatchClick(menu_.Items()[1]);
    // From here on the index is not negative, so the next click asks FunctionManagerBuffer and
    // passes on its pointer and size.
    menu_.FunctionItemIndex = 3;
    menu_.DispatchClick(menu_.Items()[1]);

    ASSERT_EQ(calls.size(), 3U);
    EXPECT_EQ(calls[0].first, "own");
    EXPECT_EQ(calls[1], (std::pair<std::string, std::pair<void*, int>>{"items", {nullptr, 0}}))
        << "no buffer while FunctionItemIndex is negative";
    EXPECT_EQ(calls[2].second.first, &buffer);
    EXPECT_EQ(calls[2].second.second, 4);
    EXPECT_EQ(askedIndex, 3);
}

TEST_F(TuiMenuExTest, RowHeightsFollowTheLook) {
    struct Case {
        bool custom;
        bool useParent;
        int paramHeight;
        int expected;
    };
    // The first row shows the parameters ignored in the built-in look: 12 is set, 40 is used. In
    // the second, 12 is raised to 20; in the last, the same 12 stands because the level uses its
    // own parameters.
    const Case cases[] = {
        {false, true, 12, kBuiltInRowHeight},
        {true, true, 12, 20},  // root parameters have a floor of 20
        {true, true, 25, 25},
        {true, false, 12, 12},  // a level's own parameters have none
    };
    for (const Case& c : cases) {
        TuiMenuEx menu;
        menu.UseCustomMenuParams = c.custom;
        // With own parameters the root gets 50, a height no case expects, so a level that wrongly
        // read the root would fail.
        menu.Parameters.ItemHeight = c.useParent ? c.paramHeight : 50;
        menu.Items().UseParentParameter = c.useParent;
        menu.Items().Parameters.ItemHeight = c.paramHeight;
        menu.Items().Add("Alpha");
        // Set on one item in each case, so the override is checked against the built-in, the
        // root's and the level's own height.
        menu.Items().Add("Beta").ItemHeight = 33;
        menu.ShowMainMenu(nullptr, TPlacement::vgPlacementRight);
        const TuiMenuBox* box = menu.Items().Popup();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->RowRect(0).height(), c.expected) << c.custom << c.useParent << c.paramHeight;
        EXPECT_EQ(box->RowRect(1).height(), 33) << "an item's own height wins";
    }
}

// The length is counted in characters after translation: "A" becomes ten letters and beats the
// seven of "WWWWWWW", though the latter is wider on the screen. The pixel width is then measured
// for that one caption.
TEST_F(TuiMenuExTest, WidthComesFromTheLongestTranslatedCaptionInCharacters) {
    menu_.Translate = [](const QString& text) {
        return text == "A" ? QStringLiteral("iiiiiiiiii") : text;
    };
    menu_.Items().Add("WWWWWWW");  // widest in pixels, fewer characters than "A" translated
    menu_.Items().Add("A");
    menu_.Items().Add("X");
    Show();
    // The expected width is measured with the family and point size of the built-in look; another
    // font would give another advance.
    const QFont tahoma(QStringLiteral("Tahoma"), TuiMenuItemsEx::kDefaultFontPointSize);
    EXPECT_EQ(Top()->width(), QFontMetrics(tahoma).horizontalAdvance("iiiiiiiiii") + kCaptionExtra);
    EXPECT_EQ(Top()->RowText(1), QStringLiteral("iiiiiiiiii"));
}

TEST_F(TuiMenuExTest, WidthAndHeightOfCustomLooks) {
    menu_.UseCustomMenuParams = true;
    // Left, top, right and bottom all differ, so a swapped side changes the result. The width
    // takes 3 and 5, the height 4 and 6: 2 * 30 + 10 = 70.
    menu_.Parameters.BGMargins = QMargins(3, 4, 5, 6);
    menu_.Parameters.ItemHeight = 30;
    menu_.Items().Add("Caption");
    menu_.Items().Add("Q");  // a single character never sets the width
    Show();
    const int text = QFontMetrics(menu_.Parameters.ItemFont).horizontalAdvance("Caption");
    EXPECT_EQ(Top()->width(), 3 + text + kCaptionExtra + 5);
    EXPECT_EQ(Top()->height(), 2 * 30 + 4 + 6);
    menu_.CloseMenu();

    // Custom sizes replace the computed ones as a whole; neither margins nor the caption extra are
    // added.
    menu_.Parameters.CustomWidth = 321;
    menu_.Parameters.CustomHeight = 123;
    Show();
    EXPECT_EQ(Top()->size(), QSize(321, 123));
    menu_.CloseMenu();

    // Zero means no custom width, so the width is computed again and the remembered maximum can
    // take effect.
    menu_.Parameters.CustomWidth = 0;
    menu_.Items().ItemSetMaxSize(500);
    // Read before the next Show(): the popup object survives CloseMenu() and is resized while
    // hidden.
    EXPECT_EQ(Top()->width(), 500) << "an existing popup widens at once";
    menu_.Items().ItemSetMaxSize(200);
    Show();
    EXPECT_EQ(Top()->width(), 500) << "the remembered maximum never shrinks";
}

// A level with UseParentParameter off takes the row height, the width rule and the side margins
// from its own parameters.
TEST_F(TuiMenuExTest, LevelWithOwnParametersSizesItself) {
    struct Case {
        bool autoSize;
        int customWidth;
        int customHeight;
    };
    // The cases are width by caption, fixed width, and custom size. The last one keeps autoSize on
    // to show that custom values win over it.
    const Case cases[] = {{true, 0, 0}, {false, 0, 0}, {true, 222, 111}};
    constexpr int kOwnRowHeight = 22;
    constexpr int kFixedItemWidth = 150;
    // The two sets share few values, so the sum shows whose margins went in: the sides come from
    // the level (5 + 7), the vertical ones from the root (2 + 4).
    const QMargins rootMargins(1, 2, 3, 4);
    const QMargins ownMargins(5, 6, 7, 8);
    for (const Case& c : cases) {
        TuiMenuEx menu;
        menu.UseCustomMenuParams = true;
        menu.Parameters.BGMargins = rootMargins;
        TuiMenuItemsEx& level = menu.Items();
        level.UseParentParameter = false;
        level.Parameters.ItemHeight = kOwnRowHeight;
        level.Parameters.BGMargins = ownMargins;
        level.Parameters.ItemAutoSize = c.autoSize;
        level.Parameters.ItemWidth = kFixedItemWidth;
        level.Parameters.CustomWidth = c.customWidth;
        level.Parameters.CustomHeight = c.customHeight;
        level.Add("Caption");
        level.Add("Other");
        menu.ShowMainMenu(nullptr, TPlacement::vgPlacementRight);
        const QSize size = level.Popup()->size();

        const int text = QFontMetrics(level.Parameters.ItemFont).horizontalAdvance("Caption");
        // A custom width is taken as it is. The fixed item width still gets the level's side
        // margins: 150 + 5 + 7 = 162.
        const int width = c.customWidth != 0 ? c.customWidth
                          : c.autoSize       ? 5 + text + kCaptionExtra + 7
                                             : kFixedItemWidth + 5 + 7;
        // Own levels add 5 and the root's vertical margins to the rows.
        const int height = c.customHeight != 0 ? c.customHeight : 2 * kOwnRowHeight + 5 + 2 + 4;
        EXPECT_EQ(size, QSize(width, height)) << c.autoSize << c.customWidth;
    }
}

// Captions of one character are passed over in the search for the longest, so with nothing else in
// the list the popup keeps its starting width.
TEST_F(TuiMenuExTest, OnlyCaptionsOfOneCharacterLeaveTheInitialWidth) {
    menu_.Items().Add("A");
    menu_.Items().Add("B");
    Show();
    EXPECT_EQ(Top()->width(), TuiMenuBox::kInitialWidth);
}

// A menu taller than the screen: its rows grow lower, evenly, until all fit; where even rows
// as low as their text do not fit, it is cut to the screen and scrolls.
TEST_F(TuiMenuExTest, TallMenuFitsTheScreenOrScrolls) {
    const int screenHeight = QGuiApplication::primaryScreen()->geometry().height();
    // The lowest row allowed is the text height of the item font; both row counts and the expected
    // outcome are derived from it.
    const int least = QFontMetrics(menu_.Parameters.ItemFont).height();
    // On a screen 1080 high with text 16 high, the first count is 1080 / 40 + 5 = 32 rows, too
    // tall at 40 each but fitting when lowered. The second is 1080 / 16 + 10 = 77 rows, which need
    // 1232 even at their lowest.
    for (const int rows : {screenHeight / kBuiltInRowHeight + 5, screenHeight / least + 10}) {
        SCOPED_TRACE(rows);
        menu_.CloseMenu();
        // Clearing the list frees the automatic names, so numbering starts at one again and the
        // last row's id equals `rows`.
        menu_.Items().Clear();
        for (int i = 0; i < rows; ++i) menu_.Items().Add(QStringLiteral("Row %1").arg(i));
        Show();
        EXPECT_LE(Top()->height(), screenHeight);
        for (int row = 0; row < rows; ++row) ASSERT_GE(Top()->RowRect(row).height(), least);
        const bool fits = rows * least < screenHeight;
        // RowsHeight() is the height of all rows together. It exceeds the popup's height just in
        // the case that has to scroll.
        EXPECT_EQ(Top()->RowsHeight() <= Top()->height(), fits);
        if (fits) {
            EXPECT_TRUE(Top()->rect().contains(Top()->RowRect(rows - 1))) << "every row shows";
            continue;
        }
        EXPECT_EQ(Top()->height(), screenHeight);
        // End selects the last row and must bring it into view; Home must bring the first back to
        // the very top.
        SendKey(Top(), Qt::Key_End);
        EXPECT_TRUE(Top()->rect().contains(Top()->RowRect(rows - 1))) << "selection scrolls";
        SendKey(Top(), Qt::Key_Home);
        EXPECT_EQ(Top()->RowRect(0).top(), 0);

        menu_.CloseMenu();
        // The last row's id is passed as the selected one, so the popup must open already scrolled
        // to it without a key press.
        Show(static_cast<std::uint64_t>(rows));
        EXPECT_TRUE(Top()->rect().contains(Top()->RowRect(rows - 1))) << "shown selected row";
    }
}

TEST_F(TuiMenuExTest, MousePlacementOpensAtThePointer) {
    menu_.Items().Add("One");
    const QPoint pointer(300, 200);
    QCursor::setPos(pointer);
    // Some platforms ignore a program's request to move the pointer. The position is read back,
    // and the test is skipped where the request had no effect.
    if (QCursor::pos() != pointer) GTEST_SKIP() << "the platform does not move the pointer";
    menu_.ShowMainMenu(target_, TPlacement::vgPlacementMouse);
    EXPECT_EQ(Top()->pos(), pointer);
}

TEST_F(TuiMenuExTest, MenuAtTheRightScreenEdgeMovesLeftOfTheTargetWindow) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    menu_.Items().Add("Some caption");
    // Leaves about 20 pixels right of a target at the host's left edge, while the menu is more
    // than 100 wide through its caption extra, so it cannot open there.
    host_->move(screen.right() - kTargetWidth - 20, kHostTop);
    Show();
    EXPECT_EQ(Top()->x(), host_->frameGeometry().x() - Top()->width());

    menu_.CloseMenu();
    // QRect::bottom() is the last row inside: 6 + 10 - 1 = 15. One pixel further down, the anchor
    // is (5, 16) in the target's coordinates.
    const QRect rectangle(5, 6, 10, 10);
    menu_.ShowMainMenu(0, target_, TPlacement::vgPlacementBottom, rectangle);
    const QPoint below = target_->mapToGlobal(rectangle.bottomLeft() + QPoint(0, 1));
    // Shifted, and kept on the screen.
    EXPECT_EQ(Top()->pos(),
              QPoint(std::min(below.x() - kTargetWidth, screen.right() + 1 - Top()->width()),
                     below.y() + 20))
        << "the rectangle show shifts";

    menu_.CloseMenu();
    // With the host back where there is room, no correction applies and the menu opens right below
    // the target.
    host_->move(kHostLeft, kHostTop);
    Show();
    EXPECT_EQ(Top()->pos(), target_->mapToGlobal(QPoint(0, kTargetHeight)));
}

// A window wider than the room beside it, or low on the screen: the menu is moved onto the
// screen rather than shown partly off it.
TEST_F(TuiMenuExTest, MenuStaysOnTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    for (int i = 0; i < 6; ++i) menu_.Items().Add(QStringLiteral("Some caption %1").arg(i));
    struct Case {
        const char* what;
        QRect host;
        QPoint target;
    };
    // The first case leaves no room on either side of the window, so moving the menu left of it
    // would not help. The second leaves too little height below the button for six rows.
    for (const Case& c : {
             Case{"a window as wide as the screen, the button at its right",
                  QRect(screen.left(), kHostTop, screen.width(), kHostSize),
                  QPoint(screen.width() - kTargetWidth, 0)},
             Case{"a button at the screen's bottom", QRect(kHostLeft, screen.bottom() - 40, 200, 40),
                  QPoint(0, 5)},
         }) {
        SCOPED_TRACE(c.what);
        // Closes the popup of the previous case, so each case is placed afresh against its own
        // geometry.
        menu_.CloseMenu();
        host_->setGeometry(c.host);
        target_->move(c.target);
        Show();
        EXPECT_TRUE(screen.contains(Top()->frameGeometry()))
            << Top()->frameGeometry().x() << "," << Top()->frameGeometry().y();
    }
}

TEST_F(TuiMenuExTest, SubMenuOpensRightOnHoverAndClosesOnAnotherRow) {
    BuildButtonFunctionMenu(menu_);
    Show();
    TuiMenuItemsEx& basic = menu_.Items()[7].SubItems();
    TuiMenuItemsEx& advanced = menu_.Items()[8].SubItems();
    EXPECT_FALSE(basic.GetIsMenuOpened()) << "closed before the first show";

    HoverRow(Top(), 7);
    ASSERT_TRUE(basic.GetIsMenuOpened());
    const QRect row = Top()->RowRect(7);
    // QRect::right() is the last pixel inside the row, so one more puts the sub-menu directly
    // against it, with the tops aligned.
    EXPECT_EQ(basic.Popup()->pos(), Top()->mapToGlobal(QPoint(row.right() + 1, row.top())));

    HoverRow(Top(), 8);
    EXPECT_FALSE(basic.GetIsMenuOpened());
    EXPECT_TRUE(advanced.GetIsMenuOpened());

    std::vector<TuiMenuItemsEx*> closed;
    // Installed after BASIC has closed, so the list records only the closing caused by the next
    // hover.
    menu_.OnMenuClose = [&closed](TuiMenuItemsEx& level) { closed.push_back(&level); };
    // Row 0 has no sub-items: the open sub-level closes, none replaces it, and the top level
    // stays.
    HoverRow(Top(), 0);
    EXPECT_FALSE(advanced.GetIsMenuOpened());
    EXPECT_TRUE(menu_.IsMenuOpen());
    EXPECT_EQ(closed, std::vector<TuiMenuItemsEx*>{&advanced}) << "the sender is the level";
    // The handler writes to a local vector, but menu_ belongs to the fixture and outlives this
    // body. Closing here lets the last notification arrive while the vector still exists.
    menu_.CloseMenu();
}

TEST_F(TuiMenuExTest, SelectedIdHighlightsOnlyTheMatchingRowOfTheLevelThatHoldsIt) {
    BuildButtonFunctionMenu(menu_);
    Show(1008);
    // Top-level ids run from 1 to 17, so none equals 1008. The parent of the matching row is not
    // marked either.
    for (int row = 0; row < Top()->RowCount(); ++row) {
        EXPECT_FALSE(Top()->RowHighlightedAsDown(row)) << row;
    }
    HoverRow(Top(), 9);
    TuiMenuBox* media = menu_.Items()[9].SubItems().Popup();
    ASSERT_NE(media, nullptr);
    for (int row = 0; row < media->RowCount(); ++row) {
        // Row 7 is the eighth sub-item of the tenth item: 10 * 100 + 8 = 1008.
        EXPECT_EQ(media->RowHighlightedAsDown(row), row == 7) << row;
    }
    EXPECT_EQ(TuiMenuEx::SelectedMenuID(), 1008U);

    menu_.CloseMenu();
    menu_.ShowMainMenu(target_, TPlacement::vgPlacementBottom);
    EXPECT_EQ(TuiMenuEx::SelectedMenuID(), 1008U) << "kept by the overload without an id";

    TuiMenuEx other;
    EXPECT_EQ(TuiMenuEx::SelectedMenuID(), 0U) << "one value for the process, reset by a new menu";
}

TEST_F(TuiMenuExTest, IdWithHighBitsMatchesNothing) {
    menu_.Items().Add("One");
    // The low 32 bits are 1, the id of the only item. A comparison that dropped the high bits
    // would highlight the row, so the value must be compared in full width.
    Show((std::uint64_t{1} << 32) | 1U);
    EXPECT_FALSE(Top()->RowHighlightedAsDown(0));
    menu_.CloseMenu();
    Show(1);
    EXPECT_TRUE(Top()->RowHighlightedAsDown(0));
}

TEST_F(TuiMenuExTest, KeysMoveTheSelection) {
    for (const char* c : {"Paste", "Cut", "Copy", "Delete"}) menu_.Items().Add(c);
    Show();
    struct Step {
        int key;
        QString text;
        int expectedIndex;
    };
    // A letter picks the first caption that starts with it in either case, so a second C stays on
    // Cut and does not move on to Copy. Down on the last row does not wrap, Left and Right change
    // nothing, and a letter without a match leaves the selection alone.
    const Step steps[] = {
        {Qt::Key_C, "c", 1},    {Qt::Key_C, "C", 1}, {Qt::Key_End, {}, 3},  {Qt::Key_Down, {}, 3},
        {Qt::Key_Right, {}, 3}, {Qt::Key_Up, {}, 2}, {Qt::Key_Home, {}, 0}, {Qt::Key_Left, {}, 0},
        {Qt::Key_Down, {}, 1},  {Qt::Key_D, "d", 3}, {Qt::Key_Z, "z", 3},
    };
    // The steps build on each other: each starts from the index the one before left behind.
    for (const Step& step : steps) {
        SendKey(Top(), step.key, step.text);
        EXPECT_EQ(menu_.Items().ItemIndex, step.expectedIndex) << step.key;
        EXPECT_TRUE(menu_.Items()[step.expectedIndex].IsSelected);
    }
    EXPECT_FALSE(menu_.Items()[1].IsSelected) << "the old row is deselected";
}

TEST_F(TuiMenuExTest, EnterDoesNotActivateARow) {
    menu_.Items().Add("One");
    int clicks = 0;
    menu_.OnItemsClick = [&](TuiMenuItemEx&, const QString&, std::uint32_t, void*, int) {
        ++clicks;
    };
    // Opens with the row selected, so Enter would have a target; the keys must still come back
    // unaccepted.
    Show(1);
    EXPECT_FALSE(SendKey(Top(), Qt::Key_Return, "\r"));
    EXPECT_FALSE(SendKey(Top(), Qt::Key_Enter, "\r"));
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(menu_.IsMenuOpen());
}

// ItemIndex and IsSelected can differ: the index moves to a parent row, but the item itself is not
// left selected. Code that needs the current row has to read the index.
TEST_F(TuiMenuExTest, RowWithSubItemsDoesNotStaySelected) {
    menu_.Items().Add("Leaf");
    menu_.Items().Add("Parent").SubItems().Add("Child");
    Show();
    SendKey(Top(), Qt::Key_End);
    EXPECT_EQ(menu_.Items().ItemIndex, 1);
    EXPECT_FALSE(menu_.Items()[1].IsSelected);
}

TEST_F(TuiMenuExTest, CheckMarksFollowCheckedAndSelection) {
    // Rows 2 and 3 sit away from the outline, so only the mark can tell them apart.
    for (const char* c : {"One", "Two", "Three", "Four", "Five"}) menu_.Items().Add(c);
    // These are zero-based indexes, valid from 0 to 4 here. The two calls after this one lie just
    // outside on either side and must change nothing.
    menu_.Items().SetItemCheckedState(2, true);
    menu_.Items().SetItemCheckedState(-1, true);
    menu_.Items().SetItemCheckedState(5, true);
    // Takes an id, not an index: id 2 is the item in row 1.
    Show(2);
    EXPECT_TRUE(Top()->RowShowsCheckMark(2));
    EXPECT_TRUE(Top()->RowShowsCheckMark(1)) << "selected rows show the mark";
    EXPECT_FALSE(Top()->RowShowsCheckMark(3));
    EXPECT_FALSE(Top()->RowShowsCheckMark(4)) << "index 5 is outside and ignored";

    // Cuts the strip at the left of a row out of a rendered popup, so the drawn mark is compared
    // and not only the flag.
    const auto checkArea = [this](int row) {
        const QRect r = Top()->RowRect(row);
        return Top()->grab().toImage().copy(r.x(), r.y(), TuiMenuBox::kCheckAreaWidth, r.height());
    };
    EXPECT_NE(checkArea(2), checkArea(3)) << "the mark is drawn";
    // Takes effect on the open popup without another Show(). With the mark gone, both strips must
    // be equal pixel for pixel.
    menu_.Items().SetItemCheckedState(2, false);
    EXPECT_FALSE(Top()->RowShowsCheckMark(2));
    EXPECT_EQ(checkArea(2), checkArea(3));

    menu_.CloseMenu();
    menu_.UseCustomMenuParams = true;
    // Read only with UseCustomMenuParams on. It hides the mark that comes from selection; row 1 is
    // selected by id 2 but not checked.
    menu_.Parameters.MenuShowSelectedCheckMark = false;
    Show(2);
    EXPECT_FALSE(Top()->RowShowsCheckMark(1));
}

TEST_F(TuiMenuExTest, LaterShowsPickUpAddedRemovedAndRenamedItems) {
    menu_.Items().Add("One");
    menu_.Items().Add("Two");
    Show();
    menu_.CloseMenu();
    // Removes "One", so "Two" moves to index 0 and is the item renamed below, while "Three"
    // follows it.
    menu_.Items().Remove(0);
    menu_.Items().Add("Three");
    menu_.Items()[0].Caption = QStringLiteral("Renamed");
    Show();
    ASSERT_EQ(Top()->RowCount(), 2);
    EXPECT_EQ(Top()->RowText(0), QStringLiteral("Renamed"));
    EXPECT_EQ(Top()->RowText(1), QStringLiteral("Three"));

    // The popup keeps the captions it had when shown. A change made while it is open appears only
    // after UpdateMenuState().
    menu_.Items()[1].Caption = QStringLiteral("While open");
    EXPECT_EQ(Top()->RowText(1), QStringLiteral("Three"));
    menu_.Items().UpdateMenuState();
    EXPECT_EQ(Top()->RowText(1), QStringLiteral("While open"));
}

TEST_F(TuiMenuExTest, PressingOutsideClosesTheMenu) {
    menu_.Items().Add("One");
    Show();
    // The press goes to the host window, not to the popup, so the menu has to notice mouse presses
    // delivered to other widgets.
    SendMouse(host_.get(), QEvent::MouseButtonPress, QPoint(150, 150));
    EXPECT_FALSE(menu_.IsMenuOpen());
}

// Renders the button-function menu with a selected item and an open sub-menu and keeps the
// pictures for a look.
TEST_F(TuiMenuExTest, RendersTheButtonFunctionMenu) {
    BuildButtonFunctionMenu(menu_);
    menu_.Items()[0].Checked = true;
    // 805 is the fifth sub-item of the eighth item, thus row 4 of the popup that the hover opens.
    Show(805);  // FIND in BASIC
    HoverRow(Top(), 7);
    TuiMenuBox* basic = menu_.Items()[7].SubItems().Popup();
    ASSERT_NE(basic, nullptr);

    const QFont tahoma(QStringLiteral("Tahoma"), TuiMenuItemsEx::kDefaultFontPointSize);
    // The widths follow the captions with the most characters in each level: "PROFILE SWITCH" has
    // 14, "SELECT ALL" has 10.
    const int topWidth = QFontMetrics(tahoma).horizontalAdvance("PROFILE SWITCH") + kCaptionExtra;
    const int subWidth = QFontMetrics(tahoma).horizontalAdvance("SELECT ALL") + kCaptionExtra;
    const QImage topImage = Top()->grab().toImage();
    const QImage subImage = basic->grab().toImage();
    EXPECT_EQ(topImage.size(), QSize(topWidth, 17 * kBuiltInRowHeight));
    EXPECT_EQ(subImage.size(), QSize(subWidth, 8 * kBuiltInRowHeight));

    // QImage::save() creates no directories, so the output directory must exist before the test
    // runs.
    const QDir out(QStringLiteral(ZOR_TEST_OUTPUT_DIR));
    EXPECT_TRUE(topImage.save(out.filePath("tui_menu_ex_button_functions.png")));
    EXPECT_TRUE(subImage.save(out.filePath("tui_menu_ex_button_functions_basic.png")));

    // Samples one pixel two below the row's top, left of the strip reserved at the right edge, so
    // that rows are compared by background and not by caption.
    const auto rowPixel = [](const QImage& image, const TuiMenuBox* box, int row) {
        const QRect r = box->RowRect(row);
        return image.pixel(r.right() - TuiMenuBox::kExtenderWidth - 2, r.top() + 2);
    };
    EXPECT_NE(rowPixel(subImage, basic, 4), rowPixel(subImage, basic, 0)) << "FIND is highlighted";
    // The control pair: two plain rows must match, or the difference found for row 4 would prove
    // nothing.
    EXPECT_EQ(rowPixel(subImage, basic, 1), rowPixel(subImage, basic, 0));
    EXPECT_NE(rowPixel(topImage, Top(), 7), rowPixel(topImage, Top(), 6)) << "hovered BASIC";
    EXPECT_EQ(rowPixel(topImage, Top(), 5), rowPixel(topImage, Top(), 6));
}

// The same menu in Simplified Chinese from the built language data: every caption comes through
// the translation and the widths follow the translated captions.
TEST_F(TuiMenuExTest, RendersTheButtonFunctionMenuInChinese) {
    TuiLanguage language(host_.get(), ZOR_LANGUAGE_FILE);
    // Checked before SetLang(), so that missing language data stops the test here and not in the
    // caption comparisons.
    ASSERT_EQ(language.GetLanguageIndexByShortID(QStringLiteral("0804")), 1);
    language.SetLang(QStringLiteral("0804"));
    // The menu translates only through this hook; it passes each caption on to the free function
    // that reads the current dictionary.
    menu_.Translate = [](const QString& text) { return Translate(text); };
    BuildButtonFunctionMenu(menu_);
    Show();
    HoverRow(Top(), 9);
    TuiMenuBox* media = menu_.Items()[9].SubItems().Popup();
    ASSERT_NE(media, nullptr);
    for (int row = 0; row < 17; ++row) {
        // The items keep their English captions. Translation happens on the way to the row text,
        // so both forms can be compared.
        const QString english = menu_.Items()[row].Caption;
        EXPECT_EQ(Top()->RowText(row), Translate(english)) << english.toStdString();
        // Captions that begin with DPI may read the same in both languages, so only the others
        // must differ from the English.
        if (!english.startsWith(QStringLiteral("DPI"))) {
            EXPECT_NE(Top()->RowText(row), english) << english.toStdString();
        }
    }
    const QDir out(QStringLiteral(ZOR_TEST_OUTPUT_DIR));
    EXPECT_TRUE(
        Top()->grab().toImage().save(out.filePath("tui_menu_ex_button_functions_0804.png")));
    EXPECT_TRUE(
        media->grab().toImage().save(out.filePath("tui_menu_ex_button_functions_media_0804.png")));
    // The dictionary is reached through a free function and so is not bound to this menu; dropping
    // it keeps later tests from getting translated captions.
    DropCurrentDictionary();
}

}  // namespace
}  // namespace zor
