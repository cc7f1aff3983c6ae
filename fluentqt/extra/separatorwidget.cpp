#include "fluentqt/extra/separatorwidget.h"

#include "fluentqt/foundation/stylesheet.h"

namespace FluentQt {

SeparatorWidget::SeparatorWidget(Qt::Orientation orientation, QWidget *parent)
    : QWidget(parent)
    , m_orientation(orientation)
{
    if (orientation == Qt::Horizontal)
        setFixedHeight(1);
    else
        setFixedWidth(1);
    // A plain widget paints a template background only when asked to.
    setAttribute(Qt::WA_StyledBackground);
    setProperty("pickerSeparator", true);
    setStyleName(this, QStringLiteral("SeparatorWidget"));
    setStyleSource(this, StyleSourceId::TimePicker);
}

} // namespace FluentQt

#include "moc_separatorwidget.cpp"
