/*
 * Wraps QDateEdit with a SpinBoxBase helper that holds the compact behaviour: error state, symbol
 * visibility, focus line, context menu and step flyout. Each method forwards to the helper.
 * setError emits errorChanged only when the helper reports that the state changed.
 */
#include "fluentqt/extra/compactdateedit.h"

#include "fluentqt/extra/spinboxbase.h"
#include "fluentqt/foundation/stylesheet.h"

#include <QContextMenuEvent>

namespace FluentQt {

CompactDateEdit::CompactDateEdit(QWidget *parent)
    : QDateEdit(parent)
    , m_base(std::make_unique<SpinBoxBase>(this, true))
{
    setStyleName(this, QStringLiteral("CompactDateEdit"));
}

CompactDateEdit::~CompactDateEdit() = default;

bool CompactDateEdit::isError() const
{
    return m_base->isError();
}

bool CompactDateEdit::isSymbolVisible() const
{
    return m_base->isSymbolVisible();
}

void CompactDateEdit::setError(bool error)
{
    if (m_base->setError(error))
        emit errorChanged(error);
}

void CompactDateEdit::setSymbolVisible(bool visible)
{
    m_base->setSymbolVisible(visible);
}

void CompactDateEdit::paintEvent(QPaintEvent *event)
{
    // The focus line is painted after the base paint, so it lies on top.
    QDateTimeEdit::paintEvent(event);
    m_base->paintFocusLine();
}

void CompactDateEdit::contextMenuEvent(QContextMenuEvent *event)
{
    m_base->showContextMenu(event->pos());
    // Accepting the event keeps it from propagating to the parent widget once the helper's menu
    // has been shown.
    event->accept();
}

void CompactDateEdit::focusInEvent(QFocusEvent *event)
{
    QDateEdit::focusInEvent(event);
    // Tabbing into the editor offers its step buttons.
    m_base->showFlyout();
}

} // namespace FluentQt

#include "moc_compactdateedit.cpp"
