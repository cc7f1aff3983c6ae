/*
 * Tests the reader that turns fm8 command objects into DdCommand records, and the later pass that
 * copies item lists along "_cmd" delegation names. Most tests build one file with commandFile,
 * which holds a variable followed by a command object. readOne writes that file and parses it with
 * a fresh DdCatalog whose symbols are seeded through DdCatalogTestAccess. The free helpers
 * accessKindFromName, accessKindForOperation and commandItemName are called directly. Delegation
 * tests skip parsing: they fill the catalog's command list by hand and then call
 * mapDelegatedCommands.
 */
#include "dd/ddbinaryfile.h"
#include "dd/ddcatalog.h"
#include "dd/ddcommandreader.h"
#include "tests/dd/ddcatalogtestaccess.h"
#include "tests/dd/ddreadertesthelpers.h"
#include "tests/support/ddfiles/ddtestbytes.h"

#include <QtTest>

using Access = DdCatalogTestAccess;
using namespace DdTestBytes;

// Each private slot is a QtTest case, and each slot ending in _data feeds rows to the slot of the
// same name without that ending.
class TestDdCommandReader : public QObject
{
    Q_OBJECT

private slots:
    void fullTemplate();
    void numbersAndAccess_data();
    void numbersAndAccess();
    void accessFromName_data();
    void accessFromName();
    void entryDistance_data();
    void entryDistance();
    void singleList_data();
    void singleList();
    void entryListsReplaceStatusOnlyNameLists();
    void brokenObjectsAreSkipped_data();
    void brokenObjectsAreSkipped();
    void itemNames();
    void delegation();
    void delegationCycles_data();
    void delegationCycles();

private:
    // Each call uses a new catalog, so no rows share state. The command's own symbol is appended
    // after the extra ones with source "01/03", the same source passed to the parse, so the reader
    // can find the object by name and id.
    QList<DdCommand> readOne(const QByteArray &bytes, const QString &name, quint32 id,
                             const QList<DdSymbol> &extra = {})
    {
        DdCatalog catalog;
        Access::symbols(catalog) = extra;
        Access::symbols(catalog).append(makeDdSymbol("command", name, id, "01/03"));
        // Every file is written as "0103.fm8", the name that fullTemplate expects in
        // DdCommand::fileName.
        catalog.parseCommandTemplates(m_files.write(QStringLiteral("0103.fm8"), bytes), QStringLiteral("01/03"));
        return catalog.commands();
    }
    // Puts variable 0x4001 before the command, so the command is the second object and
    // offsets.at(1) is its start. beforeName goes between the entry start and the name, and
    // afterName goes after the name.
    static QByteArray commandFile(quint32 id, const QByteArray &name, const QByteArray &afterName,
                                  const QByteArray &beforeName = {}, QList<int> *offsets = nullptr)
    {
        DdTestFileWriter writer;
        writer.addVariable(0x4001, "pv_damping", typeElement(0x84, 4));
        writer.addNamedItem(0x02, id, name, beforeName, afterName);
        return writer.build(offsets);
    }
    // Builds a command as if already parsed, with one zero mask per item id. Delegation tests can
    // then tell an untouched command by its plain "fm8 template parsed" status.
    static DdCommand command(const QString &name, const QString &access, const QList<quint32> &request,
                             const QList<quint32> &response, const QString &symbolName, const QString &source = "01/03")
    {
        DdCommand c;
        c.name = name;
        c.source = source;
        c.accessKind = access;
        c.requestItemIds = request;
        c.responseItemIds = response;
        c.requestItemMasks = QList<qint64>(request.size(), 0);
        c.responseItemMasks = QList<qint64>(response.size(), 0);
        c.symbolName = symbolName;
        c.parseStatus = QStringLiteral("fm8 template parsed");
        return c;
    }

    // Keeps the written files for the life of the test object, so the paths it returns stay valid
    // while parsing.
    DdReaderTestFiles m_files;
};

