/*
 * Declares the flyout calendar's interface: the selected date and the reset option as Qt
 * properties, read access to the shown month, year and decade start, and accessors for every page,
 * title, navigation and item button. Page values index the per-page arrays. The resetted and
 * dateChanged signals carry the outcome of the user's choice.
 */
#pragma once

#include "fluentqt/extra/flyoutviewbase.h"

#include <QDate>
#include <QList>

class QFrame;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace FluentQt {

// A calendar for a flyout: day, month and year pages that switch at once. It closes itself
// after every pick and every reset, which fades its flyout out.
class FastCalendarView : public FlyoutViewBase
{
    Q_OBJECT
    Q_PROPERTY(QDate date READ date WRITE setDate)
    Q_PROPERTY(bool resetEnabled READ isResetEnabled WRITE setResetEnabled)

public:
    // Values 0 to 2 index every per-page array below, so they must stay contiguous.
    enum Page { DayPage = 0, MonthPage = 1, YearPage = 2 };

    explicit FastCalendarView(QWidget *parent = nullptr);

    QDate date() const { return m_selectedDate; }
    bool isResetEnabled() const { return m_resetEnabled; }
    QDate shownMonth() const { return m_shownMonth; }
    QDate shownYear() const { return m_shownYear; }
    int decadeStart() const { return m_decadeStart; }

    QStackedWidget *stackedWidget() const { return m_stack; }
    // The argument is used directly as an array index, so it must be one of the three Page values.
    QFrame *page(Page page) const { return m_pages[page]; }
    QPushButton *titleButton(Page page) const { return m_titleButtons[page]; }
    QToolButton *resetButton(Page page) const { return m_resetButtons[page]; }
    QToolButton *upButton(Page page) const { return m_upButtons[page]; }
    QToolButton *downButton(Page page) const { return m_downButtons[page]; }
    QList<QPushButton *> dayButtons() const { return m_dayButtons; }
    QList<QPushButton *> monthButtons() const { return m_monthButtons; }
    QList<QPushButton *> yearButtons() const { return m_yearButtons; }

signals:
    void resetted();
    void dateChanged(const QDate &date);

public slots:
    void setDate(const QDate &date);
    void setResetEnabled(bool enabled);

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QFrame *buildPage(Page page, const QString &name);
    QVBoxLayout *pageContent(Page page) const;
    QWidget *buildGrid(QWidget *parent, const QString &name, int margin, const QString &buttonName, int size,
                       int count, QList<QPushButton *> &buttons);
    QDate baseMonth() const;
    void refreshDayPage();
    void refreshMonthPage();
    void refreshYearPage();
    void refreshAll();
    void showPage(Page page);
    void step(Page page, int delta);
    void onItemClicked(Page page, int index);
    void onReset();

    QStackedWidget *m_stack = nullptr;
    QFrame *m_pages[3] = {};
    QPushButton *m_titleButtons[3] = {};
    QToolButton *m_resetButtons[3] = {};
    QToolButton *m_upButtons[3] = {};
    QToolButton *m_downButtons[3] = {};
    QVBoxLayout *m_contents[3] = {};
    QList<QPushButton *> m_dayButtons;
    QList<QPushButton *> m_monthButtons;
    QList<QPushButton *> m_yearButtons;
    QVBoxLayout *m_mainLayout = nullptr;
    // The first of a month whenever the view sets it.
    QDate m_shownMonth;
    // January 1 of the year the month page shows.
    QDate m_shownYear;
    // First year of the shown decade; values below 1 mean not yet set.
    int m_decadeStart = 0;
    QDate m_selectedDate;
    // False by default, so the reset buttons start hidden.
    bool m_resetEnabled = false;
};

} // namespace FluentQt
