/*
 * Base for flyout content: tags the frame with the style name FlyoutViewBase and gives addWidget
 * an empty default for subclasses.
 */
#include "fluentqt/extra/flyoutviewbase.h"

#include "fluentqt/foundation/stylesheet.h"

namespace FluentQt {

FlyoutViewBase::FlyoutViewBase(QWidget *parent)
    : QFrame(parent)
{
    setStyleName(this, QStringLiteral("FlyoutViewBase"));
}

void FlyoutViewBase::addWidget(QWidget *widget, int stretch, Qt::Alignment alignment)
{
    Q_UNUSED(widget)
    Q_UNUSED(stretch)
    Q_UNUSED(alignment)
}

} // namespace FluentQt

#include "moc_flyoutviewbase.cpp"
