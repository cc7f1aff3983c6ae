/*
 * Builds a split button whose main part is a PushButton. The base layout puts it to the left of
 * the drop button, and its clicked signal is re-emitted as this widget's clicked. The text, icon
 * and icon size setters write to the inner button and then re-sync both parts' heights through the
 * base class.
 */
#include "fluentqt/widgets/splitpushbutton.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/pushbutton.h"

namespace FluentQt {

SplitPushButton::SplitPushButton(QWidget *parent)
    : SplitWidgetBase(parent)
{
    auto *inner = new PushButton(this);
    inner->setObjectName(QStringLiteral("splitPushButton"));
    // The template styles the inner button by its object name.
    repolishWidget(inner);
    m_button = inner;
    setWidget(inner);
    connect(inner, &QAbstractButton::clicked, this, &SplitPushButton::clicked);
}

QString SplitPushButton::text() const
{
    return m_button->text();
}

void SplitPushButton::setText(const QString &text)
{
    m_button->setText(text);
    // New text can change the inner button's size hint, so heights are re-synced before this
    // widget shrinks or grows to fit.
    syncDropButtonSize();
    adjustSize();
}

QIcon SplitPushButton::icon() const
{
    return mainButtonIcon(m_button);
}

void SplitPushButton::setIcon(const QIcon &icon)
{
    setMainButtonIcon(m_button, icon);
}

QSize SplitPushButton::iconSize() const
{
    return m_button->iconSize();
}

void SplitPushButton::setIconSize(const QSize &size)
{
    setMainButtonIconSize(m_button, size);
}

} // namespace FluentQt

#include "moc_splitpushbutton.cpp"