void TestDdCommandReader::fullTemplate()
{
    // The first template element holds one masked reference, which becomes the request with mask
    // 0x0F; the second holds four plain references, which become the response with zero masks.
    const QByteArray after = commandNumber(34) + operation(2)
        + templateElement(maskedReference(0x4001, 0x0F)) + templateElement(reference(0x0C, 150) + reference(0x0C, 151)
                                                                          + reference(0x0C, 0x4001) + reference(0x0C, 0x4999));
    QList<int> offsets;
    const QByteArray bytes = commandFile(0x4100, "write_pv_damping", after, {}, &offsets);
    // 0x4999 has a symbol only under source "02/03", so its name falls back to the bare number
    // 18841.
    const QList<DdSymbol> symbols{makeDdSymbol("variable", "pv_damping", 0x4001, "01/03"),
                                  makeDdSymbol("variable", "elsewhere", 0x4999, "02/03")};
    const QList<DdCommand> commands = readOne(bytes, "write_pv_damping", 0x4100, symbols);
    QCOMPARE(commands.size(), 1);
    const DdCommand c = commands.first();
    QCOMPARE(c.name, QStringLiteral("write_pv_damping"));
    QCOMPARE(c.itemId, 0x4100u);
    QCOMPARE(c.source, QStringLiteral("01/03"));
    QCOMPARE(c.fileName, QStringLiteral("0103.fm8"));
    // offsets.at(0) is the variable written by commandFile; the command is the next object.
    QCOMPARE(c.objectOffset, offsets.at(1));
    // The object length word counts from the entry's start, so the last template element
    // carries the object past it to the element's end.
    QCOMPARE(c.objectLength, 4 + 10 + int(identifierElement(0x01, "write_pv_damping").size() + after.size()));
    QCOMPARE(c.commandNumber, 34);
    QCOMPARE(c.operationCode, 2);
    // Operation 2 maps to "write".
    QCOMPARE(c.accessKind, QStringLiteral("write"));
    QCOMPARE(c.requestItemIds, QList<quint32>{0x4001});
    QCOMPARE(c.requestItemMasks, QList<qint64>{0x0F});
    QCOMPARE(c.requestItemNames, QList<QString>{QStringLiteral("pv_damping (16385)")});
    QCOMPARE(c.responseItemIds, (QList<quint32>{150, 151, 0x4001, 0x4999}));
    QCOMPARE(c.responseItemMasks, (QList<qint64>{0, 0, 0, 0}));
    QCOMPARE(c.responseItemNames.last(), QStringLiteral("18841"));
    // Without a "_cmd" string after the name, no delegation symbol is recorded.
    QVERIFY(c.symbolName.isEmpty());
    QCOMPARE(c.parseStatus, QStringLiteral("fm8 template parsed"));
}

void TestDdCommandReader::numbersAndAccess_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("access");
    QTest::addColumn<QString>("status");

    // A single template element with two data references; here only the number, operation and
    // access fields are checked.
    const QByteArray list = templateElement(reference(0x0C, 0x4001) + reference(0x0C, 0x4001));
    // Operation 2 gives "write" even though the name starts with "read"; commandNumber(0x26) reads
    // back as 38.
    QTest::newRow("number beats name") << "read_mode" << commandNumber(0x26) + operation(2) + list << 38 << 2 << "write"
                                       << "fm8 template parsed";
    // With no command number element, the first operation value 0x30 becomes the number 48 and the
    // second, 1, becomes the operation, which gives "read".
    QTest::newRow("two operation values") << "do_it" << operation(0x30) + operation(1) + list << 48 << 1 << "read"
                                          << "fm8 template parsed";
    // A lone operation value is taken as the number, the operation stays -1, and the access comes
    // from "set" in the name.
    QTest::newRow("one operation value") << "set_mode" << operation(7) + list << 7 << -1 << "write"
                                         << "fm8 template parsed";
    QTest::newRow("unknown operation") << "reset_it" << commandNumber(42) + operation(9) + list << 42 << 9 << "action"
                                       << "fm8 template parsed";
    // Without number or operation the status drops to "fm8 partial", and "get" in the name gives
    // "read".
    QTest::newRow("neither") << "get_mode" << list << -1 << -1 << "read" << "fm8 partial";
    // An operation value that never ends leaves both fields at -1 and the status partial.
    QTest::newRow("operation varint open") << "x" << QByteArray::fromHex("038201FFFFFFFFFF") + list << -1 << -1 << "action"
                                           << "fm8 partial";
}

