/*
 * Declares a QFrame calendar whose selected date, locale, reset option and scroll position are
 * driven through public slots, with private build and refresh helpers behind them. The date
 * property reads m_selectedDate and writes through setDate, and changes are reported by the
 * dateChanged signal. The const getters expose internal widgets and state, such as the stacked
 * widget, the three grids and the button lists, and return the lists by value. The refresh helpers
 * come one per page plus refreshAll, and scrolling goes through scrollUp, scrollDown and scrollBy.
 */
#pragma once

#include <QDate>
#include <QFrame>
#include <QList>
#include <QLocale>

// The header only holds pointers to these widget types, so forward declarations are enough and
// their headers stay out of every includer.
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace FluentQt {

// A month calendar with a day, a month and a year page; as a pop-up it closes after a pick,
// embedded it hides. Scrolling slides the page's grid in from the direction of travel.
class CalendarView : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(QDate date READ date WRITE setDate)
    Q_PROPERTY(bool resetEnabled READ isResetEnabled WRITE setResetEnabled)

public:
    explicit CalendarView(QWidget *parent = nullptr);
    CalendarView(QWidget *parent, bool isPopup);

    QDate date() const { return m_selectedDate; }
    bool isResetEnabled() const;
    bool isPopup() const { return m_isPopup; }
    int viewMode() const { return m_viewMode; }
    QDate shownMonth() const { return m_shownMonth; }
    QDate shownYear() const { return m_shownYear; }
    int decadeStart() const { return m_decadeStart; }
    bool isAnimating() const { return m_animating; }
    // Returned by value, so the caller gets its own copy of the date list and cannot change the
    // view's state through it.
    QList<QDate> dayDates() const { return m_dayDates; }
    QLocale calendarLocale() const { return m_locale; }

    QStackedWidget *stackedWidget() const { return m_stack; }
    QWidget *dayGrid() const { return m_dayGrid; }
    QWidget *monthGrid() const { return m_monthGrid; }
    QWidget *yearGrid() const { return m_yearGrid; }
    QList<QLabel *> weekDayLabels() const { return m_weekDayLabels; }
    // The list is a copy, but its pointers are the view's live buttons, so changes made through
    // them show on screen.
    QList<QPushButton *> dayButtons() const { return m_dayButtons; }
    QList<QPushButton *> monthButtons() const { return m_monthButtons; }
    QList<QPushButton *> yearButtons() const { return m_yearButtons; }
    QPushButton *titleButton() const { return m_titleButton; }
    QToolButton *resetButton() const { return m_resetButton; }
    QToolButton *upButton() const { return m_upButton; }
    QToolButton *downButton() const { return m_downButton; }

signals:
    void resetted();
    void titleClicked();
    void dateChanged(const QDate &date);

public slots:
    void setDate(const QDate &date);
    void setLocale(const QLocale &locale);
    void setResetEnabled(bool enabled);
    void reset();
    void scrollUp();
    void scrollDown();
    void scrollToDate(const QDate &date);

protected:
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void buildHeader(QVBoxLayout *mainLayout);
    QWidget *buildDayPage();
    // The grid pointer and button list are taken by reference, so one call fills in the caller's
    // member pair, such as the month grid and its buttons.
    QWidget *buildItemPage(QWidget *&grid, QList<QPushButton *> &buttons, const QString &name, const char *kind);
    void refreshDayPage();
    void refreshMonthPage();
    void refreshYearPage();
    void refreshAll();
    void onTitleClicked();
    void onDayClicked(int index);
    void onMonthClicked(int index);
    void onYearClicked(int index);
    void scrollBy(int step);
    void finish();

    QLocale m_locale;
    QDate m_shownMonth;
    QDate m_shownYear;
    // Unlike the shown month and year, which are QDate values, the decade start is kept as a plain
    // int.
    int m_decadeStart = 0;
    QDate m_selectedDate;
    int m_viewMode = 0;
    // Defaults to true until a constructor sets it; the header does not show what the one-argument
    // constructor passes.
    bool m_isPopup = true;
    QList<QDate> m_dayDates;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_dayPage = nullptr;
    QWidget *m_monthPage = nullptr;
    QWidget *m_yearPage = nullptr;
    QWidget *m_dayGrid = nullptr;
    QWidget *m_monthGrid = nullptr;
    QWidget *m_yearGrid = nullptr;
    QList<QLabel *> m_weekDayLabels;
    QList<QPushButton *> m_dayButtons;
    QList<QPushButton *> m_monthButtons;
    QList<QPushButton *> m_yearButtons;
    QPushButton *m_titleButton = nullptr;
    QToolButton *m_resetButton = nullptr;
    QToolButton *m_upButton = nullptr;
    QToolButton *m_downButton = nullptr;
    // Read through isAnimating while a grid slides in after a scroll.
    bool m_animating = false;
};

} // namespace FluentQt
