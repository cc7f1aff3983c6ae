/*
 * Lays out one row: an icon, a title above an optional content line, stretch, then an optional
 * caller-supplied widget at the right edge. The setters hide parts with nothing to show: empty
 * content hides its label, and a null icon hides the icon widget. The constructor applies icon
 * size, icon, title and content through those same setters, so it behaves like later calls.
 */
#include "fluentqt/extra/groupwidget.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/iconwidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace FluentQt {

GroupWidget::GroupWidget(const QIcon &icon, const QString &title, const QString &content, QWidget *widget,
                         QWidget *parent)
    : QWidget(parent)
{
    m_iconWidget = new IconWidget(this);
    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_contentLabel = new QLabel(this);
    m_contentLabel->setObjectName(QStringLiteral("contentLabel"));

    m_hBoxLayout = new QHBoxLayout(this);
    m_hBoxLayout->setContentsMargins(48, 12, 48, 12);
    m_hBoxLayout->setSpacing(0);
    auto *textLayout = new QVBoxLayout;
    textLayout->setContentsMargins(0, 0, 0, 0);
    textLayout->setSpacing(0);
    textLayout->addWidget(m_titleLabel, 0, Qt::AlignLeft);
    textLayout->addWidget(m_contentLabel, 0, Qt::AlignLeft);
    m_hBoxLayout->addWidget(m_iconWidget, 0, Qt::AlignVCenter);
    m_hBoxLayout->addSpacing(16);
    m_hBoxLayout->addLayout(textLayout);
    m_hBoxLayout->addStretch(1);
    // A null widget leaves only icon and text; a given widget is reparented into this row by the
    // layout.
    if (widget)
        m_hBoxLayout->addWidget(widget, 0, Qt::AlignRight | Qt::AlignVCenter);

    setStyleName(this, QStringLiteral("GroupWidget"));
    // The size is set before the icon so the icon widget already has its fixed 16×16 box.
    setIconSize(QSize(16, 16));
    setIcon(icon);
    setTitle(title);
    setContent(content);
}

QString GroupWidget::title() const
{
    return m_titleLabel ? m_titleLabel->text() : QString();
}

QString GroupWidget::content() const
{
    return m_contentLabel ? m_contentLabel->text() : QString();
}

void GroupWidget::setTitle(const QString &title)
{
    if (m_titleLabel)
        m_titleLabel->setText(title);
}

void GroupWidget::setContent(const QString &content)
{
    if (!m_contentLabel)
        return;
    m_contentLabel->setText(content);
    // An empty string hides the label so the title stands alone; any text shows it again.
    m_contentLabel->setVisible(!content.isEmpty());
}

void GroupWidget::setIcon(const QIcon &icon)
{
    if (!m_iconWidget)
        return;
    m_iconWidget->setIcon(icon);
    // A null icon hides the icon widget, though its layout spacing of 16 remains.
    m_iconWidget->setHidden(icon.isNull());
}

void GroupWidget::setIcon(FluentIcon icon)
{
    // Resolves the enum through fluentIcon with Theme::Auto, then follows the QIcon overload,
    // including hiding on a null icon.
    setIcon(fluentIcon(icon, Theme::Auto));
}

void GroupWidget::setIconSize(const QSize &size)
{
    if (!m_iconWidget)
        return;
    // The fixed size and the icon size take the same value, so the widget's box matches the drawn
    // icon.
    m_iconWidget->setFixedSize(size);
    m_iconWidget->setIconSize(size);
}

} // namespace FluentQt

#include "moc_groupwidget.cpp"