void TestDdCommandReader::numbersAndAccess()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, after);
    QFETCH(int, number);
    QFETCH(int, operation);
    QFETCH(QString, access);
    QFETCH(QString, status);
    const QList<DdCommand> commands = readOne(commandFile(0x4100, name.toLatin1(), after), name, 0x4100);
    QCOMPARE(commands.size(), 1);
    QCOMPARE(commands.first().commandNumber, number);
    QCOMPARE(commands.first().operationCode, operation);
    QCOMPARE(commands.first().accessKind, access);
    QCOMPARE(commands.first().parseStatus, status);
}

void TestDdCommandReader::accessFromName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("access");
    // "read" outranks "write" when both words appear.
    QTest::newRow("read word wins") << "write_pv_read" << "read";
    // The match ignores case.
    QTest::newRow("get prefix") << "Get_Status" << "read";
    QTest::newRow("set inside") << "pv_set_range" << "write";
    QTest::newRow("write prefix") << "write_tag" << "write";
    QTest::newRow("none") << "reset_device" << "action";
    // "read" must stand as its own underscore-separated word, so "readback" falls to "action".
    QTest::newRow("word without underscore") << "readback" << "action";
}

void TestDdCommandReader::accessFromName()
{
    QFETCH(QString, name);
    QFETCH(QString, access);
    QCOMPARE(accessKindFromName(name), access);
    // Operation 1 maps to "read" and 3 to "action"; 0 has no mapping and gives an empty string,
    // which lets callers fall back to the name.
    QCOMPARE(accessKindForOperation(1), QStringLiteral("read"));
    QCOMPARE(accessKindForOperation(3), QStringLiteral("action"));
    QCOMPARE(accessKindForOperation(0), QString());
}

void TestDdCommandReader::entryDistance_data()
{
    QTest::addColumn<int>("padding");
    QTest::addColumn<int>("count");
    // The name lies 14 bytes after the entry start plus the padding before it.
    QTest::newRow("256") << 242 << 1;
    // One byte more puts the name 257 bytes past the entry start, too far, so the object is
    // dropped.
    QTest::newRow("257") << 243 << 0;
}

void TestDdCommandReader::entryDistance()
{
    QFETCH(int, padding);
    QFETCH(int, count);
    // The padding bytes go before the name, between the entry start and the name pattern.
    const QByteArray bytes = commandFile(0x4100, "cmd_x", commandNumber(3) + templateElement(reference(0x0C, 0x4001)),
                                         QByteArray(padding, '\x11'));
    QCOMPARE(readOne(bytes, "cmd_x", 0x4100).size(), count);
}

void TestDdCommandReader::singleList_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<bool>("isRequest");

    // A single list with a write command and only data references is the request.
    QTest::newRow("write with data") << "write_x" << templateElement(reference(0x0C, 0x4001)) << true;
    // A status reference (150) in the single list makes it the response even for a write command.
    QTest::newRow("write with status") << "write_x" << templateElement(reference(0x0C, 0x4001) + reference(0x0C, 150))
                                       << false;
    // A single list of a read command is the response.
    QTest::newRow("read with data") << "read_x" << templateElement(reference(0x0C, 0x4001)) << false;
}

void TestDdCommandReader::singleList()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, list);
    QFETCH(bool, isRequest);
    const DdCommand c = readOne(commandFile(0x4100, name.toLatin1(), list), name, 0x4100).value(0);
    QCOMPARE(c.requestItemIds.isEmpty(), !isRequest);
    QCOMPARE(c.responseItemIds.isEmpty(), isRequest);
    // Masks stay parallel to ids whichever list is filled.
    QCOMPARE(c.requestItemMasks.size(), c.requestItemIds.size());
    QCOMPARE(c.responseItemMasks.size(), c.responseItemIds.size());
}

