/*
 * Adds the shared spin-box look to QDoubleSpinBox. A SpinBoxBase helper, created with the widget
 * and owned through unique_ptr, keeps the error and symbol flags, draws the focus line and shows
 * the context menu. Every member here forwards to it.
 */
#include "fluentqt/extra/doublespinbox.h"

#include "fluentqt/extra/spinboxbase.h"
#include "fluentqt/foundation/stylesheet.h"

#include <QContextMenuEvent>

namespace FluentQt {

DoubleSpinBox::DoubleSpinBox(QWidget *parent)
    : QDoubleSpinBox(parent)
    , m_base(std::make_unique<SpinBoxBase>(this, false))
{
    setStyleName(this, QStringLiteral("DoubleSpinBox"));
}

DoubleSpinBox::~DoubleSpinBox() = default;

bool DoubleSpinBox::isError() const
{
    return m_base->isError();
}

bool DoubleSpinBox::isSymbolVisible() const
{
    return m_base->isSymbolVisible();
}

void DoubleSpinBox::setError(bool error)
{
    // The signal depends on SpinBoxBase::setError returning true, so setting the same value again
    // emits nothing.
    if (m_base->setError(error))
        emit errorChanged(error);
}

void DoubleSpinBox::setSymbolVisible(bool visible)
{
    m_base->setSymbolVisible(visible);
}

void DoubleSpinBox::paintEvent(QPaintEvent *event)
{
    // Calls QAbstractSpinBox's painter directly, then overlays the focus line.
    QAbstractSpinBox::paintEvent(event);
    m_base->paintFocusLine();
}

void DoubleSpinBox::contextMenuEvent(QContextMenuEvent *event)
{
    m_base->showContextMenu(event->pos());
    // Accepted after the helper's menu is shown, so neither the default menu nor the parent sees
    // this event.
    event->accept();
}

} // namespace FluentQt

#include "moc_doublespinbox.cpp"
