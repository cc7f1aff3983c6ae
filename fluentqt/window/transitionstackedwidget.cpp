/*
 * Runs page changes of the stack as animations over snapshot pictures. setCurrentIndex filters the
 * request, finishes any running transition at once, records the target in m_nextIndex, lets the
 * virtual startTransition fill the shared parallel group using the protected helpers, and starts
 * the group. When the group ends, onAnimationFinished hides both snapshot labels, clears the group
 * and makes the recorded page current at full size. The base startTransition switches pages at
 * once and adds no animation.
 */
#include "fluentqt/window/transitionstackedwidget.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QParallelAnimationGroup>
#include <QPixmap>
#include <QPropertyAnimation>

namespace FluentQt {

namespace {

// Each label starts hidden with an opacity effect at 1, so effectOf can find it and a subclass can
// fade it.
QLabel *newSnapshotLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setAttribute(Qt::WA_TranslucentBackground);
    auto *effect = new QGraphicsOpacityEffect(label);
    effect->setOpacity(1.0);
    label->setGraphicsEffect(effect);
    label->hide();
    return label;
}

} // namespace

TransitionStackedWidget::TransitionStackedWidget(QWidget *parent)
    : QStackedWidget(parent)
    , m_aniGroup(new QParallelAnimationGroup(this))
{
    m_currentSnapshot = newSnapshotLabel(this);
    m_nextSnapshot = newSnapshotLabel(this);
    // The real page change is settled only here, when the whole group has ended.
    connect(m_aniGroup, &QAbstractAnimation::finished, this, &TransitionStackedWidget::onAnimationFinished);
}

void TransitionStackedWidget::setAnimationEnabled(bool enabled)
{
    m_animationEnabled = enabled;
}

void TransitionStackedWidget::setCurrentWidget(QWidget *widget, int duration, bool isBack)
{
    setCurrentIndex(indexOf(widget), duration, isBack);
}

void TransitionStackedWidget::setCurrentIndex(int index, int duration, bool isBack)
{
    // Example: with three pages and page 1 current, requests for 1, 3 and -1 are ignored, while 2
    // goes on.
    if (index < 0 || index >= count() || index == currentIndex())
        return;
    if (!m_animationEnabled || count() <= 1) {
        QStackedWidget::setCurrentIndex(index);
        return;
    }
    // QAbstractAnimation::stop does not emit finished, so the old transition is completed by hand:
    // its page becomes current and aniFinished comes before the new aniStart.
    if (m_aniGroup->state() == QAbstractAnimation::Running) {
        m_aniGroup->stop();
        onAnimationFinished();
    }
    m_nextIndex = index;
    startTransition(index, duration, isBack);
    m_aniGroup->start();
    emit aniStart();
}

void TransitionStackedWidget::startTransition(int index, int, bool)
{
    QStackedWidget::setCurrentIndex(index);
}

void TransitionStackedWidget::onAnimationFinished()
{
    m_currentSnapshot->hide();
    m_nextSnapshot->hide();
    m_aniGroup->clear();
    // Checked again because pages may have been removed while the animation ran.
    if (m_nextIndex >= 0 && m_nextIndex < count()) {
        QStackedWidget::setCurrentIndex(m_nextIndex);
        if (QWidget *page = currentWidget()) {
            page->show();
            // Puts the page back over the whole stack in case its geometry or position was
            // animated.
            page->setGeometry(rect());
        }
    }
    emit aniFinished();
}

void TransitionStackedWidget::snapshotInto(QWidget *page, QLabel *label)
{
    if (!page || !label)
        return;
    // Sized first so that a page never shown yet is pictured at the size it will have.
    page->resize(size());
    QPixmap picture = page->grab();
    // When grab gives no picture, the page is rendered into a transparent pixmap instead.
    if (picture.isNull() || picture.size().isEmpty()) {
        picture = QPixmap(page->size());
        picture.fill(Qt::transparent);
        page->render(&picture, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    label->setPixmap(picture);
    label->setGeometry(0, 0, width(), height());
    label->show();
    // The label raised last lies on top, so the order of the calls decides which picture covers
    // the other.
    label->raise();
}

QGraphicsOpacityEffect *TransitionStackedWidget::effectOf(QLabel *label)
{
    return qobject_cast<QGraphicsOpacityEffect *>(label->graphicsEffect());
}

QPropertyAnimation *TransitionStackedWidget::geometryAnimation(QWidget *target, int duration, const QRect &from,
                                                               const QRect &to, const QEasingCurve &curve)
{
    auto *ani = new QPropertyAnimation(target, "geometry", this);
    ani->setDuration(duration);
    ani->setStartValue(from);
    ani->setEndValue(to);
    ani->setEasingCurve(curve);
    return ani;
}

QPropertyAnimation *TransitionStackedWidget::opacityAnimation(QObject *target, int duration, double from, double to)
{
    auto *ani = new QPropertyAnimation(target, "opacity", this);
    ani->setDuration(duration);
    ani->setStartValue(from);
    ani->setEndValue(to);
    return ani;
}

QPropertyAnimation *TransitionStackedWidget::posAnimation(QWidget *target, int duration, const QPoint &from,
                                                          const QPoint &to, const QEasingCurve &curve)
{
    auto *ani = new QPropertyAnimation(target, "pos", this);
    ani->setDuration(duration);
    ani->setStartValue(from);
    ani->setEndValue(to);
    ani->setEasingCurve(curve);
    return ani;
}

} // namespace FluentQt

#include "moc_transitionstackedwidget.cpp"
