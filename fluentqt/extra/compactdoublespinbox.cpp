/*
 * Wraps QDoubleSpinBox with a SpinBoxBase helper that holds the compact behaviour: error state,
 * symbol visibility, focus line, context menu and step flyout. Each method forwards to the helper.
 * setError emits errorChanged only when the helper reports that the state changed.
 */
#include "fluentqt/extra/compactdoublespinbox.h"

#include "fluentqt/extra/spinboxbase.h"
#include "fluentqt/foundation/stylesheet.h"

#include <QContextMenuEvent>

namespace FluentQt {

CompactDoubleSpinBox::CompactDoubleSpinBox(QWidget *parent)
    : QDoubleSpinBox(parent)
    , m_base(std::make_unique<SpinBoxBase>(this, true))
{
    setStyleName(this, QStringLiteral("CompactDoubleSpinBox"));
}

CompactDoubleSpinBox::~CompactDoubleSpinBox() = default;

bool CompactDoubleSpinBox::isError() const
{
    return m_base->isError();
}

bool CompactDoubleSpinBox::isSymbolVisible() const
{
    return m_base->isSymbolVisible();
}

void CompactDoubleSpinBox::setError(bool error)
{
    if (m_base->setError(error))
        emit errorChanged(error);
}

void CompactDoubleSpinBox::setSymbolVisible(bool visible)
{
    m_base->setSymbolVisible(visible);
}

void CompactDoubleSpinBox::paintEvent(QPaintEvent *event)
{
    // The focus line is painted after the base spin box paint, so it lies on top.
    QAbstractSpinBox::paintEvent(event);
    m_base->paintFocusLine();
}

void CompactDoubleSpinBox::contextMenuEvent(QContextMenuEvent *event)
{
    m_base->showContextMenu(event->pos());
    // Accepting the event keeps it from propagating to the parent widget once the helper's menu
    // has been shown.
    event->accept();
}

void CompactDoubleSpinBox::focusInEvent(QFocusEvent *event)
{
    QDoubleSpinBox::focusInEvent(event);
    // Tabbing into the editor offers its step buttons.
    m_base->showFlyout();
}

} // namespace FluentQt

#include "moc_compactdoublespinbox.cpp"
