#pragma once

#include "fluentqt/widgets/menuanimationtype.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>

class QParallelAnimationGroup;
class QPropertyAnimation;

namespace FluentQt {

class RoundMenu;

// Places a menu for one opening and animates it there; deletes itself when done.
class MenuAnimationManager : public QObject
{
public:
    MenuAnimationManager(RoundMenu *menu, QObject *parent);

    virtual QSize availableViewSize(const QPoint &pos) const;
    virtual QPoint targetPosition(const QPoint &pos) const;
    virtual QSize maskSize() const;
    virtual void start(const QPoint &pos) = 0;

    QPropertyAnimation *positionAnimation() const { return m_positionAnimation; }
    QPropertyAnimation *opacityAnimation() const { return m_opacityAnimation; }
    QParallelAnimationGroup *group() const { return m_group; }

    // The manager of a type, a child of the menu; null for None and unknown types.
    static MenuAnimationManager *create(MenuAnimationType type, RoundMenu *menu);

protected:
    bool menuIsValid() const;
    void updateMask(int x, int y, int w, int h);
    void clearMask();
    // Slides from end + (0, startOffsetY) to end, masking off what lies above the final top edge.
    void startSlide(const QPoint &end, int startOffsetY, int maskHeightCut);
    // Slides by a few pixels while the window fades in; the mask covers the whole menu.
    void startFadeIn(const QPoint &end, int startOffsetY, int duration);

    QPointer<RoundMenu> m_menu;
    QPropertyAnimation *m_positionAnimation = nullptr;
    QPropertyAnimation *m_opacityAnimation = nullptr;
    QParallelAnimationGroup *m_group = nullptr;
};

} // namespace FluentQt
