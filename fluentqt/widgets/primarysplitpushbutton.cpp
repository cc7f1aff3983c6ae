/*
 * Builds an accent split button: a primary drop button, then an inner PrimaryPushButton as the
 * main widget. The inner button's clicked signal is re-emitted as this widget's clicked. The text,
 * icon and icon size accessors forward to the inner button.
 */
#include "fluentqt/widgets/primarysplitpushbutton.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/primarypushbutton.h"
#include "fluentqt/widgets/primarysplitdropbutton.h"

namespace FluentQt {

PrimarySplitPushButton::PrimarySplitPushButton(QWidget *parent)
    : SplitWidgetBase(parent)
{
    // The drop button is installed before the main widget.
    setDropButton(new PrimarySplitDropButton(this));
    auto *inner = new PrimaryPushButton(this);
    inner->setObjectName(QStringLiteral("primarySplitPushButton"));
    // The template styles the inner button by its object name.
    repolishWidget(inner);
    m_button = inner;
    setWidget(inner);
    // The signal-to-signal connection drops the checked argument, so clicked() carries none.
    connect(inner, &QAbstractButton::clicked, this, &PrimarySplitPushButton::clicked);
}

QString PrimarySplitPushButton::text() const
{
    return m_button->text();
}

void PrimarySplitPushButton::setText(const QString &text)
{
    m_button->setText(text);
    // Resizes the drop button to the new text, then refits the whole widget.
    syncDropButtonSize();
    adjustSize();
}

QIcon PrimarySplitPushButton::icon() const
{
    return mainButtonIcon(m_button);
}

void PrimarySplitPushButton::setIcon(const QIcon &icon)
{
    setMainButtonIcon(m_button, icon);
}

QSize PrimarySplitPushButton::iconSize() const
{
    return m_button->iconSize();
}

void PrimarySplitPushButton::setIconSize(const QSize &size)
{
    setMainButtonIconSize(m_button, size);
}

} // namespace FluentQt

#include "moc_primarysplitpushbutton.cpp"
