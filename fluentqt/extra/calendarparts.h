#pragma once

#include "fluentqt/foundation/fluenticon.h"

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>

class QAbstractButton;
class QLabel;
class QPushButton;
class QToolButton;
class QWidget;

namespace FluentQt {

// Pieces the two calendar views share.

// The long or short stand-alone month name, else the plain one.
QString calendarMonthName(const QLocale &locale, int month, QLocale::FormatType format);
// The Monday on or before the first day of the month, the first cell of a six-week grid.
QDate calendarFirstCell(const QDate &month);
// The first year of the decade holding the year.
int calendarDecadeOf(int year);
// Sets the button's marks and re-polishes it so the template sees them.
void markCalendarItem(QAbstractButton *button, const char *rangeProperty, bool outside, bool today, bool selected);
// A header button: pointing hand, auto-raise, 32 x 34, the flag property true, a Fluent icon.
QToolButton *makeCalendarNavigationButton(QWidget *parent, const QString &name, FluentIcon icon, const char *flag);
// A flat grid button of the given size and name with the flag properties set.
QPushButton *makeCalendarItemButton(QWidget *parent, const QString &name, int size, const QList<const char *> &flags);
// The row of weekday abbreviations, Monday first; labelFlag (may be null) is set on each label.
QWidget *makeWeekDayGroup(QWidget *parent, QList<QLabel *> *labels, const char *labelFlag);

} // namespace FluentQt
