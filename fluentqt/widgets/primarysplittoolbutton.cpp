/*
 * Builds an accent split tool button: a primary drop button, then an inner PrimaryToolButton as
 * the main widget. The inner button's clicked signal is re-emitted as this widget's clicked, and
 * the icon and icon size accessors forward to the inner button.
 */
#include "fluentqt/widgets/primarysplittoolbutton.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/primarytoolbutton.h"
#include "fluentqt/widgets/primarysplitdropbutton.h"

namespace FluentQt {

PrimarySplitToolButton::PrimarySplitToolButton(QWidget *parent)
    : SplitWidgetBase(parent)
{
    // The drop button is installed before the main widget.
    setDropButton(new PrimarySplitDropButton(this));
    auto *inner = new PrimaryToolButton(this);
    inner->setObjectName(QStringLiteral("primarySplitToolButton"));
    // The template styles the inner button by its object name.
    repolishWidget(inner);
    m_button = inner;
    setWidget(inner);
    // The signal-to-signal connection drops the checked argument, so clicked() carries none.
    connect(inner, &QAbstractButton::clicked, this, &PrimarySplitToolButton::clicked);
}

QIcon PrimarySplitToolButton::icon() const
{
    return mainButtonIcon(m_button);
}

void PrimarySplitToolButton::setIcon(const QIcon &icon)
{
    setMainButtonIcon(m_button, icon);
}

QSize PrimarySplitToolButton::iconSize() const
{
    return m_button->iconSize();
}

void PrimarySplitToolButton::setIconSize(const QSize &size)
{
    setMainButtonIconSize(m_button, size);
}

} // namespace FluentQt

#include "moc_primarysplittoolbutton.cpp"
