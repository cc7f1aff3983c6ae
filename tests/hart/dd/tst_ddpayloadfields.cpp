/*
 * Checks buildDdPayloadFields, which turns a command's item list and mask list into payload
 * fields. It looks up each item in a hash of DD objects keyed by scoped source and item id, and
 * fills gaps from matching DD variables. The tests show masks paired with items by position,
 * status and unknown items skipped, object values winning over variable values, and items from
 * another DD source left unresolved.
 */
#include "hart/dd/ddpayloadfields.h"
#include "hart/dd/hartddhelpers.h"
#include "tests/hart/dd/ddtestcatalog.h"

#include <QtTest>

class TestDdPayloadFields : public QObject
{
    Q_OBJECT

private slots:
    void skippedItemsKeepMaskPositions();
    void variableFillsOnlyGaps();
    void variableEnumerationReplacesObjects();
    void otherSourceDoesNotResolve();
};

namespace {

// The tests pair this unpadded form with command sources such as "01/03" and "0001/0003".
const QString kSource = QStringLiteral("1/3"); // normalises like 01/03

// Variables default to one-byte UNSIGNED, enough for the mask and lookup tests.
DdObject object(quint32 id, const QString &name, const QString &type = QStringLiteral("UNSIGNED"), int size = 1)
{
    return ddTestVariable(id, name, type, size, kSource);
}

// Keys each object the way buildDdPayloadFields looks them up: by source and item id through
// ddScopedKey.
QHash<QString, DdObject> objectHash(const QList<DdObject> &objects)
{
    QHash<QString, DdObject> hash;
    for (const DdObject &o : objects)
        hash.insert(ddScopedKey(o.source, uint(o.itemId)), o);
    return hash;
}

// A bare command object. Only its kind and source matter to these tests.
DdObject commandObject(const QString &source = QStringLiteral("01/03"))
{
    DdObject command;
    command.kind = QStringLiteral("command");
    command.source = source;
    return command;
}

} // namespace

void TestDdPayloadFields::skippedItemsKeepMaskPositions()
{
    const auto objects = objectHash({object(1, QStringLiteral("Response_Code")), object(2, QStringLiteral("DEVICE_STATUS")),
                                     object(10, QStringLiteral("mode_a")), object(11, QStringLiteral("mode_b")),
                                     object(12, QStringLiteral("tail"))});
    // Items 1 and 2 are status bytes, 99 is unknown; their masks must not move to later fields.
    const QList<HartPayloadField> fields =
        buildDdPayloadFields(commandObject(), objects, {}, {1, 2, 10, 99, 11, 12}, {0x1, 0x2, 0x30, 0x40, 0x0F});
    QCOMPARE(fields.size(), 3);
    QCOMPARE(fields.at(0).name, QStringLiteral("mode_a"));
    QCOMPARE(fields.at(0).bitMask, quint64(0x30));
    QCOMPARE(fields.at(0).bitShift, 4);
    QCOMPARE(fields.at(1).name, QStringLiteral("mode_b"));
    QCOMPARE(fields.at(1).bitMask, quint64(0x0F));
    QCOMPARE(fields.at(1).bitShift, 0);
    QCOMPARE(fields.at(2).name, QStringLiteral("tail")); // the mask list ran out
    QCOMPARE(fields.at(2).bitMask, quint64(0));
    QCOMPARE(fields.at(2).bitShift, 0);
    for (const HartPayloadField &field : fields)
        QCOMPARE(field.byteOffset, -1);
    QCOMPARE(fields.at(0).itemId, 10);
}

