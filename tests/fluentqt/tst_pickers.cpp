/*
 * Exercises the picker widgets through Qt Test. Column formatters are checked alone, encoding
 * values to display text and decoding text back. Column buttons, time and date pickers and their
 * pop-up panels are then driven by direct calls, property writes and simulated clicks. Each test
 * builds its own widgets, so no picker state carries between tests. Only two things are shared:
 * the US English default locale, set once, and the light theme, restored before every test. Panel
 * tests follow one order: show the picker, wait until it is exposed, click to open the panel, then
 * click confirm or reset and read the picker back.
 */
#include "fluentqt/extra/amhourformatter.h"
#include "fluentqt/extra/ampmformatter.h"
#include "fluentqt/extra/amtimepicker.h"
#include "fluentqt/extra/cyclelistwidget.h"
#include "fluentqt/extra/datepicker.h"
#include "fluentqt/extra/digitformatter.h"
#include "fluentqt/extra/miniuteformatter.h"
#include "fluentqt/extra/monthformatter.h"
#include "fluentqt/extra/pickercolumnbutton.h"
#include "fluentqt/extra/pickerpanel.h"
#include "fluentqt/extra/timepicker.h"
#include "fluentqt/extra/zhdatepicker.h"
#include "fluentqt/extra/zhdayformatter.h"
#include "fluentqt/extra/zhmonthformatter.h"
#include "fluentqt/extra/zhyearformatter.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/transparenttoolbutton.h"
#include "widgetpaintcheck.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLocale>
#include <QScreen>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace FluentQt;
using namespace WidgetPaintCheck;


