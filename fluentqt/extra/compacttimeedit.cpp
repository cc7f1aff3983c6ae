/*
 * Wraps QTimeEdit with a SpinBoxBase helper that holds the compact behaviour: error state, symbol
 * visibility, focus line, context menu and step flyout. Each method forwards to the helper.
 * setError emits errorChanged only when the helper reports that the state changed.
 */
#include "fluentqt/extra/compacttimeedit.h"

#include "fluentqt/extra/spinboxbase.h"
#include "fluentqt/foundation/stylesheet.h"

#include <QContextMenuEvent>

namespace FluentQt {

CompactTimeEdit::CompactTimeEdit(QWidget *parent)
    : QTimeEdit(parent)
    , m_base(std::make_unique<SpinBoxBase>(this, true))
{
    setStyleName(this, QStringLiteral("CompactTimeEdit"));
}

CompactTimeEdit::~CompactTimeEdit() = default;

bool CompactTimeEdit::isError() const
{
    return m_base->isError();
}

bool CompactTimeEdit::isSymbolVisible() const
{
    return m_base->isSymbolVisible();
}

void CompactTimeEdit::setError(bool error)
{
    if (m_base->setError(error))
        emit errorChanged(error);
}

void CompactTimeEdit::setSymbolVisible(bool visible)
{
    m_base->setSymbolVisible(visible);
}

void CompactTimeEdit::paintEvent(QPaintEvent *event)
{
    QDateTimeEdit::paintEvent(event);
    // The focus line is painted after the base paint, so it lies on top.
    m_base->paintFocusLine();
}

void CompactTimeEdit::contextMenuEvent(QContextMenuEvent *event)
{
    m_base->showContextMenu(event->pos());
    // Accepting the event keeps it from propagating to the parent widget once the helper's menu
    // has been shown.
    event->accept();
}

void CompactTimeEdit::focusInEvent(QFocusEvent *event)
{
    QTimeEdit::focusInEvent(event);
    // Tabbing into the editor offers its step buttons.
    m_base->showFlyout();
}

} // namespace FluentQt

#include "moc_compacttimeedit.cpp"
