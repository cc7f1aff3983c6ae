/*
 * Gives QDateTimeEdit the shared spin-box behaviour: a SpinBoxBase helper stores the error and
 * symbol flags, paints a focus line and opens its own context menu. This class only routes calls
 * and events to it.
 */
#include "fluentqt/extra/datetimeedit.h"

#include "fluentqt/extra/spinboxbase.h"
#include "fluentqt/foundation/stylesheet.h"

#include <QContextMenuEvent>

namespace FluentQt {

DateTimeEdit::DateTimeEdit(QWidget *parent)
    : QDateTimeEdit(parent)
    , m_base(std::make_unique<SpinBoxBase>(this, false))
{
    setStyleName(this, QStringLiteral("DateTimeEdit"));
}

DateTimeEdit::~DateTimeEdit() = default;

bool DateTimeEdit::isError() const
{
    return m_base->isError();
}

bool DateTimeEdit::isSymbolVisible() const
{
    return m_base->isSymbolVisible();
}

void DateTimeEdit::setError(bool error)
{
    // errorChanged follows the helper's return value, so it is emitted only when
    // SpinBoxBase::setError returns true.
    if (m_base->setError(error))
        emit errorChanged(error);
}

void DateTimeEdit::setSymbolVisible(bool visible)
{
    m_base->setSymbolVisible(visible);
}

void DateTimeEdit::paintEvent(QPaintEvent *event)
{
    // The base editor paints first, then the focus line is drawn over it.
    QDateTimeEdit::paintEvent(event);
    m_base->paintFocusLine();
}

void DateTimeEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // Replaces the stock menu of QDateTimeEdit; the accepted event goes no further up the widget
    // tree.
    m_base->showContextMenu(event->pos());
    event->accept();
}

} // namespace FluentQt

#include "moc_datetimeedit.cpp"
