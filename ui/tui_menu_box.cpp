/*
 * Paints one level of the menu as a frameless window and turns mouse, wheel and keyboard input
 * into a current row, sub-menus and clicks. The popup keeps a cached list of rows taken from its
 * level, which SyncRows must renew after the items change. Painting, hit testing and scrolling
 * share one geometry, built from the row heights, the margins and the scroll offset. Hovering
 * opens and closes sub-menus, while a click on a leaf closes the whole menu before its handler
 * runs. The top level's popup also watches the application for presses outside the menu.
 */
#include "ui/tui_menu_box.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainterPath>
#include <QWheelEvent>
#include <algorithm>

#include "ui/tui_menu_accessible.h"
#include "ui/tui_menu_ex.h"

namespace zor {

namespace {

// Built-in look: light rows, dark marks, one orange accent for hover and selection.
const QColor kBuiltInBackground(0xF4, 0xF4, 0xF6);
const QColor kBuiltInNormal(0xF4, 0xF4, 0xF6);
const QColor kBuiltInOver(0xFF, 0xDD, 0xC4);
const QColor kBuiltInDown(0xFF, 0x8A, 0x3D);
const QColor kBuiltInMark(0x20, 0x20, 0x24);
const QColor kBuiltInBorder(0xC8, 0xC8, 0xCE);
constexpr int kPendingEventRounds = 2;
constexpr qreal kCheckPenWidth = 2.0;
constexpr int kMarkInset = 7;
constexpr int kArrowHalfHeight = 5;
constexpr int kRowTextRoom = 4;  // above and below a row's text
constexpr int kArrowWidth = 6;
constexpr int kWheelDivisor = 4;  // one wheel notch (120) scrolls 30 pixels

// A null QImage measures 0 by 0, so an unset image and a 1 by 1 image both count as "no image"
// here.
[[nodiscard]] bool LargerThanOnePixel(const QImage& image) {
    return image.width() > 1 || image.height() > 1;
}

}  // namespace

// What the drawing gives to each role, resolved once per paint.
struct MenuLook {
    QBrush Background;       // menu_style::kBackground
    QImage BackgroundImage;  // menu_style::kBackgroundImage
    QMargins Margins;        // menu_style::kContent inside the popup
    QBrush NormalShow;       // kNormalShow / kBlurNormalShow
    QBrush OverShow;         // kOverShow / kBlurOverShow
    QBrush DownShow;         // kDownShow / kBlurDownShow
    QFont TextFont;          // kText
    QBrush TextBrush;        // kText
    QMargins TextPadding;    // kText
    QBrush CheckMark;        // kCheckMark
    QImage CheckMarkImage;   // kCheckMarkImage
    QBrush ExtenderMark;     // kExtenderMark
    bool ShowCheck = true;   // kCheck
    // Stays true in the built-in look, so a selected row gets a tick there even when its item is
    // not Checked.
    bool ShowSelectedCheckMark = true;
};

namespace {

// Text and marks come from the root for every level in the custom look; only background, margins
// and row fills switch to the level's own parameters when UseParentParameter is off. ContentRect
// reads its margins from here too, so hit testing agrees with what is painted.
[[nodiscard]] MenuLook ResolveLook(const TuiMenuItemsEx& level) {
    MenuLook look;
    const TuiMenuEx& root = level.Root();
    if (!root.UseCustomMenuParams) {
        look.Background = kBuiltInBackground;
        look.NormalShow = kBuiltInNormal;
        look.OverShow = kBuiltInOver;
        look.DownShow = kBuiltInDown;
        look.TextFont = level.DefaultFont();
        look.TextBrush = level.DefaultTextBrush();
        // A fresh TMenuParams supplies the padding, so values set in the root's Parameters have no
        // effect on the built-in look.
        look.TextPadding = TMenuParams{}.MenuTextPadding;
        look.CheckMark = kBuiltInMark;
        look.ExtenderMark = kBuiltInMark;
        return look;
    }
    const TMenuParams& rp = root.Parameters;
    look.TextFont = rp.ItemFont;
    look.TextBrush = rp.ItemFontFill;
    look.TextPadding = rp.MenuTextPadding;
    look.CheckMark = rp.ItemCheckFill;
    look.CheckMarkImage = rp.ItemCheckImage;
    look.ExtenderMark = rp.ItemExtenderFill;
    look.ShowCheck = rp.ItemShowCheck;
    look.ShowSelectedCheckMark = rp.MenuShowSelectedCheckMark;
    const TMenuParams& box = level.UseParentParameter ? rp : level.Parameters;
    look.Background = box.BGFill;
    look.BackgroundImage = box.BGImage;
    look.Margins = box.BGMargins;
    look.NormalShow = box.ItemNormalFill;
    look.OverShow = box.ItemOverFill;
    look.DownShow = box.ItemDownFill;
    return look;
}

}  // namespace

// The level is kept by reference. Its destructor calls Detach before deleting the popup, so that a
// late hide or mouse press does not report back to it.
TuiMenuBox::TuiMenuBox(TuiMenuItemsEx& level, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint),
      level_(level) {
    // Without tracking, Qt sends move events only while a button is held, and hovering would not
    // open sub-menus.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setObjectName(QString::fromLatin1(menu_style::kBoxStyle.data(),
                                      static_cast<qsizetype>(menu_style::kBoxStyle.size())));
    InstallMenuAccessibility();
}

