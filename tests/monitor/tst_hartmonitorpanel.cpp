/*
 * Exercises the HART monitor panel through its recording calls (requests, decoded frames,
 * incomplete frames, transaction events and free log lines) and checks what reaches the trace
 * model, the filtered view, the coloured log and the detail pane. Each slot gets a fresh 1200×800
 * panel and a temporary folder from init, and PanelParts gives access to the panel's inner widgets
 * and model. Frames are built with HartFieldDevice and decoded with HartFrameDecoder, so expected
 * texts come from the same describer calls that the rows must equal. Later slots cover ratio-based
 * column sizing, CSV and JSON export through exportFilteredTrace, writeTraceExport and the export
 * button's dialogs, and decoding against a DD catalogue.
 */
#include "monitor/hartmonitorpanel.h"

#include "dd/ddcatalog.h"
#include "fluentqt/foundation/thememanager.h"
#include "hart/hartbytes.h"
#include "hart/hartframedecoder.h"
#include "hart/hartresponsedescriber.h"
#include "hart/hartstatus.h"
#include "monitor/harttraceexport.h"
#include "tests/fluentqt/widgetpaintcheck.h"
#include "tests/monitor/monitortestsupport.h"
#include "tests/support/ddfiles/ddtestdevice.h"
#include "tests/support/hartfielddevice.h"

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using namespace MonitorTest;

namespace {

// Five-byte long address shared by every built frame; rows show it as the spaced hex "A6 E2 0C 1D
// 2E".
const QByteArray kLongAddress = QByteArray::fromHex("A6E20C1D2E");

// Builds the raw bytes of a request carrying kLongAddress; data defaults to empty, so
// requestBytes(3) is a command-3 request with no payload.
QByteArray requestBytes(quint8 command, const QByteArray &data = {})
{
    return HartFieldDevice::buildFrame(0x82, kLongAddress, command, data);
}

// Decodes a response built with the same address and returns the first frame the decoder yields;
// if none comes out, QList::value gives a default HartFrame, which frameRows catches by requiring
// non-empty raw bytes.
HartFrame responseFrame(quint8 command, const QByteArray &data)
{
    HartFrameDecoder decoder;
    const QList<HartFrame> frames = decoder.feed(HartFieldDevice::buildFrame(0x86, kLongAddress, command, data));
    return frames.value(0);
}

// Formats a row's timestamp with milliseconds, the form expected wherever a full time is written:
// detail text and CSV/JSON exports.
QString stamp(const HartTraceEntry &entry)
{
    return entry.timestamp.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

// Returns "<missing>" when the file cannot be opened, so a comparison with expected content fails
// instead of matching an empty file.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// Each private slot is one QtTest case; slots ending in _data supply the rows for the slot of the
// same name.
class TestHartMonitorPanel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void construction();
    void requestRows();
    void frameRows_data();
    void frameRows();
    void incompleteAndEventRows();
    void logLines();
    void logFollowsOnlyAtTheBottom();
    void followRule();
    void filtersAndCounter();
    void detailPane();
    void detailColours();
    void clearing();
    void responsiveColumns_data();
    void responsiveColumns();
    void draggingSetsTheRatio();
    void columnsShowTitlesAndCellsWhole_data();
    void columnsShowTitlesAndCellsWhole();
    void csvExport();
    void jsonExport();
    void emptyExport_data();
    void emptyExport();
    void exportFailures();
    void exportButtonCancelAndFailure();
    void exportWritesTheTypeChosen_data();
    void exportWritesTheTypeChosen();
    void exportSkipsMissingRows();
    void ddCatalogForLaterRows();

private:
    // Recreated by init before each slot and deleted by cleanup, so no rows, filters or scroll
    // positions carry over between slots.
    HartMonitorPanel *panel = nullptr;
    PanelParts *parts = nullptr;
    QTemporaryDir *dir = nullptr;
};

void TestHartMonitorPanel::init()
{
    panel = new HartMonitorPanel;
    panel->resize(1200, 800);
    // complete() is checked here so a slot fails at setup rather than later on a widget that could
    // not be found.
    parts = new PanelParts(panel);
    dir = new QTemporaryDir;
    QVERIFY(parts->complete());
    QVERIFY(dir->isValid());
}

void TestHartMonitorPanel::cleanup()
{
    // parts goes before the panel it was built from.
    delete parts;
    delete panel;
    delete dir;
    parts = nullptr;
    panel = nullptr;
    dir = nullptr;
}

void TestHartMonitorPanel::construction()
{
    // The counter reads visible / total rows; both are zero on a new panel.
    QCOMPARE(parts->count->text(), QStringLiteral("0 / 0"));
    QCOMPARE(parts->search->placeholderText(), QStringLiteral("筛选 CMD / 地址 / 事务 / 结果 / Hex"));
    QVERIFY(parts->search->property("isClearButtonEnabled").toBool());
    QCOMPARE(parts->direction->count(), 4);
    const QStringList directionTexts = {"全部方向", "TX", "RX", "事务事件"};
    const QStringList directionData = {"", "TX", "RX", "事件"};
    // Item texts are what the user sees; item data is the direction value each item stands for,
    // with the all-directions item carrying empty data.
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(parts->direction->itemText(i), directionTexts.at(i));
        QCOMPARE(parts->direction->itemData(i).toString(), directionData.at(i));
    }
    QCOMPARE(parts->direction->currentIndex(), 0);
    QCOMPARE(parts->result->itemText(1), QStringLiteral("仅问题"));
    // The result box carries a bool: true for the problems-only item at index 1, false at index 0.
    QCOMPARE(parts->result->itemData(1), QVariant(true));
    QCOMPARE(parts->result->itemData(0), QVariant(false));
    QCOMPARE(parts->result->accessibleName(), QStringLiteral("HART Trace 结果筛选"));
    QCOMPARE(parts->exportButton->toolTip(), QStringLiteral("导出当前筛选结果（CSV / JSON）"));
    QCOMPARE(parts->exportButton->accessibleName(), QStringLiteral("导出 HART Trace"));
    QCOMPARE(parts->exportButton->size(), QSize(30, 30));
    parts->exportButton->ensurePolished();
    // Switching theme twice re-polishes the button; its minimum size must still be 30×30
    // afterwards, so a theme style cannot shrink it.
    FluentQt::ThemeManager::instance()->setTheme(FluentQt::Theme::Dark);
    FluentQt::ThemeManager::instance()->setTheme(FluentQt::Theme::Light);
    QCOMPARE(parts->exportButton->minimumSize(), QSize(30, 30));

