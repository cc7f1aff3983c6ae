#pragma once

#include "fluentqt/widgets/menuactionlistwidget.h"
#include "fluentqt/widgets/menuanimationtype.h"

#include <QHash>
#include <QList>
#include <QMenu>
#include <QPointer>

class QHBoxLayout;
class QListWidgetItem;
class QTimer;

namespace FluentQt {

// The library's popup menu: its rows live in a MenuActionListWidget, the popup itself only
// paints a soft shadow around that list. exec() shows it and returns at once.
class RoundMenu : public QMenu
{
    Q_OBJECT
    Q_PROPERTY(FluentQt::MenuAnimationType animationType READ animationType WRITE setAnimationType)

public:
    RoundMenu(const QString &title, QWidget *parent = nullptr);
    explicit RoundMenu(QWidget *parent = nullptr);
    ~RoundMenu() override;

    void addAction(QAction *action);
    QAction *addAction(const QIcon &icon, const QString &text);
    QAction *addTextAction(const QString &text);
    // The name the edit and combo menus use for addAction(icon, text).
    QAction *addIconAction(const QIcon &icon, const QString &text) { return addAction(icon, text); }
    QAction *addCheckableAction(const QString &text, bool checked);
    void addMenu(RoundMenu *menu);
    void addSeparator();
    void clear();
    QList<QAction *> menuActions() const { return m_actions; }
    QList<RoundMenu *> subMenus() const;
    void setCurrentAction(QAction *action);
    // The combo menus' name for setCurrentAction: the row is drawn as selected.
    void setDefaultAction(QAction *action) { setCurrentAction(action); }
    void setItemHeight(int height);
    int itemHeight() const { return m_itemHeight; }
    void setMaxVisibleItems(int count);
    void setShadowEffect(int blurRadius, int offsetX, int offsetY);
    int shadowBlurRadius() const { return m_shadowBlurRadius; }
    QPoint shadowOffset() const { return m_shadowOffset; }
    void setView(MenuActionListWidget *view);
    MenuActionListWidget *view() const { return m_view; }
    QHBoxLayout *menuLayout() const { return m_layout; }
    void adjustSize();
    void adjustSizeAt(const QPoint &pos, MenuAnimationType type);
    // Shows the menu without blocking; see MenuAnimationType for the openings.
    void exec(const QPoint &pos, bool ani = true, MenuAnimationType type = MenuAnimationType::DropDown);
    MenuAnimationType animationType() const { return m_animationType; }
    void setAnimationType(FluentQt::MenuAnimationType type) { m_animationType = type; }

    bool isSubMenu() const { return m_isSubMenu; }
    RoundMenu *parentMenu() const { return m_parentMenu; }
    QListWidgetItem *menuItem() const { return m_menuItem; }
    // The list item of an action of this menu, null for a foreign action.
    QListWidgetItem *itemOfAction(QAction *action) const { return m_itemOfAction.value(action); }

signals:
    void closedSignal();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void actionEvent(QActionEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private slots:
    void onActionChanged();

private:
    void setUp();
    void connectView();
    void resetShadow();
    bool hasIcons() const;
    QIcon itemIcon(const QAction *action) const;
    void updateItemText(QListWidgetItem *item, const QAction *action);
    void applyToolTip(QListWidgetItem *item, const QAction *action);
    void createActionItem(QAction *action);
    void detachAction(QAction *action);
    void removeItem(QListWidgetItem *item);
    RoundMenu *subMenuOfItem(QListWidgetItem *item) const;
    void onItemClicked(QListWidgetItem *item);
    void onItemEntered(QListWidgetItem *item);
    void onShowSubMenuSignal(QListWidgetItem *item);
    void onSubMenuTimeout();
    void closeParentChain();
    void dismiss(bool bySystem);

    MenuActionListWidget *m_view = nullptr;
    QHBoxLayout *m_layout = nullptr;
    QTimer *m_subMenuTimer = nullptr;
    int m_shadowBlurRadius = 30;
    QPoint m_shadowOffset{0, 8};
    MenuAnimationType m_animationType = MenuAnimationType::DropDown;
    int m_itemHeight = 28;
    bool m_isSubMenu = false;
    bool m_hiddenBySystem = true;
    bool m_choosing = false;
    QList<QAction *> m_actions;
    QHash<QAction *, QListWidgetItem *> m_itemOfAction;
    QList<QPointer<RoundMenu>> m_subMenus;
    QList<QListWidgetItem *> m_subMenuItems;
    // Rows of sub-menus, so that a row is only ever looked up, never dereferenced blindly.
    QHash<QListWidgetItem *, QPointer<RoundMenu>> m_subMenuOfItem;
    QHash<QListWidgetItem *, QMetaObject::Connection> m_subMenuDestroyed;
    QListWidgetItem *m_hoveredItem = nullptr;
    QListWidgetItem *m_hoveredSubMenuItem = nullptr;
    QPointer<RoundMenu> m_parentMenu;
    QListWidgetItem *m_menuItem = nullptr;
};

// The row of a sub-menu; hovering it asks the menu to open the sub-menu.
class SubMenuItemWidget : public QWidget
{
    Q_OBJECT

public:
    SubMenuItemWidget(RoundMenu *menu, QListWidgetItem *item, QWidget *parent = nullptr);

    RoundMenu *menu() const { return m_menu; }
    QListWidgetItem *item() const { return m_item; }

signals:
    void showMenuSignal(QListWidgetItem *item);

protected:
    void enterEvent(QEnterEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<RoundMenu> m_menu;
    QListWidgetItem *m_item = nullptr;
};

} // namespace FluentQt
