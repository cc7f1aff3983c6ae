/*
 * Declares the context menu shared by both multi-line editors. Each editor type has its own
 * constructor, and m_isPlainText selects which guarded pointer is used. The selection range is
 * saved once, when the menu is constructed.
 */
#pragma once

#include "fluentqt/widgets/roundmenu.h"

#include <QPlainTextEdit>
#include <QTextEdit>


namespace FluentQt {

// The context menu of the multi-line editors.
class TextEditMenu : public RoundMenu
{
    Q_OBJECT

public:
    explicit TextEditMenu(QTextEdit *parent);
    explicit TextEditMenu(QPlainTextEdit *parent);

    void createActions();
    void exec(const QPoint &pos, bool ani = true, MenuAnimationType type = MenuAnimationType::FadeInDropDown);

    bool isPlainText() const { return m_isPlainText; }
    int selectionStart() const { return m_selectionStart; }
    int selectionEnd() const { return m_selectionEnd; }

private:
    void restoreSelection();

    // Only one of the two pointers is set, depending on the constructor used.
    QPointer<QTextEdit> m_textEdit;
    QPointer<QPlainTextEdit> m_plainEdit;
    bool m_isPlainText = false;
    // Both ends stay -1 when the editor passed in was null.
    int m_selectionStart = -1;
    int m_selectionEnd = -1;
};

} // namespace FluentQt
