/*
 * Unit tests for the catalogue's record defaults, key normalisation, source-tag parsing and
 * ordering, and its by-name, by-source and by-id lookups, with no files loaded. Each lookup test
 * fills the catalogue's private lists directly through DdCatalogTestAccess (aliased Access) and
 * then queries only the public methods, so lookups are checked apart from the loaders. Data-driven
 * cases pair an X_data slot that adds rows with an X slot that fetches one row per run. A missed
 * lookup is detected through the sentinel values of a default-constructed record, which
 * recordDefaults pins down first.
 */
#include "dd/ddcatalog.h"
#include "dd/ddkeys.h"
#include "tests/dd/ddcatalogtestaccess.h"

#include <QtTest>

using Access = DdCatalogTestAccess;

// QtTest runs every private slot as one test; a slot named X_data supplies the rows that slot X is
// run once for.
class TestDdCatalog : public QObject
{
    Q_OBJECT

private slots:
    void recordDefaults();
    void normalizedKeys_data();
    void normalizedKeys();
    void sourceTagNumbers_data();
    void sourceTagNumbers();
    void preferredSourceTag_data();
    void preferredSourceTag();
    void compositeKeys();
    void menuLookups();
    void methodByNamePrefersLongestSource();
    void objectLookups();
    void objectByNamePreference_data();
    void objectByNamePreference();
    void collectionAndEditDisplayLookups();
    void copiesAreIndependent();
};

// Sets only the fields the lookups match on and leaves the rest at their defaults. kind defaults
// to "variable", so an object counts as a command object only when a test passes a kind
// explicitly.
static DdObject makeObject(const QString &name, const QString &source, quint32 itemId = 0,
                           const QString &kind = QStringLiteral("variable"))
{
    DdObject object;
    object.kind = kind;
    object.name = name;
    object.source = source;
    object.itemId = itemId;
    return object;
}

void TestDdCatalog::recordDefaults()
{
    // Numeric fields that can be 0 in real data, such as offsets and command numbers, start at -1
    // to mean "no value", while itemId and sizeBytes start at 0. Every lookup that misses returns
    // such a default record, so the other tests read -1 or an empty name as "not found".
    const DdObject object;
    QCOMPARE(object.importValue, -1);
    QCOMPARE(object.inferredCommandNumber, -1);
    QCOMPARE(object.commandNumber, -1);
    QCOMPARE(object.unitsCode, -1);
    QCOMPARE(object.itemId, 0u);
    QCOMPARE(object.sizeBytes, 0);
    QVERIFY(!object.hasMin && !object.hasMax && !object.hasDefault);
    QVERIFY(object.name.isEmpty() && object.bitFields.isEmpty() && object.enumValues.isEmpty());

    const DdVariable variable;
    QCOMPARE(variable.displayFormatId, -1);
    QCOMPARE(variable.editFormatId, -1);
    QCOMPARE(variable.unitsCode, -1);

    const DdCommand command;
    QCOMPARE(command.objectOffset, -1);
    QCOMPARE(command.commandNumber, -1);
    QCOMPARE(command.operationCode, -1);
    QCOMPARE(command.objectLength, 0);

    const DdMethod method;
    QCOMPARE(method.externalIndex, -1);
    QCOMPARE(method.sourceOffset, -1);
    QCOMPARE(DdMenu().objectOffset, -1);
    QCOMPARE(DdEditDisplay().objectOffset, -1);

    // A catalogue that has never loaded anything has no directory and empty lists, so getters are
    // usable before load.
    const DdCatalog catalog;
    QVERIFY(catalog.directory().isEmpty());
    QVERIFY(catalog.objects().isEmpty());
    QVERIFY(catalog.commandObjects().isEmpty());
}

void TestDdCatalog::normalizedKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    // Two hex parts split by '/' merge into one number, the first part shifted by four hex digits:
    // "0a/03" gives 0xa0003, written in lower case without leading zeros as "a0003", and "0/0"
    // gives "0". Text keys are trimmed and lower-cased.
    QTest::newRow("pair") << "0a/03" << "a0003";
    QTest::newRow("short") << "10/2" << "100002";
    QTest::newRow("leading zeros") << "0010/0002" << "100002";
    QTest::newRow("upper case") << "0A/03" << "a0003";
    QTest::newRow("zero") << "0/0" << "0";
    QTest::newRow("largest") << "ffff/ffff" << "ffffffff";
    QTest::newRow("summary") << "  Summary " << "summary";
    // Keys that cannot be merged (a part over 0xffff, an empty or non-hex part, more than two
    // parts) come back trimmed but otherwise as given, as " 1/10000 " becoming "1/10000" shows.
    QTest::newRow("too large") << "1ffff/0" << "1ffff/0";
    QTest::newRow("six-digit part kept as text") << "012345/01" << "012345/01";
    QTest::newRow("second part too large") << " 1/10000 " << "1/10000";
    QTest::newRow("empty part") << "/03" << "/03";
    QTest::newRow("three parts") << "1/2/3" << "1/2/3";
    QTest::newRow("not hex") << "0g/01" << "0g/01";
    QTest::newRow("empty") << "" << "";
}

