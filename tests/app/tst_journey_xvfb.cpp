// A technician's day in one window on a real X server: connect to a simulated field device,
// identify and poll it, write with read-back, set the fixed current, import a DD package and
// work in its workspace, export the trace, fetch an update and start the program again. Each
// step goes through the widgets a user has and checks what the user sees.

#include "app/lazyddworkspacepage.h"
#include "app/mainwindow.h"
#include "app/softwareupdatepage.h"
#include "app/startupconfiguration.h"
#include "fluentqt/charts/realtimeplotwidget.h"
#include "fluentqt/extra/settingcard.h"
#include "fluentqt/widgets/combobox.h"
#include "fluentqt/widgets/infobadge.h"
#include "fluentqt/widgets/lineedit.h"
#include "fluentqt/widgets/plaintextedit.h"
#include "fluentqt/widgets/subtitlelabel.h"
#include "fluentqt/window/navigationinterface.h"
#include "fluentqt/window/navigationpanel.h"
#include "fluentqt/window/navigationtreewidget.h"
#include "fluentqt/window/pivot.h"
#include "hart/hartcommonresponses.h"
#include "pages/basicparameterspage.h"
#include "pages/calibrationpage.h"
#include "pages/hartpackedascii.h"
#include "pages/homepage.h"
#include "tests/app/ddlibrarytestsupport.h"
#include "tests/app/mainwindowtestaccess.h"
#include "tests/app/softwareupdatepagetestaccess.h"
#include "tests/app/tlstestserver.h"
#include "tests/fluentqt/widgetpaintcheck.h"
#include "tests/monitor/monitortestsupport.h"
#include "tests/pages/instrumentpagebench.h"
#include "tests/pages/pagestestsupport.h"
#include "tests/workspace/dddevicepagetestaccess.h"
#include "tests/workspace/dddevicepagetestdd.h"
#include "tests/workspace/workspacewidgettest.h"
#include "update/updatemanifest.h"
#include "workspace/dddevicepage.h"
#include "workspace/ddmenuformwidget.h"

#include <QCryptographicHash>
#include <QGuiApplication>
#include <QInputDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QStackedWidget>
#include <QSysInfo>
#include <QtTest>

#include <memory>

using Access = DdDevicePageTestAccess;

namespace {

const QString kNewVersion = QStringLiteral("0.4.0");

// Returns the first descendant button whose tool tip matches exactly, or null. Several buttons
// here change their tool tip with their state (connect and disconnect, start and stop polling), so
// the same lookup can find a different button depending on what the user has done.
QAbstractButton *buttonWithToolTip(QWidget *root, const QString &toolTip)
{
    for (QAbstractButton *button : root->findChildren<QAbstractButton *>()) {
        if (button->toolTip() == toolTip)
            return button;
    }
    return nullptr;
}

// Finds unnamed inputs by the hint text a user sees; T must provide placeholderText, as the line
// edits and combo boxes used here do.
template<typename T>
T *childWithPlaceholder(QWidget *root, const QString &placeholder)
{
    for (T *child : root->findChildren<T *>()) {
        if (child->placeholderText() == placeholder)
            return child;
    }
    return nullptr;
}

// Collects every label's text under root, recursively, so checks can ask whether a value is on
// screen without knowing which label shows it.
QStringList labelTexts(QWidget *root)
{
    QStringList texts;
    for (const QLabel *label : root->findChildren<QLabel *>())
        texts.append(label->text());
    return texts;
}

// Rows of a trace table as "direction CMD n".
QStringList traceRows(const MonitorTest::PanelParts &parts)
{
    // Walks the proxy rather than the source model, so the rows come out in the order and with the
    // filter the table shows.
    QStringList rows;
    for (int row = 0; row < parts.proxy->rowCount(); ++row) {
        const HartTraceEntry entry = parts.shown(row);
        rows.append(QStringLiteral("%1 CMD %2").arg(entry.direction).arg(entry.command));
    }
    return rows;
}

// The numbers of the commands the device received, in order.
QList<int> commandsReceived(const InstrumentPageBench::ScriptedDevice &line)
{
    // Lets a step clear the device's request list, act, and then compare the exact command
    // sequence that reached the line.
    QList<int> numbers;
    for (const InstrumentPageBench::DeviceRequest &request : line.requests)
        numbers.append(request.command);
    return numbers;
}

// Replaces a line edit's text as a user does: select all, type.
void retype(QLineEdit *edit, const QString &text)
{
    // Focus comes first so the key events go to this edit. Ctrl+A then Delete empties it before
    // typing, which makes the edit emit the same editing signals as a real user would.
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

} // namespace

// The slots run in declaration order and share state: m_window and m_homePage from start, the
// connected m_line from connectAndIdentify, and m_ddId from ddWorkspace. Each later slot first
// checks the state it needs, so a failed step makes the ones after it fail at once instead of
// waiting on time-outs.
class TestJourney : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void start();
    void connectAndIdentify();
    void pollAndPlot();
    void guardedWrite();
    void calibration();
    void ddWorkspace();
    void traceExport();
    void softwareUpdate();
    void restart();

private:
    // Screenshots of the whole window in both themes, when VELMORIX_SNAPSHOT_DIR is set.
    void snapshot(const QString &name) { WidgetPaintCheck::saveThemeSnapshots(m_window.get(), QStringLiteral("journey-") + name); }
    // The README's pictures, when VELMORIX_DOCS_DIR is set: light theme, scaled down, 256 colours.
    static void docsPicture(QWidget *widget, const QString &name);
    // Goes to a page by clicking its navigation entry.
    bool navigate(const QString &route);
    QString route() const
    {
        // Empty while there is no window or no current page, so a wait on a route simply keeps
        // polling.
        return m_window && m_window->currentInterface() ? m_window->currentInterface()->objectName() : QString();
    }
    QWidget *settingsPage() const { return m_window->navigationInterface()->widget(QStringLiteral("instrument-settings")); }
    // Goes to the instrument settings and clicks a section of its switch; the section's page
    // once it is shown, or null.
    template <typename Section>
    Section *openSettingsSection(const QString &key)
    {
        // Returns null if the navigation, the section switch, its key or the page type is missing,
        // or if the page does not become visible before the guard time-out.
        if (!navigate(QStringLiteral("instrument-settings")))
            return nullptr;
        auto *sections = settingsPage()->findChild<FluentQt::Pivot *>(QStringLiteral("sectionSwitch"));
        auto *page = settingsPage()->findChild<Section *>();
        if (!sections || !sections->item(key) || !page)
            return nullptr;
        QTest::mouseClick(sections->item(key), Qt::LeftButton);
        return QTest::qWaitFor([page] { return page->isVisible(); }, VELMORIX_HANG_GUARD_MS) ? page : nullptr;
    }
    QString settingsStatus() const
    {
        // Reads the shared status badge of the settings page, which the write and calibration
        // steps use to see each operation's outcome.
        return settingsPage()->findChild<FluentQt::InfoBadge *>(QStringLiteral("statusBadge"))->text();
    }
    FluentQt::InfoLevel settingsLevel() const
    {
        return settingsPage()->findChild<FluentQt::InfoBadge *>(QStringLiteral("statusBadge"))->level();
    }
    QString settingsHistory() const
    {
        // The history view records each transmitted command with its purpose; steps look for lines
        // such as the verifying read-back.
        return settingsPage()->findChild<QPlainTextEdit *>(QStringLiteral("historyView"))->toPlainText();
    }
    // Answers the high-risk dialog by typing the code it shows.
    static void typeShownCode(PagesTest::DialogScript &script);

