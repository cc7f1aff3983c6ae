/*
 * Keeps a slide record for each page added through the three-argument addWidget, and plays it when
 * the current page changes. setCurrentIndex picks the record of the incoming page, or of the
 * current page when popping out. It stores the target page and the page expected to stay current,
 * then starts that record's "pos" animation. onAnimationFinished completes the switch unless
 * something else changed the current page meanwhile. Records are dropped by removeWidget and,
 * through widgetRemoved, for pages that leave the stack any other way; dropping the record of the
 * running slide stops it without aniFinished.
 */
#include "fluentqt/window/popupanistackedwidget.h"

#include <QPropertyAnimation>

namespace FluentQt {

PopUpAniStackedWidget::PopUpAniStackedWidget(QWidget *parent)
    : QStackedWidget(parent)
{
    // Records follow pages that leave through plain QStackedWidget calls or by being deleted, not
    // only through removeWidget here.
    connect(this, &QStackedWidget::widgetRemoved, this, &PopUpAniStackedWidget::forgetRemovedPages);
}

PopUpAniStackedWidget::~PopUpAniStackedWidget()
{
    // The pages are deleted by QWidget after this part of the stack is gone; their removal
    // must not reach the slots any more.
    disconnect(this, &QStackedWidget::widgetRemoved, this, nullptr);
    // With this, the running slide's finished signal no longer reaches onAnimationFinished while
    // the rest of the object is torn down.
    if (m_currentAni)
        m_currentAni->disconnect(this);
}

int PopUpAniStackedWidget::addWidget(QWidget *widget, int deltaX, int deltaY)
{
    const int index = QStackedWidget::addWidget(widget);
    // A failed insert, or a page that already has a record, keeps its first record and offsets; no
    // second animation is made.
    if (index < 0 || recordIndexOf(widget) >= 0)
        return index;
    PopUpAniInfo info;
    info.widget = widget;
    info.deltaX = deltaX;
    info.deltaY = deltaY;
    // The animation belongs to the stack, not the page, so dropRecord deletes it itself.
    info.ani = new QPropertyAnimation(widget, "pos", this);
    m_aniInfos.append(info);
    return index;
}

void PopUpAniStackedWidget::removeWidget(QWidget *widget)
{
    const qsizetype at = recordIndexOf(widget);
    // The record goes before the page leaves, so a running slide of this page is stopped first and
    // forgetRemovedPages finds nothing left to drop.
    if (at >= 0)
        dropRecord(at);
    QStackedWidget::removeWidget(widget);
}

qsizetype PopUpAniStackedWidget::recordIndexOf(const QWidget *widget) const
{
    if (!widget)
        return -1;
    for (qsizetype i = 0; i < m_aniInfos.size(); ++i) {
        if (m_aniInfos.at(i).widget == widget)
            return i;
    }
    return -1;
}

void PopUpAniStackedWidget::dropRecord(qsizetype at)
{
    // takeAt moves the record out, so its animation pointer is still at hand after the list
    // shrinks.
    const PopUpAniInfo info = m_aniInfos.takeAt(at);
    if (info.ani && info.ani == m_currentAni) {
        // The page of the running slide goes away: the slide ends without aniFinished.
        m_currentAni->disconnect(this);
        m_currentAni->stop();
        m_currentAni = nullptr;
        m_nextWidget.clear();
        m_expectedCurrent.clear();
    }
    delete info.ani;
}

void PopUpAniStackedWidget::forgetRemovedPages()
{
    // Pages removed or deleted behind the stack's back lose their records too.
    for (qsizetype i = m_aniInfos.size() - 1; i >= 0; --i) {
        const QWidget *page = m_aniInfos.at(i).widget;
        if (!page || indexOf(page) < 0)
            dropRecord(i);
    }
    // The target page may have no record of its own (a pop-out slides the current page), so it is
    // checked on its own.
    if (m_nextWidget && indexOf(m_nextWidget) < 0)
        m_nextWidget.clear();
}

const PopUpAniInfo *PopUpAniStackedWidget::aniInfo(QWidget *widget) const
{
    const qsizetype at = recordIndexOf(widget);
    // The pointer is only good until the record list next changes.
    return at >= 0 ? &m_aniInfos.at(at) : nullptr;
}

int PopUpAniStackedWidget::nextIndex() const
{
    // Also -1 when the target page was deleted or has left the stack.
    return m_nextWidget ? indexOf(m_nextWidget) : -1;
}

void PopUpAniStackedWidget::setAnimationEnabled(bool enabled)
{
    m_animationEnabled = enabled;
}

void PopUpAniStackedWidget::setCurrentWidget(QWidget *widget, bool needPopOut, bool showNextWidgetDirectly,
                                             int duration, QEasingCurve::Type easingCurve)
{
    // A page not in the stack gives -1, which setCurrentIndex ignores.
    setCurrentIndex(indexOf(widget), needPopOut, showNextWidgetDirectly, duration, easingCurve);
}

void PopUpAniStackedWidget::setCurrentIndex(int index, bool needPopOut, bool showNextWidgetDirectly, int duration,
                                            QEasingCurve::Type easingCurve)
{
    // Out-of-range indices and the page already current do nothing, and no signal is emitted.
    if (index < 0 || index >= count() || index == currentIndex())
        return;
    if (!m_animationEnabled) {
        QStackedWidget::setCurrentIndex(index);
        return;
    }
    // A slide still running is finished at once, so its switch lands before the new one starts; if
    // that already made the asked-for page current, nothing more happens.
    if (m_currentAni && m_currentAni->state() == QAbstractAnimation::Running) {
        m_currentAni->stop();
        onAnimationFinished();
        if (index == currentIndex())
            return;
    }

    QWidget *next = widget(index);
    QWidget *current = currentWidget();
    const qsizetype nextAt = recordIndexOf(next);
    const qsizetype currentAt = recordIndexOf(current);
    // A pop-out moves the leaving page by its own offsets; otherwise the incoming page's offsets
    // are used.
    const qsizetype aniAt = needPopOut ? currentAt : nextAt;
    if (aniAt < 0) {
        // A page without a record has no slide of its own.
        QStackedWidget::setCurrentIndex(index);
        return;
    }

    const PopUpAniInfo &info = m_aniInfos.at(aniAt);
    m_nextWidget = next;
    m_currentAni = info.ani;
    QPoint start;
    QPoint end;
    // The current page moves away and stays current until the slide ends; showNextWidgetDirectly
    // decides whether the next page shows meanwhile.
    if (needPopOut) {
        start = current->pos();
        end = start + QPoint(info.deltaX, info.deltaY);
        next->setVisible(showNextWidgetDirectly);
        m_expectedCurrent = current;
    } else {
        // Example: default offsets (0, 76) on an incoming page at (0, 0) slide it from (0, 76) up
        // to (0, 0).
        const QPoint q = next->pos();
        start = q + QPoint(info.deltaX, info.deltaY);
        end = QPoint(q.x(), 0);
        // The incoming page is made current before it moves, so it is seen sliding in.
        QStackedWidget::setCurrentIndex(index);
        m_expectedCurrent = next;
    }
    m_currentAni->setEasingCurve(easingCurve);
    m_currentAni->setStartValue(start);
    m_currentAni->setEndValue(end);
    m_currentAni->setDuration(duration);
    // Old connections from this animation are cleared so that one finish cannot call
    // onAnimationFinished twice.
    m_currentAni->disconnect(this);
    connect(m_currentAni, &QAbstractAnimation::finished, this, &PopUpAniStackedWidget::onAnimationFinished);
    m_currentAni->start();
    emit aniStart();
}

void PopUpAniStackedWidget::onAnimationFinished()
{
    if (m_currentAni)
        m_currentAni->disconnect(this);
    // Read before the target page is cleared below.
    const int index = nextIndex();
    // A page chosen by other means while the slide ran stays current.
    const bool switchedElsewhere = m_expectedCurrent && currentWidget() != m_expectedCurrent;
    // index is -1 when the target page left the stack during the slide, and then the current page
    // stays.
    if (index >= 0 && !switchedElsewhere)
        QStackedWidget::setCurrentIndex(index);
    m_currentAni = nullptr;
    m_nextWidget.clear();
    m_expectedCurrent.clear();
    // Emitted even when the switch was skipped.
    emit aniFinished();
}

} // namespace FluentQt

#include "moc_popupanistackedwidget.cpp"
