/*
 * Sets up a card with a vertical layout, 16 px margins and 8 px spacing, and paints it only
 * through the base card's paintSimpleCard.
 */
#include "fluentqt/widgets/simplecardwidget.h"

#include "fluentqt/foundation/stylesheet.h"

#include <QVBoxLayout>

namespace FluentQt {

SimpleCardWidget::SimpleCardWidget(QWidget *parent)
    : CardWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(8);
    setStyleName(this, QStringLiteral("SimpleCardWidget"));
}

void SimpleCardWidget::paintEvent(QPaintEvent *)
{
    paintSimpleCard();
}

} // namespace FluentQt

#include "moc_simplecardwidget.cpp"