namespace {

// Maps a data-row kind string to a new formatter. Any unknown kind, such as "plain", falls through
// to the base PickerColumnFormatter, which the plain rows expect to return "x" unchanged in both
// directions. The caller owns the result, and in encode and decode the temporary dies at the end
// of its full expression.
std::unique_ptr<PickerColumnFormatter> makeFormatter(const QString &kind)
{
    if (kind == QLatin1String("digit"))
        return std::make_unique<DigitFormatter>();
    if (kind == QLatin1String("amhour"))
        return std::make_unique<AMHourFormatter>();
    if (kind == QLatin1String("minute"))
        return std::make_unique<MiniuteFormatter>();
    if (kind == QLatin1String("ampm"))
        return std::make_unique<AMPMFormatter>();
    if (kind == QLatin1String("month"))
        return std::make_unique<MonthFormatter>();
    if (kind == QLatin1String("zhyear"))
        return std::make_unique<ZhYearFormatter>();
    if (kind == QLatin1String("zhmonth"))
        return std::make_unique<ZhMonthFormatter>();
    if (kind == QLatin1String("zhday"))
        return std::make_unique<ZhDayFormatter>();
    return std::make_unique<PickerColumnFormatter>();
}

// Collects each column's current text in column order, so a whole picker can be compared against
// one list of placeholder names or encoded values.
QStringList buttonTexts(const QList<PickerColumnButton *> &columns)
{
    QStringList texts;
    for (const PickerColumnButton *button : columns)
        texts.append(button->text());
    return texts;
}

// Opens the field's panel the way a user does, with a click.
PickerPanel *openByClick(QWidget *picker, PickerPanel *(*panelOf)(QWidget *))
{
    // The picker is expected to create its panel during the click itself, so the panel is read
    // straight after it returns. A null panel is returned as is, and a panel that never becomes
    // exposed also yields null, so callers need just one QVERIFY.
    QTest::mouseClick(picker, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    PickerPanel *panel = panelOf(picker);
    if (panel && !QTest::qWaitForWindowExposed(panel))
        return nullptr;
    return panel;
}

// The static cast assumes a TimePicker or a subclass; AMTimePicker is passed here too, since the
// tests spy on it through TimePicker::timeChanged.
PickerPanel *timePanel(QWidget *picker)
{
    return static_cast<TimePicker *>(picker)->panel();
}

// Serves both DatePicker and ZhDatePicker, which the tests spy on through DatePicker::dateChanged;
// the function-pointer form lets openByClick stay independent of the picker type.
PickerPanel *datePanel(QWidget *picker)
{
    return static_cast<DatePicker *>(picker)->panel();
}

// Returns the start year itself when it is leap, otherwise steps forward one year at a time. From
// a year just after a leap year it takes three steps.
int firstLeapYearFrom(int year)
{
    while (!QDate::isLeapYear(year))
        ++year;
    return year;
}

// The strongest alpha of a button's text: the template's secondary colour for names, opaque for values.
int textAlpha(QWidget *button)
{
    return inkColor(renderOn(button, Qt::transparent)).alpha();
}

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data supplies rows, and the slot of
// the same name runs once per row, reading them with QFETCH.
class TestPickers : public QObject
{
    Q_OBJECT

private slots:
    // The English month names and the AM and PM texts expected throughout assume this locale, so
    // it is fixed before any test runs.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // Runs before every test, so a theme left behind by one test never reaches the next.
    void init() { ThemeManager::instance()->setTheme(Theme::Light); }
    void cleanupTestCase() { ThemeManager::instance()->setTheme(Theme::Light); }

    // Rows pin each formatter's edges. The 12-hour formatter maps 0 and 12 to 12 and subtracts 12
    // above noon (13 gives 1, 23 gives 11). Minutes pad to two digits but never truncate, so 123
    // stays 123. AM and PM split at 12 and non-numbers pass through. Months 0 and 13 come back as
    // bare digits.
    void encode_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << "plain" << QVariant(QStringLiteral("x")) << "x";
        QTest::newRow("digit") << "digit" << QVariant(7) << "7";
        QTest::newRow("hour 0") << "amhour" << QVariant(0) << "12";
        QTest::newRow("hour 12") << "amhour" << QVariant(12) << "12";
        QTest::newRow("hour 13") << "amhour" << QVariant(13) << "1";
        QTest::newRow("hour 23") << "amhour" << QVariant(23) << "11";
        QTest::newRow("minute 5") << "minute" << QVariant(5) << "05";
        QTest::newRow("minute 123") << "minute" << QVariant(123) << "123";
        QTest::newRow("am 0") << "ampm" << QVariant(0) << "AM";
        QTest::newRow("am 11") << "ampm" << QVariant(11) << "AM";
        QTest::newRow("pm 12") << "ampm" << QVariant(12) << "PM";
        QTest::newRow("pm 23") << "ampm" << QVariant(23) << "PM";
        QTest::newRow("ampm text") << "ampm" << QVariant(QStringLiteral("noon")) << "noon";
        QTest::newRow("month 3") << "month" << QVariant(3) << "March";
        QTest::newRow("month 13") << "month" << QVariant(13) << "13";
        QTest::newRow("month 0") << "month" << QVariant(0) << "0";
        QTest::newRow("zh year") << "zhyear" << QVariant(2031) << "2031年";
        QTest::newRow("zh month") << "zhmonth" << QVariant(3) << "3月";
        QTest::newRow("zh day") << "zhday" << QVariant(5) << "5日";
    }

    void encode()
    {
        QFETCH(QString, kind);
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(makeFormatter(kind)->encode(value), text);
    }

    // Decoding is looser than encoding. Month names match in any case, in three-letter short form
    // and with surrounding spaces, and digit strings pass as numbers. Text that parses as nothing
    // yields 0, not an invalid QVariant. AM and PM decode stays a string. A day formatter strips
    // only its own suffix, so a different suffix decodes to 0.
    void decode_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("plain") << "plain" << "x" << QVariant(QStringLiteral("x"));
        QTest::newRow("digit") << "digit" << "42" << QVariant(42);
        QTest::newRow("digit junk") << "digit" << "abc" << QVariant(0);
        QTest::newRow("ampm") << "ampm" << "PM" << QVariant(QStringLiteral("PM"));
        QTest::newRow("month name") << "month" << "March" << QVariant(3);
        QTest::newRow("month any case") << "month" << "march" << QVariant(3);
        QTest::newRow("month short") << "month" << "Mar" << QVariant(3);
        QTest::newRow("month spaced") << "month" << " dec " << QVariant(12);
        QTest::newRow("month digits") << "month" << "7" << QVariant(7);
        QTest::newRow("month junk") << "month" << "Smarch" << QVariant(0);
        QTest::newRow("zh day suffix") << "zhday" << "5日" << QVariant(5);
        QTest::newRow("zh day bare") << "zhday" << "5" << QVariant(5);
        QTest::newRow("zh year") << "zhyear" << "2031年" << QVariant(2031);
        QTest::newRow("zh other suffix") << "zhday" << "5月" << QVariant(0);
    }

