/*
 * Holds the menu as a tree in which each item owns a level of sub-items, and decides the size,
 * position and selection of each level's popup. Showing a level picks a screen, builds or
 * refreshes the popup, then moves it into that screen and makes it visible. Closing hides the
 * deepest levels first. The selected id is shared by the whole process and is read when a popup is
 * built, so it has to be set before showing.
 */
#include "ui/tui_menu_ex.h"

#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <stdexcept>

#include "ui/tui_menu_box.h"

namespace zor {

namespace {

constexpr int kBuiltInRowHeight = 40;
constexpr int kMinimumParentRowHeight = 20;
constexpr std::uint32_t kIdLevelFactor = 100;
constexpr int kCaptionWidthExtra = 100;
constexpr int kOwnParamsHeightExtra = 5;
// Shorter captions take no part in finding the caption that sets the width.
constexpr int kMinimumMeasuredCaption = 2;
constexpr int kRectangleShowDrop = 20;
const QString kAutoNamePrefix = QStringLiteral("Item");

// The process shares one selected item between all menus.
std::uint64_t g_selectedMenuId = 0;

// Falls back to the primary screen for a point that lies on none, and to an empty rectangle when
// there is no screen at all.
[[nodiscard]] QRect ScreenAt(QPoint pos) {
    const QScreen* screen = QGuiApplication::screenAt(pos);
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry() : QRect();
}

}  // namespace

// ---- TuiMenuItemEx ----

TuiMenuItemEx::TuiMenuItemEx(TuiMenuItemsEx& owner)
    : owner_(owner), subItems_(std::make_unique<TuiMenuItemsEx>(owner.Root(), this)) {}

TuiMenuItemEx::~TuiMenuItemEx() = default;

// The sub-level is created together with the item, so a leaf is recognised by an empty level, not
// by a null pointer.
bool TuiMenuItemEx::HasSubItems() const {
    return subItems_->Count() > 0;
}

// ---- TuiMenuItemsEx ----

TuiMenuItemsEx::TuiMenuItemsEx(TuiMenuEx& root, TuiMenuItemEx* ownerItem)
    : root_(root),
      ownerItem_(ownerItem),
      defaultFont_(QStringLiteral("Tahoma"), kDefaultFontPointSize),
      defaultTextBrush_(QColor::fromRgba(0xFF000000)) {}

TuiMenuItemsEx::~TuiMenuItemsEx() {
    // Detaching covers the whole subtree before the delete, because a sub-menu's popup has this
    // popup as its Qt parent and is destroyed with it.
    DetachPopups();
    delete popup_.data();
}

void TuiMenuItemsEx::DetachPopups() {
    if (popup_) popup_->Detach();
    for (const auto& item : items_) item->SubItems().DetachPopups();
}

TuiMenuItemEx& TuiMenuItemsEx::Add(const QString& caption, const QString& name) {
    // Insert sees an empty name here and works out the number used in the id; a given name
    // replaces the automatic one only afterwards.
    auto& item = Insert(std::make_unique<TuiMenuItemEx>(*this));
    item.Caption = caption;
    if (!name.isEmpty()) item.Name = name;
    return item;
}

// Takes ownership. A null item, or one constructed for another level, throws std::invalid_argument
// and leaves the list unchanged.
TuiMenuItemEx& TuiMenuItemsEx::Insert(std::unique_ptr<TuiMenuItemEx> item) {
    if (!item || &item->owner_ != this) {
        throw std::invalid_argument("TuiMenuItemsEx::Insert: item belongs to another level");
    }
    std::uint32_t n = 0;
    if (item->Name.isEmpty()) {
        const auto taken = [this](const QString& name) {
            return std::any_of(items_.begin(), items_.end(), [&name](const auto& other) {
                return other->Name.compare(name, Qt::CaseInsensitive) == 0;
            });
        };
        // Finds the lowest free number, ignoring case: with Item1 and item3 present, the new item
        // becomes Item2.
        n = 1;
        while (taken(kAutoNamePrefix + QString::number(n))) ++n;
        item->Name = kAutoNamePrefix + QString::number(n);
    }
    // Each level shifts the parent's id by two decimal digits: the third automatic item under item
    // 2 gets 2 * 100 + 3 = 203. The parent's id is read now, so the parent must be inserted before
    // its sub-items.
    item->itemId_ = ownerItem_ != nullptr ? ownerItem_->ItemID() * kIdLevelFactor + n : n;
    items_.push_back(std::move(item));
    return *items_.back();
}

void TuiMenuItemsEx::Remove(int index) {
    if (index < 0 || index >= Count()) return;
    if (ItemIndex == index) ItemIndex = -1;
    // Keeps the index on the same item: with 4 current, removing row 2 makes it 3. When the
    // current row itself was removed, the index is already -1 and this does nothing.
    if (ItemIndex > index) --ItemIndex;
    items_.erase(items_.begin() + index);
    // The popup's rows still point at the erased item until they are synchronised.
    if (popup_) popup_->SyncRows();
}

void TuiMenuItemsEx::Clear() {
    ItemIndex = -1;
    items_.clear();
    if (popup_) popup_->SyncRows();
}

TuiMenuItemEx& TuiMenuItemsEx::operator[](int index) const {
    // A negative index turns into a huge unsigned value, so at() throws std::out_of_range for it
    // just as for one past the end.
    return *items_.at(static_cast<std::size_t>(index));
}

void TuiMenuItemsEx::SetItemCheckedState(int itemIndex, bool state) {
    if (itemIndex < 0 || itemIndex >= Count()) return;
    (*this)[itemIndex].Checked = state;
    // The check state is read while painting, so a repaint is enough and the rows need no
    // synchronising.
    if (popup_) popup_->update();
}

void TuiMenuItemsEx::ItemSetMaxSize(int width) {
    // The value only grows and acts as the least width of the popup: after 200, a call with 150
    // changes nothing.
    maxWidth_ = std::max(maxWidth_, width);
    if (popup_ && popup_->width() < maxWidth_) popup_->resize(maxWidth_, popup_->height());
}

void TuiMenuItemsEx::UpdateMenuState() {
    if (popup_) popup_->SyncRows();
}

bool TuiMenuItemsEx::GetIsMenuOpened() const {
    return popup_ && popup_->isVisible();
}

// The minimum applies only to a height taken from the root, where 12 becomes 20; a level with its
// own parameters uses its value unchanged.
int TuiMenuItemsEx::RowHeight() const {
    if (!root_.UseCustomMenuParams) return kBuiltInRowHeight;
    if (UseParentParameter) return std::max(root_.Parameters.ItemHeight, kMinimumParentRowHeight);
    return Parameters.ItemHeight;
}

Qt::CursorShape TuiMenuItemsEx::RowCursor() const {
    if (!root_.UseCustomMenuParams) return Qt::ArrowCursor;
    return UseParentParameter ? root_.Parameters.ItemCursor : Parameters.ItemCursor;
}

// An id with any of its upper 32 bits set matches no item. A selected id of 203 matches the item
// whose id is 203.
bool TuiMenuItemsEx::Matches(const TuiMenuItemEx& item) const {
    constexpr int kHighShift = 32;
    constexpr std::uint64_t kLowMask = 0xFFFFFFFFU;
    return (g_selectedMenuId >> kHighShift) == 0 && (g_selectedMenuId & kLowMask) == item.ItemID();
}

int TuiMenuItemsEx::ComputeHeight(int rowsHeight, int currentHeight, int screenHeight) const {
    const TMenuParams& rp = root_.Parameters;
    const int rootMargins = rp.BGMargins.top() + rp.BGMargins.bottom();
    if (UseParentParameter) {
        // A custom height from the root is returned as it is, without the limit to the screen
        // height that the other results get.
        if (root_.UseCustomMenuParams && rp.CustomHeight != 0) return rp.CustomHeight;
        const int h = rowsHeight + (root_.UseCustomMenuParams ? rootMargins : 0);
        return std::min(h, screenHeight);
    }
    const int h = rowsHeight + kOwnParamsHeightExtra + rootMargins;
    // With its own parameters a level does not shrink below its current height: rows of 200 plus 5
    // plus margins of 10 make 215, but a popup already 300 high stays at 300 unless CustomHeight
    // is set.
    int result = h > currentHeight ? h : currentHeight;
    if (Parameters.CustomHeight != 0) result = Parameters.CustomHeight;
    return std::min(result, screenHeight);
}

// Measures only the caption with the most characters, the first one on a tie, not the one widest
// in pixels. An empty result tells Build to keep the width it has.
std::optional<int> TuiMenuItemsEx::ComputeWidth() const {
    if (!popup_) return std::nullopt;
    int longest = -1;
    for (int row = 0; row < popup_->RowCount(); ++row) {
        const qsizetype length = popup_->RowText(row).size();
        if (length >= kMinimumMeasuredCaption &&
            (longest < 0 || length > popup_->RowText(longest).size())) {
            longest = row;
        }
    }
    if (longest < 0) return std::nullopt;
    const QString text = popup_->RowText(longest);
    if (UseParentParameter) {
        if (root_.UseCustomMenuParams) {
            const TMenuParams& rp = root_.Parameters;
            return rp.BGMargins.left() + QFontMetrics(rp.ItemFont).horizontalAdvance(text) +
                   kCaptionWidthExtra + rp.BGMargins.right();
        }
        return QFontMetrics(defaultFont_).horizontalAdvance(text) + kCaptionWidthExtra;
    }
    const int margins = Parameters.BGMargins.left() + Parameters.BGMargins.right();
    if (Parameters.ItemAutoSize) {
        return QFontMetrics(Parameters.ItemFont).horizontalAdvance(text) + kCaptionWidthExtra +
               margins;
    }
    return Parameters.ItemWidth + margins;
}

void TuiMenuItemsEx::Build(QWidget* popupParent, const QRect& screen) {
    // The popup is created at the first showing and then reused, so its size carries over to the
    // next build.
    if (!popup_) {
        popup_ = new TuiMenuBox(*this, popupParent);
        popup_->resize(TuiMenuBox::kInitialWidth, 0);
    }
    popup_->SyncRows();
    // All rows on the screen where it is small, as far as the texts allow.
    popup_->FitRowsInto(screen.height() - ComputeHeight(0, 0, screen.height()));

    // Measured after the rows were fitted, since fitting may have lowered them.
    const int height = ComputeHeight(popup_->RowsHeight(), popup_->height(), screen.height());
    int width = popup_->width();
    // An open popup keeps its width. A hidden one takes the custom width first, then the measured
    // one, and maxWidth_ is the lower limit for both.
    if (!popup_->isVisible()) {
        const int customWidth = UseParentParameter
                                    ? (root_.UseCustomMenuParams ? root_.Parameters.CustomWidth : 0)
                                    : Parameters.CustomWidth;
        if (customWidth != 0) {
            width = customWidth;
        } else if (const auto computed = ComputeWidth()) {
            width = *computed;
        }
        width = std::max(width, maxWidth_);
    }
    popup_->resize(width, height);

    // The process-wide selected id takes precedence over the level's own ItemIndex, which applies
    // when no row matches.
    int current = ItemIndex;
    for (int row = 0; row < Count(); ++row) {
        if (Matches((*this)[row])) {
            current = row;
            break;
        }
    }
    // Comes after the resize because scrolling the row into view depends on the final height.
    popup_->SetCurrentRow(current);
}

void TuiMenuItemsEx::Show(QWidget* popupParent, const QRect& targetGlobal,
                          const QRect& targetWindowGlobal, TPlacement placement,
                          const std::optional<QRect>& placementRect) {
    // The placement rectangle is relative to the target's top left corner: a rectangle at (10, 5)
    // on a target at (100, 50) becomes an anchor at (110, 55).
    const QRect anchor =
        placementRect ? placementRect->translated(targetGlobal.topLeft()) : targetGlobal;
    QPoint pos;
    switch (placement) {
        case TPlacement::vgPlacementMouse:
            pos = QCursor::pos();
            break;
        case TPlacement::vgPlacementRight:
            pos = QPoint(anchor.x() + anchor.width(), anchor.y());
            break;
        case TPlacement::vgPlacementBottom:
            pos = QPoint(anchor.x(), anchor.y() + anchor.height());
            break;
    }
    const QRect screen = ScreenAt(pos);
    // Must come before the edge checks, which need the popup's final width and height.
    Build(popupParent, screen);
    popup_->ForgetPointer();

    // With a screen ending at 1920, a target at 1700 that is 100 wide and a popup of 150 give
    // 1950, so the popup moves to the left of the target's window, or, with a placement rectangle,
    // left by the target's width and a little down.
    if (targetGlobal.x() + targetGlobal.width() + popup_->width() >= screen.x() + screen.width()) {
        if (placementRect) {
            pos = QPoint(pos.x() - targetGlobal.width(), pos.y() + kRectangleShowDrop);
        } else {
            pos.setX(targetWindowGlobal.x() - popup_->width());
        }
    }
    // Whichever side was chosen, the whole menu stays on the screen: a window at the screen's
    // edge or near its bottom would put it partly off it.
    pos.setX(std::clamp(pos.x(), screen.left(),
                        std::max(screen.left(), screen.right() + 1 - popup_->width())));
    // QRect::bottom() is the last row of pixels, hence the + 1: a popup of 300 on a screen of 1080
    // starting at 0 may begin at 780 at the latest. The max puts a popup taller than the screen at
    // its top.
    pos.setY(std::clamp(pos.y(), screen.top(),
                        std::max(screen.top(), screen.bottom() + 1 - popup_->height())));
    popup_->move(pos);
    popup_->show();
}

// Goes down before hiding, so OnMenuClose reports a deeper level before the one that opened it.
// This level's own popup stays open.
void TuiMenuItemsEx::CloseSubMenus() {
    for (const auto& item : items_) {
        TuiMenuItemsEx& sub = item->SubItems();
        sub.CloseSubMenus();
        if (sub.GetIsMenuOpened()) sub.popup_->hide();
    }
}

// Leaves the selection in one level at most, so a click deep in the tree clears what was selected
// on the other levels.
void TuiMenuItemsEx::ClearItemIndexExcept(const TuiMenuItemsEx* keep) {
    if (this != keep && ItemIndex >= 0) {
        if (ItemIndex < Count()) (*this)[ItemIndex].IsSelected = false;
        ItemIndex = -1;
    }
    for (const auto& item : items_) item->SubItems().ClearItemIndexExcept(keep);
}

bool TuiMenuItemsEx::OwnsPopup(const QWidget* widget) const {
    if (widget == nullptr) return false;
    if (popup_ && popup_.data() == widget) return true;
    return std::any_of(items_.begin(), items_.end(),
                       [widget](const auto& item) { return item->SubItems().OwnsPopup(widget); });
}

// ---- TuiMenuEx ----

TuiMenuEx::TuiMenuEx() : items_(*this, nullptr) {
    // Constructing a menu resets the selected id for all menus in the process.
    g_selectedMenuId = 0;
}

TuiMenuEx::~TuiMenuEx() = default;

std::uint64_t TuiMenuEx::SelectedMenuID() {
    return g_selectedMenuId;
}

bool TuiMenuEx::IsMenuOpen() const {
    return items_.GetIsMenuOpened();
}

void TuiMenuEx::ShowMainMenu(QWidget* placementTarget, TPlacement placement) {
    Show(placementTarget, placement, std::nullopt);
}

void TuiMenuEx::ShowMainMenu(std::uint64_t selectedMenuId, QWidget* placementTarget,
                             TPlacement placement) {
    // Stored before Show, because Build uses it to choose the current row. The overload without an
    // id keeps the last one stored.
    g_selectedMenuId = selectedMenuId;
    Show(placementTarget, placement, std::nullopt);
}

void TuiMenuEx::ShowMainMenu(std::uint64_t selectedMenuId, QWidget* placementTarget,
                             TPlacement placement, const QRect& placementRectangle) {
    g_selectedMenuId = selectedMenuId;
    Show(placementTarget, placement, placementRectangle);
}

void TuiMenuEx::Show(QWidget* placementTarget, TPlacement placement,
                     const std::optional<QRect>& placementRectangle) {
    // Without a target widget, the menu is placed against an empty rectangle at the mouse pointer
    // and its popup gets no parent window.
    QRect target(QCursor::pos(), QSize(0, 0));
    QRect targetWindow = target;
    QWidget* parent = nullptr;
    if (placementTarget != nullptr) {
        target = QRect(placementTarget->mapToGlobal(QPoint(0, 0)), placementTarget->size());
        parent = placementTarget->window();
        targetWindow = parent->frameGeometry();
    }
    items_.Show(parent, target, targetWindow, placement, placementRectangle);
    // Activation and focus follow the showing, so that the arrow and letter keys reach the top
    // level at once.
    items_.popup_->activateWindow();
    items_.popup_->setFocus();
}

void TuiMenuEx::CloseMenu() {
    // Sub-menus go first, while the top popup is still visible. On a closed menu the call hides
    // nothing.
    items_.CloseSubMenus();
    if (items_.GetIsMenuOpened()) items_.popup_->hide();
}

void TuiMenuEx::DispatchClick(TuiMenuItemEx& item) const {
    TMenuClickBuffer buffer;
    // The buffer is fetched only when a provider is set and the index is not negative; otherwise
    // the handler receives a default one.
    if (FunctionManagerBuffer && FunctionItemIndex >= 0) {
        buffer = FunctionManagerBuffer(FunctionItemIndex);
    }
    // The item's own handler replaces the menu-wide one, so only one of them runs. It is the last
    // step, because the handler may destroy the menu.
    if (item.OnClick) {
        item.OnClick(item, buffer.Pointer, buffer.Size);
    } else if (OnItemsClick) {
        OnItemsClick(item, item.Name, item.ItemID(), buffer.Pointer, buffer.Size);
    }
}

}  // namespace zor
