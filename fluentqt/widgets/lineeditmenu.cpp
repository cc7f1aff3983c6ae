/*
 * Builds a line edit's edit menu when it is executed. It reads the edit's state and the clipboard,
 * hands them with edit callbacks to addEditMenuActions, and closes instead of showing when no
 * action results. The selection is copied at construction so that cut and copy can reapply it.
 */
#include "fluentqt/widgets/lineeditmenu.h"

#include "fluentqt/widgets/editmenuactions.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>

namespace FluentQt {

LineEditMenu::LineEditMenu(QLineEdit *parent)
    : RoundMenu(QString(), parent)
    , m_lineEdit(parent)
{
    if (parent) {
        // selectionStart is -1 when nothing is selected, and restoreSelection treats that as
        // nothing to restore.
        m_selectionStart = parent->selectionStart();
        m_selectionLength = int(parent->selectedText().size());
    }
}

void LineEditMenu::restoreSelection()
{
    if (m_lineEdit && m_selectionStart >= 0)
        m_lineEdit->setSelection(m_selectionStart, m_selectionLength);
}

void LineEditMenu::createActions()
{
    // Clears first so a second call does not stack a duplicate set of actions.
    clear();
    if (!m_lineEdit)
        return;
    const QClipboard *clipboard = QApplication::clipboard();
    EditMenuState state;
    state.readOnly = m_lineEdit->isReadOnly();
    state.empty = m_lineEdit->text().isEmpty();
    state.selection = m_selectionStart >= 0 && m_selectionLength > 0;
    state.pasteable = clipboard && !clipboard->text().isEmpty();

    // The callbacks hold a guarded pointer, so an action fired after the edit is gone does
    // nothing.
    QPointer<QLineEdit> edit = m_lineEdit;
    EditMenuCallbacks callbacks;
    callbacks.cut = [this, edit] {
        restoreSelection();
        if (edit)
            edit->cut();
    };
    callbacks.copy = [this, edit] {
        restoreSelection();
        if (edit)
            edit->copy();
    };
    callbacks.paste = [edit] {
        if (edit)
            edit->paste();
    };
    callbacks.undo = [edit] {
        if (edit)
            edit->undo();
    };
    callbacks.selectAll = [edit] {
        if (edit)
            edit->selectAll();
    };
    addEditMenuActions(this, state, callbacks);
}

void LineEditMenu::exec(const QPoint &pos, bool ani, MenuAnimationType type)
{
    createActions();
    if (menuActions().isEmpty()) {
        close();
        return;
    }
    RoundMenu::exec(pos, ani, type);
}

} // namespace FluentQt

#include "moc_lineeditmenu.cpp"
