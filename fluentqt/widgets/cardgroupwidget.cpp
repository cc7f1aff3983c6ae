/*
 * A two-line row: a body-styled title above a caption-styled content text. Title and content are
 * read from and written straight to the two labels, so the labels hold the only copy of each text.
 */
#include "fluentqt/widgets/cardgroupwidget.h"

#include "fluentqt/widgets/bodylabel.h"
#include "fluentqt/widgets/captionlabel.h"

#include <QVBoxLayout>

namespace FluentQt {

CardGroupWidget::CardGroupWidget(QWidget *parent)
    : QWidget(parent)
{
    m_titleLabel = new BodyLabel(this);
    m_contentLabel = new CaptionLabel(this);
    auto *layout = new QVBoxLayout(this);
    // 24 px at the sides, 10 px above and below, and no gap between the two lines.
    layout->setContentsMargins(24, 10, 24, 10);
    layout->setSpacing(0);
    layout->addWidget(m_titleLabel);
    layout->addWidget(m_contentLabel);
}

QString CardGroupWidget::title() const
{
    return m_titleLabel->text();
}

QString CardGroupWidget::content() const
{
    return m_contentLabel->text();
}

void CardGroupWidget::setTitle(const QString &title)
{
    m_titleLabel->setText(title);
}

void CardGroupWidget::setContent(const QString &content)
{
    m_contentLabel->setText(content);
}

} // namespace FluentQt

#include "moc_cardgroupwidget.cpp"
