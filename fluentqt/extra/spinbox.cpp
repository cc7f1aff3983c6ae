/*
 * Wraps QSpinBox with a non-compact SpinBoxBase helper that provides the up and down buttons, the
 * error state, the focus line and the context menu. SpinBox passes its API on to the helper and
 * draws the focus line after the base paint.
 */
#include "fluentqt/extra/spinbox.h"

#include "fluentqt/extra/spinboxbase.h"
#include "fluentqt/foundation/stylesheet.h"

#include <QContextMenuEvent>

namespace FluentQt {

SpinBox::SpinBox(QWidget *parent)
    : QSpinBox(parent)
    , m_base(std::make_unique<SpinBoxBase>(this, false))
{
    setStyleName(this, QStringLiteral("SpinBox"));
}

SpinBox::~SpinBox() = default;

bool SpinBox::isError() const
{
    return m_base->isError();
}

bool SpinBox::isSymbolVisible() const
{
    return m_base->isSymbolVisible();
}

void SpinBox::setError(bool error)
{
    // errorChanged is emitted only when the helper reports a real change.
    if (m_base->setError(error))
        emit errorChanged(error);
}

void SpinBox::setSymbolVisible(bool visible)
{
    m_base->setSymbolVisible(visible);
}

void SpinBox::paintEvent(QPaintEvent *event)
{
    // The focus line is painted over the finished frame.
    QAbstractSpinBox::paintEvent(event);
    m_base->paintFocusLine();
}

void SpinBox::contextMenuEvent(QContextMenuEvent *event)
{
    // The position is local to the spin box; the helper maps it to global coordinates.
    m_base->showContextMenu(event->pos());
    event->accept();
}

} // namespace FluentQt

#include "moc_spinbox.cpp"