    void decode()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(QVariant, value);
        QCOMPARE(makeFormatter(kind)->decode(text), value);
    }

    // Calling encode by name through QMetaObject checks that it is reachable through the
    // meta-object, not only as a C++ call; 7 must come back padded as "07".
    void encodeThroughMetaObject()
    {
        MiniuteFormatter formatter;
        QString text;
        QVERIFY(QMetaObject::invokeMethod(&formatter, "encode", Q_RETURN_ARG(QString, text), Q_ARG(QVariant, 7)));
        QCOMPARE(text, QStringLiteral("07"));
        QCOMPARE(MonthFormatter::monthNames().size(), 12);
    }

    void columnButton()
    {
        auto *formatter = new MiniuteFormatter;
        // The formatter is created on the heap so the test can later delete it while the button
        // still refers to it.
        PickerColumnButton button(QStringLiteral("minute"), variantRange(0, 2), 90, Qt::AlignRight, formatter);
        QCOMPARE(button.objectName(), QStringLiteral("pickerButton"));
        QCOMPARE(button.text(), QStringLiteral("minute"));
        // Only the width comes from the constructor; the height comes out as 30 here.
        QCOMPARE(button.size(), QSize(90, 30));
        QVERIFY(button.testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(button.property("hasBorder").toBool(), false);
        QCOMPARE(button.property("hasValue").toBool(), false);
        QCOMPARE(button.property("align").toString(), QStringLiteral("right"));
        // Items are encoded through the formatter, so the inclusive range 0..2 shows with
        // two-digit padding.
        QCOMPARE(button.itemTexts(), (QStringList{QStringLiteral("00"), QStringLiteral("01"), QStringLiteral("02")}));

        // With no value the button shows its name; once a value is set, renaming changes nothing
        // visible until an empty QVariant clears the value and the newest name appears.
        button.setValue(4);
        QCOMPARE(button.text(), QStringLiteral("04"));
        QCOMPARE(button.property("hasValue").toBool(), true);
        button.setName(QStringLiteral("min"));
        QCOMPARE(button.text(), QStringLiteral("04"));
        button.setValue(QVariant());
        QCOMPARE(button.text(), QStringLiteral("min"));
        button.setName(QStringLiteral("minutes"));
        QCOMPARE(button.text(), QStringLiteral("minutes"));

        // A formatter deleted elsewhere gives way to the plain one.
        button.setValue(4);
        // After the delete, items come back unpadded ("0" rather than "00"), so the button has
        // fallen back to a plain formatter instead of keeping a dangling one.
        delete formatter;
        QVERIFY(button.formatter());
        QCOMPARE(button.itemTexts().first(), QStringLiteral("0"));
        // A null formatter is handled the same way: the value 4 then shows as "4".
        button.setFormatter(nullptr);
        QCOMPARE(button.text(), QStringLiteral("4"));
        button.setAlignment(Qt::AlignHCenter);
        QCOMPARE(button.property("align").toString(), QStringLiteral("center"));

        // variantRange includes both ends and is empty when the start exceeds the end; the INT_MAX
        // row checks that a one-value range at the top of int holds exactly one item.
        QVERIFY(variantRange(3, 1).isEmpty());
        QCOMPARE(variantRange(1, 3), (QList<QVariant>{1, 2, 3}));
        QCOMPARE(variantRange(INT_MAX, INT_MAX), QList<QVariant>{INT_MAX});
        // With a null parent the created button has no owner, hence the unique_ptr.
        std::unique_ptr<PickerColumnButton> made(
            createColumnButton(nullptr, QStringLiteral("x"), {}, 80, Qt::AlignCenter, nullptr));
        QCOMPARE(made->cursor().shape(), Qt::PointingHandCursor);
    }

    void timePickerColumns()
    {
        TimePicker plain;
        QCOMPARE(plain.property("fqw").toString(), QStringLiteral("TimePicker"));
        QCOMPARE(styleSourceOf(&plain), int(StyleSourceId::TimePicker));
        // A fresh TimePicker shows two placeholder-named columns, each at least 120 wide, and only
        // the first carries a border.
        QCOMPARE(buttonTexts(plain.columns()), (QStringList{QStringLiteral("hour"), QStringLiteral("minute")}));
        for (PickerColumnButton *button : plain.columns())
            QVERIFY(button->width() >= 120);
        QCOMPARE(plain.columns().at(0)->property("hasBorder").toBool(), true);
        QCOMPARE(plain.columns().at(1)->property("hasBorder").toBool(), false);

        // Passing true adds a seconds column, giving four columns at least 80 wide. The 12-hour
        // hour column's items start at 1, not 0.
        AMTimePicker am(nullptr, true);
        QVERIFY(am.isAmPmFormat());
        QCOMPARE(buttonTexts(am.columns()), (QStringList{QStringLiteral("hour"), QStringLiteral("minute"),
                                                         QStringLiteral("second"), QStringLiteral("AM")}));
        for (PickerColumnButton *button : am.columns())
            QVERIFY(button->width() >= 80);
        QCOMPARE(am.columns().at(0)->itemTexts().first(), QStringLiteral("1"));

        // Names show in the secondary text colour, values in the primary one.
        plain.resize(plain.sizeHint());
        // The alpha is read while the column still shows its name, then again after 9:05 is set.
        // The margin of 40 means the value ink must be clearly more opaque, not just slightly
        // different.
        const int nameAlpha = textAlpha(plain.columns().at(0));
        // Calling onPanelConfirmed directly sets the time without opening any panel.
        plain.onPanelConfirmed(QTime(9, 5));
        QCOMPARE(buttonTexts(plain.columns()), (QStringList{QStringLiteral("9"), QStringLiteral("05")}));
        QVERIFY2(textAlpha(plain.columns().at(0)) > nameAlpha + 40, qPrintable(QString::number(nameAlpha)));
    }

    void twelveHourTexts()
    {
        AMTimePicker picker;
        // Writing the time property updates the columns like a confirm: 0:05 shows as 12, 05, AM.
        picker.setProperty("time", QTime(0, 5));
        QCOMPARE(buttonTexts(picker.columns()), (QStringList{"12", "05", "AM"}));
        picker.onPanelConfirmed(QTime(12, 30));
        QCOMPARE(buttonTexts(picker.columns()), (QStringList{"12", "30", "PM"}));

        TimePicker later;
        later.onPanelConfirmed(QTime(18, 45));
        // Switching to 12-hour format or turning on seconds after a time is set redraws from the
        // stored time. 18:45 becomes 6, 45, PM, and seconds insert 00 before the AM/PM column.
        later.setAmPmFormat(true);
        QCOMPARE(buttonTexts(later.columns()), (QStringList{"6", "45", "PM"}));
        later.setSecondVisible(true);
        QCOMPARE(buttonTexts(later.columns()), (QStringList{"6", "45", "00", "PM"}));
    }

    void panelPresetToNow()
    {
        QWidget window;
        window.resize(500, 400);
        auto *picker = new TimePicker(&window);
        picker->move(100, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The spy is set before the click so that the single emission from confirming is counted.
        QSignalSpy spy(picker, &TimePicker::timeChanged);

        // The time is sampled before and after the click because the minute can roll over while
        // the panel opens; the panel's preset must match one of the two samples.
        const QTime before = QTime::currentTime();
        PickerPanel *panel = openByClick(picker, timePanel);
        const QTime after = QTime::currentTime();
        QVERIFY(panel);
        // The panel is parented to the picker's window, not to the picker.
        QCOMPARE(panel->parentWidget(), &window);
        QCOMPARE(panel->view()->property("fqw").toString(), QStringLiteral("TimePickerPanel"));
        // Reset stays off unless it is enabled on the picker.
        QVERIFY(!panel->isResetEnabled());
        const QStringList value = panel->value();
        QVERIFY(value == (QStringList{QString::number(before.hour()), QStringLiteral("%1").arg(before.minute(), 2, 10, QLatin1Char('0'))})
                || value == (QStringList{QString::number(after.hour()), QStringLiteral("%1").arg(after.minute(), 2, 10, QLatin1Char('0'))}));

        // Placed with its middle row over the field, inside the screen.
        const QRect available = picker->screen()->availableGeometry();
        // Expected placement: centred horizontally on the field, raised by the fixed vertical
        // offset, then clamped to the screen's available area. A layout 300 wide over a 120-wide
        // field gives an x offset of -90.
        QPoint expected = picker->mapToGlobal(
            QPoint(-((panel->viewLayout()->sizeHint().width() - picker->width()) / 2), -148));
        expected.setX(qMax(available.left(), qMin(expected.x(), available.right() - panel->width())));
        expected.setY(qMax(available.top(), qMin(expected.y(), available.bottom() - panel->height())));
        QCOMPARE(panel->pos(), expected);

        // QPointer turns null once the panel is deleted, which QTRY_VERIFY polls for, since
        // deletion may happen after the click returns.
        QPointer<PickerPanel> guard(panel);
        QTest::mouseClick(panel->confirmButton(), Qt::LeftButton);
        // The picker starts with no time, so confirming emits exactly once and sets the hour shown
        // in the panel.
        QCOMPARE(spy.count(), 1);
        QVERIFY(picker->time().isValid());
        QCOMPARE(picker->time().hour(), value.first().toInt());
        QTRY_VERIFY(guard.isNull());
        QCOMPARE(picker->panel(), nullptr);
    }

    void confirmTwelveHour_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QTime>("expected");
        // Rows cover both 12 o'clock cases, where 12 AM means hour 0 and 12 PM means hour 12, plus
        // an ordinary hour on each side of noon.
        QTest::newRow("midnight") << QStringList{"12", "00", "AM"} << QTime(0, 0);
        QTest::newRow("noon") << QStringList{"12", "00", "PM"} << QTime(12, 0);
        QTest::newRow("afternoon") << QStringList{"1", "15", "PM"} << QTime(13, 15);
        QTest::newRow("morning") << QStringList{"11", "59", "AM"} << QTime(11, 59);
    }

    void confirmTwelveHour()
    {
        QFETCH(QStringList, texts);
        QFETCH(QTime, expected);
        AMTimePicker picker;
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        PickerPanel *panel = openByClick(&picker, timePanel);
        QVERIFY(panel);
        // The panel takes one display text per column and must report back exactly those texts;
        // confirming decodes them into the picker's QTime.
        panel->setValue(texts);
        QCOMPARE(panel->value(), texts);
        QSignalSpy spy(&picker, &TimePicker::timeChanged);
        QTest::mouseClick(panel->confirmButton(), Qt::LeftButton);
        QCOMPARE(picker.time(), expected);
        QCOMPARE(spy.count(), 1);
    }

    void sameOrInvalidTimeChangesNothing()
    {
        TimePicker picker;
        QSignalSpy spy(&picker, &TimePicker::timeChanged);
        // Only this first write emits. Writing the same time again, the invalid QTime(25, 0), or
        // confirming an invalid QTime are all ignored, leaving 7:30.
        picker.setProperty("time", QTime(7, 30));
        QCOMPARE(spy.count(), 1);
        picker.setProperty("time", QTime(7, 30));
        picker.setProperty("time", QTime(25, 0));
        picker.onPanelConfirmed(QTime());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(picker.time(), QTime(7, 30));
    }

    void resetClearsWithoutSignal()
    {
        TimePicker picker;
        picker.onPanelConfirmed(QTime(8, 0));
        picker.setResetEnabled(true);
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        PickerPanel *panel = openByClick(&picker, timePanel);
        // Changing the reset setting on the picker reaches an already open panel, in both
        // directions.
        QVERIFY(panel->isResetEnabled());
        picker.setResetEnabled(false);
        QVERIFY(!panel->isResetEnabled());
        picker.setResetEnabled(true);
        QSignalSpy spy(&picker, &TimePicker::timeChanged);
        // Reset clears the time and puts the placeholder names back, yet unlike a confirm it emits
        // no timeChanged.
        QTest::mouseClick(panel->resetButton(), Qt::LeftButton);
        QVERIFY(!picker.time().isValid());
        QCOMPARE(buttonTexts(picker.columns()), (QStringList{"hour", "minute"}));
        QCOMPARE(spy.count(), 0);
    }

    void panelDiesWithPicker()
    {
        QWidget window;
        auto *picker = new TimePicker(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QPointer<PickerPanel> first = openByClick(picker, timePanel);
        QVERIFY(first);
        // A second opening replaces the first panel.
        first->hide();
        QPointer<PickerPanel> second = openByClick(picker, timePanel);
        QVERIFY(second && second != first);
        QTRY_VERIFY(first.isNull());
        // Deleting the picker removes its open panel at once, with no event loop spin, even though
        // the panel's parent is the window.
        delete picker;
        QVERIFY(second.isNull());
    }

    void datePickerColumns()
    {
        const int year = QDate::currentDate().year();
        DatePicker picker;
        QCOMPARE(picker.property("fqw").toString(), QStringLiteral("DatePicker"));
        QCOMPARE(styleSourceOf(&picker), int(StyleSourceId::DatePicker));
        QCOMPARE(buttonTexts(picker.columns()), (QStringList{"month", "day", "year"}));
        QCOMPARE(picker.monthButton()->property("align").toString(), QStringLiteral("left"));
        // The year column spans 201 years, from 100 before to 100 after the current year.
        QCOMPARE(picker.yearButton()->items().size(), 201);
        QCOMPARE(picker.yearButton()->items().first().toInt(), year - 100);

        picker.onPanelConfirmed(QDate(year, 3, 7));
        QCOMPARE(buttonTexts(picker.columns()), (QStringList{"March", "7", QString::number(year)}));

        // The month column is the widest month name + 69, whatever monthTight says.
        const QFontMetrics metrics(picker.font());
        int widest = 0;
        for (const QString &name : MonthFormatter::monthNames())
            widest = qMax(widest, metrics.horizontalAdvance(name));
        QCOMPARE(picker.monthButton()->width(), widest + 69);
        // The third argument is false here, yet the month column's width is unchanged.
        DatePicker loose(nullptr, DatePicker::MmDdYyyy, false);
        QCOMPARE(loose.monthButton()->width(), widest + 69);

        ZhDatePicker zh;
        // The Chinese picker orders its columns year, month, day, and centres the month column.
        QCOMPARE(buttonTexts(zh.columns()), (QStringList{"年", "月", "日"}));
        QVERIFY(zh.monthButton()->width() >= 80);
        QCOMPARE(zh.monthButton()->property("align").toString(), QStringLiteral("center"));
        // Values take each column's suffix: March 7 shows as "3" and "7" with their suffixes,
        // after the suffixed year.
        zh.onPanelConfirmed(QDate(year, 3, 7));
        QCOMPARE(buttonTexts(zh.columns()), (QStringList{QString::number(year) + "年", "3月", "7日"}));
    }

    void dayListFollowsMonth()
    {
        // A leap year is needed so February offers 29 days; the following year is then a common
        // one.
        const int leap = firstLeapYearFrom(QDate::currentDate().year());
        DatePicker picker;
        picker.onPanelConfirmed(QDate(leap, 1, 31));
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        PickerPanel *panel = openByClick(&picker, datePanel);
        QVERIFY(panel);
        QCOMPARE(panel->view()->property("fqw").toString(), QStringLiteral("DatePickerPanel"));
        QCOMPARE(panel->value(), (QStringList{"January", "31", QString::number(leap)}));
        QCOMPARE(panel->columns().at(1)->items().size(), 31);

        // Moving from January 31 to February rebuilds the day list to 29 items and clamps the
        // chosen day to 29.
        panel->columns().at(0)->scrollDown();
        QCOMPARE(panel->columnValue(0), QStringLiteral("February"));
        QCOMPARE(panel->columns().at(1)->items().size(), 29);
        QCOMPARE(panel->columnValue(1), QStringLiteral("29"));

        // From a leap year to a common one with 29 February chosen.
        panel->columns().at(2)->scrollDown();
        // Scrolling the year down moves to leap + 1. February shrinks to 28 items and the chosen
        // 29 clamps to 28, which confirm then stores.
        QCOMPARE(panel->columnValue(2), QString::number(leap + 1));
        QCOMPARE(panel->columns().at(1)->items().size(), 28);
        QCOMPARE(panel->columnValue(1), QStringLiteral("28"));

        QSignalSpy spy(&picker, &DatePicker::dateChanged);
        QTest::mouseClick(panel->confirmButton(), Qt::LeftButton);
        QCOMPARE(picker.date(), QDate(leap + 1, 2, 28));
        QCOMPARE(spy.count(), 1);
    }

    void zhPanelDecodesSuffixes()
    {
        const QDate today = QDate::currentDate();
        ZhDatePicker picker;
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        PickerPanel *panel = openByClick(&picker, datePanel);
        QVERIFY(panel);
        // The panel opens on today with every column in suffixed form; confirming must strip the
        // suffixes to rebuild today exactly, emitting once because the picker started empty.
        QCOMPARE(panel->value(), (QStringList{QString::number(today.year()) + "年",
                                              QString::number(today.month()) + "月",
                                              QString::number(today.day()) + "日"}));
        QSignalSpy spy(&picker, &DatePicker::dateChanged);
        QTest::mouseClick(panel->confirmButton(), Qt::LeftButton);
        QCOMPARE(picker.date(), today);
        QCOMPARE(spy.count(), 1);
    }

    void farYearSurvivesPanel_data()
    {
        QTest::addColumn<int>("offset");
        // Offsets of 150 either way lie outside the year column's 100-year span around this year,
        // and 100 is its last item; the panel must still show the chosen year and return it.
        QTest::newRow("future") << 150;
        QTest::newRow("past") << -150;
        QTest::newRow("edge") << 100;
    }

    void farYearSurvivesPanel()
    {
        QFETCH(int, offset);
        const QDate chosen(QDate::currentDate().year() + offset, 5, 10);
        DatePicker picker;
        picker.onPanelConfirmed(chosen);
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        PickerPanel *panel = openByClick(&picker, datePanel);
        QVERIFY(panel);
        QCOMPARE(panel->columnValue(2), QString::number(chosen.year()));
        QSignalSpy spy(&picker, &DatePicker::dateChanged);
        QTest::mouseClick(panel->confirmButton(), Qt::LeftButton);
        QCOMPARE(picker.date(), chosen);
        // No dateChanged, because the confirmed date equals the one already set.
        QCOMPARE(spy.count(), 0);
    }

    void dateResetAndSameDate()
    {
        const QDate today = QDate::currentDate();
        DatePicker picker;
        picker.setResetEnabled(true);
        picker.onPanelConfirmed(today);
        QSignalSpy spy(&picker, &DatePicker::dateChanged);
        // Neither rewriting the same date nor confirming an invalid date emits, so the spy stays
        // at zero.
        picker.setProperty("date", today);
        picker.onPanelConfirmed(QDate());
        QCOMPARE(spy.count(), 0);
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        PickerPanel *panel = openByClick(&picker, datePanel);
        QVERIFY(panel->isResetEnabled());
        // Reset clears the date back to placeholder names without emitting dateChanged.
        QTest::mouseClick(panel->resetButton(), Qt::LeftButton);
        QVERIFY(!picker.date().isValid());
        QCOMPARE(buttonTexts(picker.columns()), (QStringList{"month", "day", "year"}));
        QCOMPARE(spy.count(), 0);
    }

    void pressAndHoverMarkColumns()
    {
        DatePicker picker;
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        sendEnter(&picker);
        // Hovering the picker is mirrored on its columns through the enter property.
        QVERIFY(picker.monthButton()->property("enter").toBool());
        sendMouse(&picker, QEvent::MouseButtonPress, QPointF(5, 5));
        // A press at (5, 5) marks the year column as pressed as well, so press state is not
        // limited to the column under the point.
        QVERIFY(picker.yearButton()->property("pressed").toBool());
        // A right-button release opens nothing.
        sendMouse(&picker, QEvent::MouseButtonRelease, QPointF(5, 5), Qt::RightButton);
        QVERIFY(!picker.yearButton()->property("pressed").toBool());
        QCOMPARE(picker.panel(), nullptr);
        sendLeave(&picker);
        QVERIFY(!picker.monthButton()->property("enter").toBool());
    }

    void snapshots()
    {
        // One host holds each picker kind, two of them with values (15:42:07 and today), and is
        // saved before it is shown. The date panel is then opened and saved separately.
        const QDate today = QDate::currentDate();
        QWidget host;
        host.resize(420, 200);
        auto *layout = new QVBoxLayout(&host);
        auto *time = new TimePicker(&host);
        auto *am = new AMTimePicker(&host, true);
        am->onPanelConfirmed(QTime(15, 42, 7));
        auto *date = new DatePicker(&host);
        date->onPanelConfirmed(today);
        auto *zh = new ZhDatePicker(&host);
        for (QWidget *w : {static_cast<QWidget *>(time), static_cast<QWidget *>(am), static_cast<QWidget *>(date),
                           static_cast<QWidget *>(zh)})
            layout->addWidget(w, 0, Qt::AlignLeft);
        saveThemeSnapshots(&host, QStringLiteral("pickers"));

        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        PickerPanel *panel = openByClick(date, datePanel);
        QVERIFY(panel);
        saveThemeSnapshots(panel, QStringLiteral("datepickerpanel"));
    }
};

// QTEST_MAIN supplies main() with a QApplication, which the widget tests need; the moc include
// compiles the meta-object for the Q_OBJECT class defined in this file.
QTEST_MAIN(TestPickers)
#include "tst_pickers.moc"
