/*
 * Tests DdBitFieldEditor, which shows one combo box for each bit group that has both a mask and
 * options and folds the chosen options into one 64-bit value, and the free check
 * bitFieldsEditable. Each test builds its groups with the local bitField helper and finds the
 * boxes with findChildren. It then drives them either through setValue, which only updates the
 * boxes, or by picking a box item by index, which recombines the value and may emit valueChanged.
 * Tests that pick items first show the editor and wait until it is exposed.
 */
#include "workspace/ddbitfieldeditor.h"

#include "tests/workspace/workspacewidgettest.h"

#include <QSignalSpy>
#include <QtTest>

using FluentQt::ComboBox;
using namespace WorkspaceWidgetTest;

// The packed-value editor: one combo box per bit group, recombined into one value.
class TestDdBitFieldEditor : public QObject
{
    Q_OBJECT

private slots:
    void groupsAndItems();
    void setValueAndChoose();
    void choiceBeyondMask();
    void unknownGroupValue();
    void firstChangeWritesEveryGroup();
    void editable_data();
    void editable();
};

namespace {

// Builds one bit group; the option texts are keyed by option value, not by item index.
DdBitField bitField(const QString &name, quint64 mask, int shift, const QList<quint64> &options,
                    const QMap<quint64, QString> &texts = {})
{
    DdBitField field;
    field.name = name;
    field.mask = mask;
    field.shift = shift;
    field.options = options;
    field.optionTexts = texts;
    return field;
}

QList<ComboBox *> combos(const DdBitFieldEditor &editor)
{
    return editor.findChildren<ComboBox *>();
}

} // namespace

// Lets QList<DdBitField> serve as a column type in editable_data.
Q_DECLARE_METATYPE(QList<DdBitField>)

void TestDdBitFieldEditor::groupsAndItems()
{
    // Only valve_action and flow_char get a box: no_mask has a zero mask and no_options has no
    // options.
    DdBitFieldEditor editor({bitField("valve_action", 0x03, 0, {3, 1, 3, 2}, {{1, " direct "}, {2, "Custom"}}),
                             bitField("no_mask", 0, 0, {1}), bitField("no_options", 0x0C, 2, {}),
                             bitField("flow_char", 0x30, 4, {0})});
    const QList<ComboBox *> boxes = combos(editor);
    QCOMPARE(boxes.size(), 2);
    // The options {3, 1, 3, 2} become three items sorted by value with the duplicate 3 dropped. An
    // option with a text shows "text (value)", the text trimmed; an option without one shows the
    // bare number.
    QCOMPARE(comboTexts(boxes.at(0)), (QStringList{"正作用（DIRECT） (1)", "Custom (2)", "3"}));
    QCOMPARE(boxes.at(0)->accessibleName(), QStringLiteral("Valve Action 位域选项"));
    QCOMPARE(boxes.at(0)->itemData(2), QVariant::fromValue<qulonglong>(3));
    QCOMPARE(boxes.at(0)->currentIndex(), 0);
    QCOMPARE(boxes.at(0)->minimumWidth(), 130);
    QCOMPARE(boxes.at(1)->accessibleName(), QStringLiteral("Flow Char 位域选项"));
    // Before any setValue the value is 0, even though the first box shows option 1.
    QCOMPARE(editor.valueText(), QStringLiteral("0"));

    // A value above 2^63 is written unsigned.
    editor.setValue(0x8000000000000001ULL);
    // The low group of 0x8000000000000001 is 0x01 & 0x03 = 1, which is item 0.
    QCOMPARE(editor.valueText(), QStringLiteral("9223372036854775809"));
    QCOMPARE(boxes.at(0)->currentIndex(), 0);

    // With no usable group there is no box, and setValue simply holds and reports the value.
    DdBitFieldEditor empty({bitField("no_mask", 0, 0, {1})});
    QVERIFY(combos(empty).isEmpty());
    empty.setValue(77);
    QCOMPARE(empty.valueText(), QStringLiteral("77"));
}

void TestDdBitFieldEditor::setValueAndChoose()
{
    QList<quint64> all;
    for (quint64 v = 0; v < 16; ++v)
        all.append(v);
    DdBitFieldEditor editor({bitField("low", 0x0F, 0, all), bitField("high", 0xF0, 4, all)});
    editor.resize(500, 40);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QSignalSpy changed(&editor, &DdBitFieldEditor::valueChanged);

    // 0x123 gives the low group 0x3 and the high group (0x20 >> 4) = 2. setValue emits no
    // valueChanged.
    editor.setValue(0x123);
    const QList<ComboBox *> boxes = combos(editor);
    QCOMPARE(boxes.at(0)->currentData().toULongLong(), 3ULL);
    QCOMPARE(boxes.at(1)->currentData().toULongLong(), 2ULL);
    QCOMPARE(changed.count(), 0);

    QVERIFY(chooseComboItem(boxes.at(0), 5));
    // Item 5 of the low box replaces bits 0 to 3 only, so the bit 0x100 outside both masks
    // survives: 0x120 | 0x5 = 0x125, which is 293.
    QCOMPARE(editor.value(), 0x125ULL);
    QCOMPARE(editor.valueText(), QStringLiteral("293"));
    QCOMPARE(changed.count(), 1);

    // Item 15 puts 0xF << 4 into the high group: 0x105 | 0xF0 = 0x1F5.
    QVERIFY(chooseComboItem(boxes.at(1), 15));
    QCOMPARE(editor.value(), 0x1F5ULL);
    QCOMPARE(changed.count(), 2);
}

