/*
 * Tests the linking pass over a DD catalogue: key builders, merges that collapse duplicate symbol
 * and import rows, the menu index, and resolveObjects, which turns each symbol into a DdObject by
 * joining variables, import rows, commands, item labels, cross-reference strings, derived
 * enumerations and bit fields read from method text. The tests also cover
 * linkCollectionsAndEditDisplays, buildMembers, the command-number parser and the type-size table.
 * DdCatalogTestAccess writes the catalogue's tables directly, so each test seeds only what one
 * step reads and then runs that step alone. The source "summary" marks rows from the symbol
 * summary rather than from one revision.
 */
#include "dd/ddcatalog.h"
#include "dd/ddlinking.h"
#include "tests/dd/ddcatalogtestaccess.h"
#include "tests/dd/ddreadertesthelpers.h"

#include <QtTest>

using Access = DdCatalogTestAccess;

namespace {

// Unit separator (0x1F) that the key builders put between fields.
const QChar kUs(0x1F);

// Adds type, note and file name to what makeDdSymbol sets, since the merge and linking tests
// depend on those fields.
DdSymbol symbolOf(const QString &kind, const QString &name, quint32 itemId, const QString &source,
                  const QString &type = QString(), const QString &note = QString(),
                  const QString &fileName = QString())
{
    DdSymbol symbol = makeDdSymbol(kind, name, itemId, source);
    symbol.type = type;
    symbol.note = note;
    symbol.fileName = fileName;
    return symbol;
}

// One line per symbol, so a single comparison checks order, count and the merged type and note
// together.
QStringList describeSymbols(const QList<DdSymbol> &symbols)
{
    QStringList out;
    for (const DdSymbol &s : symbols)
        out << QStringLiteral("%1 %2 %3 %4 type=%5 note=%6").arg(s.kind, s.name).arg(s.itemId).arg(s.source, s.type, s.note);
    return out;
}

// The fixed column values surface later: column4 and column5 become the import revision "2/7" and
// column6 the import value 42.
DdImportEntry importRow(const QString &name, quint32 itemId, const QString &fileName, const QString &column7,
                        const QString &source = QStringLiteral("01/03"))
{
    DdImportEntry entry;
    entry.name = name;
    entry.itemId = itemId;
    entry.column4 = 2;
    entry.column5 = 7;
    entry.column6 = 42;
    entry.column7 = column7;
    entry.fileName = fileName;
    entry.source = source;
    return entry;
}

// Menus vary only in source and item count; item ids start at 100.
DdMenu menuOf(const QString &name, const QString &source, int items)
{
    DdMenu menu;
    menu.name = name;
    menu.source = source;
    for (int i = 0; i < items; ++i)
        menu.items.append(DdMenuItem{QStringLiteral("variable"), quint32(100 + i), QStringLiteral("v%1").arg(i)});
    return menu;
}

// The member rule spelled as a walk over the variable names in order.
QList<QString> walkedMembers(const QString &collection, const QList<QString> &variables)
{
    // Leading underscores are dropped, so "__dyn" gives stem "dyn"; a collection named only with
    // underscores has an empty stem and so no members.
    QString stem = collection;
    while (stem.startsWith(QLatin1Char('_')))
        stem.remove(0, 1);
    QList<QString> members;
    for (const QString &name : variables) {
        // The walk stops once twelve members are found.
        if (stem.isEmpty() || members.size() >= 12)
            break;
        // A name belongs if it equals the collection ignoring case, starts with the stem plus an
        // underscore, or, for a stem of two or more characters, starts with the stem; with stem
        // "x", "x_value" joins but "xvalue" does not.
        const bool member = name.compare(collection, Qt::CaseInsensitive) == 0
            || name.startsWith(stem + QLatin1Char('_'), Qt::CaseInsensitive)
            || (stem.size() >= 2 && name.startsWith(stem, Qt::CaseInsensitive));
        // Repeated names count once and keep the place of their first occurrence.
        if (member && !members.contains(name))
            members.append(name);
    }
    return members;
}

// All strings come from one fm8 file of revision 01/03; index is the position that the
// cross-reference index points at.
DdLiteralString literal(const QString &language, int index, const QString &text)
{
    return DdLiteralString{language, text, QStringLiteral("0103.fm8"), QStringLiteral("01/03"), index};
}

} // namespace

class TestDdLinking : public QObject
{
    Q_OBJECT

private slots:
    void keys();
    void mergeSymbolsAcrossTables();
    void mergeImportRows_data();
    void mergeImportRows();
    void menuIndex();
    void objectFromVariableImportAndCommand();
    void matchPriorities();
    void typeFromSymbol();
    void inferredCommands_data();
    void inferredCommands();
    void crossReferenceLabels();
    void derivedEnumerations_data();
    void derivedEnumerations();
    void labelMatchedEnumeration();
    void bitFieldsMergedPerVariable();
    void collections();
    void collectionMembersOverManyNames_data();
    void collectionMembersOverManyNames();
    void editDisplays();
    void members();
    void sizes_data();
    void sizes();
};