    QTemporaryDir m_home;
    QTemporaryDir m_work;
    QTemporaryDir m_tmp;
    TlsTestServer m_server;
    // Random bytes served as the release archive; the update step compares the cached download's
    // hash with them.
    QByteArray m_package;
    // Goes into both the feed entry and the archive name, so the update page on this machine picks
    // that archive.
    QString m_arch;
    // Simulated field device behind a pseudo-terminal; it records every request, and steps clear
    // requests before an action so they can compare the exact sequence.
    std::unique_ptr<InstrumentPageBench::ScriptedDevice> m_line;
    std::unique_ptr<MainWindow> m_window;
    // Owned by m_window; it is set to null before the window is destroyed in restart.
    HomePage *m_homePage = nullptr;
    // Set by ddWorkspace and read by restart to find the same DD device's route.
    QString m_ddId;
};

void TestJourney::initTestCase()
{
    QVERIFY(m_home.isValid() && m_work.isValid() && m_tmp.isValid());
    // The run needs a real X server; on any other platform plugin the exposure and grab checks
    // would not show what a user sees.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    // Every text as a technician sees it, Qt's dialogs and the widget library's included.
    installChineseTranslations();
    DdLibraryTest::isolate(m_home);
    DdLibraryTest::resetProgramFiles();
    // The installer script and its log go to the temporary folder.
    qputenv("TMPDIR", m_tmp.path().toLocal8Bit());
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
    m_package.resize(200 * 1024);
    // fillRange writes m_package.size() / 4 = 204800 / 4 = 51200 words of 32 bits, which covers
    // the buffer exactly. The fixed seed gives the same package on every run.
    QRandomGenerator(25).fillRange(reinterpret_cast<quint32 *>(m_package.data()), m_package.size() / 4);
    m_arch = normalizeArchitecture(QSysInfo::currentCpuArchitecture());

    m_line = std::make_unique<InstrumentPageBench::ScriptedDevice>();
    QVERIFY2(m_line->device.start(&error), qPrintable(error));
    // The calibration step later sends command 40 with a four-byte payload; the simulated device
    // has to accept that write.
    m_line->device.acceptWrite(40, 4);
}

void TestJourney::cleanupTestCase()
{
    // The window is destroyed before the simulated device it was connected to.
    m_window.reset();
    m_line.reset();
}