void TestDdCommandReader::entryListsReplaceStatusOnlyNameLists()
{
    // Before the name: request and response with data; after it: status only and a "_cmd" name.
    const QByteArray before = templateElement(reference(0x0C, 0x4001)) + templateElement("x")
        + templateElement(reference(0x0C, 0x4002));
    const QByteArray after = templateElement(reference(0x0C, 150) + stringElement("base_cmd")) + templateElement(reference(0x0C, 151));
    DdCommand c = readOne(commandFile(0x4100, "read_x", after, before), "read_x", 0x4100).value(0);
    // The data list before the name replaces the status-only request; the response still comes
    // from the list after the name.
    QCOMPARE(c.requestItemIds, QList<quint32>{0x4001});
    QCOMPARE(c.responseItemIds, QList<quint32>{151});
    // Once data lists come from before the name, the "_cmd" name is not kept.
    QVERIFY(c.symbolName.isEmpty());

    // Only status everywhere: the "_cmd" name after the first template is kept for the mapping.
    c = readOne(commandFile(0x4100, "read_x", after), "read_x", 0x4100).value(0);
    QCOMPARE(c.requestItemIds, QList<quint32>{150});
    QCOMPARE(c.responseItemIds, QList<quint32>{151});
    QCOMPARE(c.symbolName, QStringLiteral("base_cmd"));

    // No template at all: both empty, and the "_cmd" search finds no 0xCE.
    c = readOne(commandFile(0x4100, "read_x", commandNumber(3) + stringElement("a_cmd")), "read_x", 0x4100).value(0);
    QVERIFY(c.requestItemIds.isEmpty() && c.responseItemIds.isEmpty());
    QVERIFY(c.symbolName.isEmpty());
}

void TestDdCommandReader::brokenObjectsAreSkipped_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // A valid name and reference list; each row varies only the length word and entry start ahead
    // of them.
    const QByteArray tail = namePattern("cmd_x") + templateElement(reference(0x0C, 0x4001));
    // The entry start sits at offset 2, leaving no room for the four-byte length word before it.
    QTest::newRow("entry start before offset 4") << QByteArray::fromHex("0000") + ddEntryStartPattern(2, 0x4100) + tail;
    QTest::newRow("length zero") << QByteArray::fromHex("00000000") + ddEntryStartPattern(2, 0x4100) + tail;
    QTest::newRow("length past the end") << QByteArray::fromHex("00010000") + ddEntryStartPattern(2, 0x4100) + tail;
    // A length word of all ones must be rejected instead of wrapping in the end calculation.
    QTest::newRow("length word of all ones") << QByteArray::fromHex("FFFFFFFF") + ddEntryStartPattern(2, 0x4100) + tail;
    // The entry start carries id 0x4101 while the symbol asks for 0x4100.
    QTest::newRow("no entry start") << QByteArray::fromHex("00000020") + ddEntryStartPattern(2, 0x4101) + tail;
    // The name appears only as raw text, not in the name pattern the reader looks for.
    QTest::newRow("no name") << QByteArray::fromHex("00000020") + ddEntryStartPattern(2, 0x4100) + "cmd_x";
}

void TestDdCommandReader::brokenObjectsAreSkipped()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(readOne(bytes, "cmd_x", 0x4100).isEmpty());
}

void TestDdCommandReader::itemNames()
{
    // Id 200 has both a symbol and a variable, and the symbol name wins; 300 has only the
    // variable; 400 has neither and gives the number alone.
    const QHash<quint32, DdSymbol> symbols{{200, makeDdSymbol("variable", "from_symbol", 200, "")}};
    DdVariable variable;
    variable.name = QStringLiteral("from_variable");
    const QHash<int, DdVariable> variables{{200, variable}, {300, variable}};
    QCOMPARE(commandItemName(200, symbols, variables), QStringLiteral("from_symbol (200)"));
    QCOMPARE(commandItemName(300, symbols, variables), QStringLiteral("from_variable (300)"));
    QCOMPARE(commandItemName(400, symbols, variables), QStringLiteral("400"));

    // Symbols of another source and duplicated command symbols.
    DdCatalog catalog;
    // The variable symbol of source "02/03" is ignored for a "01/03" parse, so the item shows as
    // 16385. The two command symbols differ only in zero padding of the source, and the test
    // expects them to yield a single command.
    Access::symbols(catalog) = {makeDdSymbol("variable", "other_source", 0x4001, "02/03"),
                                makeDdSymbol("command", "read_x", 0x4100, "01/03"),
                                makeDdSymbol("command", "read_x", 0x4100, "0001/0003")};
    catalog.parseCommandTemplates(m_files.write("names.fm8", commandFile(0x4100, "read_x", templateElement(reference(0x0C, 0x4001)))),
                                  QStringLiteral("01/03"));
    QCOMPARE(catalog.commands().size(), 1);
    QCOMPARE(catalog.commands().first().responseItemNames, QList<QString>{QStringLiteral("16385")});
}