void TestDdLinking::keys()
{
    const DdSymbol symbol = symbolOf("variable", "pv", 300, "01/03");
    // The symbol key is kind, name and item id.
    QCOMPARE(ddSymbolKey(symbol), QStringLiteral("variable") + kUs + "pv" + kUs + "300");
    DdImportEntry entry = importRow("pv", 300, "a.imp", "text");
    entry.column2 = 1;
    entry.column3 = 65535;
    entry.column6 = -5;
    DdImportEntry other = entry;
    other.fileName = QStringLiteral("b.im8");
    other.source = QStringLiteral("02/03");
    // The import-row key covers name, id and columns 2 to 7 but neither file name nor source, so
    // the same row read from two files gives one key.
    QCOMPARE(ddImportRowKey(entry), QStringList({"pv", "300", "1", "65535", "2", "7", "-5", "text"}).join(kUs));
    QCOMPARE(ddImportRowKey(other), ddImportRowKey(entry));
    const QList<DdLiteralString> strings{literal("EN", 3, "upper"), literal("en", 3, "first"), literal("en", 3, "second")};
    // Language matches exactly, so "EN" is passed over and the first "en" entry at index 3 beats
    // the later one; an index with no string gives an empty text.
    QCOMPARE(literalStringText(strings, "en", 3), QStringLiteral("first"));
    QCOMPARE(literalStringText(strings, "en", 4), QString());
}

void TestDdLinking::mergeSymbolsAcrossTables()
{
    // Expected rows trace the merge: within one kind, name and id, rows from a real source absorb
    // the summary rows, taking the first non-empty summary type and note only where their own are
    // empty (01/03 gets FLOAT and the note, 0001/0003 keeps UNSIGNED); the two identical 01/03
    // rows become one; sv, with only summary rows, keeps one summary row holding both values; the
    // menu row is another key.
    QList<DdSymbol> symbols{
        symbolOf("variable", "pv", 300, "summary", "", "from summary", "symbols.txt"),
        symbolOf("variable", "pv", 300, "summary", "FLOAT", "later note", "symbols.txt"),
        symbolOf("variable", "pv", 300, "01/03", "", "", "0103.fm8"),
        symbolOf("variable", "pv", 300, "01/03", "", "", "0103.fm8"),
        symbolOf("variable", "sv", 301, "summary", "INTEGER", "", "symbols.txt"),
        symbolOf("variable", "sv", 301, "summary", "", "only summary", "symbols.txt"),
        symbolOf("variable", "pv", 300, "0001/0003", "UNSIGNED", "", "0103.sym"),
        symbolOf("menu", "pv", 300, "summary", "", "", "symbols.txt"),
    };
    mergeSymbols(symbols);
    QCOMPARE(describeSymbols(symbols),
             QStringList({"variable pv 300 01/03 type=FLOAT note=from summary",
                          "variable sv 301 summary type=INTEGER note=only summary",
                          "variable pv 300 0001/0003 type=UNSIGNED note=from summary",
                          "menu pv 300 summary type= note="}));
}

void TestDdLinking::mergeImportRows_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("expected");
    // Rows sharing a key collapse to one: a .imp file, matched ignoring case, is kept over .im8
    // whichever comes first, and of two .imp files the first stays.
    QTest::newRow("im8 then imp") << QStringList{"x.im8", "y.IMP", "z.im8"} << QStringList{"y.IMP"};
    QTest::newRow("imp then im8") << QStringList{"y.imp", "x.im8"} << QStringList{"y.imp"};
    QTest::newRow("two imp: first kept") << QStringList{"a.imp", "b.imp"} << QStringList{"a.imp"};
}

void TestDdLinking::mergeImportRows()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, expected);
    QList<DdImportEntry> rows;
    rows.append(importRow("first", 1, "f.imp", "one"));
    for (const QString &file : files)
        rows.append(importRow("pv", 300, file, "text"));
    // Same name and id but different column7 text, so a separate key that must survive the merge.
    rows.append(importRow("pv", 300, "w.imp", "other text"));
    mergeImports(rows);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0).name, QStringLiteral("first"));
    QCOMPARE(QStringList{rows.at(1).fileName}, expected);
    QCOMPARE(rows.at(2).column7, QStringLiteral("other text"));
}

void TestDdLinking::menuIndex()
{
    DdCatalog catalog;
    // Expected picks per name: for "a" the 01/04 menu, over 01/03 and over the summary menu with
    // as many items; for "b", where each holds one item, 02/00 over 01/03 and 01/05; for "c", two
    // identical rows, the first.
    Access::menus(catalog) = {menuOf("a", "01/03", 2), menuOf("a", "01/04", 3), menuOf("a", "summary", 3),
                              menuOf("b", "01/03", 1), menuOf("b", "02/00", 1), menuOf("b", "01/05", 1),
                              menuOf("c", "x", 0),     menuOf("c", "x", 0)};
    // A stale entry shows that the index is rebuilt from scratch.
    Access::menuIndex(catalog).insert(QStringLiteral("stale"), 0);
    buildMenuIndex(catalog);
    const QHash<QString, int> expected{{"a", 1}, {"b", 4}, {"c", 6}};
    QCOMPARE(Access::menuIndex(catalog), expected);
}

