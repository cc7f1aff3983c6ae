/*
 * A rich-text editor with a 14 px font, an edit layer, smooth scrolling and its own context menu.
 */
#include "fluentqt/widgets/textedit.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/editlayer.h"
#include "fluentqt/widgets/smoothscrolldelegate.h"
#include "fluentqt/widgets/texteditmenu.h"

#include <QContextMenuEvent>

namespace FluentQt {

TextEdit::TextEdit(QWidget *parent)
    : QTextEdit(parent)
{
    setStyleName(this, QStringLiteral("TextEdit"));
    QFont f = font();
    f.setPixelSize(14);
    setFont(f);
    m_layer = new EditLayer(this);
    m_scrollDelegate = new SmoothScrollDelegate(this, false);
}

void TextEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // A new menu is built on each right-click, so its actions match the editor at that moment.
    auto *menu = new TextEditMenu(this);
    // Deletes the menu once it closes, so repeated right-clicks do not pile up menus.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->exec(event->globalPos(), true, MenuAnimationType::FadeInDropDown);
}

} // namespace FluentQt

#include "moc_textedit.cpp"
