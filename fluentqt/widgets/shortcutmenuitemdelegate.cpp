/*
 * Paints menu rows through the base delegate, then draws each action's shortcut in a 12 px font,
 * right-aligned 20 px from the row edge. The action comes from the index's Qt::UserRole data, and
 * one text layout helper serves both drawing and width measurement, so both use the same font and
 * text.
 */
#include "fluentqt/widgets/shortcutmenuitemdelegate.h"

#include "fluentqt/foundation/thememanager.h"

#include <QAction>
#include <QPainter>

namespace FluentQt {

QAction *actionOfIndex(const QModelIndex &index)
{
    const QVariant data = index.data(Qt::UserRole);
    // Only a value stored exactly as a QAction pointer counts; any other type in that role yields
    // null.
    if (data.metaType() != QMetaType::fromType<QAction *>())
        return nullptr;
    return data.value<QAction *>();
}

void layoutShortcutText(QTextLayout &layout, const QAction *action)
{
    QFont font;
    font.setPixelSize(12);
    layout.setFont(font);
    // Native text gives the platform's spelling of the shortcut; a null action lays out empty
    // text.
    layout.setText(action ? action->shortcut().toString(QKeySequence::NativeText) : QString());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setNumColumns(1);
    layout.endLayout();
}

qreal shortcutTextWidth(const QAction *action)
{
    if (!action || action->shortcut().isEmpty())
        return 0;
    QTextLayout layout;
    layoutShortcutText(layout, action);
    return layout.boundingRect().width();
}

void ShortcutMenuItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    MenuItemDelegate::paint(painter, option, index);
    if (isSeparatorItem(index))
        return;
    QAction *action = actionOfIndex(index);
    if (!action || action->shortcut().isEmpty())
        return;

    const bool dark = ThemeManager::instance()->effectiveTheme() == Theme::Dark;
    // save and restore keep the opacity, font and pen changes from reaching later drawing with
    // this painter.
    painter->save();
    if (!(option.state & QStyle::State_Enabled))
        painter->setOpacity(dark ? 0.5 : 0.6);
    QFont font = painter->font();
    font.setPixelSize(12);
    painter->setFont(font);
    painter->setPen(dark ? QColor(255, 255, 255, 200) : QColor(0, 0, 0, 153));

    QTextLayout layout;
    layoutShortcutText(layout, action);
    const QRectF bounds = layout.boundingRect();
    // Vertically centred: a 32 px row with 14 px of text starts 9 px below the row top.
    const QPointF topLeft(option.rect.right() - bounds.width() - 20,
                          option.rect.top() + (option.rect.height() - bounds.height()) * 0.5);
    layout.draw(painter, topLeft);
    painter->restore();
}

} // namespace FluentQt

#include "moc_shortcutmenuitemdelegate.cpp"