void TestDdLinking::objectFromVariableImportAndCommand()
{
    DdCatalog catalog;
    // The second row shares the first's key; symbol type and note on the object come from the
    // first row.
    Access::symbols(catalog) = {symbolOf("variable", "pv", 300, "01/03", "sym type", "a note", "0103.fm8"),
                                symbolOf("variable", "pv", 300, "01/03", "again", "", "0103.fm8"),
                                symbolOf("command", "read_pv", 400, "01/03")};
    DdVariable variable;
    variable.itemId = 300;
    variable.name = QStringLiteral("pv");
    variable.typeName = QStringLiteral("FLOAT");
    variable.sizeBytes = 4;
    variable.deviceRevision = QStringLiteral("1");
    variable.ddRevision = QStringLiteral("3");
    // The variable's "1/3" and the import's "0001/0003" still link to the symbol from "01/03", so
    // sources are matched by revision rather than by text.
    variable.source = QStringLiteral("1/3");
    variable.enumValues = {DdEnumValue{1, "one", "One", "一"}};
    variable.attributes = {DdAttribute{15, "TYPE", "FLOAT"}};
    variable.hasMin = true;
    variable.minValue = -2.5;
    variable.hasMax = true;
    variable.maxValue = 10;
    variable.hasDefault = true;
    variable.defaultValue = 1;
    variable.displayFormat = QStringLiteral("%.2f");
    variable.editLayoutCode = QStringLiteral("1.A");
    variable.unitsCode = 7;
    variable.unitsName = QStringLiteral("bar");
    variable.unitsText = QStringLiteral("巴");
    variable.displayFormatId = 5;
    variable.attributeHex = QStringLiteral("0F 01");
    Access::variables(catalog) = {variable};
    Access::imports(catalog) = {importRow("pv", 300, "0103.imp", "import text", "0001/0003")};
    DdCommand command;
    command.name = QStringLiteral("read_pv");
    command.itemId = 400;
    command.source = QStringLiteral("01/03");
    command.fileName = QStringLiteral("0103.fm8");
    command.commandNumber = 129;
    command.accessKind = QStringLiteral("read");
    command.requestItemNames = {QStringLiteral("a"), QStringLiteral("b")};
    command.responseItemNames = {QStringLiteral("pv")};
    command.parseStatus = QStringLiteral("fm8 template parsed");
    Access::commands(catalog) = {command};
    DdItemLabel label;
    label.identifier = QStringLiteral("pv");
    label.source = QStringLiteral("01/03");
    label.texts = {{"en", "Primary"}, {"zh", "主变量"}};
    Access::itemLabels(catalog) = {label};

    resolveObjects(catalog);
    const QList<DdObject> objects = catalog.objects();
    // The repeated symbol (source, kind, name and id alike) makes no second object.
    QCOMPARE(objects.size(), 2);
    const DdObject pv = objects.at(0);
    QCOMPARE(pv.kind, QStringLiteral("variable"));
    QCOMPARE(pv.symbolType, QStringLiteral("sym type"));
    QCOMPARE(pv.note, QStringLiteral("a note"));
    QCOMPARE(pv.fileName, QStringLiteral("0103.fm8"));
    QCOMPARE(pv.typeName, QStringLiteral("FLOAT"));
    QCOMPARE(pv.sizeBytes, 4);
    // The type origin is built from the variable's device and DD revisions.
    QCOMPARE(pv.typeOrigin, QStringLiteral("Device 1 / DD 3"));
    QCOMPARE(pv.enumValues.size(), 1);
    QCOMPARE(pv.attributes.size(), 1);
    QVERIFY(pv.hasMin && pv.hasMax && pv.hasDefault);
    QCOMPARE(pv.minValue, -2.5);
    QCOMPARE(pv.maxValue, 10.0);
    QCOMPARE(pv.defaultValue, 1.0);
    QCOMPARE(pv.displayFormat, QStringLiteral("%.2f"));
    QCOMPARE(pv.editLayoutCode, QStringLiteral("1.A"));
    QCOMPARE(pv.unitsCode, 7);
    QCOMPARE(pv.unitsName, QStringLiteral("bar"));
    QCOMPARE(pv.unitsText, QStringLiteral("巴"));
    QCOMPARE(pv.importText, QStringLiteral("import text"));
    QCOMPARE(pv.importValue, 42);
    // The import revision joins column4 and column5; the import value is column6.
    QCOMPARE(pv.importRevision, QStringLiteral("2/7"));
    QCOMPARE(pv.labelEn, QStringLiteral("Primary"));
    QCOMPARE(pv.labelZh, QStringLiteral("主变量"));
    // A number with nothing to fill it stays -1.
    QCOMPARE(pv.commandNumber, -1);

    const DdObject read = objects.at(1);
    QCOMPARE(read.commandNumber, 129);
    QCOMPARE(read.commandFileName, QStringLiteral("0103.fm8"));
    QCOMPARE(read.accessKind, QStringLiteral("read"));
    // Request and response item names are joined with a comma and a space.
    QCOMPARE(read.requestItems, QStringLiteral("a, b"));
    QCOMPARE(read.responseItems, QStringLiteral("pv"));
    QCOMPARE(read.commandParseStatus, QStringLiteral("fm8 template parsed"));
    QCOMPARE(read.typeOrigin, QString());
    QCOMPARE(read.importValue, -1);
}