void TestJourney::docsPicture(QWidget *widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("VELMORIX_DOCS_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    // Alpha is dropped before the palette is counted, and the width is capped at 900 pixels;
    // narrower widgets keep their size.
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32).scaledToWidth(
        qMin(widget->width(), 900), Qt::SmoothTransformation);
    // The 256 most frequent colours: flat surfaces stay exact, text edges take the nearest.
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            ++counts[line[x]];
    }
    QList<QPair<int, QRgb>> ranked;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        ranked.append({it.value(), it.key()});
    // Most frequent colours first, so the cut at 256 keeps the flat surfaces that cover most
    // pixels.
    std::sort(ranked.begin(), ranked.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    QList<QRgb> palette;
    for (qsizetype i = 0; i < qMin<qsizetype>(256, ranked.size()); ++i)
        palette.append(ranked.at(i).second);
    // ThresholdDither with AvoidDither maps each pixel to its nearest palette entry without dither
    // noise; a failed save fails the test.
    QVERIFY(image.convertToFormat(QImage::Format_Indexed8, palette, Qt::ThresholdDither | Qt::AvoidDither)
                .save(QDir(folder).filePath(name + QStringLiteral(".png")), "PNG", 0));
}

bool TestJourney::navigate(const QString &target)
{
    // Null when the panel has no entry for that route.
    FluentQt::NavigationTreeWidget *entry = m_window->navigationInterface()->panel()->treeWidget(target);
    if (!entry)
        return false;
    QTest::mouseClick(entry, Qt::LeftButton);
    // The click only counts once the current page's object name equals the route.
    return QTest::qWaitFor([&] { return route() == target; }, VELMORIX_HANG_GUARD_MS);
}

void TestJourney::typeShownCode(PagesTest::DialogScript &script)
{
    // Registers a handler for the next dialog. It reads the code out of the input dialog's label,
    // types it into the line edit and presses OK. A dialog that is not an input dialog or has no
    // edit is left untouched.
    script.add([](QWidget *dialog) {
        auto *input = qobject_cast<QInputDialog *>(dialog);
        auto *edit = dialog->findChild<QLineEdit *>();
        if (!input || !edit)
            return;
        // Captures the run of non-space characters between the prompt and the full-width colon.
        static const QRegularExpression code(QStringLiteral("请输入确认码 (\\S+)："));
        QTest::keyClicks(edit, code.match(input->labelText()).captured(1));
        if (auto *buttons = dialog->findChild<QDialogButtonBox *>())
            buttons->button(QDialogButtonBox::Ok)->click();
    });
}

// 1. The window opens on the generic device page; the theme goes dark and back.
void TestJourney::start()
{
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get(), VELMORIX_HANG_GUARD_MS));
    // The window always opens on the home route.
    QCOMPARE(route(), QStringLiteral("home"));
    QTRY_COMPARE(MainWindowTestAccess::caption(*m_window)->text(), QStringLiteral("HART 通用设备"));
    m_homePage = m_window->findChild<HomePage *>();
    QVERIFY(m_homePage);

    // The pages follow the theme: dark renders a dark page, light a light one again. The window
    // has no theme control (the configuration file sets it at start-up), so the theme manager
    // switches it here as loading that file would.
    const auto brightness = [this] {
        // The page is scaled to 32×32 and the grey levels (0 to 255) are averaged; dark must drop
        // below 96 and light rise above 160, so a theme change that leaves a page unstyled would
        // fail.
        const QImage image = m_window->stackedWidget()->grab().toImage().scaled(32, 32);
        qint64 sum = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                sum += qGray(image.pixel(x, y));
        }
        return int(sum / (image.width() * image.height()));
    };
    FluentQt::ThemeManager::instance()->setTheme(FluentQt::Theme::Dark);
    QTRY_VERIFY(brightness() < 96);
    FluentQt::ThemeManager::instance()->setTheme(FluentQt::Theme::Light);
    QTRY_VERIFY(brightness() > 160);
    snapshot(QStringLiteral("1-start"));
}

// 2. The port is chosen and connected; command 0 identifies the device.
void TestJourney::connectAndIdentify()
{
    QVERIFY(m_homePage);
    HartFieldDevice &device = m_line->device;
    auto *ports = childWithPlaceholder<FluentQt::ComboBox>(m_homePage, QStringLiteral("串口"));
    QVERIFY(ports);
    // The port list shows the serial ports the system enumerates; a pseudo-terminal is never
    // among them, so it is added as the entry a plugged-in modem would get, then picked.
    ports->addItem(device.slavePath(), QIcon(), device.slavePath());
    QVERIFY(WorkspaceWidgetTest::chooseComboItem(ports, ports->count() - 1));
    QCOMPARE(ports->currentText(), device.slavePath());
    // The button is found by the tool tip it has before connecting; afterwards it shows the
    // disconnect tool tip.
    QAbstractButton *connect = buttonWithToolTip(m_homePage, QStringLiteral("连接"));
    QVERIFY(connect);
    QTest::mouseClick(connect, Qt::LeftButton);

    // Identification finishes asynchronously after the click, so the wait lasts up to the hang
    // guard.
    QTRY_VERIFY_WITH_TIMEOUT(m_homePage->onlineDeviceIdentity().valid, VELMORIX_HANG_GUARD_MS);
    QCOMPARE(m_homePage->onlineDeviceIdentity().deviceId, device.deviceId);
    QCOMPARE(connect->toolTip(), QStringLiteral("断开"));
    // Exactly one label may carry the protocol revision suffix, so a duplicated identity line
    // would fail here.
    QTRY_VERIFY(labelTexts(m_homePage).filter(QRegularExpression(QStringLiteral(" · HART 7$"))).size() == 1);
    QVERIFY(!labelTexts(m_homePage).filter(QRegularExpression(QStringLiteral("^CMD 0 · "))).isEmpty());

    const MonitorTest::PanelParts trace(m_homePage->findChild<HartMonitorPanel *>());
    QVERIFY(trace.complete());
    QTRY_VERIFY(traceRows(trace).contains(QStringLiteral("RX CMD 0")));
    // Each request must appear in the trace before its answer.
    QVERIFY(traceRows(trace).indexOf(QStringLiteral("TX CMD 0")) < traceRows(trace).indexOf(QStringLiteral("RX CMD 0")));
    QVERIFY(trace.log->toPlainText().contains(QStringLiteral("已连接 %1").arg(device.slavePath())));
    QTRY_VERIFY(trace.log->toPlainText().contains(QStringLiteral("扫描结束。")));
    snapshot(QStringLiteral("2-connect"));
    docsPicture(m_window.get(), QStringLiteral("connect"));
}

