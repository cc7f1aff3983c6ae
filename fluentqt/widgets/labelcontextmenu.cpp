/*
 * A round menu for a label that offers copy and select all. The actions are made once. prepare
 * runs at each exec: it clears the menu, takes a fresh snapshot of the label's selection and adds
 * copy only when text is selected. Copy puts that snapshot on the clipboard, not the selection at
 * trigger time.
 */
#include "fluentqt/widgets/labelcontextmenu.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>

namespace FluentQt {

LabelContextMenu::LabelContextMenu(QLabel *label)
    : RoundMenu(QString(), label)
    , m_label(label)
{
    if (label)
        m_selectedText = label->selectedText();
    m_copyAction = new QAction(tr("Copy"), this);
    m_copyAction->setShortcut(QKeySequence::Copy);
    m_selectAllAction = new QAction(tr("Select all"), this);
    m_selectAllAction->setShortcut(QKeySequence::SelectAll);
    connect(m_copyAction, &QAction::triggered, this, [this] {
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            clipboard->setText(m_selectedText, QClipboard::Clipboard);
    });
    connect(m_selectAllAction, &QAction::triggered, this, [this] {
        if (m_label)
            m_label->setSelection(0, int(m_label->text().length()));
    });
}

void LabelContextMenu::prepare()
{
    // Cleared so that actions from earlier openings do not pile up.
    clear();
    if (!m_label)
        return;
    m_selectedText = m_label->selectedText();
    if (m_label->hasSelectedText())
        addAction(m_copyAction);
    addAction(m_selectAllAction);
}

void LabelContextMenu::exec(const QPoint &pos, bool ani, MenuAnimationType aniType)
{
    prepare();
    // Empty only when the label is gone, because select all is added otherwise.
    if (menuActions().isEmpty()) {
        close();
        return;
    }
    RoundMenu::exec(pos, ani, aniType);
}

} // namespace FluentQt

#include "moc_labelcontextmenu.cpp"
