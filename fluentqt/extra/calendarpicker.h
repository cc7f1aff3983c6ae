#pragma once

#include <QDate>
#include <QPushButton>
#include <QString>

namespace FluentQt {

class CalendarView;

// Shows a calendar view as a pop-up at global point p: kept inside the available area of the
// screen at p, sliding 8 px down and fading in when animated.
void showCalendarPopupView(CalendarView *view, const QPoint &pos, bool animate);

// A date field as a button: the chosen date or "Pick a date", with a calendar icon; a click
// opens a calendar pop-up below it.
class CalendarPicker : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(QDate date READ date WRITE onPopupDateSelected)
    Q_PROPERTY(bool resetEnabled READ isResetEnabled WRITE setResetEnabled)

public:
    explicit CalendarPicker(QWidget *parent = nullptr);

    QDate date() const { return m_date; }
    QString dateFormat() const { return m_dateFormat; }
    bool isResetEnabled() const { return m_resetEnabled; }
    void setResetEnabled(bool enabled) { m_resetEnabled = enabled; }

signals:
    void dateChanged(const QDate &date);

public slots:
    virtual void showCalendarPopup();
    void onPopupDateSelected(const QDate &date);
    void onPopupReset();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QDate m_date;
    QString m_dateFormat;
    bool m_resetEnabled = false;
};

} // namespace FluentQt
