/*
 * Wraps QDateEdit with a SpinBoxBase helper that holds the error and symbol state, draws a focus
 * line and supplies the context menu. Each public accessor and slot here forwards to that helper.
 */
#include "fluentqt/extra/dateedit.h"

#include "fluentqt/extra/spinboxbase.h"
#include "fluentqt/foundation/stylesheet.h"

#include <QContextMenuEvent>

namespace FluentQt {

DateEdit::DateEdit(QWidget *parent)
    : QDateEdit(parent)
    , m_base(std::make_unique<SpinBoxBase>(this, false))
{
    setStyleName(this, QStringLiteral("DateEdit"));
}

DateEdit::~DateEdit() = default;

bool DateEdit::isError() const
{
    return m_base->isError();
}

bool DateEdit::isSymbolVisible() const
{
    return m_base->isSymbolVisible();
}

void DateEdit::setError(bool error)
{
    // The notify signal fires only when the helper's setError returns true, so repeated calls with
    // the same value stay silent.
    if (m_base->setError(error))
        emit errorChanged(error);
}

void DateEdit::setSymbolVisible(bool visible)
{
    m_base->setSymbolVisible(visible);
}

void DateEdit::paintEvent(QPaintEvent *event)
{
    // The standard editor is painted first so the focus line lands on top of it.
    QDateTimeEdit::paintEvent(event);
    m_base->paintFocusLine();
}

void DateEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // The default editor menu is never shown; accepting the event stops it from reaching the
    // parent.
    m_base->showContextMenu(event->pos());
    event->accept();
}

} // namespace FluentQt

#include "moc_dateedit.cpp"
