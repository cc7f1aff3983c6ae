/*
 * Builds a device-style page around a HartMonitorPanel on a real display and feeds it a log line,
 * two request/reply exchanges, a timed-out request and an incomplete frame. It then selects the
 * second table row and checks the detail text and the export button size. It also checks, from
 * grabbed images, that the detail and log panes paint their colours and that the eight table
 * columns fill the viewport exactly. Finally it saves theme snapshots of the page.
 */
#include "hart/hartframedecoder.h"
#include "monitor/hartmonitorpanel.h"
#include "monitor/pagehelpers.h"
#include "tests/fluentqt/widgetpaintcheck.h"
#include "tests/monitor/monitortestsupport.h"
#include "tests/support/hartfielddevice.h"

#include "fluentqt/widgets/headercardwidget.h"
#include "fluentqt/widgets/transparenttoolbutton.h"

#include <QHeaderView>
#include <QVBoxLayout>

#include <cstring>
#include <QtTest>

using namespace MonitorTest;

namespace {

const QByteArray kAddress = QByteArray::fromHex("A6E20C1D2E");

// Reply frames go through the same decoder the panel uses; value(0) yields a default HartFrame if
// the bytes decode to nothing.
HartFrame response(quint8 command, const QByteArray &data)
{
    HartFrameDecoder decoder;
    return decoder.feed(HartFieldDevice::buildFrame(0x86, kAddress, command, data)).value(0);
}

// The float's bit pattern is written as eight hex digits, so the bytes come out most significant
// first whatever the host order. For example 12.0f has bits 0x41400000 and gives the bytes 41 40
// 00 00; rightJustified pads short patterns such as 0.0f to four bytes.
QByteArray floatBytes(float value)
{
    quint32 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return QByteArray::fromHex(QByteArray::number(bits, 16).rightJustified(8, '0'));
}

// Whether any pixel of the image is within a small distance of the colour.
bool shows(const QImage &image, const QColor &color)
{
    // Every pixel is scanned until one lies within a tolerance of 24 of the colour, so a single
    // pixel of the colour anywhere is enough.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (WidgetPaintCheck::near(image.pixelColor(x, y), color, 24))
                return true;
        }
    }
    return false;
}

} // namespace

// The monitor as a device page shows it, on a real X server: rows, a selected reply and its
// coloured detail, the coloured raw log.
class TestHartMonitorPanelXvfb : public QObject
{
    Q_OBJECT

private slots:
    void panelWithRowsAndDetail();
};

void TestHartMonitorPanelXvfb::panelWithRowsAndDetail()
{
    QWidget page;
    page.resize(1100, 760);
    auto *layout = new QVBoxLayout(&page);
    auto *panel = new HartMonitorPanel;
    auto *clearButton = new FluentQt::TransparentToolButton;
    clearButton->setToolTip(QStringLiteral("清空日志与帧解析"));
    // The header card is built as a device page builds it, with the clear button in its header
    // wired to HartMonitorPanel::clear.
    layout->addWidget(createHeaderCard(QStringLiteral("通信日志与帧解析"), panel, &page, clearButton, QMargins(12, 10, 12, 12)));
    QObject::connect(clearButton, &QAbstractButton::clicked, panel, &HartMonitorPanel::clear);
    PanelParts parts(panel);
    QVERIFY(parts.complete());

    panel->appendLogLine(QStringLiteral("串口 /dev/ttyUSB0 已打开"), QString());
    panel->recordRequest(HartFieldDevice::buildFrame(0x82, kAddress, 3, {}), 41, 0);
    // Two zero bytes and a float come first, then each of the four values follows its unit byte,
    // giving 2 + 4 + 4 × 5 = 26 bytes of reply data.
    QByteArray dynamics = QByteArray(2, 0) + floatBytes(12.0f);
    const float values[] = {21.5f, 22.0f, 101.3f, 50.0f};
    const char units[] = {32, 32, 12, 57};
    for (int i = 0; i < 4; ++i)
        dynamics += QByteArray(1, units[i]) + floatBytes(values[i]);
    panel->recordFrame(QStringLiteral("RX"), response(3, dynamics), 41);
    panel->recordRequest(HartFieldDevice::buildFrame(0x82, kAddress, 48, {}), 42, 0);
    panel->recordFrame(QStringLiteral("RX"), response(48, QByteArray::fromHex("0040") + QByteArray::fromHex("010000000000100004")), 42);
    panel->recordRequest(HartFieldDevice::buildFrame(0x82, kAddress, 1, {}), 43, 0);
    panel->recordTransactionEvent(43, 1, QStringLiteral("事务响应超时"), true);
    panel->recordIncompleteFrame(QByteArray::fromHex("FFFFFF86A2A70C"), 0);

    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page, VELMORIX_HANG_GUARD_MS));
    // The detail check below shows that row 1 is the command 3 reply.
    clickRow(parts, 1);
    QCOMPARE(parts.currentRow(), 1);
    QVERIFY(parts.detail->toPlainText().startsWith(QStringLiteral("通用命令 CMD 3\n")));
    QCOMPARE(parts.exportButton->size(), QSize(30, 30));
    // Pending paint events are flushed before the detail and log are grabbed.
    QCoreApplication::processEvents();

    const QImage detail = parts.detail->grab().toImage();
    QVERIFY(shows(detail, QColor(QStringLiteral("#8a6fd0")))); // heading
    QVERIFY(shows(detail, QColor(QStringLiteral("#0f9f8f")))); // PV
    QVERIFY(shows(detail, QColor(QStringLiteral("#d97706")))); // TV
    const QImage log = parts.log->grab().toImage();
    QVERIFY(shows(log, QColor(QStringLiteral("#3b82f6"))));
    QVERIFY(shows(log, QColor(QStringLiteral("#c42b1c"))));
    // Every column fits the table: the data and result columns take what the others leave.
    const auto columns = [&] {
        int sum = 0;
        for (int c = 0; c < 8; ++c)
            sum += parts.view->horizontalHeader()->sectionSize(c);
        return sum;
    };
    // QTRY_COMPARE retries while the header is still resizing its stretched columns after the
    // show.
    QTRY_COMPARE(columns(), parts.view->viewport()->width());

    WidgetPaintCheck::saveThemeSnapshots(&page, QStringLiteral("hart-monitor-panel"));
}

QTEST_MAIN(TestHartMonitorPanelXvfb)
#include "tst_hartmonitorpanel_xvfb.moc"
