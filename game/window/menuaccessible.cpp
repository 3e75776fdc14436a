/*
 * Lets a screen reader hear why a menu item is greyed. Setting a reason stores it on the action as
 * a property, registers an accessibility factory once and gives the action's menu a style that
 * lets the keys rest on disabled items. When Qt later asks for the action's accessible interface,
 * the factory sees the property and supplies one that reads text, state and geometry live from the
 * action and its menu. The action must already be in its menu when the reason is set, or no menu
 * gets the style.
 */
#include "menuaccessible.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QProxyStyle>
#include <QWindow>

namespace zelki {

namespace {

const char *const greyedReason = "zelkiGreyedReason";

// "&Ensembles" reads "Ensembles"; "&&" stands for "&".
QString withoutAccessMark(const QString &text)
{
    // A mark is skipped and the character after it copied unexamined, so "A&&B" gives "A&B"; a
    // lone "&" at the end is dropped.
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && ++i == text.size())
            break;
        plain += text[i];
    }
    return plain;
}

// What Qt's own menu item says and does, and the description. Qt's class is
// private to it, so this one stands in its place for the items that need a
// reason.
class GreyableItem final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    explicit GreyableItem(QAction *action)
        : m_action(action)
    {
    }

    // The QPointer clears itself when the action is destroyed, so this turns false then, and also
    // once no menu lists the action.
    bool isValid() const override { return m_action && owner(); }
    QObject *object() const override { return m_action; }
    QWindow *window() const override
    {
        QMenu *menu = owner();
        return menu ? menu->windowHandle() : nullptr;
    }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(owner()); }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 && m_action->menu() ? QAccessible::queryAccessibleInterface(m_action->menu()) : nullptr;
    }
    int childCount() const override { return m_action->menu() ? 1 : 0; }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Compares the objects behind the interfaces, not the interface pointers; the submenu is
        // the one possible child, at index 0.
        return child && m_action->menu() && child->object() == m_action->menu() ? 0 : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        QAccessibleInterface *submenu = child(0);
        return submenu && submenu->rect().contains(x, y) ? submenu : nullptr;
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return withoutAccessMark(m_action->text());
        case QAccessible::Description:
            // Read afresh at each query: enabling the item silences the reason without removing
            // it.
            return m_action->isEnabled() ? QString() : m_action->property(greyedReason).toString();
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        QMenu *menu = owner();
        if (!menu)
            return {};
        // actionGeometry is relative to the menu, while accessibility clients expect screen
        // coordinates.
        return menu->actionGeometry(m_action).translated(menu->mapToGlobal(QPoint(0, 0)));
    }
    QAccessible::Role role() const override { return QAccessible::MenuItem; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        QMenu *menu = owner();
        state.invisible = !menu || !menu->isVisible() || !m_action->isVisible();
        // A greyed item can become the active action only because GreyedItemsReachable permits it.
        state.focused = menu && menu->activeAction() == m_action;
        state.disabled = !m_action->isEnabled();
        state.hasPopup = m_action->menu() != nullptr;
        return state;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast matters: with two base classes, the action interface lies at a different
        // address from `this`, and a void pointer can't adjust for that later.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }
    QStringList actionNames() const override { return {m_action->menu() ? showMenuAction() : pressAction()}; }
    void doAction(const QString &name) override
    {
        if (!m_action->isEnabled())
            return;
        if (name == pressAction()) {
            m_action->trigger();
        } else if (name == showMenuAction() && owner()) {
            if (m_action->menu()->isVisible())
                m_action->menu()->hide();
            else
                owner()->setActiveAction(m_action);
        }
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QMenu *owner() const
    {
        if (!m_action)
            return nullptr;
        for (QObject *holder : m_action->associatedObjects()) {
            auto *menu = qobject_cast<QMenu *>(holder);
            // The first menu that lists the action wins, so an item shared by two menus would
            // report just one as its parent.
            if (menu && menu->actions().contains(m_action.data()))
                return menu;
        }
        return nullptr;
    }

    QPointer<QAction> m_action;
};

// A greyed item that the keys skip is one that a screen reader never reads:
// its menu lets the keys rest on it, as GTK's menus do.
class GreyedItemsReachable final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_Menu_AllowActiveAndDisabled)
            return true;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QAccessibleInterface *greyableFactory(const QString &, QObject *object)
{
    auto *action = qobject_cast<QAction *>(object);
    // Null leaves other actions to Qt's own handling. An empty reason still counts, since the
    // property then exists.
    if (!action || !action->property(greyedReason).isValid())
        return nullptr;
    return new GreyableItem(action);
}

} // namespace

void setGreyedReason(QAction *item, const QString &reason)
{
    // A static local is initialised once, so later calls don't register the factory again.
    static const bool installed = (QAccessible::installFactory(greyableFactory), true);
    Q_UNUSED(installed);
    item->setProperty(greyedReason, reason);
    for (QObject *holder : item->associatedObjects()) {
        // A second greyed item in the same menu finds the style already there and adds none.
        if (auto *menu = qobject_cast<QMenu *>(holder); menu && !dynamic_cast<GreyedItemsReachable *>(menu->style())) {
            auto *style = new GreyedItemsReachable;
            // setStyle takes no ownership; the parent makes the style die with its menu.
            style->setParent(menu);
            menu->setStyle(style);
        }
    }
}

} // namespace zelki
