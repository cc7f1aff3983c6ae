/*
 * Checks the device identity texts built from a catalogue's DD file headers, and the address text
 * of a device profile. The tests set headers straight into a catalogue through
 * DdCatalogTestAccess, with no file loading. They then check which header primaryDdFileHeader
 * picks and how formatDeviceIdentityShort and formatDeviceIdentitySummary render known, unassigned
 * and out-of-range manufacturer and device codes.
 */
#include "hart/dd/dddeviceidentitytext.h"
#include "hart/hartcommontables.h"
#include "hart/hartdeviceprofile.h"
#include "tests/dd/ddcatalogtestaccess.h"

#include <QtTest>

class TestDdDeviceIdentityText : public QObject
{
    Q_OBJECT

private slots:
    void noRecognisedHeader();
    void primaryHeader();
    void knownManufacturer();
    void unassignedAndUnknownCodes_data();
    void unassignedAndUnknownCodes();
    void addressText_data();
    void addressText();
};

namespace {

// Builds a header with the given codes. byte23 defaults to 0 and the magic to valid.
DdFileHeader header(quint32 manufacturer, quint32 deviceType, quint8 deviceRevision, quint8 ddRevision,
                    quint8 byte23 = 0, bool magicOk = true)
{
    DdFileHeader h;
    h.manufacturerId = manufacturer;
    h.deviceType = deviceType;
    h.deviceRevision = deviceRevision;
    h.ddRevision = ddRevision;
    h.headerByte23 = byte23;
    h.magicOk = magicOk;
    return h;
}

// Replaces the catalogue's header list directly, so that only the headers and their order matter.
DdCatalog catalogWith(const QList<DdFileHeader> &headers)
{
    DdCatalog catalog;
    DdCatalogTestAccess::fileHeaders(catalog) = headers;
    return catalog;
}

} // namespace

void TestDdDeviceIdentityText::noRecognisedHeader()
{
    // Only header has a bad magic, so no primary header is found. The short text is empty, and the
    // summary reports the identity as unresolved, the same as for an empty catalogue.
    const DdCatalog catalog = catalogWith({header(0x26, 0x11, 1, 2, 0, false)});
    QVERIFY(!primaryDdFileHeader(catalog).magicOk);
    QVERIFY(formatDeviceIdentityShort(catalog).isEmpty());
    QCOMPARE(formatDeviceIdentitySummary(catalog), QStringLiteral("DD 设备身份未解析"));
    QCOMPARE(formatDeviceIdentitySummary(DdCatalog()), QStringLiteral("DD 设备身份未解析"));
}

void TestDdDeviceIdentityText::primaryHeader()
{
    DdFileHeader first = header(1, 1, 1, 2);
    first.fileName = QStringLiteral("first");
    DdFileHeader second = header(1, 1, 1, 3);
    second.fileName = QStringLiteral("second");
    DdFileHeader broken = header(1, 1, 9, 9, 9, false);
    broken.fileName = QStringLiteral("broken");
    // The broken header has higher revisions but a bad magic, so it is skipped, and the higher DD
    // revision of second wins over first.
    QCOMPARE(primaryDdFileHeader(catalogWith({first, broken, second})).fileName, QStringLiteral("second"));

    DdFileHeader twin = first;
    twin.fileName = QStringLiteral("twin");
    // Equal headers keep the one listed first.
    QCOMPARE(primaryDdFileHeader(catalogWith({first, twin})).fileName, QStringLiteral("first"));

    // Compared from the left: the device revision outranks a greater DD revision and byte 23.
    DdFileHeader newerDevice = header(1, 1, 2, 0);
    newerDevice.fileName = QStringLiteral("device");
    DdFileHeader laterByte = header(1, 1, 1, 2, 7);
    laterByte.fileName = QStringLiteral("byte23");
    QCOMPARE(primaryDdFileHeader(catalogWith({newerDevice, second})).fileName, QStringLiteral("device"));
    // Equal device and DD revisions are decided by byte 23: 7 beats 0.
    QCOMPARE(primaryDdFileHeader(catalogWith({first, laterByte})).fileName, QStringLiteral("byte23"));
}