// 3. Command 3 is polled; the live values and the plot follow.
void TestJourney::pollAndPlot()
{
    QVERIFY(m_homePage && m_homePage->onlineDeviceIdentity().valid);
    auto *interval = childWithPlaceholder<FluentQt::LineEdit>(m_homePage, QStringLiteral("间隔"));
    QVERIFY(interval);
    retype(interval, QStringLiteral("250"));
    QCOMPARE(interval->text(), QStringLiteral("250"));
    auto *plot = m_homePage->findChild<FluentQt::RealtimePlotWidget *>();
    QVERIFY(plot);
    // The baseline keeps samples plotted earlier out of the count.
    const int samplesBefore = plot->sampleCount();

    QAbstractButton *poll = buttonWithToolTip(m_homePage, QStringLiteral("开始轮询"));
    QVERIFY(poll);
    QTest::mouseClick(poll, Qt::LeftButton);
    QCOMPARE(poll->toolTip(), QStringLiteral("停止轮询"));
    // Three ticks, each followed by its poll (command 3 is never answered late).
    const qint64 pollMs = 250 + HartTransactionWait::longestMs(PagesTest::requestOptions(m_homePage), false);
    QTRY_VERIFY_WITH_TIMEOUT(plot->sampleCount() >= samplesBefore + 3, HartTransactionWait::hangGuardMs(3 * pollMs));
    // At least four series: the device's dynamic values each get a curve of their own.
    QVERIFY(plot->seriesCount() >= 4);
    QVERIFY(commandsReceived(*m_line).count(3) >= 3);
    // The values come from the scripted device's command 3 answer, formatted with the units that
    // hartUnitText produces for its unit codes.
    QTRY_VERIFY(labelTexts(m_homePage).contains(QStringLiteral("21.500 %1").arg(hartUnitText(32))));
    QVERIFY(labelTexts(m_homePage).contains(QStringLiteral("50.000 %1").arg(hartUnitText(57))));

    // Stopped polling sends nothing more: the next steps compare the exact requests. (Stopped
    // before the screenshots too: grabbing both themes holds the event loop longer than a
    // response time-out.)
    QTest::mouseClick(poll, Qt::LeftButton);
    QCOMPARE(poll->toolTip(), QStringLiteral("开始轮询"));

    QAbstractButton *showPlot = buttonWithToolTip(m_homePage, QStringLiteral("查看实时曲线"));
    QVERIFY(showPlot);
    QTest::mouseClick(showPlot, Qt::LeftButton);
    // Opening the plot moves it into a window of its own, and that window is what gets shown and
    // captured.
    QWidget *dialog = plot->window();
    QVERIFY(dialog != m_window.get());
    QTRY_VERIFY(dialog->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(dialog, VELMORIX_HANG_GUARD_MS));
    QVERIFY(plot->sampleCount() >= samplesBefore + 3);
    WidgetPaintCheck::saveThemeSnapshots(dialog, QStringLiteral("journey-3-plot"));
    snapshot(QStringLiteral("3-poll"));
    docsPicture(m_window.get(), QStringLiteral("live-values"));
    dialog->close();
}

