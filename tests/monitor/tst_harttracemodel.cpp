/*
 * Tests HartTraceModel, an eight-column table of HartTraceEntry rows with extra data roles and a
 * cap of maxRows that drops the oldest row, and HartTraceFilterProxyModel, which filters those
 * rows by search terms, direction and problem flag. The proxy searches a text it keeps per row, so
 * these tests append rows, then set filters and compare the source rows shown in proxy order.
 * referenceMatch spells out the search rule independently and is checked against the proxy over
 * thousands of rows, including Unicode case-folding words and rows pushed past the cap.
 */
#include "hart/hartbytes.h"
#include "monitor/harttracefilterproxymodel.h"
#include "monitor/harttracemodel.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest>

namespace {

// A fixed stamp with 12 ms makes column 0 read "07:08:09.012" and keeps every row's searchable
// date at "2024-05-06".
const QDateTime kTime(QDate(2024, 5, 6), QTime(7, 8, 9, 12));

// Command -1 stands for an entry with no command; the model shows it as "--".
HartTraceEntry entry(const QString &direction, int command, bool problem = false, const QString &detail = QString())
{
    HartTraceEntry e;
    e.timestamp = kTime;
    e.direction = direction;
    e.command = command;
    e.problem = problem;
    e.detail = detail;
    return e;
}

// The source rows a proxy shows, in proxy order.
QList<int> shownRows(const HartTraceFilterProxyModel &proxy)
{
    QList<int> rows;
    // Each proxy row is mapped back to its source row, so filtering is checked by source positions
    // rather than by displayed text.
    for (int row = 0; row < proxy.rowCount(); ++row)
        rows << proxy.mapToSource(proxy.index(row, 0)).row();
    return rows;
}

// The search rule written out once more, building each row's text anew.
bool referenceMatch(const HartTraceEntry &e, const QString &search)
{
    // Fields are joined with single spaces. A zero transaction id and a negative command add
    // nothing after "CMD ", so "CMD" matches every row. A missing address adds an empty string,
    // not the "--" the table shows.
    const QString text = QStringList{e.timestamp.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")),
                                     e.direction,
                                     e.transactionId ? QString::number(e.transactionId) : QString(),
                                     e.address,
                                     QStringLiteral("CMD ") + (e.command < 0 ? QString() : QString::number(e.command)),
                                     hexBytes(e.raw),
                                     e.data,
                                     e.result,
                                     e.checksum,
                                     e.detail}
                             .join(QLatin1Char(' '));
    // Every whitespace-separated term must occur somewhere in the text, ignoring case, so an empty
    // or blank search matches every row.
    for (const QString &term : search.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        if (!text.contains(term, Qt::CaseInsensitive))
            return false;
    }
    return true;
}

} // namespace

class TestHartTraceModel : public QObject
{
    Q_OBJECT

private slots:
    void columnsAndRoles();
    void headers();
    void capDropsOldestRow();
    void invalidTimestampIsStamped();
    void clearing();
    void search_data();
    void search();
    void directionAndIssues();
    void unchangedFilterDoesNotInvalidate();
    void appendedRowsAreFiltered();
    void searchMatchesTheRuleRowByRow();
    void otherSourceModelShowsNothing();
};

