/*
 * Paints a row in two passes: the style draws the item without text, for its background and
 * selection, and then the three role texts are drawn at the column offsets.
 */
#include "config_app/dialogs/rule_list_delegate.h"

#include <QApplication>
#include <QPainter>

namespace zor {

namespace {
constexpr int kColumnGap = 8;
}  // namespace

void RuleListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();  // the columns are drawn below
    const QWidget* view = option.widget;
    QStyle* style = view != nullptr ? view->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, view);

    const bool selected = (option.state & QStyle::State_Selected) != 0;
    // The view uses the same painter for the other rows, so font and pen are put back afterwards.
    painter->save();
    painter->setFont(option.font);
    painter->setPen(option.palette.color(selected ? QPalette::Highlight : QPalette::Text));
    const int roles[] = {kRuleApplicationRole, kRuleByRole, kRuleProfileRole};
    for (std::size_t c = 0; c < columns_.size(); ++c) {
        const int left = option.rect.left() + columns_[c];
        // A column ends 8 before the next one starts, the last 8 before the row's edge: offsets 7
        // and 330 in a row starting at 0 give a cell from 7 to 322, 315 wide.
        const int right = c + 1 < columns_.size()
                              ? option.rect.left() + columns_[c + 1] - kColumnGap
                              : option.rect.right() - kColumnGap;
        const QRect cell(left, option.rect.top(), right - left, option.rect.height());
        const QString text = index.data(roles[c]).toString();
        painter->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter,
                          option.fontMetrics.elidedText(text, Qt::ElideRight, cell.width()));
    }
    painter->restore();
}

}  // namespace zor
