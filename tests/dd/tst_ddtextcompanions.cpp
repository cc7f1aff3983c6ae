/*
 * Tests the plain-text companion readers of DdCatalog (parseSymbolTable, parseShapesTxt,
 * parseImpFile) and the number parser parseDdUInt. Each test writes its input into a fresh
 * temporary directory with write(), runs one reader, and inspects the catalog's lists through
 * DdCatalogTestAccess or its public getters. Rows check which lines are kept, how fields become
 * numbers, and that readers append across files. Failure cases show a missing file returns false
 * and leaves the error text alone, while a directory or a named pipe returns false and sets it.
 */
#include "dd/ddcatalog.h"
#include "dd/ddtextcompanions.h"
#include "tests/dd/ddcatalogtestaccess.h"
#include "tests/dd/ddreadertesthelpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using Access = DdCatalogTestAccess;

class TestDdTextCompanions : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void unsignedNumbers_data();
    void unsignedNumbers();
    void symbolTable();
    void shapes();
    void importTable();
    void missingAndUnopenableFiles();
    void pipesAreNotRead_data();
    void pipesAreNotRead();

private:
    QString write(const QString &name, const QByteArray &content);
    QScopedPointer<QTemporaryDir> m_dir;
};

// QtTest calls init before each test, so every test writes into its own empty directory.
void TestDdTextCompanions::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

// Returns an empty path if opening or writing fails, so the following parse fails as well.
QString TestDdTextCompanions::write(const QString &name, const QByteArray &content)
{
    const QString path = m_dir->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return QString();
    return path;
}

void TestDdTextCompanions::unsignedNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<quint32>("value");
    // Surrounding blanks are accepted; "0x" and "0X" both start hex.
    QTest::newRow("decimal") << " 1186 " << true << quint32(1186);
    QTest::newRow("hex") << "0x4A2" << true << quint32(0x4A2);
    QTest::newRow("hex capital prefix") << "0X4a2" << true << quint32(0x4A2);
    QTest::newRow("largest") << "0xFFFFFFFF" << true << quint32(0xFFFFFFFF);
    QTest::newRow("largest decimal") << "4294967295" << true << quint32(4294967295u);
    // Every failing row expects 7, the value preset in parsed, so a failed parse leaves the output
    // untouched.
    QTest::newRow("too large") << "4294967296" << false << quint32(7);
    QTest::newRow("too large hex") << "0x100000000" << false << quint32(7);
    QTest::newRow("prefix only") << "0x" << false << quint32(7);
    QTest::newRow("double prefix") << "0x0x5" << false << quint32(7);
    QTest::newRow("sign") << "+5" << false << quint32(7);
    QTest::newRow("negative") << "-1" << false << quint32(7);
    QTest::newRow("hex without prefix") << "4A2" << false << quint32(7);
    QTest::newRow("inner blank") << "12 3" << false << quint32(7);
    QTest::newRow("empty") << "" << false << quint32(7);
    // Forty nines overflow 32 bits and are refused instead of wrapping.
    QTest::newRow("very long") << QString(40, QLatin1Char('9')) << false << quint32(7);
}

void TestDdTextCompanions::unsignedNumbers()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(quint32, value);
    // Preset to 7 so the rows can check that failure never writes to the output.
    quint32 parsed = 7;
    QCOMPARE(parseDdUInt(text, &parsed), ok);
    QCOMPARE(parsed, value);
}

