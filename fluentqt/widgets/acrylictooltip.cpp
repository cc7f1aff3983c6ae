/*
 * Tool tip whose inner container is marked transparent and then repolished, so the style sheet
 * applies the translucent look at once.
 */
#include "fluentqt/widgets/acrylictooltip.h"

#include "fluentqt/foundation/stylesheet.h"

namespace FluentQt {

AcrylicToolTip::AcrylicToolTip(QWidget *parent)
    : ToolTip(parent)
{
    setStyleName(this, QStringLiteral("AcrylicToolTip"));
    container()->setProperty("transparent", true);
    repolishWidget(container());
}

} // namespace FluentQt

#include "moc_acrylictooltip.cpp"
