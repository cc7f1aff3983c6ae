/*
 * Implements an accent push button whose icon is recoloured through the primary-icon helper. Every
 * constructor ends in the same style setup.
 */
#include "fluentqt/widgets/primarypushbutton.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/buttonpainting.h"

namespace FluentQt {

PrimaryPushButton::PrimaryPushButton(QWidget *parent)
    : PushButton(parent)
{
    setUpPushButton(QStringLiteral("PrimaryPushButton"));
}

PrimaryPushButton::PrimaryPushButton(const QString &text, QWidget *parent)
    : PushButton(text, parent)
{
    setUpPushButton(QStringLiteral("PrimaryPushButton"));
}

// Delegates, so the style setup runs once before the icon is set.
PrimaryPushButton::PrimaryPushButton(const QIcon &icon, const QString &text, QWidget *parent)
    : PrimaryPushButton(text, parent)
{
    setIcon(icon);
}

void PrimaryPushButton::drawIcon(QPainter *painter, const QRectF &rect)
{
    // Passes only the enabled flag and always the Off state, so a checked state does not change
    // the icon.
    drawPrimaryButtonIcon(painter, rect, icon(), isEnabled(), QIcon::Off);
}

} // namespace FluentQt

#include "moc_primarypushbutton.cpp"
