#pragma once

#include "fluentqt/widgets/roundmenu.h"

#include <QPointer>

class QLabel;

namespace FluentQt {

// The copy / select-all menu of a label; rebuilt from the label's selection at every opening.
class LabelContextMenu : public RoundMenu
{
    Q_OBJECT

public:
    explicit LabelContextMenu(QLabel *label);

    // Opens through RoundMenu::exec, or closes when there is nothing to offer.
    void exec(const QPoint &pos, bool ani = true, MenuAnimationType aniType = MenuAnimationType::DropDown);

    QLabel *label() const { return m_label; }
    QString selectedText() const { return m_selectedText; }
    QAction *copyAction() const { return m_copyAction; }
    QAction *selectAllAction() const { return m_selectAllAction; }

private:
    void prepare();

    QPointer<QLabel> m_label;
    QString m_selectedText;
    QAction *m_copyAction = nullptr;
    QAction *m_selectAllAction = nullptr;
};

} // namespace FluentQt