void TestHartTraceModel::columnsAndRoles()
{
    HartTraceModel model;
    HartTraceEntry full = entry(QStringLiteral("RX"), 48, true, QStringLiteral("第一行\n第二行"));
    full.transactionId = 17;
    full.address = QStringLiteral("A6 E2 0C 1D 2E");
    full.raw = QByteArray::fromHex("ff0a86");
    full.data = QStringLiteral("01 02");
    full.result = QStringLiteral("成功");
    full.checksum = QStringLiteral("通过");
    model.appendEntry(full);
    model.appendEntry(entry(QStringLiteral("事件"), -1));

    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.columnCount(), 8);
    QCOMPARE(model.rowCount(model.index(0, 0)), 0);
    QCOMPARE(model.columnCount(model.index(0, 0)), 0);
    // Column 0 holds only the time of day with milliseconds, while the search text also holds the
    // date.
    const QStringList shown = {"07:08:09.012", "RX", "17", "A6 E2 0C 1D 2E", "48", "01 02", "成功", "通过"};
    for (int column = 0; column < 8; ++column)
        QCOMPARE(model.index(0, column).data().toString(), shown.at(column));
    // An entry without transaction, address or command shows "--" in columns 2 to 4.
    QCOMPARE(model.index(1, 2).data().toString(), QStringLiteral("--"));
    QCOMPARE(model.index(1, 3).data().toString(), QStringLiteral("--"));
    QCOMPARE(model.index(1, 4).data().toString(), QStringLiteral("--"));

    const QModelIndex first = model.index(0, 5);
    // The tooltip is the full detail text, including its line break.
    QCOMPARE(first.data(Qt::ToolTipRole).toString(), full.detail);
    QCOMPARE(model.data(first, HartTraceModel::EntryRole).metaType().name(), "HartTraceEntry");
    const HartTraceEntry back = model.data(first, HartTraceModel::EntryRole).value<HartTraceEntry>();
    QCOMPARE(back.raw, full.raw);
    QCOMPARE(back.transactionId, full.transactionId);
    QCOMPARE(model.data(first, HartTraceModel::ProblemRole), QVariant(true));
    QCOMPARE(model.data(model.index(1, 0), HartTraceModel::ProblemRole), QVariant(false));
    QCOMPARE(model.data(first, HartTraceModel::TimestampRole).toDateTime(), kTime);
    // Raw bytes come back as uppercase hex pairs separated by spaces; an entry with no raw bytes
    // gives an empty string.
    QCOMPARE(model.data(first, HartTraceModel::RawHexRole).toString(), QStringLiteral("FF 0A 86"));
    QCOMPARE(model.data(model.index(1, 0), HartTraceModel::RawHexRole).toString(), QString());
    QCOMPARE(QMetaType::fromName("HartTraceEntry"), QMetaType::fromType<HartTraceEntry>());

    // No colours, fonts or other roles: problem rows look like every other row.
    for (const int role : {int(Qt::ForegroundRole), int(Qt::BackgroundRole), int(Qt::FontRole),
                           int(Qt::TextAlignmentRole), int(Qt::CheckStateRole), int(Qt::EditRole), 261})
        QVERIFY(!model.data(first, role).isValid());
    // Row 2 lies past the end, and column 8 lies past the last column, so both give invalid data.
    QVERIFY(!model.data(model.index(2, 0)).isValid());
    QVERIFY(!model.data(QModelIndex()).isValid());
    QVERIFY(!model.data(model.index(0, 8)).isValid());

    QCOMPARE(model.entryAt(0).detail, full.detail);
    // Out-of-range rows, including -1, give a default entry whose command is -1 and whose
    // direction is empty.
    QCOMPARE(model.entryAt(2).command, -1);
    QCOMPARE(model.entryAt(-1).direction, QString());
}

