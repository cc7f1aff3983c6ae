/*
 * Declares the date field. DateFormat picks the column order, and monthIndex, dayIndex and
 * yearIndex report where each part sits in columns(). Custom formatters are held in QPointer
 * fields so that a deleted one counts as unset, with the built-in digit and month formatters as
 * fallbacks. m_panel likewise becomes null once its panel is destroyed.
 */
#pragma once

#include <QDate>
#include <QFrame>
#include <QList>
#include <QPointer>

namespace FluentQt {

class DigitFormatter;
class MonthFormatter;
class PickerColumnButton;
class PickerColumnFormatter;
class PickerPanel;

// A compact date field with month, day and year columns; a click opens a picker panel whose day
// column always lists the days of the month chosen in it.
class DatePicker : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(QDate date READ date WRITE onPanelConfirmed NOTIFY dateChanged)
    Q_PROPERTY(bool monthTight READ isMonthTight WRITE setMonthTight)
    Q_PROPERTY(bool resetEnabled READ isResetEnabled WRITE setResetEnabled)

public:
    // The values double as the month column's index: 0 puts month first, and 1 puts it second,
    // after the year.
    enum DateFormat { MmDdYyyy = 0, YyyyMmDd = 1 };
    Q_ENUM(DateFormat)

    explicit DatePicker(QWidget *parent = nullptr, DateFormat format = MmDdYyyy, bool isMonthTight = true);
    ~DatePicker() override;

    QDate date() const { return m_date; }
    DateFormat dateFormat() const { return m_dateFormat; }
    bool isMonthTight() const { return m_monthTight; }
    bool isResetEnabled() const { return m_resetEnabled; }
    int monthIndex() const { return m_monthIndex; }
    int dayIndex() const { return m_dayIndex; }
    int yearIndex() const { return m_yearIndex; }
    QList<PickerColumnButton *> columns() const { return m_columns; }
    PickerColumnButton *monthButton() const { return m_monthButton; }
    PickerColumnButton *dayButton() const { return m_dayButton; }
    PickerColumnButton *yearButton() const { return m_yearButton; }
    // Null before the first panel exists and after that panel is destroyed.
    PickerPanel *panel() const;

    void setYearFormatter(PickerColumnFormatter *formatter);
    void setMonthFormatter(PickerColumnFormatter *formatter);
    void setDayFormatter(PickerColumnFormatter *formatter);

signals:
    void dateChanged(QDate date);

public slots:
    void showPickerPanel();
    // Also the WRITE of the date property, so setting the property skips invalid or unchanged
    // dates.
    void onPanelConfirmed(QDate date);
    void setMonthTight(bool tight);
    void setResetEnabled(bool enabled);

protected:
    // Column names shown while no date is chosen; the month column's width follows its name.
    void setColumnNames(const QString &year, const QString &month, const QString &day);

private:
    void buildColumns();
    void updateButtonValues();
    int monthColumnWidth() const;
    QList<QVariant> yearItems() const;
    QString encodeAt(int index, int value) const;
    int decodeAt(int index, const QString &text) const;
    void updateDayList();
    void confirmTexts(const QStringList &texts);
    void reset();

    QDate m_date;
    DateFormat m_dateFormat;
    bool m_monthTight;
    bool m_resetEnabled = false;
    // These defaults match MmDdYyyy; buildColumns overwrites them from the format.
    int m_monthIndex = 0;
    int m_dayIndex = 1;
    int m_yearIndex = 2;
    QString m_monthName;
    QString m_dayName;
    QString m_yearName;
    PickerColumnButton *m_monthButton = nullptr;
    PickerColumnButton *m_dayButton = nullptr;
    PickerColumnButton *m_yearButton = nullptr;
    QList<PickerColumnButton *> m_columns;
    QPointer<PickerColumnFormatter> m_yearFormatter;
    QPointer<PickerColumnFormatter> m_monthFormatter;
    QPointer<PickerColumnFormatter> m_dayFormatter;
    // Owned by the picker as Qt children and used wherever the matching custom formatter pointer
    // is null.
    DigitFormatter *m_digitFormatter = nullptr;
    MonthFormatter *m_defaultMonthFormatter = nullptr;
    QPointer<PickerPanel> m_panel;
};

} // namespace FluentQt
