/*
 * Tests the unit-table readers on byte streams built by small helpers. scanDdUnitTable turns a run
 * of table entries into an ordered list. scanDdUnitIndex turns index entries into a hash keyed by
 * unit code. parseLanguageTexts splits bar-separated tag and text pairs, the same form the entry
 * texts use for their English and Chinese text. The helpers build each entry byte by byte, so
 * every test controls the exact lengths and terminators. DdCatalog::readUnitTable is then checked
 * over several files, where the table kept and the code merged depend on read order, and on a
 * named pipe that must not be read.
 */
#include "dd/ddcatalog.h"
#include "dd/ddunittables.h"
#include "tests/dd/ddcatalogtestaccess.h"
#include "tests/dd/ddreadertesthelpers.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using Access = DdCatalogTestAccess;

namespace {

// Prefixes text with a single length byte: "ab" becomes 02 61 62, and an empty text becomes the
// lone byte 00. A text of 256 bytes or more would wrap that byte, and no test here builds one.
QByteArray taggedText(const QByteArray &text)
{
    return char(text.size()) + text;
}

// One unit-table entry: 87 EC 80, code, name length, name + 00, text length, text.
QByteArray tableEntry(quint8 code, const QByteArray &name, const QByteArray &text = QByteArray())
{
    QByteArray bytes = QByteArray::fromHex("87EC80");
    bytes += char(code);
    // The name length counts the terminating zero, so "kPa" is written as 04 'k' 'P' 'a' 00.
    bytes += char(name.size() + 1);
    bytes += name + '\0';
    bytes += taggedText(text);
    return bytes;
}

// One unit-index entry: 87 E8, page 80/81, code byte, name length, name + 00, text length, text.
QByteArray indexEntry(int code, const QByteArray &name, const QByteArray &text = QByteArray())
{
    QByteArray bytes = QByteArray::fromHex("87E8");
    // Codes 128 and up go on page 81, the rest on page 80.
    bytes += char(code >= 128 ? 0x81 : 0x80);
    // The code byte keeps the low seven bits and sets the top bit for codes of 256 and up: 5 gives
    // 80 05, 130 gives 81 02, 200 gives 81 48, and 300 gives 81 AC (44 + 128).
    bytes += char(code % 128 + (code >= 256 ? 128 : 0));
    bytes += char(name.size() + 1);
    bytes += name + '\0';
    bytes += taggedText(text);
    return bytes;
}

// Builds count table entries with codes 0 to count-1 and names prefix0, prefix1 and so on, after
// two lead bytes and before eight 0xFF bytes. mergeOverFiles compares tables by these counts and
// first names.
QByteArray tableOf(int count, const QByteArray &prefix)
{
    QByteArray bytes("\x01\x02");
    for (int i = 0; i < count; ++i)
        bytes += tableEntry(quint8(i), prefix + QByteArray::number(i));
    return bytes + QByteArray(8, '\xFF');
}

} // namespace

class TestDdUnitTables : public QObject
{
    Q_OBJECT

private slots:
    void languageTexts_data();
    void languageTexts();
    void unitTable();
    void unitTableRejectsBadNames_data();
    void unitTableRejectsBadNames();
    void unitIndex();
    void truncatedBytesAreSafe();
    void mergeOverFiles();
    void pipeIsNotRead();
};

void TestDdUnitTables::languageTexts_data()
{
    // Each row gives a raw text and the sorted tag=text pairs expected. Text before the first bar
    // is dropped, tags are lowercased and texts trimmed ("lead|EN| kPa |" gives en=kPa), one- and
    // nine-letter tags are skipped, a tag with no text adds nothing, and a repeated tag keeps its
    // last text.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("two languages") << "|en|Pressure|zh|压力" << QStringList{"en=Pressure", "zh=压力"};
    QTest::newRow("leading part ignored") << "lead|EN| kPa |" << QStringList{"en=kPa"};
    QTest::newRow("tag without text") << "|en" << QStringList{};
    QTest::newRow("nine-letter tag skipped") << "|abcdefghi|en|Text" << QStringList{"en=Text"};
    QTest::newRow("one-letter tag skipped") << "|x|zh|文字" << QStringList{"zh=文字"};
    QTest::newRow("repeated tag replaces") << "|en|A|en|B" << QStringList{"en=B"};
    QTest::newRow("no bar") << "Pressure" << QStringList{};
}

void TestDdUnitTables::languageTexts()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    const QMap<QString, QString> texts = parseLanguageTexts(text);
    QStringList actual;
    // QMap iterates in key order, so every expected list is written sorted by tag, en before zh.
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        actual.append(it.key() + QLatin1Char('=') + it.value());
    QCOMPARE(actual, expected);
}