void TestHartTraceModel::headers()
{
    HartTraceModel model;
    const QStringList headers = {"时间", "方向", "事务", "地址", "CMD", "数据", "结果", "校验"};
    for (int section = 0; section < 8; ++section)
        QCOMPARE(model.headerData(section, Qt::Horizontal).toString(), headers.at(section));
    QVERIFY(!model.headerData(8, Qt::Horizontal).isValid());
    QVERIFY(!model.headerData(-1, Qt::Horizontal).isValid());
    QVERIFY(!model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
    // Vertical headers are QAbstractItemModel's row numbers.
    QCOMPARE(model.headerData(4, Qt::Vertical).toInt(), 5);
}

void TestHartTraceModel::capDropsOldestRow()
{
    HartTraceModel model;
    // Exactly maxRows entries with commands 0 to 4999 fill the model to its cap.
    for (int i = 0; i < HartTraceModel::maxRows; ++i)
        model.appendEntry(entry(QStringLiteral("TX"), i));
    QCOMPARE(model.rowCount(), 5000);

    QStringList signalsSeen;
    connect(&model, &QAbstractItemModel::rowsRemoved, this,
            [&](const QModelIndex &, int first, int last) { signalsSeen << QStringLiteral("removed %1-%2").arg(first).arg(last); });
    connect(&model, &QAbstractItemModel::rowsInserted, this,
            [&](const QModelIndex &, int first, int last) { signalsSeen << QStringLiteral("inserted %1-%2").arg(first).arg(last); });
    connect(&model, &QAbstractItemModel::modelReset, this, [&] { signalsSeen << QStringLiteral("reset"); });
    model.appendEntry(entry(QStringLiteral("RX"), 5000));
    // At the cap an append removes row 0 and inserts at the end instead of resetting the model, so
    // the command 0 row is gone and command 1 is now first.
    QCOMPARE(signalsSeen, (QStringList{"removed 0-0", "inserted 4999-4999"}));
    QCOMPARE(model.rowCount(), 5000);
    QCOMPARE(model.entryAt(0).command, 1);
    QCOMPARE(model.entryAt(4999).command, 5000);

    // The proxy follows the removal and still finds the newest row by its cached text.
    HartTraceFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    // This append drops command 1 while the proxy is attached, so the proxy must follow the
    // removal and map command 5001 to source row 4999.
    model.appendEntry(entry(QStringLiteral("RX"), 5001));
    proxy.setSearchText(QStringLiteral("cmd 5001"));
    QCOMPARE(shownRows(proxy), QList<int>{4999});
    proxy.setSearchText(QStringLiteral("CMD 0 "));
    QCOMPARE(proxy.rowCount(), 5000); // "0" is in every time stamp; the row of command 0 itself is gone
    proxy.setSearchText(QStringLiteral("CMD 1 tx"));
    // Row 0 now holds command 2, yet it matches: the term "1" is found in the ".012" of its time
    // stamp and "tx" in its direction, since terms are matched independently.
    QCOMPARE(shownRows(proxy).first(), 0);
}

void TestHartTraceModel::invalidTimestampIsStamped()
{
    HartTraceModel model;
    HartTraceEntry e = entry(QStringLiteral("TX"), 0);
    // An invalid timestamp is replaced by the current time at append, so the stamp must fall
    // between the two readings around the call.
    e.timestamp = QDateTime();
    const QDateTime before = QDateTime::currentDateTime();
    model.appendEntry(e);
    const QDateTime after = QDateTime::currentDateTime();
    const QDateTime stamped = model.entryAt(0).timestamp;
    QVERIFY(stamped.isValid());
    QVERIFY(before <= stamped && stamped <= after);
    // The search text is built from the stamped time as well.
    HartTraceFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    proxy.setSearchText(stamped.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
    QCOMPARE(proxy.rowCount(), 1);
}

void TestHartTraceModel::clearing()
{
    HartTraceModel model;
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // Clearing an empty model emits no reset, while clearing rows emits exactly one.
    model.clear();
    QCOMPARE(reset.size(), 0);
    model.appendEntry(entry(QStringLiteral("TX"), 0));
    model.appendEntry(entry(QStringLiteral("RX"), 0));
    model.clear();
    QCOMPARE(reset.size(), 1);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.entryAt(0).command, -1);
    model.appendEntry(entry(QStringLiteral("RX"), 9));
    HartTraceFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    // Rows appended after a clear are searchable again, so the per-row text is rebuilt alongside
    // the rows.
    proxy.setSearchText(QStringLiteral("cmd 9"));
    QCOMPARE(proxy.rowCount(), 1);
}

void TestHartTraceModel::search_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QList<int>>("rows");
    // Terms are separate: "cmd 3" needs "cmd" and "3" anywhere in the row's text.
    // Rows: 0 CMD 3 TX, 1 CMD 30, 2 CMD 39, 3 CMD 300, 4 CMD 4, 5 no command (event), 6 CMD 13 RX with 0D in its raw bytes.
    QTest::newRow("empty") << QString() << QList<int>{0, 1, 2, 3, 4, 5, 6};
    QTest::newRow("blanks only") << QStringLiteral("   ") << QList<int>{0, 1, 2, 3, 4, 5, 6};
    // Row 6 matches because "CMD 13" contains "3"; row 4 has no "3" anywhere, not even in its time
    // stamp.
    QTest::newRow("cmd 3 is a substring") << QStringLiteral("cmd 3") << QList<int>{0, 1, 2, 3, 6};
    QTest::newRow("CMD alone matches every row") << QStringLiteral("CMD") << QList<int>{0, 1, 2, 3, 4, 5, 6};
    QTest::newRow("two terms trimmed and split") << QStringLiteral("  TX \t  0d  ") << QList<int>{6};
    QTest::newRow("one of two terms is not enough") << QStringLiteral("TX 0E") << QList<int>{};
    QTest::newRow("any case") << QStringLiteral("rx") << QList<int>{6};
    QTest::newRow("detail text") << QStringLiteral("设备故障") << QList<int>{5};
    QTest::newRow("date") << QStringLiteral("2024-05-06") << QList<int>{0, 1, 2, 3, 4, 5, 6};
    QTest::newRow("transaction") << QStringLiteral("4711") << QList<int>{6};
    QTest::newRow("no dashes for a missing address") << QStringLiteral("-- 事件") << QList<int>{5};
    // "*" and "." are taken literally, so nothing matches.
    QTest::newRow("plain substring, no wildcards") << QStringLiteral("CMD*") << QList<int>{};
    QTest::newRow("no regular expressions") << QStringLiteral("CMD.3") << QList<int>{};
}