// 4. A message write is confirmed and verified by its read-back; a read-back that differs
// leaves it unverified.
void TestJourney::guardedWrite()
{
    QVERIFY(m_homePage && m_homePage->onlineDeviceIdentity().valid);
    auto *basic = openSettingsSection<BasicParametersPage>(QStringLiteral("basic"));
    QVERIFY(basic);
    auto *message = basic->findChild<QLineEdit *>(QStringLiteral("messageEdit"));
    QAbstractButton *write = InstrumentPageBench::button(basic, QStringLiteral("写入 17"));
    QVERIFY(message && write);

    // Clearing the requests lets the check below see only this write and its read-back.
    m_line->requests.clear();
    {
        PagesTest::DialogScript script;
        // The handler answers the confirmation box with Yes; without it the modal box would block
        // the click.
        script.clickButton(QMessageBox::Yes);
        retype(message, QStringLiteral("journey check"));
        QTest::mouseClick(write, Qt::LeftButton);
        QTRY_VERIFY(script.finished());
        QCOMPARE(script.seen.value(0).title, QStringLiteral("确认 HART 写入"));
        QTRY_COMPARE(settingsLevel(), FluentQt::InfoLevel::Success);
    }
    // The write and its read-back went out back to back under the lease, nothing in between.
    QCOMPARE(commandsReceived(*m_line), (QList<int>{17, 12}));
    // The device stores the text packed into 24 bytes and in upper case, and the edit is refreshed
    // from the read-back, so it shows the upper-case form too.
    QCOMPARE(m_line->device.storedValue(12), packHartAscii(QStringLiteral("JOURNEY CHECK"), 24));
    QCOMPARE(message->text(), QStringLiteral("JOURNEY CHECK"));
    QVERIFY(settingsHistory().contains(QStringLiteral("TX VERIFY CMD 12 · 写后回读 CMD 12")));
    snapshot(QStringLiteral("4-write-verified"));
    docsPicture(m_window.get(), QStringLiteral("guarded-write"));

    // Now the device reports another message than the one written.
    m_line->scriptOk(12, packHartAscii(QStringLiteral("SOMETHING ELSE"), 24));
    {
        PagesTest::DialogScript script;
        script.clickButton(QMessageBox::Yes);
        retype(message, QStringLiteral("second visit"));
        QTest::mouseClick(write, Qt::LeftButton);
        QTRY_VERIFY(script.finished());
        QTRY_COMPARE(settingsLevel(), FluentQt::InfoLevel::Error);
    }
    // A mismatched read-back is reported as an error with the read-back failure prefix, even
    // though the write itself was accepted.
    QVERIFY2(settingsStatus().startsWith(QStringLiteral("写后回读失败：")), qPrintable(settingsStatus()));
    snapshot(QStringLiteral("4-write-not-verified"));
}

// 5. The fixed current is set and left again, each confirmed with the typed code.
void TestJourney::calibration()
{
    QVERIFY(m_homePage && m_homePage->onlineDeviceIdentity().valid);
    auto *page = openSettingsSection<CalibrationPage>(QStringLiteral("calibration"));
    QVERIFY(page);
    auto *preset = page->findChild<FluentQt::ComboBox *>(QStringLiteral("presetCurrentCombo"));
    // The preset is picked by its item data, not by its shown text.
    QVERIFY(WorkspaceWidgetTest::chooseComboItem(preset, preset->findData(QStringLiteral("12.000"))));

    struct Step
    {
        QString button;
        QByteArray payload;
        QString operation;
    };
    // For each button, the exact four data bytes that command 40 must carry and the operation text
    // expected in the history.
    const QList<Step> steps{{QStringLiteral("设置固定输出"), QByteArray::fromHex("41400000"), QStringLiteral("固定输出 12.000 mA")},
                            {QStringLiteral("退出固定电流模式"), QByteArray::fromHex("00000000"), QStringLiteral("退出固定电流模式")}};
    for (const Step &step : steps) {
        m_line->requests.clear();
        PagesTest::DialogScript script;
        typeShownCode(script);
        QTest::mouseClick(InstrumentPageBench::button(page, step.button), Qt::LeftButton);
        QTRY_VERIFY(script.finished());
        QCOMPARE(script.seen.value(0).title, QStringLiteral("高风险 HART 操作"));
        // The confirmation code shown is the same for both operations.
        QVERIFY(script.seen.value(0).text.contains(QStringLiteral("请输入确认码 CMD40-0C1D2E：")));
        QTRY_COMPARE(settingsStatus(), QStringLiteral("CMD 40 已执行；该高风险操作不存在可证明其效果的通用回读。"));
        QCOMPARE(settingsLevel(), FluentQt::InfoLevel::Success);
        // Exactly one command 40 per confirmed step, with no retries.
        QCOMPARE(m_line->requestsOf(40).size(), 1);
        QCOMPARE(m_line->requestsOf(40).first().data.toHex(), step.payload.toHex());
        QVERIFY(settingsHistory().contains(QStringLiteral("TX CMD 40 · %1").arg(step.operation)));
        // Only the step that sets the output is captured, since the exit step has the all-zero
        // payload.
        if (step.payload != QByteArray(4, '\0'))
            snapshot(QStringLiteral("5-calibration"));
    }
}

