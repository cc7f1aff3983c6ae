/*
 * Supplies the date arithmetic and widget factories the calendar code builds on. Each factory
 * creates its widget as a child of the given parent, so Qt's parent ownership frees it. Item state
 * is carried by dynamic properties that markCalendarItem sets and then applies by re-polishing, so
 * style-sheet rules can select on them.
 */
#include "fluentqt/extra/calendarparts.h"

#include "fluentqt/foundation/stylesheet.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace FluentQt {

QString calendarMonthName(const QLocale &locale, int month, QLocale::FormatType format)
{
    const QString name = locale.standaloneMonthName(month, format);
    // An empty stand-alone name falls back to monthName, so a button or title is not left blank by
    // it.
    return name.isEmpty() ? locale.monthName(month, format) : name;
}

QDate calendarFirstCell(const QDate &month)
{
    // Expects the first day of a month. dayOfWeek is 1 for Monday, so the date steps back
    // dayOfWeek - 1 days: 1 March 2024, a Friday (5), gives Monday 26 February.
    return month.addDays(-(month.dayOfWeek() - 1));
}

int calendarDecadeOf(int year)
{
    // Rounds down to a multiple of ten: 2029 gives 2020 and 2030 gives 2030.
    return year - year % 10;
}

void markCalendarItem(QAbstractButton *button, const char *rangeProperty, bool outside, bool today, bool selected)
{
    button->setProperty(rangeProperty, outside);
    button->setProperty("today", today);
    button->setProperty("selected", selected);
    // A changed dynamic property alone does not restyle a widget under a style sheet, hence the
    // re-polish once all three are set.
    repolishWidget(button);
}

QToolButton *makeCalendarNavigationButton(QWidget *parent, const QString &name, FluentIcon icon, const char *flag)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setAutoRaise(true);
    button->setFixedSize(32, 34);
    button->setProperty(flag, true);
    button->setIcon(fluentIcon(icon));
    return button;
}

QPushButton *makeCalendarItemButton(QWidget *parent, const QString &name, int size, const QList<const char *> &flags)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(size, size);
    for (const char *flag : flags)
        button->setProperty(flag, true);
    return button;
}

QWidget *makeWeekDayGroup(QWidget *parent, QList<QLabel *> *labels, const char *labelFlag)
{
    // QT_TRANSLATE_NOOP only marks the texts for extraction; the lookup happens in the loop under
    // the same context.
    static const char *const days[] = {QT_TRANSLATE_NOOP("FluentQt::CalendarView", "Mo"),
                                       QT_TRANSLATE_NOOP("FluentQt::CalendarView", "Tu"),
                                       QT_TRANSLATE_NOOP("FluentQt::CalendarView", "We"),
                                       QT_TRANSLATE_NOOP("FluentQt::CalendarView", "Th"),
                                       QT_TRANSLATE_NOOP("FluentQt::CalendarView", "Fr"),
                                       QT_TRANSLATE_NOOP("FluentQt::CalendarView", "Sa"),
                                       QT_TRANSLATE_NOOP("FluentQt::CalendarView", "Su")};
    auto *group = new QWidget(parent);
    group->setObjectName(QStringLiteral("weekDayGroup"));
    auto *layout = new QHBoxLayout(group);
    layout->setContentsMargins(3, 12, 3, 12);
    layout->setSpacing(0);
    for (const char *day : days) {
        auto *label = new QLabel(QCoreApplication::translate("FluentQt::CalendarView", day), group);
        label->setObjectName(QStringLiteral("weekDayLabel"));
        label->setAlignment(Qt::AlignCenter);
        if (labelFlag)
            label->setProperty(labelFlag, true);
        // Stretch 1 on every label shares the width evenly across the seven columns.
        layout->addWidget(label, 1, Qt::AlignHCenter);
        // The caller's list receives the labels in Monday to Sunday order, after anything it
        // already holds.
        labels->append(label);
    }
    return group;
}

} // namespace FluentQt