void TestDdTextCompanions::symbolTable()
{
    const QString path = write(QStringLiteral("0103.sym"),
                               "# comment 1 2 3\n"
                               "variable PV_VALUE FLOAT 0x4A2 (PV)\r\n"
                               "  variable\tPV_VALUE   1186  \n"
                               "variable 1186\n"
                               "variable ID 0X10\n"
                               "variable NOTED INT 5 (primary value)\n"
                               "\n"
                               "menu root_menu TYPE extra 7 (x(y))\n"
                               "member m1 INT 4294967296\n"
                               "method m (note)\n"
                               "变量 名称 12\n");
    DdCatalog catalog;
    QString error = QStringLiteral("kept");
    QVERIFY(catalog.parseSymbolTable(path, QStringLiteral("01/03"), &error));
    // A successful parse leaves the error text as it was.
    QCOMPARE(error, QStringLiteral("kept"));

    const QList<DdSymbol> symbols = Access::symbols(catalog);
    // Kept are both PV_VALUE lines, ID, root_menu and the line in Chinese. Dropped are the lone
    // "variable 1186", NOTED with its blank-containing note, the id above 32 bits, and "method m
    // (note)" without an id.
    QCOMPARE(symbols.size(), 5);
    const DdSymbol &first = symbols.at(0);
    QCOMPARE(first.kind, QStringLiteral("variable"));
    QCOMPARE(first.name, QStringLiteral("PV_VALUE"));
    QCOMPARE(first.type, QStringLiteral("FLOAT"));
    QCOMPARE(first.itemId, 1186u);
    QCOMPARE(first.note, QStringLiteral("PV"));
    QCOMPARE(first.fileName, QStringLiteral("0103.sym"));
    QCOMPARE(first.source, QStringLiteral("01/03"));

    QCOMPARE(symbols.at(1).name, QStringLiteral("PV_VALUE"));
    QCOMPARE(symbols.at(1).itemId, 1186u);
    // Three fields give name and id only, with no type and no note.
    QVERIFY(symbols.at(1).type.isEmpty() && symbols.at(1).note.isEmpty());
    // "0X10" gives 16.
    QCOMPARE(symbols.at(2).itemId, 16u);
    // Fields between type and id are ignored; the note loses every parenthesis.
    QCOMPARE(symbols.at(3).type, QStringLiteral("TYPE"));
    QCOMPARE(symbols.at(3).note, QStringLiteral("xy"));
    // The kind is any first word, not only Latin text.
    QCOMPARE(symbols.at(4).kind, QStringLiteral("变量"));
    QCOMPARE(symbols.at(4).itemId, 12u);

    // A second file appends.
    QVERIFY(catalog.parseSymbolTable(write(QStringLiteral("symbols.txt"), "menu m 3\n"), QStringLiteral("summary"), nullptr));
    QCOMPARE(Access::symbols(catalog).size(), 6);
    QCOMPARE(Access::symbols(catalog).last().source, QStringLiteral("summary"));
}

void TestDdTextCompanions::shapes()
{
    const QString path = write(QStringLiteral("shapes.txt"),
                               "1 EARLY INTEGER 2\n"
                               "# Device Rev 01, DD Rev 03 header\n"
                               "  7  PV_UNIT  ENUMERATED  1  \n"
                               "8 TAG PACKED_ASCII 8\n"
                               "9 TAG1 packed_ascii 1\n"
                               "10 TAG0 PACKED_ASCII 0\n"
                               "11 HUGE PACKED_ASCII 2147483647\n"
                               "99999999999 BIG INTEGER 4\n"
                               "12 FIVE FIELDS INT 4\n"
                               "x13 LETTERS INT 4\n"
                               "device rev 2, dd rev 4\n"
                               "Device Rev 10, DD Rev 2\n"
                               "14 LATE FLOAT 4\n");
    DdCatalog catalog;
    QVERIFY(catalog.parseShapesTxt(path, nullptr));
    const QList<DdVariable> variables = catalog.variables();
    // Kept: EARLY, PV_UNIT, TAG, TAG1, TAG0, HUGE, BIG and LATE. FIVE FIELDS and the id "x13" are
    // dropped.
    QCOMPARE(variables.size(), 8);

    QCOMPARE(variables.at(0).name, QStringLiteral("EARLY"));
    // Rows before any revision header get an empty source and revision.
    QVERIFY(variables.at(0).source.isEmpty() && variables.at(0).deviceRevision.isEmpty());

    const DdVariable &unit = variables.at(1);
    QCOMPARE(unit.itemId, 7u);
    QCOMPARE(unit.typeName, QStringLiteral("ENUMERATED"));
    QCOMPARE(unit.sizeBytes, 1);
    // The header inside a "#" line sets the revisions as written, "01" and "03", and joins them
    // into the source "01/03".
    QCOMPARE(unit.deviceRevision, QStringLiteral("01"));
    QCOMPARE(unit.ddRevision, QStringLiteral("03"));
    QCOMPARE(unit.source, QStringLiteral("01/03"));
    QCOMPARE(unit.unitsCode, -1);
    QCOMPARE(unit.displayFormatId, -1);

    // PACKED_ASCII sizes become ceil(n/4)*3, with the type in any case: 8 gives 6, 1 gives 3, 0
    // gives 0.
    QCOMPARE(variables.at(2).sizeBytes, 6);
    QCOMPARE(variables.at(3).sizeBytes, 3);
    QCOMPARE(variables.at(4).sizeBytes, 0);
    // 2147483647 gives 536870912 * 3 = 1610612736 without overflowing.
    QCOMPARE(variables.at(5).sizeBytes, 1610612736);
    QCOMPARE(variables.at(6).name, QStringLiteral("BIG"));
    // An id too large for 32 bits keeps the row but stores 0.
    QCOMPARE(variables.at(6).itemId, 0u);
    QCOMPARE(variables.at(7).name, QStringLiteral("LATE"));
    // The last header, "Device Rev 10, DD Rev 2", applies to later rows as written, without
    // padding.
    QCOMPARE(variables.at(7).source, QStringLiteral("10/2"));
}

