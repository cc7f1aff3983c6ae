/*
 * Both constructors pass their arguments straight to Flyout, including whether the flyout deletes
 * itself on close, and then set the style name AcrylicFlyout.
 */
#include "fluentqt/extra/acrylicflyout.h"

#include "fluentqt/foundation/stylesheet.h"

namespace FluentQt {

AcrylicFlyout::AcrylicFlyout(QWidget *parent)
    : Flyout(parent)
{
    setStyleName(this, QStringLiteral("AcrylicFlyout"));
}

AcrylicFlyout::AcrylicFlyout(FlyoutViewBase *view, QWidget *parent, bool isDeleteOnClose)
    : Flyout(view, parent, isDeleteOnClose)
{
    setStyleName(this, QStringLiteral("AcrylicFlyout"));
}

} // namespace FluentQt

#include "moc_acrylicflyout.cpp"
