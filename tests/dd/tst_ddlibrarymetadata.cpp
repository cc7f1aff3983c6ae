/*
 * Checks that saveDdLibraryMetadata and loadDdLibraryMetadata agree on a compact JSON document
 * holding a schema version of 1 and a package list. Loading is strict about the document as a
 * whole but lenient about each package. It writes through optional out-pointers for the record
 * list, a count of skipped packages and an error text. The tests preset those outputs with stale
 * values to show that every load resets them. A bad document leaves an empty list, while a bad
 * package is dropped and counted and the rest still load.
 */
#include "dd/ddlibrarymetadata.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

// Builds a 64-character id from one repeated character; id('a') is sixty-four 'a's, the length the
// element test shows the loader requires.
QString id(char digit)
{
    return QString(64, QLatin1Char(digit));
}

// Fills every stored field with a non-empty value, and sets routeKey too so the round trip can
// show that this field is not written.
DdLibraryRecord record(const QString &id, const QString &path)
{
    DdLibraryRecord r;
    r.id = id;
    r.managedPath = path;
    r.displayName = QStringLiteral("压力变送器");
    r.identitySummary = QStringLiteral("厂商：X · 设备：Y");
    r.archiveSize = 4096;
    r.routeKey = QStringLiteral("dd-route");
    return r;
}

} // namespace

class TestDdLibraryMetadata : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip();
    void emptyList();
    void badDocuments_data();
    void badDocuments();
    void elementsAreCheckedOneByOne();
    void archiveSizes_data();
    void archiveSizes();
};

void TestDdLibraryMetadata::roundTrip()
{
    // Six upper-case letters plus 58 zeros make a 64-character id whose lower-case form the
    // document must hold; the path mixes spaces with non-ASCII text.
    DdLibraryRecord big = record(QStringLiteral("ABCDEF") + QString(58, QLatin1Char('0')), QStringLiteral("/lib/有空格 的/package.zip"));
    // 9007199254740993 is 2^53 + 1, the first integer a double cannot hold, so the size comparison
    // below only passes if the value is never carried through a double.
    big.archiveSize = Q_INT64_C(9007199254740993);  // beyond double precision
    // Quotes, a backslash and a line break must survive JSON escaping; the escaped line break is
    // also why the compact document can contain no raw newline.
    big.identitySummary = QStringLiteral("引号\"、反斜杠\\ 与换行\n");
    const QList<DdLibraryRecord> records{record(id('a'), QStringLiteral("/lib/a/package.zip")), big};

    const QByteArray document = saveDdLibraryMetadata(records);
    QVERIFY(!document.contains('\n'));
    QVERIFY(!document.contains("routeKey"));
    QVERIFY(document.contains("\"schemaVersion\":1"));
    QVERIFY(document.contains(("abcdef" + QString(58, QLatin1Char('0'))).toUtf8()));

    QList<DdLibraryRecord> loaded;
    // Sentinels: a successful load must set skipped to 0 and clear the error.
    int skipped = -1;
    QString error = QStringLiteral("stale");
    QVERIFY(loadDdLibraryMetadata(document, &loaded, &skipped, &error));
    QVERIFY(error.isEmpty());
    QCOMPARE(skipped, 0);
    QCOMPARE(loaded.size(), 2);
    for (int i = 0; i < 2; ++i) {
        // Ids come back lower-cased, so the second record's upper-case id is compared in its
        // lowered form.
        QCOMPARE(loaded.at(i).id, records.at(i).id.toLower());
        QCOMPARE(loaded.at(i).managedPath, records.at(i).managedPath);
        QCOMPARE(loaded.at(i).displayName, records.at(i).displayName);
        QCOMPARE(loaded.at(i).archiveSize, records.at(i).archiveSize);
        QVERIFY(loaded.at(i).routeKey.isEmpty());
    }
    QCOMPARE(loaded.at(0).identitySummary, records.at(0).identitySummary);
    // The reader trims texts, so only the trailing line break is gone.
    QCOMPARE(loaded.at(1).identitySummary, QStringLiteral("引号\"、反斜杠\\ 与换行"));
    // Saving the same list twice gives identical bytes.
    QCOMPARE(saveDdLibraryMetadata(loaded), saveDdLibraryMetadata(loaded));
}

void TestDdLibraryMetadata::emptyList()
{
    // A pre-filled list and a nonzero count show that loading replaces the output rather than
    // appending to it.
    QList<DdLibraryRecord> loaded{record(id('1'), QStringLiteral("x"))};
    int skipped = 5;
    QVERIFY(loadDdLibraryMetadata(saveDdLibraryMetadata({}), &loaded, &skipped, nullptr));
    QVERIFY(loaded.isEmpty());
    QCOMPARE(skipped, 0);
    // Every out-pointer may be null; the call then only reports whether the document is valid.
    QVERIFY(loadDdLibraryMetadata(saveDdLibraryMetadata({}), nullptr, nullptr, nullptr));
}

