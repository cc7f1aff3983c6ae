/*
 * Checks readBlocks: each test writes block entries to scratch files, seeds a catalog with symbols
 * for the ids those entries reference, and inspects the blocks stored. Members resolve by id to
 * the catalog's symbols; a member's kind comes from its symbol and its tag from the reference.
 * blockEnd's rows pin where a block body stops, sourcesAndDuplicates shows how the sources of
 * block symbols filter, and mergeAcrossFiles shows which file's block is kept for one id.
 */
#include "dd/ddbinaryfile.h"
#include "dd/ddcatalog.h"
#include "tests/dd/ddcatalogtestaccess.h"
#include "tests/dd/ddreadertesthelpers.h"
#include "tests/support/ddfiles/ddtestbytes.h"

#include <QtTest>

using Access = DdCatalogTestAccess;
using namespace DdTestBytes;

class TestDdBlockReader : public QObject
{
    Q_OBJECT

private slots:
    void membersFromWriterFile();
    void blockEnd_data();
    void blockEnd();
    void sourcesAndDuplicates();
    void mergeAcrossFiles();

private:
    // One symbol per kind the reader may meet, plus an unnamed variable, a variable with the small
    // id 100, and the block 0x4100 itself, all under one source.
    static QList<DdSymbol> symbols(const QString &source)
    {
        return {makeDdSymbol("variable", "pv", 0x4001, source),   makeDdSymbol("command", "read_pv", 0x4002, source),
                makeDdSymbol("menu", "root", 0x4003, source),      makeDdSymbol("method", "trim", 0x4004, source),
                makeDdSymbol("collection", "dyn", 0x4005, source), makeDdSymbol("array", "table", 0x4006, source),
                makeDdSymbol("edit-display", "ed", 0x4007, source), makeDdSymbol("refresh", "rf", 0x4008, source),
                makeDdSymbol("unit", "un", 0x4009, source),        makeDdSymbol("variable", "", 0x400A, source),
                makeDdSymbol("variable", "v100", 100, source),      makeDdSymbol("block", "blk", 0x4100, source)};
    }
    // Starts an entry of kind 0x0C, the same 12 that membersFromWriterFile passes to addNamedItem
    // for its block, with the given id, followed directly by body.
    static QByteArray blockAt(quint32 id, const QByteArray &body)
    {
        return ddEntryStartPattern(0x0C, id) + body;
    }
    // Renders each member as kind, name, hex id and decimal tag, so a reference with tag 0x0D to
    // table reads "array table 4006 13" and a whole list compares in one QCOMPARE.
    static QStringList membersOf(const DdBlock &block)
    {
        QStringList out;
        for (const DdBlockMember &m : block.blockMembers)
            out << QStringLiteral("%1 %2 %3 %4").arg(m.kind, m.name).arg(m.itemId, 0, 16).arg(m.tag);
        return out;
    }
    // Reads bytes into a fresh catalog; by default the read and every symbol share the source
    // 01/03. Each call rewrites blk.fm8.
    QList<DdBlock> read(const QByteArray &bytes, const QString &source = QStringLiteral("01/03"),
                        const QList<DdSymbol> &catalogSymbols = symbols("01/03"))
    {
        DdCatalog catalog;
        Access::symbols(catalog) = catalogSymbols;
        catalog.readBlocks(m_files.write(QStringLiteral("blk.fm8"), bytes), source);
        return Access::blocks(catalog);
    }

    DdReaderTestFiles m_files;
};

