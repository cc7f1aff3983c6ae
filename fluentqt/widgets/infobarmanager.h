#pragma once

#include "fluentqt/widgets/infobartypes.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>

class QParallelAnimationGroup;
class QPropertyAnimation;
class QWidget;

namespace FluentQt {

class InfoBar;

// Places the info bars of one position on their parents: stacks them per parent in the order
// they were shown, slides new ones in and lets later ones drop into the gap of a closed one.
class InfoBarManager : public QObject
{
    Q_OBJECT

public:
    explicit InfoBarManager(QObject *parent = nullptr);

    // The manager of a position, created on first use; null for None and unknown values.
    static InfoBarManager *instance(InfoBarPosition position);

    void add(InfoBar *bar);
    void remove(InfoBar *bar);
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The bar's top-left corner among the bars of its parent; an invalid size means the parent's.
    virtual QPoint infoBarPosition(InfoBar *bar, QSize parentSize = QSize()) const = 0;
    virtual QPoint slideStartPosition(InfoBar *bar) const = 0;

    int spacing() const { return m_spacing; }
    int margin() const { return m_margin; }
    QList<InfoBar *> infoBars(QWidget *parent) const;
    QList<QPropertyAnimation *> slideAnis() const { return m_slideAnis; }
    QList<QPropertyAnimation *> dropAnis() const { return m_dropAnis; }

protected:
    // Index k of the bar in its parent's list (0 when absent) and the heights plus spacing above it.
    int stackOffset(InfoBar *bar) const;
    // Where the first bar at the top starts: the margin below the window's title bar where it
    // lies over the parent, so that the window buttons stay free.
    int topMargin(InfoBar *bar) const;
    static QSize effectiveParentSize(InfoBar *bar, QSize parentSize);

private:
    void forgetParent(QObject *parent);
    void forgetBar(QObject *bar);
    void dropAnimationsOf(InfoBar *bar);

    int m_spacing = 16;
    int m_margin = 24;
    // Keyed by the parent as a QObject, so that its destroyed signal can find the entry; the
    // guarded bars drop out of a list when a bar is destroyed without closing.
    QHash<QObject *, QList<QPointer<InfoBar>>> m_infoBars;
    QHash<QObject *, QParallelAnimationGroup *> m_aniGroups;
    QList<QPropertyAnimation *> m_slideAnis;
    QList<QPropertyAnimation *> m_dropAnis;
    // The animations made for each held bar, so that they go with the bar.
    QHash<QObject *, QPair<QPointer<QPropertyAnimation>, QPointer<QPropertyAnimation>>> m_barAnis;
};

} // namespace FluentQt