void TestDdCatalog::normalizedKeys()
{
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QCOMPARE(normalizeDdDeviceKey(key), expected);
}

void TestDdCatalog::sourceTagNumbers_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<quint32>("value");
    // Both parts are read as hex even when they look decimal: "12/10" is 0x12 << 16 | 0x10 =
    // 0x120010.
    QTest::newRow("pair") << "0a/03" << true << quint32(0xA0003);
    QTest::newRow("decimal read as hex") << "12/10" << true << quint32(0x120010);
    QTest::newRow("summary") << "summary" << false << quint32(0);
    QTest::newRow("empty second") << "01/" << false << quint32(0);
    QTest::newRow("too large") << "10000/1" << false << quint32(0);
    QTest::newRow("six-digit part too large") << "12345/1" << false << quint32(0);
    QTest::newRow("second part too large") << "1/10000" << false << quint32(0);
}

void TestDdCatalog::sourceTagNumbers()
{
    QFETCH(QString, tag);
    QFETCH(bool, ok);
    QFETCH(quint32, value);
    const DdSourceTagNumber number = parseSourceTagNumber(tag);
    QCOMPARE(number.ok, ok);
    // The value is compared only on success, so these rows do not require any particular value
    // after a failed parse.
    if (ok)
        QCOMPARE(number.value, value);
}

void TestDdCatalog::preferredSourceTag_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("preferred");
    // isPreferredSourceTag(a, b) tells whether a beats b. A numeric tag beats text; numbers
    // compare unsigned, so "ffff/0" (0xffff0000) beats "7fff/0"; text compares ignoring case, so
    // "summary" beats "Other". Equal tags, however spelled, give false, which lets callers keep
    // the earlier record on a tie.
    QTest::newRow("numeric over text") << "01/02" << "summary" << true;
    QTest::newRow("text under numeric") << "summary" << "01/02" << false;
    QTest::newRow("greater number") << "01/03" << "01/02" << true;
    QTest::newRow("smaller number") << "01/02" << "01/03" << false;
    QTest::newRow("same number other spelling") << "0001/0002" << "1/2" << false;
    QTest::newRow("high revision unsigned") << "ffff/0" << "7fff/0" << true;
    QTest::newRow("text ignoring case") << "summary" << "Other" << true;
    QTest::newRow("text ignoring case reverse") << "Other" << "summary" << false;
    QTest::newRow("equal text") << "SUMMARY" << "summary" << false;
}

void TestDdCatalog::preferredSourceTag()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, preferred);
    QCOMPARE(isPreferredSourceTag(a, b), preferred);
}

void TestDdCatalog::compositeKeys()
{
    // Composite keys join the normalised tag and the name or id with the 0x1F character, so
    // "0A/03" plus "PV" becomes "a0003", 0x1F, "PV", and every spelling of one tag yields one key.
    // The item id is written in decimal; 4294967295 is the largest quint32 and shows no sign or
    // width is lost.
    const QChar separator(0x1F);
    QCOMPARE(ddSourceNameKey(QStringLiteral("0A/03"), QStringLiteral("PV")), QStringLiteral("a0003") + separator + "PV");
    QCOMPARE(ddSourceNameKey(QStringLiteral("0a/03"), QStringLiteral("PV")),
             ddSourceNameKey(QStringLiteral("000a/0003"), QStringLiteral("PV")));
    QCOMPARE(ddSourceItemKey(QStringLiteral(" Summary"), 4294967295u), QStringLiteral("summary") + separator + "4294967295");
}