void TestDdTextCompanions::importTable()
{
    const QString path = write(QStringLiteral("0103.imp"),
                               "PV 0x10 1 2 3 4 -5 text extra fields\n"
                               "WIDE 1 65536 65537 131071 4294967295 +7 t\n"
                               "# 1 2 3 4 5 6 7\n"
                               "SEVEN 1 2 3 4 5 6\n"
                               "BADHEX 1 2 3 4 0xZ 6 t\n"
                               "BADSIGNED 1 2 3 4 5 6.5 t\n"
                               "TOOBIG 1 2 3 4 5 2147483648 t\n");
    DdCatalog catalog;
    QVERIFY(catalog.parseImpFile(path, QStringLiteral("01/03"), nullptr));
    const QList<DdImportEntry> imports = Access::imports(catalog);
    // Kept: PV, WIDE and the "#" row. SEVEN has too few fields, and BADHEX, BADSIGNED (6.5) and
    // TOOBIG (above the signed 32-bit range) fail to parse.
    QCOMPARE(imports.size(), 3);

    const DdImportEntry &pv = imports.at(0);
    QCOMPARE(pv.name, QStringLiteral("PV"));
    // The item id accepts hex: 0x10 gives 16.
    QCOMPARE(pv.itemId, 16u);
    QCOMPARE(pv.column2, quint16(1));
    QCOMPARE(pv.column5, quint16(4));
    QCOMPARE(pv.column6, -5);
    QCOMPARE(pv.column7, QStringLiteral("text"));
    QCOMPARE(pv.fileName, QStringLiteral("0103.imp"));
    QCOMPARE(pv.source, QStringLiteral("01/03"));

    // Columns 2 to 5 keep their low 16 bits.
    const DdImportEntry &wide = imports.at(1);
    QCOMPARE(wide.column2, quint16(0));
    QCOMPARE(wide.column3, quint16(1));
    QCOMPARE(wide.column4, quint16(0xFFFF));
    QCOMPARE(wide.column5, quint16(0xFFFF));
    // Column 6 is signed and accepts "+7".
    QCOMPARE(wide.column6, 7);

    // No comment syntax: a "#" row with eight fitting fields is a row.
    QCOMPARE(imports.at(2).name, QStringLiteral("#"));
    QCOMPARE(imports.at(2).column7, QStringLiteral("7"));
}