void TestDdUnitTables::unitTable()
{
    // Unrelated bytes before and after the entries show that entries are found by their start
    // bytes, not by position.
    QByteArray bytes("junk");
    bytes += tableEntry(32, "degC", "|en|degrees Celsius|zh|摄氏度");
    bytes += tableEntry(7, "bar", "ab");  // two text bytes: ignored
    bytes += tableEntry(12, "kPa");
    bytes += "tail....";
    const QList<DdEnumValue> entries = scanDdUnitTable(bytes);
    QCOMPARE(entries.size(), 3);
    QCOMPARE(entries.at(0).value, 32);
    QCOMPARE(entries.at(0).name, QStringLiteral("degC"));
    QCOMPARE(entries.at(0).textEn, QStringLiteral("degrees Celsius"));
    QCOMPARE(entries.at(0).textZh, QStringLiteral("摄氏度"));
    // With its two-byte text ignored, the English text of bar falls back to the unit name, and the
    // Chinese text stays empty.
    QCOMPARE(entries.at(1).textEn, QStringLiteral("bar"));
    QVERIFY(entries.at(1).textZh.isEmpty());
    QCOMPARE(entries.at(2).value, 12);
    // An entry with no text likewise takes its name as English text.
    QCOMPARE(entries.at(2).textEn, QStringLiteral("kPa"));
}

void TestDdUnitTables::unitTableRejectsBadNames_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QByteArray unterminated = tableEntry(1, "abc");
    // Index 8 is the name's terminating zero: three start bytes, the code, the length, then "abc"
    // at 5 to 7. Overwriting it leaves the name with no terminator.
    unterminated[8] = 'x';
    // Names with / or % are refused by the table scanner, though the unit index below accepts
    // both. Each row ends in eight zero bytes so the entry is not cut short by the end of the
    // data.
    QTest::newRow("symbol name") << tableEntry(1, "m3/h") + QByteArray(8, '\0');
    QTest::newRow("percent") << tableEntry(1, "%") + QByteArray(8, '\0');
    QTest::newRow("no terminator") << unterminated + QByteArray(8, '\0');
    // Name length 01 leaves room only for the terminator, which makes an empty name.
    QTest::newRow("name length 1") << QByteArray::fromHex("87EC8001010000000000000000");
    QTest::newRow("name too long") << tableEntry(1, QByteArray(80, 'a')) + QByteArray(8, '\0');
}

void TestDdUnitTables::unitTableRejectsBadNames()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(scanDdUnitTable(bytes).isEmpty());
}

void TestDdUnitTables::unitIndex()
{
    QByteArray bytes;
    bytes += indexEntry(5, "m3/h", "|en|cubic metres per hour|zh|立方米每小时");
    bytes += indexEntry(130, "%", "x");  // one text byte is decoded
    bytes += indexEntry(5, "dup", "|en|second");
    bytes += indexEntry(6, "a.b-c_1");
    bytes += QByteArray(8, '\0');
    const QHash<int, DdEnumValue> index = scanDdUnitIndex(bytes);
    QCOMPARE(index.size(), 3);
    // The second code-5 entry, dup, does not replace the first within one scan, which is why four
    // entries give three codes.
    QCOMPARE(index.value(5).name, QStringLiteral("m3/h"));
    QCOMPARE(index.value(5).textEn, QStringLiteral("cubic metres per hour"));
    QCOMPARE(index.value(5).textZh, QStringLiteral("立方米每小时"));
    // Code 130 travels as page 81 and byte 02. Its one-byte text carries no tags, so the English
    // text equals the name.
    QCOMPARE(index.value(130).name, QStringLiteral("%"));
    QCOMPARE(index.value(130).textEn, QStringLiteral("%"));
    QCOMPARE(index.value(6).textEn, QStringLiteral("a.b-c_1"));

    // 87 E8 81 02 gives code 130; a name longer than 32 bytes is no entry.
    QCOMPARE(scanDdUnitIndex(QByteArray::fromHex("87E8810203414200000000000000")).value(130).name, QStringLiteral("AB"));
    // A 32-character name has length byte 33, counting the terminator.
    QVERIFY(scanDdUnitIndex(indexEntry(1, QByteArray(32, 'a')) + QByteArray(8, '\0')).isEmpty());
}

