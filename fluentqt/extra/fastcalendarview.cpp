/*
 * Implements a compact calendar with day, month and year pages in a stacked widget, each with a
 * title button, reset, up and down buttons and a grid of item buttons. Three pieces of view state
 * choose what the pages show: the first of the shown month, January 1 of the shown year and the
 * first year of the shown decade. The selected date is marked on every page. Title clicks go up a
 * level, item clicks go down a level, and a day click or a reset ends in close(). Each refresh
 * writes every button's text, date property and marks, and the click handlers read that date
 * property back.
 */
#include "fluentqt/extra/fastcalendarview.h"

#include "fluentqt/extra/calendarparts.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/painttheme.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace FluentQt {

namespace {

QDate firstOfMonth(const QDate &date)
{
    return QDate(date.year(), date.month(), 1);
}

} // namespace

FastCalendarView::FastCalendarView(QWidget *parent)
    : FlyoutViewBase(parent)
{
    setStyleName(this, QStringLiteral("FastCalendarView"));
    setAttribute(Qt::WA_TranslucentBackground);
    // The view and each page share the fixed 314 by 355 size, so switching pages never resizes the
    // flyout.
    setFixedSize(314, 355);
    m_mainLayout = new QVBoxLayout(this);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout->setSpacing(0);
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    m_mainLayout->addWidget(m_stack);

    QFrame *day = buildPage(DayPage, QStringLiteral("dayView"));
    QList<QLabel *> labels;
    // Only the day page gets a weekday row above its grid of 42 cells.
    pageContent(DayPage)->addWidget(makeWeekDayGroup(day, &labels, nullptr));
    pageContent(DayPage)->addWidget(buildGrid(day, QStringLiteral("dayGrid"), 1, QStringLiteral("dayButton"), 44, 42, m_dayButtons));
    QFrame *month = buildPage(MonthPage, QStringLiteral("monthView"));
    pageContent(MonthPage)->addWidget(
        buildGrid(month, QStringLiteral("monthGrid"), 5, QStringLiteral("monthButton"), 76, 16, m_monthButtons));
    QFrame *year = buildPage(YearPage, QStringLiteral("yearView"));
    pageContent(YearPage)->addWidget(
        buildGrid(year, QStringLiteral("yearGrid"), 5, QStringLiteral("yearButton"), 76, 16, m_yearButtons));
    // The year page is the top level, so its title has nowhere to go and is disabled.
    m_titleButtons[YearPage]->setEnabled(false);

    const QDate today = QDate::currentDate();
    m_shownMonth = firstOfMonth(today);
    m_shownYear = QDate(today.year(), 1, 1);
    m_decadeStart = calendarDecadeOf(today.year());
    // Applies the default, which hides every reset button until a caller enables them.
    setResetEnabled(m_resetEnabled);
    refreshAll();
    showPage(DayPage);
}

QFrame *FastCalendarView::buildPage(Page page, const QString &name)
{
    auto *frame = new QFrame(this);
    frame->setObjectName(name);
    frame->setFixedSize(314, 355);
    setStyleName(frame, QStringLiteral("FastCalendarPage"));
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(9, 8, 9, 8);
    header->setSpacing(7);
    auto *title = new QPushButton(frame);
    title->setObjectName(QStringLiteral("titleButton"));
    title->setFlat(true);
    title->setCursor(Qt::PointingHandCursor);
    title->setFixedHeight(34);
    title->setProperty("fastCalendarTitle", true);
    // The title takes the stretch, which pushes the three navigation buttons to the right.
    header->addWidget(title, 1, Qt::AlignVCenter);
    const struct
    {
        QToolButton **slot;
        const char *name;
        FluentIcon icon;
        const char *iconName;
    } navigation[] = {{&m_resetButtons[page], "resetButton", FluentIcon::Close, "Close"},
                      {&m_upButtons[page], "upButton", FluentIcon::CareUpSolid, "CareUpSolid"},
                      {&m_downButtons[page], "downButton", FluentIcon::CareDownSolid, "CareDownSolid"}};
    // Each table entry creates one navigation button and stores it in this page's slot of its
    // array, in the order reset, up, down.
    for (const auto &entry : navigation) {
        QToolButton *button =
            makeCalendarNavigationButton(frame, QString::fromLatin1(entry.name), entry.icon, "fastCalendarNavigation");
        button->setIconSize(QSize(10, 10));
        button->setProperty("navigationIcon", QString::fromLatin1(entry.iconName));
        header->addWidget(button, 0, Qt::AlignVCenter);
        *entry.slot = button;
    }
    layout->addLayout(header);
    auto *content = new QVBoxLayout;
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(0);
    layout->addLayout(content);

    m_pages[page] = frame;
    m_titleButtons[page] = title;
    m_contents[page] = content;
    m_stack->addWidget(frame);

    if (page == DayPage)
        connect(title, &QAbstractButton::clicked, this, [this] {
            // Going up from days shows the month page for the year of the shown month.
            m_shownYear = QDate(baseMonth().year(), 1, 1);
            refreshMonthPage();
            showPage(MonthPage);
        });
    else if (page == MonthPage)
        connect(title, &QAbstractButton::clicked, this, [this] {
            // Refreshing fills an unset shown year from baseMonth before the decade is derived
            // from it.
            if (!m_shownYear.isValid())
                refreshMonthPage();
            m_decadeStart = calendarDecadeOf(m_shownYear.year());
            refreshYearPage();
            showPage(YearPage);
        });
    connect(m_resetButtons[page], &QAbstractButton::clicked, this, &FastCalendarView::onReset);
    // Each connection captures its page, so up steps back and down steps forward by that page's
    // unit.
    connect(m_upButtons[page], &QAbstractButton::clicked, this, [this, page] { step(page, -1); });
    connect(m_downButtons[page], &QAbstractButton::clicked, this, [this, page] { step(page, 1); });
    return frame;
}

