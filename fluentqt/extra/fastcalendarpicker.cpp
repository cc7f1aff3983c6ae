#include "fluentqt/extra/fastcalendarpicker.h"

#include "fluentqt/extra/fastcalendarview.h"
#include "fluentqt/extra/flyout.h"

namespace FluentQt {

FastCalendarPicker::FastCalendarPicker(QWidget *parent)
    : CalendarPicker(parent)
{
}

void FastCalendarPicker::showCalendarPopup()
{
    auto *view = new FastCalendarView(window());
    view->setResetEnabled(isResetEnabled());
    if (date().isValid())
        view->setDate(date());
    // The picker is the context: a picker gone while its flyout is open is never called.
    connect(view, &FastCalendarView::resetted, this, [this] { onPopupReset(); });
    connect(view, &FastCalendarView::dateChanged, this, [this](const QDate &picked) { onPopupDateSelected(picked); });
    Flyout::make(view, this, window(), m_flyoutAnimationType, true);
}

} // namespace FluentQt

#include "moc_fastcalendarpicker.cpp"
