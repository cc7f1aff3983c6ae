#include "fluentqt/extra/datepicker.h"

#include "fluentqt/extra/digitformatter.h"
#include "fluentqt/extra/monthformatter.h"
#include "fluentqt/extra/pickercolumnbutton.h"
#include "fluentqt/extra/pickerframe.h"
#include "fluentqt/extra/pickerpanel.h"
#include "fluentqt/foundation/stylesheet.h"

#include <QCalendar>
#include <QCoreApplication>
#include <QFontMetrics>

namespace FluentQt {

namespace {
// How many years the year column reaches before and after the current one.
constexpr int kYearSpan = 100;
} // namespace

DatePicker::DatePicker(QWidget *parent, DateFormat format, bool isMonthTight)
    : QFrame(parent)
    , m_dateFormat(format)
    , m_monthTight(isMonthTight)
    // The bundle's translations use the plain class name as context.
    , m_monthName(QCoreApplication::translate("DatePicker", "month"))
    , m_dayName(QCoreApplication::translate("DatePicker", "day"))
    , m_yearName(QCoreApplication::translate("DatePicker", "year"))
{
    // Both are created before buildColumns, which falls back to them when no custom formatter is
    // set; as children of the picker they are deleted with it.
    m_digitFormatter = new DigitFormatter(this);
    m_defaultMonthFormatter = new MonthFormatter(this);
    setMinimumHeight(32);
    setCursor(Qt::PointingHandCursor);
    setStyleName(this, QStringLiteral("DatePicker"));
    // Lambdas rather than values, so the tracker sees the current m_columns and panel behaviour
    // each time it calls back.
    trackPickerMouse(this, [this] { return m_columns; }, [this] { showPickerPanel(); });
    buildColumns();
}

DatePicker::~DatePicker()
{
    // The panel belongs to the top-level window; it must not outlive the field it reports to.
    delete m_panel;
}

PickerPanel *DatePicker::panel() const
{
    return m_panel.data();
}

QList<QVariant> DatePicker::yearItems() const
{
    const int current = QDate::currentDate().year();
    // With current year Y the list runs from Y-100 to Y+100 in ascending order.
    QList<QVariant> years = variantRange(current - kYearSpan, current + kYearSpan);
    // A chosen year outside the span gets its own row, so confirming the panel keeps it.
    if (m_date.isValid()) {
        // A chosen year 150 years back is prepended ahead of Y-100, and one past Y+100 is
        // appended, so the list stays ascending.
        if (m_date.year() < current - kYearSpan)
            years.prepend(m_date.year());
        else if (m_date.year() > current + kYearSpan)
            years.append(m_date.year());
    }
    return years;
}

int DatePicker::monthColumnWidth() const
{
    const QFontMetrics metrics(font());
    PickerColumnFormatter *formatter = m_monthFormatter ? m_monthFormatter.data() : m_defaultMonthFormatter;
    int widest = 0;
    // Every month number 1 to 12 is encoded with the formatter in use, so the width fits the
    // longest text it produces.
    for (int month = 1; month <= 12; ++month)
        widest = qMax(widest, metrics.horizontalAdvance(formatter->encode(month)));
    const int w = 20 + widest;
    // Example: if the widest month measures 60 px, w is 80. The untranslated "month" name, or a
    // picker that is not tight, gets 80 + 49 = 129; a tight picker with a translated name gets
    // qMax(80, 80) = 80.
    if (m_monthName == QLatin1String("month") || !m_monthTight)
        return w + 49;
    return qMax(80, w);
}

void DatePicker::buildColumns()
{
    // The old layout, list and button pointers are cleared first so a rebuild starts from no
    // columns.
    removeColumnLayout(this);
    m_columns.clear();
    m_monthButton = m_dayButton = m_yearButton = nullptr;

    // Indices follow the enum values. MmDdYyyy (0) gives month 0, day 1, year 2; YyyyMmDd (1)
    // gives year 0, month 1, day 2. Both match the m_columns order set below.
    m_monthIndex = m_dateFormat;
    m_dayIndex = m_dateFormat + 1;
    m_yearIndex = m_dateFormat == YyyyMmDd ? 0 : 2;

    PickerColumnFormatter *month = m_monthFormatter ? m_monthFormatter.data() : m_defaultMonthFormatter;
    PickerColumnFormatter *day = m_dayFormatter ? m_dayFormatter.data() : m_digitFormatter;
    PickerColumnFormatter *year = m_yearFormatter ? m_yearFormatter.data() : m_digitFormatter;
    m_monthButton = createColumnButton(this, m_monthName, variantRange(1, 12), monthColumnWidth(),
                                       m_dateFormat == YyyyMmDd ? Qt::AlignCenter : Qt::AlignLeft, month);
    // The day column starts with 1 to 31; the open panel narrows it to the month's length in
    // updateDayList.
    m_dayButton = createColumnButton(this, m_dayName, variantRange(1, 31), 80, Qt::AlignCenter, day);
    m_yearButton = createColumnButton(this, m_yearName, yearItems(), 80, Qt::AlignCenter, year);
    if (m_dateFormat == YyyyMmDd)
        m_columns = {m_yearButton, m_monthButton, m_dayButton};
    else
        m_columns = {m_monthButton, m_dayButton, m_yearButton};
    installColumnLayout(this, m_columns);
}

void DatePicker::updateButtonValues()
{
    const bool valid = m_date.isValid();
    const QVariant none;
    // An invalid date sends an empty QVariant to all three buttons.
    m_monthButton->setValue(valid ? QVariant(m_date.month()) : none);
    m_dayButton->setValue(valid ? QVariant(m_date.day()) : none);
    m_yearButton->setValue(valid ? QVariant(m_date.year()) : none);
}

void DatePicker::onPanelConfirmed(QDate date)
{
    // This is also the date property's WRITE. Invalid or unchanged dates are ignored, so
    // dateChanged fires only on a real change and this path can never clear the date.
    if (!date.isValid() || date == m_date)
        return;
    m_date = date;
    updateButtonValues();
    emit dateChanged(date);
}

void DatePicker::setMonthTight(bool tight)
{
    if (tight == m_monthTight)
        return;
    m_monthTight = tight;
    // Only the month column's width depends on the tight flag.
    m_monthButton->setFixedWidth(monthColumnWidth());
}

void DatePicker::setResetEnabled(bool enabled)
{
    if (enabled == m_resetEnabled)
        return;
    m_resetEnabled = enabled;
    // Applied to an open panel at once; otherwise showPickerPanel passes the stored value to the
    // next panel.
    if (m_panel)
        m_panel->setResetEnabled(enabled);
}

void DatePicker::setYearFormatter(PickerColumnFormatter *formatter)
{
    m_yearFormatter = formatter;
    // A null formatter, or one already deleted, falls back to the digit formatter; the current
    // values are then sent to the buttons again.
    m_yearButton->setFormatter(m_yearFormatter ? m_yearFormatter.data() : m_digitFormatter);
    updateButtonValues();
}

void DatePicker::setMonthFormatter(PickerColumnFormatter *formatter)
{
    m_monthFormatter = formatter;
    m_monthButton->setFormatter(m_monthFormatter ? m_monthFormatter.data() : m_defaultMonthFormatter);
    // Month texts change length with the formatter, so the width is recomputed too.
    m_monthButton->setFixedWidth(monthColumnWidth());
    updateButtonValues();
}

void DatePicker::setDayFormatter(PickerColumnFormatter *formatter)
{
    m_dayFormatter = formatter;
    m_dayButton->setFormatter(m_dayFormatter ? m_dayFormatter.data() : m_digitFormatter);
    updateButtonValues();
}

void DatePicker::setColumnNames(const QString &year, const QString &month, const QString &day)
{
    m_yearName = year;
    m_monthName = month;
    m_dayName = day;
    m_yearButton->setName(year);
    m_monthButton->setName(month);
    m_dayButton->setName(day);
    // Only the month width depends on a name, because monthColumnWidth compares m_monthName with
    // "month".
    m_monthButton->setFixedWidth(monthColumnWidth());
}

QString DatePicker::encodeAt(int index, int value) const
{
    // An out-of-range index falls back to plain decimal, for example encodeAt(5, 7) gives "7".
    if (index < 0 || index >= m_columns.size())
        return QString::number(value);
    return m_columns.at(index)->formatter()->encode(value);
}

int DatePicker::decodeAt(int index, const QString &text) const
{
    // The fallback uses QString::toInt, which yields 0 for text that is not a number;
    // updateDayList treats 0 as unset.
    if (index < 0 || index >= m_columns.size())
        return text.toInt();
    return m_columns.at(index)->formatter()->decode(text).toInt();
}

void DatePicker::showPickerPanel()
{
    // Refreshed before the preset so that a chosen year outside the span has a row to select.
    m_yearButton->setItems(yearItems());
    PickerPanel *panel = createPickerPanel(this, m_panel, QStringLiteral("DatePickerPanel"), m_columns);
    // With no date chosen, the panel opens on today.
    const QDate preset = m_date.isValid() ? m_date : QDate::currentDate();
    auto presetColumns = [&] {
        panel->setColumnValue(m_yearIndex, encodeAt(m_yearIndex, preset.year()));
        panel->setColumnValue(m_monthIndex, encodeAt(m_monthIndex, preset.month()));
        panel->setColumnValue(m_dayIndex, encodeAt(m_dayIndex, preset.day()));
    };
    // The preset runs twice. The first sets month and year so updateDayList can size the day list,
    // and the second sets all three again after setColumnItems has replaced that list.
    presetColumns();
    panel->setResetEnabled(m_resetEnabled);
    updateDayList();
    presetColumns();
    connect(panel, &PickerPanel::confirmed, this, &DatePicker::confirmTexts);
    connect(panel, &PickerPanel::resetted, this, &DatePicker::reset);
    connect(panel, &PickerPanel::columnValueChanged, this, [this](int index) {
        // Only month and year changes rebuild the days; a change in the day column itself triggers
        // nothing.
        if (index == m_monthIndex || index == m_yearIndex)
            updateDayList();
    });
    execPickerPanel(this, panel);
}

void DatePicker::updateDayList()
{
    if (!m_panel)
        return;
    const int month = decodeAt(m_monthIndex, m_panel->columnValue(m_monthIndex));
    const int year = decodeAt(m_yearIndex, m_panel->columnValue(m_yearIndex));
    // Stops when month or year decodes to 0 or less, as text that cannot be read does.
    if (month <= 0 || year <= 0)
        return;
    const int day = decodeAt(m_dayIndex, m_panel->columnValue(m_dayIndex));
    // Uses the default Gregorian QCalendar; for example, month 2 of a leap year gives 29.
    const int days = QCalendar().daysInMonth(month, year);
    if (days <= 0)
        return;
    QStringList texts;
    for (int d = 1; d <= days; ++d)
        texts.append(encodeAt(m_dayIndex, d));
    m_panel->setColumnItems(m_dayIndex, texts);
    // The previous day is clamped into the new month: day 31 becomes 30 on switching to April, and
    // an unreadable day (0) becomes 1.
    m_panel->setColumnValue(m_dayIndex, encodeAt(m_dayIndex, qBound(1, day, days)));
}

void DatePicker::confirmTexts(const QStringList &texts)
{
    // Texts arrive in column order, one per column; a list of any other length is ignored.
    if (texts.size() != m_columns.size())
        return;
    // An impossible combination builds an invalid QDate, which onPanelConfirmed drops.
    onPanelConfirmed(QDate(decodeAt(m_yearIndex, texts.at(m_yearIndex)), decodeAt(m_monthIndex, texts.at(m_monthIndex)),
                           decodeAt(m_dayIndex, texts.at(m_dayIndex))));
}

void DatePicker::reset()
{
    // Clearing the date emits no dateChanged.
    m_date = QDate();
    updateButtonValues();
}

} // namespace FluentQt

#include "moc_datepicker.cpp"