// 6. A DD package of this device is imported; its workspace binds the device, reads a menu,
// writes a variable with read-back and runs a METHOD.
void TestJourney::ddWorkspace()
{
    QVERIFY(m_homePage && m_homePage->onlineDeviceIdentity().valid);
    const QString source = m_work.filePath(QStringLiteral("dd-source"));
    // The DD file is written under a nested folder path and zipped into an archive, the form a
    // user adds.
    QVERIFY(DdDevicePageTestDd::writer().writeTo(source + QStringLiteral("/6042/e2a7/0301.fm8")));
    const QString zip = m_work.filePath(QStringLiteral("journey-device.zip"));
    QString error;
    QVERIFY2(DdTestFiles::zipDirectory(source, zip, &error), qPrintable(error));
    // The id is known before the import, so the route "dd-<id>" that the window switches to can be
    // checked.
    m_ddId = ddPackageIdOfFile(zip, &error);
    QVERIFY2(!m_ddId.isEmpty(), qPrintable(error));
    const QString ddRoute = QStringLiteral("dd-") + m_ddId;

    QVERIFY(navigate(QStringLiteral("dd-root")));
    // Answers the file dialog with the zip path and records its caption.
    MonitorTest::DialogAnswerer chooser(zip);
    QSignalSpy imported(m_window.get(), &MainWindow::ddImportFinished);
    QTest::mouseClick(m_window->findChild<QAbstractButton *>(QStringLiteral("ddAddPackageButton")), Qt::LeftButton);
    QCOMPARE(chooser.dialogCaption, QStringLiteral("添加 DD 压缩包"));
    // The import runs off the GUI thread; the signal arrives once it has finished.
    QTRY_COMPARE(imported.count(), 1);
    QVERIFY2(MainWindowTestAccess::status(*m_window).startsWith(QStringLiteral("已添加专用设备：")),
             qPrintable(MainWindowTestAccess::status(*m_window)));
    QCOMPARE(MainWindowTestAccess::library(*m_window).size(), 1);
    QCOMPARE(route(), ddRoute);

    auto *lazy = dynamic_cast<LazyDdWorkspacePage *>(m_window->navigationInterface()->widget(ddRoute));
    QVERIFY(lazy);
    // The workspace is built lazily after the route is entered, and loading the full DD takes
    // longer than one guard period.
    QTRY_VERIFY_WITH_TIMEOUT(lazy->property("ddWorkspaceLoaded").toBool(), 4 * VELMORIX_HANG_GUARD_MS);
    DdDevicePage &page = *lazy->workspaceWidget();
    QVERIFY2(page.loadError().isEmpty(), qPrintable(page.loadError()));
    QTRY_VERIFY(page.isVisible());
    QTRY_VERIFY(Access::badge(page)->text().startsWith(QStringLiteral("DD 身份匹配 · ")));

    // The identity menu as a form; one click reads its values.
    QVERIFY(Access::clickItem(page, Access::objectItem(page, QStringLiteral("menu"), QStringLiteral("identity_menu"))));
    // The form may be rebuilt after a read, so a guarded pointer is kept and looked up again
    // below.
    QPointer<DdMenuFormWidget> form = page.findChild<DdMenuFormWidget *>();
    QTRY_VERIFY(form && !WorkspaceWidgetTest::buttonsWithText(form, QStringLiteral("一键读取")).isEmpty());
    QTest::mouseClick(WorkspaceWidgetTest::buttonsWithText(form, QStringLiteral("一键读取")).first(), Qt::LeftButton);
    QTRY_VERIFY2(Access::log(page).contains(QStringLiteral("一键读取完成：完成 1/1 条命令。")), qPrintable(Access::log(page)));
    // The tag the device holds, unpacked from its command 13 value, is what the tag row must show
    // after reading.
    const QString tag = unpackHartAscii(m_line->device.storedValue(13), 0, 6);
    QVERIFY(!tag.isEmpty());
    QTRY_VERIFY(form = page.findChild<DdMenuFormWidget *>());
    QTRY_VERIFY(WorkspaceWidgetTest::rowCard(form, QStringLiteral("tag"))
                && labelTexts(WorkspaceWidgetTest::rowCard(form, QStringLiteral("tag"))).contains(QStringLiteral("当前：%1").arg(tag)));
    snapshot(QStringLiteral("6-dd-menu"));
    WidgetPaintCheck::saveThemeSnapshots(form->window(), QStringLiteral("journey-6-dd-menu-form"));

    // The METHOD of the menu runs to its end; it only reads, so nothing asks for confirmation.
    {
        const QList<QAbstractButton *> runs = WorkspaceWidgetTest::buttonsWithText(form, QStringLiteral("运行方法"));
        QVERIFY(!runs.isEmpty());
        QAbstractButton *run = nullptr;
        // Several methods can sit on one menu; the button whose row labels name
        // read_identity_method is the one taken.
        for (QAbstractButton *button : runs) {
            if (labelTexts(button->parentWidget()).join(u' ').contains(QStringLiteral("read_identity_method")))
                run = button;
        }
        QVERIFY(run);
        m_line->requests.clear();
        QTest::mouseClick(run, Qt::LeftButton);
        QTRY_VERIFY2(Access::log(page).contains(QStringLiteral("方法 read_identity_method 执行完成")),
                     qPrintable(Access::log(page)));
        // Once the method ends, its lease on the line is released back to 0.
        QTRY_COMPARE(Access::lease(page), quint64(0));
        // A method that only reads sends nothing but command 13.
        QCOMPARE(commandsReceived(*m_line), QList<int>{13});
    }

    // The message of the info menu is written through its row and read back.
    QVERIFY(Access::clickItem(page, Access::objectItem(page, QStringLiteral("menu"), QStringLiteral("info_menu"))));
    QTRY_VERIFY((form = page.findChild<DdMenuFormWidget *>()) && WorkspaceWidgetTest::rowCard(form, QStringLiteral("message")));
    QWidget *row = WorkspaceWidgetTest::rowCard(form, QStringLiteral("message"));
    auto *editor = row->findChild<QLineEdit *>();
    QVERIFY(editor);
    retype(editor, QStringLiteral("DD WRITE OK"));
    m_line->requests.clear();
    {
        PagesTest::DialogScript script;
        // The DD workspace's confirmation is answered by its button text, not by a standard
        // button.
        script.clickText(QStringLiteral("确认执行"));
        QTest::mouseClick(WorkspaceWidgetTest::buttonsWithText(row, QStringLiteral("写入")).value(0), Qt::LeftButton);
        QTRY_VERIFY(script.finished());
        QCOMPARE(script.seen.value(0).title, QStringLiteral("确认 HART 写入"));
    }
    QTRY_VERIFY2(Access::log(page).contains(QStringLiteral("独立回读与写入值一致")), qPrintable(Access::log(page)));
    // The same write-then-read-back pair as on the settings page, now driven by the DD form.
    QCOMPARE(commandsReceived(*m_line), (QList<int>{17, 12}));
    QCOMPARE(m_line->device.storedValue(12), packHartAscii(QStringLiteral("DD WRITE OK"), 24));
    QTRY_VERIFY((row = WorkspaceWidgetTest::rowCard(form, QStringLiteral("message")))
                && labelTexts(row).contains(QStringLiteral("当前：DD WRITE OK")));
    snapshot(QStringLiteral("6-dd-workspace"));
    WidgetPaintCheck::saveThemeSnapshots(form->window(), QStringLiteral("journey-6-dd-write-form"));
    docsPicture(form->window(), QStringLiteral("dd-menu-form"));
}

