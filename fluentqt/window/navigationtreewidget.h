#pragma once

#include "fluentqt/widgets/elidedtooltip.h"
#include "fluentqt/window/navigationwidget.h"

#include <QIcon>
#include <QList>
#include <QPointer>

class QPropertyAnimation;

namespace FluentQt {

// A navigation item with icon and text whose child items fold open and shut with an animation.
class NavigationTreeWidget : public NavigationWidget
{
    Q_OBJECT
    Q_PROPERTY(double arrowAngle READ arrowAngle WRITE setArrowAngle)

public:
    NavigationTreeWidget(const QIcon &icon, const QString &text, bool isSelectable, QWidget *parent = nullptr);

    QIcon icon() const { return m_icon; }
    QString text() const { return m_text; }
    bool isExpanded() const { return m_isExpanded; }
    double arrowAngle() const { return m_arrowAngle; }
    NavigationTreeWidget *treeParent() const { return m_treeParent; }
    QList<NavigationTreeWidget *> treeChildren() const { return m_treeChildren; }
    QPropertyAnimation *expandAnimation() const { return m_expandAni; }
    QPropertyAnimation *rotateAnimation() const { return m_rotateAni; }
    // Selected, or folded over a hidden descendant that is.
    bool hasSelectedLook() const;
    // The text as painted: elided with "…" where the item is narrower; the tool tip then holds
    // the whole text.
    QString displayedText() const;

    // Refuses null, a child already here, the item itself and its ancestors (that would loop).
    void insertChild(int index, NavigationTreeWidget *child);
    void addChild(NavigationTreeWidget *child) { insertChild(-1, child); }
    void removeChild(NavigationTreeWidget *child);

    QSize sizeHint() const override;

public slots:
    void setText(const QString &text);
    void setIcon(const QIcon &icon);
    void setCompacted(bool compacted) override;
    void setExpanded(bool expanded);
    void setArrowAngle(double angle);
    void onExpandAnimationFinished();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutChildren();
    int itemWidth() const { return isCompacted() ? compactWidth : expandedWidth; }
    QRect textRect() const;
    void syncElidedToolTip();

    QIcon m_icon;
    QString m_text;
    bool m_isExpanded = false;
    double m_arrowAngle = 0.0;
    QPointer<NavigationTreeWidget> m_treeParent;
    QList<NavigationTreeWidget *> m_treeChildren;
    QPropertyAnimation *m_expandAni = nullptr;
    QPropertyAnimation *m_rotateAni = nullptr;
    bool m_layingOut = false;
    ElidedToolTip m_elidedToolTip;
};

} // namespace FluentQt
