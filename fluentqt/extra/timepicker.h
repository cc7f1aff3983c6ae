/*
 * Declares TimePicker. Its time property is written through onPanelConfirmed, so a value set from
 * outside follows the same rule as a panel confirmation: invalid or equal times are ignored. The
 * other writable properties either rebuild the columns or reach the open panel.
 */
#pragma once

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QTime>

namespace FluentQt {

class PickerColumnButton;
class PickerColumnFormatter;
class PickerPanel;

// A compact time field: one column button per part of the time; a click opens a picker panel.
class TimePicker : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(QTime time READ time WRITE onPanelConfirmed NOTIFY timeChanged)
    Q_PROPERTY(bool secondVisible READ isSecondVisible WRITE setSecondVisible)
    Q_PROPERTY(bool amPmFormat READ isAmPmFormat WRITE setAmPmFormat)
    Q_PROPERTY(bool resetEnabled READ isResetEnabled WRITE setResetEnabled)

public:
    explicit TimePicker(QWidget *parent = nullptr, bool showSeconds = false, bool isAMPM = false);
    ~TimePicker() override;

    QTime time() const { return m_time; }
    bool isSecondVisible() const { return m_secondVisible; }
    bool isAmPmFormat() const { return m_amPmFormat; }
    bool isResetEnabled() const { return m_resetEnabled; }
    QList<PickerColumnButton *> columns() const { return m_columns; }
    PickerPanel *panel() const;

signals:
    void timeChanged(QTime time);

public slots:
    void showPickerPanel();
    void onPanelConfirmed(QTime time);
    void setSecondVisible(bool visible);
    void setAmPmFormat(bool amPm);
    void setResetEnabled(bool enabled);

private:
    // The values double as indices into m_formatters, so they must stay within 0 to 3.
    enum Kind { Hour = 0, Minute = 1, Second = 2, AmPm = 3 };

    void buildColumns();
    void updateButtonValues();
    void confirmTexts(const QStringList &texts);
    void reset();
    PickerColumnFormatter *createHourFormatter();

    QTime m_time;
    bool m_secondVisible = false;
    bool m_amPmFormat = false;
    bool m_resetEnabled = false;
    // One formatter per Kind. The hour entry is replaced when the AM/PM setting changes.
    PickerColumnFormatter *m_formatters[4] = {};
    PickerColumnButton *m_hourButton = nullptr;
    PickerColumnButton *m_minuteButton = nullptr;
    // Null whenever seconds are hidden.
    PickerColumnButton *m_secondButton = nullptr;
    // Null unless the 12-hour format is on.
    PickerColumnButton *m_amPmButton = nullptr;
    QList<PickerColumnButton *> m_columns;
    // The Kind of each entry of m_columns, in the same order and of the same length.
    QList<int> m_columnKinds;
    // QPointer turns null once the panel is destroyed, so the checks in setResetEnabled and
    // panel() see that it is gone.
    QPointer<PickerPanel> m_panel;
};

} // namespace FluentQt
