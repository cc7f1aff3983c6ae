#pragma once

#include "fluentqt/extra/flyoutviewbase.h"

#include <QList>

class QAction;
class QHBoxLayout;

namespace FluentQt {

class CommandButton;
class CommandViewBar;

// A flyout view holding a compact command bar; while the bar's menu is open the view squares
// the corners on the side the menu attaches to.
class CommandBarView : public FlyoutViewBase
{
    Q_OBJECT
    Q_PROPERTY(bool menuVisible READ isMenuVisible WRITE setMenuVisible)

public:
    explicit CommandBarView(QWidget *parent = nullptr);

    CommandViewBar *bar() const { return m_bar; }
    QHBoxLayout *hBoxLayout() const { return m_hBoxLayout; }
    bool isMenuVisible() const { return m_menuVisible; }
    void setMenuVisible(bool visible);

    // The bar's operations; the bar keeps the width that shows all of its buttons. Other
    // widgets go through bar()->addWidget.
    CommandButton *addAction(QAction *action);
    void addActions(const QList<QAction *> &actions);
    void addSeparator();
    void removeAction(QAction *action);
    bool addHiddenAction(QAction *action);
    void addHiddenActions(const QList<QAction *> &actions);
    void removeHiddenAction(QAction *action);
    void setMenuDropDown(bool down);
    void clear();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void fitBar();

    CommandViewBar *m_bar = nullptr;
    QHBoxLayout *m_hBoxLayout = nullptr;
    bool m_menuVisible = false;
};

} // namespace FluentQt
