// Cascading popup menu: an item tree with hierarchical identifiers, shown one frameless popup per
// level.
#pragma once

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QMargins>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Models a popup menu as a tree in which collections and items alternate: a collection owns its
// items, and an item owns one nested collection. Collections keep a reference to the menu object
// at the root and a weak pointer to the popup of their level, so the data lives on whether or not
// a popup exists. Display starts at the root's ShowMainMenu, and friend access lets the root and
// the popup class use the private Build, Show and CloseSubMenus of a level. Ownership runs
// downward and plain references run upward, so the root must outlive the collections and items
// below it.
class QWidget;

namespace zor {

class TuiMenuEx;
class TuiMenuItemEx;
class TuiMenuItemsEx;
class TuiMenuBox;

enum class TPlacement { vgPlacementMouse, vgPlacementRight, vgPlacementBottom };

// The root and each collection hold a full set by value, so changing one set leaves the others as
// they are.
struct TMenuParams {
    static constexpr int kDefaultItemHeight = 30;

    QBrush BGFill{Qt::black};
    QImage BGImage;
    QMargins BGMargins{0, 0, 0, 0};
    QString BGResource;
    // QMargins takes left, top, right, bottom: 1 at the sides, 3 above and below.
    QMargins MenuTextPadding{1, 3, 1, 3};
    QBrush ItemNormalFill{Qt::black};
    QBrush ItemOverFill{Qt::black};
    QBrush ItemDownFill{Qt::black};
    QBrush ItemCheckFill{Qt::black};
    QBrush ItemExtenderFill{Qt::black};
    QImage ItemCheckImage;
    QFont ItemFont;
    QBrush ItemFontFill{Qt::black};
    int ItemHeight = kDefaultItemHeight;
    int ItemWidth = 0;
    bool ItemShowCheck = true;
    bool ItemAutoSize = true;
    Qt::CursorShape ItemCursor = Qt::ArrowCursor;
    bool MenuShowCheckbox = false;
    bool MenuShowSelectedState = true;
    bool MenuShowSelectedCheckMark = true;
    int CustomWidth = 0;
    int CustomHeight = 0;
};

// Buffer handed along with a click; filled from the function manager when one is wired.
struct TMenuClickBuffer {
    // A raw pointer that this struct never frees; whoever fills it must keep the memory alive
    // while a click handler uses it.
    void* Pointer = nullptr;
    int Size = 0;
};

// An item must keep its address, because its nested collection can point back to it and callers
// hold references to it. Copying is therefore deleted, and collections store items behind
// pointers.
class TuiMenuItemEx {
public:
    using ClickHandler = std::function<void(TuiMenuItemEx& sender, void* buffer, int size)>;

    // The owner is bound here for good, as a reference cannot be reseated. An item meant for
    // Insert should be built with the collection that will receive it, or Owner() names another
    // one.
    explicit TuiMenuItemEx(TuiMenuItemsEx& owner);
    // Defined out of line because TuiMenuItemsEx is still incomplete here, and unique_ptr needs
    // the full type to delete subItems_.
    ~TuiMenuItemEx();
    TuiMenuItemEx(const TuiMenuItemEx&) = delete;
    TuiMenuItemEx& operator=(const TuiMenuItemEx&) = delete;

    // Stays 0 until the befriended collection class writes the private field.
    [[nodiscard]] std::uint32_t ItemID() const { return itemId_; }
    // Dereferences without a check, so the nested collection must exist even for an item that has
    // no children.
    [[nodiscard]] TuiMenuItemsEx& SubItems() { return *subItems_; }
    [[nodiscard]] const TuiMenuItemsEx& SubItems() const { return *subItems_; }
    [[nodiscard]] bool HasSubItems() const;
    [[nodiscard]] TuiMenuItemsEx& Owner() const { return owner_; }

    QString Caption;
    QString Name;
    bool Checked = false;
    bool IsSelected = false;
    int ItemHeight = 0;  // 0: the level's row height
    ClickHandler OnClick;
    int ImageIndex = -1;

    // Kept for the programs; the menu does not act on them.
    QString Hint;
    QVariant Data;
    QString ShortDescription;
    QString Description;
    QPixmap Bitmap;
    QPixmap BitmapOver;
    QPixmap BitmapDown;
    std::vector<QPixmap> SubItemImages;
    bool Default = false;
    bool Enabled = true;
    bool RadioItem = false;
    int ShortCut = 0;
    bool Visible = true;

private:
    friend class TuiMenuItemsEx;

    TuiMenuItemsEx& owner_;
    std::uint32_t itemId_ = 0;
    std::unique_ptr<TuiMenuItemsEx> subItems_;
};

class TuiMenuItemsEx {
public:
    static constexpr int kDefaultFontPointSize = 11;

    // The owner item is a pointer, unlike the root, so it can be null for the top level, which has
    // no item above it.
    TuiMenuItemsEx(TuiMenuEx& root, TuiMenuItemEx* ownerItem);
    ~TuiMenuItemsEx();
    TuiMenuItemsEx(const TuiMenuItemsEx&) = delete;
    TuiMenuItemsEx& operator=(const TuiMenuItemsEx&) = delete;

    // Inserts an unnamed item (it receives "Item<n>" and its identifier), then applies the name
    // when one is given, the way items loaded from a form get their stored names.
    TuiMenuItemEx& Add(const QString& caption = {}, const QString& name = {});
    // Inserts an item as it is; an already named item gets n = 0 in its identifier.
    TuiMenuItemEx& Insert(std::unique_ptr<TuiMenuItemEx> item);
    // Items are uniquely owned, so destroying one takes its whole subtree along; references to
    // them from Add or operator[] must not be used afterwards.
    void Remove(int index);
    void Clear();