void TestDdTextCompanions::missingAndUnopenableFiles()
{
    DdCatalog catalog;
    QString error = QStringLiteral("kept");
    const QString missing = m_dir->filePath(QStringLiteral("missing.sym"));
    QVERIFY(!catalog.parseSymbolTable(missing, QString(), &error));
    QVERIFY(!catalog.parseShapesTxt(missing, &error));
    QVERIFY(!catalog.parseImpFile(missing, QString(), &error));
    // A missing file returns false from every reader and does not touch the error text.
    QCOMPARE(error, QStringLiteral("kept"));

    // A directory exists but cannot be read as a table: the open error is reported.
    const QString directory = m_dir->filePath(QStringLiteral("dir.sym"));
    QVERIFY(QDir().mkpath(directory));
    QVERIFY(!catalog.parseSymbolTable(directory, QString(), &error));
    QVERIFY(!error.isEmpty() && error != QStringLiteral("kept"));
    error.clear();
    QVERIFY(!catalog.parseShapesTxt(directory, &error));
    QVERIFY(!error.isEmpty());
    error.clear();
    QVERIFY(!catalog.parseImpFile(directory, QString(), &error));
    QVERIFY(!error.isEmpty());
    // A null error pointer is allowed.
    QVERIFY(!catalog.parseImpFile(directory, QString(), nullptr));

    // An empty file parses successfully and adds no symbols.
    QVERIFY(catalog.parseSymbolTable(write(QStringLiteral("empty.sym"), QByteArray()), QString(), &error));
    QVERIFY(Access::symbols(catalog).isEmpty());
}

void TestDdTextCompanions::pipesAreNotRead_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("throughLink");
    QTest::addColumn<QString>("reader");
    QTest::newRow("symbols.txt") << "symbols.txt" << false << "symbols";
    QTest::newRow("sym") << "0103.sym" << false << "symbols";
    QTest::newRow("sym through a link") << "0104.sym" << true << "symbols";
    QTest::newRow("shapes.txt") << "shapes.txt" << false << "shapes";
    // File names vary in case and extension, and some reach the pipe through a symbolic link, so
    // the check must apply to the file the link points at.
    QTest::newRow("shapes.txt through a link") << "Shapes.TXT" << true << "shapes";
    QTest::newRow("imp") << "0103.imp" << false << "imports";
    QTest::newRow("im8 through a link") << "0103.im8" << true << "imports";
}

void TestDdTextCompanions::pipesAreNotRead()
{
#ifndef Q_OS_UNIX
    QSKIP("named pipes are a Unix test");
#endif
    QFETCH(QString, name);
    QFETCH(bool, throughLink);
    QFETCH(QString, reader);
    // Nobody writes to the pipe: a reader that opened it would wait here until the time-out.
    const QString path = m_dir->filePath(name);
    const QString pipe = throughLink ? m_dir->filePath(QStringLiteral("pipe")) : path;
    QVERIFY(makeNamedPipe(pipe));
    if (throughLink)
        QVERIFY(QFile::link(pipe, path));

    DdCatalog catalog;
    QString error = QStringLiteral("kept");
    bool read = true;
    if (reader == QLatin1String("symbols"))
        read = catalog.parseSymbolTable(path, QStringLiteral("01/03"), &error);
    else if (reader == QLatin1String("shapes"))
        read = catalog.parseShapesTxt(path, &error);
    else
        read = catalog.parseImpFile(path, QStringLiteral("01/03"), &error);
    // Refused like a file that cannot be opened: false, with the reason in the reader error text.
    QVERIFY(!read);
    // The error names the path's file name as given, not the link target.
    QCOMPARE(error, QStringLiteral("%1 不是普通文件").arg(name));
    QVERIFY(Access::symbols(catalog).isEmpty());
    QVERIFY(Access::variables(catalog).isEmpty());
    QVERIFY(Access::imports(catalog).isEmpty());
    // Without an error pointer, the reader still refuses the pipe.
    QVERIFY(!catalog.parseSymbolTable(path, QString(), nullptr));
}

QTEST_APPLESS_MAIN(TestDdTextCompanions)
#include "tst_ddtextcompanions.moc"