void TestDdUnitTables::truncatedBytesAreSafe()
{
    // Every prefix of real entries must scan without reading past the end.
    QByteArray bytes = tableEntry(1, "kPa", "|en|kilopascal") + indexEntry(200, "m/s", "|en|metres per second");
    // n runs from 0 to the full size inclusive, so the empty input, every cut and the whole input
    // are all scanned. The results are discarded; each scan only has to stay within its input.
    for (int n = 0; n <= bytes.size(); ++n) {
        const QByteArray prefix = bytes.left(n);
        scanDdUnitTable(prefix);
        scanDdUnitIndex(prefix);
    }
    // Six start-like bytes hold no complete entry.
    QVERIFY(scanDdUnitTable(QByteArray(6, '\x87')).isEmpty());
    QVERIFY(scanDdUnitIndex(QByteArray()).isEmpty());

    // A text length byte that runs past the end leaves the text out.
    QByteArray cut = tableEntry(3, "kPa");
    // tableEntry ends with the text length byte, 00 for no text. That byte is dropped and replaced
    // by 50, though only five text bytes follow.
    cut.chop(1);
    cut += char(50);
    cut += "|en|x";
    const QList<DdEnumValue> entries = scanDdUnitTable(cut);
    QCOMPARE(entries.size(), 1);
    // The entry survives with its text left out, so the English text falls back to the name.
    QCOMPARE(entries.first().textEn, QStringLiteral("kPa"));
}

void TestDdUnitTables::mergeOverFiles()
{
    QTemporaryDir dir;
    auto write = [&dir](const QString &name, const QByteArray &bytes) {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    // The three files hold tables of 12, 9 and 12 entries, and index entries for codes 5, 5 and 7.
    QVERIFY(write(QStringLiteral("a.fm8"), tableOf(12, "A") + indexEntry(5, "first") + QByteArray(8, '\0')));
    QVERIFY(write(QStringLiteral("b.fm8"), tableOf(9, "B") + indexEntry(5, "second") + QByteArray(8, '\0')));
    QVERIFY(write(QStringLiteral("c.fm8"), tableOf(12, "C") + indexEntry(7, "other") + QByteArray(8, '\0')));

    DdCatalog catalog;
    // missing.fm8 is never written, and reading it leaves the catalog as the earlier files made
    // it.
    for (const QString &name : {QStringLiteral("a.fm8"), QStringLiteral("b.fm8"), QStringLiteral("c.fm8"),
                                QStringLiteral("missing.fm8")})
        catalog.readUnitTable(dir.filePath(name));
    // The longest table wins, the first among equally long ones; the last file defines a code.
    QCOMPARE(Access::units(catalog).size(), 12);
    // c.fm8 ties a.fm8 at 12 entries but comes later, so the table of a stays.
    QCOMPARE(Access::units(catalog).first().name, QStringLiteral("A0"));
    // a and b both define code 5, and b was read later.
    QCOMPARE(Access::unitIndex(catalog).value(5).name, QStringLiteral("second"));
    QCOMPARE(Access::unitIndex(catalog).value(7).name, QStringLiteral("other"));

    // A shorter table read again does not displace the longer one.
    catalog.readUnitTable(dir.filePath(QStringLiteral("b.fm8")));
    QCOMPARE(Access::units(catalog).first().name, QStringLiteral("A0"));

    DdCatalog longer;
    longer.readUnitTable(dir.filePath(QStringLiteral("b.fm8")));
    longer.readUnitTable(dir.filePath(QStringLiteral("c.fm8")));
    // Here b is read first, and c's 12 entries are more than b's 9, so c's table replaces it.
    QCOMPARE(Access::units(longer).first().name, QStringLiteral("C0"));
}

void TestDdUnitTables::pipeIsNotRead()
{
#ifndef Q_OS_UNIX
    QSKIP("named pipes are a Unix test");
#endif
    // Nobody writes to the pipe: opening it would wait until the time-out.
    QTemporaryDir dir;
    // The pipe carries a .fm8 name like a real unit file.
    const QString pipe = dir.filePath(QStringLiteral("0103.fm8"));
    QVERIFY(makeNamedPipe(pipe));
    // A .fm6 link to the pipe checks that the file behind a link is judged too.
    QVERIFY(QFile::link(pipe, dir.filePath(QStringLiteral("alias.fm6"))));
    DdCatalog catalog;
    const DdEnumValue bar{7, QStringLiteral("bar"), QStringLiteral("bar"), QString()};
    // One unit is seeded so that any change made by the two reads would show in the counts below.
    Access::units(catalog) = {bar};
    Access::unitIndex(catalog).insert(7, bar);
    catalog.readUnitTable(pipe);
    catalog.readUnitTable(dir.filePath(QStringLiteral("alias.fm6")));
    QCOMPARE(Access::units(catalog).size(), 1);
    QCOMPARE(Access::unitIndex(catalog).size(), 1);
}

QTEST_APPLESS_MAIN(TestDdUnitTables)
#include "tst_ddunittables.moc"
