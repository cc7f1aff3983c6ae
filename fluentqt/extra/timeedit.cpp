/*
 * A time edit that leaves the editing to QTimeEdit and passes error state, the symbol flag,
 * focus-line painting and its context menu to a SpinBoxBase helper it owns. setError emits
 * errorChanged only when the helper reports that the state really changed.
 */
#include "fluentqt/extra/timeedit.h"

#include "fluentqt/extra/spinboxbase.h"
#include "fluentqt/foundation/stylesheet.h"

#include <QContextMenuEvent>

namespace FluentQt {

TimeEdit::TimeEdit(QWidget *parent)
    : QTimeEdit(parent)
    , m_base(std::make_unique<SpinBoxBase>(this, false))
{
    setStyleName(this, QStringLiteral("TimeEdit"));
}

TimeEdit::~TimeEdit() = default;

bool TimeEdit::isError() const
{
    return m_base->isError();
}

bool TimeEdit::isSymbolVisible() const
{
    return m_base->isSymbolVisible();
}

void TimeEdit::setError(bool error)
{
    if (m_base->setError(error))
        emit errorChanged(error);
}

void TimeEdit::setSymbolVisible(bool visible)
{
    m_base->setSymbolVisible(visible);
}

void TimeEdit::paintEvent(QPaintEvent *event)
{
    // The base frame is painted first so the focus line drawn next lies on top of it.
    QDateTimeEdit::paintEvent(event);
    m_base->paintFocusLine();
}

void TimeEdit::contextMenuEvent(QContextMenuEvent *event)
{
    m_base->showContextMenu(event->pos());
    // Accepting the event keeps it from reaching the parent widget after the helper's menu has
    // handled it.
    event->accept();
}

} // namespace FluentQt

#include "moc_timeedit.cpp"