// 7. The home page's trace is exported as CSV and JSON and read back.
void TestJourney::traceExport()
{
    QVERIFY(m_homePage);
    QVERIFY(navigate(QStringLiteral("home")));
    const MonitorTest::PanelParts trace(m_homePage->findChild<HartMonitorPanel *>());
    QVERIFY(trace.complete());
    const QStringList rows = traceRows(trace);
    // Commands from every earlier step must still be in the home trace, which the exports are
    // compared against.
    for (const QString &expected : {QStringLiteral("TX CMD 0"), QStringLiteral("RX CMD 3"), QStringLiteral("TX CMD 17"),
                                    QStringLiteral("RX CMD 12"), QStringLiteral("TX CMD 40")})
        QVERIFY2(rows.contains(expected), qPrintable(expected));
    snapshot(QStringLiteral("7-trace"));
    docsPicture(m_window.get(), QStringLiteral("trace"));

    for (const QString &name : {QStringLiteral("trace.csv"), QStringLiteral("trace.json")}) {
        const QString path = m_work.filePath(name);
        // Answers the save dialog with this path and records the message box shown when the export
        // is done.
        MonitorTest::DialogAnswerer answerer(path);
        QTest::mouseClick(trace.exportButton, Qt::LeftButton);
        QCOMPARE(answerer.boxTitle, QStringLiteral("导出完成"));
        QCOMPARE(answerer.boxText, QStringLiteral("已导出 %1 条 Trace 记录。\n%2").arg(rows.size()).arg(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray content = file.readAll();
        QStringList exported;
        if (name.endsWith(QLatin1String(".csv"))) {
            // The CSV starts with a UTF-8 byte order mark and uses CRLF line ends; the mark is cut
            // before splitting.
            QVERIFY(content.startsWith("\xEF\xBB\xBF"));
            const QStringList lines = QString::fromUtf8(content.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
            QCOMPARE(lines.value(0), QStringLiteral("时间,方向,事务ID,地址,CMD,原始Hex,数据,结果,校验,问题,详情"));
            // Quoted fields may hold line breaks of their own: count records by their time stamp.
            for (const QString &line : lines.mid(1)) {
                // Captures the second and fifth quoted fields, direction and command, from lines
                // that start with a time stamp.
                static const QRegularExpression record(QStringLiteral("^\"\\d{4}-\\d\\d-\\d\\d [\\d:.]+\",\"([^\"]*)\",\"[^\"]*\",\"[^\"]*\",\"([^\"]*)\""));
                const QRegularExpressionMatch match = record.match(line);
                if (match.hasMatch())
                    exported.append(QStringLiteral("%1 CMD %2").arg(match.captured(1), match.captured(2)));
            }
        } else {
            QJsonParseError parseError;
            const QJsonDocument document = QJsonDocument::fromJson(content, &parseError);
            QVERIFY2(parseError.error == QJsonParseError::NoError, qPrintable(parseError.errorString()));
            // Accepts either a bare array or an object with an "entries" array.
            const QJsonArray entries = document.isArray() ? document.array() : document.object().value(QStringLiteral("entries")).toArray();
            for (const QJsonValue &entry : entries) {
                exported.append(QStringLiteral("%1 CMD %2").arg(entry[QStringLiteral("direction")].toString(),
                                                                entry[QStringLiteral("command")].toString()));
            }
        }
        // The exports write "--" where the table shows -1 for a missing command number, so the two
        // are aligned before comparing.
        for (QString &row : exported)
            row.replace(QStringLiteral("CMD --"), QStringLiteral("CMD -1"));
        QCOMPARE(exported, rows);
    }
}

// 8. The update page finds a newer release on the feed, downloads and verifies it; the
// installer cannot start here.
void TestJourney::softwareUpdate()
{
    QVERIFY(m_window);
    const QString feedPath = QStringLiteral("/journey/latest.json");
    m_server.setRoute(feedPath, {200, m_server.feedDocument(kNewVersion, QStringLiteral("linux"), m_arch, m_package), {}, true, -1, false});
    const QString name = QStringLiteral("VelmorixStudio-%1-linux-%2.zip").arg(kNewVersion, m_arch);
    // The archive is served under the name the page builds from version, platform and
    // architecture.
    m_server.setRoute(QStringLiteral("/pkg/") + name, {200, m_package, {}, true, -1, false});
    auto *page = m_window->findChild<SoftwareUpdatePage *>();
    QVERIFY(page);
    // Points the page at the local TLS server instead of its built-in feed.
    SoftwareUpdatePageTestAccess::setFeedUrl(*page, m_server.url(feedPath));

    QVERIFY(navigate(QStringLiteral("software-update")));
    auto *status = page->findChild<FluentQt::SettingCard *>(QStringLiteral("updateStatusCard"));
    auto *check = page->findChild<QPushButton *>(QStringLiteral("updateCheckButton"));
    auto *download = page->findChild<QPushButton *>(QStringLiteral("updateDownloadButton"));
    QVERIFY(status && check && download);
    // The check at start-up is off in this profile, so nothing is fetched until the button is
    // clicked.
    QCOMPARE(status->content(), QStringLiteral("启动时检查已关闭"));
    QTest::mouseClick(check, Qt::LeftButton);
    QTRY_COMPARE(status->content(), QStringLiteral("发现新版本 v%1").arg(kNewVersion));
    QVERIFY(download->isVisible());
    snapshot(QStringLiteral("8-update"));

    // No sh on the search path: the helper cannot start, so this program is never replaced.
    QTemporaryDir emptyPath;
    const QByteArray savedPath = qgetenv("PATH");
    // With an empty PATH the helper shell cannot be found, so the launch fails and the running
    // program is never replaced. The download and the failed launch finish inside the click, so
    // PATH is restored right after it.
    qputenv("PATH", emptyPath.path().toLocal8Bit());
    QTest::mouseClick(download, Qt::LeftButton);
    qputenv("PATH", savedPath);
    QCOMPARE(status->content(), QStringLiteral("无法启动 Windows 更新辅助程序。"));
    // After the failure the download button stays enabled for another try.
    QVERIFY(download->isEnabled());
    // The failed launch leaves no helper script or log in the temporary folder.
    QCOMPARE(QDir(m_tmp.path()).entryList({QStringLiteral("VelmorixStudio-update-*")}, QDir::AllEntries), QStringList());
    // The verified download is kept under the cache location at updates/v<version>/<archive name>.
    QFile cached(QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
                     .filePath(QStringLiteral("updates/v%1/").arg(kNewVersion) + name));
    QVERIFY(cached.open(QIODevice::ReadOnly));
    QCOMPARE(QCryptographicHash::hash(cached.readAll(), QCryptographicHash::Sha256),
             QCryptographicHash::hash(m_package, QCryptographicHash::Sha256));
}

// 9. A second start on the same settings restores the DD device; its workspace is built only
// when entered.
void TestJourney::restart()
{
    QVERIFY(!m_ddId.isEmpty());
    const QString ddRoute = QStringLiteral("dd-") + m_ddId;
    // Cleared before the old window is destroyed, so no step uses a pointer into it.
    m_homePage = nullptr;
    m_window.reset();
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get(), VELMORIX_HANG_GUARD_MS));
    QCOMPARE(route(), QStringLiteral("home"));
    // On start-up the DD device is restored from its saved metadata alone.
    QCOMPARE(MainWindowTestAccess::status(*m_window),
             QStringLiteral("已从元数据恢复 1 个专用设备；进入工作区时再加载完整 DD。"));
    auto *lazy = dynamic_cast<LazyDdWorkspacePage *>(m_window->navigationInterface()->widget(ddRoute));
    QVERIFY(lazy);
    // The workspace stays unbuilt until its route is entered.
    QCOMPARE(lazy->property("ddWorkspaceLoaded").toBool(), false);
    QVERIFY(!lazy->workspaceWidget());

    QVERIFY(navigate(ddRoute));
    QTRY_VERIFY_WITH_TIMEOUT(lazy->property("ddWorkspaceLoaded").toBool(), 4 * VELMORIX_HANG_GUARD_MS);
    QVERIFY(lazy->workspaceWidget()->loadError().isEmpty());
    QCOMPARE(MainWindowTestAccess::caption(*m_window)->text(), lazy->windowTitle());
    // The new window has not connected to the device, so the workspace reports that the shared
    // session is not connected.
    QCOMPARE(Access::badge(*lazy->workspaceWidget())->text(), QStringLiteral("共享会话未连接"));
    snapshot(QStringLiteral("9-restart"));
}

// QTEST_MAIN runs the private slots in declaration order, which the shared state between the steps
// depends on.
QTEST_MAIN(TestJourney)
#include "tst_journey_xvfb.moc"