    [[nodiscard]] int Count() const { return static_cast<int>(items_.size()); }
    // Callable on a const collection yet returns a mutable item: constness does not reach the
    // items.
    [[nodiscard]] TuiMenuItemEx& operator[](int index) const;

    void SetItemCheckedState(int itemIndex, bool state);
    void ItemSetMaxSize(int width);
    void UpdateMenuState();
    [[nodiscard]] bool GetIsMenuOpened() const;

    [[nodiscard]] TuiMenuEx& Root() const { return root_; }
    [[nodiscard]] TuiMenuItemEx* OwnerItem() const { return ownerItem_; }
    [[nodiscard]] TuiMenuBox* Popup() const { return popup_.data(); }
    [[nodiscard]] int MaxWidth() const { return maxWidth_; }
    [[nodiscard]] const QFont& DefaultFont() const { return defaultFont_; }
    [[nodiscard]] const QBrush& DefaultTextBrush() const { return defaultTextBrush_; }

    std::vector<QPixmap> Images;
    // Starts at -1, outside the valid range of 0 to Count() - 1.
    int ItemIndex = -1;
    TMenuParams Parameters;
    bool UseParentParameter = true;

private:
    friend class TuiMenuEx;
    friend class TuiMenuBox;

    void Build(QWidget* popupParent, const QRect& screen);
    void Show(QWidget* popupParent, const QRect& targetGlobal, const QRect& targetWindowGlobal,
              TPlacement placement, const std::optional<QRect>& placementRect);
    void CloseSubMenus();
    void ClearItemIndexExcept(const TuiMenuItemsEx* keep);
    void DetachPopups();
    [[nodiscard]] bool OwnsPopup(const QWidget* widget) const;
    [[nodiscard]] int RowHeight() const;
    [[nodiscard]] Qt::CursorShape RowCursor() const;
    [[nodiscard]] int ComputeHeight(int rowsHeight, int currentHeight, int screenHeight) const;
    // An empty result differs from a width of 0, so test it before reading the value.
    [[nodiscard]] std::optional<int> ComputeWidth() const;
    [[nodiscard]] bool Matches(const TuiMenuItemEx& item) const;

    TuiMenuEx& root_;
    TuiMenuItemEx* ownerItem_;
    // When the vector grows or shifts, only the pointers move, so an item's address holds until
    // the item is destroyed.
    std::vector<std::unique_ptr<TuiMenuItemEx>> items_;
    // Does not own the popup. QPointer turns null by itself when the widget is destroyed, so
    // Popup() has to be checked at each use.
    QPointer<TuiMenuBox> popup_;
    int maxWidth_ = 0;
    QFont defaultFont_;
    QBrush defaultTextBrush_;
};

class TuiMenuEx {
public:
    using ItemsClickHandler = std::function<void(TuiMenuItemEx& sender, const QString& name,
                                                 std::uint32_t itemId, void* buffer, int size)>;
    using MenuCloseHandler = std::function<void(TuiMenuItemsEx& sender)>;
    using FunctionBufferSource = std::function<TMenuClickBuffer(int functionItemIndex)>;
    using Translator = std::function<QString(const QString&)>;

    TuiMenuEx();
    ~TuiMenuEx();
    TuiMenuEx(const TuiMenuEx&) = delete;
    TuiMenuEx& operator=(const TuiMenuEx&) = delete;

    void ShowMainMenu(QWidget* placementTarget, TPlacement placement);
    // The id is 64 bits wide while ItemID() and SelectionID are 32. Dropping the upper half would
    // change large values: 4294967301 would become 5.
    void ShowMainMenu(std::uint64_t selectedMenuId, QWidget* placementTarget, TPlacement placement);
    void ShowMainMenu(std::uint64_t selectedMenuId, QWidget* placementTarget, TPlacement placement,
                      const QRect& placementRectangle);
    void CloseMenu();

    [[nodiscard]] bool IsMenuOpen() const;
    [[nodiscard]] TuiMenuItemsEx& Items() { return items_; }
    [[nodiscard]] const TuiMenuItemsEx& Items() const { return items_; }
    // Static, so the answer cannot depend on which menu object is asked.
    [[nodiscard]] static std::uint64_t SelectedMenuID();

    // Raises the click of a leaf item: its own OnClick, else OnItemsClick.
    void DispatchClick(TuiMenuItemEx& item) const;

    TMenuParams Parameters;
    bool UseCustomMenuParams = false;
    int FunctionItemIndex = -1;
    std::uint32_t SelectionID = 0;
    // The handlers and the buffer source start empty, and calling an empty std::function throws,
    // so test them before a call.
    ItemsClickHandler OnItemsClick;
    MenuCloseHandler OnMenuClose;
    // Stands in for the function manager: returns the buffer of the given function item.
    FunctionBufferSource FunctionManagerBuffer;
    // Starts as the identity, so it can be called at once and texts pass through unchanged.
    // Assigning an empty function would lose that.
    Translator Translate = [](const QString& text) { return text; };

private:
    // The optional tells "no rectangle given" apart from a rectangle that is given but empty.
    void Show(QWidget* placementTarget, TPlacement placement,
              const std::optional<QRect>& placementRectangle);

    TuiMenuItemsEx items_;
};

}  // namespace zor