void TestDdLibraryMetadata::badDocuments_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("messageStart");
    const QString format = QStringLiteral("DD 库元数据格式错误：");
    const QString version = QStringLiteral("DD 库元数据版本不受支持");
    // Format errors carry parser detail after the full-width colon, while version and shape errors
    // are the bare message; a missing or non-array package list is reported with the version
    // message.
    QTest::newRow("empty") << QByteArray() << format;
    QTest::newRow("truncated") << QByteArray(R"({"schemaVersion":1,"packages":[)") << format;
    QTest::newRow("top-level array") << QByteArray("[]") << format;
    QTest::newRow("version 2") << QByteArray(R"({"schemaVersion":2,"packages":[]})") << version;
    QTest::newRow("version as string") << QByteArray(R"({"schemaVersion":"1","packages":[]})") << version;
    QTest::newRow("version missing") << QByteArray(R"({"packages":[]})") << version;
    QTest::newRow("packages not array") << QByteArray(R"({"schemaVersion":1,"packages":{}})") << version;
    QTest::newRow("packages missing") << QByteArray(R"({"schemaVersion":1})") << version;
}

void TestDdLibraryMetadata::badDocuments()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, messageStart);
    QList<DdLibraryRecord> loaded{record(id('1'), QStringLiteral("x"))};
    int skipped = 9;
    QString error;
    QVERIFY(!loadDdLibraryMetadata(document, &loaded, &skipped, &error));
    QVERIFY2(error.startsWith(messageStart), qPrintable(error));
    // A message ending in the colon must be followed by detail; any other must match exactly.
    if (messageStart.endsWith(QStringLiteral("：")))
        QVERIFY(error.size() > messageStart.size());
    else
        QCOMPARE(error, messageStart);
    // Even on failure the list is emptied and skipped is zeroed, so callers never see data from an
    // earlier load.
    QVERIFY(loaded.isEmpty());
    QCOMPARE(skipped, 0);
}

void TestDdLibraryMetadata::elementsAreCheckedOneByOne()
{
    // Tracing the seven entries: the first has a padded upper-case id and a padded path, trimmed
    // and lowered to id('a'); the 63-character id, the blank path, the id equal to the first after
    // lowering, the bare string and the 64-character id ending in the non-hex 'g' are the five
    // skipped; the entry with a numeric displayName is kept.
    const QByteArray document = QStringLiteral(R"({"schemaVersion":1,"packages":[
        {"id":" %1 ","managedPath":" /lib/a.zip ","archiveSize":10},
        {"id":"%2","managedPath":"/lib/short.zip"},
        {"id":"%3","managedPath":"  "},
        {"id":"%4","managedPath":"/lib/dup.zip"},
        "not an object",
        {"id":"%5","managedPath":"/lib/g.zip","displayName":7,"identitySummary":" 摘要 "},
        {"id":"%6","managedPath":"/lib/x.zip"}
    ]})")
                                  .arg(QString(64, QLatin1Char('A')), QString(63, QLatin1Char('b')), id('c'),
                                       QString(64, QLatin1Char('a')), id('e'), QString(63, QLatin1Char('f')) + "g")
                                  .toUtf8();
    QList<DdLibraryRecord> loaded;
    int skipped = 0;
    QString error;
    QVERIFY2(loadDdLibraryMetadata(document, &loaded, &skipped, &error), qPrintable(error));
    QCOMPARE(skipped, 5);
    QCOMPARE(loaded.size(), 2);
    QCOMPARE(loaded.at(0).id, id('a'));
    QCOMPARE(loaded.at(0).managedPath, QStringLiteral("/lib/a.zip"));
    // A missing or non-string display name falls back to this default, and a missing archiveSize
    // reads as 0.
    QCOMPARE(loaded.at(0).displayName, QStringLiteral("DD 设备"));
    QCOMPARE(loaded.at(0).archiveSize, 10);
    QCOMPARE(loaded.at(1).displayName, QStringLiteral("DD 设备"));
    QCOMPARE(loaded.at(1).identitySummary, QStringLiteral("摘要"));
    QCOMPARE(loaded.at(1).archiveSize, 0);
}

void TestDdLibraryMetadata::archiveSizes_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<qint64>("size");
    // Fractions truncate toward zero (1234.9 to 1234, -2.5 to -2), a quoted number gives 0,
    // out-of-range values clamp to the qint64 limits, and an integer above 2^53 is read exactly.
    QTest::newRow("fraction") << QByteArray("1234.9") << qint64(1234);
    QTest::newRow("negative fraction") << QByteArray("-2.5") << qint64(-2);
    QTest::newRow("string") << QByteArray("\"77\"") << qint64(0);
    QTest::newRow("huge") << QByteArray("1e300") << std::numeric_limits<qint64>::max();
    QTest::newRow("huge negative") << QByteArray("-1e300") << std::numeric_limits<qint64>::min();
    QTest::newRow("exact large") << QByteArray("9007199254740993") << Q_INT64_C(9007199254740993);
}

void TestDdLibraryMetadata::archiveSizes()
{
    QFETCH(QByteArray, json);
    QFETCH(qint64, size);
    const QByteArray document = R"({"schemaVersion":1,"packages":[{"id":")" + id('d').toUtf8()
                                + R"(","managedPath":"/p","archiveSize":)" + json + "}]}";
    QList<DdLibraryRecord> loaded;
    QString error;
    // The skipped count may be null while the list is still requested.
    QVERIFY2(loadDdLibraryMetadata(document, &loaded, nullptr, &error), qPrintable(error));
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(loaded.first().archiveSize, size);
}

QTEST_APPLESS_MAIN(TestDdLibraryMetadata)
#include "tst_ddlibrarymetadata.moc"
