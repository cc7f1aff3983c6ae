/*
 * Builds the group card: a vertical layout with no margins and no spacing, nested in the header
 * card's view layout, whose own margins are cleared so rows reach the card edges.
 */
#include "fluentqt/widgets/groupheadercardwidget.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace FluentQt {

GroupHeaderCardWidget::GroupHeaderCardWidget(QWidget *parent)
    : HeaderCardWidget(parent)
{
    m_groupLayout = new QVBoxLayout();
    m_groupLayout->setSpacing(0);
    m_groupLayout->setContentsMargins(0, 0, 0, 0);
    viewLayout()->setContentsMargins(0, 0, 0, 0);
    viewLayout()->addLayout(m_groupLayout);
}

} // namespace FluentQt

#include "moc_groupheadercardwidget.cpp"