void TestDdLinking::matchPriorities()
{
    DdCatalog catalog;
    Access::symbols(catalog) = {symbolOf("variable", "pv", 300, "01/03")};
    DdVariable byId;
    byId.itemId = 300;
    byId.name = QStringLiteral("other");
    byId.typeName = QStringLiteral("BY_ID");
    byId.source = QStringLiteral("01/03");
    DdVariable byName = byId;
    byName.itemId = 999;
    byName.name = QStringLiteral("pv");
    byName.typeName = QStringLiteral("BY_NAME");
    DdVariable secondByName = byName;
    secondByName.typeName = QStringLiteral("SECOND");
    // For variables a name match beats an id match, and of two name matches the first wins
    // (BY_NAME, not SECOND).
    Access::variables(catalog) = {byId, byName, secondByName};
    // For imports the order is reversed: id matches beat the name match, and the last id match
    // wins.
    Access::imports(catalog) = {importRow("pv", 1, "a.imp", "by name"), importRow("x", 300, "a.imp", "by id"),
                                importRow("y", 300, "a.imp", "last by id")};
    DdCommand commandByName;
    commandByName.name = QStringLiteral("pv");
    commandByName.itemId = 5;
    commandByName.source = QStringLiteral("01/03");
    commandByName.commandNumber = 1;
    DdCommand commandById = commandByName;
    commandById.name = QStringLiteral("id_match");
    commandById.itemId = 300;
    commandById.commandNumber = 2;
    commandById.accessKind = QString();
    // For commands the id match wins, and its empty access kind is what the object shows.
    Access::commands(catalog) = {commandByName, commandById};
    resolveObjects(catalog);
    const DdObject object = catalog.objects().value(0);
    QCOMPARE(object.typeName, QStringLiteral("BY_NAME"));
    QCOMPARE(object.importText, QStringLiteral("last by id"));
    QCOMPARE(object.commandNumber, 2);
    QCOMPARE(object.accessKind, QString());
}

void TestDdLinking::typeFromSymbol()
{
    DdCatalog catalog;
    // With no variable, the symbol's own type names the type, sizes it (8 for Double_Float) and
    // marks the origin; a symbol with no type gets no origin.
    Access::symbols(catalog) = {symbolOf("variable", "t", 1, "summary", "Double_Float"), symbolOf("variable", "u", 2, "summary")};
    resolveObjects(catalog);
    QCOMPARE(catalog.objects().at(0).typeName, QStringLiteral("Double_Float"));
    QCOMPARE(catalog.objects().at(0).sizeBytes, 8);
    QCOMPARE(catalog.objects().at(0).typeOrigin, QStringLiteral("derived from symbol type"));
    QCOMPARE(catalog.objects().at(1).typeOrigin, QString());
}

void TestDdLinking::inferredCommands_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("access");
    // A lower-case read, write or command at the start of the name or after an underscore,
    // followed directly by at most four hex digits, gives the number (0A is 10, 100 is 256) and
    // the access read, write or action; five digits, an upper-case verb, a glued prefix or an
    // underscore before the digits give -1 and leave the kind as it was, though a later verb can
    // still match.
    QTest::newRow("read") << "read0A_status" << 10 << "read";
    QTest::newRow("command") << "do_command100" << 256 << "action";
    QTest::newRow("write in the middle") << "x_write0f_y" << 15 << "write";
    QTest::newRow("separator before digits") << "read_0A" << -1 << "untouched";
    QTest::newRow("no digits") << "readback" << -1 << "untouched";
    QTest::newRow("five digits") << "read12345" << -1 << "untouched";
    QTest::newRow("upper case verb") << "READ0A" << -1 << "untouched";
    QTest::newRow("glued prefix") << "xread0A" << -1 << "untouched";
    QTest::newRow("leading underscore") << "_write01" << 1 << "write";
    QTest::newRow("doubled underscores") << "a__command1F__b" << 31 << "action";
    QTest::newRow("verb after a glued one") << "xread0A_read0B" << 11 << "read";
    QTest::newRow("ends in an underscore") << "read_" << -1 << "untouched";
}

void TestDdLinking::inferredCommands()
{
    QFETCH(QString, name);
    QFETCH(int, number);
    QFETCH(QString, access);
    QString kind = QStringLiteral("untouched");
    QCOMPARE(commandNumberFromName(name, &kind), number);
    QCOMPARE(kind, access);
    // A null kind pointer is allowed and gives the same number.
    QCOMPARE(commandNumberFromName(name, nullptr), number);

    // Without a matching command the object keeps what the name says.
    DdCatalog catalog;
    Access::symbols(catalog) = {symbolOf("variable", name, 1, "01/03")};
    resolveObjects(catalog);
    QCOMPARE(catalog.objects().at(0).inferredCommandNumber, number);
    // The access kind is set only when a number was inferred.
    QCOMPARE(catalog.objects().at(0).accessKind, number < 0 ? QString() : access);
}