QVBoxLayout *FastCalendarView::pageContent(Page page) const
{
    return m_contents[page];
}

QWidget *FastCalendarView::buildGrid(QWidget *parent, const QString &name, int margin, const QString &buttonName,
                                     int size, int count, QList<QPushButton *> &buttons)
{
    auto *gridWidget = new QWidget(parent);
    gridWidget->setObjectName(name);
    auto *grid = new QGridLayout(gridWidget);
    grid->setContentsMargins(margin, 0, margin, 0);
    grid->setSpacing(0);
    // Only the day grid has 42 cells, 7 to a row; the 16-cell grids use 4 columns. Example: cell 9
    // lands at row 1, column 2 on the day grid and at row 2, column 1 on a 4-column grid.
    const int columns = count == 42 ? 7 : 4;
    // The page is told apart by count and button name, so these must match the calls in the
    // constructor.
    const Page page = count == 42 ? DayPage : (buttonName == QStringLiteral("monthButton") ? MonthPage : YearPage);
    for (int i = 0; i < count; ++i) {
        QPushButton *button = makeCalendarItemButton(gridWidget, buttonName, size, {"fastCalendarItem"});
        grid->addWidget(button, i / columns, i % columns);
        // Only the cell index is captured. The clicked date comes from the button's date property,
        // which each refresh keeps current.
        connect(button, &QAbstractButton::clicked, this, [this, page, i] { onItemClicked(page, i); });
        buttons.append(button);
    }
    return gridWidget;
}

QDate FastCalendarView::baseMonth() const
{
    // Falls back from the shown month to the selected date and then to today.
    if (m_shownMonth.isValid())
        return m_shownMonth;
    if (m_selectedDate.isValid())
        return m_selectedDate;
    return QDate::currentDate();
}

void FastCalendarView::refreshDayPage()
{
    // An unset shown month falls back to today's month.
    if (!m_shownMonth.isValid())
        m_shownMonth = firstOfMonth(QDate::currentDate());
    m_titleButtons[DayPage]->setText(QStringLiteral("%1 %2")
                                         .arg(calendarMonthName(locale(), m_shownMonth.month(), QLocale::LongFormat))
                                         .arg(m_shownMonth.year()));
    const QDate today = QDate::currentDate();
    // The 42 cells are consecutive days from the date calendarFirstCell gives. Cells outside the
    // shown month and year are marked out of range.
    const QDate first = calendarFirstCell(m_shownMonth);
    for (int i = 0; i < m_dayButtons.size(); ++i) {
        const QDate d = first.addDays(i);
        QPushButton *button = m_dayButtons.at(i);
        button->setText(QString::number(d.day()));
        button->setProperty("date", d);
        markCalendarItem(button, "outOfRange", d.month() != m_shownMonth.month() || d.year() != m_shownMonth.year(),
                         d == today, m_selectedDate.isValid() && d == m_selectedDate);
    }
}

void FastCalendarView::refreshMonthPage()
{
    if (!m_shownYear.isValid())
        m_shownYear = QDate(baseMonth().year(), 1, 1);
    const int y = m_shownYear.year();
    m_titleButtons[MonthPage]->setText(QString::number(y));
    const QDate today = QDate::currentDate();
    for (int i = 0; i < m_monthButtons.size(); ++i) {
        // Cells 0 to 11 are the shown year's months. Cells 12 to 15 are January to April of the
        // next year and are marked out of range. Example: i = 13 gives month 2 of y + 1.
        const QDate d(y + i / 12, i % 12 + 1, 1);
        QPushButton *button = m_monthButtons.at(i);
        button->setText(calendarMonthName(locale(), d.month(), QLocale::ShortFormat));
        button->setProperty("date", d);
        markCalendarItem(button, "outOfRange", i >= 12, d.year() == today.year() && d.month() == today.month(),
                         m_selectedDate.isValid() && m_selectedDate.year() == d.year()
                             && m_selectedDate.month() == d.month());
    }
}

