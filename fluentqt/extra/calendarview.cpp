/*
 * Implements a calendar whose stack holds three pages, days, months and years, chosen by
 * m_viewMode 0, 1 and 2. Clicking the title climbs from days to months to years; clicking a month
 * or year goes back down one level, and clicking a day selects it, emits dateChanged and closes or
 * hides the view. m_shownMonth, m_shownYear and m_decadeStart hold what each page shows and
 * m_selectedDate holds the choice; each refresh method rebuilds its page's buttons from these
 * fields. Scrolling moves the current page's field and slides its grid into place, and m_animating
 * blocks a second scroll until the slide ends.
 */
#include "fluentqt/extra/calendarview.h"

#include "fluentqt/extra/calendarparts.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/painttheme.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace FluentQt {

namespace {

// Duration of a grid slide, and how far the grid starts from its place before sliding back.
constexpr int kSlideMs = 300;
constexpr int kSlideDistance = 44;

} // namespace

// Forwards isPopup true, so a view built this way is a pop-up that deletes itself on close.
CalendarView::CalendarView(QWidget *parent)
    : CalendarView(parent, true)
{
}

CalendarView::CalendarView(QWidget *parent, bool isPopup)
    : QFrame(parent)
    , m_isPopup(isPopup)
{
    // A pop-up is a frameless top-level window that Qt closes on a click outside it; otherwise the
    // view stays an ordinary child widget.
    if (isPopup)
        setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_StyledBackground);
    setAttribute(Qt::WA_DeleteOnClose, isPopup);
    setStyleName(this, QStringLiteral("CalendarView"));
    // This is the effect showCalendarPopupView fades; it starts fully opaque so a view shown
    // without animation is visible.
    auto *effect = new QGraphicsOpacityEffect(this);
    effect->setOpacity(1.0);
    setGraphicsEffect(effect);

    auto *mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(12, 8, 12, 20);
    mainLayout->setSpacing(0);
    buildHeader(mainLayout);

    m_stack = new QStackedWidget(this);
    // Seven 44 px day buttons plus 1 px margins take 310 px; four 76 px month or year buttons plus
    // 5 px margins fill the 314 px exactly.
    m_stack->setFixedSize(314, 305);
    m_dayPage = buildDayPage();
    m_monthPage = buildItemPage(m_monthGrid, m_monthButtons, QStringLiteral("month"), "calendarMonth");
    m_yearPage = buildItemPage(m_yearGrid, m_yearButtons, QStringLiteral("year"), "calendarYear");
    m_stack->addWidget(m_dayPage);
    m_stack->addWidget(m_monthPage);
    m_stack->addWidget(m_yearPage);
    mainLayout->addWidget(m_stack);

    // Hidden until setResetEnabled shows it; isResetEnabled reads this visibility.
    m_resetButton->hide();
    // An invalid date selects nothing and points all three pages at today's month, year and
    // decade.
    setDate(QDate());
    m_viewMode = 0;
    m_stack->setCurrentWidget(m_dayPage);
    // Refreshed again once m_viewMode is 0, because refreshDayPage writes the title only in that
    // mode.
    refreshDayPage();
}

void CalendarView::buildHeader(QVBoxLayout *mainLayout)
{
    auto *header = new QHBoxLayout;
    header->setContentsMargins(9, 8, 9, 8);
    header->setSpacing(7);
    m_titleButton = new QPushButton(this);
    m_titleButton->setFlat(true);
    m_titleButton->setCursor(Qt::PointingHandCursor);
    m_titleButton->setProperty("calendarTitle", true);
    m_titleButton->setObjectName(QStringLiteral("titleButton"));
    m_titleButton->setFixedHeight(34);
    m_titleButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    connect(m_titleButton, &QAbstractButton::clicked, this, &CalendarView::onTitleClicked);
    m_resetButton = makeCalendarNavigationButton(this, QStringLiteral("resetButton"), FluentIcon::Close, "calendarNavigation");
    m_upButton = makeCalendarNavigationButton(this, QStringLiteral("upButton"), FluentIcon::CareUpSolid, "calendarNavigation");
    m_downButton =
        makeCalendarNavigationButton(this, QStringLiteral("downButton"), FluentIcon::CareDownSolid, "calendarNavigation");
    connect(m_resetButton, &QAbstractButton::clicked, this, &CalendarView::reset);
    connect(m_upButton, &QAbstractButton::clicked, this, &CalendarView::scrollUp);
    connect(m_downButton, &QAbstractButton::clicked, this, &CalendarView::scrollDown);
    header->addWidget(m_titleButton);
    header->addWidget(m_resetButton);
    header->addWidget(m_upButton);
    header->addWidget(m_downButton);
    mainLayout->addLayout(header);
}