void TestDdLinking::crossReferenceLabels()
{
    // Builds the same catalogue with the third symbol's source varied: "0001/0003" keeps one
    // revision in play, "01/04" makes two.
    const auto build = [](const QString &secondSource) {
        DdCatalog catalog;
        Access::symbols(catalog) = {symbolOf("variable", "pv", 1, "01/03"), symbolOf("menu", "grid", 2, "01/03"),
                                    symbolOf("variable", "labelled", 3, secondSource)};
        // The index maps a name to the position of its literal strings; "labelled" shares pv's
        // position 4.
        Access::crossReferenceIndex(catalog) = {{"pv", 4}, {"grid", 5}, {"labelled", 4}};
        Access::literalStrings(catalog) = {literal("en", 4, "Primary"), literal("zh", 4, "主变量"),
                                           literal("en", 4, "Shadowed"), literal("en", 5, "3.F")};
        DdItemLabel label;
        label.identifier = QStringLiteral("labelled");
        label.source = secondSource;
        label.texts = {{"en", "Own"}};
        Access::itemLabels(catalog) = {label};
        resolveObjects(catalog);
        return catalog.objects();
    };
    QList<DdObject> objects = build(QStringLiteral("0001/0003"));
    // The first English and Chinese strings at position 4 win; "Shadowed" comes later and is
    // ignored.
    QCOMPARE(objects.at(0).labelEn, QStringLiteral("Primary"));
    QCOMPARE(objects.at(0).labelZh, QStringLiteral("主变量"));
    // The menu's string at position 5 is "3.F" and yields no label.
    QCOMPARE(objects.at(1).labelEn, QString());
    // An item label from the symbol's own source beats the index for English, while Chinese still
    // falls back to the index.
    QCOMPARE(objects.at(2).labelEn, QStringLiteral("Own"));
    QCOMPARE(objects.at(2).labelZh, QStringLiteral("主变量"));
    // Two revisions: no label from the cross-reference index at all.
    objects = build(QStringLiteral("01/04"));
    QCOMPARE(objects.at(0).labelEn, QString());
    QCOMPARE(objects.at(2).labelZh, QString());
}

void TestDdLinking::derivedEnumerations_data()
{
    QTest::addColumn<int>("next");
    QTest::addColumn<QString>("string22");
    QTest::addColumn<QStringList>("texts");
    // mode sits at 20 and after at next, so strings 21 to next-1 are the candidate values; with
    // next 25 that is four strings, and "(High);" is cleaned to High. Three or seventeen strings,
    // a blank string, one mentioning varid, or one over 80 characters give no enumeration.
    QTest::newRow("four strings between") << 25 << "Medium" << QStringList{"Low", "Medium", "High", "Max"};
    QTest::newRow("three between") << 24 << "Medium" << QStringList{};
    QTest::newRow("seventeen between") << 38 << "Medium" << QStringList{};
    QTest::newRow("empty string") << 25 << "  " << QStringList{};
    QTest::newRow("VARID string") << 25 << "see varid 3" << QStringList{};
    QTest::newRow("longer than 80") << 25 << QString(81, QLatin1Char('x')) << QStringList{};
}

void TestDdLinking::derivedEnumerations()
{
    QFETCH(int, next);
    QFETCH(QString, string22);
    QFETCH(QStringList, texts);
    DdCatalog catalog;
    // The enumerated type is matched ignoring case; after is FLOAT and gets nothing; valued
    // already has an enumeration from its variable, and that one is kept.
    Access::symbols(catalog) = {symbolOf("variable", "mode", 1, "01/03", "enumerated"),
                                symbolOf("variable", "after", 2, "01/03", "FLOAT"),
                                symbolOf("variable", "valued", 3, "01/03", "ENUMERATED")};
    Access::crossReferenceIndex(catalog) = {{"mode", 20}, {"after", next}, {"valued", 20}};
    QList<DdLiteralString> strings;
    const QStringList between{"Low", string22, "(High);", "Max", "five", "six", "seven", "eight", "nine",
                              "ten", "eleven", "twelve", "13", "14", "15", "16", "17", "18"};
    for (int k = 0; k < between.size(); ++k)
        strings.append(literal("en", 21 + k, between.at(k)));
    Access::literalStrings(catalog) = strings;
    DdVariable valued;
    valued.name = QStringLiteral("valued");
    valued.source = QStringLiteral("01/03");
    valued.typeName = QStringLiteral("ENUMERATED");
    valued.enumValues = {DdEnumValue{9, "", "Own", ""}};
    Access::variables(catalog) = {valued};
    resolveObjects(catalog);
    const DdObject mode = catalog.objects().at(0);
    QStringList got;
    // Derived values are numbered from 0 and carry only English text.
    for (int k = 0; k < mode.enumValues.size(); ++k) {
        QCOMPARE(mode.enumValues.at(k).value, k);
        QVERIFY(mode.enumValues.at(k).name.isEmpty() && mode.enumValues.at(k).textZh.isEmpty());
        got << mode.enumValues.at(k).textEn;
    }
    QCOMPARE(got, texts);
    QVERIFY(catalog.objects().at(1).enumValues.isEmpty());
    QCOMPARE(catalog.objects().at(2).enumValues.size(), 1);
}

