#pragma once

#include "fluentqt/widgets/menuanimationtype.h"

#include <QFrame>
#include <QHash>
#include <QList>
#include <QSize>

class QAction;

namespace FluentQt {

class CommandButton;
class CommandMenu;
class MoreActionsButton;

// A horizontal strip of command buttons and separators. Whatever does not fit, and the actions
// that are always hidden, go into a menu behind the "more" button at the end.
//
// An action stands at most once in the shown and hidden lists together, and clear() deletes
// every action of both lists; an action deleted elsewhere leaves both lists by itself.
class CommandBar : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(Qt::ToolButtonStyle toolButtonStyle READ toolButtonStyle WRITE setToolButtonStyle)
    Q_PROPERTY(bool buttonTight READ isButtonTight WRITE setButtonTight)
    Q_PROPERTY(QSize iconSize READ iconSize WRITE setIconSize)
    Q_PROPERTY(int spacing READ spacing WRITE setSpacing)
    Q_PROPERTY(bool menuDropDown READ isMenuDropDown WRITE setMenuDropDown)

public:
    explicit CommandBar(QWidget *parent = nullptr);
    ~CommandBar() override;

    // Appends a button for the action; refused (null) for a null action or one the bar holds.
    CommandButton *addAction(QAction *action);
    void addActions(const QList<QAction *> &actions);
    // Inserts before the button of another shown action, or appends when there is none.
    CommandButton *insertAction(QAction *before, QAction *action);
    void addSeparator();
    // A separator at a position of the widget list (appended when out of range).
    void insertSeparator(int index);
    // Any widget of the caller's; it becomes a child of the bar. Null or present: ignored.
    void addWidget(QWidget *widget);
    // Takes the action's button out and deletes it; the action itself stays with the caller.
    void removeAction(QAction *action);
    // Takes a widget out and hides it; it stays a child of the bar.
    void removeWidget(QWidget *widget);
    // Offered only in the overflow menu; separator actions become menu separators.
    bool addHiddenAction(QAction *action);
    void addHiddenActions(const QList<QAction *> &actions);
    void removeHiddenAction(QAction *action);

    QList<QAction *> commandActions() const { return m_actions; }
    QList<QAction *> hiddenActions() const { return m_hiddenActions; }
    QList<QWidget *> commandWidgets() const { return m_widgets; }
    QList<QWidget *> overflowWidgets() const { return m_hiddenWidgets; }
    QList<CommandButton *> commandButtons() const;
    MoreActionsButton *moreButton() const { return m_moreButton; }

    Qt::ToolButtonStyle toolButtonStyle() const { return m_toolButtonStyle; }
    bool isButtonTight() const { return m_buttonTight; }
    QSize iconSize() const { return m_iconSize; }
    int spacing() const { return m_spacing; }
    MenuAnimationType menuAnimation() const { return m_menuAnimation; }
    bool isMenuDropDown() const;

    // Room for every widget, the spacings, the more button when hidden actions exist, and the
    // contents margins.
    int suitableWidth() const;

public slots:
    void setToolButtonStyle(Qt::ToolButtonStyle style);
    void setButtonTight(bool tight);
    void setIconSize(QSize size);
    void setSpacing(int spacing);
    // The name some callers know the same operation by.
    void setSpaing(int spacing);
    virtual void setMenuDropDown(bool down);
    void resizeToSuitableWidth();
    void clear();

    virtual CommandButton *buildCommandButton(QAction *action);
    virtual CommandMenu *buildMoreActionsMenu();
    virtual void openMoreActionsMenu();

protected:
    void setMenuAnimation(MenuAnimationType type) { m_menuAnimation = type; }
    // Overflowed buttons' actions, then the hidden actions.
    void fillMoreActionsMenu(CommandMenu *menu) const;
    // The more button's point where the menu opens; the pull-up y is the caller's.
    QPoint moreMenuPosition(CommandMenu *menu, int y) const;
    bool hasMoreActions() const;

    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool holdsAction(QAction *action) const;
    void watchAction(QAction *action);
    void unwatchAction(QAction *action);
    void onActionDestroyed(QAction *action);
    void onWidgetDestroyed(QWidget *widget);
    void insertWidgetAt(int index, QWidget *widget);
    void updateBarHeight();
    void updateLayout();
    void afterChange();
    template <typename Apply>
    void applyToButtons(Apply apply);

    QList<QWidget *> m_widgets;
    QList<QAction *> m_actions;
    QList<QAction *> m_hiddenActions;
    QList<QWidget *> m_hiddenWidgets;
    QHash<QAction *, QMetaObject::Connection> m_actionWatch;
    QHash<QAction *, CommandButton *> m_buttonOfAction;
    QHash<QWidget *, QAction *> m_actionOfButton;
    QHash<QWidget *, QMetaObject::Connection> m_widgetWatch;
    Qt::ToolButtonStyle m_toolButtonStyle = Qt::ToolButtonIconOnly;
    bool m_buttonTight = false;
    QSize m_iconSize{16, 16};
    int m_spacing = 4;
    MenuAnimationType m_menuAnimation = MenuAnimationType::DropDown;
    MoreActionsButton *m_moreButton = nullptr;
};

} // namespace FluentQt