void TestHartTraceModel::search()
{
    QFETCH(QString, search);
    QFETCH(QList<int>, rows);
    HartTraceModel model;
    HartTraceFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    for (const int command : {3, 30, 39, 300, 4})
        model.appendEntry(entry(QStringLiteral("TX"), command));
    HartTraceEntry event = entry(QStringLiteral("事件"), -1, true, QStringLiteral("结果：设备故障"));
    event.checksum = QStringLiteral("--");
    model.appendEntry(event);
    HartTraceEntry rx = entry(QStringLiteral("RX"), 13);
    rx.raw = QByteArray::fromHex("FF860D");
    rx.transactionId = 4711;
    rx.result = QStringLiteral("TX 已收到");
    model.appendEntry(rx);
    proxy.setSearchText(search);
    QCOMPARE(shownRows(proxy), rows);
}

void TestHartTraceModel::directionAndIssues()
{
    HartTraceModel model;
    HartTraceFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    model.appendEntry(entry(QStringLiteral("TX"), 0));
    model.appendEntry(entry(QStringLiteral("RX"), 0, true));
    model.appendEntry(entry(QStringLiteral("事件"), 0, false));
    model.appendEntry(entry(QStringLiteral("事件"), 0, true));
    model.appendEntry(entry(QStringLiteral("tx"), 0, true));

    // The direction filter ignores case, so "tx" keeps both the "TX" row and the "tx" row.
    proxy.setDirectionFilter(QStringLiteral("tx"));
    QCOMPARE(shownRows(proxy), (QList<int>{0, 4}));
    proxy.setDirectionFilter(QStringLiteral("事件"));
    QCOMPARE(shownRows(proxy), (QList<int>{2, 3}));
    // The issues filter combines with the direction filter; with no direction, only problem rows
    // 1, 3 and 4 remain.
    proxy.setIssuesOnly(true);
    QCOMPARE(shownRows(proxy), QList<int>{3});
    proxy.setDirectionFilter(QString());
    QCOMPARE(shownRows(proxy), (QList<int>{1, 3, 4}));
    proxy.setIssuesOnly(false);
    QCOMPARE(proxy.rowCount(), 5);
    // Sorting stays off: the proxy keeps the order of arrival.
    proxy.sort(0, Qt::DescendingOrder);
    QCOMPARE(shownRows(proxy), (QList<int>{0, 1, 2, 3, 4}));
}

void TestHartTraceModel::unchangedFilterDoesNotInvalidate()
{
    HartTraceModel model;
    HartTraceFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    model.appendEntry(entry(QStringLiteral("TX"), 1));
    QSignalSpy layout(&proxy, &QAbstractItemModel::layoutChanged);
    QSignalSpy reset(&proxy, &QAbstractItemModel::modelReset);
    // Surrounding and inner blanks are trimmed, so later spellings of the same single term, an
    // empty or blank direction, and an unchanged issues flag must emit neither layoutChanged nor
    // modelReset.
    proxy.setSearchText(QStringLiteral(" cmd "));
    const qsizetype afterFirst = layout.size() + reset.size();
    QVERIFY(afterFirst > 0);
    proxy.setSearchText(QStringLiteral("cmd"));
    proxy.setSearchText(QStringLiteral("\tcmd  "));
    proxy.setDirectionFilter(QString());
    proxy.setDirectionFilter(QStringLiteral("  "));
    proxy.setIssuesOnly(false);
    QCOMPARE(layout.size() + reset.size(), afterFirst);
}