void TestDdLinking::labelMatchedEnumeration()
{
    // Symbols of two revisions: the index is not used, but an English label found among the
    // strings still anchors a derivation.
    DdCatalog catalog;
    // mode's label matches the string "Operating mode" at 10 ignoring case and outer spaces, and
    // the following Off and On become its values; next's label gets no values.
    Access::symbols(catalog) = {symbolOf("variable", "mode", 1, "01/03", "ENUMERATED"),
                                symbolOf("variable", "next", 2, "01/04", "ENUMERATED")};
    Access::crossReferenceIndex(catalog) = {{"mode", 10}, {"next", 13}};
    Access::literalStrings(catalog) = {literal("en", 10, "Operating mode"), literal("en", 11, "Off"),
                                       literal("en", 12, "On"), literal("EN", 13, "\"Next thing\";")};
    DdItemLabel mode;
    mode.identifier = QStringLiteral("mode");
    mode.source = QStringLiteral("01/03");
    mode.texts = {{"en", " OPERATING mode "}};
    DdItemLabel next = mode;
    next.identifier = QStringLiteral("next");
    next.source = QStringLiteral("01/04");
    next.texts = {{"en", "next thing"}};
    Access::itemLabels(catalog) = {mode, next};
    resolveObjects(catalog);
    QCOMPARE(catalog.objects().at(0).enumValues.size(), 2);
    QCOMPARE(catalog.objects().at(0).enumValues.at(1).textEn, QStringLiteral("On"));
    QVERIFY(catalog.objects().at(1).enumValues.isEmpty());
    // The catalogue's own index is left as it was.
    QCOMPARE(Access::crossReferenceIndex(catalog).size(), 2);
}

void TestDdLinking::bitFieldsMergedPerVariable()
{
    DdMethod first;
    first.name = QStringLiteral("first");
    first.source = QStringLiteral("01/03");
    // Both methods read variable 300 through _ivar_value; b is raw masked with 0x30, and raw is
    // switched on with an ACKNOWLEDGE text per case.
    first.sourceText = QStringLiteral("raw = _ivar_value(300); b = raw & 0x30; switch (b) { case 0x20: }\n"
                                      "switch (raw) { case 1: ACKNOWLEDGE(\"One\"); case 2: }");
    DdMethod second = first;
    second.name = QStringLiteral("second");
    second.source = QStringLiteral("0001/0003");
    // second comes from 0001/0003, the symbol's revision, so it is merged in; elsewhere, from
    // 02/03, is not, and again, first's text under another name, adds nothing to the expected
    // result.
    second.sourceText = QStringLiteral("x = _ivar_value(300); b = x & 0x30;\nswitch (b) { case 0x10: case 0x20: }\n"
                                       "switch (x) { case 1: ACKNOWLEDGE(\"Ignored\"); case 2: ACKNOWLEDGE(\"Two\"); }");
    DdMethod again = first;
    again.name = QStringLiteral("fir");
    DdMethod elsewhere = first;
    elsewhere.source = QStringLiteral("02/03");
    DdCatalog catalog;
    Access::symbols(catalog) = {symbolOf("variable", "pv", 300, "01/03")};
    Access::methods(catalog) = {first, second, again, elsewhere};
    resolveObjects(catalog);
    const QList<DdBitField> fields = catalog.objects().at(0).bitFields;
    QCOMPARE(fields.size(), 3);
    QCOMPARE(fields.at(0).name, QStringLiteral("b"));
    // Fields with one name merge across methods: case labels 0x10 and 0x20 under mask 0x30 appear
    // as 1 and 2, method names and expressions are joined in method order, and fields come out in
    // name order (b, raw, x).
    QCOMPARE(fields.at(0).options, QList<quint64>({1, 2}));
    QCOMPARE(fields.at(0).methodName, QStringLiteral("first, second"));
    QCOMPARE(fields.at(0).expression, QStringLiteral("b = raw & 0x30; | b = x & 0x30;"));
    QCOMPARE(fields.at(1).name, QStringLiteral("raw"));
    QCOMPARE(fields.at(1).optionTexts, (QMap<quint64, QString>{{1, "One"}}));
    QCOMPARE(fields.at(2).name, QStringLiteral("x"));
    QCOMPARE(fields.at(2).optionTexts, (QMap<quint64, QString>{{1, "Ignored"}, {2, "Two"}}));
}

