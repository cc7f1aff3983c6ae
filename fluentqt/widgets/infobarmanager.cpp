/*
 * Implements the bar placement shared by all managers; subclasses only supply a bar's resting and
 * sliding-in positions. add files a bar under its parent, watches that parent once and slides the
 * bar in; later bars also get a drop animation in the parent's parallel group. remove, reached
 * from closedSignal, retargets those drop animations to the new slots and starts the group.
 * Resizes move bars at once, and destroyed signals clear the bookkeeping.
 */
#include "fluentqt/widgets/infobarmanager.h"

#include "fluentqt/foundation/windowtitlebar.h"
#include "fluentqt/widgets/bottominfobarmanager.h"
#include "fluentqt/widgets/bottomleftinfobarmanager.h"
#include "fluentqt/widgets/bottomrightinfobarmanager.h"
#include "fluentqt/widgets/infobar.h"
#include "fluentqt/widgets/topinfobarmanager.h"
#include "fluentqt/widgets/topleftinfobarmanager.h"
#include "fluentqt/widgets/toprightinfobarmanager.h"

#include <QEasingCurve>
#include <QEvent>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QWidget>

#include <array>

namespace FluentQt {

InfoBarManager::InfoBarManager(QObject *parent)
    : QObject(parent)
{
}

InfoBarManager *InfoBarManager::instance(InfoBarPosition position)
{
    // Managers have no QObject parent and stay in this registry, so each position keeps one
    // manager for the life of the process; slot 6 is never filled.
    static std::array<InfoBarManager *, 7> registry{};
    const int index = int(position);
    // None (6) and any value outside 0-5 get no manager.
    if (index < 0 || index > 5)
        return nullptr;
    InfoBarManager *&manager = registry[size_t(index)];
    if (!manager) {
        switch (position) {
        case InfoBarPosition::Top:
            manager = new TopInfoBarManager;
            break;
        case InfoBarPosition::TopRight:
            manager = new TopRightInfoBarManager;
            break;
        case InfoBarPosition::TopLeft:
            manager = new TopLeftInfoBarManager;
            break;
        case InfoBarPosition::Bottom:
            manager = new BottomInfoBarManager;
            break;
        case InfoBarPosition::BottomRight:
            manager = new BottomRightInfoBarManager;
            break;
        // Only BottomLeft (5) reaches here after the range check.
        default:
            manager = new BottomLeftInfoBarManager;
            break;
        }
    }
    return manager;
}

QList<InfoBar *> InfoBarManager::infoBars(QWidget *parent) const
{
    QList<InfoBar *> bars;
    for (const QPointer<InfoBar> &bar : m_infoBars.value(parent)) {
        if (bar)
            bars.append(bar.data());
    }
    return bars;
}

QSize InfoBarManager::effectiveParentSize(InfoBar *bar, QSize parentSize)
{
    if (parentSize.isValid())
        return parentSize;
    return bar->parentWidget() ? bar->parentWidget()->size() : QSize();
}

int InfoBarManager::stackOffset(InfoBar *bar) const
{
    const QList<InfoBar *> bars = infoBars(bar->parentWidget());
    // A bar not in the list counts as index 0, giving offset 0. Example: bars of height 50 and 40
    // above it with spacing 16 give 50+16+40+16 = 122.
    const qsizetype k = qMax<qsizetype>(0, bars.indexOf(bar));
    int sum = 0;
    for (qsizetype i = 0; i < k; ++i)
        sum += bars.at(i)->height() + m_spacing;
    return sum;
}

int InfoBarManager::topMargin(InfoBar *bar) const
{
    return belowWindowTitleBar(bar->parentWidget()) + m_margin;
}

void InfoBarManager::add(InfoBar *bar)
{
    QWidget *parent = bar ? bar->parentWidget() : nullptr;
    if (!parent)
        return;
    // The filter, the animation group and the destroyed hook are set up once per parent.
    if (!m_infoBars.contains(parent)) {
        parent->installEventFilter(this);
        m_infoBars.insert(parent, {});
        m_aniGroups.insert(parent, new QParallelAnimationGroup(this));
        connect(parent, &QObject::destroyed, this, &InfoBarManager::forgetParent);
    }
    QList<QPointer<InfoBar>> &bars = m_infoBars[parent];
    if (bars.contains(bar))
        return;

    QPropertyAnimation *dropAni = nullptr;
    // The parent's first bar gets no drop animation; the start and end values are left for remove
    // to fill just before the group runs.
    if (!bars.isEmpty()) {
        dropAni = new QPropertyAnimation(bar, "pos");
        dropAni->setDuration(200);
        m_aniGroups.value(parent)->addAnimation(dropAni);
        m_dropAnis.append(dropAni);
        bar->setProperty("dropAni", QVariant::fromValue(dropAni));
    }
    // Appended before the end value is computed, so stackOffset finds the bar at its new index.
    bars.append(bar);

    auto *slideAni = new QPropertyAnimation(bar, "pos");
    slideAni->setEasingCurve(QEasingCurve::OutQuad);
    slideAni->setDuration(200);
    slideAni->setStartValue(slideStartPosition(bar));
    slideAni->setEndValue(infoBarPosition(bar));
    m_slideAnis.append(slideAni);
    bar->setProperty("slideAni", QVariant::fromValue(slideAni));
    m_barAnis.insert(bar, {slideAni, dropAni});

    connect(bar, &InfoBar::closedSignal, this, [this, bar] { remove(bar); });
    connect(bar, &QObject::destroyed, this, &InfoBarManager::forgetBar);
    slideAni->start();
}

void InfoBarManager::remove(InfoBar *bar)
{
    QWidget *parent = bar ? bar->parentWidget() : nullptr;
    if (!parent || !m_infoBars.value(parent).contains(bar))
        return;
    // Removed first, so the positions computed below close the gap it leaves.
    m_infoBars[parent].removeOne(bar);
    bar->setProperty("dropAni", QVariant());
    bar->setProperty("slideAni", QVariant());
    dropAnimationsOf(bar);

    QParallelAnimationGroup *group = m_aniGroups.value(parent);
    // Bars without a drop animation, such as the parent's first, do not move.
    for (InfoBar *other : infoBars(parent)) {
        auto *dropAni = other->property("dropAni").value<QPropertyAnimation *>();
        if (!dropAni)
            continue;
        dropAni->setStartValue(other->pos());
        dropAni->setEndValue(infoBarPosition(other));
    }
    group->start();
}

void InfoBarManager::dropAnimationsOf(InfoBar *bar)
{
    const auto anis = m_barAnis.take(bar);
    if (QPropertyAnimation *slideAni = anis.first) {
        m_slideAnis.removeOne(slideAni);
        slideAni->stop();
        slideAni->deleteLater();
    }
    if (QPropertyAnimation *dropAni = anis.second) {
        m_dropAnis.removeOne(dropAni);
        // Taken out of the group, which would otherwise run it in the start that follows in
        // remove.
        if (auto *group = qobject_cast<QParallelAnimationGroup *>(dropAni->group()))
            group->removeAnimation(dropAni);
        dropAni->deleteLater();
    }
}

void InfoBarManager::forgetBar(QObject *bar)
{
    // A bar destroyed without closing, e.g. together with its parent.
    for (auto it = m_infoBars.begin(); it != m_infoBars.end(); ++it)
        it.value().removeAll(QPointer<InfoBar>());
    // A bar that was closed before being destroyed already lost its entry in remove.
    if (!m_barAnis.contains(bar))
        return;
    const auto anis = m_barAnis.take(bar);
    if (anis.first) {
        // The guards skip animations already gone, such as drop animations deleted with their
        // group in forgetParent.
        m_slideAnis.removeOne(anis.first.data());
        delete anis.first.data();
    }
    if (anis.second) {
        m_dropAnis.removeOne(anis.second.data());
        delete anis.second.data();
    }
}

void InfoBarManager::forgetParent(QObject *parent)
{
    m_infoBars.remove(parent);
    // Deleting the group also deletes the drop animations it still holds.
    delete m_aniGroups.take(parent);
}

bool InfoBarManager::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::WindowStateChange) {
        auto *widget = qobject_cast<QWidget *>(watched);
        // Bars jump to positions computed from the new widget size, without animation; the event
        // is never consumed.
        if (widget && m_infoBars.contains(widget)) {
            for (InfoBar *bar : infoBars(widget))
                bar->move(infoBarPosition(bar, widget->size()));
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace FluentQt

#include "moc_infobarmanager.cpp"