void FastCalendarView::refreshYearPage()
{
    // A decade start below 1 counts as unset.
    if (m_decadeStart < 1)
        m_decadeStart = calendarDecadeOf(baseMonth().year());
    m_titleButtons[YearPage]->setText(QStringLiteral("%1 - %2").arg(m_decadeStart).arg(m_decadeStart + 9));
    // The grid starts at the decade start rounded down to a multiple of 4. Example: for 2030, 2030
    // % 4 = 2, so the cells run from 2028 to 2043 and only 2030 to 2039 are in range.
    const int first = m_decadeStart - m_decadeStart % 4;
    const int thisYear = QDate::currentDate().year();
    for (int i = 0; i < m_yearButtons.size(); ++i) {
        const int j = first + i;
        QPushButton *button = m_yearButtons.at(i);
        button->setText(QString::number(j));
        button->setProperty("date", QDate(j, 1, 1));
        markCalendarItem(button, "outOfRange", j < m_decadeStart || j > m_decadeStart + 9, j == thisYear,
                         m_selectedDate.isValid() && m_selectedDate.year() == j);
    }
}

void FastCalendarView::refreshAll()
{
    refreshDayPage();
    refreshMonthPage();
    refreshYearPage();
}

void FastCalendarView::showPage(Page page)
{
    m_stack->setCurrentWidget(m_pages[page]);
}

void FastCalendarView::step(Page page, int delta)
{
    switch (page) {
    case DayPage:
        // Steps from baseMonth, so up (delta -1) shows the previous month and down shows the next
        // one.
        m_shownMonth = firstOfMonth(baseMonth().addMonths(delta));
        refreshDayPage();
        break;
    case MonthPage:
        if (!m_shownYear.isValid())
            refreshMonthPage();
        m_shownYear = m_shownYear.addYears(delta);
        refreshMonthPage();
        break;
    case YearPage:
        if (m_decadeStart < 1)
            refreshYearPage();
        // Each step moves a whole decade.
        m_decadeStart += 10 * delta;
        refreshYearPage();
        break;
    }
}

void FastCalendarView::onItemClicked(Page page, int index)
{
    if (page == DayPage) {
        const QDate d = m_dayButtons.at(index)->property("date").toDate();
        if (!d.isValid())
            return;
        // A day click always closes the view. dateChanged fires only when the day differs from the
        // selection, and only after close() has emitted closed.
        close();
        if (d != m_selectedDate) {
            m_selectedDate = d;
            refreshAll();
            emit dateChanged(d);
        }
    } else if (page == MonthPage) {
        const QDate d = m_monthButtons.at(index)->property("date").toDate();
        if (!d.isValid())
            return;
        // A month cell, including the next-year cells, opens the day page on that month.
        m_shownMonth = firstOfMonth(d);
        refreshDayPage();
        showPage(DayPage);
    } else {
        const QDate d = m_yearButtons.at(index)->property("date").toDate();
        if (!d.isValid())
            return;
        // A year cell opens the month page on that year. Out-of-range years are accepted as well.
        m_shownYear = QDate(d.year(), 1, 1);
        refreshMonthPage();
        showPage(MonthPage);
    }
}

void FastCalendarView::onReset()
{
    // The selection is cleared before resetted fires, so date() returns an invalid date to
    // listeners. The view closes afterwards.
    m_selectedDate = QDate();
    emit resetted();
    close();
}

void FastCalendarView::setDate(const QDate &date)
{
    m_selectedDate = date;
    // An invalid date clears the selection but points every page at today.
    const QDate base = date.isValid() ? date : QDate::currentDate();
    m_shownMonth = firstOfMonth(base);
    m_shownYear = QDate(base.year(), 1, 1);
    m_decadeStart = calendarDecadeOf(base.year());
    refreshAll();
}

void FastCalendarView::setResetEnabled(bool enabled)
{
    m_resetEnabled = enabled;
    // The reset buttons of all three pages follow the flag. They exist once the constructor has
    // built the pages.
    for (QToolButton *button : m_resetButtons)
        button->setVisible(enabled);
}

void FastCalendarView::closeEvent(QCloseEvent *event)
{
    // closed is emitted before the base class handles the event.
    emit closed();
    FlyoutViewBase::closeEvent(event);
}

void FastCalendarView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = isDarkThemeNow();
    painter.setPen(dark ? QColor(23, 23, 23) : QColor(234, 234, 234));
    painter.setBrush(dark ? QColor(40, 40, 40) : QColor(248, 248, 248));
    // The outline is inset by one pixel so the pen stays inside the widget. The corners outside it
    // stay see-through because of WA_TranslucentBackground.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
}

} // namespace FluentQt

#include "moc_fastcalendarview.cpp"
