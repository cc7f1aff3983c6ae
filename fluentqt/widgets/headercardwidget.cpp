/*
 * Builds the header card. The base card's vertical layout receives, from top to bottom, a fixed 48
 * px header holding a bold title label, a separator, and a content view. The title is read and
 * written through the label, which is held by QPointer.
 */
#include "fluentqt/widgets/headercardwidget.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/cardseparator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace FluentQt {

HeaderCardWidget::HeaderCardWidget(QWidget *parent)
    : SimpleCardWidget(parent)
{
    // The cast result is used without a check, so the base card must already own a QVBoxLayout.
    auto *cardLayout = qobject_cast<QVBoxLayout *>(layout());
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->setSpacing(0);

    m_headerView = new QWidget(this);
    m_headerView->setFixedHeight(48);
    m_headerView->setObjectName(QStringLiteral("headerView"));
    m_headerLayout = new QHBoxLayout(m_headerView);
    m_headerLayout->setContentsMargins(24, 0, 16, 0);

    m_headerLabel = new QLabel(m_headerView);
    m_headerLabel->setObjectName(QStringLiteral("headerLabel"));
    QFont f = m_headerLabel->font();
    f.setPointSize(15);
    f.setWeight(QFont::DemiBold);
    m_headerLabel->setFont(f);
    m_headerLayout->addWidget(m_headerLabel);

    m_separator = new CardSeparator(this);
    m_view = new QWidget(this);
    m_view->setObjectName(QStringLiteral("view"));
    m_viewLayout = new QHBoxLayout(m_view);
    m_viewLayout->setContentsMargins(24, 24, 24, 24);

    // The order of these calls is the visual order, from top to bottom.
    cardLayout->addWidget(m_headerView);
    cardLayout->addWidget(m_separator);
    cardLayout->addWidget(m_view);
    setStyleName(this, QStringLiteral("HeaderCardWidget"));
}

HeaderCardWidget::HeaderCardWidget(const QString &title, QWidget *parent)
    : HeaderCardWidget(parent)
{
    setTitle(title);
}

QString HeaderCardWidget::title() const
{
    // The QPointer reads null if the label has been deleted; the title is then empty and setTitle
    // does nothing.
    return m_headerLabel ? m_headerLabel->text() : QString();
}

void HeaderCardWidget::setTitle(const QString &title)
{
    if (m_headerLabel)
        m_headerLabel->setText(title);
}

} // namespace FluentQt

#include "moc_headercardwidget.cpp"