void TestDdDeviceIdentityText::knownManufacturer()
{
    const DdCatalog catalog = catalogWith({header(0x26, 0x11, 5, 1)});
    const QString device = deviceTypeName(0x26, 0x11);
    // If the device table has no name for 0x11, the short text falls back to the device code in
    // four hex digits.
    const QString deviceShort =
        device == QStringLiteral("未知设备类型") ? QStringLiteral("设备 0x0011") : device;
    QCOMPARE(formatDeviceIdentityShort(catalog), QStringLiteral("Rosemount · %1").arg(deviceShort));
    QCOMPARE(formatDeviceIdentitySummary(catalog),
             QStringLiteral("厂商：%1 · 设备：%2 · Device Rev 5 · DD Rev 1")
                 .arg(manufacturerText(0x26), deviceTypeText(0x26, 0x11)));
    QVERIFY(manufacturerText(0x26).startsWith(QStringLiteral("Rosemount")));
}

void TestDdDeviceIdentityText::unassignedAndUnknownCodes_data()
{
    QTest::addColumn<quint32>("manufacturer");
    QTest::addColumn<quint32>("deviceType");
    QTest::addColumn<QString>("shortText");
    QTest::addColumn<QString>("summary");

    // Code 0 and an unknown code fall back to six-digit and four-digit lowercase hex in the short
    // text. The summary uses the table texts.
    QTest::newRow("code 0") << 0u << 0xFFF0u << "厂商 0x000000 · 设备 0xfff0"
                            << QStringLiteral("厂商：%1 · 设备：%2 · Device Rev 1 · DD Rev 2")
                                   .arg(manufacturerText(0), deviceTypeText(0, 0xFFF0));
    QTest::newRow("unknown code") << 0x7ABCu << 0xFFF1u << "厂商 0x007abc · 设备 0xfff1"
                                  << QStringLiteral("厂商：%1 · 设备：%2 · Device Rev 1 · DD Rev 2")
                                         .arg(manufacturerText(0x7ABC), deviceTypeText(0x7ABC, 0xFFF1));
    // Here the expected summary is written out, so the fallback texts appear in the summary too.
    QTest::newRow("24-bit manufacturer") << 0x12A0B3u << 0x0042u << "厂商 0x12a0b3 · 设备 0x0042"
                                         << "厂商：厂商 0x12a0b3 · 设备：设备 0x0042 · Device Rev 1 · DD Rev 2";
    // A device type wider than 16 bits is printed in full rather than cut to four digits.
    QTest::newRow("device type beyond 16 bits") << 0x26u << 0x1FFFFu << "厂商 0x000026 · 设备 0x1ffff"
                                                << QStringLiteral("厂商：%1 · 设备：设备 0x1ffff · Device Rev 1 · DD Rev 2")
                                                       .arg(manufacturerText(0x26));
}

void TestDdDeviceIdentityText::unassignedAndUnknownCodes()
{
    QFETCH(quint32, manufacturer);
    QFETCH(quint32, deviceType);
    QFETCH(QString, shortText);
    QFETCH(QString, summary);
    const DdCatalog catalog = catalogWith({header(manufacturer, deviceType, 1, 2)});
    QCOMPARE(formatDeviceIdentityShort(catalog), shortText);
    QCOMPARE(formatDeviceIdentitySummary(catalog), summary);
}

void TestDdDeviceIdentityText::addressText_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("longAddress");
    QTest::addColumn<int>("polling");
    QTest::addColumn<QString>("text");

    // Mode 1 shows the long address as spaced hex bytes. With no bytes, it reports the long
    // address as not found.
    QTest::newRow("long address") << 1 << QByteArray::fromHex("8001234567") << 0 << "长地址 80 01 23 45 67";
    QTest::newRow("long address missing") << 1 << QByteArray() << 5 << "长地址未发现";
    QTest::newRow("polling") << 0 << QByteArray::fromHex("8001234567") << 12 << "轮询地址 12";
    // In modes 0 and 2, the polling address is shown clamped to 0–63: 99 becomes 63 and -4 becomes
    // 0.
    QTest::newRow("polling clamped high") << 0 << QByteArray() << 99 << "轮询地址 63";
    QTest::newRow("polling clamped low") << 2 << QByteArray() << -4 << "轮询地址 0";
}

void TestDdDeviceIdentityText::addressText()
{
    QFETCH(int, mode);
    QFETCH(QByteArray, longAddress);
    QFETCH(int, polling);
    QFETCH(QString, text);
    HartDeviceProfile profile;
    profile.addressMode = mode;
    profile.longAddress = longAddress;
    profile.pollingAddress = polling;
    QCOMPARE(profile.addressText(), text);
}

QTEST_GUILESS_MAIN(TestDdDeviceIdentityText)
#include "tst_dddeviceidentitytext.moc"
