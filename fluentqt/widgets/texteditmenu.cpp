/*
 * Builds the context menu for either QTextEdit or QPlainTextEdit. The constructor records the
 * editor's selection range. createActions derives the enabled state from the editor and wires each
 * action to whichever editor type the menu was built for. exec builds the actions and shows the
 * menu only when at least one exists. Editors are held through QPointer, so actions do nothing
 * after the editor is deleted.
 */
#include "fluentqt/widgets/texteditmenu.h"

#include "fluentqt/widgets/editmenuactions.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>

namespace FluentQt {

namespace {

// Selects from start to end through a copy of the edit's text cursor.
template <typename Edit>
void selectRange(Edit *edit, int start, int end)
{
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
}

} // namespace

TextEditMenu::TextEditMenu(QTextEdit *parent)
    : RoundMenu(QString(), parent)
    , m_textEdit(parent)
{
    if (parent) {
        // The range is taken when the menu is created, before the menu opens.
        m_selectionStart = parent->textCursor().selectionStart();
        m_selectionEnd = parent->textCursor().selectionEnd();
    }
}

TextEditMenu::TextEditMenu(QPlainTextEdit *parent)
    : RoundMenu(QString(), parent)
    , m_plainEdit(parent)
    , m_isPlainText(true)
{
    if (parent) {
        m_selectionStart = parent->textCursor().selectionStart();
        m_selectionEnd = parent->textCursor().selectionEnd();
    }
}

void TextEditMenu::restoreSelection()
{
    // -1 means the menu was given a null editor, so there is nothing to restore.
    if (m_selectionStart < 0)
        return;
    if (m_isPlainText && m_plainEdit)
        selectRange(m_plainEdit.data(), m_selectionStart, m_selectionEnd);
    else if (!m_isPlainText && m_textEdit)
        selectRange(m_textEdit.data(), m_selectionStart, m_selectionEnd);
}

void TextEditMenu::createActions()
{
    // Clears the old entries first, so calling this again does not duplicate them.
    clear();
    if (!m_textEdit && !m_plainEdit)
        return;
    EditMenuState state;
    // Whether text is selected comes from the recorded range, not the current cursor.
    state.selection = m_selectionStart != m_selectionEnd;
    if (m_isPlainText) {
        state.readOnly = m_plainEdit->isReadOnly();
        state.empty = m_plainEdit->toPlainText().isEmpty();
        state.pasteable = m_plainEdit->canPaste();
    } else {
        state.readOnly = m_textEdit->isReadOnly();
        state.empty = m_textEdit->toPlainText().isEmpty();
        state.pasteable = m_textEdit->canPaste();
    }
    // Each call goes to the editor that is still there.
    auto call = [this](void (QPlainTextEdit::*plain)(), void (QTextEdit::*rich)()) {
        if (m_isPlainText && m_plainEdit)
            (m_plainEdit.data()->*plain)();
        else if (!m_isPlainText && m_textEdit)
            (m_textEdit.data()->*rich)();
    };
    EditMenuCallbacks callbacks;
    // Cut and copy put the recorded range back first, so they act on the text selected when the
    // menu was created.
    callbacks.cut = [this, call] {
        restoreSelection();
        call(&QPlainTextEdit::cut, &QTextEdit::cut);
    };
    callbacks.copy = [this, call] {
        restoreSelection();
        call(&QPlainTextEdit::copy, &QTextEdit::copy);
    };
    // Paste, undo and select-all do not depend on the selection, so they skip restoring it.
    callbacks.paste = [call] { call(&QPlainTextEdit::paste, &QTextEdit::paste); };
    callbacks.undo = [call] { call(&QPlainTextEdit::undo, &QTextEdit::undo); };
    callbacks.selectAll = [call] { call(&QPlainTextEdit::selectAll, &QTextEdit::selectAll); };
    addEditMenuActions(this, state, callbacks);
}

void TextEditMenu::exec(const QPoint &pos, bool ani, MenuAnimationType type)
{
    createActions();
    // With no editor there are no actions, so the menu closes instead of showing empty.
    if (menuActions().isEmpty()) {
        close();
        return;
    }
    RoundMenu::exec(pos, ani, type);
}

} // namespace FluentQt

#include "moc_texteditmenu.cpp"