void TestDdCommandReader::delegation()
{
    DdCatalog catalog;
    Access::symbols(catalog) = {makeDdSymbol("variable", "pv", 0x4001, "0001/0003"),
                                makeDdSymbol("variable", "pv_other", 0x4001, "02/03")};
    // read_pv reaches base_cmd through middle_cmd, whose source "0001/0003" is treated as matching
    // "01/03".
    Access::commands(catalog) = {
        command("read_pv", "read", {150}, {150, 151}, "middle_cmd"),
        command("middle_cmd", "read", {}, {150}, "base_cmd", "0001/0003"),
        command("base_cmd", "read", {0x4002}, {150, 0x4001}, ""),
        command("write_pv", "write", {151}, {150}, "base_cmd"),
        command("write_status", "write", {}, {}, "base_cmd"),
        command("unnamed", "read", {}, {150}, ""),
        command("other_source", "read", {}, {150}, "base_cmd", "02/03"),
    };
    // Gives base_cmd non-zero masks so the test can see that masks are copied along with ids.
    Access::commands(catalog)[2].responseItemMasks = {0, 0xFF};
    catalog.mapDelegatedCommands();
    const QList<DdCommand> commands = catalog.commands();

    // The response comes from the end of the chain, and its names are rebuilt from symbols: 0x4001
    // becomes "pv (16385)".
    QCOMPARE(commands.at(0).responseItemIds, (QList<quint32>{150, 0x4001}));
    QCOMPARE(commands.at(0).responseItemMasks, (QList<qint64>{0, 0xFF}));
    QCOMPARE(commands.at(0).responseItemNames, (QList<QString>{QStringLiteral("150"), QStringLiteral("pv (16385)")}));
    // A read command does not take a request, even one of status only.
    QCOMPARE(commands.at(0).requestItemIds, QList<quint32>{150});
    QCOMPARE(commands.at(0).parseStatus, QStringLiteral("fm8 template parsed (delegate chain)"));
    // A write command takes the request only; its status-only response stays.
    QCOMPARE(commands.at(3).requestItemIds, QList<quint32>{0x4002});
    QCOMPARE(commands.at(3).responseItemIds, QList<quint32>{150});
    // write_status had empty lists and still receives base_cmd's request.
    QCOMPARE(commands.at(4).requestItemIds, QList<quint32>{0x4002});
    // unnamed has no delegation symbol, so its list and status stay as they were.
    QCOMPARE(commands.at(5).responseItemIds, QList<quint32>{150});
    QCOMPARE(commands.at(5).parseStatus, QStringLiteral("fm8 template parsed"));
    // other_source belongs to source "02/03", and base_cmd is not applied to it.
    QCOMPARE(commands.at(6).responseItemIds, QList<quint32>{150});
}

void TestDdCommandReader::delegationCycles_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    // a_cmd and b_cmd name each other.
    QTest::newRow("two commands") << "b_cmd" << "a_cmd";
    // a_cmd names itself, and b_cmd names nothing.
    QTest::newRow("itself") << "a_cmd" << "";
}

void TestDdCommandReader::delegationCycles()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    DdCatalog catalog;
    Access::commands(catalog) = {command("a_cmd", "read", {}, {150}, first), command("b_cmd", "read", {}, {151}, second)};
    // The call must return despite the loop, leaving both commands unchanged.
    catalog.mapDelegatedCommands();
    QCOMPARE(catalog.commands().at(0).responseItemIds, QList<quint32>{150});
    QCOMPARE(catalog.commands().at(0).parseStatus, QStringLiteral("fm8 template parsed"));
    QCOMPARE(catalog.commands().at(1).responseItemIds, QList<quint32>{151});
}

// Runs the tests without a GUI application; the moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestDdCommandReader)
#include "tst_ddcommandreader.moc"