    QCOMPARE(parts->view->accessibleName(), QStringLiteral("HART Trace 列表"));
    QCOMPARE(parts->view->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(parts->view->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(parts->view->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(parts->view->verticalHeader()->isHidden());
    QHeaderView *header = parts->view->horizontalHeader();
    // Time and data columns are user-resizable, address sizes to its contents and the last column
    // is fixed; the last section does not stretch because columns 5 and 6 share the free width
    // themselves.
    QCOMPARE(header->sectionResizeMode(0), QHeaderView::Interactive);
    QCOMPARE(header->sectionResizeMode(3), QHeaderView::ResizeToContents);
    QCOMPARE(header->sectionResizeMode(5), QHeaderView::Interactive);
    QCOMPARE(header->sectionResizeMode(7), QHeaderView::Fixed);
    QVERIFY(!header->stretchLastSection());
    // The time column fits "23:59:59.999" plus 28 pixels, and never less than 118.
    QVERIFY(header->sectionSize(0) >= 118);
    QVERIFY(header->sectionSize(0) >= parts->view->fontMetrics().horizontalAdvance(QStringLiteral("23:59:59.999")) + 28);
    QCOMPARE(header->sectionSize(7), 72);

    QVERIFY(parts->log->isReadOnly());
    // The log keeps at most 2000 blocks; logFollowsOnlyAtTheBottom checks the trimming.
    QCOMPARE(parts->log->document()->maximumBlockCount(), 2000);
    QCOMPARE(parts->log->textInteractionFlags(), Qt::TextSelectableByMouse);
    QCOMPARE(parts->log->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QVERIFY(parts->detail->isReadOnly());
    QCOMPARE(parts->detail->placeholderText(), QStringLiteral("选择响应帧查看变量值、位域含义与原始字节"));
    QCOMPARE(parts->detail->accessibleName(), QStringLiteral("HART 帧解析详情"));
    // The family depends on the system; the hint asks for its monospace font.
    QCOMPARE(parts->log->font().styleHint(), QFont::Monospace);
    QCOMPARE(parts->detail->font().styleHint(), QFont::Monospace);
}

void TestHartMonitorPanel::requestRows()
{
    // Four writes: a plain request, the same request followed by a second frame in one write with
    // retry 2, a request whose check byte is corrupted, and four bytes that form no frame.
    const QByteArray first = requestBytes(3);
    const QByteArray second = requestBytes(48, QByteArray::fromHex("01"));
    panel->recordRequest(first, 5, 0);
    panel->recordRequest(first + second, 6, 2);
    QByteArray badCheck = requestBytes(1);
    // XOR with 0x55 always changes the last byte, so the checksum fails while the frame stays
    // parseable.
    badCheck.back() = char(badCheck.back() ^ 0x55);
    panel->recordRequest(badCheck, 7, 0);
    const QByteArray garbage = QByteArray::fromHex("FFFF82A6");
    panel->recordRequest(garbage, 8, 1);

    QCOMPARE(parts->model->rowCount(), 4);
    const HartTraceEntry sent = parts->shown(0);
    QCOMPARE(sent.direction, QStringLiteral("TX"));
    QCOMPARE(sent.transactionId, quint64(5));
    QCOMPARE(sent.address, QStringLiteral("A6 E2 0C 1D 2E"));
    QCOMPARE(sent.command, 3);
    QCOMPARE(sent.raw, first);
    // A request without payload reads "无" in the data column, and requests get no variable
    // decoding in the detail.
    QCOMPARE(sent.data, QStringLiteral("无"));
    QCOMPARE(sent.result, QStringLiteral("已发送"));
    QCOMPARE(sent.checksum, QStringLiteral("通过"));
    QCOMPARE(sent.detail, QStringLiteral("请求帧，无响应变量解析（数据见表格）"));
    QVERIFY(!sent.problem);

    // Two frames in one write: one row for the first; the log shows every byte.
    const HartTraceEntry retried = parts->shown(1);
    QCOMPARE(retried.command, 3);
    QCOMPARE(retried.raw, first);
    // The retry count from the third argument is appended to the result, here 2.
    QCOMPARE(retried.result, QStringLiteral("已发送（延迟重试 2）"));
    // Block 1 is the second recordRequest's log line: one line per write, carrying the bytes of
    // both frames and their summed length.
    const QString logText = parts->log->document()->findBlockByNumber(1).text();
    QVERIFY2(logText.endsWith(QStringLiteral("] TX %1 字节  %2").arg(first.size() + second.size()).arg(hexBytes(first + second))),
             qPrintable(logText));

    const HartTraceEntry bad = parts->shown(2);
    // A failed checksum marks the row as a problem but leaves the result at sent.
    QCOMPARE(bad.checksum, QStringLiteral("失败"));
    QCOMPARE(bad.result, QStringLiteral("已发送"));
    QVERIFY(bad.problem);

    const HartTraceEntry broken = parts->shown(3);
    QCOMPARE(broken.direction, QStringLiteral("TX"));
    // Unparseable bytes give no address, command -1, the bytes as spaced hex in the data column
    // and "--" for the checksum; the detail falls back to time, direction, transaction, result and
    // raw data.
    QCOMPARE(broken.address, QString());
    QCOMPARE(broken.command, -1);
    QCOMPARE(broken.raw, garbage);
    QCOMPARE(broken.data, QStringLiteral("FF FF 82 A6"));
    QCOMPARE(broken.result, QStringLiteral("无法解析为完整请求帧"));
    QCOMPARE(broken.checksum, QStringLiteral("--"));
    QVERIFY(broken.problem);
    QCOMPARE(broken.detail, QStringLiteral("时间：%1\n方向：TX\n事务 ID：8\n结果：无法解析为完整请求帧\n原始数据：FF FF 82 A6")
                                .arg(stamp(broken)));
    QCOMPARE(parts->count->text(), QStringLiteral("4 / 4"));
}

void TestHartMonitorPanel::frameRows_data()
{
    QTest::addColumn<QString>("direction");
    QTest::addColumn<HartFrame>("frame");
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("problem");
    QTest::addColumn<QString>("color");

    // Five data bytes appended after the two status bytes; the success, status and warning rows
    // differ only in those status bytes.
    const QByteArray pv = QByteArray::fromHex("0741480000");
    // The result joins the described response code and device status with " / "; with both zero
    // the row is no problem.
    QTest::newRow("success") << "RX" << responseFrame(1, QByteArray(2, 0) + pv)
                             << QStringLiteral("%1 / %2").arg(describeResponseCode(0), describeDeviceStatus(0)) << false
                             << "#0f9f8f";
    // A non-zero device status byte alone makes the row a problem although the response code is
    // zero; a non-zero response code does the same in the next row.
    QTest::newRow("informational status bit") << "RX" << responseFrame(1, QByteArray::fromHex("0040") + pv)
                                              << QStringLiteral("%1 / %2").arg(describeResponseCode(0), describeDeviceStatus(0x40))
                                              << true << "#0f9f8f";
    QTest::newRow("warning code") << "RX" << responseFrame(1, QByteArray::fromHex("0800") + pv)
                                  << QStringLiteral("%1 / %2").arg(describeResponseCode(8), describeDeviceStatus(0)) << true
                                  << "#0f9f8f";
    // With a single data byte there is no status pair, so the result is the bare "响应", and the
    // direction keeps the case it was given.
    QTest::newRow("one data byte") << "rx" << responseFrame(1, QByteArray::fromHex("05")) << QStringLiteral("响应") << false
                                   << "#0f9f8f";
    // checksumOk is cleared by hand on a valid frame to test the problem flag without changing the
    // raw bytes.
    HartFrame broken = responseFrame(1, QByteArray::fromHex("05"));
    broken.checksumOk = false;
    QTest::newRow("one data byte, wrong check") << "RX" << broken << QStringLiteral("响应") << true << "#0f9f8f";
    HartFrameDecoder decoder;
    // A request decoded as a frame yields "请求" as its result; only the exact direction "TX" takes
    // the blue log colour, so lower-case "tx" keeps the response colour.
    const HartFrame request = decoder.feed(requestBytes(6, QByteArray::fromHex("0301"))).value(0);
    QTest::newRow("request seen as TX") << "TX" << request << QStringLiteral("请求") << false << "#3b82f6";
    QTest::newRow("lower-case tx is not TX") << "tx" << request << QStringLiteral("请求") << false << "#0f9f8f";
}

void TestHartMonitorPanel::frameRows()
{
    QFETCH(QString, direction);
    QFETCH(HartFrame, frame);
    QFETCH(QString, result);
    QFETCH(bool, problem);
    QFETCH(QString, color);
    QVERIFY(!frame.raw.isEmpty());
    // recordFrame takes the direction as given, the decoded frame and the transaction id; every
    // column is compared with the frame's own fields or the describer's output.
    panel->recordFrame(direction, frame, 12);
    const HartTraceEntry entry = parts->shown(0);
    QCOMPARE(entry.direction, direction);
    QCOMPARE(entry.transactionId, quint64(12));
    QCOMPARE(entry.address, hexBytes(frame.address));
    QCOMPARE(entry.command, frame.commandNumber());
    QCOMPARE(entry.raw, frame.raw);
    QCOMPARE(entry.data, HartResponseDescriber::dataHex(frame));
    QCOMPARE(entry.result, result);
    QCOMPARE(entry.checksum, frame.checksumOk ? QStringLiteral("通过") : QStringLiteral("失败"));
    QCOMPARE(entry.problem, problem);
    QCOMPARE(entry.detail, HartResponseDescriber::describeFrame(frame, nullptr));
    // The log line carries the direction, byte count and hex, and its body colour is the one in
    // the data row.
    const QTextBlock line = lastLogLine(*parts);
    QVERIFY2(line.text().endsWith(QStringLiteral("] %1 %2 字节  %3").arg(direction).arg(frame.raw.size()).arg(hexBytes(frame.raw))),
             qPrintable(line.text()));
    QCOMPARE(bodyColor(line), QColor(color));
}

void TestHartMonitorPanel::incompleteAndEventRows()
{
    // Five bytes cut off by the inter-frame timeout.
    const QByteArray pending = QByteArray::fromHex("FFFF86A6E2");
    panel->recordIncompleteFrame(pending, 9);
    const QTextBlock line = lastLogLine(*parts);
    // Incomplete data is logged as RX with the timeout note after a bar, in the error colour
    // #c42b1c.
    QVERIFY(line.text().endsWith(QStringLiteral("] RX 5 字节  FF FF 86 A6 E2 | 帧间超时，未形成完整帧")));
    QCOMPARE(bodyColor(line), QColor(QStringLiteral("#c42b1c")));
    const HartTraceEntry incomplete = parts->shown(0);
    QCOMPARE(incomplete.direction, QStringLiteral("RX"));
    QCOMPARE(incomplete.transactionId, quint64(9));
    QCOMPARE(incomplete.command, -1);
    QCOMPARE(incomplete.raw, pending);
    QCOMPARE(incomplete.data, QStringLiteral("帧间超时，未形成完整帧"));
    QCOMPARE(incomplete.result, QStringLiteral("不完整帧"));
    QCOMPARE(incomplete.checksum, QStringLiteral("--"));
    QVERIFY(incomplete.problem);
    // The detail's result line is worded differently from the row's data text: it names a complete
    // HART frame.
    QCOMPARE(incomplete.detail, QStringLiteral("时间：%1\n方向：RX\n结果：帧间超时，未形成完整 HART 帧\n原始数据：FF FF 86 A6 E2")
                                    .arg(stamp(incomplete)));

    const int blocks = parts->log->document()->blockCount();
    // The event's result text is taken verbatim; the %1 in it must survive the filling of the
    // detail template.
    panel->recordTransactionEvent(9, 48, QStringLiteral("事务失败：%1 未连接"), true);
    QCOMPARE(parts->log->document()->blockCount(), blocks); // events write no log line
    const HartTraceEntry event = parts->shown(1);
    QCOMPARE(event.direction, QStringLiteral("事件"));
    QCOMPARE(event.command, 48);
    QCOMPARE(event.raw, QByteArray());
    QCOMPARE(event.data, QString());
    QCOMPARE(event.result, QStringLiteral("事务失败：%1 未连接"));
    QCOMPARE(event.checksum, QStringLiteral("--"));
    QVERIFY(event.problem);
    // The "%1" inside the result is inserted once and stays literal.
    QCOMPARE(event.detail, QStringLiteral("时间：") + stamp(event)
                               + QStringLiteral("\n类型：事务事件\n事务 ID：9\nCMD：48\n结果：事务失败：%1 未连接"));
    // Transaction 0 and command -1 carry no value, so the proxy shows "--" in the transaction
    // column (2) and the CMD column (4).
    panel->recordTransactionEvent(0, -1, QStringLiteral("延迟响应 33，第 1 次重试"), false);
    QVERIFY(!parts->shown(2).problem);
    QCOMPARE(parts->proxy->index(2, 2).data().toString(), QStringLiteral("--"));
    QCOMPARE(parts->proxy->index(2, 4).data().toString(), QStringLiteral("--"));
}

void TestHartMonitorPanel::logLines()
{
    const QTime before = QTime::currentTime();
    // Markup characters, a %1 and a double space must appear in the log exactly as written, so the
    // text is neither read as HTML nor used as a format string.
    panel->appendLogLine(QStringLiteral("<b>A & B</b> %1 \"x\"  two blanks"), QString());
    const QTextBlock plain = lastLogLine(*parts);
    QVERIFY2(plain.text().endsWith(QStringLiteral("] <b>A & B</b> %1 \"x\"  two blanks")), qPrintable(plain.text()));
    const QList<Run> plainRuns = runs(plain);
    QVERIFY(plainRuns.size() >= 2);
    // The first run is the bracketed time stamp in grey; the twelve characters after the opening
    // bracket parse as HH:mm:ss.zzz.
    QCOMPARE(plainRuns.first().color, QColor(QStringLiteral("#8a8f98")));
    const QTime stamped = QTime::fromString(plainRuns.first().text.mid(1, 12), QStringLiteral("HH:mm:ss.zzz"));
    QVERIFY(stamped.isValid());
    // The stamp must lie within a minute of the time read before the call.
    QVERIFY(qAbs(before.msecsTo(stamped)) < 60000);
    // An empty colour leaves the body without a colour of its own.
    QVERIFY(!bodyColor(plain).isValid());

    // A %2 in the text stays literal; the second argument sets the body colour.
    panel->appendLogLine(QStringLiteral("载入 DD %2"), QStringLiteral("#123456"));
    QVERIFY(lastLogLine(*parts).text().endsWith(QStringLiteral("] 载入 DD %2")));
    QCOMPARE(bodyColor(lastLogLine(*parts)), QColor(QStringLiteral("#123456")));

    // A colour cannot open markup of its own.
    panel->appendLogLine(QStringLiteral("text"), QStringLiteral("red;\"><b>bold</b><span style=\""));
    // A colour string holding markup characters adds no text to the line.
    QVERIFY2(lastLogLine(*parts).text().endsWith(QStringLiteral("] text")), qPrintable(lastLogLine(*parts).text()));
}

void TestHartMonitorPanel::logFollowsOnlyAtTheBottom()
{
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    QScrollBar *bar = parts->log->verticalScrollBar();
    // Sixty lines overflow the visible log so the scroll bar has a range to test.
    for (int i = 0; i < 60; ++i)
        panel->appendLogLine(QStringLiteral("行 %1").arg(i), QString());
    QVERIFY(bar->maximum() > 10);
    QCOMPARE(bar->value(), bar->maximum());
    // Ten steps above the bottom counts as scrolled away: a new line leaves the position where the
    // user put it.
    bar->setValue(bar->maximum() - 10);
    const int kept = bar->value();
    panel->appendLogLine(QStringLiteral("新行"), QString());
    QCOMPARE(bar->value(), kept);
    // Four steps above still counts as at the bottom, so the next line scrolls to the new maximum.
    bar->setValue(bar->maximum() - 4);
    panel->appendLogLine(QStringLiteral("又一行"), QString());
    QCOMPARE(bar->value(), bar->maximum());

    // The document keeps the newest 2000 lines.
    for (int i = 0; i < 2100; ++i)
        panel->appendLogLine(QString::number(i), QString());
    // 2100 more lines on top of the earlier ones drop the oldest, leaving exactly 2000 blocks that
    // end with the last appended.
    QCOMPARE(parts->log->document()->blockCount(), 2000);
    QVERIFY(lastLogLine(*parts).text().endsWith(QStringLiteral("] 2099")));
}

void TestHartMonitorPanel::followRule()
{
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    // Five problem events; each new row becomes current while the current row is the last, so row
    // 4 (transaction 5) is selected and shown in the detail.
    for (int i = 0; i < 5; ++i)
        panel->recordTransactionEvent(quint64(i + 1), 3, QStringLiteral("事务响应超时"), true);
    QCOMPARE(parts->currentRow(), 4);
    QVERIFY(parts->detail->toPlainText().contains(QStringLiteral("事务 ID：5")));

    // Selecting an earlier row stops following: row 1 stays current and the detail keeps
    // transaction 2.
    clickRow(*parts, 1);
    QCOMPARE(parts->currentRow(), 1);
    panel->recordTransactionEvent(6, 3, QStringLiteral("事务响应超时"), true);
    QCOMPARE(parts->currentRow(), 1);
    QVERIFY(parts->detail->toPlainText().contains(QStringLiteral("事务 ID：2")));

    // Selecting the last row again resumes following, so the new row 6 becomes current.
    clickRow(*parts, 5);
    panel->recordTransactionEvent(7, 3, QStringLiteral("事务响应超时"), true);
    QCOMPARE(parts->currentRow(), 6);
    QVERIFY(parts->detail->toPlainText().contains(QStringLiteral("事务 ID：7")));

    // A row the filter hides is counted but moves nothing.
    QVERIFY(chooseItem(parts->result, 1));
    QCOMPARE(parts->count->text(), QStringLiteral("7 / 7"));
    // Problems only: this non-problem row raises the total to 8 but stays hidden, leaving row 6
    // current.
    panel->recordTransactionEvent(8, 3, QStringLiteral("完成"), false);
    QCOMPARE(parts->count->text(), QStringLiteral("7 / 8"));
    QCOMPARE(parts->currentRow(), 6);
    QVERIFY(parts->detail->toPlainText().contains(QStringLiteral("事务 ID：7")));
    // A problem row is visible and the selection sits on the last visible row, so the new row
    // becomes current at view row 7.
    panel->recordTransactionEvent(9, 3, QStringLiteral("失败"), true);
    QCOMPARE(parts->currentRow(), 7);
    QCOMPARE(parts->shown(7).transactionId, quint64(9));
}

void TestHartMonitorPanel::filtersAndCounter()
{
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    // Five rows: two requests, a response with a non-zero status byte, a timeout event and an
    // incomplete frame; the last three are problems.
    panel->recordRequest(requestBytes(3), 1, 0);
    panel->recordFrame(QStringLiteral("RX"), responseFrame(3, QByteArray::fromHex("0040") + QByteArray(9, 0)), 1);
    panel->recordRequest(requestBytes(48), 2, 0);
    panel->recordTransactionEvent(2, 48, QStringLiteral("事务响应超时"), true);
    panel->recordIncompleteFrame(QByteArray::fromHex("FFFF86"), 2);
    QCOMPARE(parts->count->text(), QStringLiteral("5 / 5"));

    // Terms that no time stamp can hold, so the counts do not depend on the clock.
    typeText(parts->search, QStringLiteral("超时"));
    // Two rows hold the term: the event's result and the incomplete frame's data text.
    QCOMPARE(parts->count->text(), QStringLiteral("2 / 5"));
    // Filters combine: direction item 3, events, leaves only the event.
    QVERIFY(chooseItem(parts->direction, 3));
    QCOMPARE(parts->count->text(), QStringLiteral("1 / 5"));
    QCOMPARE(parts->shown(0).direction, QStringLiteral("事件"));
    QVERIFY(chooseItem(parts->direction, 0));
    parts->search->clear();
    QCOMPARE(parts->count->text(), QStringLiteral("5 / 5"));
    // RX shows the response and the incomplete frame; both are problems, so problems only keeps
    // the count at 2.
    QVERIFY(chooseItem(parts->direction, 2));
    QCOMPARE(parts->count->text(), QStringLiteral("2 / 5"));
    QVERIFY(chooseItem(parts->result, 1));
    QCOMPARE(parts->count->text(), QStringLiteral("2 / 5"));
    // The search narrows that to the incomplete frame, and switching to TX leaves nothing.
    typeText(parts->search, QStringLiteral("不完整"));
    QCOMPARE(parts->count->text(), QStringLiteral("1 / 5"));
    QVERIFY(chooseItem(parts->direction, 1));
    QCOMPARE(parts->count->text(), QStringLiteral("0 / 5"));
}

void TestHartMonitorPanel::detailPane()
{
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    // The detail stays empty until the first row arrives and is followed.
    QCOMPARE(parts->detail->toPlainText(), QString());
    panel->recordTransactionEvent(3, 1, QStringLiteral("事务响应超时"), true);
    // An event has no raw bytes, so its detail ends with "原始数据：--".
    QCOMPARE(detailLines(*parts).last(), QStringLiteral("原始数据：--"));
    QCOMPARE(detailLines(*parts).first(), QStringLiteral("时间：%1").arg(stamp(parts->shown(0))));

    const HartFrame frame = responseFrame(1, QByteArray::fromHex("00000741480000"));
    panel->recordFrame(QStringLiteral("RX"), frame, 3);
    // For a frame the pane shows the describer text with one raw-data line of the frame's hex
    // appended.
    QCOMPARE(detailLines(*parts), (HartResponseDescriber::describeFrame(frame, nullptr) + QStringLiteral("\n原始数据：")
                                   + hexBytes(frame.raw))
                                      .split(QLatin1Char('\n')));

    // A detail that already names the raw bytes gets no second line.
    panel->recordIncompleteFrame(QByteArray::fromHex("FF86"), 3);
    QCOMPARE(parts->detail->toPlainText().count(QStringLiteral("原始数据：")), 1);
    // The pane shows the top of a long detail.
    QCOMPARE(parts->detail->textCursor().position(), 0);
}

void TestHartMonitorPanel::detailColours()
{
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    // CMD 3 gives PV..QV lines; a short CMD 1 gives the "不足" line.
    QByteArray dynamics = QByteArray::fromHex("0000") + QByteArray::fromHex("41400000");
    // Four unit-byte and float pairs follow the status pair and the first float; the test reads
    // only each line's first two characters and colour, not the values.
    for (const char unit : {char(39), char(32), char(12), char(57)})
        dynamics += QByteArray(1, unit) + QByteArray::fromHex("3F800000");
    panel->recordFrame(QStringLiteral("RX"), responseFrame(3, dynamics), 1);
    const QTextDocument *document = parts->detail->document();
    QHash<QString, QColor> colours;
    QList<Run> firstRuns = runs(document->firstBlock());
    // The heading run is the command title in #8a6fd0 at weight 600.
    QCOMPARE(firstRuns.first().text, QStringLiteral("通用命令 CMD 3"));
    QCOMPARE(firstRuns.first().color, QColor(QStringLiteral("#8a6fd0")));
    QCOMPARE(firstRuns.first().weight, 600);
    // Every other line is a single run of normal weight; colours are keyed by the line's first two
    // characters, PV to QV coloured and the lines starting 模拟 and 原始 uncoloured.
    for (QTextBlock block = document->firstBlock().next(); block.isValid(); block = block.next()) {
        const QList<Run> blockRuns = runs(block);
        QCOMPARE(blockRuns.size(), 1);
        colours.insert(block.text().left(2), blockRuns.first().color);
        QCOMPARE(blockRuns.first().weight, 0);
    }
    QCOMPARE(colours.value(QStringLiteral("PV")), QColor(QStringLiteral("#0f9f8f")));
    QCOMPARE(colours.value(QStringLiteral("SV")), QColor(QStringLiteral("#3b82f6")));
    QCOMPARE(colours.value(QStringLiteral("TV")), QColor(QStringLiteral("#d97706")));
    QCOMPARE(colours.value(QStringLiteral("QV")), QColor(QStringLiteral("#8b5cf6")));
    QVERIFY(!colours.value(QStringLiteral("模拟")).isValid());
    QVERIFY(!colours.value(QStringLiteral("原始")).isValid());

    // A PV line with an alert word stays PV; other lines with one are alerts; the first line is
    // always the heading colour.
    panel->recordTransactionEvent(1, 1, QStringLiteral("超时\nPV 异常\n电流不足"), true);
    // Event detail lines: time heading, type, transaction, CMD, result "超时", the two extra result
    // lines and the raw-data line; apart from the heading, only "PV 异常" and "电流不足" are coloured.
    const QList<QColor> expected = {QColor(QStringLiteral("#8a6fd0")), QColor(), QColor(), QColor(), QColor(),
                                    QColor(QStringLiteral("#0f9f8f")), QColor(QStringLiteral("#c42b1c")), QColor()};
    QCOMPARE(parts->detail->document()->blockCount(), int(expected.size()));
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(runs(parts->detail->document()->findBlockByNumber(i)).first().color, expected.at(i));
    // A CMD 1 response too short for its variables gives a single explanatory heading, still in
    // the heading colour.
    panel->recordFrame(QStringLiteral("RX"), responseFrame(1, QByteArray::fromHex("0000074148")), 1);
    firstRuns = runs(parts->detail->document()->firstBlock());
    QCOMPARE(firstRuns.first().text, QStringLiteral("通用命令 CMD 1：响应长度不足或格式不匹配。原始数据见表格。"));
    QCOMPARE(firstRuns.first().color, QColor(QStringLiteral("#8a6fd0")));
}

void TestHartMonitorPanel::clearing()
{
    // Clearing an empty panel resets nothing, so no modelReset is emitted.
    QSignalSpy reset(parts->model, &QAbstractItemModel::modelReset);
    panel->clear();
    QCOMPARE(reset.size(), 0);
    panel->recordRequest(requestBytes(0), 1, 0);
    panel->recordTransactionEvent(1, 0, QStringLiteral("事务响应超时"), true);
    QVERIFY(!parts->detail->toPlainText().isEmpty());
    // With rows present, one clear resets the model once and empties the counter, log, detail and
    // current index.
    panel->clear();
    QCOMPARE(reset.size(), 1);
    QCOMPARE(parts->model->rowCount(), 0);
    QCOMPARE(parts->count->text(), QStringLiteral("0 / 0"));
    QCOMPARE(parts->log->toPlainText(), QString());
    QCOMPARE(parts->detail->toPlainText(), QString());
    QVERIFY(!parts->view->currentIndex().isValid());
    // After a clear the next row is followed again.
    panel->recordTransactionEvent(2, 0, QStringLiteral("x"), false);
    QCOMPARE(parts->currentRow(), 0);
}

void TestHartMonitorPanel::responsiveColumns_data()
{
    QTest::addColumn<int>("available");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    // Below twice 96 the two share the width, so the table need not scroll.
    QTest::newRow("191") << 191 << 96 << 95;
    // Worked: 192 gives 96 each; 201 halves to 100.5, which rounds to 101, and the second takes
    // the remaining 100; at 191 the first rounds 95.5 up to 96 and the second gets 95.
    QTest::newRow("192") << 192 << 96 << 96;
    QTest::newRow("200") << 200 << 100 << 100;
    QTest::newRow("201 rounds half away from zero") << 201 << 101 << 100;
    QTest::newRow("250") << 250 << 125 << 125;
    QTest::newRow("1000") << 1000 << 500 << 500;
}

namespace {

// Makes the responsive columns' free width exactly the wanted one by sizing column 0.
bool setAvailable(QTableView *view, int wanted)
{
    QHeaderView *header = view->horizontalHeader();
    int others = 0;
    // Columns 1 to 4 and 7 keep their own widths; columns 5 and 6 share what the viewport leaves
    // after these and column 0.
    for (const int column : {1, 2, 3, 4, 7})
        others += header->sectionSize(column);
    // Example: a 1400-pixel viewport with 400 taken by the other columns and wanted 250 sets
    // column 0 to 750.
    const int first = view->viewport()->width() - others - wanted;
    // Returns false when column 0 could not keep at least one pixel; the caller's QVERIFY then
    // fails.
    if (first < 1)
        return false;
    header->resizeSection(0, first);
    // The responsive columns follow once the header has finished.
    QCoreApplication::processEvents();
    return true;
}

} // namespace

void TestHartMonitorPanel::responsiveColumns()
{
    QFETCH(int, available);
    QFETCH(int, first);
    QFETCH(int, second);
    // A wide window, so every wanted width in the data rows fits beside column 0.
    panel->resize(1500, 700);
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    QHeaderView *header = parts->view->horizontalHeader();
    QVERIFY(setAvailable(parts->view, available));
    QCOMPARE(header->sectionSize(5), first);
    QCOMPARE(header->sectionSize(6), second);
}

void TestHartMonitorPanel::draggingSetsTheRatio()
{
    panel->resize(1500, 700);
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    QHeaderView *header = parts->view->horizontalHeader();
    const auto widths = [&] { return qMakePair(header->sectionSize(5), header->sectionSize(6)); };

    QVERIFY(setAvailable(parts->view, 1000));
    header->resizeSection(5, 900); // clamped to 0.85
    QCOMPARE(widths(), qMakePair(850, 150));
    QVERIFY(setAvailable(parts->view, 250));
    // At 250 the ratio would give 213 and 37; column 6 is held at 96 and column 5 takes the other
    // 154.
    QCOMPARE(widths(), qMakePair(154, 96));
    QVERIFY(setAvailable(parts->view, 1000));
    // Back at 1000 the stored ratio is still 0.85, so the narrow layout did not change it.
    QCOMPARE(widths(), qMakePair(850, 150));
    header->resizeSection(6, 950); // first gets 1 - 0.95, raised to 0.15
    QCOMPARE(widths(), qMakePair(150, 850));
    // 400 of 1000 for column 6 leaves a ratio of 0.6 for column 5.
    header->resizeSection(6, 400);
    QCOMPARE(widths(), qMakePair(600, 400));
    // A wider window gives both the new width in the same ratio.
    const int before = parts->view->viewport()->width();
    panel->resize(1700, 700);
    QTRY_COMPARE(parts->view->viewport()->width(), before + 200);
    // 1200 free pixels at 0.6 give 720 and 480.
    QCOMPARE(widths(), qMakePair(720, 480));
    // Rows that widen a column sized to its contents take the width from the responsive ones.
    const int addressBefore = header->sectionSize(3);
    panel->recordFrame(QStringLiteral("RX"), responseFrame(0, QByteArray(2, 0)), 1);
    // A response row widens the address column, which sizes to its contents; QTRY waits for the
    // relayout.
    QTRY_VERIFY(header->sectionSize(3) > addressBefore);
    const auto allColumns = [&] {
        int all = 0;
        for (int column = 0; column < 8; ++column)
            all += header->sectionSize(column);
        return all;
    };
    // After the relayout the eight columns fill the viewport exactly, and column 5 still gets 0.6
    // of what remains.
    QTRY_COMPARE(allColumns(), parts->view->viewport()->width());
    const int available = widths().first + widths().second;
    QCOMPARE(widths().first, qRound(available * 0.6));
}

void TestHartMonitorPanel::columnsShowTitlesAndCellsWhole_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("column");
    const char *const titles[] = {"time", "direction", "transaction", "address", "cmd", "data", "result", "check"};
    // 620 leaves the data and result columns less than twice 96.
    for (const int width : {1200, 620}) {
        for (int column = 0; column < 8; ++column)
            QTest::addRow("%d %s", width, titles[column]) << width << column;
    }
}

// The title of every column is painted whole, padding and border of its section included, and
// so are the cells of every column that does not elide on purpose (data and result do); the
// last column stays inside the table.
void TestHartMonitorPanel::columnsShowTitlesAndCellsWhole()
{
    QFETCH(int, width);
    QFETCH(int, column);
    // Rows of every kind, including a response with 24 data bytes, so each column has cells to
    // measure.
    panel->recordRequest(requestBytes(3), 1, 0);
    panel->recordFrame(QStringLiteral("RX"), responseFrame(3, QByteArray::fromHex("0000") + QByteArray(24, 0x41)), 1);
    panel->recordIncompleteFrame(QByteArray::fromHex("FFFF86"), 2);
    panel->recordTransactionEvent(3, 48, QStringLiteral("超时"), true);
    panel->recordRequest(requestBytes(48), 4, 0);
    panel->resize(width, 700);
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    QHeaderView *header = parts->view->horizontalHeader();
    const auto allColumns = [&] {
        int all = 0;
        for (int section = 0; section < 8; ++section)
            all += header->sectionSize(section);
        return all;
    };
    // Waits until the columns fill the viewport before any ink is measured.
    QTRY_COMPARE(allColumns(), parts->view->viewport()->width());

    QList<QWidget *> surfaces = {header};
    // Data and result cells elide on purpose, so for columns 5 and 6 only the header title is
    // checked.
    if (column != 5 && column != 6)
        surfaces.append(parts->view->viewport());
    const WidgetPaintCheck::ColumnInk ink = WidgetPaintCheck::columnInk(header, column, surfaces);
    // Some ink must be found at the laid-out width, and the widened measurement must match it,
    // which is what shows nothing was cut.
    QVERIFY(ink.laidOut.value(0) > 0);
    QCOMPARE(ink.laidOut, ink.widened);
}

void TestHartMonitorPanel::csvExport()
{
    // Four rows: an RX response to CMD 48, an event with quotes and a comma, a TX request and a
    // one-byte incomplete frame.
    HartFrame frame = responseFrame(48, QByteArray::fromHex("0000") + QByteArray::fromHex("010203040506"));
    panel->recordFrame(QStringLiteral("RX"), frame, 4);
    panel->recordTransactionEvent(0, -1, QStringLiteral("说明 \"引号\", 逗号"), false);
    panel->recordRequest(requestBytes(1), 5, 0);
    panel->recordIncompleteFrame(QByteArray::fromHex("FF"), 5);

    // Only what the filter shows, oldest first.
    QVERIFY(chooseItem(parts->direction, 2));
    const QString path = dir->filePath(QStringLiteral("trace.csv"));
    QString error = QStringLiteral("stale");
    // The error starts stale to show that success clears it.
    QVERIFY(panel->exportFilteredTrace(path, &error));
    QCOMPARE(error, QString());

    const HartTraceEntry rx = parts->model->entryAt(0);
    const HartTraceEntry incomplete = parts->model->entryAt(3);
    // Expected CSV: UTF-8 byte order mark, the header, then every field quoted and each record
    // ended by CRLF; problem is written as 否 or 是.
    QByteArray expected = "\xEF\xBB\xBF";
    expected += QStringLiteral("时间,方向,事务ID,地址,CMD,原始Hex,数据,结果,校验,问题,详情\r\n").toUtf8();
    expected += QStringLiteral("\"%1\",\"RX\",\"4\",\"A6 E2 0C 1D 2E\",\"48\",\"%2\",\"01 02 03 04 05 06\",\"%3\",\"通过\",\"否\",\"%4\"\r\n")
                    .arg(stamp(rx), hexBytes(frame.raw), rx.result, rx.detail)
                    .toUtf8();
    // The incomplete frame has no address or command, so those fields are empty quoted strings.
    expected += QStringLiteral("\"%1\",\"RX\",\"5\",\"\",\"\",\"FF\",\"帧间超时，未形成完整帧\",\"不完整帧\",\"--\",\"是\",\"%2\"\r\n")
                    .arg(stamp(incomplete), incomplete.detail)
                    .toUtf8();
    QCOMPARE(readAll(path), expected);
    // The RX detail spans lines inside its quoted field, which is why the event check below splits
    // on newlines.
    QVERIFY(rx.detail.contains(QLatin1Char('\n')));

    // The event: empty transaction, address, command and raw hex; its quotation marks doubled.
    QVERIFY(chooseItem(parts->direction, 3));
    QVERIFY(panel->exportFilteredTrace(path, &error));
    const HartTraceEntry event = parts->model->entryAt(1);
    QString eventDetail = event.detail;
    eventDetail.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    QCOMPARE(readAll(path).mid(3).split('\n').value(1),
             QStringLiteral("\"%1\",\"事件\",\"\",\"\",\"\",\"\",\"\",\"说明 \"\"引号\"\", 逗号\",\"--\",\"否\",\"%2")
                 .arg(stamp(event), eventDetail.section(QLatin1Char('\n'), 0, 0))
                 .toUtf8());
    // The record closes after the detail's last line with the closing quote and CRLF.
    QVERIFY(readAll(path).endsWith(QStringLiteral("结果：说明 \"\"引号\"\", 逗号\"\r\n").toUtf8()));
}

void TestHartMonitorPanel::jsonExport()
{
    // A result with quotes and a backslash checks JSON escaping; the upper-case .JSON suffix still
    // picks JSON.
    panel->recordTransactionEvent(0, -1, QStringLiteral("超时 \"x\"\\"), true);
    panel->recordRequest(requestBytes(3), 42, 0);
    QVERIFY(chooseItem(parts->direction, 3));
    const QString path = dir->filePath(QStringLiteral("trace.JSON"));
    QString error;
    QVERIFY(panel->exportFilteredTrace(path, &error));
    const HartTraceEntry event = parts->model->entryAt(0);
    QString detail = event.detail;
    detail.replace(QStringLiteral("\\"), QStringLiteral("\\\\")).replace(QStringLiteral("\""), QStringLiteral("\\\"")).replace(QStringLiteral("\n"), QStringLiteral("\\n"));
    // Keys appear in alphabetical order with a four-space indent; every value is a string except
    // problem, and transaction 0 and command -1 are written as empty strings.
    const QString expected = QStringLiteral(
                                 "[\n"
                                 "    {\n"
                                 "        \"address\": \"\",\n"
                                 "        \"checksum\": \"--\",\n"
                                 "        \"command\": \"\",\n"
                                 "        \"data\": \"\",\n"
                                 "        \"detail\": \"%1\",\n"
                                 "        \"direction\": \"事件\",\n"
                                 "        \"problem\": true,\n"
                                 "        \"rawHex\": \"\",\n"
                                 "        \"result\": \"超时 \\\"x\\\"\\\\\",\n"
                                 "        \"timestamp\": \"%2\",\n"
                                 "        \"transactionId\": \"\"\n"
                                 "    }\n"
                                 "]\n")
                                 .arg(detail, stamp(event));
    QCOMPARE(QString::fromUtf8(readAll(path)), expected);

    // The TX request round-trips through a JSON parser: transaction id and command are strings,
    // problem is a boolean.
    QVERIFY(chooseItem(parts->direction, 1));
    QVERIFY(panel->exportFilteredTrace(path, &error));
    const QJsonArray rows = QJsonDocument::fromJson(readAll(path)).array();
    QCOMPARE(rows.size(), 1);
    const QJsonObject request = rows.first().toObject();
    QCOMPARE(request.value(QStringLiteral("transactionId")).toString(), QStringLiteral("42"));
    QCOMPARE(request.value(QStringLiteral("command")).toString(), QStringLiteral("3"));
    QCOMPARE(request.value(QStringLiteral("address")).toString(), QStringLiteral("A6 E2 0C 1D 2E"));
    QCOMPARE(request.value(QStringLiteral("rawHex")).toString(), hexBytes(requestBytes(3)));
    QCOMPARE(request.value(QStringLiteral("problem")), QJsonValue(false));
}

void TestHartMonitorPanel::emptyExport_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    const QByteArray csv = "\xEF\xBB\xBF" + QStringLiteral("时间,方向,事务ID,地址,CMD,原始Hex,数据,结果,校验,问题,详情\r\n").toUtf8();
    QTest::newRow("csv") << "a.csv" << csv;
    QTest::newRow("json") << "a.json" << QByteArray("[\n]\n");
    QTest::newRow("json in capitals") << "a.Json" << QByteArray("[\n]\n");
    // Only a json suffix, in any case, selects JSON; any other suffix, none at all, or json before
    // another suffix gives CSV.
    QTest::newRow("txt is csv") << "a.txt" << csv;
    QTest::newRow("no suffix is csv") << "trace" << csv;
    QTest::newRow("json inside the name is csv") << "a.json.bak" << csv;
}

void TestHartMonitorPanel::emptyExport()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    panel->recordTransactionEvent(1, 1, QStringLiteral("x"), false);
    QVERIFY(chooseItem(parts->result, 1)); // nothing is a problem: no visible row
    QCOMPARE(parts->count->text(), QStringLiteral("0 / 1"));
    const QString path = dir->filePath(name);
    QString error;
    // With no visible rows the export still succeeds and writes only the header or an empty array.
    QVERIFY(panel->exportFilteredTrace(path, &error));
    QCOMPARE(readAll(path), content);
}

void TestHartMonitorPanel::exportFailures()
{
    // Small enough to stay in the file's write buffer until the commit.
    panel->recordTransactionEvent(1, 1, QString(1500, QLatin1Char('x')), false);
    QString error;
    // A folder in place of the file: nothing can be opened there.
    QVERIFY(QDir(dir->path()).mkpath(QStringLiteral("folder.csv")));
    QVERIFY(!panel->exportFilteredTrace(dir->filePath(QStringLiteral("folder.csv")), &error));
    QVERIFY2(error.startsWith(QStringLiteral("无法打开导出文件：")), qPrintable(error));
    // A missing parent folder fails as well, and a null error pointer is accepted.
    QVERIFY(!panel->exportFilteredTrace(dir->filePath(QStringLiteral("missing/trace.csv")), nullptr));

    // A write cut short by the file size limit: the earlier file stays as it was.
    const QString path = dir->filePath(QStringLiteral("kept.csv"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("earlier export");
    }
    // The soft file size limit drops to 1024 bytes and SIGXFSZ is ignored, so exceeding the limit
    // fails the write instead of ending the process; both are restored right after the call.
    rlimit old {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 1024;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = panel->exportFilteredTrace(path, &error);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    QVERIFY(!written);
    QVERIFY2(error.startsWith(QStringLiteral("写入导出文件失败：")), qPrintable(error));
    // The failed export leaves the earlier content in place and no other file in the folder.
    QCOMPARE(readAll(path), QByteArray("earlier export"));
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), (QStringList{QStringLiteral("kept.csv")}));
}

void TestHartMonitorPanel::exportButtonCancelAndFailure()
{
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    panel->recordTransactionEvent(1, 1, QStringLiteral("x"), false);
    // HOME points at the temporary folder so the dialog's starting folder is known, and is
    // restored at the end.
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", dir->path().toUtf8());
    {
        // The answerer replies to the file dialog with an empty path, which the panel treats as a
        // cancel: no box and no file follow.
        DialogAnswerer answerer{QString()};
        QTest::mouseClick(parts->exportButton, Qt::LeftButton);
        QCOMPARE(answerer.dialogCaption, QStringLiteral("导出当前 Trace 筛选结果"));
        QCOMPARE(answerer.dialogFilters, (QStringList{QStringLiteral("CSV 文件 (*.csv)"), QStringLiteral("JSON 文件 (*.json)")}));
        QCOMPARE(QDir(answerer.dialogDirectory), QDir(dir->path()));
        const QFileInfo offered(answerer.dialogFile);
        QCOMPARE(QDir(offered.absolutePath()), QDir(dir->path()));
        // The suggested name is hart-trace- with eight date digits, a dash, six time digits and
        // .csv.
        QVERIFY2(QRegularExpression(QStringLiteral("^hart-trace-\\d{8}-\\d{6}\\.csv$")).match(offered.fileName()).hasMatch(),
                 qPrintable(offered.fileName()));
        QCOMPARE(answerer.boxTitle, QString());
    }
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
    // A write that fails (the file size limit) ends in the warning box and leaves no file.
    panel->recordTransactionEvent(2, 1, QString(1500, QLatin1Char('x')), false);
    rlimit old {};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 1024;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    DialogAnswerer answerer{dir->filePath(QStringLiteral("trace.csv"))};
    QTest::mouseClick(parts->exportButton, Qt::LeftButton);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    // The failure ends in a warning box titled 导出失败 carrying the write error, and no partial file
    // remains.
    QCOMPARE(answerer.boxTitle, QStringLiteral("导出失败"));
    QCOMPARE(answerer.boxIcon, QMessageBox::Warning);
    QVERIFY2(answerer.boxText.startsWith(QStringLiteral("写入导出文件失败：")), qPrintable(answerer.boxText));
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList());
    qputenv("HOME", home);
}

