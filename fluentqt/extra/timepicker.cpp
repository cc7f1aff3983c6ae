/*
 * A time field built from column buttons, one for each part of the time, each paired with a
 * formatter indexed by Kind. buildColumns rebuilds the buttons from the seconds and AM/PM
 * settings, and updateButtonValues copies m_time into them. A click opens a PickerPanel preset
 * from the time. confirmTexts decodes the panel's texts with the same formatters, turns them into
 * a 24-hour QTime and stores it through onPanelConfirmed, which emits timeChanged. m_columnKinds
 * runs parallel to m_columns, so a column index leads to its formatter.
 */
#include "fluentqt/extra/timepicker.h"

#include "fluentqt/extra/amhourformatter.h"
#include "fluentqt/extra/ampmformatter.h"
#include "fluentqt/extra/digitformatter.h"
#include "fluentqt/extra/miniuteformatter.h"
#include "fluentqt/extra/pickercolumnbutton.h"
#include "fluentqt/extra/pickerframe.h"
#include "fluentqt/extra/pickerpanel.h"
#include "fluentqt/foundation/stylesheet.h"

#include <QFontMetrics>

namespace FluentQt {

TimePicker::TimePicker(QWidget *parent, bool showSeconds, bool isAMPM)
    : QFrame(parent)
    , m_secondVisible(showSeconds)
    , m_amPmFormat(isAMPM)
{
    m_formatters[Hour] = createHourFormatter();
    m_formatters[Minute] = new MiniuteFormatter(this);
    // Seconds use the minute formatter type because both columns hold 0 to 59.
    m_formatters[Second] = new MiniuteFormatter(this);
    m_formatters[AmPm] = new AMPMFormatter(this);
    setMinimumHeight(32);
    setCursor(Qt::PointingHandCursor);
    setStyleName(this, QStringLiteral("TimePicker"));
    // The column list is fetched through a lambda on each use, so the tracker sees the buttons of
    // later rebuilds, not only the first set.
    trackPickerMouse(this, [this] { return m_columns; }, [this] { showPickerPanel(); });
    // This must come after the formatters are set, because the column widths and buttons read
    // m_formatters.
    buildColumns();
}

TimePicker::~TimePicker()
{
    // The panel belongs to the top-level window; it must not outlive the field it reports to.
    delete m_panel;
}

PickerPanel *TimePicker::panel() const
{
    return m_panel.data();
}

PickerColumnFormatter *TimePicker::createHourFormatter()
{
    if (m_amPmFormat)
        return new AMHourFormatter(this);
    return new DigitFormatter(this);
}

void TimePicker::buildColumns()
{
    removeColumnLayout(this);
    // Every button pointer is cleared so that updateButtonValues skips the seconds and AM/PM
    // buttons when the new layout has none.
    m_hourButton = m_minuteButton = m_secondButton = m_amPmButton = nullptr;
    m_columns.clear();
    m_columnKinds.clear();

    // The minimum is narrower when a third column has to share the field: 80 pixels with seconds
    // or AM/PM, 120 with only hour and minute.
    const int minimumWidth = m_secondVisible || m_amPmFormat ? 80 : 120;
    const QFontMetrics metrics(font());
    auto columnWidth = [&](const QString &name, const QList<QVariant> &items, Kind kind) {
        int widest = metrics.horizontalAdvance(name);
        for (const QVariant &item : items)
            widest = qMax(widest, metrics.horizontalAdvance(m_formatters[kind]->encode(item)));
        // The width is the widest text plus 28, but never below the minimum. For example, a widest
        // text of 40 px gives 68, which is raised to 80 in a three-column layout.
        int width = qMax(28 + widest, minimumWidth);
        if (kind == AmPm)
            width = qMax(width, 80);
        return width;
    };
    auto addColumn = [&](const QString &name, const QList<QVariant> &items, Kind kind) {
        PickerColumnButton *button = createColumnButton(this, name, items, columnWidth(name, items, kind),
                                                        Qt::AlignCenter, m_formatters[kind]);
        m_columns.append(button);
        m_columnKinds.append(kind);
        return button;
    };

    // In 12-hour mode the hours run 1 to 12, otherwise 0 to 23.
    m_hourButton = addColumn(tr("hour"), m_amPmFormat ? variantRange(1, 12) : variantRange(0, 23), Hour);
    m_minuteButton = addColumn(tr("minute"), variantRange(0, 59), Minute);
    if (m_secondVisible)
        m_secondButton = addColumn(tr("second"), variantRange(0, 59), Second);
    if (m_amPmFormat)
        m_amPmButton = addColumn(tr("AM"), {QVariant(0), QVariant(12)}, AmPm);
    installColumnLayout(this, m_columns);
}

void TimePicker::updateButtonValues()
{
    // An invalid time, such as after reset, clears every button with an empty QVariant.
    const bool valid = m_time.isValid();
    const QVariant none;
    m_hourButton->setValue(valid ? QVariant(m_time.hour()) : none);
    m_minuteButton->setValue(valid ? QVariant(m_time.minute()) : none);
    if (m_secondButton)
        m_secondButton->setValue(valid ? QVariant(m_time.second()) : none);
    if (m_amPmButton)
        m_amPmButton->setValue(valid ? QVariant(m_time.hour()) : none);
}

void TimePicker::onPanelConfirmed(QTime time)
{
    // Invalid or unchanged times are dropped, so timeChanged fires only for a real change. This is
    // also the WRITE of the time property.
    if (!time.isValid() || time == m_time)
        return;
    m_time = time;
    updateButtonValues();
    emit timeChanged(time);
}

void TimePicker::setSecondVisible(bool visible)
{
    if (visible == m_secondVisible)
        return;
    m_secondVisible = visible;
    buildColumns();
    updateButtonValues();
}

void TimePicker::setAmPmFormat(bool amPm)
{
    if (amPm == m_amPmFormat)
        return;
    m_amPmFormat = amPm;
    // deleteLater, not delete, keeps the old formatter alive until control returns to the event
    // loop, after buildColumns has replaced the buttons it was given to.
    m_formatters[Hour]->deleteLater();
    m_formatters[Hour] = createHourFormatter();
    buildColumns();
    updateButtonValues();
}

void TimePicker::setResetEnabled(bool enabled)
{
    if (enabled == m_resetEnabled)
        return;
    m_resetEnabled = enabled;
    // Only a panel that still exists needs the update. A panel opened later gets the flag in
    // showPickerPanel.
    if (m_panel)
        m_panel->setResetEnabled(enabled);
}

void TimePicker::showPickerPanel()
{
    PickerPanel *panel = createPickerPanel(this, m_panel, QStringLiteral("TimePickerPanel"), m_columns);
    // With no time set, the panel opens on the current time.
    const QTime preset = m_time.isValid() ? m_time : QTime::currentTime();
    for (int i = 0; i < m_columns.size(); ++i) {
        const int kind = m_columnKinds.at(i);
        // Hour and AM/PM columns both get the 24-hour hour. For example, 14:05 gives 14 to both
        // and 5 to the minute column.
        const int v = kind == Minute ? preset.minute() : kind == Second ? preset.second() : preset.hour();
        panel->setColumnValue(i, m_formatters[kind]->encode(v));
    }
    panel->setResetEnabled(m_resetEnabled);
    connect(panel, &PickerPanel::confirmed, this, &TimePicker::confirmTexts);
    connect(panel, &PickerPanel::resetted, this, &TimePicker::reset);
    execPickerPanel(this, panel);
}

void TimePicker::confirmTexts(const QStringList &texts)
{
    // A list whose length doesn't match the columns can't be mapped to kinds, so it is ignored.
    if (texts.size() != m_columns.size())
        return;
    int hour = 0;
    int minute = 0;
    int second = 0;
    QString amPm;
    for (int i = 0; i < texts.size(); ++i) {
        const int kind = m_columnKinds.at(i);
        const QVariant value = m_formatters[kind]->decode(texts.at(i));
        switch (kind) {
        case Hour:
            hour = value.toInt();
            break;
        case Minute:
            minute = value.toInt();
            break;
        case Second:
            second = value.toInt();
            break;
        // Only the AM/PM column reaches this branch. Its decoded value is read as text and
        // compared with the PM text below.
        default:
            amPm = value.toString();
            break;
        }
    }
    if (m_amPmFormat) {
        // Worked cases: 3 with PM becomes 15, and 12 with PM stays 12. 12 with AM becomes 0,
        // midnight, and other AM hours are kept.
        if (amPm == AMPMFormatter::pmText())
            hour = hour == 12 ? 12 : hour + 12;
        else if (hour == 12)
            hour = 0;
    }
    onPanelConfirmed(QTime(hour, minute, second));
}

void TimePicker::reset()
{
    // Clearing goes around onPanelConfirmed, which rejects invalid times, so no timeChanged is
    // emitted here.
    m_time = QTime();
    updateButtonValues();
}

} // namespace FluentQt

#include "moc_timepicker.cpp"