QWidget *CalendarView::buildDayPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("dayView"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeWeekDayGroup(page, &m_weekDayLabels, "calendarWeekday"));

    m_dayGrid = new QWidget(page);
    m_dayGrid->setObjectName(QStringLiteral("dayGrid"));
    auto *grid = new QGridLayout(m_dayGrid);
    grid->setContentsMargins(1, 0, 1, 0);
    grid->setSpacing(0);
    // 42 cells, six rows of seven, enough for any month: a 31-day month that starts on a Sunday
    // spans six weeks. Each button's index is captured so its click looks up the date at that
    // index.
    for (int i = 0; i < 42; ++i) {
        QPushButton *button =
            makeCalendarItemButton(m_dayGrid, QStringLiteral("dayButton"), 44, {"calendarItem", "calendarDay"});
        grid->addWidget(button, i / 7, i % 7);
        connect(button, &QAbstractButton::clicked, this, [this, i] { onDayClicked(i); });
        m_dayButtons.append(button);
    }
    layout->addWidget(m_dayGrid);
    // Sized to 42 so refreshDayPage can assign by index; each entry is the date behind the button
    // at the same index.
    m_dayDates = QList<QDate>(42);
    return page;
}

QWidget *CalendarView::buildItemPage(QWidget *&gridWidget, QList<QPushButton *> &buttons, const QString &name,
                                     const char *kind)
{
    auto *page = new QWidget;
    page->setObjectName(name + QStringLiteral("View"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    gridWidget = new QWidget(page);
    gridWidget->setObjectName(name + QStringLiteral("Grid"));
    auto *grid = new QGridLayout(gridWidget);
    grid->setContentsMargins(5, 0, 5, 0);
    grid->setSpacing(0);
    // Any kind other than calendarMonth makes the buttons call onYearClicked.
    const bool month = qstrcmp(kind, "calendarMonth") == 0;
    // 16 buttons in a 4 x 4 grid: twelve months plus four of the next year, or sixteen years
    // around a decade.
    for (int i = 0; i < 16; ++i) {
        QPushButton *button = makeCalendarItemButton(gridWidget, name + QStringLiteral("Button"), 76, {"calendarItem", kind});
        grid->addWidget(button, i / 4, i % 4);
        connect(button, &QAbstractButton::clicked, this, [this, i, month] { month ? onMonthClicked(i) : onYearClicked(i); });
        buttons.append(button);
    }
    layout->addWidget(gridWidget);
    return page;
}

bool CalendarView::isResetEnabled() const
{
    // isHidden rather than isVisible, so the answer does not depend on whether the view itself is
    // shown; the null check covers calls before buildHeader has run.
    return m_resetButton && !m_resetButton->isHidden();
}

void CalendarView::refreshDayPage()
{
    if (!m_shownMonth.isValid())
        m_shownMonth = QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    // The title is written only while this page is current, so refreshAll does not overwrite
    // another page's title.
    if (m_viewMode == 0) {
        m_titleButton->setText(QStringLiteral("%1 %2")
                                   .arg(calendarMonthName(m_locale, m_shownMonth.month(), QLocale::LongFormat))
                                   .arg(m_shownMonth.year()));
    }
    const QDate today = QDate::currentDate();
    const QDate first = calendarFirstCell(m_shownMonth);
    for (int i = 0; i < 42; ++i) {
        const QDate d = first.addDays(i);
        m_dayDates[i] = d;
        QPushButton *button = m_dayButtons.at(i);
        button->setText(QString::number(d.day()));
        // Out of month compares month and year, marking the leading and trailing cells from
        // neighbouring months; today and selected compare whole dates.
        markCalendarItem(button, "outOfMonth", d.month() != m_shownMonth.month() || d.year() != m_shownMonth.year(),
                         d == today, m_selectedDate.isValid() && d == m_selectedDate);
    }
}

void CalendarView::refreshMonthPage()
{
    if (!m_shownYear.isValid()) {
        const QDate base = m_shownMonth.isValid() ? m_shownMonth : QDate::currentDate();
        m_shownYear = QDate(base.year(), 1, 1);
    }
    const int y = m_shownYear.year();
    if (m_viewMode == 1)
        m_titleButton->setText(QString::number(y));
    const QDate today = QDate::currentDate();
    for (int i = 0; i < 16; ++i) {
        // i / 12 moves past December: i = 12 to 15 give January to April of the next year, marked
        // out of range.
        const QDate d(y + i / 12, i % 12 + 1, 1);
        QPushButton *button = m_monthButtons.at(i);
        button->setText(calendarMonthName(m_locale, d.month(), QLocale::ShortFormat));
        // onMonthClicked reads this date back, so a button knows its year as well as its month.
        button->setProperty("date", d);
        markCalendarItem(button, "outOfRange", i >= 12, d.year() == today.year() && d.month() == today.month(),
                         m_selectedDate.isValid() && m_selectedDate.year() == d.year()
                             && m_selectedDate.month() == d.month());
    }
}

void CalendarView::refreshYearPage()
{
    // A value below 1 counts as unset and is derived from the shown year, or today.
    if (m_decadeStart < 1) {
        const QDate base = m_shownYear.isValid() ? m_shownYear : QDate::currentDate();
        m_decadeStart = calendarDecadeOf(base.year());
    }
    if (m_viewMode == 2)
        m_titleButton->setText(QStringLiteral("%1 - %2").arg(m_decadeStart).arg(m_decadeStart + 10));
    // The grid starts at a multiple of 4 at or below the decade start, so each row of four holds
    // aligned years: decade 2020 shows 2020 to 2035 with 2031 onward out of range; decade 2030
    // shows 2028 to 2043 with 2028, 2029 and 2041 onward out of range.
    const int first = m_decadeStart - m_decadeStart % 4;
    const int thisYear = QDate::currentDate().year();
    for (int i = 0; i < 16; ++i) {
        const int j = first + i;
        QPushButton *button = m_yearButtons.at(i);
        button->setText(QString::number(j));
        button->setProperty("date", QDate(j, 1, 1));
        markCalendarItem(button, "outOfRange", j < m_decadeStart || j > m_decadeStart + 10, j == thisYear,
                         m_selectedDate.isValid() && m_selectedDate.year() == j);
    }
}

void CalendarView::refreshAll()
{
    refreshDayPage();
    refreshMonthPage();
    refreshYearPage();
}

void CalendarView::onTitleClicked()
{
    // Emitted on every click, also on the year page, where the title does nothing else.
    emit titleClicked();
    if (m_viewMode == 0) {
        m_viewMode = 1;
        // The month page opens on the year of the shown month, dropping any earlier scrolling on
        // that page.
        m_shownYear = QDate(m_shownMonth.year(), 1, 1);
        m_stack->setCurrentWidget(m_monthPage);
        refreshMonthPage();
    } else if (m_viewMode == 1) {
        m_viewMode = 2;
        m_decadeStart = calendarDecadeOf(m_shownYear.year());
        m_stack->setCurrentWidget(m_yearPage);
        refreshYearPage();
    }
}

void CalendarView::onMonthClicked(int index)
{
    const QDate d = m_monthButtons.at(index)->property("date").toDate();
    if (!d.isValid())
        return;
    m_shownMonth = QDate(d.year(), d.month(), 1);
    m_viewMode = 0;
    m_stack->setCurrentWidget(m_dayPage);
    refreshDayPage();
}

void CalendarView::onYearClicked(int index)
{
    const QDate d = m_yearButtons.at(index)->property("date").toDate();
    if (!d.isValid())
        return;
    m_shownYear = QDate(d.year(), 1, 1);
    m_viewMode = 1;
    m_stack->setCurrentWidget(m_monthPage);
    refreshMonthPage();
}

void CalendarView::onDayClicked(int index)
{
    // value() gives an invalid date for an index outside the list, which the check below turns
    // into a no-op.
    const QDate d = m_dayDates.value(index);
    if (!d.isValid())
        return;
    // Clicking the day already selected emits nothing but still finishes the view.
    if (d != m_selectedDate) {
        m_selectedDate = d;
        // An embedded view shown again marks the new day.
        refreshAll();
        emit dateChanged(d);
    }
    finish();
}

void CalendarView::finish()
{
    // With WA_DeleteOnClose set, close deletes a pop-up; hide keeps an embedded view and its state
    // for the next show.
    if (m_isPopup)
        close();
    else
        hide();
}

void CalendarView::setDate(const QDate &date)
{
    m_selectedDate = date;
    const QDate base = date.isValid() ? date : QDate::currentDate();
    // An invalid date keeps the shown month when there is one; a valid date moves all three pages
    // to it, so 14 May 2024 shows May 2024, year 2024 and decade 2020.
    if (!m_shownMonth.isValid() || date.isValid()) {
        m_shownMonth = QDate(base.year(), base.month(), 1);
        m_shownYear = QDate(base.year(), 1, 1);
        m_decadeStart = calendarDecadeOf(base.year());
    }
    refreshAll();
}

void CalendarView::setLocale(const QLocale &locale)
{
    m_locale = locale;
    // The year page shows only numbers, so it has nothing that depends on the locale.
    refreshDayPage();
    refreshMonthPage();
}

void CalendarView::setResetEnabled(bool enabled)
{
    m_resetButton->setVisible(enabled);
}

void CalendarView::reset()
{
    m_selectedDate = QDate();
    // resetted goes out before finish, so receivers run while the view is open; a pop-up closed
    // with WA_DeleteOnClose is deleted later, so refreshAll still works on a live object.
    emit resetted();
    finish();
    refreshAll();
}

void CalendarView::scrollToDate(const QDate &date)
{
    // Only the day page follows; the month and year pages keep what they show.
    if (!date.isValid())
        return;
    m_shownMonth = QDate(date.year(), date.month(), 1);
    refreshDayPage();
}

void CalendarView::scrollUp()
{
    scrollBy(-1);
}

void CalendarView::scrollDown()
{
    scrollBy(1);
}

void CalendarView::scrollBy(int step)
{
    // Ignored while a slide runs, so fast clicks or wheel turns do not stack animations on one
    // grid.
    if (m_animating)
        return;
    QWidget *grid = nullptr;
    if (m_viewMode == 0) {
        m_shownMonth = m_shownMonth.addMonths(step);
        refreshDayPage();
        grid = m_dayGrid;
    } else if (m_viewMode == 1) {
        m_shownYear = m_shownYear.addYears(step);
        refreshMonthPage();
        grid = m_monthGrid;
    } else {
        // The year page moves by whole decades: 2020 becomes 2030 or 2010.
        m_decadeStart += 10 * step;
        refreshYearPage();
        grid = m_yearGrid;
    }
    // Home is the grid's place in the layout; the grid jumps 44 px per step, below it for down and
    // above it for up, and slides back.
    const QPoint home = grid->pos();
    grid->move(home + QPoint(0, step * kSlideDistance));
    m_animating = true;
    auto *slide = new QPropertyAnimation(grid, "pos", this);
    slide->setDuration(kSlideMs);
    slide->setEasingCurve(QEasingCurve::OutQuad);
    slide->setStartValue(grid->pos());
    slide->setEndValue(home);
    // Putting the grid back at home and clearing m_animating here is what lets the next scroll
    // run.
    connect(slide, &QPropertyAnimation::finished, this, [this, grid, home] {
        grid->move(home);
        m_animating = false;
    });
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void CalendarView::wheelEvent(QWheelEvent *event)
{
    if (!m_animating) {
        // Only the vertical delta counts, and zero or positive scrolls up; the event is accepted
        // even while a slide runs, so it never reaches the parent.
        if (event->angleDelta().y() < 0)
            scrollDown();
        else
            scrollUp();
    }
    event->accept();
}

void CalendarView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = isDarkThemeNow();
    painter.setPen(dark ? QColor(255, 255, 255, 26) : QColor(0, 0, 0, 26));
    painter.setBrush(dark ? QColor(37, 37, 37) : QColor(255, 255, 255));
    // The half-pixel inset puts the 1 px pen on whole pixels, so the border stays sharp under
    // antialiasing.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

} // namespace FluentQt

#include "moc_calendarview.cpp"