// Rows hold raw pointers to the items and copies of their translated captions, so this has to run
// after items are removed and before the rows are used again. It also resets the heights, which is
// why FitRowsInto comes after it.
void TuiMenuBox::SyncRows() {
    const int count = level_.Count();
    rows_.resize(static_cast<std::size_t>(count));
    const int rowHeight = level_.RowHeight();
    for (int i = 0; i < count; ++i) {
        Row& row = rows_[static_cast<std::size_t>(i)];
        row.Item = &level_[i];
        row.Text = level_.Root().Translate(row.Item->Caption);
        // An ItemHeight of 0 means the item takes the height of its level.
        row.Height = row.Item->ItemHeight != 0 ? row.Item->ItemHeight : rowHeight;
    }
    // An index past the new end would point at no row, so it is dropped.
    if (hoveredRow_ >= count) hoveredRow_ = -1;
    if (pressedRow_ >= count) pressedRow_ = -1;
    ClampScroll();
    setCursor(level_.RowCursor());
    update();
}

// Scales each height by height / total, rounding down: ten rows of 40 make 400, and fitting them
// into 300 gives 40 * 300 / 400 = 30 each. Rows that already fit are left as they are.
void TuiMenuBox::FitRowsInto(int height) {
    const int total = RowsHeight();
    if (total <= height || total <= 0 || height <= 0) return;
    const int least = QFontMetrics(level_.Root().Parameters.ItemFont).height() + kRowTextRoom;
    for (Row& row : rows_) {
        // The inner min keeps a row that was already lower than the text minimum from growing:
        // with a minimum of 20, a row of 12 stays at 12.
        row.Height = std::max(std::min(row.Height, least), row.Height * height / total);
    }
    ClampScroll();
    update();
}

// Moves the selection stored in the level, not just in the popup. A row out of range clears it and
// leaves ItemIndex at -1.
void TuiMenuBox::SetCurrentRow(int row) {
    const int count = level_.Count();
    const int previous = level_.ItemIndex;
    if (level_.ItemIndex >= 0 && level_.ItemIndex < count) {
        level_[level_.ItemIndex].IsSelected = false;
    }
    if (row >= 0 && row < count) {
        // A row with a sub-menu becomes current without being selected, so it gets neither the
        // pressed fill nor a selection tick.
        level_[row].IsSelected = !level_[row].HasSubItems();
        level_.ItemIndex = row;
        EnsureVisible(row);
    } else {
        level_.ItemIndex = -1;
    }
    update();
    // Only a real change on a visible popup is announced; the row that Build sets before the popup
    // is shown is not.
    if (level_.ItemIndex >= 0 && level_.ItemIndex != previous && isVisible()) {
        AnnounceCurrentRow(*this, level_.ItemIndex);
    }
}

void TuiMenuBox::PressRow(int row) {
    if (detached_ || !isVisible() || row < 0 || row >= RowCount()) return;
    TuiMenuItemEx& item = level_[row];
    if (!item.HasSubItems()) {
        SetCurrentRow(row);
        // The click handler may destroy this popup, so nothing after this call may use its
        // members.
        CloseThenClick(true);
        return;
    }
    // Opens the sub-menu the same way the mouse does; the lines below then hand it the keyboard,
    // which hovering alone does not do explicitly.
    HoverRow(row);
    if (TuiMenuBox* sub = item.SubItems().Popup(); sub != nullptr && sub->isVisible()) {
        sub->activateWindow();
        sub->setFocus();
    }
}

