/*
 * Provides a button-style date field that opens a new CalendarView pop-up on each click and copies
 * back its result. showCalendarPopup connects the view's dateChanged and resetted to
 * onPopupDateSelected and onPopupReset, which set m_date, the button text and the hasDate
 * property. hasDate drives both the style template, after a re-polish, and the icon's opacity in
 * paintEvent. showCalendarPopupView places and animates any calendar pop-up.
 */
#include "fluentqt/extra/calendarpicker.h"

#include "fluentqt/extra/calendarview.h"
#include "fluentqt/foundation/fluenticon.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/menuactionlistwidget.h"

#include <QGraphicsOpacityEffect>
#include <QLocale>
#include <QPainter>
#include <QPropertyAnimation>

#include <algorithm>

namespace FluentQt {

void showCalendarPopupView(CalendarView *view, const QPoint &pos, bool animate)
{
    view->adjustSize();
    QPoint p = pos;
    const QRect a = availableGeometryAt(pos);
    // A null area skips clamping and the requested point is used as is.
    if (!a.isNull()) {
        // Clamps x into left..right - width; left wins when the view is wider than the area. With
        // left 0, right 1919, width 330 and x 1800, x becomes 1589.
        p.setX(std::max(a.left(), std::min(pos.x(), a.right() - view->width())));
        // The view is lifted 4 px, and the lower bound lets it reach 5 px past the bottom of the
        // area.
        p.setY(std::max(a.top(), std::min(pos.y() - 4, a.bottom() - view->height() + 5)));
    }
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(view->graphicsEffect());
    if (animate) {
        const QRect target(p, view->size());
        // Starts 8 px above the target; the slide brings it down while the fade, when the view has
        // an opacity effect, brings it in.
        view->setGeometry(target.translated(0, -8));
        if (effect) {
            effect->setOpacity(0);
            // Both animations are children of the view, so deleting the view stops and frees them;
            // otherwise they delete themselves when done.
            auto *fade = new QPropertyAnimation(effect, "opacity", view);
            fade->setDuration(150);
            fade->setEasingCurve(QEasingCurve::OutQuad);
            fade->setStartValue(0.0);
            fade->setEndValue(1.0);
            fade->start(QAbstractAnimation::DeleteWhenStopped);
        }
        auto *slide = new QPropertyAnimation(view, "geometry", view);
        slide->setDuration(150);
        slide->setEasingCurve(QEasingCurve::OutQuad);
        slide->setStartValue(view->geometry());
        slide->setEndValue(target);
        slide->start(QAbstractAnimation::DeleteWhenStopped);
    } else {
        // Set back to 1 in case an earlier animated show left it lower.
        if (effect)
            effect->setOpacity(1);
        view->move(p);
    }
    view->show();
    view->raise();
}

CalendarPicker::CalendarPicker(QWidget *parent)
    : QPushButton(parent)
    , m_dateFormat(QLocale().dateFormat(QLocale::ShortFormat))
{
    setMinimumHeight(32);
    setCursor(Qt::PointingHandCursor);
    setText(tr("Pick a date"));
    setProperty("hasDate", false);
    setStyleName(this, QStringLiteral("CalendarPicker"));
    connect(this, &QAbstractButton::clicked, this, &CalendarPicker::showCalendarPopup);
}

void CalendarPicker::showCalendarPopup()
{
    // A new view on each click, parented to the top-level window; created as a pop-up it deletes
    // itself on close, so nothing is freed here.
    auto *view = new CalendarView(window(), true);
    // The picker is the context: a picker gone while its calendar is open is never called.
    connect(view, &CalendarView::dateChanged, this, &CalendarPicker::onPopupDateSelected);
    connect(view, &CalendarView::resetted, this, &CalendarPicker::onPopupReset);
    view->setResetEnabled(m_resetEnabled);
    if (m_date.isValid())
        view->setDate(m_date);
    // Sized before the anchor is computed so width() is final: a 120 px button and a 340 px view
    // give x = 60 - 170 = -110 in button coordinates, centring the view under it.
    view->adjustSize();
    const QPoint anchor = mapToGlobal(QPoint(width() / 2 - view->width() / 2, height()));
    showCalendarPopupView(view, anchor, true);
}

void CalendarPicker::onPopupDateSelected(const QDate &date)
{
    // Because the date property writes through this slot, setting an invalid date works as a
    // reset.
    if (!date.isValid()) {
        onPopupReset();
        return;
    }
    // The same date again changes nothing and emits no signal.
    if (date == m_date)
        return;
    m_date = date;
    setText(date.toString(m_dateFormat));
    setProperty("hasDate", true);
    repolishWidget(this);
    update();
    emit dateChanged(date);
}

// Clears the date without emitting dateChanged.
void CalendarPicker::onPopupReset()
{
    m_date = QDate();
    setText(tr("Pick a date"));
    setProperty("hasDate", false);
    repolishWidget(this);
    update();
}

void CalendarPicker::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without a date the icon is drawn at 60% opacity; its 12 px box sits 23 px from the right
    // edge and is centred vertically.
    if (!property("hasDate").toBool())
        painter.setOpacity(0.6);
    fluentIcon(FluentIcon::Calendar).paint(&painter, QRect(width() - 23, (height() - 12) / 2, 12, 12), Qt::AlignCenter,
                                           QIcon::Normal, QIcon::Off);
}

} // namespace FluentQt

#include "moc_calendarpicker.cpp"
