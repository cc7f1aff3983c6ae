/*
 * Gives the tray menu its style name and a size hint taken from its layout.
 */
#include "fluentqt/widgets/systemtraymenu.h"

#include "fluentqt/foundation/stylesheet.h"

#include <QLayout>

namespace FluentQt {

QSize systemTrayMenuSizeHint(const QWidget *menu)
{
    QLayout *layout = menu->layout();
    // A menu without a layout gets an invalid QSize as its hint.
    if (!layout)
        return QSize();
    const QSize s = layout->sizeHint();
    const QMargins m = layout->contentsMargins();
    // The right and bottom margins are removed and 5 is added back to the width; hint 200x120 with
    // margins 12 gives 193x108.
    return QSize(s.width() - m.right() + 5, s.height() - m.bottom());
}

SystemTrayMenu::SystemTrayMenu(QWidget *parent)
    : RoundMenu(parent)
{
    setStyleName(this, QStringLiteral("SystemTrayMenu"));
}

QSize SystemTrayMenu::sizeHint() const
{
    return systemTrayMenuSizeHint(this);
}

} // namespace FluentQt

#include "moc_systemtraymenu.cpp"
