#pragma once

#include "fluentqt/widgets/menuitemdelegate.h"

#include <QTextLayout>

class QAction;

namespace FluentQt {

// The one-line layout of an action's shortcut text in a 12 px font; width() of its bounding rect.
void layoutShortcutText(QTextLayout &layout, const QAction *action);
// Width of the laid out shortcut text of an action (0 without a shortcut).
qreal shortcutTextWidth(const QAction *action);

// Menu rows with the action's shortcut at the right.
class ShortcutMenuItemDelegate : public MenuItemDelegate
{
    Q_OBJECT

public:
    using MenuItemDelegate::MenuItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// The action that a menu row stands for, null for separators and sub-menu rows.
QAction *actionOfIndex(const QModelIndex &index);

} // namespace FluentQt