void TestHartMonitorPanel::exportWritesTheTypeChosen_data()
{
    const QString csv = QStringLiteral("CSV 文件 (*.csv)");
    const QString json = QStringLiteral("JSON 文件 (*.json)");
    QTest::addColumn<QString>("fileType");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("existing");
    // Each row gives the selected filter, the name typed in the dialog, the file expected on disk
    // and whether it exists beforehand.
    QTest::newRow("JSON chosen, no extension") << json << "现场导出" << "现场导出.json" << false;
    QTest::newRow("CSV chosen, no extension") << csv << "现场导出" << "现场导出.csv" << false;
    // A typed extension wins over the chosen filter; only a name without one takes the filter's
    // extension.
    QTest::newRow("JSON chosen, CSV typed") << json << "现场导出.csv" << "现场导出.csv" << false;
    QTest::newRow("CSV chosen, JSON typed") << csv << "现场导出.JSON" << "现场导出.JSON" << false;
    // The name with its extension is the one the dialog asks about before it is replaced.
    QTest::newRow("JSON chosen, file there") << json << "现场导出" << "现场导出.json" << true;
}

void TestHartMonitorPanel::exportWritesTheTypeChosen()
{
    QFETCH(QString, fileType);
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(bool, existing);
    panel->show();
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    panel->recordRequest(requestBytes(3), 42, 0);
    const QString path = dir->filePath(written);
    // An existing file makes the dialog ask before replacing it, which shows up as an extra box
    // text.
    if (existing) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    DialogAnswerer answerer(dir->filePath(typed));
    answerer.fileType = fileType;
    QTest::mouseClick(parts->exportButton, Qt::LeftButton);

    // Exactly the expected file exists, and its content matches its suffix: a one-element JSON
    // array, or CSV starting with a byte order mark.
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList{written});
    const QByteArray content = readAll(path);
    if (QFileInfo(written).suffix().compare(QLatin1String("json"), Qt::CaseInsensitive) == 0) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(content, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(document.array().size(), 1);
    } else {
        QVERIFY2(content.startsWith("\xEF\xBB\xBF"), content.left(40).constData());
    }
    // The success box 导出完成 ends with the native path; with an existing file the first box text
    // names the file.
    QCOMPARE(answerer.boxTitle, QStringLiteral("导出完成"));
    QVERIFY2(answerer.boxText.endsWith(QDir::toNativeSeparators(path)), qPrintable(answerer.boxText));
    QCOMPARE(answerer.boxTexts.size(), existing ? 2 : 1);
    if (existing)
        QVERIFY2(answerer.boxTexts.first().contains(written), qPrintable(answerer.boxTexts.first()));
}