void TestDdBlockReader::membersFromWriterFile()
{
    const QByteArray refs = reference(0x01, 0x4001) + reference(0x02, 0x4002) + reference(0x03, 0x4003)
        + reference(0x04, 0x4004) + reference(0x05, 0x4005) + reference(0x0D, 0x4006) + reference(0x0F, 0x4007)
        + reference(0x0C, 0x4008) + reference(0x0C, 0x4009) + reference(0x0C, 0x400A) + reference(0x0C, 0x4100)
        + reference(0x0E, 0x4001) + reference(0x0C, 0x4001) + QByteArray::fromHex("0C64") + QByteArray::fromHex("0C8064");
    DdTestFileWriter writer;
    writer.addNamedItem(12, 0x4100, "blk", element(0x06, refs));
    QList<int> offsets;
    const QByteArray bytes = writer.build(&offsets);
    const QList<DdBlock> blocks = read(bytes);

    QCOMPARE(blocks.size(), 1);
    const DdBlock block = blocks.first();
    QCOMPARE(block.name, QStringLiteral("blk"));
    QCOMPARE(block.itemId, 0x4100u);
    QCOMPARE(block.source, QStringLiteral("01/03"));
    QCOMPARE(block.fileName, QStringLiteral("blk.fm8"));
    // objectOffset lies four bytes past the entry start that build reports.
    QCOMPARE(block.objectOffset, offsets.first() + 4);
    // Without a following block the body runs to the end of the file.
    QCOMPARE(block.objectLength, int(bytes.size()) - block.objectOffset);
    // Refresh, unit, block and the unnamed variable drop out, as do the later references to 0x4001
    // and to 100, so each id is listed once with the tag of its first reference.
    QCOMPARE(membersOf(block), QStringList({"variable pv 4001 1", "command read_pv 4002 2", "menu root 4003 3",
                                            "method trim 4004 4", "collection dyn 4005 5", "array table 4006 13",
                                            "edit-display ed 4007 15", "variable v100 64 12"}));
    QCOMPARE(block.variableNames, (QList<QString>{"pv", "v100"}));
    QCOMPARE(block.commandNames, QList<QString>{"read_pv"});
    QCOMPARE(block.menuNames, QList<QString>{"root"});
    QCOMPARE(block.methodNames, QList<QString>{"trim"});
    // The array symbol table lands among the collections.
    QCOMPARE(block.collectionNames, (QList<QString>{"dyn", "table"}));
    QCOMPARE(block.editDisplayNames, QList<QString>{"ed"});
}

void TestDdBlockReader::blockEnd_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("members");
    QTest::addColumn<int>("length");

    const QByteArray pv = reference(0x0C, 0x4001);
    const QByteArray menu = reference(0x0C, 0x4003);
    // Lengths are sums of the byte runs counted. Here the six-byte pair 0C00 plus 0x4002 comes
    // right after the block id, is counted, and scanning goes on to pv; in the next row the same
    // pair after pv ends the body before it.
    QTest::newRow("pair right after the id") << blockAt(0x4100, QByteArray::fromHex("0C00") + be32(0x4002) + pv)
                                             << QStringList{"variable pv 4001 12"} << 6 + 6 + 4;
    QTest::newRow("next known id ends") << blockAt(0x4100, pv + QByteArray::fromHex("0C00") + be32(0x4002) + menu)
                                        << QStringList{"variable pv 4001 12"} << 6 + 4;
    // An id with its top bit set ends the body, as a known id does.
    QTest::newRow("top bit ends") << blockAt(0x4100, pv + QByteArray::fromHex("0C00") + be32(0x80000001) + menu)
                                  << QStringList{"variable pv 4001 12"} << 6 + 4;
    // 0x7000 has no symbol, so its pair is counted and menu is still read, giving 6 + 4 + 6 + 4.
    QTest::newRow("unknown id does not end") << blockAt(0x4100, pv + QByteArray::fromHex("0C00") + be32(0x7000) + menu)
                                             << QStringList{"variable pv 4001 12", "menu root 4003 12"} << 6 + 4 + 6 + 4;
    // The three trailing bytes are too few for a pair; they are counted in the length but end
    // nothing.
    QTest::newRow("pair too close to the end") << blockAt(0x4100, pv + menu + QByteArray::fromHex("0C0000"))
                                               << QStringList{"variable pv 4001 12", "menu root 4003 12"} << 6 + 8 + 3;
    // The body is cut at 700 bytes, exactly after the filler (6 + 4 + 690), so menu falls outside.
    QTest::newRow("700 byte limit") << blockAt(0x4100, pv + QByteArray(690, '\x11') + menu)
                                    << QStringList{"variable pv 4001 12"} << 700;
    // Two blocks with the same id in one file: only the first is kept, and its body ends where the
    // second starts.
    QTest::newRow("first occurrence wins") << blockAt(0x4100, menu) + blockAt(0x4100, pv)
                                           << QStringList{"menu root 4003 12"} << 6 + 4;
    // The unfinished varint at the end is counted as 2 bytes and adds no member.
    QTest::newRow("varint open at the end") << blockAt(0x4100, pv + QByteArray::fromHex("0C81"))
                                            << QStringList{"variable pv 4001 12"} << 6 + 4 + 2;
}

