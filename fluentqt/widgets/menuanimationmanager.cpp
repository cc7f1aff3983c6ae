/*
 * For one opening of a RoundMenu, a subclass chosen by create places the menu and animates its pos
 * property from an offset start to the target point. The fade-in types also take windowOpacity
 * from 0 to 1. While the menu slides, a window mask is recomputed on each frame and cleared when
 * the animation ends, and the manager then deletes itself. The menu is held through a QPointer,
 * and menuIsValid checks the menu, its layout and its view before any geometry is read. The
 * drop-down variants place the menu below the point and the pull-up variants place it above.
 */
#include "fluentqt/widgets/menuanimationmanager.h"

#include "fluentqt/widgets/roundmenu.h"

#include <QHBoxLayout>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QRegion>

#include <algorithm>

namespace FluentQt {

MenuAnimationManager::MenuAnimationManager(RoundMenu *menu, QObject *parent)
    : QObject(parent)
    , m_menu(menu)
{
    // The position animation runs 250 ms unless startFadeIn changes its duration; the opacity
    // animation runs 150 ms.
    m_positionAnimation = new QPropertyAnimation(menu, "pos", this);
    m_positionAnimation->setDuration(250);
    m_positionAnimation->setEasingCurve(QEasingCurve::OutQuad);
    m_opacityAnimation = new QPropertyAnimation(menu, "windowOpacity", this);
    m_opacityAnimation->setDuration(150);
    m_opacityAnimation->setEasingCurve(QEasingCurve::OutQuad);
    m_group = new QParallelAnimationGroup(this);
    m_group->addAnimation(m_positionAnimation);
}

bool MenuAnimationManager::menuIsValid() const
{
    return m_menu && m_menu->menuLayout() && m_menu->view();
}

QSize MenuAnimationManager::availableViewSize(const QPoint &pos) const
{
    return menuViewSizeAt(pos, MenuAnimationType::None);
}

// x moves left by the layout's left margin so the view, not the margin, lines up with the point,
// and is capped so the menu ends 5 px inside the screen's right edge. y is 4 px above the point,
// but for a menu of height 400 on a screen with bottom 1079 at y 900 it becomes min(896, 689) =
// 689, so the menu moves up to fit.
QPoint MenuAnimationManager::targetPosition(const QPoint &pos) const
{
    if (!menuIsValid())
        return pos;
    const QRect r = availableGeometryAt(pos);
    const int m = m_menu->menuLayout()->contentsMargins().left();
    const int x = std::min(pos.x() - m, r.right() - m_menu->width() - 5);
    const int y = std::min(pos.y() - 4, r.bottom() - m_menu->height() + 10);
    return QPoint(x, y);
}

QSize MenuAnimationManager::maskSize() const
{
    if (!menuIsValid())
        return QSize();
    const QMargins m = m_menu->menuLayout()->contentsMargins();
    const QSize view = m_menu->view()->size();
    // The mask is wider and taller than the margins plus the view, by 120 and 20 px, and never
    // smaller than 1 px.
    return QSize(std::max(1, m.left() + m.right() + view.width() + 120),
                 std::max(1, m.top() + m.bottom() + view.height() + 20));
}

void MenuAnimationManager::updateMask(int x, int y, int w, int h)
{
    // Empty sizes are skipped, and a negative y is clamped to 0 so the region never starts above
    // the window.
    if (m_menu && w > 0 && h > 0)
        m_menu->setMask(QRegion(x, std::max(0, y), w, h));
}

void MenuAnimationManager::clearMask()
{
    if (m_menu)
        m_menu->clearMask();
}

// Worked example for a drop-down menu 200 px tall: the offset is -(205) / 2 = -102, so the menu
// starts 102 px higher. The mask top is end.y - value.y, so it starts at 102 and shrinks to 0,
// hiding whatever lies above the final top edge. For a pull-up the offset is +102, the mask y
// clamps to 0, and the mask's lower 28 px are cut.
void MenuAnimationManager::startSlide(const QPoint &end, int startOffsetY, int maskHeightCut)
{
    m_positionAnimation->setStartValue(QPoint(end.x(), end.y() + startOffsetY));
    m_positionAnimation->setEndValue(end);
    // A slide does not fade, so the window is fully opaque from the first frame.
    m_menu->setWindowOpacity(1);
    auto maskFor = [this, end, maskHeightCut](const QVariant &value) {
        const QSize mask = maskSize();
        updateMask(0, end.y() - value.toPoint().y(), mask.width(), mask.height() - maskHeightCut);
    };
    // The animation reports no change for its start value; the first frame needs the mask too.
    maskFor(m_positionAnimation->startValue());
    connect(m_positionAnimation, &QVariantAnimation::valueChanged, this, maskFor);
    // The connections are made to this object, so deleteLater also ends them.
    connect(m_positionAnimation, &QAbstractAnimation::finished, this, [this] {
        clearMask();
        deleteLater();
    });
    m_positionAnimation->start();
}

void MenuAnimationManager::startFadeIn(const QPoint &end, int startOffsetY, int duration)
{
    m_positionAnimation->setStartValue(QPoint(end.x(), end.y() + startOffsetY));
    m_positionAnimation->setEndValue(end);
    m_positionAnimation->setDuration(duration);
    // The window is hidden before the group starts so that it does not show at full opacity before
    // the first frame.
    m_menu->setWindowOpacity(0);
    m_opacityAnimation->setStartValue(0.0);
    m_opacityAnimation->setEndValue(1.0);
    auto maskAll = [this] {
        const QSize mask = maskSize();
        updateMask(0, 0, mask.width(), mask.height());
    };
    maskAll();
    connect(m_positionAnimation, &QVariantAnimation::valueChanged, this, maskAll);
    connect(m_positionAnimation, &QAbstractAnimation::finished, this, [this] { clearMask(); });
    // The group's end both clears the mask and deletes the manager; the position animation's own
    // end only clears the mask.
    connect(m_group, &QAbstractAnimation::finished, this, [this] {
        clearMask();
        deleteLater();
    });
    m_group->start();
}

namespace {

class DropDownMenuAnimationManager : public MenuAnimationManager
{
public:
    using MenuAnimationManager::MenuAnimationManager;

