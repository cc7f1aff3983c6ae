/*
 * Drives a HART session against a simulated field device over a serial line and checks what the
 * monitor panel makes of it. The service's signals feed the panel the way the device page wires
 * them. send submits one request and waits for its transaction to end, and rowsOf picks one
 * transaction's rows out of the model. The three tests run in order and share state: the first
 * leaves twenty rows, the second exports them through the button as CSV and JSON into a temporary
 * HOME and keeps the entries, and the third reads the CSV back and checks tshark's dissection of
 * its frames against the exported columns.
 */
#include "hart/hartbytes.h"
#include "hart/hartcommonresponses.h"
#include "hart/hartcommunicationservice.h"
#include "hart/hartdeviceprofile.h"
#include "hart/hartrequestframe.h"
#include "hart/hartstatus.h"
#include "hart/serialcontroller.h"
#include "monitor/hartmonitorpanel.h"
#include "tests/hart/harttransactionwait.h"
#include "tests/monitor/monitortestsupport.h"
#include "tests/support/hartfielddevice.h"
#include "tests/support/hartippcapwriter.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace MonitorTest;

namespace {

// The panel wired to the session the way the device page wires it.
void wire(HartCommunicationService *service, HartMonitorPanel *panel)
{
    // Each transmitted request becomes a row carrying its transaction id and retry number. The
    // unused int argument is dropped.
    QObject::connect(service, &HartCommunicationService::requestTransmitted, panel,
                     [panel](qulonglong id, int, const QByteArray &bytes, int retry) { panel->recordRequest(bytes, id, retry); });
    // Every complete frame seen on the line is recorded as RX under the transaction it belongs to.
    QObject::connect(service, &HartCommunicationService::traceFrameObserved, panel,
                     [panel](const HartFrame &frame, qulonglong id) { panel->recordFrame(QStringLiteral("RX"), frame, id); });
    // Bytes the service could not turn into a whole frame become their own row. The
    // sessionTrafficBecomesRows test sees this row with command -1.
    QObject::connect(service, &HartCommunicationService::traceIncompleteFrameObserved, panel,
                     [panel](const QByteArray &data, qulonglong id) { panel->recordIncompleteFrame(data, id); });
    // Time-outs and failures are recorded as problem events (last argument true). A delayed
    // response further down is recorded with false, so it shows as "事件 22 -" rather than with "!"
    // in the shape checks.
    QObject::connect(service, &HartCommunicationService::transactionTimedOut, panel, [panel](qulonglong id, int command) {
        panel->recordTransactionEvent(id, command, QStringLiteral("事务响应超时"), true);
    });
    QObject::connect(service, &HartCommunicationService::transactionFailed, panel,
                     [panel](qulonglong id, int command, const QString &message) {
                         panel->recordTransactionEvent(id, command, QStringLiteral("事务失败：%1").arg(message), true);
                     });
    QObject::connect(service, &HartCommunicationService::transactionDelayed, panel,
                     [panel](qulonglong id, int command, uchar code, int retry) {
                         panel->recordTransactionEvent(id, command,
                                                       QStringLiteral("延迟响应 %1，第 %2 次重试")
                                                           .arg(QString::number(code), QString::number(retry)),
                                                       false);
                     });
}

// Wraps a field in double quotes and doubles any quote inside it. For example, a"b becomes "a""b",
// so commas and line breaks in the detail column stay inside one CSV cell.
QString quotedCsv(QString value)
{
    value.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + value + QLatin1Char('"');
}

// Escapes only quote, backslash and newline. That is enough for the panel's texts: a detail of
// 1\n2 becomes "1\\n2", matching the layout the export is expected to write.
QString jsonText(const QString &value)
{
    QString out;
    for (const QChar c : value) {
        if (c == QLatin1Char('"'))
            out += QStringLiteral("\\\"");
        else if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else
            out += c;
    }
    return QLatin1Char('"') + out + QLatin1Char('"');
}

// Millisecond precision, so two rows with the same bytes can still be told apart by their time in
// dissectorAgreesWithTheExport.
QString stamp(const HartTraceEntry &e)
{
    return e.timestamp.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

// Id 0 stands for "no transaction" and is written as an empty cell.
QString idText(const HartTraceEntry &e)
{
    return e.transactionId ? QString::number(e.transactionId) : QString();
}

// A negative command, as on the cut-frame row, is written as an empty cell rather than -1.
QString commandText(const HartTraceEntry &e)
{
    return e.command >= 0 ? QString::number(e.command) : QString();
}

// The exact bytes the CSV export must produce: a UTF-8 byte order mark, the header, then one fully
// quoted record per entry, each ended with CRLF. The problem flag is written as one of two fixed
// words.
QByteArray expectedCsv(const QList<HartTraceEntry> &rows)
{
    // This is the three-byte byte order mark that dissectorAgreesWithTheExport strips again with
    // mid(3).
    QByteArray out("\xEF\xBB\xBF");
    out += QStringLiteral("时间,方向,事务ID,地址,CMD,原始Hex,数据,结果,校验,问题,详情\r\n").toUtf8();
    for (const HartTraceEntry &e : rows) {
        const QStringList fields = {stamp(e),  e.direction, idText(e), e.address,  commandText(e), hexBytes(e.raw),
                                    e.data,    e.result,    e.checksum, e.problem ? QStringLiteral("是") : QStringLiteral("否"),
                                    e.detail};
        QStringList quoted;
        for (const QString &field : fields)
            quoted << quotedCsv(field);
        out += quoted.join(QLatin1Char(',')).toUtf8() + "\r\n";
    }
    return out;
}

// The exact JSON text expected from the export: an array of objects with four- and eight-space
// indents, keys in alphabetical order and a final newline. Every member is a string except
// problem, which is a bare true or false, so command and transactionId keep their empty-string
// form.
QByteArray expectedJson(const QList<HartTraceEntry> &rows)
{
    QStringList objects;
    for (const HartTraceEntry &e : rows) {
        const QList<QPair<QString, QString>> members = {
            {"address", jsonText(e.address)},   {"checksum", jsonText(e.checksum)},
            {"command", jsonText(commandText(e))}, {"data", jsonText(e.data)},
            {"detail", jsonText(e.detail)},     {"direction", jsonText(e.direction)},
            {"problem", e.problem ? QStringLiteral("true") : QStringLiteral("false")},
            {"rawHex", jsonText(hexBytes(e.raw))}, {"result", jsonText(e.result)},
            {"timestamp", jsonText(stamp(e))},  {"transactionId", jsonText(idText(e))}};
        QStringList lines;
        for (const auto &[key, value] : members)
            lines << QStringLiteral("        \"%1\": %2").arg(key, value);
        objects << QStringLiteral("    {\n") + lines.join(QStringLiteral(",\n")) + QStringLiteral("\n    }");
    }
    return (QStringLiteral("[\n") + objects.join(QStringLiteral(",\n")) + QStringLiteral("\n]\n")).toUtf8();
}

// A file that cannot be opened yields a marker that matches no expected content, so the comparison
// fails and shows the marker instead of an empty array.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class TestHartMonitorLink : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Must run first: it leaves exactly twenty rows in the model, which the next two tests count
    // on.
    void sessionTrafficBecomesRows();
    void exportThroughTheButton();
    // Depends on the files and the exported list left by exportThroughTheButton.
    void dissectorAgreesWithTheExport();

private:
    // Returns the transaction id, or 0 when the request was refused or did not end in time.
    quint64 send(int command, const QByteArray &payload = {}, int timeoutMs = 1000);
    QList<HartTraceEntry> rowsOf(quint64 id) const;

    // Stands in for HOME for the whole run, so the export dialog starts there and the files land
    // in it.
    QTemporaryDir home;
    QByteArray savedHome;
    HartFieldDevice device;
    SerialController serial;
    HartCommunicationService *service = nullptr;
    HartMonitorPanel panel;
    PanelParts *parts = nullptr;
    HartDeviceProfile profile;
    // The entries exported as CSV, handed from exportThroughTheButton to
    // dissectorAgreesWithTheExport.
    QList<HartTraceEntry> exported;
};

void TestHartMonitorLink::initTestCase()
{
    QVERIFY(home.isValid());
    // The real HOME is saved here and restored in cleanupTestCase.
    savedHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    QString error;
    // The device starts first because its slave path is the port the serial controller opens.
    QVERIFY2(device.start(&error), qPrintable(error));
    SerialPortSettings settings;
    settings.portName = device.slavePath();
    QVERIFY(serial.open(settings));
    service = new HartCommunicationService(&serial, this);
    wire(service, &panel);
    // PanelParts finds the panel's widgets by name. complete() fails the run early if any of them,
    // or either model, is absent.
    parts = new PanelParts(&panel);
    QVERIFY(parts->complete());
    // The panel is shown and exposed before any test, because the tests click rows, combo boxes
    // and the export button with the mouse.
    panel.resize(1300, 800);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
}

void TestHartMonitorLink::cleanupTestCase()
{
    // The service is deleted here rather than left to its QObject parent, and is deleted before
    // HOME is restored.
    delete parts;
    delete service;
    service = nullptr;
    qputenv("HOME", savedHome);
}

// Submits one request and waits until its transaction ends one way or another.
quint64 TestHartMonitorLink::send(int command, const QByteArray &payload, int timeoutMs)
{
    // An empty frame means the profile refused the command. In that case nothing is submitted and
    // 0 is returned.
    QString error;
    const HartRequestFrame request = buildHartRequestFrame(profile, command, payload, &error);
    if (request.bytes.isEmpty()) {
        qWarning() << "request refused" << error;
        return 0;
    }
    HartTransactionOptions options;
    options.responseTimeoutMs = timeoutMs;
    // A short interval keeps delayed-response rounds fast. With setDelayedResponses(1, 33), the
    // whole TX, RX, event, TX, RX sequence fits in one send.
    options.delayedRetryIntervalMs = 20;
    bool finished = false;
    quint64 id = 0;
    // All three lambdas capture locals by reference, so they are disconnected before the function
    // returns. Otherwise a later signal would write to a dead stack frame.
    QMetaObject::Connection done[3];
    // id is still 0 when these connect and is set by submitRequest. The flag stays true once set,
    // whichever of the three signals ends the transaction.
    done[0] = connect(service, &HartCommunicationService::transactionCompleted, this,
                      [&](qulonglong finishedId) { finished = finished || finishedId == id; });
    done[1] = connect(service, &HartCommunicationService::transactionTimedOut, this,
                      [&](qulonglong finishedId) { finished = finished || finishedId == id; });
    done[2] = connect(service, &HartCommunicationService::transactionFailed, this,
                      [&](qulonglong finishedId) { finished = finished || finishedId == id; });
    const qsizetype seenBefore = device.requests().size();
    id = service->submitRequest(request.bytes, options, &error);
    // Ended, and the device has read the request: a request still in the line when a test
    // changes the device's behaviour would be answered the new way. The first wait covers all
    // the transaction may do with these options, its delayed rounds and time-outs included.
    const bool ended = id != 0 && QTest::qWaitFor([&] { return finished; }, HartTransactionWait::hangGuardMs(options))
                       && QTest::qWaitFor([&] { return device.requests().size() > seenBefore; }, VELMORIX_HANG_GUARD_MS);
    for (const QMetaObject::Connection &connection : done)
        disconnect(connection);
    if (!ended)
        qWarning() << "transaction did not end" << command << error;
    // Callers usually QVERIFY only the first id. Later calls rely on the row-shape comparisons
    // failing, since rowsOf(0) finds no rows.
    return ended ? id : 0;
}

// Scans the source model, not the proxy, so the combo-box filters and the search box do not hide
// rows.
QList<HartTraceEntry> TestHartMonitorLink::rowsOf(quint64 id) const
{
    QList<HartTraceEntry> rows;
    for (int row = 0; row < parts->model->rowCount(); ++row) {
        const HartTraceEntry entry = parts->model->entryAt(row);
        if (entry.transactionId == id)
            rows << entry;
    }
    return rows;
}

void TestHartMonitorLink::sessionTrafficBecomesRows()
{
    // Each row is reduced to direction, command and "!" or "-" for the problem flag. One string
    // comparison then checks the order and kind of every row.
    const auto shape = [](const QList<HartTraceEntry> &rows) {
        QStringList out;
        for (const HartTraceEntry &e : rows)
            out << QStringLiteral("%1 %2 %3").arg(e.direction, QString::number(e.command), e.problem ? "!" : "-");
        return out;
    };

    // Command 0 on the polling address.
    const quint64 identity = send(0);
    QVERIFY(identity);
    QList<HartTraceEntry> rows = rowsOf(identity);
    QCOMPARE(shape(rows), (QStringList{"TX 0 -", "RX 0 -"}));
    QCOMPARE(rows.at(0).address, QStringLiteral("80"));
    QCOMPARE(rows.at(0).result, QStringLiteral("已发送"));
    // The device's last request ends with the row's raw bytes. The request as the device read it
    // may hold more bytes in front, so only its tail of the same length is compared.
    QCOMPARE(rows.at(0).raw, device.requests().last().right(rows.at(0).raw.size()));
    QCOMPARE(rows.at(1).address, QStringLiteral("80"));
    QCOMPARE(rows.at(1).raw, device.responses().last());
    QCOMPARE(rows.at(1).result, QStringLiteral("%1 / %2").arg(describeResponseCode(0), describeDeviceStatus(0)));
    QCOMPARE(rows.at(1).checksum, QStringLiteral("通过"));
    QCOMPARE(rows.at(1).data, hexBytes(device.identityPayload()));
    QVERIFY(rows.at(1).detail.startsWith(QStringLiteral("通用命令 CMD 0\n扩展设备类型：")));
    QVERIFY(rows.at(1).detail.contains(QStringLiteral("\nHART 修订：7；设备修订：3；软件修订：9\n")));
    QVERIFY(rows.at(1).detail.contains(QStringLiteral("\n设备 ID：0x0C1D2E\n")));

    // From here on the long address the identity gave.
    profile.addressMode = 1;
    // Sets the top bit of the first long-address byte as the address shown for later frames. The
    // RX rows must then show this hex text as their address.
    profile.longAddress = device.longAddress();
    profile.longAddress[0] = char(profile.longAddress.at(0) | 0x80);
    const QString longAddress = hexBytes(profile.longAddress);

    const quint64 dynamics = send(3);
    rows = rowsOf(dynamics);
    QCOMPARE(shape(rows), (QStringList{"TX 3 -", "RX 3 -"}));
    QCOMPARE(rows.at(1).address, longAddress);
    QCOMPARE(rows.at(1).detail.split(QLatin1Char('\n')),
             (QStringList{QStringLiteral("通用命令 CMD 3"), QStringLiteral("模拟输出：12（电流模式单位 mA；电压模式单位 V DC）"),
                          QStringLiteral("PV：21.5 ") + hartUnitText(32), QStringLiteral("SV：22 ") + hartUnitText(32),
                          QStringLiteral("TV：101.3 ") + hartUnitText(12), QStringLiteral("QV：50 ") + hartUnitText(57)}));

    const quint64 status = send(48);
    rows = rowsOf(status);
    QCOMPARE(shape(rows), (QStringList{"TX 48 -", "RX 48 -"}));
    QVERIFY(rows.at(1).detail.startsWith(QStringLiteral("通用命令 CMD 48\n附加设备状态：01 00 00 00 00 00 00 00 00\n"
                                                        "扩展设备状态：0x00\n设备工作模式：0x00\n标准状态 0：0x00")));

    // A write answered once with "delayed response initiated" first.
    device.setDelayedResponses(1, 33);
    // Padded with zero bytes to 32. The tag holds a literal %1, and the expected detail below
    // keeps it unchanged.
    const quint64 write = send(22, QByteArray("LT-330 %1 level").leftJustified(32, '\0'));
    rows = rowsOf(write);
    // Five rows: the request, the delayed answer marked as a problem, the retry event, the retried
    // request, and the final answer. The final answer is flagged because of its device status.
    QCOMPARE(shape(rows), (QStringList{"TX 22 -", "RX 22 !", "事件 22 -", "TX 22 -", "RX 22 !"}));
    QCOMPARE(rows.at(1).detail, QStringLiteral("响应异常：%1").arg(describeResponseCode(33)));
    QCOMPARE(rows.at(2).result, QStringLiteral("延迟响应 33，第 1 次重试"));
    QCOMPARE(rows.at(3).result, QStringLiteral("已发送（延迟重试 1）"));
    QCOMPARE(rows.at(4).detail, QStringLiteral("通用命令 CMD 22\nLong Tag：LT-330 %1 level"));
    // The device now reports its changed configuration: informational, but shown as an issue.
    QCOMPARE(rows.at(4).result, QStringLiteral("%1 / %2").arg(describeResponseCode(0), describeDeviceStatus(0x40)));
    const quint64 reset = send(38);
    QCOMPARE(shape(rowsOf(reset)), (QStringList{"TX 38 -", "RX 38 -"}));

    // A silent device: the request and the time-out, nothing received.
    device.setSilent(true);
    // A 250 ms time-out keeps the silent case short. Silence is switched off again before any
    // other send.
    const quint64 silent = send(1, {}, 250);
    device.setSilent(false);
    rows = rowsOf(silent);
    QCOMPARE(shape(rows), (QStringList{"TX 1 -", "事件 1 !"}));
    QCOMPARE(rows.at(1).result, QStringLiteral("事务响应超时"));
    QCOMPARE(rows.at(1).checksum, QStringLiteral("--"));

    // Noise in front of a reply that arrives in pieces: still one clean frame.
    device.setNoise(QByteArray::fromHex("1234FF56"));
    device.setSplitResponse(4, 15);
    const quint64 noisy = send(3);
    // Noise and splitting are reset right after the send, so later transactions see an ordinary
    // reply.
    device.setNoise({});
    device.setSplitResponse(1);
    rows = rowsOf(noisy);
    QCOMPARE(shape(rows), (QStringList{"TX 3 -", "RX 3 -"}));
    QCOMPARE(rows.at(1).raw, device.responses().last());

    // A reply cut off on the line: the pending bytes after the silence, then the time-out.
    device.setTruncateResponseTo(12);
    const quint64 cut = send(1, {}, 1000);
    device.setTruncateResponseTo(-1);
    rows = rowsOf(cut);
    // The cut reply has no parsable command, so its row reads -1. The time-out event for command 1
    // follows it.
    QCOMPARE(shape(rows), (QStringList{"TX 1 -", "RX -1 !", "事件 1 !"}));
    QCOMPARE(rows.at(1).raw, device.responses().last().left(12));
    QCOMPARE(rows.at(1).result, QStringLiteral("不完整帧"));
    QVERIFY(rows.at(1).detail.endsWith(QStringLiteral("原始数据：") + hexBytes(device.responses().last().left(12))));

    // Everything in order, nothing else; the selection followed the newest row.
    QCOMPARE(parts->model->rowCount(), 2 + 2 + 2 + 5 + 2 + 2 + 2 + 3);
    QCOMPARE(parts->count->text(), QStringLiteral("20 / 20"));
    QCOMPARE(parts->currentRow(), 19);
    QVERIFY(parts->detail->toPlainText().startsWith(QStringLiteral("时间：")));
    QVERIFY(parts->detail->toPlainText().contains(QStringLiteral("结果：事务响应超时")));

    // One log line per request, frame and cut frame; events write none.
    const QStringList logLines = parts->log->toPlainText().split(QLatin1Char('\n'));
    // 20 rows minus the three event rows (the delayed-response event and the two time-outs) gives
    // 17 log lines.
    QCOMPARE(logLines.size(), 20 - 3);
    QCOMPARE(bodyColor(parts->log->document()->findBlockByNumber(0)), QColor(QStringLiteral("#3b82f6")));
    QCOMPARE(bodyColor(parts->log->document()->findBlockByNumber(1)), QColor(QStringLiteral("#0f9f8f")));
    QCOMPARE(bodyColor(parts->log->document()->lastBlock()), QColor(QStringLiteral("#c42b1c")));
    QVERIFY(logLines.last().endsWith(QStringLiteral("| 帧间超时，未形成完整帧")));

    // Issues only: the two answers to the write, the two time-outs and the cut frame.
    QVERIFY(chooseItem(parts->result, 1));
    QCOMPARE(parts->count->text(), QStringLiteral("5 / 20"));
    // The filter is set back to all rows, because exportThroughTheButton expects to export all
    // twenty.
    QVERIFY(chooseItem(parts->result, 0));
}

void TestHartMonitorLink::exportThroughTheButton()
{
    QVERIFY(parts->model->rowCount() > 0);
    QList<HartTraceEntry> all;
    for (int row = 0; row < parts->model->rowCount(); ++row)
        all << parts->model->entryAt(row);

    const QString csvPath = home.filePath(QStringLiteral("trace.csv"));
    {
        // The save dialog and the message box are modal and run their own event loops. The
        // answerer's timer fires inside them, so mouseClick returns only after both have been
        // answered.
        DialogAnswerer answerer(csvPath);
        QTest::mouseClick(parts->exportButton, Qt::LeftButton);
        QCOMPARE(answerer.boxTitle, QStringLiteral("导出完成"));
        QCOMPARE(answerer.boxIcon, QMessageBox::Information);
        QCOMPARE(answerer.boxText, QStringLiteral("已导出 20 条 Trace 记录。\n%1").arg(QDir::toNativeSeparators(csvPath)));
        // The dialog starts in the redirected HOME set up in initTestCase.
        QCOMPARE(QDir(answerer.dialogDirectory), QDir(home.path()));
    }
    // The answerer goes out of scope before this check, so its timer cannot answer a later dialog.
    QCOMPARE(readAll(csvPath), expectedCsv(all));

    // The RX rows only, as JSON.
    QVERIFY(chooseItem(parts->direction, 2));
    QList<HartTraceEntry> received;
    for (const HartTraceEntry &e : std::as_const(all)) {
        if (e.direction == QLatin1String("RX"))
            received << e;
    }
    const QString jsonPath = home.filePath(QStringLiteral("rx.json"));
    {
        // No file type is chosen in the dialog, so the .json name alone must produce the JSON
        // layout that expectedJson builds.
        DialogAnswerer answerer(jsonPath);
        QTest::mouseClick(parts->exportButton, Qt::LeftButton);
        QCOMPARE(answerer.boxText, QStringLiteral("已导出 %1 条 Trace 记录。\n%2").arg(received.size()).arg(jsonPath));
    }
    QCOMPARE(readAll(jsonPath), expectedJson(received));
    QVERIFY(chooseItem(parts->direction, 0));
    // Kept for dissectorAgreesWithTheExport, which runs next.
    exported = all;
    // Exactly the two exports and no other files were written into HOME.
    QCOMPARE(QDir(home.path()).entryList(QDir::Files), (QStringList{"rx.json", "trace.csv"}));
}

// The complete frames of the export, written as HART-IP pass-through packets and read by
// Wireshark's dissector: the same command, address and bytes as the exported columns.
void TestHartMonitorLink::dissectorAgreesWithTheExport()
{
    const QString tshark = QStandardPaths::findExecutable(QStringLiteral("tshark"));
    if (tshark.isEmpty()) {
        // A missing tshark is a failure in CI but only a skip on a developer machine.
        if (qEnvironmentVariable("CI") == QLatin1String("true"))
            QFAIL("tshark is not installed");
        QSKIP("tshark is not installed");
    }
    QVERIFY(!exported.isEmpty());
    const QJsonArray rows = QJsonDocument::fromJson(readAll(home.filePath(QStringLiteral("rx.json")))).array();
    QVERIFY(!rows.isEmpty());

    // The frames come from the CSV file the user got, not from the panel.
    const QList<QByteArray> lines = readAll(home.filePath(QStringLiteral("trace.csv"))).mid(3).split('\n');
    struct Exported
    {
        bool response;
        QString address;
        QString command;
        QByteArray frame; // delimiter through check byte
    };
    QList<Exported> frames;
    for (const HartTraceEntry &e : std::as_const(exported)) {
        // Events and the cut frame, which has command -1, have no whole frame to dissect. 20 rows
        // minus 3 events minus 1 cut frame leaves the 16 checked below.
        if (e.command < 0 || e.raw.isEmpty() || e.direction == QLatin1String("事件"))
            continue;
        // Find the row's record in the file by its raw hex column and read the columns back.
        const QByteArray needle = quotedCsv(hexBytes(e.raw)).toUtf8();
        QByteArray record;
        for (const QByteArray &line : lines) {
            // Both the raw hex and the time stamp must match. A repeated command 3 request or the
            // retried write can carry the same bytes as an earlier row.
            if (line.contains(needle) && line.contains(quotedCsv(stamp(e)).toUtf8()))
                record = line;
        }
        QVERIFY2(!record.isEmpty(), qPrintable(hexBytes(e.raw)));
        // Splitting on the quote-comma-quote between cells gives the inner text of cells 1 to 5:
        // direction, id, address, command and raw hex. Cell 0 keeps its opening quote.
        const QStringList cells = QString::fromUtf8(record).split(QStringLiteral("\",\""));
        QVERIFY(cells.size() >= 6);
        const QByteArray raw = QByteArray::fromHex(cells.at(5).toLatin1());
        qsizetype delimiter = 0;
        // Leading 0xFF bytes are skipped, so the stored frame starts at the delimiter as the
        // struct's comment states.
        while (delimiter < raw.size() && quint8(raw.at(delimiter)) == 0xFF)
            ++delimiter;
        frames.append({cells.at(1) == QLatin1String("RX"), cells.at(3), cells.at(4), raw.mid(delimiter)});
    }
    QCOMPARE(frames.size(), 16);

    HartIpPcapWriter pcap;
    for (int i = 0; i < frames.size(); ++i)
        pcap.addFrame(frames.at(i).response, quint16(i + 1), frames.at(i).frame);
    const QString path = home.filePath(QStringLiteral("monitor.pcap"));
    QString error;
    QVERIFY2(pcap.save(path, &error), qPrintable(error));

    QProcess process;
    // One line per packet with five fields separated by "|", each field taking only its first
    // occurrence. Empty packets are dropped by SkipEmptyParts, so the line count must equal the
    // frame count.
    process.start(tshark, {"-r", path, "-T", "fields", "-E", "separator=|", "-E", "occurrence=f", "-e",
                           "hart_ip.pt.command", "-e", "hart_ip.pt.short_addr", "-e", "hart_ip.pt.long_address", "-e",
                           "udp.payload", "-e", "hart_ip.message_type"});
    QVERIFY(process.waitForFinished(4 * VELMORIX_HANG_GUARD_MS));
    QCOMPARE(process.exitCode(), 0);
    const QStringList out = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(out.size(), frames.size());
    for (int i = 0; i < frames.size(); ++i) {
        const QStringList f = out.at(i).split(QLatin1Char('|'));
        const Exported &row = frames.at(i);
        const QByteArray context = out.at(i).toUtf8();
        QCOMPARE(f.size(), 5);
        QVERIFY2(f[0] == row.command, context.constData());
        const QByteArray address = QByteArray::fromHex(row.address.toLatin1());
        // A five-byte address is compared with tshark's lower-case hex without spaces. Otherwise
        // only the low six bits of the single address byte are compared with the short-address
        // field.
        if (address.size() == 5)
            QVERIFY2(f[2] == row.address.toLower().remove(QLatin1Char(' ')), context.constData());
        else
            QVERIFY2(f[1].toUInt() == (quint8(address.at(0)) & 0x3Fu), context.constData());
        // The UDP payload is the 8-byte HART-IP header and then the frame.
        QVERIFY2(QByteArray::fromHex(f[3].toLatin1()).mid(8) == row.frame, context.constData());
        // The HART-IP message type must be 1 for responses and 0 for requests, following the
        // direction column read back from the CSV.
        QVERIFY2(f[4].toUInt() == (row.response ? 1u : 0u), context.constData());
    }
}

QTEST_MAIN(TestHartMonitorLink)
#include "tst_hartmonitorlink.moc"