void TestDdLinking::collections()
{
    DdCatalog catalog;
    // The two __dyn rows from different revisions give one entry with the first row's type and
    // file, and kind "Collection" with a capital is not picked up, so three entries remain.
    QList<DdSymbol> symbols{symbolOf("collection", "__dyn", 10, "01/03", "coll type", "", "0103.fm8"),
                            symbolOf("collection", "__dyn", 10, "01/04"),
                            symbolOf("array", "x", 11, "01/03"),
                            symbolOf("array", "_", 12, "01/03"),
                            symbolOf("Collection", "skip", 13, "01/03"),
                            symbolOf("variable", "__DYN", 20, "01/03"),
                            symbolOf("variable", "dyn_pv", 21, "01/03"),
                            symbolOf("variable", "DYNAMIC", 22, "01/03"),
                            symbolOf("variable", "dyn_pv", 23, "01/04"),
                            symbolOf("variable", "xvalue", 24, "01/03"),
                            symbolOf("variable", "x_value", 25, "01/03")};
    // Fifteen more dyn names push past the twelve-member cap, which ends the list at dyn8.
    for (int i = 0; i < 15; ++i)
        symbols.append(symbolOf("variable", QStringLiteral("dyn%1").arg(i), quint32(30 + i), "01/03"));
    Access::symbols(catalog) = symbols;
    DdItemLabel label;
    label.identifier = QStringLiteral("x");
    label.texts = {{"en", "Table"}, {"zh", "表"}};
    Access::itemLabels(catalog) = {label};
    // The label index lets the x collection pick up its Chinese label.
    Access::itemLabelIndex(catalog).insert(QStringLiteral("x"), 0);
    // The pre-seeded empty collection is dropped by the rebuild.
    Access::collections(catalog) = {DdCollection{}};
    linkCollectionsAndEditDisplays(catalog);
    const QList<DdCollection> collections = catalog.collections();
    QCOMPARE(collections.size(), 3);
    QCOMPARE(collections.at(0).name, QStringLiteral("__dyn"));
    QCOMPARE(collections.at(0).type, QStringLiteral("coll type"));
    QCOMPARE(collections.at(0).kind, QStringLiteral("collection"));
    QCOMPARE(collections.at(0).fileName, QStringLiteral("0103.fm8"));
    // __DYN joins by equal name ignoring case, DYNAMIC by the bare stem, and dyn_pv only once
    // although two revisions declare it.
    QCOMPARE(collections.at(0).memberNames,
             QList<QString>({"__DYN", "dyn_pv", "DYNAMIC", "dyn0", "dyn1", "dyn2", "dyn3", "dyn4", "dyn5", "dyn6",
                             "dyn7", "dyn8"}));
    // With the one-letter stem x, only the underscore form joins.
    QCOMPARE(collections.at(1).memberNames, QList<QString>({"x_value"}));
    QCOMPARE(collections.at(1).labelZh, QStringLiteral("表"));
    QVERIFY(collections.at(2).memberNames.isEmpty());
}

void TestDdLinking::collectionMembersOverManyNames_data()
{
    QTest::addColumn<QString>("extraVariable");
    QTest::addColumn<QString>("extraCollection");
    QTest::newRow("ascii names") << QString() << QString();
    // A long s folds to s though it has no lower case of its own: outside ASCII, ignoring case
    // is not lowering, and the names must still match by the same rule.
    QTest::newRow("variable outside ascii") << QStringLiteral("\u017Fb_x") << QString();
    QTest::newRow("collection outside ascii") << QString() << QStringLiteral("\u017Fb");
    QTest::newRow("kelvin sign") << QStringLiteral("\u212Ab_x") << QStringLiteral("\u212AB");
    QTest::newRow("accented names") << QStringLiteral("\u00C9a") << QStringLiteral("\u00E9A");
}

// Many names sharing prefixes in every case, with repeats: each collection gets exactly the
// members that the walk over the names in order gives.
void TestDdLinking::collectionMembersOverManyNames()
{
    QFETCH(QString, extraVariable);
    QFETCH(QString, extraCollection);
    // Eight letters, with both cases, an underscore, k, K and s for the non-ASCII rows to fold
    // onto, and a digit, built into every name of one to four letters: 8 + 64 + 512 + 4096 = 4680
    // variables.
    const QStringList letters{"a", "B", "b", "_", "k", "K", "s", "1"};
    QList<QString> names{QString()};
    QList<QString> variables;
    for (int length = 1; length <= 4; ++length) {
        QList<QString> longer;
        for (const QString &stem : std::as_const(names)) {
            for (const QString &letter : letters)
                longer.append(stem + letter);
        }
        names = longer;
        variables += longer;
    }
    // Shuffle deterministically and repeat some names, so the order is not the sorted one.
    for (qsizetype i = 0; i < variables.size(); ++i)
        variables.swapItemsAt(i, (i * 7919) % variables.size());
    // Sixty names from position 100 are repeated at the end.
    variables += variables.mid(100, 60);
    if (!extraVariable.isEmpty())
        variables.insert(3, extraVariable);

    QList<QString> collectionNames{"a", "A", "_a", "__b", "b_", "kB", "Kb", "sB", "1", "_", "__", "ab_k", "zz", "B_b1"};
    if (!extraCollection.isEmpty())
        collectionNames.append(extraCollection);
    QList<DdSymbol> symbols;
    for (qsizetype i = 0; i < collectionNames.size(); ++i)
        symbols.append(symbolOf(i % 2 ? "array" : "collection", collectionNames.at(i), quint32(10 + i), "01/03"));
    for (qsizetype i = 0; i < variables.size(); ++i)
        symbols.append(symbolOf("variable", variables.at(i), quint32(1000 + i), "01/03"));
    DdCatalog catalog;
    Access::symbols(catalog) = symbols;
    linkCollectionsAndEditDisplays(catalog);

    const QList<DdCollection> collections = catalog.collections();
    QCOMPARE(collections.size(), collectionNames.size());
    for (qsizetype i = 0; i < collections.size(); ++i)
        QCOMPARE(collections.at(i).memberNames, walkedMembers(collectionNames.at(i), variables));
}

