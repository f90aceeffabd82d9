// One level of TuiMenuEx on screen: a frameless popup window that draws its item rows itself.
#pragma once

#include <QPainter>
#include <QRect>
#include <QString>
#include <QWidget>
#include <string_view>
#include <vector>

namespace zor {

class TuiMenuItemEx;
class TuiMenuItemsEx;
struct MenuLook;

// Roles of the drawn parts; the colours of the built-in look and the parameters of the custom look
// are applied per role.
namespace menu_style {
inline constexpr std::string_view kBoxStyle = "menuboxstyle";
inline constexpr std::string_view kItemStyle = "menuboxitemstyle";
inline constexpr std::string_view kContent = "content";
inline constexpr std::string_view kBackground = "background";
inline constexpr std::string_view kAlternatingBackground = "AlternatingBackground";
inline constexpr std::string_view kBackgroundImage = "backgroundimage";
inline constexpr std::string_view kNormalShow = "normalshow";
inline constexpr std::string_view kOverShow = "overshow";
inline constexpr std::string_view kDownShow = "downshow";
inline constexpr std::string_view kBlurNormalShow = "blurnormalshow";
inline constexpr std::string_view kBlurOverShow = "blurovershow";
inline constexpr std::string_view kBlurDownShow = "blurdownshow";
inline constexpr std::string_view kText = "text";
inline constexpr std::string_view kCheck = "check";
inline constexpr std::string_view kCheckMark = "checkmark";
inline constexpr std::string_view kCheckMarkImage = "checkmarkimage";
inline constexpr std::string_view kExtenderMark = "extendermark";
inline constexpr std::string_view kIcon = "icon";
}  // namespace menu_style

class TuiMenuBox : public QWidget {
public:
    static constexpr int kInitialWidth = 100;
    static constexpr int kCheckAreaWidth = 24;
    static constexpr int kExtenderWidth = 20;
    static constexpr int kIconSize = 20;

    TuiMenuBox(TuiMenuItemsEx& level, QWidget* parent);

    // Brings the rows in line with the level's items (added, removed, changed).
    void SyncRows();
    // Makes the rows lower, evenly, until they fit `height` (a small screen), but no lower than
    // a text needs: rows that still do not fit are scrolled to.
    void FitRowsInto(int height);
    void SetCurrentRow(int row);
    // What a whole mouse click on the row does, for assistive tools: a row with sub-items opens
    // its sub-menu (and takes the keyboard there), a leaf closes the menu and raises the click.
    // Nothing while the popup is hidden.
    void PressRow(int row);

    [[nodiscard]] TuiMenuItemsEx& Level() const { return level_; }
    [[nodiscard]] TuiMenuItemEx* RowItem(int row) const;
    [[nodiscard]] bool RowInView(int row) const;

    [[nodiscard]] int RowCount() const { return static_cast<int>(rows_.size()); }
    [[nodiscard]] QRect RowRect(int row) const;
    [[nodiscard]] int RowAt(QPoint pos) const;
    [[nodiscard]] int RowsHeight() const;
    [[nodiscard]] QString RowText(int row) const;
    [[nodiscard]] int HoveredRow() const { return hoveredRow_; }
    [[nodiscard]] int PressedRow() const { return pressedRow_; }
    [[nodiscard]] bool RowShowsCheckMark(int row) const;
    [[nodiscard]] bool RowHighlightedAsDown(int row) const;
    void ForgetPointer();
    // The level is going away: stop reporting to it.
    void Detach() { detached_ = true; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        TuiMenuItemEx* Item = nullptr;
        QString Text;
        int Height = 0;
    };

    [[nodiscard]] QRect ContentRect() const;
    [[nodiscard]] bool BelongsToMenu(const QWidget* widget) const;
    void HoverRow(int row);
    // The end of a click on a leaf row; `click` false when the press was on another row.
    void CloseThenClick(bool click);
    void EnsureVisible(int row);
    void ClampScroll();
    void PaintRow(QPainter& painter, int row, const QRect& rect, const MenuLook& look) const;

    TuiMenuItemsEx& level_;
    std::vector<Row> rows_;
    int hoveredRow_ = -1;
    int pressedRow_ = -1;
    int scrollOffset_ = 0;
    bool detached_ = false;
};

}  // namespace zor