void TestHartMonitorPanel::exportSkipsMissingRows()
{
    // A bare model with two TX rows, commands 7 and 8, exported without the panel.
    HartTraceModel model;
    for (const int command : {7, 8}) {
        HartTraceEntry e;
        e.direction = QStringLiteral("TX");
        e.command = command;
        model.appendEntry(e);
    }
    const QString path = dir->filePath(QStringLiteral("rows.json"));
    QString error = QStringLiteral("stale");
    // Row list: -1, 2 and 5000 lie outside the two rows and are skipped; 1 then 0 are written in
    // the order given, so command 8 comes first.
    QVERIFY(writeTraceExport(model, path, {-1, 1, 2, 0, 5000}, &error));
    QCOMPARE(error, QString());
    const QJsonArray rows = QJsonDocument::fromJson(readAll(path)).array();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).toObject().value(QStringLiteral("command")).toString(), QStringLiteral("8"));
    QCOMPARE(rows.at(1).toObject().value(QStringLiteral("command")).toString(), QStringLiteral("7"));
}

// Rows recorded after the DD page hands over its catalogue are decoded against its templates;
// earlier rows keep the detail they were built with.
void TestHartMonitorPanel::ddCatalogForLaterRows()
{
    // The cache root points into the temporary folder while the catalogue loads, then is unset so
    // later slots do not see it.
    qputenv("VELMORIX_DD_CACHE_ROOT", dir->filePath(QStringLiteral("cache")).toUtf8());
    const DdTestDevice device;
    // DdTestDevice writes a DD file into the dd folder that the catalogue then loads.
    QVERIFY(device.writer.writeTo(dir->filePath(QStringLiteral("dd/0103.fm8"))));
    DdCatalog catalog;
    QString error;
    QVERIFY2(catalog.load(dir->filePath(QStringLiteral("dd")), &error), qPrintable(error));
    qunsetenv("VELMORIX_DD_CACHE_ROOT");

    // One CMD 130 response is recorded three times: before, with and after the catalogue.
    const HartFrame frame = responseFrame(130, QByteArray::fromHex("000081"));
    panel->recordFrame(QStringLiteral("RX"), frame, 1);
    panel->setDdCatalog(&catalog);
    panel->recordFrame(QStringLiteral("RX"), frame, 2);
    panel->setDdCatalog(nullptr);
    panel->recordFrame(QStringLiteral("RX"), frame, 3);
    const QString note = QStringLiteral("该命令未解析出响应变量模板，原始数据见表格。");
    // Without a catalogue the detail is the note that no response variable template was resolved;
    // only the row recorded while the catalogue was set differs.
    QCOMPARE(parts->shown(0).detail, note);
    QCOMPARE(parts->shown(1).detail, HartResponseDescriber::describeFrame(frame, &catalog));
    QVERIFY(parts->shown(1).detail != note);
    QCOMPARE(parts->shown(2).detail, note);
}

// QTEST_MAIN creates the QApplication the widgets need and runs every private slot with init and
// cleanup around each.
QTEST_MAIN(TestHartMonitorPanel)
#include "tst_hartmonitorpanel.moc"