void TestHartTraceModel::appendedRowsAreFiltered()
{
    HartTraceModel model;
    HartTraceFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    proxy.setDirectionFilter(QStringLiteral("RX"));
    proxy.setSearchText(QStringLiteral("cmd 48"));
    QSignalSpy inserted(&proxy, &QAbstractItemModel::rowsInserted);
    // Rows appended under active filters are filtered as they arrive. Only commands 48 and 148 in
    // RX pass, since "148" contains "48", so exactly two insertions reach the proxy.
    model.appendEntry(entry(QStringLiteral("RX"), 48));
    model.appendEntry(entry(QStringLiteral("TX"), 48));
    model.appendEntry(entry(QStringLiteral("RX"), 3));
    model.appendEntry(entry(QStringLiteral("RX"), 148));
    QCOMPARE(shownRows(proxy), (QList<int>{0, 3}));
    QCOMPARE(inserted.size(), 2);
}

// The proxy looks in a text kept per row since its append; it must match exactly what building
// the text anew matches, for every row and term, also at the cap.
void TestHartTraceModel::searchMatchesTheRuleRowByRow()
{
    HartTraceModel model;
    HartTraceFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    const QStringList words = {"Straße", "ΣΊΣΥΦΟΣ", "İstanbul", "温度", "%1", "ﬁle", "Ǆ"};
    QList<HartTraceEntry> appended;
    // Forty rows past the cap make the model drop its oldest rows while the per-row texts are
    // kept. The entries vary every field, including empty addresses, zero transaction ids, missing
    // commands and words whose case mapping changes length or letters.
    for (int i = 0; i < HartTraceModel::maxRows + 40; ++i) {
        HartTraceEntry e = entry(i % 3 == 0 ? QStringLiteral("TX") : QStringLiteral("RX"), i % 7 == 0 ? -1 : i % 311);
        e.timestamp = kTime.addMSecs(qint64(i) * 997);
        e.transactionId = quint64(i % 5 == 0 ? 0 : i);
        e.address = i % 4 == 0 ? QString() : hexBytes(QByteArray(1, char(i)));
        e.raw = QByteArray(i % 9, char(i * 31));
        e.data = words.at(i % words.size());
        e.result = words.at((i / 7) % words.size()).toLower();
        e.checksum = i % 11 == 0 ? QStringLiteral("失败") : QStringLiteral("通过");
        e.detail = QStringLiteral("第 %1 行\n%2").arg(i).arg(words.at((i / 3) % words.size()).toUpper());
        model.appendEntry(e);
        appended << e;
    }
    // Only the last maxRows appended entries remain in the model, so the reference list is trimmed
    // the same way before row numbers are compared.
    appended = appended.mid(appended.size() - HartTraceModel::maxRows);
    const QStringList searches = {"strasse", "straße", "σίσυφος", "istanbul", "i̇stanbul", "温度 tx", "%1 rx",
                                  "FILE", "ǆ", "ǅ", "cmd 1", "07:08", "2024-05-06 07:08:1", "1F 1F", "失败 TX", ""};
    for (const QString &search : searches) {
        proxy.setSearchText(search);
        QList<int> expected;
        for (int row = 0; row < appended.size(); ++row) {
            // The expected rows are built by referenceMatch from the entry alone, so any
            // difference in the proxy's kept text or its case handling shows up as a mismatch.
            if (referenceMatch(appended.at(row), search))
                expected << row;
        }
        QCOMPARE(shownRows(proxy), expected);
    }
}

void TestHartTraceModel::otherSourceModelShowsNothing()
{
    // A source that is not a HartTraceModel yields no rows in the proxy, even with three rows
    // present.
    QStandardItemModel other(3, 8);
    HartTraceFilterProxyModel proxy;
    proxy.setSourceModel(&other);
    QCOMPARE(proxy.rowCount(), 0);
}

QTEST_GUILESS_MAIN(TestHartTraceModel)
#include "tst_harttracemodel.moc"
