/*
 * A stacked widget that fades between pages. addWidget gives each page an opacity effect and its
 * own animation, kept in m_fades. setCurrentIndex picks whose animation runs: going forward the
 * new page fades in over the old, going back the old page fades out first. onAnimationFinished
 * makes the switch, hides every other page and restores full opacity. Pages that leave the stack
 * lose their record, animation and effect through widgetRemoved.
 */
#include "fluentqt/window/opacityanistackedwidget.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>

namespace FluentQt {

OpacityAniStackedWidget::OpacityAniStackedWidget(QWidget *parent)
    : QStackedWidget(parent)
{
    // Keeps m_fades in step whenever a page leaves the stack, by whatever call.
    connect(this, &QStackedWidget::widgetRemoved, this, &OpacityAniStackedWidget::forgetRemovedPages);
}

OpacityAniStackedWidget::~OpacityAniStackedWidget()
{
    // Cut off first, so pages removed or animations finishing while the base class tears down
    // don't run these handlers.
    disconnect(this, &QStackedWidget::widgetRemoved, this, nullptr);
    for (const PageFade &fade : std::as_const(m_fades))
        fade.ani->disconnect(this);
}

int OpacityAniStackedWidget::addWidget(QWidget *widget, int duration)
{
    const int index = QStackedWidget::addWidget(widget);
    // A failed add, or a page already tracked, keeps its existing effect and fade.
    if (index < 0 || fadeIndexOf(widget) >= 0)
        return index;
    auto *effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(1.0);
    widget->setGraphicsEffect(effect);
    PageFade fade;
    fade.page = widget;
    fade.effect = effect;
    // The animation belongs to the stack, not the page, so forgetRemovedPages must delete it
    // itself.
    fade.ani = new QPropertyAnimation(effect, "opacity", this);
    fade.ani->setDuration(duration);
    connect(fade.ani, &QAbstractAnimation::finished, this, &OpacityAniStackedWidget::onAnimationFinished);
    m_fades.append(fade);
    return index;
}

qsizetype OpacityAniStackedWidget::fadeIndexOf(const QWidget *page) const
{
    if (!page)
        return -1;
    for (qsizetype i = 0; i < m_fades.size(); ++i) {
        if (m_fades.at(i).page == page)
            return i;
    }
    return -1;
}

void OpacityAniStackedWidget::forgetRemovedPages()
{
    // Walks backwards so removeAt doesn't shift entries not yet visited.
    for (qsizetype i = m_fades.size() - 1; i >= 0; --i) {
        const PageFade &fade = m_fades.at(i);
        // Pages still in the stack are kept; an entry whose page was deleted is dropped.
        if (fade.page && indexOf(fade.page) >= 0)
            continue;
        // A removed page keeps no effect of ours; it may live on elsewhere.
        if (fade.page && fade.effect && fade.page->graphicsEffect() == fade.effect)
            fade.page->setGraphicsEffect(nullptr);
        delete fade.ani;
        m_fades.removeAt(i);
    }
}

QGraphicsOpacityEffect *OpacityAniStackedWidget::opacityEffect(QWidget *page) const
{
    const qsizetype at = fadeIndexOf(page);
    return at >= 0 ? m_fades.at(at).effect.data() : nullptr;
}

QPropertyAnimation *OpacityAniStackedWidget::opacityAnimation(QWidget *page) const
{
    const qsizetype at = fadeIndexOf(page);
    return at >= 0 ? m_fades.at(at).ani : nullptr;
}

void OpacityAniStackedWidget::setCurrentWidget(QWidget *widget)
{
    // An absent widget gives -1, which setCurrentIndex ignores.
    setCurrentIndex(indexOf(widget));
}

void OpacityAniStackedWidget::setCurrentIndex(int index)
{
    const int current = currentIndex();
    if (index < 0 || index >= count() || index == current)
        return;
    QWidget *previous = currentWidget();
    // Example: from 2 to 4, page 4 fades in; from 4 to 2, page 4 fades out.
    QWidget *fadingPage = index > current ? widget(index) : previous;
    const qsizetype at = fadeIndexOf(fadingPage);
    QPropertyAnimation *ani = at >= 0 ? m_fades.at(at).ani : nullptr;
    // An untracked page switches at once.
    if (!ani) {
        QStackedWidget::setCurrentIndex(index);
        return;
    }

    if (index > current) {
        if (QGraphicsOpacityEffect *effect = m_fades.at(at).effect)
            effect->setOpacity(0.0);
        ani->setStartValue(0.0);
        ani->setEndValue(1.0);
        QStackedWidget::setCurrentIndex(index);
    } else {
        ani->setStartValue(1.0);
        ani->setEndValue(0.0);
    }
    // Going forward, the base switch hid the old page; showing it keeps it under the page fading
    // in.
    if (previous)
        previous->show();
    // Tells onAnimationFinished where to land; going forward that page is already current.
    m_nextIndex = index;
    ani->stop();
    ani->start();
}

void OpacityAniStackedWidget::onAnimationFinished()
{
    // The index is checked again because pages can be removed during the fade.
    if (m_nextIndex >= 0 && m_nextIndex < count())
        QStackedWidget::setCurrentIndex(m_nextIndex);
    // The page left shown under the fade is hidden again, or two pages would stay visible; a
    // page that faded out gets its opacity back, or it would come back invisible next time.
    for (int i = 0; i < count(); ++i) {
        if (i != currentIndex())
            widget(i)->hide();
    }
    for (const PageFade &fade : std::as_const(m_fades)) {
        if (fade.effect && fade.ani->state() != QAbstractAnimation::Running)
            fade.effect->setOpacity(1.0);
    }
}

} // namespace FluentQt

#include "moc_opacityanistackedwidget.cpp"
