/*
 * Checks the calendar widgets: the animated CalendarView with its day, month and year pages, the
 * unanimated FastCalendarView, and the CalendarPicker and FastCalendarPicker buttons that open
 * them as popups or flyouts. Tests drive the views through their buttons, scroll calls and wheel
 * events, read state back through flag properties such as "selected" and "outOfRange", and follow
 * the signals with QSignalSpy. Popup lifetime is tracked with QPointer, since views opened as
 * popups delete themselves on close. The default locale is fixed to US English so titles, weekday
 * labels and short dates have known text, and init puts the light theme back before each test.
 */
#include "fluentqt/extra/calendarpicker.h"
#include "fluentqt/extra/calendarview.h"
#include "fluentqt/extra/fastcalendarpicker.h"
#include "fluentqt/extra/fastcalendarview.h"
#include "fluentqt/extra/flyout.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/thememanager.h"
#include "widgetpaintcheck.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>

using namespace FluentQt;
using namespace WidgetPaintCheck;

namespace {

// Area of the primary screen that the popup placement is clamped to.
QRect available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Button texts in list order, for comparing a page's labels.
QStringList texts(const QList<QPushButton *> &buttons)
{
    QStringList result;
    for (const QPushButton *button : buttons)
        result.append(button->text());
    return result;
}

// Indices of the buttons whose given boolean property is true; a missing property counts as false.
QList<int> flagged(const QList<QPushButton *> &buttons, const char *property)
{
    QList<int> result;
    for (int i = 0; i < buttons.size(); ++i) {
        if (buttons.at(i)->property(property).toBool())
            result.append(i);
    }
    return result;
}

// The calendar pop-up a picker opened, if any.
template <typename View>
View *openedView()
{
    // Returns the first visible widget of type View, or nullptr if none is shown; a picker opens
    // at most one at a time here.
    for (QWidget *widget : QApplication::allWidgets()) {
        if (auto *view = qobject_cast<View *>(widget); view && view->isVisible())
            return view;
    }
    return nullptr;
}

void pressElsewhere(QWidget *other)
{
    // Press and release go to the other window's handle at (5, 5), outside any popup, as a real
    // click elsewhere would.
    QTest::mousePress(other->windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(other->windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
}

void sendWheel(QWidget *widget, int dy)
{
    const QPointF pos(10, 10);
    // A vertical angle delta of dy: 120 moves back a month and -120 moves forward.
    QWheelEvent event(pos, widget->mapToGlobal(pos), QPoint(), QPoint(0, dy), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
    // The view must accept the wheel, or it would travel on to the parent.
    QVERIFY(event.isAccepted());
}

// A shown window with a picker of the given kind at (40, 40).
template <typename Picker>
struct PickerWindow
{
    // Window at (60, 60), 400 x 300, with the picker at (40, 40), 160 x 32; the window is shown
    // but not yet exposed.
    PickerWindow()
    {
        window.setGeometry(60, 60, 400, 300);
        picker = new Picker(&window);
        picker->setGeometry(40, 40, 160, 32);
        window.show();
    }
    QWidget window;
    Picker *picker = nullptr;
};

} // namespace

class TestCalendar : public QObject
{
    Q_OBJECT

private slots:
    // Fixes the default locale, so month names, "Mo".."Su" and the "5/10/24" short format hold on
    // any machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // Every test starts in the light theme, since calendarViewPaint switches to dark.
    void init() { ThemeManager::instance()->setTheme(Theme::Light); }

    void calendarViewConstruction()
    {
        // The default constructor builds a popup that deletes itself on close; passing false
        // builds a plain embedded widget.
        CalendarView popup;
        QVERIFY(popup.isPopup());
        QCOMPARE(popup.windowType(), Qt::Popup);
        QVERIFY(popup.testAttribute(Qt::WA_DeleteOnClose));
        QCOMPARE(popup.property("fqw").toString(), QStringLiteral("CalendarView"));
        QCOMPARE(styleSourceOf(&popup), StyleSource(StyleSourceId::CalendarPicker));
        CalendarView embedded(nullptr, false);
        QVERIFY(!embedded.testAttribute(Qt::WA_DeleteOnClose));
        QVERIFY(embedded.windowType() != Qt::Popup);

        QCOMPARE(embedded.stackedWidget()->size(), QSize(314, 305));
        // 42 day cells are six weeks of seven days; month and year pages hold 16 cells each.
        QCOMPARE(embedded.dayButtons().size(), 42);
        QCOMPARE(embedded.dayButtons().at(0)->size(), QSize(44, 44));
        QCOMPARE(embedded.monthButtons().at(0)->size(), QSize(76, 76));
        QCOMPARE(embedded.yearButtons().size(), 16);
        QVERIFY(embedded.dayButtons().at(5)->property("calendarDay").toBool());
        QVERIFY(embedded.yearButtons().at(5)->property("calendarYear").toBool());
        QVERIFY(embedded.titleButton()->property("calendarTitle").toBool());
        QVERIFY(embedded.upButton()->property("calendarNavigation").toBool());
        QCOMPARE(embedded.resetButton()->objectName(), QStringLiteral("resetButton"));
        QVERIFY(!embedded.isResetEnabled());
        embedded.setResetEnabled(true);
        QVERIFY(embedded.property("resetEnabled").toBool());
        QStringList days;
        for (QLabel *label : embedded.weekDayLabels())
            days.append(label->text());
        // Weeks start on Monday.
        QCOMPARE(days, (QStringList{"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"}));
        QCOMPARE(embedded.viewMode(), 0);
        const QDate today = QDate::currentDate();
        // With no date set, the view shows the first of the current month and selects nothing.
        QCOMPARE(embedded.shownMonth(), QDate(today.year(), today.month(), 1));
        QVERIFY(!embedded.date().isValid());
        QCOMPARE(embedded.titleButton()->text(),
                 QStringLiteral("%1 %2").arg(QLocale().standaloneMonthName(today.month())).arg(today.year()));
        // The cell holding today carries the "today" flag.
        const int todayCell = embedded.dayDates().indexOf(today);
        QVERIFY(embedded.dayButtons().at(todayCell)->property("today").toBool());
    }

    void dayGrid_data()
    {
        QTest::addColumn<QDate>("month");
        QTest::addColumn<QDate>("firstCell");
        QTest::addColumn<int>("leading");
        // The grid starts on the Monday on or before the 1st: 1 October 2023 is a Sunday, so six
        // September days lead, from the 25th.
        QTest::newRow("1st on a Monday") << QDate(2024, 1, 1) << QDate(2024, 1, 1) << 0;
        QTest::newRow("1st on a Sunday") << QDate(2023, 10, 1) << QDate(2023, 9, 25) << 6;
        QTest::newRow("February of a leap year") << QDate(2024, 2, 1) << QDate(2024, 1, 29) << 3;
    }

    void dayGrid()
    {
        QFETCH(QDate, month);
        QFETCH(QDate, firstCell);
        QFETCH(int, leading);
        CalendarView view(nullptr, false);
        // The 10th of the month is selected, so its cell is leading + 9.
        view.setDate(month.addDays(9));
        QCOMPARE(view.dayDates().size(), 42);
        QCOMPARE(view.dayDates().first(), firstCell);
        QCOMPARE(view.dayDates().last(), firstCell.addDays(41));
        QCOMPARE(view.dayButtons().at(leading)->text(), QStringLiteral("1"));
        const QList<int> outside = flagged(view.dayButtons(), "outOfMonth");
        // Every cell outside the month is flagged: February 2024 has 29 days, leaving 13 of 42.
        QCOMPARE(outside.count(), 42 - month.daysInMonth());
        QVERIFY(!outside.contains(leading));
        if (leading > 0)
            QVERIFY(outside.contains(leading - 1));
        QCOMPARE(flagged(view.dayButtons(), "selected"), QList<int>{leading + 9});
    }

    void monthAndYearPages()
    {
        CalendarView view(nullptr, false);
        QSignalSpy titles(&view, &CalendarView::titleClicked);
        view.setDate(QDate(2024, 5, 10));
        view.titleButton()->click();
        // Mode 1 is the month page, titled with the year.
        QCOMPARE(view.viewMode(), 1);
        QCOMPARE(view.titleButton()->text(), QStringLiteral("2024"));
        QCOMPARE(texts(view.monthButtons()).mid(0, 3), (QStringList{"Jan", "Feb", "Mar"}));
        // Cells 12 to 15 continue into next year's January to April and are flagged out of range.
        QCOMPARE(view.monthButtons().at(12)->property("date").toDate(), QDate(2025, 1, 1));
        QCOMPARE(flagged(view.monthButtons(), "outOfRange"), (QList<int>{12, 13, 14, 15}));
        // May is selected at index 4.
        QCOMPARE(flagged(view.monthButtons(), "selected"), QList<int>{4});

        view.titleButton()->click();
        QCOMPARE(view.viewMode(), 2);
        // Mode 2 is the year page: 16 years from 2020, with cells 11 to 15 (2031 to 2035) out of
        // range.
        QCOMPARE(view.decadeStart(), 2020);
        QCOMPARE(view.titleButton()->text(), QStringLiteral("2020 - 2030"));
        QCOMPARE(view.yearButtons().first()->text(), QStringLiteral("2020"));
        QCOMPARE(view.yearButtons().last()->text(), QStringLiteral("2035"));
        QCOMPARE(flagged(view.yearButtons(), "outOfRange"), (QList<int>{11, 12, 13, 14, 15}));
        // Title clicks on the year page are still announced.
        view.titleButton()->click();
        QCOMPARE(view.viewMode(), 2);
        QCOMPARE(titles.count(), 3);
        view.scrollDown();
        // The year scroll animates, so the test waits until it ends before reading the labels.
        QTRY_VERIFY(!view.isAnimating());
        QCOMPARE(view.yearButtons().first()->text(), QStringLiteral("2028"));

        // Back down: a year opens its months, a month its days.
        view.yearButtons().at(3)->click();
        QCOMPARE(view.viewMode(), 1);
        QCOMPARE(view.shownYear(), QDate(2031, 1, 1));
        // Cell 13 is February of the next year, so the day page opens on February 2032.
        view.monthButtons().at(13)->click();
        QCOMPARE(view.viewMode(), 0);
        QCOMPARE(view.shownMonth(), QDate(2032, 2, 1));
        QCOMPARE(view.titleButton()->text(), QStringLiteral("February 2032"));
        QCOMPARE(view.stackedWidget()->currentIndex(), 0);
    }

    void pickingADay()
    {
        CalendarView embedded(nullptr, false);
        embedded.setDate(QDate(2024, 5, 10));
        embedded.show();
        QSignalSpy changed(&embedded, &CalendarView::dateChanged);
        // Clicking a day emits dateChanged once with that day, stores it and hides the view.
        embedded.dayButtons().at(embedded.dayDates().indexOf(QDate(2024, 5, 20)))->click();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toDate(), QDate(2024, 5, 20));
        QCOMPARE(embedded.date(), QDate(2024, 5, 20));
        QVERIFY(embedded.isHidden());
        embedded.show();
        QCOMPARE(flagged(embedded.dayButtons(), "selected"), QList<int>{int(embedded.dayDates().indexOf(QDate(2024, 5, 20)))});
        // The selected day again: nothing announced, hidden all the same.
        embedded.dayButtons().at(embedded.dayDates().indexOf(QDate(2024, 5, 20)))->click();
        QCOMPARE(changed.count(), 1);
        QVERIFY(embedded.isHidden());

        // A popup view deletes itself after a pick; deletion is deferred, so the pointer is
        // polled.
        QPointer<CalendarView> popup = new CalendarView;
        popup->show();
        popup->dayButtons().at(10)->click();
        QTRY_VERIFY(popup.isNull());
    }

    void resetAndSetDate()
    {
        CalendarView view(nullptr, false);
        const QDate today = QDate::currentDate();
        // An invalid date clears the selection but keeps the shown month: today's at first, March
        // 2001 after a real date.
        view.setDate(QDate());
        QCOMPARE(view.shownMonth(), QDate(today.year(), today.month(), 1));
        view.setDate(QDate(2001, 3, 4));
        view.setDate(QDate());
        QCOMPARE(view.shownMonth(), QDate(2001, 3, 1));
        QVERIFY(flagged(view.dayButtons(), "selected").isEmpty());
        view.setDate(QDate(2001, 3, 4));
        view.show();
        QSignalSpy resetted(&view, &CalendarView::resetted);
        QSignalSpy changed(&view, &CalendarView::dateChanged);
        // reset emits resetted, never dateChanged, clears the date and hides the view.
        view.reset();
        QCOMPARE(resetted.count(), 1);
        QCOMPARE(changed.count(), 0);
        QVERIFY(!view.date().isValid());
        QVERIFY(view.isHidden());
        // An invalid date leaves scrollToDate where it is; a valid one moves the shown month.
        view.scrollToDate(QDate());
        QCOMPARE(view.shownMonth(), QDate(2001, 3, 1));
        view.scrollToDate(QDate(1999, 12, 31));
        QCOMPARE(view.shownMonth(), QDate(1999, 12, 1));
        // The title follows the widget's own locale, not the default.
        view.setLocale(QLocale(QLocale::German));
        QCOMPARE(view.titleButton()->text(), QStringLiteral("Dezember 1999"));
    }

    // A scroll slides the grid back into place over 300 ms; nothing else scrolls meanwhile.
    void scrolling()
    {
        CalendarView view(nullptr, false);
        view.setDate(QDate(2024, 5, 10));
        view.show();
        const QPoint home = view.dayGrid()->pos();
        // The month changes at once; the grid starts below its home and slides up into place.
        view.scrollDown();
        QCOMPARE(view.shownMonth(), QDate(2024, 6, 1));
        QVERIFY(view.isAnimating());
        QVERIFY(view.dayGrid()->pos().y() > home.y());
        // Both the second scrollDown and the wheel arrive while the slide runs, so June stays.
        view.scrollDown();
        sendWheel(&view, -120);
        QCOMPARE(view.shownMonth(), QDate(2024, 6, 1));
        QTRY_VERIFY(!view.isAnimating());
        QCOMPARE(view.dayGrid()->pos(), home);
        // A wheel up goes back one month, and the grid then starts above home.
        sendWheel(&view, 120);
        QCOMPARE(view.shownMonth(), QDate(2024, 5, 1));
        QVERIFY(view.dayGrid()->pos().y() < home.y());
        QTRY_VERIFY(!view.isAnimating());
        view.titleButton()->click();
        // On the month page the up button steps back one year and stays on that page.
        view.upButton()->click();
        QCOMPARE(view.shownYear(), QDate(2023, 1, 1));
        QCOMPARE(view.viewMode(), 1);
    }

    void calendarViewPaint()
    {
        CalendarView view(nullptr, false);
        // The graphics effect is removed so the rendered pixel is the plain panel colour.
        view.setGraphicsEffect(nullptr);
        view.resize(338, 400);
        // Pixel (5, 390) lies on the panel: white in light and (37, 37, 37) in dark.
        QCOMPARE(renderedPixel(&view, Qt::black, 5, 390), QColor(255, 255, 255));
        ThemeManager::instance()->setTheme(Theme::Dark);
        QCOMPARE(renderedPixel(&view, Qt::black, 5, 390), QColor(37, 37, 37));
        ThemeManager::instance()->setTheme(Theme::Light);
    }

    void fastViewPages()
    {
        FastCalendarView view;
        // The fast view has a fixed 314 x 355 size and a separate page widget per mode.
        QCOMPARE(view.size(), QSize(314, 355));
        QCOMPARE(view.property("fqw").toString(), QStringLiteral("FastCalendarView"));
        QCOMPARE(view.page(FastCalendarView::MonthPage)->property("fqw").toString(), QStringLiteral("FastCalendarPage"));
        QVERIFY(!view.titleButton(FastCalendarView::YearPage)->isEnabled());
        QCOMPARE(view.upButton(FastCalendarView::DayPage)->property("navigationIcon").toString(), QStringLiteral("CareUpSolid"));
        QCOMPARE(view.upButton(FastCalendarView::DayPage)->iconSize(), QSize(10, 10));
        QVERIFY(view.dayButtons().at(0)->property("fastCalendarItem").toBool());
        // The reset button stays hidden until reset is enabled; after that it shows on every page.
        QVERIFY(view.resetButton(FastCalendarView::DayPage)->isHidden());
        view.setResetEnabled(true);
        QVERIFY(!view.resetButton(FastCalendarView::YearPage)->isHidden());

        view.setDate(QDate(2024, 5, 10));
        QCOMPARE(view.titleButton(FastCalendarView::DayPage)->text(), QStringLiteral("May 2024"));
        view.titleButton(FastCalendarView::DayPage)->click();
        // The title switches pages at once, with no animation and no mode counter.
        QCOMPARE(view.stackedWidget()->currentWidget(), view.page(FastCalendarView::MonthPage));
        QCOMPARE(view.titleButton(FastCalendarView::MonthPage)->text(), QStringLiteral("2024"));
        view.titleButton(FastCalendarView::MonthPage)->click();
        // This view titles the decade "2020 - 2029" and flags cells 10 to 15 out of range; 2024 at
        // index 4 is selected.
        QCOMPARE(view.titleButton(FastCalendarView::YearPage)->text(), QStringLiteral("2020 - 2029"));
        QCOMPARE(flagged(view.yearButtons(), "outOfRange"), (QList<int>{10, 11, 12, 13, 14, 15}));
        QCOMPARE(flagged(view.yearButtons(), "selected"), QList<int>{4});

        // Up and down on each page, no animation.
        view.downButton(FastCalendarView::YearPage)->click();
        QCOMPARE(view.decadeStart(), 2030);
        QCOMPARE(view.yearButtons().first()->text(), QStringLiteral("2028"));
        view.yearButtons().at(5)->click();
        QCOMPARE(view.shownYear(), QDate(2033, 1, 1));
        view.upButton(FastCalendarView::MonthPage)->click();
        QCOMPARE(view.shownYear(), QDate(2032, 1, 1));
        // Cell 0 is January 2032, and the day page's up button steps back to December 2031.
        view.monthButtons().at(0)->click();
        QCOMPARE(view.stackedWidget()->currentWidget(), view.page(FastCalendarView::DayPage));
        view.upButton(FastCalendarView::DayPage)->click();
        QCOMPARE(view.shownMonth(), QDate(2031, 12, 1));
        QCOMPARE(view.titleButton(FastCalendarView::DayPage)->text(), QStringLiteral("December 2031"));
    }

    void fastViewPickAndReset()
    {
        FastCalendarView view;
        view.setDate(QDate(2024, 5, 10));
        view.show();
        QSignalSpy changed(&view, &FastCalendarView::dateChanged);
        QSignalSpy closed(&view, &FlyoutViewBase::closed);
        QSignalSpy resetted(&view, &FastCalendarView::resetted);
        QPushButton *same = nullptr;
        for (QPushButton *button : view.dayButtons())
            if (button->property("date").toDate() == QDate(2024, 5, 10))
                same = button;
        // Picking the date already set emits no dateChanged but still emits closed.
        same->click();
        QCOMPARE(changed.count(), 0);
        QCOMPARE(closed.count(), 1);
        view.show();
        // Cell 0 is 29 April 2024, the Monday before Wednesday 1 May.
        view.dayButtons().at(0)->click();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toDate(), QDate(2024, 4, 29));
        QCOMPARE(closed.count(), 2);
        view.show();
        view.setResetEnabled(true);
        // Reset works from any page: it emits resetted, clears the date and closes.
        view.resetButton(FastCalendarView::MonthPage)->click();
        QCOMPARE(resetted.count(), 1);
        QVERIFY(!view.date().isValid());
        QCOMPARE(closed.count(), 3);
    }

    void pickerTexts()
    {
        CalendarPicker picker;
        QCOMPARE(picker.text(), QStringLiteral("Pick a date"));
        QCOMPARE(picker.property("hasDate").toBool(), false);
        QCOMPARE(picker.property("fqw").toString(), QStringLiteral("CalendarPicker"));
        QVERIFY(picker.minimumHeight() >= 32);
        QCOMPARE(picker.dateFormat(), QLocale().dateFormat(QLocale::ShortFormat));
        QSignalSpy changed(&picker, &CalendarPicker::dateChanged);
        // date is a declared property, so setProperty returns true and goes through the setter,
        // which emits once.
        QVERIFY(picker.setProperty("date", QDate(2024, 5, 10)));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(picker.text(), QStringLiteral("5/10/24"));
        QCOMPARE(picker.property("hasDate").toBool(), true);
        // The same date again emits nothing.
        picker.onPopupDateSelected(QDate(2024, 5, 10));
        QCOMPARE(changed.count(), 1);
        // Clearing the date restores the placeholder text without a dateChanged.
        picker.setProperty("date", QDate());
        QCOMPARE(picker.text(), QStringLiteral("Pick a date"));
        QVERIFY(!picker.date().isValid());
        QCOMPARE(changed.count(), 1);

        // The format is the one of the moment the picker was built.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        picker.onPopupDateSelected(QDate(2024, 5, 11));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(picker.text(), QStringLiteral("5/11/24"));
    }

    void pickerPopup()
    {
        PickerWindow<CalendarPicker> w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        w.picker->setResetEnabled(true);
        // onPopupDateSelected sets the date before the spy exists, so only later changes are
        // counted.
        w.picker->onPopupDateSelected(QDate(2024, 5, 10));
        QSignalSpy changed(w.picker, &CalendarPicker::dateChanged);
        QTest::mouseClick(w.picker, Qt::LeftButton);
        // The popup is found among all widgets; its parent is the picker's window, and it gets the
        // picker's reset setting and date.
        QPointer<CalendarView> view = openedView<CalendarView>();
        QVERIFY(view);
        QCOMPARE(view->parentWidget(), &w.window);
        QVERIFY(view->isResetEnabled());
        QCOMPARE(view->date(), QDate(2024, 5, 10));
        // Centred under the picker, 4 px up, after sliding 8 px down.
        const QPoint anchor = w.picker->mapToGlobal(QPoint(w.picker->width() / 2 - view->width() / 2, w.picker->height()));
        QTRY_COMPARE(view->pos(), anchor - QPoint(0, 4));

        // A pick updates the picker, emits once and deletes the popup.
        view->dayButtons().at(view->dayDates().indexOf(QDate(2024, 5, 21)))->click();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(w.picker->date(), QDate(2024, 5, 21));
        QTRY_VERIFY(view.isNull());

        // Reset clears the picker without announcing.
        QTest::mouseClick(w.picker, Qt::LeftButton);
        view = openedView<CalendarView>();
        // Reset from the popup restores the placeholder and emits no dateChanged.
        view->resetButton()->click();
        QCOMPARE(w.picker->text(), QStringLiteral("Pick a date"));
        QCOMPARE(changed.count(), 1);
        QTRY_VERIFY(view.isNull());
    }

    // A press on another window closes the calendar without a pick.
    void popupClosedByAPressElsewhere()
    {
        PickerWindow<CalendarPicker> w;
        QWidget other;
        // The other window sits in the bottom-right corner of the screen's available area, away
        // from the picker window and its popup.
        other.setGeometry(available().right() - 80, available().bottom() - 80, 60, 60);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        w.picker->onPopupDateSelected(QDate(2024, 5, 10));
        QSignalSpy changed(w.picker, &CalendarPicker::dateChanged);
        QTest::mouseClick(w.picker, Qt::LeftButton);
        QPointer<CalendarView> view = openedView<CalendarView>();
        QVERIFY(view);
        pressElsewhere(&other);
        // The popup deletes itself; date and signal count stay as they were.
        QTRY_VERIFY(view.isNull());
        QCOMPARE(w.picker->date(), QDate(2024, 5, 10));
        QCOMPARE(changed.count(), 0);
    }

    void popupPlacement_data()
    {
        QTest::addColumn<QPoint>("request");
        QTest::addColumn<QString>("expect");
        // Each row asks for a point far off one edge; the expected result is clamped to the
        // available area.
        QTest::newRow("bottom edge: pulled up") << QPoint(50, 100000) << QStringLiteral("bottom");
        QTest::newRow("right edge: pushed left") << QPoint(100000, 50) << QStringLiteral("right");
        QTest::newRow("never above or left of the area") << QPoint(-500, -500) << QStringLiteral("topleft");
    }

    void popupPlacement()
    {
        QFETCH(QPoint, request);
        QFETCH(QString, expect);
        const QRect a = available();
        QPointer<CalendarView> view = new CalendarView;
        view->adjustSize();
        // The request is bounded to 600 px around the area so the huge test values stay in range.
        const QPoint p(qBound(a.left() - 600, request.x(), a.right() + 600), qBound(a.top() - 600, request.y(), a.bottom() + 600));
        showCalendarPopupView(view, p, false);
        if (expect == QStringLiteral("bottom"))
            QCOMPARE(view->y(), std::max(a.top(), a.bottom() - view->height() + 5));
        else if (expect == QStringLiteral("right"))
            QCOMPARE(view->x(), std::max(a.left(), a.right() - view->width()));
        else
            QCOMPARE(view->pos(), a.topLeft());
        // close deletes the view, since a default CalendarView deletes itself on close.
        view->close();
        QTRY_VERIFY(view.isNull());
    }

    // A picker gone while its calendar is open is never called by it.
    void pickerGoneWhileOpen()
    {
        auto *w = new PickerWindow<CalendarPicker>;
        QTest::mouseClick(w->picker, Qt::LeftButton);
        QPointer<CalendarView> view = openedView<CalendarView>();
        // Reparenting the popup to no parent keeps it alive when the picker's window is deleted.
        view->setParent(nullptr, view->windowFlags());
        delete w;
        // The pick after the picker is gone must still close the view without reaching the deleted
        // picker.
        view->dayButtons().at(3)->click();
        QTRY_VERIFY(view.isNull());

        auto *fast = new PickerWindow<FastCalendarPicker>;
        QTest::mouseClick(fast->picker, Qt::LeftButton);
        QPointer<FastCalendarView> fastView = openedView<FastCalendarView>();
        QVERIFY(fastView);
        QPointer<Flyout> flyout = qobject_cast<Flyout *>(fastView->window());
        // For the fast picker it is the Flyout window that is detached and must close itself after
        // the pick.
        flyout->setParent(nullptr, flyout->windowFlags());
        delete fast;
        fastView->dayButtons().at(3)->click();
        QTRY_VERIFY(flyout.isNull());
    }

    void fastPicker()
    {
        PickerWindow<FastCalendarPicker> w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        QCOMPARE(w.picker->flyoutAnimationType(), FlyoutAnimationType::DropDown);
        // The animation type is a property taking the enum through QVariant; None places the
        // flyout at once.
        QVERIFY(w.picker->setProperty("flyoutAnimationType", QVariant::fromValue(FlyoutAnimationType::None)));
        w.picker->onPopupDateSelected(QDate(2024, 5, 10));
        QSignalSpy changed(w.picker, &CalendarPicker::dateChanged);
        QTest::mouseClick(w.picker, Qt::LeftButton);
        QPointer<FastCalendarView> view = openedView<FastCalendarView>();
        QVERIFY(view);
        QPointer<Flyout> flyout = qobject_cast<Flyout *>(view->window());
        QVERIFY(flyout);
        QCOMPARE(flyout->parentWidget(), &w.window);
        QCOMPARE(view->date(), QDate(2024, 5, 10));
        // None places the flyout centred 8 px under the picker (4 px higher after the clamp).
        const QPoint t = w.picker->mapToGlobal(QPoint(0, 0));
        // Worked position: x centres the flyout's size hint on the picker, and y is the picker's
        // bottom plus 8 minus 4.
        QCOMPARE(flyout->pos(), QPoint(t.x() + (w.picker->width() - flyout->sizeHint().width()) / 2,
                                       t.y() + w.picker->height() + 8 - 4));
        view->dayButtons().at(20)->click();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(w.picker->date(), view->date());
        // The flyout closes and is deleted after a pick, taking the view with it.
        QTRY_VERIFY(flyout.isNull());
        QVERIFY(view.isNull());

        // Reset through the flyout, and a press elsewhere that picks nothing.
        w.picker->setResetEnabled(true);
        QTest::mouseClick(w.picker, Qt::LeftButton);
        view = openedView<FastCalendarView>();
        // Reset on the day page clears the picker and closes the flyout.
        view->resetButton(FastCalendarView::DayPage)->click();
        QCOMPARE(w.picker->text(), QStringLiteral("Pick a date"));
        QTRY_VERIFY(view.isNull());
        QWidget other;
        other.setGeometry(available().right() - 80, available().bottom() - 80, 60, 60);
        other.show();
        QTest::mouseClick(w.picker, Qt::LeftButton);
        view = openedView<FastCalendarView>();
        // A press elsewhere closes the flyout and leaves the one earlier pick as the only
        // dateChanged.
        pressElsewhere(&other);
        QTRY_VERIFY(view.isNull());
        QCOMPARE(changed.count(), 1);
    }

    void snapshots()
    {
        PickerWindow<CalendarPicker> w;
        w.picker->onPopupDateSelected(QDate(2024, 5, 10));
        // The picker, an embedded view and a fast view with reset shown are saved under separate
        // names.
        saveThemeSnapshots(w.picker, QStringLiteral("calendar-picker"));
        CalendarView view(nullptr, false);
        view.setDate(QDate(2024, 5, 10));
        view.show();
        saveThemeSnapshots(&view, QStringLiteral("calendar-view"));
        FastCalendarView fast;
        fast.setDate(QDate(2024, 5, 10));
        fast.setResetEnabled(true);
        fast.show();
        saveThemeSnapshots(&fast, QStringLiteral("calendar-fast-view"));
    }
};

QTEST_MAIN(TestCalendar)

#include "tst_calendar.moc"