void TestDdPayloadFields::variableFillsOnlyGaps()
{
    DdObject withUnits = object(20, QStringLiteral("pv_value"), QStringLiteral("FLOAT"), 4);
    withUnits.labelEn = QStringLiteral("PV");
    withUnits.labelZh = QStringLiteral("主变量");
    withUnits.unitsText = QStringLiteral("kPa");
    withUnits.hasMin = true;
    withUnits.minValue = -5;
    DdBitField bits;
    bits.name = QStringLiteral("low");
    bits.mask = 0x0F;
    withUnits.bitFields = {bits};

    DdVariable variable;
    variable.itemId = 20;
    variable.source = kSource;
    variable.unitsText = QStringLiteral("bar");
    variable.displayFormat = QStringLiteral("%.2f");
    variable.editFormat = QStringLiteral("%.3f");
    variable.hasDefault = true;
    variable.defaultValue = 12.5;
    variable.hasMax = true;
    variable.maxValue = 100;
    QHash<QString, DdVariable> variables;
    variables.insert(ddScopedKey(kSource, uint(20)), variable);

    // The object supplies label, type, size, units, min and bit fields. The variable adds display
    // and edit formats and the default, and its max is not taken.
    const QList<HartPayloadField> fields = buildDdPayloadFields(commandObject(), objectHash({withUnits}), variables, {20}, {});
    QCOMPARE(fields.size(), 1);
    const HartPayloadField &field = fields.first();
    QCOMPARE(field.label, QStringLiteral("PV"));
    QCOMPARE(field.labelZh, QStringLiteral("主变量"));
    QCOMPARE(field.typeName, QStringLiteral("FLOAT"));
    QCOMPARE(field.byteLength, 4);
    QCOMPARE(field.unitsText, QStringLiteral("kPa")); // the object's own units win
    QCOMPARE(field.displayFormat, QStringLiteral("%.2f"));
    QCOMPARE(field.editFormat, QStringLiteral("%.3f"));
    QVERIFY(field.hasDefault);
    QCOMPARE(field.defaultValue, 12.5);
    QVERIFY(field.hasMin);
    QCOMPARE(field.minValue, -5.0);
    QVERIFY(!field.hasMax); // limits never come from the variable
    QCOMPARE(field.bitFields.size(), 1);
    QCOMPARE(field.bitFields.first().mask, quint64(0x0F));

    // An object default is not overridden.
    DdObject withDefault = withUnits;
    withDefault.hasDefault = true;
    withDefault.defaultValue = 1;
    // The object's own default of 1 is kept over the variable's 12.5.
    const auto kept = buildDdPayloadFields(commandObject(), objectHash({withDefault}), variables, {20}, {});
    QCOMPARE(kept.first().defaultValue, 1.0);
}

void TestDdPayloadFields::variableEnumerationReplacesObjects()
{
    DdObject mode = object(30, QStringLiteral("mode"), QStringLiteral("ENUMERATED"), 1);
    mode.enumValues = {{1, QStringLiteral("one"), QStringLiteral("One"), QString()},
                       {2, QStringLiteral("two"), QStringLiteral("Two"), QString()},
                       {3, QStringLiteral("three"), QStringLiteral("Three"), QString()}};
    // Without a variable, the options come from the object's enumeration, in its order.
    const auto fromObject = buildDdPayloadFields(commandObject(), objectHash({mode}), {}, {30}, {});
    QCOMPARE(fromObject.first().options.size(), 3);
    QCOMPARE(fromObject.first().options.at(1).name, QStringLiteral("Two"));

    DdVariable variable;
    variable.itemId = 30;
    variable.source = kSource;
    variable.enumValues = {{9, QStringLiteral("nine"), QStringLiteral("Nine"), QStringLiteral("九")},
                           {4, QStringLiteral("four"), QStringLiteral("Four"), QString()}};
    QHash<QString, DdVariable> variables;
    variables.insert(ddScopedKey(kSource, uint(30)), variable);
    // A variable enumeration replaces the object's three options entirely, keeping the variable's
    // order and its Chinese text.
    const auto fromVariable = buildDdPayloadFields(commandObject(), objectHash({mode}), variables, {30}, {});
    const QList<HartPayloadOption> options = fromVariable.first().options;
    QCOMPARE(options.size(), 2);
    QCOMPARE(options.at(0).value, 9);
    QCOMPARE(options.at(0).name, QStringLiteral("Nine"));
    QCOMPARE(options.at(0).text, QStringLiteral("九"));
    QCOMPARE(options.at(1).value, 4);
}

void TestDdPayloadFields::otherSourceDoesNotResolve()
{
    const auto objects = objectHash({object(40, QStringLiteral("x_value"))});
    // Source "01/04" finds no object stored under "1/3", while "0001/0003" normalises to the same
    // key and resolves.
    QVERIFY(buildDdPayloadFields(commandObject(QStringLiteral("01/04")), objects, {}, {40}, {}).isEmpty());
    QCOMPARE(buildDdPayloadFields(commandObject(QStringLiteral("0001/0003")), objects, {}, {40}, {}).size(), 1);
}

QTEST_GUILESS_MAIN(TestDdPayloadFields)
#include "tst_ddpayloadfields.moc"