void TestDdCatalog::menuLookups()
{
    DdCatalog catalog;
    DdMenu small;
    small.name = QStringLiteral("M");
    small.source = QStringLiteral("0a/03");
    small.objectOffset = 10;
    DdMenu large = small;
    large.source = QStringLiteral("0b/03");
    large.items.append(DdMenuItem{QStringLiteral("variable"), 5, QStringLiteral("PV")});
    // The index maps "M" to position 1 (the larger menu, not the first), and "stale" to position 7
    // while only two menus exist.
    Access::menus(catalog) = {small, large};
    Access::menuIndex(catalog).insert(QStringLiteral("M"), 1);
    Access::menuIndex(catalog).insert(QStringLiteral("stale"), 7);

    // menuInSource normalises the wanted tag, so "0A/03" and "000b/0003" match "0a/03" and
    // "0b/03". Names compare case-sensitively, so "m" misses; a miss returns a default DdMenu with
    // objectOffset -1.
    QCOMPARE(catalog.menuInSource(QStringLiteral("M"), QStringLiteral("0A/03")).objectOffset, 10);
    QCOMPARE(catalog.menuInSource(QStringLiteral("M"), QStringLiteral("000b/0003")).source, QStringLiteral("0b/03"));
    QCOMPARE(catalog.menuInSource(QStringLiteral("m"), QStringLiteral("0a/03")).objectOffset, -1);
    QCOMPARE(catalog.menuInSource(QStringLiteral("M"), QStringLiteral("0c/03")).name, QString());

    // menuByName goes through menuIndex, so "M" yields the menu at position 1, the one holding an
    // item, rather than the first "M" in the list.
    QCOMPARE(catalog.menuByName(QStringLiteral("M")).items.size(), 1);
    // An index position outside the list counts as not found.
    QCOMPARE(catalog.menuByName(QStringLiteral("stale")).objectOffset, -1);
    QCOMPARE(catalog.menuByName(QStringLiteral("missing")).name, QString());
}

void TestDdCatalog::methodByNamePrefersLongestSource()
{
    DdCatalog catalog;
    DdMethod shortOne;
    shortOne.name = QStringLiteral("m");
    shortOne.source = QStringLiteral("02/01");
    // methodByName ranks same-named methods by sourceText length first: the 12-character text wins
    // even though its tag "summary" is text and would lose on tag order.
    shortOne.sourceText = QString(10, QLatin1Char('x'));
    DdMethod longOne = shortOne;
    longOne.source = QStringLiteral("summary");
    longOne.sourceText = QString(12, QLatin1Char('y'));
    DdMethod newer = shortOne;
    newer.source = QStringLiteral("02/02");
    Access::methods(catalog) = {shortOne, longOne, newer};
    QCOMPARE(catalog.methodByName(QStringLiteral("m")).sourceText.size(), 12);

    // Equally long: the preferred source tag wins; equal tags keep the earlier one.
    Access::methods(catalog) = {shortOne, newer};
    QCOMPARE(catalog.methodByName(QStringLiteral("m")).source, QStringLiteral("02/02"));
    DdMethod twin = shortOne;
    twin.fileName = QStringLiteral("later.fm8");
    Access::methods(catalog) = {shortOne, twin};
    QVERIFY(catalog.methodByName(QStringLiteral("m")).fileName.isEmpty());

    // "0002/0001" normalises to the same key as "02/01", so the 10-character method is found by
    // source.
    QCOMPARE(catalog.methodInSource(QStringLiteral("m"), QStringLiteral("0002/0001")).sourceText.size(), 10);
    // Names compare case-sensitively; the miss returns a default DdMethod with both indices at -1.
    const DdMethod none = catalog.methodByName(QStringLiteral("M"));
    QCOMPARE(none.externalIndex, -1);
    QCOMPARE(none.sourceOffset, -1);
}

void TestDdCatalog::objectLookups()
{
    DdCatalog catalog;
    Access::objects(catalog) = {makeObject(QStringLiteral("PV"), QStringLiteral("01/02"), 100),
                                makeObject(QStringLiteral("read_pv"), QStringLiteral("01/02"), 200, QStringLiteral("command")),
                                makeObject(QStringLiteral("PV"), QStringLiteral("01/03"), 100),
                                makeObject(QStringLiteral("x"), QStringLiteral("01/03"), 300, QStringLiteral("Command"))};

    // Id 100 exists under "01/02" and "01/03"; the normalised tag "0001/0003" selects the latter.
    // Id 0 with an empty tag matches nothing and yields a default object.
    QCOMPARE(catalog.objectById(100, QStringLiteral("0001/0003")).source, QStringLiteral("01/03"));
    QCOMPARE(catalog.objectById(0, QString()).importValue, -1);
    QVERIFY(catalog.objectById(0, QString()).name.isEmpty());
    // "1/2" matches "01/02" through normalisation, but the lower-case name "pv" does not match
    // "PV".
    QCOMPARE(catalog.objectInSource(QStringLiteral("PV"), QStringLiteral("1/2")).source, QStringLiteral("01/02"));
    QVERIFY(catalog.objectInSource(QStringLiteral("pv"), QStringLiteral("1/2")).name.isEmpty());

    // Kinds compare exactly: "Command" is not a command object.
    const QList<DdObject> commands = catalog.commandObjects();
    // Only "read_pv" has kind exactly "command"; "x" with "Command" is left out.
    QCOMPARE(commands.size(), 1);
    QCOMPARE(commands.first().name, QStringLiteral("read_pv"));
}