TuiMenuItemEx* TuiMenuBox::RowItem(int row) const {
    return row >= 0 && row < RowCount() ? rows_[static_cast<std::size_t>(row)].Item : nullptr;
}

// A row that is only partly scrolled into the content area counts as in view.
bool TuiMenuBox::RowInView(int row) const {
    return row >= 0 && row < RowCount() && RowRect(row).intersects(ContentRect());
}

QRect TuiMenuBox::ContentRect() const {
    return rect().marginsRemoved(ResolveLook(level_).Margins);
}

// Adds up the heights above the row, starting from the content top less the scroll offset. With a
// top margin of 5, a scroll of 30 and rows of 40, row 2 starts at 5 - 30 + 80 = 55. The result may
// lie outside the content area, and a row out of range has height 0.
QRect TuiMenuBox::RowRect(int row) const {
    const QRect content = ContentRect();
    int y = content.top() - scrollOffset_;
    for (int i = 0; i < row && i < RowCount(); ++i) y += rows_[static_cast<std::size_t>(i)].Height;
    const int height =
        row >= 0 && row < RowCount() ? rows_[static_cast<std::size_t>(row)].Height : 0;
    return {content.left(), y, content.width(), height};
}

int TuiMenuBox::RowAt(QPoint pos) const {
    // Rows scrolled beneath the margins still have rectangles there, so points outside the content
    // are turned away first.
    if (!ContentRect().contains(pos)) return -1;
    for (int row = 0; row < RowCount(); ++row) {
        if (RowRect(row).contains(pos)) return row;
    }
    return -1;
}

int TuiMenuBox::RowsHeight() const {
    int total = 0;
    for (const Row& row : rows_) total += row.Height;
    return total;
}

QString TuiMenuBox::RowText(int row) const {
    return row >= 0 && row < RowCount() ? rows_[static_cast<std::size_t>(row)].Text : QString();
}

bool TuiMenuBox::RowShowsCheckMark(int row) const {
    if (row < 0 || row >= RowCount()) return false;
    const MenuLook look = ResolveLook(level_);
    const TuiMenuItemEx& item = *rows_[static_cast<std::size_t>(row)].Item;
    return look.ShowCheck && (item.Checked || (item.IsSelected && look.ShowSelectedCheckMark));
}

bool TuiMenuBox::RowHighlightedAsDown(int row) const {
    if (row < 0 || row >= RowCount()) return false;
    return row == pressedRow_ || rows_[static_cast<std::size_t>(row)].Item->IsSelected;
}

// mouseMoveEvent ignores a row that is already hovered, so a stale index would keep the sub-menu
// of that row from opening on the next showing.
void TuiMenuBox::ForgetPointer() {
    hoveredRow_ = -1;
    pressedRow_ = -1;
}

void TuiMenuBox::EnsureVisible(int row) {
    const QRect content = ContentRect();
    const QRect r = RowRect(row);
    if (r.top() < content.top()) {
        scrollOffset_ -= content.top() - r.top();
    } else if (r.bottom() > content.bottom() && content.height() > 0) {
        // The second term stops the scroll once the row's top reaches the content top, so a row
        // taller than the view shows its beginning. In a view of 100, a row at 120 to 159 scrolls
        // by min(60, 120) = 60 and ends at the bottom edge.
        scrollOffset_ += std::min(r.bottom() - content.bottom(), r.top() - content.top());
    }
    ClampScroll();
}

void TuiMenuBox::ClampScroll() {
    // The inner max keeps the upper limit from going below 0 when all rows fit, since std::clamp
    // needs ordered bounds. Rows of 400 in a view of 300 allow offsets 0 to 100.
    scrollOffset_ =
        std::clamp(scrollOffset_, 0, std::max(0, RowsHeight() - ContentRect().height()));
}