    QSize availableViewSize(const QPoint &pos) const override
    {
        return menuViewSizeAt(pos, MenuAnimationType::DropDown);
    }

    void start(const QPoint &pos) override
    {
        // The menu starts half its height plus 5 px above the target and slides down.
        if (menuIsValid())
            startSlide(targetPosition(pos), -(m_menu->height() + 5) / 2, 0);
    }
};

class PullUpMenuAnimationManager : public MenuAnimationManager
{
public:
    using MenuAnimationManager::MenuAnimationManager;

    QSize availableViewSize(const QPoint &pos) const override
    {
        return menuViewSizeAt(pos, MenuAnimationType::PullUp);
    }

    QPoint targetPosition(const QPoint &pos) const override
    {
        if (!menuIsValid())
            return pos;
        const QRect r = availableGeometryAt(pos);
        const int m = m_menu->menuLayout()->contentsMargins().left();
        const int x = std::min(pos.x() - m, r.right() - m_menu->width() - 5);
        // The bottom of the menu sits near the point: at y 300 a 400 px menu would reach -87, so
        // it is pushed down to the screen top plus 4.
        const int y = std::max(pos.y() - m_menu->height() + 13, r.top() + 4);
        return QPoint(x, y);
    }

    void start(const QPoint &pos) override
    {
        if (menuIsValid())
            startSlide(targetPosition(pos), (m_menu->height() + 5) / 2, 28);
    }
};

class FadeInDropDownMenuAnimationManager : public DropDownMenuAnimationManager
{
public:
    using DropDownMenuAnimationManager::DropDownMenuAnimationManager;

    void start(const QPoint &pos) override
    {
        if (menuIsValid())
            startFadeIn(targetPosition(pos), -8, 150);
    }
};

class FadeInPullUpMenuAnimationManager : public PullUpMenuAnimationManager
{
public:
    using PullUpMenuAnimationManager::PullUpMenuAnimationManager;

    void start(const QPoint &pos) override
    {
        if (menuIsValid())
            startFadeIn(targetPosition(pos), 8, 200);
    }
};

} // namespace

// The menu is both the animated target and the parent, so a manager that has not yet finished is
// destroyed along with its menu.
MenuAnimationManager *MenuAnimationManager::create(MenuAnimationType type, RoundMenu *menu)
{
    switch (type) {
    case MenuAnimationType::DropDown:
        return new DropDownMenuAnimationManager(menu, menu);
    case MenuAnimationType::PullUp:
        return new PullUpMenuAnimationManager(menu, menu);
    case MenuAnimationType::FadeInDropDown:
        return new FadeInDropDownMenuAnimationManager(menu, menu);
    case MenuAnimationType::FadeInPullUp:
        return new FadeInPullUpMenuAnimationManager(menu, menu);
    default:
        return nullptr;
    }
}

} // namespace FluentQt
