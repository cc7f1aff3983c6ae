/*
 * Builds the edit entries of a text editor's context menu. addEditMenuActions tests the state
 * flags for each of the five actions and calls addMenuAction for each one allowed, which creates
 * the action with icon, shortcut and a triggered connection to its callback.
 */
#include "fluentqt/widgets/editmenuactions.h"

#include "fluentqt/widgets/roundmenu.h"

#include <QAction>
#include <QCoreApplication>

namespace FluentQt {

QAction *addMenuAction(RoundMenu *menu, FluentIcon icon, const QString &text, const QKeySequence &shortcut,
                       const std::function<void()> &callback)
{
    QAction *action = menu->addAction(fluentIcon(icon, Theme::Auto), text);
    action->setShortcut(shortcut);
    action->setEnabled(true);
    // The menu is the connection's context, so the connection ends when the menu is destroyed; the
    // lambda holds its own copy of the callback.
    QObject::connect(action, &QAction::triggered, menu, [callback] { callback(); });
    return action;
}

void addEditMenuActions(RoundMenu *menu, const EditMenuState &state, const EditMenuCallbacks &callbacks)
{
    // The translation context is the menu's runtime class name, so a RoundMenu subclass translates
    // these strings under its own name.
    const char *context = menu->metaObject()->className();
    auto text = [context](const char *source) { return QCoreApplication::translate(context, source); };
    if (!state.empty && state.selection && !state.readOnly)
        addMenuAction(menu, FluentIcon::Cut, text("Cut"), QKeySequence::Cut, callbacks.cut);
    if (!state.empty && state.selection)
        addMenuAction(menu, FluentIcon::Copy, text("Copy"), QKeySequence::Copy, callbacks.copy);
    if (state.pasteable && !state.readOnly)
        addMenuAction(menu, FluentIcon::Paste, text("Paste"), QKeySequence::Paste, callbacks.paste);
    if (!state.empty && !state.readOnly)
        addMenuAction(menu, FluentIcon::Cancel, text("Cancel"), QKeySequence::Undo, callbacks.undo);
    if (!state.empty)
        addMenuAction(menu, FluentIcon::Accept, text("Select all"), QKeySequence::SelectAll, callbacks.selectAll);
}

} // namespace FluentQt
