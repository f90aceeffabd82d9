#pragma once

#include <QStyledItemDelegate>
#include <array>

namespace zor {

// The three texts of a rule's row, held in these roles of its item; the item's own text is the
// three together, for screen readers.
inline constexpr int kRuleApplicationRole = Qt::UserRole;
inline constexpr int kRuleByRole = Qt::UserRole + 1;
inline constexpr int kRuleProfileRole = Qt::UserRole + 2;

// Where each column starts within a row.
using RuleColumns = std::array<int, 3>;

// Draws a rule's row as three columns (application, how it is matched, profile), each cut with
// an ellipsis where it is too long.
class RuleListDelegate final : public QStyledItemDelegate {
public:
    RuleListDelegate(RuleColumns columns, QObject* parent)
        : QStyledItemDelegate(parent), columns_(columns) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    RuleColumns columns_;
};

}  // namespace zor
