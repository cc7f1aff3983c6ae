#pragma once

#include "fluentqt/widgets/combobox.h"
#include "fluentqt/widgets/comboboxmenu.h"

#include <QAbstractButton>
#include <QListWidget>
#include <QPointer>
#include <QtTest>

// Helpers that drive workspace widgets the way a user does.
namespace WorkspaceWidgetTest {

// Opens the combo box's drop-down with a click and clicks the row at index.
inline bool chooseComboItem(FluentQt::ComboBox *box, int index)
{
    QTest::mouseClick(box, Qt::LeftButton);
    QPointer<FluentQt::ComboBoxMenu> menu = box->dropMenu();
    if (!menu)
        return false;
    QListWidget *rows = menu->view();
    if (index < 0 || index >= rows->count())
        return false;
    rows->scrollToItem(rows->item(index));
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualItemRect(rows->item(index)).center());
    return QTest::qWaitFor([&] { return menu.isNull(); }, 5000);
}

inline QStringList comboTexts(const FluentQt::ComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts.append(box->itemText(i));
    return texts;
}

// The visible buttons under parent whose text is text, in creation order.
inline QList<QAbstractButton *> buttonsWithText(QWidget *parent, const QString &text)
{
    QList<QAbstractButton *> found;
    for (QAbstractButton *button : parent->findChildren<QAbstractButton *>()) {
        if (button->text() == text && button->isVisibleTo(parent))
            found.append(button);
    }
    return found;
}

} // namespace WorkspaceWidgetTest
