/*
 * Builds a split button whose main part is a ToolButton. The base layout puts it to the left of
 * the drop button, and its clicked signal is re-emitted as this widget's clicked. Icon and icon
 * size go to the inner button through the base helpers, which also re-sync both heights.
 */
#include "fluentqt/widgets/splittoolbutton.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/toolbutton.h"

namespace FluentQt {

SplitToolButton::SplitToolButton(QWidget *parent)
    : SplitWidgetBase(parent)
{
    auto *inner = new ToolButton(this);
    inner->setObjectName(QStringLiteral("splitToolButton"));
    // The template styles the inner button by its object name.
    repolishWidget(inner);
    m_button = inner;
    setWidget(inner);
    connect(inner, &QAbstractButton::clicked, this, &SplitToolButton::clicked);
}

QIcon SplitToolButton::icon() const
{
    return mainButtonIcon(m_button);
}

void SplitToolButton::setIcon(const QIcon &icon)
{
    setMainButtonIcon(m_button, icon);
}

QSize SplitToolButton::iconSize() const
{
    return m_button->iconSize();
}

void SplitToolButton::setIconSize(const QSize &size)
{
    setMainButtonIconSize(m_button, size);
}

} // namespace FluentQt

#include "moc_splittoolbutton.cpp"