// A choice wider than its group sets only the bits inside the mask; a change that leaves the
// value as it was emits nothing.
void TestDdBitFieldEditor::choiceBeyondMask()
{
    DdBitFieldEditor editor({bitField("mode", 0x0C, 2, {0, 1, 7}), bitField("bit", 0x01, 0, {1, 3})});
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QSignalSpy changed(&editor, &DdBitFieldEditor::valueChanged);
    editor.setValue(0x41);
    const QList<ComboBox *> boxes = combos(editor);

    // The mode group of 0x41 is 0, so the first box starts on option 0. Option 7 shifted by 2 is
    // 0x1C, cut by the mask to 0x0C, so the value becomes 0x41 | 0x0C = 0x4D.
    QVERIFY(chooseComboItem(boxes.at(0), 2));
    QCOMPARE(editor.value(), 0x4DULL);
    QCOMPARE(changed.count(), 1);

    // Option 3 masked by 0x01 is 1, the bit already set, so the box moves to item 1 while the
    // value and the signal count stay the same.
    QVERIFY(chooseComboItem(boxes.at(1), 1));
    QCOMPARE(boxes.at(1)->currentIndex(), 1);
    QCOMPARE(editor.value(), 0x4DULL);
    QCOMPARE(changed.count(), 1);
}

void TestDdBitFieldEditor::unknownGroupValue()
{
    DdBitFieldEditor editor({bitField("mode", 0x0F, 0, {0, 1})});
    ComboBox *box = combos(editor).at(0);
    // The group value 0x29 & 0x0F = 9 is not an option, so an extra item "未知值 (9)" is added and
    // chosen. The bits above the mask are kept.
    editor.setValue(0x29);
    QCOMPARE(comboTexts(box), (QStringList{"0", "1", "未知值 (9)"}));
    QCOMPARE(box->currentIndex(), 2);
    QCOMPARE(editor.value(), 0x29ULL);
    editor.setValue(1);
    QCOMPARE(box->currentIndex(), 1);
    // Going back to 9 after choosing 1 yields the same three items, with no second unknown item.
    editor.setValue(9);
    QCOMPARE(comboTexts(box), (QStringList{"0", "1", "未知值 (9)"}));
    QCOMPARE(box->currentIndex(), 2);
    // Signals of the combo box are blocked only while setValue changes it.
    QVERIFY(!box->signalsBlocked());
}

// Before any setValue, the first change also writes the shown first options of the other groups.
void TestDdBitFieldEditor::firstChangeWritesEveryGroup()
{
    DdBitFieldEditor editor({bitField("a", 0x03, 0, {2, 3}), bitField("b", 0x30, 4, {1, 2})});
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QSignalSpy changed(&editor, &DdBitFieldEditor::valueChanged);
    QVERIFY(chooseComboItem(combos(editor).at(1), 1));
    // Item 1 of box b puts 2 << 4 = 0x20 into b, and box a adds the 2 it shows: 0x20 | 0x02 =
    // 0x22.
    QCOMPARE(editor.value(), 0x22ULL);
    QCOMPARE(changed.count(), 1);
}

void TestDdBitFieldEditor::editable_data()
{
    QTest::addColumn<QList<DdBitField>>("fields");
    QTest::addColumn<bool>("editable");

    const DdBitField usable = bitField("a", 0x01, 0, {0, 1});
    QTest::newRow("empty") << QList<DdBitField>{} << false;
    QTest::newRow("all usable") << QList<DdBitField>{usable, bitField("b", 0x02, 1, {1})} << true;
    QTest::newRow("one without options") << QList<DdBitField>{usable, bitField("b", 0x02, 1, {})} << false;
    // A group is usable only with a nonzero mask and at least one option. One unusable group, or
    // an empty list, makes the whole set not editable.
    QTest::newRow("one without mask") << QList<DdBitField>{bitField("b", 0, 0, {1}), usable} << false;
}

void TestDdBitFieldEditor::editable()
{
    QFETCH(QList<DdBitField>, fields);
    QFETCH(bool, editable);
    QCOMPARE(bitFieldsEditable(fields), editable);
}

QTEST_MAIN(TestDdBitFieldEditor)
#include "tst_ddbitfieldeditor.moc"
