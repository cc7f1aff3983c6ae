/*
 * Builds a push button with the given text, then runs set-up again under the TransparentPushButton
 * style name.
 */
#include "fluentqt/widgets/transparentpushbutton.h"

#include "fluentqt/foundation/stylesheet.h"

namespace FluentQt {

TransparentPushButton::TransparentPushButton(const QString &text, QWidget *parent)
    : PushButton(text, parent)
{
    setUpPushButton(QStringLiteral("TransparentPushButton"));
}

} // namespace FluentQt

#include "moc_transparentpushbutton.cpp"