void TestDdCatalog::objectByNamePreference_data()
{
    QTest::addColumn<QStringList>("sources");
    QTest::addColumn<QString>("expected");
    // objectByName picks, among same-named objects, the one whose tag isPreferredSourceTag ranks
    // highest, wherever it sits in the list; on a tie the earlier one stays, so "1/2" beats the
    // later "01/02".
    QTest::newRow("newest revision") << QStringList{"summary", "01/02", "01/03"} << "01/03";
    QTest::newRow("newest revision first") << QStringList{"01/03", "summary", "01/02"} << "01/03";
    QTest::newRow("summary over Other") << QStringList{"summary", "Other"} << "summary";
    QTest::newRow("Other then summary") << QStringList{"Other", "summary"} << "summary";
    QTest::newRow("tie keeps earlier") << QStringList{"1/2", "01/02"} << "1/2";
}

void TestDdCatalog::objectByNamePreference()
{
    QFETCH(QStringList, sources);
    QFETCH(QString, expected);
    DdCatalog catalog;
    for (const QString &source : sources)
        Access::objects(catalog).append(makeObject(QStringLiteral("X"), source));
    // A lower-case "x" with the highest tag "ff/ff" would win if names were compared ignoring
    // case, so each row also proves the match is exact.
    Access::objects(catalog).append(makeObject(QStringLiteral("x"), QStringLiteral("ff/ff")));
    QCOMPARE(catalog.objectByName(QStringLiteral("X")).source, expected);
    QCOMPARE(catalog.objectByName(QStringLiteral("Y")).commandNumber, -1);
}

void TestDdCatalog::collectionAndEditDisplayLookups()
{
    DdCatalog catalog;
    DdCollection first;
    first.name = QStringLiteral("coll");
    first.kind = QStringLiteral("collection");
    // Two collections share a name; collection returns the first, and "Coll" misses because names
    // compare exactly.
    DdCollection second = first;
    second.kind = QStringLiteral("array");
    Access::collections(catalog) = {first, second};
    QCOMPARE(catalog.collection(QStringLiteral("coll")).kind, QStringLiteral("collection"));
    QVERIFY(catalog.collection(QStringLiteral("Coll")).name.isEmpty());

    DdEditDisplay display;
    display.name = QStringLiteral("ed");
    display.objectOffset = 42;
    Access::editDisplays(catalog) = {display};
    // Edit displays are found by exact name; a miss returns offset -1.
    QCOMPARE(catalog.editDisplay(QStringLiteral("ed")).objectOffset, 42);
    QCOMPARE(catalog.editDisplay(QStringLiteral("other")).objectOffset, -1);
}

void TestDdCatalog::copiesAreIndependent()
{
    DdCatalog original;
    Access::directory(original) = QStringLiteral("/dd/a");
    Access::objects(original).append(makeObject(QStringLiteral("PV"), QStringLiteral("01/02")));

    // Changing the copy's directory, first object and object count must leave the original
    // untouched, so copying a catalogue behaves as a full value copy.
    DdCatalog copy = original;
    Access::directory(copy) = QStringLiteral("/dd/b");
    Access::objects(copy).first().name = QStringLiteral("SV");
    Access::objects(copy).append(makeObject(QStringLiteral("TV"), QStringLiteral("01/02")));

    QCOMPARE(original.directory(), QStringLiteral("/dd/a"));
    QCOMPARE(original.objects().size(), 1);
    QCOMPARE(original.objects().first().name, QStringLiteral("PV"));

    // A returned list is a copy: changing it leaves the catalogue alone.
    QList<DdObject> objects = original.objects();
    objects.first().name = QStringLiteral("changed");
    QCOMPARE(original.objects().first().name, QStringLiteral("PV"));
}

// Runs the tests without creating an application object; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_APPLESS_MAIN(TestDdCatalog)
#include "tst_ddcatalog.moc"
