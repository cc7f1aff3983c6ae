#pragma once

#include "fluentqt/widgets/captionlabel.h"
#include "fluentqt/widgets/combobox.h"
#include "fluentqt/widgets/comboboxmenu.h"
#include "fluentqt/widgets/simplecardwidget.h"
#include "workspace/ddmenuformwidget.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPointer>
#include <QtTest>

// Helpers that drive workspace widgets the way a user does.
namespace WorkspaceWidgetTest {

// A request or response field of a hand-made command definition.
inline HartPayloadField payloadField(const QString &name, const QString &typeName, int byteLength)
{
    HartPayloadField field;
    field.name = name;
    field.typeName = typeName;
    field.byteLength = byteLength;
    return field;
}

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
    return QTest::qWaitFor([&] { return menu.isNull(); }, VELMORIX_HANG_GUARD_MS);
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

// The cards of a DD menu form, in layout order.
inline QList<FluentQt::SimpleCardWidget *> cards(DdMenuFormWidget *form)
{
    QList<FluentQt::SimpleCardWidget *> found;
    for (int i = 0; i < form->layout()->count(); ++i) {
        if (auto *card = qobject_cast<FluentQt::SimpleCardWidget *>(form->layout()->itemAt(i)->widget()))
            found.append(card);
    }
    return found;
}

// The variable card whose raw-name caption reads name. Only the cards in the form's layout count:
// a rebuilt form keeps its old ones, hidden, until they are deleted.
inline FluentQt::SimpleCardWidget *rowCard(DdMenuFormWidget *form, const QString &name)
{
    for (FluentQt::SimpleCardWidget *card : cards(form)) {
        for (const QLabel *label : card->findChildren<FluentQt::CaptionLabel *>()) {
            if (label->text() == name && label->toolTip() == QStringLiteral("DD 原始变量名"))
                return card;
        }
    }
    return nullptr;
}

inline QStringList captionTexts(QWidget *parent)
{
    QStringList texts;
    for (const QLabel *label : parent->findChildren<FluentQt::CaptionLabel *>())
        texts.append(label->text());
    return texts;
}

} // namespace WorkspaceWidgetTest