void TestDdBlockReader::blockEnd()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, members);
    QFETCH(int, length);
    const QList<DdBlock> blocks = read(bytes);
    QCOMPARE(blocks.size(), 1);
    QCOMPARE(membersOf(blocks.first()), members);
    QCOMPARE(blocks.first().objectLength, length);
}

void TestDdBlockReader::sourcesAndDuplicates()
{
    const QByteArray bytes = blockAt(0x4100, reference(0x0C, 0x4001)) + blockAt(0x4101, reference(0x0C, 0x4002))
        + blockAt(0x4102, reference(0x0C, 0x4003));
    QList<DdSymbol> all = symbols("01/03");
    all << makeDdSymbol("block", "blk", 0x4100, "0001/0003") << makeDdSymbol("block", "any_source", 0x4101, "")
        << makeDdSymbol("block", "other", 0x4102, "02/03");
    const auto names = [](const QList<DdBlock> &blocks) {
        QStringList out;
        for (const DdBlock &b : blocks)
            out << b.name;
        return out;
    };
    // blk appears once despite its two symbols; any_source, with no source, matches every read;
    // other matches only a read with no source; and under 05/05 neither of blk's symbols matches.
    QCOMPARE(names(read(bytes, QStringLiteral("01/03"), all)), QStringList({"blk", "any_source"}));
    QCOMPARE(names(read(bytes, QString(), all)), QStringList({"blk", "any_source", "other"}));
    QCOMPARE(names(read(bytes, QStringLiteral("05/05"), all)), QStringList({"any_source"}));
}

void TestDdBlockReader::mergeAcrossFiles()
{
    const QByteArray two = blockAt(0x4100, reference(0x0C, 0x4001) + reference(0x0C, 0x4002));
    const QByteArray one = blockAt(0x4100, reference(0x0C, 0x4003));
    const QByteArray otherTwo = blockAt(0x4100, reference(0x0C, 0x4004) + reference(0x0C, 0x4005));
    const QByteArray none = blockAt(0x4100, reference(0x0C, 0x4008));

    DdCatalog catalog;
    // Symbols with no source, so every read source finds them.
    Access::symbols(catalog) = symbols("");
    catalog.readBlocks(m_files.write(QStringLiteral("a.fm8"), two), QStringLiteral("01/03"));
    // b.fm8's one member does not displace a.fm8's two.
    catalog.readBlocks(m_files.write(QStringLiteral("b.fm8"), one), QStringLiteral("01/04"));
    QCOMPARE(Access::blocks(catalog).size(), 1);
    QCOMPARE(Access::blocks(catalog).first().fileName, QStringLiteral("a.fm8"));
    // c.fm8's block resolves to no member, so a.fm8's block stays.
    catalog.readBlocks(m_files.write(QStringLiteral("c.fm8"), none), QStringLiteral("01/03"));
    QCOMPARE(Access::blocks(catalog).first().fileName, QStringLiteral("a.fm8"));
    // d.fm8's two members do displace a.fm8's, and the stored block takes d's file, source and
    // members.
    catalog.readBlocks(m_files.write(QStringLiteral("d.fm8"), otherTwo), QStringLiteral("02/03"));
    QCOMPARE(Access::blocks(catalog).size(), 1);
    QCOMPARE(Access::blocks(catalog).first().fileName, QStringLiteral("d.fm8"));
    QCOMPARE(Access::blocks(catalog).first().source, QStringLiteral("02/03"));
    QCOMPARE(Access::blocks(catalog).first().methodNames, QList<QString>{"trim"});

    // A block without usable members is never stored.
    DdCatalog empty;
    Access::symbols(empty) = symbols("");
    empty.readBlocks(m_files.write(QStringLiteral("e.fm8"), none), QString());
    QVERIFY(Access::blocks(empty).isEmpty());
    // A missing file adds nothing either.
    empty.readBlocks(m_files.path(QStringLiteral("missing.fm8")), QString());
    QVERIFY(Access::blocks(empty).isEmpty());
}

QTEST_GUILESS_MAIN(TestDdBlockReader)
#include "tst_ddblockreader.moc"
