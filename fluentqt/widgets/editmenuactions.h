#pragma once

#include "fluentqt/foundation/fluenticon.h"

#include <QKeySequence>
#include <QString>

#include <functional>

class QAction;

namespace FluentQt {

class RoundMenu;

// One enabled action of an edit menu with its icon, shortcut and effect.
QAction *addMenuAction(RoundMenu *menu, FluentIcon icon, const QString &text, const QKeySequence &shortcut,
                       const std::function<void()> &callback);

// Which of the five edit actions an editor's state offers (Cut, Copy, Paste, Cancel, Select all).
struct EditMenuState
{
    bool readOnly = false;
    bool empty = true;
    bool selection = false;
    bool pasteable = false;
};

// The callbacks of the five edit actions; the order is that of the menu.
struct EditMenuCallbacks
{
    std::function<void()> cut;
    std::function<void()> copy;
    std::function<void()> paste;
    std::function<void()> undo;
    std::function<void()> selectAll;
};

// Adds the actions the state allows, in the menu's order; translated in the menu's context.
void addEditMenuActions(RoundMenu *menu, const EditMenuState &state, const EditMenuCallbacks &callbacks);

} // namespace FluentQt
