#include "ui/tui_menu_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLoggingCategory>
#include <QPointer>
#include <QWidget>
#include <exception>
#include <memory>
#include <vector>

#include "ui/tui_menu_box.h"
#include "ui/tui_menu_ex.h"

namespace zor {

namespace {

Q_LOGGING_CATEGORY(lcMenuAccessible, "zor.ui.menu.accessible", QtWarningMsg)

// The popup behind `widget`; none once it is being destroyed, when the bridge may still ask.
[[nodiscard]] TuiMenuBox* AsBox(QWidget* widget) {
    return dynamic_cast<TuiMenuBox*>(widget);
}

// One row of an open level. Rows are addressed by index, like the popup draws them, so the
// interface stays right when items are added or removed while it is held.
class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    MenuItemAccessible(TuiMenuBox* box, int row) : popup_(box), row_(row) {}

    [[nodiscard]] TuiMenuBox* Box() const { return AsBox(popup_.data()); }
    [[nodiscard]] int Row() const { return row_; }

    bool isValid() const override { return Item() != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return popup_ ? popup_->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(popup_.data());
    }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }

    QString text(QAccessible::Text type) const override {
        return type == QAccessible::Name && isValid() ? Box()->RowText(row_) : QString();
    }
    void setText(QAccessible::Text /*type*/, const QString& /*text*/) override {}

    QRect rect() const override {
        if (!isValid()) return {};
        const QRect local = Box()->RowRect(row_);
        return {Box()->mapToGlobal(local.topLeft()), local.size()};
    }

    QAccessible::Role role() const override { return QAccessible::MenuItem; }

    QAccessible::State state() const override {
        QAccessible::State state;
        const TuiMenuItemEx* item = Item();
        if (item == nullptr) {
            state.invalid = true;
            return state;
        }
        const TuiMenuBox& box = *Box();
        state.invisible = !box.isVisible();
        state.offscreen = state.invisible || !box.RowInView(row_);
        state.disabled = !item->Enabled;
        state.focusable = true;
        state.selectable = true;
        const bool current = box.Level().ItemIndex == row_;
        state.focused = current;
        state.selected = current;
        if (item->HasSubItems()) {
            state.hasPopup = true;
            state.expandable = true;
            state.expanded = item->SubItems().GetIsMenuOpened();
            state.collapsed = !state.expanded;
        } else {
            state.checkable = true;
            // Whatever shows the check mark: the checked item, or the assigned one.
            state.checked = item->Checked || box.RowShowsCheckMark(row_);
        }
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface) {
            return static_cast<QAccessibleActionInterface*>(this);
        }
        return nullptr;
    }

    QStringList actionNames() const override {
        const TuiMenuItemEx* item = Item();
        if (item == nullptr) return {};
        if (item->HasSubItems()) return {pressAction(), showMenuAction()};
        return {pressAction()};
    }

    void doAction(const QString& name) override {
        if (!actionNames().contains(name)) return;
        // Called from the accessibility bridge inside the event loop: a click handler's failure
        // must not end the program. Nothing of this object is used afterwards, as the click may
        // tear the menu and this interface down.
        const QPointer<QWidget> popup = popup_;
        const int row = row_;
        const auto press = [popup, row] {
            try {
                if (TuiMenuBox* box = AsBox(popup.data())) box->PressRow(row);
            } catch (const std::exception& error) {
                qCWarning(lcMenuAccessible) << "menu item action failed:" << error.what();
            } catch (...) {
                qCWarning(lcMenuAccessible) << "menu item action failed";
            }
        };
        // The bridge answers the caller only once this returns, and a leaf's click may run a
        // modal window: like Qt's own buttons, a leaf is pressed from the event loop.
        const TuiMenuItemEx* item = Item();
        if (item != nullptr && !item->HasSubItems() && popup) {
            QMetaObject::invokeMethod(popup.data(), press, Qt::QueuedConnection);
        } else {
            press();
        }
    }

    QStringList keyBindingsForAction(const QString& /*name*/) const override { return {}; }

private:
    [[nodiscard]] TuiMenuItemEx* Item() const {
        TuiMenuBox* box = Box();
        return box != nullptr ? box->RowItem(row_) : nullptr;
    }

    QPointer<QWidget> popup_;
    int row_;
};

// One level's popup, a popup menu whose children are its rows.
class MenuBoxAccessible : public QAccessibleWidget {
public:
    explicit MenuBoxAccessible(TuiMenuBox* box) : QAccessibleWidget(box, QAccessible::PopupMenu) {}
    ~MenuBoxAccessible() override {
        for (const QAccessible::Id id : itemIds_) QAccessible::deleteAccessibleInterface(id);
    }
    MenuBoxAccessible(const MenuBoxAccessible&) = delete;
    MenuBoxAccessible& operator=(const MenuBoxAccessible&) = delete;

    int childCount() const override { return Box() != nullptr ? Box()->RowCount() : 0; }

    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        while (static_cast<int>(itemIds_.size()) <= index) {
            const int row = static_cast<int>(itemIds_.size());
            // The accessibility cache owns the interface from here on.
            itemIds_.push_back(QAccessible::registerAccessibleInterface(
                std::make_unique<MenuItemAccessible>(Box(), row).release()));
        }
        return QAccessible::accessibleInterface(itemIds_[static_cast<std::size_t>(index)]);
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto* item = dynamic_cast<const MenuItemAccessible*>(child);
        if (item == nullptr || item->Box() != Box() || item->Row() >= childCount()) return -1;
        return item->Row();
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        const TuiMenuBox* box = Box();
        return box != nullptr ? child(box->RowAt(box->mapFromGlobal(QPoint(x, y)))) : nullptr;
    }

    QAccessibleInterface* focusChild() const override {
        const TuiMenuBox* box = Box();
        return box != nullptr && box->isVisible() ? child(box->Level().ItemIndex) : nullptr;
    }

    // A sub-menu is called after the item that opens it.
    QString text(QAccessible::Text type) const override {
        QString own = QAccessibleWidget::text(type);
        if (type != QAccessible::Name || !own.isEmpty() || Box() == nullptr) return own;
        const TuiMenuItemsEx& level = Box()->Level();
        if (level.OwnerItem() == nullptr) return own;
        return level.Root().Translate(level.OwnerItem()->Caption);
    }

private:
    [[nodiscard]] TuiMenuBox* Box() const { return AsBox(widget()); }

    mutable std::vector<QAccessible::Id> itemIds_;
};

QAccessibleInterface* CreateMenuAccessible(const QString& /*className*/, QObject* object) {
    auto* box = dynamic_cast<TuiMenuBox*>(object);
    if (box == nullptr) return nullptr;
    // queryAccessibleInterface puts it into the accessibility cache, which owns it.
    return std::make_unique<MenuBoxAccessible>(box).release();
}

void Notify(TuiMenuBox& box, QAccessible::Event type, int row) {
    QAccessibleEvent event(&box, type);
    event.setChild(row);
    QAccessible::updateAccessibility(&event);
}

}  // namespace

void InstallMenuAccessibility() {
    // Qt drops its factories with the application object, so this is not done only once.
    QAccessible::installFactory(&CreateMenuAccessible);
}

void AnnounceCurrentRow(TuiMenuBox& box, int row) {
    Notify(box, QAccessible::Focus, row);
    Notify(box, QAccessible::Selection, row);
}

}  // namespace zor
