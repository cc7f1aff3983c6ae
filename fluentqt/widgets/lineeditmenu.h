#pragma once

#include "fluentqt/widgets/roundmenu.h"

#include <QLineEdit>


namespace FluentQt {

// The context menu of a line edit: Cut, Copy, Paste, Cancel and Select all as the edit allows.
class LineEditMenu : public RoundMenu
{
    Q_OBJECT

public:
    explicit LineEditMenu(QLineEdit *parent);

    void createActions();
    void exec(const QPoint &pos, bool ani = true, MenuAnimationType type = MenuAnimationType::FadeInDropDown);

    QLineEdit *lineEdit() const { return m_lineEdit; }
    int selectionStart() const { return m_selectionStart; }
    int selectionLength() const { return m_selectionLength; }

private:
    void restoreSelection();

    QPointer<QLineEdit> m_lineEdit;
    int m_selectionStart = -1;
    int m_selectionLength = 0;
};

} // namespace FluentQt