void TuiMenuBox::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const MenuLook look = ResolveLook(level_);
    painter.fillRect(rect(), look.Background);
    const QRect content = rect().marginsRemoved(look.Margins);
    if (LargerThanOnePixel(look.BackgroundImage)) painter.drawImage(content, look.BackgroundImage);
    // Keeps rows that are only partly scrolled in from painting over the margins.
    painter.setClipRect(content);
    for (int row = 0; row < RowCount(); ++row) {
        const QRect r = RowRect(row);
        if (!r.intersects(content)) continue;
        const QBrush* highlight = &look.NormalShow;
        // Pressed or selected wins over hovered, so moving the pointer over the selected row does
        // not change its fill.
        if (RowHighlightedAsDown(row)) {
            highlight = &look.DownShow;
        } else if (row == hoveredRow_) {
            highlight = &look.OverShow;
        }
        if (highlight->style() != Qt::NoBrush) painter.fillRect(r, *highlight);
        PaintRow(painter, row, r, look);
    }
    // The built-in look has no margins, so its outline goes over the rows.
    if (!level_.Root().UseCustomMenuParams) {
        painter.setClipping(false);
        painter.setPen(kBuiltInBorder);
        // A one-pixel outline is drawn one pixel beyond the rectangle's width and height, so both
        // are reduced to keep it inside the window.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

// Lays the row out from left to right, with x as the running edge: check area, icon, text, and the
// arrow at the right end.
void TuiMenuBox::PaintRow(QPainter& painter, int row, const QRect& rect,
                          const MenuLook& look) const {
    const TuiMenuItemEx& item = *rows_[static_cast<std::size_t>(row)].Item;
    int x = rect.left();
    if (look.ShowCheck) {
        const QRect check(x, rect.top(), kCheckAreaWidth, rect.height());
        if (RowShowsCheckMark(row)) {
            if (LargerThanOnePixel(look.CheckMarkImage)) {
                QRect image = look.CheckMarkImage.rect();
                image.moveCenter(check.center());
                painter.drawImage(image, look.CheckMarkImage);
            } else {
                const int side = kCheckAreaWidth - 2 * kMarkInset;
                QRect mark(0, 0, side, side);
                mark.moveCenter(check.center());
                QPainterPath tick;
                tick.moveTo(mark.left(), mark.center().y());
                tick.lineTo(mark.center().x() - 1, mark.bottom());
                tick.lineTo(mark.right(), mark.top());
                painter.save();
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(QPen(look.CheckMark, kCheckPenWidth));
                painter.drawPath(tick);
                painter.restore();
            }
        }
        // The area is reserved whether or not a mark was drawn, so that the captions line up.
        x += kCheckAreaWidth;
    }
    if (!level_.Images.empty()) {
        const auto index = static_cast<std::size_t>(item.ImageIndex);
        if (item.ImageIndex >= 0 && index < level_.Images.size()) {
            const QRect icon(x, rect.center().y() - kIconSize / 2, kIconSize, kIconSize);
            painter.drawPixmap(icon, level_.Images[index]);
        }
        // The icon column is likewise kept for every row once the level has images, even for a row
        // without a valid ImageIndex.
        x += kIconSize;
    }
    // The arrow's room is kept free on rows without a sub-menu too. For a row from 0 to 199 with a
    // check area and no icons, the text gets 199 - 24 - 20 = 155 pixels before padding.
    const QRect text = QRect(x, rect.top(), rect.right() - x - kExtenderWidth, rect.height())
                           .marginsRemoved(look.TextPadding);
    painter.setFont(look.TextFont);
    painter.setPen(QPen(look.TextBrush, 1));
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     rows_[static_cast<std::size_t>(row)].Text);
    if (item.HasSubItems()) {
        const int cx = rect.right() - kExtenderWidth / 2;
        const int cy = rect.center().y();
        QPainterPath arrow;
        arrow.moveTo(cx - kArrowWidth / 2, cy - kArrowHalfHeight);
        arrow.lineTo(cx + kArrowWidth / 2, cy);
        arrow.lineTo(cx - kArrowWidth / 2, cy + kArrowHalfHeight);
        arrow.closeSubpath();
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(arrow, look.ExtenderMark);
        painter.restore();
    }
}

void TuiMenuBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    pressedRow_ = RowAt(event->position().toPoint());
    // Pressing only selects; the click itself waits for the release.
    if (pressedRow_ >= 0) SetCurrentRow(pressedRow_);
    update();
}

void TuiMenuBox::mouseMoveEvent(QMouseEvent* event) {
    const int row = RowAt(event->position().toPoint());
    // Acting only on a change of row avoids closing and reopening the sub-menu with each small
    // move. Off the rows, the open sub-menu stays.
    if (row >= 0 && row != hoveredRow_) HoverRow(row);
}