void TestDdLinking::editDisplays()
{
    DdCatalog catalog;
    // Four methods carry span or rerange in different case and position.
    Access::symbols(catalog) = {symbolOf("method", "pv_rerange", 1, "01/03"),  symbolOf("method", "trim_span", 2, "01/03"),
                                symbolOf("method", "Span_check", 3, "01/03"), symbolOf("method", "rerange_lrv", 4, "01/03"),
                                symbolOf("edit-display", "span", 10, "01/03", "", "", "0103.fm8"),
                                symbolOf("edit-display", "span", 11, "01/04", "", "", "x.fm8"),
                                symbolOf("edit-display", "ReRange_ed", 12, "01/03")};
    // An existing display with the same name is updated in place: its method and English label
    // stay and new data is added.
    DdEditDisplay existing;
    existing.name = QStringLiteral("span");
    existing.methodNames = {QStringLiteral("Span_check")};
    existing.labelEn = QStringLiteral("Kept");
    Access::editDisplays(catalog) = {existing};
    DdItemLabel label;
    label.identifier = QStringLiteral("span");
    label.texts = {{"en", "Span label"}, {"zh", "量程"}};
    Access::itemLabels(catalog) = {label};
    Access::itemLabelIndex(catalog).insert(QStringLiteral("span"), 0);
    linkCollectionsAndEditDisplays(catalog);
    const QList<DdEditDisplay> displays = catalog.editDisplays();
    QCOMPARE(displays.size(), 2);
    // The display takes id, source and file from the first of its two revision rows.
    QCOMPARE(displays.at(0).itemId, 10u);
    QCOMPARE(displays.at(0).source, QStringLiteral("01/03"));
    QCOMPARE(displays.at(0).fileName, QStringLiteral("0103.fm8"));
    // The existing method comes first, then trim_span; Span_check is not added again, and
    // pv_rerange, without span, is left out.
    QCOMPARE(displays.at(0).methodNames, QList<QString>({"Span_check", "trim_span"}));
    QCOMPARE(displays.at(0).labelEn, QStringLiteral("Kept"));
    QCOMPARE(displays.at(0).labelZh, QStringLiteral("量程"));
    QCOMPARE(displays.at(1).name, QStringLiteral("ReRange_ed"));
    QCOMPARE(displays.at(1).itemId, 12u);
    // The expected list holds the two methods whose names contain rerange in any case.
    QCOMPARE(displays.at(1).methodNames, QList<QString>({"pv_rerange", "rerange_lrv"}));
}

void TestDdLinking::members()
{
    DdCatalog catalog;
    // Kind must be exactly member; the summary and 01/03 rows sharing id 1 merge into one that
    // keeps the summary's type and file, id 2 stays separate, and the pre-seeded empty member is
    // dropped.
    Access::symbols(catalog) = {symbolOf("member", "m", 1, "summary", "FLOAT", "", "symbols.txt"),
                                symbolOf("member", "m", 1, "01/03"), symbolOf("member", "m", 2, "summary"),
                                symbolOf("Member", "n", 3, "summary")};
    Access::members(catalog) = {DdMember{}};
    buildMembers(catalog);
    const QList<DdMember> members = Access::members(catalog);
    QCOMPARE(members.size(), 2);
    QCOMPARE(members.at(0).type, QStringLiteral("FLOAT"));
    QCOMPARE(members.at(0).fileName, QStringLiteral("symbols.txt"));
    QCOMPARE(members.at(1).itemId, 2u);
}

void TestDdLinking::sizes_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("size");
    // Type names are trimmed and compared ignoring case; anything outside the float, double, date
    // and time names sizes to 0.
    QTest::newRow("float") << " Float " << 4;
    QTest::newRow("floating_point") << "FLOATING_POINT" << 4;
    QTest::newRow("double") << "double" << 8;
    QTest::newRow("double_float") << "DOUBLE_FLOAT" << 8;
    QTest::newRow("date") << "Date" << 3;
    QTest::newRow("time") << "time" << 4;
    QTest::newRow("time_value") << "TIME_VALUE" << 4;
    QTest::newRow("other") << "INTEGER" << 0;
}

void TestDdLinking::sizes()
{
    QFETCH(QString, type);
    QFETCH(int, size);
    QCOMPARE(sizeFromTypeName(type), size);
}

QTEST_APPLESS_MAIN(TestDdLinking)
#include "tst_ddlinking.moc"
