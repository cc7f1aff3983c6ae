/*
 * Checks the HART packed-ASCII helpers: packHartAscii turns text into a fixed number of bytes, and
 * unpackHartAscii reads text back from a byte range. Each character becomes a six-bit code, and
 * four codes fill three bytes. Each test is table-driven: its _data function adds rows, and the
 * test function fetches the columns and compares hex strings or text.
 */
#include "pages/hartpackedascii.h"

#include <QtTest>

class TestHartPackedAscii : public QObject
{
    Q_OBJECT

private slots:
    void packKnownBytes_data();
    void packKnownBytes();
    void packThenUnpack_data();
    void packThenUnpack();
    void unpackReadsOnlyWholeGroupsInsideTheData_data();
    void unpackReadsOnlyWholeGroupsInsideTheData();
};

void TestHartPackedAscii::packKnownBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("byteCount");
    QTest::addColumn<QByteArray>("packed");

    // "ABCD": codes 01 02 03 04.
    QTest::newRow("upper case") << QStringLiteral("ABCD") << 3 << QByteArray::fromHex("0420C4");
    QTest::newRow("lower case is sent upper case") << QStringLiteral("abcd") << 3 << QByteArray::fromHex("0420C4");
    // Six bytes hold eight characters. A (000001) and three blanks (100000 each) pack to 06 08 20,
    // and the second group of four blanks gives 82 08 20.
    QTest::newRow("missing characters are blanks") << QStringLiteral("A") << 6 << QByteArray::fromHex("060820820820");
    QTest::newRow("beyond the capacity is dropped") << QStringLiteral("ABCDEFGH") << 3 << QByteArray::fromHex("0420C4");
    // U+00E9 is Latin-1 but outside 0x20..0x5F; U+4E2D is beyond Latin-1: both are blanks, not "?".
    QTest::newRow("outside the character set") << QStringLiteral("A\u00E9\u4E2D~") << 3 << QByteArray::fromHex("060820");
    // The emoji is a surrogate pair in QString but counts as one blank. So A, blank, B, C give
    // 000001 100000 000010 000011, packed as 06 00 83.
    QTest::newRow("character outside the basic plane is one blank")
        << (QStringLiteral("A") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("BC")) << 3
        << QByteArray::fromHex("060083");
    QTest::newRow("at sign is code 0") << QStringLiteral("@@@@") << 3 << QByteArray::fromHex("000000");
    QTest::newRow("no room") << QStringLiteral("ABC") << 0 << QByteArray();
}

void TestHartPackedAscii::packKnownBytes()
{
    QFETCH(QString, text);
    QFETCH(int, byteCount);
    QFETCH(QByteArray, packed);
    // Both sides go through toHex(' '), so a mismatch prints as spaced hex instead of raw bytes.
    QCOMPARE(packHartAscii(text, byteCount).toHex(' '), packed.toHex(' '));
}

void TestHartPackedAscii::packThenUnpack_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("byteCount");
    QTest::addColumn<QString>("unpacked");

    // 24 bytes hold 32 characters, four per three bytes; the missing 29 are blanks that unpacking
    // trims.
    QTest::newRow("message of 32") << QStringLiteral("abc") << 24 << QStringLiteral("ABC");
    QTest::newRow("full tag") << QStringLiteral("PT-101/A") << 6 << QStringLiteral("PT-101/A");
    QTest::newRow("leading and inner blanks stay") << QStringLiteral("  A B  ") << 12 << QStringLiteral("  A B");
    QTest::newRow("descriptor cut at 16") << QStringLiteral("0123456789ABCDEFXYZ") << 12
                                          << QStringLiteral("0123456789ABCDEF");
    // ü and 中 become blanks, while [ ] ^ _ lie inside the character set. Six bytes hold eight
    // codes, and the eighth is a trailing blank that unpacking removes.
    QTest::newRow("unusable characters") << QStringLiteral("T\u00FC\u4E2D[]^_") << 6 << QStringLiteral("T  []^_");
}

void TestHartPackedAscii::packThenUnpack()
{
    QFETCH(QString, text);
    QFETCH(int, byteCount);
    QFETCH(QString, unpacked);
    const QByteArray packed = packHartAscii(text, byteCount);
    // The packed size must equal byteCount for every row, short text included.
    QCOMPARE(packed.size(), byteCount);
    QCOMPARE(unpackHartAscii(packed, 0, byteCount), unpacked);
}

void TestHartPackedAscii::unpackReadsOnlyWholeGroupsInsideTheData_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("text");

    const QByteArray abcd = QByteArray::fromHex("0420C4");
    QTest::newRow("whole") << abcd << 0 << 3 << QStringLiteral("ABCD");
    QTest::newRow("offset into the data") << (QByteArray("xy") + abcd) << 2 << 3 << QStringLiteral("ABCD");
    // Five bytes are one full group plus two spare bytes; the spare bytes yield no characters.
    QTest::newRow("incomplete last group ignored") << (abcd + abcd.left(2)) << 0 << 5 << QStringLiteral("ABCD");
    QTest::newRow("length beyond the end") << abcd << 0 << 24 << QStringLiteral("ABCD");
    // With three bytes of data, offset 3 leaves no whole group, so the result is an empty QString;
    // a negative offset gives the same.
    QTest::newRow("offset beyond the end") << abcd << 3 << 3 << QString();
    QTest::newRow("negative offset") << abcd << -1 << 3 << QString();
    QTest::newRow("zero code is the at sign") << QByteArray::fromHex("000000") << 0 << 3 << QStringLiteral("@@@@");
    QTest::newRow("trailing blanks removed") << QByteArray::fromHex("060820") << 0 << 3 << QStringLiteral("A");
}

void TestHartPackedAscii::unpackReadsOnlyWholeGroupsInsideTheData()
{
    QFETCH(QByteArray, data);
    QFETCH(int, offset);
    QFETCH(int, length);
    QFETCH(QString, text);
    QCOMPARE(unpackHartAscii(data, offset, length), text);
}

// No QApplication is created, since these checks use no widgets or event loop.
QTEST_APPLESS_MAIN(TestHartPackedAscii)
#include "tst_hartpackedascii.moc"