void TuiMenuBox::HoverRow(int row) {
    hoveredRow_ = row;
    // Closing comes first, so that at most the new row's sub-menu remains open below this level.
    level_.CloseSubMenus();
    TuiMenuItemEx& item = level_[row];
    if (item.HasSubItems()) {
        const QRect target(mapToGlobal(RowRect(row).topLeft()), RowRect(row).size());
        // The frame geometry lets Show place the sub-menu to the left of this popup when the right
        // side has no room.
        item.SubItems().Show(this, target, frameGeometry(), TPlacement::vgPlacementRight,
                             std::nullopt);
    } else {
        activateWindow();
        setFocus();
    }
    update();
}

void TuiMenuBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const int row = RowAt(event->position().toPoint());
    // Pressing row 2 and releasing on leaf row 3 closes the menu without a click. Releasing off
    // the rows or on a row with a sub-menu leaves it open.
    const bool samePressed = row >= 0 && row == pressedRow_;
    pressedRow_ = -1;
    update();
    if (row < 0 || level_[row].HasSubItems()) return;
    CloseThenClick(samePressed);
}

void TuiMenuBox::CloseThenClick(bool click) {
    // Lets queued events, such as the repaint requested for the pressed row, run before the popup
    // hides.
    for (int round = 0; round < kPendingEventRounds; ++round) QApplication::processEvents();
    // Locals stand in for the member so that the steps after closing do not go through this popup.
    TuiMenuItemsEx& level = level_;
    TuiMenuEx& root = level.Root();
    root.CloseMenu();
    root.Items().ClearItemIndexExcept(&level);
    // Closing runs OnMenuClose, which may alter the items, so the index is checked again.
    if (click && level.ItemIndex >= 0 && level.ItemIndex < level.Count()) {
        // Last: the handler may tear the menu down.
        root.DispatchClick(level[level.ItemIndex]);
    }
}

void TuiMenuBox::leaveEvent(QEvent* /*event*/) {
    // Only the hover goes; the sub-menu stays open so that the pointer can travel into it.
    hoveredRow_ = -1;
    update();
}

void TuiMenuBox::keyPressEvent(QKeyEvent* event) {
    const int count = RowCount();
    if (count == 0) {
        event->ignore();
        return;
    }
    const int current = level_.ItemIndex;
    int target = -1;
    switch (event->key()) {
        case Qt::Key_Home:
            target = 0;
            break;
        case Qt::Key_End:
            target = count - 1;
            break;
        case Qt::Key_Left:
        case Qt::Key_Up:
            // With no current row (-1), both directions land on row 0: max(0, -2) here and
            // min(count - 1, 0) below. Movement stops at the ends.
            target = std::max(0, current - 1);
            break;
        case Qt::Key_Right:
        case Qt::Key_Down:
            target = std::min(count - 1, current + 1);
            break;
        default: {
            const QString typed = event->text();
            // Enter and Escape carry control characters as text, so they fall through to the
            // ignored case.
            if (typed.isEmpty() || !typed.at(0).isPrint()) break;
            const QString letter = typed.left(1).toLower();
            for (int row = 0; row < count; ++row) {
                if (RowText(row).toLower().startsWith(letter)) {
                    target = row;
                    break;
                }
            }
            break;
        }
    }
    if (target < 0) {
        event->ignore();
        return;
    }
    SetCurrentRow(target);
    event->accept();
}

void TuiMenuBox::wheelEvent(QWheelEvent* event) {
    // Turning the wheel away from the user gives a positive delta, which lowers the offset and
    // brings back earlier rows.
    scrollOffset_ -= event->angleDelta().y() / kWheelDivisor;
    ClampScroll();
    update();
}

void TuiMenuBox::showEvent(QShowEvent* /*event*/) {
    // One filter on the top level is enough, because OwnsPopup searches all levels below it.
    if (level_.OwnerItem() == nullptr) qApp->installEventFilter(this);
}

void TuiMenuBox::hideEvent(QHideEvent* /*event*/) {
    qApp->removeEventFilter(this);
    ForgetPointer();
    // Once detached, the level may be in the middle of its destruction, so it is not touched.
    if (detached_) return;
    if (level_.Root().OnMenuClose) level_.Root().OnMenuClose(level_);
}

bool TuiMenuBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && !detached_) {
        // The filter also sees presses sent to objects that are not widgets; the cast gives null
        // for these and they are passed over.
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (widget != nullptr && !level_.Root().Items().OwnsPopup(widget->window())) {
            level_.Root().CloseMenu();
        }
    }
    // The press is not consumed, so the widget under the pointer still receives the click that
    // closed the menu.
    return false;
}

}  // namespace zor
