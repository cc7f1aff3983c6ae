/*
 * Runs the update feature against a local HTTPS test server: byte-size formatting, the download
 * dialog that fetches a package and checks its size and SHA-256 before committing it to a
 * versioned cache folder, and the settings page that fetches the feed, decides whether this
 * platform has a newer package, and hands it on to download and install. initTestCase moves HOME,
 * TMPDIR and the standard paths into temporary folders and builds one 300 KB pseudo-random
 * package. packageAsset and feedFor both derive from that package, so the sizes and hashes they
 * announce always match what the routes serve. Most tests register routes under their own paths,
 * so their request counts stay apart; tests that share the package path compare against a count
 * taken beforehand. The last group writes an update log into a state folder and checks how
 * completions and failures appear, both as info bars and as a status line that is elided with a
 * tooltip when it is too long.
 */
#include "app/settingsfile.h"
#include "app/softwareupdatepage.h"
#include "app/updatedownloaddialog.h"
#include "fluentqt/extra/settingcard.h"
#include "fluentqt/extra/switchsettingcard.h"
#include "fluentqt/widgets/bodylabel.h"
#include "fluentqt/widgets/captionlabel.h"
#include "fluentqt/widgets/infobar.h"
#include "fluentqt/widgets/progressbar.h"
#include "fluentqt/widgets/switchbutton.h"
#include "fluentqt/widgets/switchindicator.h"
#include "tests/app/softwareupdatepagetestaccess.h"
#include "tests/app/tlstestserver.h"
#include "tests/fluentqt/widgetpaintcheck.h"
#include "update/updatefeed.h"
#include "update/updatemanifest.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

// The update check against a real HTTPS feed, the verified package download and the hand-over
// to the installer, as far as it can run without replacing this test program.
class TestSoftwareUpdate : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs these slots in the order declared, after initTestCase. Each *_data slot feeds
    // the test of the same name one row at a time. Routes set on the shared server in one slot
    // remain registered for the slots that follow.
    void initTestCase();
    void byteSizes_data();
    void byteSizes();
    void download_data();
    void download();
    void retryAfterFailure();
    void cancelDuringTransfer();
    void missingNetwork();
    void feed_data();
    void feed();
    void feedOnlyOnce();
    void feedTimeout();
    void newCheckForgetsPackage();
    void startupSwitch();
    void cancelFromPage();
    void refusedBeforeDownload();
    void stateFolderRefusedBeforeDownload_data();
    void stateFolderRefusedBeforeDownload();
    void installerNotStarted();
    void mixedUpdateLog_data();
    void mixedUpdateLog();
    void statusElided_data();
    void statusElided();
    void addresses();

private:
    // The URL is path + "/" + file name, so callers register the route under asset.url.path() and
    // not under path itself. Size and hash come from m_package, so serving m_package unchanged
    // passes both checks.
    UpdateAsset packageAsset(const QString &path) const;
    // Tests that download after such a feed register the package itself at "/pkg/" plus the
    // package file name.
    QByteArray feedFor(const QString &version, const QString &os) const;

    // Becomes HOME for the whole run; the cache and settings paths must resolve below it, as
    // addresses and installerNotStarted check.
    QTemporaryDir m_home;
    // Becomes TMPDIR; installerNotStarted requires that no update work entry is left in it.
    QTemporaryDir m_tmp;
    // A single server for all tests; setRoute replaces the answer for one path and requests()
    // counts the hits on that path.
    TlsTestServer m_server;
    // The one package that every asset and feed describes; its size sets every "300.0 KB" text
    // expected below.
    QByteArray m_package;
    // The normalized CPU architecture, placed both in asset file names and in the feeds.
    QString m_arch;
};

namespace {

// Newer than the 0.3.6 set as the application version in initTestCase, so a feed announcing it
// offers an update.
const QString newVersion = QStringLiteral("0.4.0");

// Returns "<missing>" rather than an empty string when no label has that object name, so a renamed
// label fails the comparison instead of matching an expected empty text.
QString labelText(const QWidget *dialog, const char *name)
{
    const auto *label = dialog->findChild<QLabel *>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<missing>");
}

// The whole status: shown in the card, or in its tooltip when the card shows it elided.
QString statusOf(const SoftwareUpdatePage &page)
{
    const auto *card = page.findChild<FluentQt::SettingCard *>(QStringLiteral("updateStatusCard"));
    // The tooltip stays empty while the whole text fits. When the card elides the text, the
    // tooltip carries the full status, so it takes precedence over content().
    const QString whole = card->contentLabel()->toolTip();
    return whole.isEmpty() ? card->content() : whole;
}

// Returns null when the page has no push button with that object name.
QPushButton *button(const QWidget &page, const char *name)
{
    return page.findChild<QPushButton *>(QLatin1String(name));
}

// Files left in the version folder besides the expected ones: temporary files of a cancelled
// save would show here.
QStringList filesIn(const QString &folder)
{
    // QDir::Hidden includes dot-named temporary files, and sorting by name makes the result
    // comparable with an exact expected list.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

void TestSoftwareUpdate::initTestCase()
{
    QVERIFY(m_home.isValid() && m_tmp.isValid());
    // Caches, settings and installer scripts all land in folders of this test.
    qputenv("HOME", m_home.path().toLocal8Bit());
    // Both variables are set before anything resolves a path, so caches, settings and temporary
    // installer files fall inside this test's folders.
    qputenv("TMPDIR", m_tmp.path().toLocal8Bit());
    // Test mode, together with the new HOME, makes QStandardPaths return locations below m_home,
    // as addresses() confirms for the settings file.
    QStandardPaths::setTestModeEnabled(true);
    // Feeds are compared against this version, and it appears in both User-Agent strings checked
    // later.
    QCoreApplication::setApplicationVersion(QStringLiteral("0.3.6"));
    QString error;
    // If the TLS server cannot start, every test is abandoned, with the server's error text as the
    // message.
    QVERIFY2(m_server.start(&error), qPrintable(error));

    // 300 * 1024 = 307200 bytes. That size is divisible by 4, so the quint32 fill below covers
    // every byte.
    m_package.resize(300 * 1024);
    // Fills 307200 / 4 = 76800 words. The fixed seed 7 produces the same package, and so the same
    // SHA-256, on every run.
    QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(m_package.data()), m_package.size() / 4);
    m_arch = normalizeArchitecture(QSysInfo::currentCpuArchitecture());
}

UpdateAsset TestSoftwareUpdate::packageAsset(const QString &path) const
{
    UpdateAsset asset;
    asset.os = QStringLiteral("linux");
    asset.architecture = m_arch;
    asset.packageType = QStringLiteral("zip");
    asset.fileName = QStringLiteral("VelmorixStudio-%1-linux-%2.zip").arg(newVersion, m_arch);
    asset.size = m_package.size();
    // toHex yields lowercase hex digits of the 32-byte digest.
    asset.sha256 = QCryptographicHash::hash(m_package, QCryptographicHash::Sha256).toHex();
    asset.url = m_server.url(path + QLatin1Char('/') + asset.fileName);
    return asset;
}

QByteArray TestSoftwareUpdate::feedFor(const QString &version, const QString &os) const
{
    return m_server.feedDocument(version, os, m_arch, m_package);
}

void TestSoftwareUpdate::byteSizes_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    // Negative values and values up to 1023 stay in bytes without decimals. 1536 / 1024 = 1.5,
    // shown with one decimal.
    QTest::newRow("negative") << qint64(-5) << "-5 B";
    QTest::newRow("1023") << qint64(1023) << "1023 B";
    QTest::newRow("1536") << qint64(1536) << "1.5 KB";
    // 1048575 / 1024 = 1023.999, rounded to one decimal as "1024.0 KB". The unit switches only
    // when the byte count reaches 1048576.
    QTest::newRow("just below MB") << qint64(1048575) << "1024.0 KB";
    QTest::newRow("1 MB") << qint64(1048576) << "1.0 MB";
    // Gigabytes take two decimals. The 4 GiB row, 4294967296, needs the qint64 range.
    QTest::newRow("1 GB") << qint64(1073741824) << "1.00 GB";
    QTest::newRow("4 GiB") << Q_INT64_C(4294967296) << "4.00 GB";
}

void TestSoftwareUpdate::byteSizes()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(formatByteSize(bytes), text);
}

void TestSoftwareUpdate::download_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("redirectToHttp");
    // The data tag doubles as a route name, and a row's message decides which half of download()
    // runs.
    QTest::addColumn<QString>("message"); // empty: verified; a trailing "*" compares the start only

    QByteArray changed = m_package;
    // Flipping the low bit of the middle byte keeps the size exact, so only the SHA-256 comparison
    // can reject this body.
    changed[changed.size() / 2] = char(changed.at(changed.size() / 2) ^ 0x01);
    QTest::newRow("exact") << 200 << m_package << false << QString();
    // 4096 bytes beyond the manifest size must be refused as too large.
    QTest::newRow("oversize") << 200 << m_package + QByteArray(4096, 'x') << false
                              << QStringLiteral("服务器返回的安装包大小超过更新清单。");
    // 307200 - 1000 = 306200 bytes; 306200 / 1024 = 299.02, shown as "299.0 KB" against the
    // expected 300.0 KB.
    QTest::newRow("short") << 200 << m_package.left(m_package.size() - 1000) << false
                           << QStringLiteral("下载不完整：应为 300.0 KB，实际为 299.0 KB。");
    QTest::newRow("one byte changed") << 200 << changed << false
                                      << QStringLiteral("SHA-256 校验失败，安装包可能已损坏或被替换。");
    // A 2xx status other than 200, with a correct body, still fails, and its message starts with
    // "HTTP 203".
    QTest::newRow("status 203") << 203 << m_package << false << QStringLiteral("下载失败：HTTP 203*");
    QTest::newRow("not found") << 404 << QByteArray("gone") << false << QStringLiteral("下载失败：*");
    // A redirect to plain http on the same server; the check at the end requires that the plain
    // path was never requested.
    QTest::newRow("redirect to http") << 302 << QByteArray() << true << QStringLiteral("下载失败：*");
}

void TestSoftwareUpdate::download()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, redirectToHttp);
    QFETCH(QString, message);

    // The data tag, with spaces turned into dashes, gives every row its own path and so its own
    // request counter.
    const QString route = QStringLiteral("/dl/") + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-');
    const UpdateAsset asset = packageAsset(route);
    const QString plainPath = route + QStringLiteral("/plain");
    TlsTestServer::Route answer{status, body, {}, true, -1, false};
    // Only the redirect row sets a Location; every other row answers directly with status and
    // body.
    if (redirectToHttp)
        answer.location = m_server.url(plainPath, QStringLiteral("http")).toEncoded();
    m_server.setRoute(asset.url.path(), answer);

    QTemporaryDir cache;
    // The dialog keeps packages under updates/v<version> inside the cache path it receives; the
    // success branch checks that downloadedFilePath() is exactly target.
    const QString folder = QDir(cache.path()).filePath(QStringLiteral("updates/v0.4.0"));
    const QString target = QDir(folder).filePath(asset.fileName);
    // A package of an earlier run stays until a new one is verified.
    QVERIFY(QDir().mkpath(folder));
    QFile earlier(target);
    QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("earlier") == 7);
    earlier.close();

    QNetworkAccessManager network;
    QWidget window;
    window.resize(800, 600);
    window.show();
    // Before open(), the texts must already show a connecting state and "0 B / 300.0 KB", with the
    // total taken from asset.size.
    UpdateDownloadDialog dialog(newVersion, asset, &network, &window, cache.path());
    QCOMPARE(labelText(&dialog, "updateDownloadStatusLabel"), QStringLiteral("正在连接下载服务器…"));
    QCOMPARE(labelText(&dialog, "updateDownloadDetailLabel"), QStringLiteral("0 B / 300.0 KB"));
    // The yes button stays disabled while the transfer runs; only a failure enables it, as
    // "retry".
    QVERIFY(!dialog.yesButton()->isEnabled());
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    dialog.open();
    // Open the dialog and require a minimum widget width.
    QVERIFY(dialog.widget()->width() >= 480);

    auto *bar = dialog.findChild<FluentQt::ProgressBar *>(QStringLiteral("updateDownloadProgressBar"));
    QVERIFY(bar);
    // An empty message marks a row expected to download and verify successfully.
    if (message.isEmpty()) {
        QTRY_COMPARE(labelText(&dialog, "updateDownloadStatusLabel"),
                     QStringLiteral("下载与 SHA-256 校验完成，正在启动安装…"));
        // Once verified, cancel is disabled and the yes button reads as starting, because the
        // installer hand-over follows at once.
        QVERIFY(!dialog.cancelButton()->isEnabled());
        QCOMPARE(dialog.yesButton()->text(), QStringLiteral("正在启动…"));
        // The bar counts in thousandths: a finished download shows 1000, and half the package
        // shows 500 in cancelDuringTransfer.
        QCOMPARE(bar->value(), 1000);
        QCOMPARE(labelText(&dialog, "updateDownloadDetailLabel"), asset.fileName + QStringLiteral(" · 300.0 KB"));
        // The dialog accepts itself after verification; nothing here clicks a button.
        QVERIFY(accepted.wait(VELMORIX_HANG_GUARD_MS));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.downloadedFilePath(), target);
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The committed file holds the full package, replacing the seeded content.
        QCOMPARE(file.readAll(), m_package);
    } else {
        // Waiting for the retry label signals that the failure has been handled.
        QTRY_COMPARE(dialog.yesButton()->text(), QStringLiteral("重试"));
        const QString shown = labelText(&dialog, "updateDownloadStatusLabel");
        // With a trailing "*", the shown text must start with everything before the star and be
        // longer than that prefix. For example, "下载失败：*" requires some detail after the colon.
        if (message.endsWith(QLatin1Char('*')))
            QVERIFY2(shown.startsWith(message.chopped(1)) && shown.size() > message.size() - 1, qPrintable(shown));
        else
            QCOMPARE(shown, message);
        QVERIFY(dialog.yesButton()->isEnabled());
        QVERIFY(dialog.cancelButton()->isEnabled());
        // The bar switches to its error look, and the buttons stay live for retry or cancel.
        QVERIFY(bar->isError());
        QCOMPARE(labelText(&dialog, "updateDownloadDetailLabel"), QStringLiteral("未安装任何更新，可检查网络后重试。"));
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The earlier package is untouched: a failed transfer never overwrites a committed file.
        QCOMPARE(file.readAll(), QByteArray("earlier"));
        QVERIFY(accepted.isEmpty());
        // Snapshots are saved for this one failure row only, so a single failure image per theme
        // results.
        if (status == 203)
            WidgetPaintCheck::saveThemeSnapshots(&dialog, QStringLiteral("update-download-failed"));
    }
    // Exactly the package file is left in the folder in both branches, with no temporary or
    // partial files beside it.
    QCOMPARE(filesIn(folder), QStringList{asset.fileName});
    // The plain-http path is never contacted, not even by the redirect row.
    QCOMPARE(m_server.requests(plainPath), 0);
    // Package downloads add an "updater" suffix to the User-Agent; feed() expects the feed request
    // without it.
    QCOMPARE(m_server.lastUserAgent(), QByteArray("VelmorixStudio/0.3.6 updater"));
}

void TestSoftwareUpdate::retryAfterFailure()
{
    const UpdateAsset asset = packageAsset(QStringLiteral("/retry"));
    // The first answer carries the full, correct package but status 203, so the attempt fails even
    // though every byte arrived.
    m_server.setRoute(asset.url.path(), {203, m_package, {}, true, -1, false});
    QTemporaryDir cache;
    QNetworkAccessManager network;
    QWidget window;
    window.show();
    UpdateDownloadDialog dialog(newVersion, asset, &network, &window, cache.path());
    QSignalSpy accepted(&dialog, &QDialog::accepted);
    dialog.open();
    QTRY_COMPARE(dialog.yesButton()->text(), QStringLiteral("重试"));

    // The second transfer starts from zero: the bytes of the first must not count.
    m_server.setRoute(asset.url.path(), {200, m_package, {}, true, -1, false});
    // Clicks the button that now reads as retry, starting a second transfer.
    QTest::mouseClick(dialog.yesButton(), Qt::LeftButton);
    QVERIFY(accepted.wait(VELMORIX_HANG_GUARD_MS));
    QFile file(dialog.downloadedFilePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file equals the package exactly, so the 307200 bytes of the failed attempt were neither
    // appended nor counted.
    QCOMPARE(file.readAll(), m_package);
    // One request per attempt: the failed one and the retry.
    QCOMPARE(m_server.requests(asset.url.path()), 2);
}

void TestSoftwareUpdate::cancelDuringTransfer()
{
    const UpdateAsset asset = packageAsset(QStringLiteral("/stall"));
    // Half the package arrives, then the server goes quiet.
    m_server.setRoute(asset.url.path(), {200, m_package.left(m_package.size() / 2), {}, true, m_package.size(), true});
    QTemporaryDir cache;
    QNetworkAccessManager network;
    QWidget window;
    window.show();
    UpdateDownloadDialog dialog(newVersion, asset, &network, &window, cache.path());
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    dialog.open();
    auto *bar = dialog.findChild<FluentQt::ProgressBar *>(QStringLiteral("updateDownloadProgressBar"));
    // Half the package, 153600 bytes, is served before the server stalls; that gives 500 of 1000
    // on the bar and the 50% status.
    QTRY_COMPARE(bar->value(), 500);
    QCOMPARE(labelText(&dialog, "updateDownloadStatusLabel"), QStringLiteral("正在下载… 50%"));
    // The detail text starts with transferred and total sizes; only this prefix is compared.
    QVERIFY(labelText(&dialog, "updateDownloadDetailLabel").startsWith(QStringLiteral("150.0 KB / 300.0 KB · ")));
    // The folder is taken from the path the dialog would commit to, so the emptiness check below
    // inspects the right place.
    const QString folder = QFileInfo(dialog.downloadedFilePath()).absolutePath();
    QVERIFY(!QFile::exists(dialog.downloadedFilePath())); // only a commit names the file

    // The one live control of the running download has the keyboard: Space cancels.
    QTRY_VERIFY(dialog.isActiveWindow());
    // The cancel button holds focus, so the key press reaches it.
    QCOMPARE(QApplication::focusWidget(), dialog.cancelButton());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(rejected.wait(VELMORIX_HANG_GUARD_MS));
    // After cancelling, the folder holds nothing: the partial data was not kept.
    QCOMPARE(filesIn(folder), QStringList());
    // A late finish of the aborted reply changes nothing.
    QTest::qWait(0);
    // The status still shows the last progress text after events have been processed.
    QCOMPARE(labelText(&dialog, "updateDownloadStatusLabel"), QStringLiteral("正在下载… 50%"));
}

void TestSoftwareUpdate::missingNetwork()
{
    QTemporaryDir cache;
    auto *network = new QNetworkAccessManager;
    QWidget window;
    window.show();
    UpdateDownloadDialog dialog(newVersion, packageAsset(QStringLiteral("/none")), network, &window, cache.path());
    // The manager is deleted after the dialog is built but before it opens; the dialog must report
    // the missing network component and offer a retry.
    delete network;
    dialog.open();
    QTRY_COMPARE(labelText(&dialog, "updateDownloadStatusLabel"), QStringLiteral("网络组件不可用，请重启软件后再试。"));
    QCOMPARE(dialog.yesButton()->text(), QStringLiteral("重试"));
}

void TestSoftwareUpdate::feed_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("announceLength");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("downloadOffered");

    // A valid feed announcing a newer version, padded with 70 KB of spaces. The JSON stays valid,
    // so only a size limit can reject it.
    QByteArray big = feedFor(newVersion, QStringLiteral("linux"));
    big.append(QByteArray(70 * 1024, ' '));
    // A feed for the running version reports that the program is up to date and offers no
    // download.
    QTest::newRow("equal") << 200 << feedFor(QStringLiteral("0.3.6"), QStringLiteral("linux")) << true
                           << QStringLiteral("当前已是最新版本") << false;
    // An older feed version is reported as lower than the running one, naming v0.3.5.
    QTest::newRow("older") << 200 << feedFor(QStringLiteral("0.3.5"), QStringLiteral("linux")) << true
                           << QStringLiteral("当前版本高于可用版本 v0.3.5") << false;
    QTest::newRow("newer") << 200 << feedFor(newVersion, QStringLiteral("linux")) << true
                           << QStringLiteral("发现新版本 v0.4.0") << true;
    // The version is newer but has no linux asset, so the page names the version and still hides
    // the download.
    QTest::newRow("newer for macOS only") << 200 << feedFor(newVersion, QStringLiteral("macos")) << true
                                          << QStringLiteral("发现新版本 v0.4.0，但当前平台暂无安装包") << false;
    // The padded feed must be refused both with its length announced up front and when streamed
    // without one.
    QTest::newRow("70 KB announced") << 200 << big << true
                                     << QStringLiteral("更新信息无效：更新清单为空或超过大小限制") << false;
    QTest::newRow("70 KB streamed") << 200 << big << false
                                    << QStringLiteral("更新信息无效：更新清单为空或超过大小限制") << false;
    QTest::newRow("not json") << 200 << QByteArray("<html>") << true
                              << QStringLiteral("更新信息无效：更新清单不是有效 JSON") << false;
    // Neither a 404 nor a redirect to http shows any feed content, only a generic failure.
    QTest::newRow("404") << 404 << QByteArray("missing") << true << QStringLiteral("检查失败，请稍后重试") << false;
    QTest::newRow("redirect to http") << 302 << QByteArray() << true << QStringLiteral("检查失败，请稍后重试") << false;
}

void TestSoftwareUpdate::feed()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(bool, announceLength);
    QFETCH(QString, expected);
    QFETCH(bool, downloadOffered);

    // The data tag, with dashes for spaces, keeps each row's feed path and request count apart.
    const QString path = QStringLiteral("/feed/%1/latest.json").arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'));
    const QString plainPath = path + QStringLiteral(".plain");
    TlsTestServer::Route route{status, body, {}, announceLength, -1, false};
    if (status == 302)
        route.location = m_server.url(plainPath, QStringLiteral("http")).toEncoded();
    m_server.setRoute(path, route);

    // An empty settings path and no parent; the page talks only to the route set above.
    SoftwareUpdatePage page(m_server.url(path), QString(), nullptr);
    page.show();
    QPushButton *check = button(page, "updateCheckButton");
    QPushButton *download = button(page, "updateDownloadButton");
    // Before any check, the download button is hidden and the status reads as not checked.
    QVERIFY(download->isHidden());
    QCOMPARE(statusOf(page), QStringLiteral("尚未检查"));
    QTest::mouseClick(check, Qt::LeftButton);
    // The checking status and the disabled check button appear synchronously within the click.
    QCOMPARE(statusOf(page), QStringLiteral("正在检查更新…"));
    QVERIFY(!check->isEnabled());
    // The check button comes back once the check has finished, whatever its result.
    QTRY_VERIFY(check->isEnabled());
    QCOMPARE(statusOf(page), expected);
    QCOMPARE(download->isVisible(), downloadOffered);
    // The download button is enabled even while hidden, so showing it is the only thing that
    // offers a download.
    QCOMPARE(download->isEnabled(), true);
    if (downloadOffered) {
        page.resize(760, 520);
        WidgetPaintCheck::saveThemeSnapshots(&page, QStringLiteral("software-update-page"));
    }
    // Exactly one feed request per check; plain http is never tried.
    QCOMPARE(m_server.requests(path), 1);
    QCOMPARE(m_server.requests(plainPath), 0);
    QCOMPARE(m_server.lastUserAgent(), QByteArray("VelmorixStudio/0.3.6"));
}

void TestSoftwareUpdate::feedOnlyOnce()
{
    const QString path = QStringLiteral("/once/latest.json");
    m_server.setRoute(path, {200, feedFor(QStringLiteral("0.3.6"), QStringLiteral("linux")), {}, true, -1, false});
    SoftwareUpdatePage page(m_server.url(path), QString(), nullptr);
    // The second call comes while the first request is still running, and the server must count
    // only one request.
    page.checkForUpdates();
    page.checkForUpdates();
    QTRY_COMPARE(statusOf(page), QStringLiteral("当前已是最新版本"));
    QCOMPARE(m_server.requests(path), 1);

    // Only https feeds are asked; the result shown before stays.
    QUrl plain = m_server.url(path, QStringLiteral("http"));
    // The same path over http: the page refuses it before sending anything, and sets its status
    // synchronously.
    SoftwareUpdatePage insecure(plain, QString(), nullptr);
    insecure.checkForUpdates();
    QCOMPARE(statusOf(insecure), QStringLiteral("更新服务不可用"));
    // qWait(0) processes pending events, so a request that had been queued would have arrived
    // before the count is read.
    QTest::qWait(0);
    QCOMPARE(m_server.requests(path), 1);
}

void TestSoftwareUpdate::feedTimeout()
{
    // The server answers the headers and then stays silent.
    const QString path = QStringLiteral("/silent/latest.json");
    // The route sends the response headers with an empty body and then goes silent.
    m_server.setRoute(path, {200, QByteArray(), {}, true, 2000, true});
    SoftwareUpdatePage page(m_server.url(path), QString(), nullptr);
    page.checkForUpdates();
    // The request has arrived and the check is still running when the stall begins.
    QTRY_VERIFY(m_server.requests(path) == 1);
    QCOMPARE(statusOf(page), QStringLiteral("正在检查更新…"));
    // The wait is the page's own transfer timeout plus the hang-guard time, so the test does not
    // depend on the timeout's actual value.
    const int timeoutMs = SoftwareUpdatePageTestAccess::feedTransferTimeoutMs(page);
    QVERIFY(timeoutMs > 0);
    QTRY_COMPARE_WITH_TIMEOUT(statusOf(page), QStringLiteral("检查失败，请稍后重试"), timeoutMs + VELMORIX_HANG_GUARD_MS);
}

void TestSoftwareUpdate::newCheckForgetsPackage()
{
    const QString path = QStringLiteral("/again/latest.json");
    m_server.setRoute(path, {200, feedFor(newVersion, QStringLiteral("linux")), {}, true, -1, false});
    SoftwareUpdatePage page(m_server.url(path), QString(), nullptr);
    page.show();
    QPushButton *download = button(page, "updateDownloadButton");
    page.checkForUpdates();
    // The first check finds a linux package and shows the download button.
    QTRY_VERIFY(download->isVisible());

    m_server.setRoute(path, {200, feedFor(newVersion, QStringLiteral("macos")), {}, true, -1, false});
    // Starting a new check hides the download button synchronously, before the new answer arrives.
    page.checkForUpdates();
    QVERIFY(download->isHidden());
    // Without a remembered package the download does nothing.
    page.downloadAndInstall();
    // The macOS-only answer leaves nothing to download, and the earlier package is not remembered.
    QTRY_COMPARE(statusOf(page), QStringLiteral("发现新版本 v0.4.0，但当前平台暂无安装包"));
    // A second download request after that result still changes nothing, and the button stays
    // hidden.
    page.downloadAndInstall();
    QVERIFY(download->isHidden());
}

void TestSoftwareUpdate::startupSwitch()
{
    const QString path = QStringLiteral("/startup/latest.json");
    m_server.setRoute(path, {200, feedFor(QStringLiteral("0.3.6"), QStringLiteral("linux")), {}, true, -1, false});
    QTemporaryDir config;
    // The ini path lies inside a temporary folder, and the file does not exist yet.
    const QString ini = config.filePath(QStringLiteral("velmorix-studio.ini"));
    {
        SoftwareUpdatePage page(m_server.url(path), ini, nullptr);
        page.show();
        auto *card = page.findChild<FluentQt::SwitchSettingCard *>(QStringLiteral("updateAutomaticCheckCard"));
        // With no stored value, the startup check switch is on.
        QVERIFY(card->isChecked());
        QVERIFY(!QFile::exists(ini)); // reading the default writes nothing
        // With the switch on, checkOnStartup runs a real check, and the server counts it.
        page.checkOnStartup();
        QTRY_COMPARE(statusOf(page), QStringLiteral("当前已是最新版本"));
        // Clicking the indicator turns the switch off and writes false to the ini at once.
        QTest::mouseClick(card->switchButton()->indicator(), Qt::LeftButton);
        QVERIFY(!card->isChecked());
        QCOMPARE(QSettings(ini, QSettings::IniFormat).value("updates/checkOnStartup"), QVariant(false));
    }
    // A new page reads false from the ini, so its startup call only reports that the check is off.
    SoftwareUpdatePage next(m_server.url(path), ini, nullptr);
    QVERIFY(!next.findChild<FluentQt::SwitchSettingCard *>(QStringLiteral("updateAutomaticCheckCard"))->isChecked());
    next.checkOnStartup();
    QCOMPARE(statusOf(next), QStringLiteral("启动时检查已关闭"));
    QTest::qWait(0);
    // The count is still 1 after events have run: the second page sent nothing.
    QCOMPARE(m_server.requests(path), 1);

    // Without a settings file the switch starts on and its changes are not stored anywhere.
    SoftwareUpdatePage unsaved(m_server.url(path), QString(), nullptr);
    unsaved.show();
    auto *card = unsaved.findChild<FluentQt::SwitchSettingCard *>(QStringLiteral("updateAutomaticCheckCard"));
    QVERIFY(card->isChecked());
    QTest::mouseClick(card->switchButton()->indicator(), Qt::LeftButton);
    QVERIFY(!card->isChecked());
    // The ini from the first part still holds only its one key, so toggling the unsaved page left
    // it unchanged.
    QCOMPARE(QSettings(ini, QSettings::IniFormat).allKeys(), QStringList{"updates/checkOnStartup"});
}

void TestSoftwareUpdate::cancelFromPage()
{
    const QString path = QStringLiteral("/cancel/latest.json");
    m_server.setRoute(path, {200, feedFor(newVersion, QStringLiteral("linux")), {}, true, -1, false});
    const QString name = QStringLiteral("VelmorixStudio-0.4.0-linux-%1.zip").arg(m_arch);
    // This package route sends 1000 bytes and then stalls, so the dialog stays open in its
    // progress state.
    m_server.setRoute(QStringLiteral("/pkg/") + name,
                      {200, m_package.left(1000), {}, true, m_package.size(), true});
    SoftwareUpdatePage page(m_server.url(path), QString(), nullptr);
    page.show();
    page.checkForUpdates();
    QPushButton *download = button(page, "updateDownloadButton");
    QTRY_VERIFY(download->isVisible());

    // The dialog runs modally; a timer stands in for the user who cancels once bytes arrived.
    QTimer user;
    bool cancelled = false;
    bool disabledMeanwhile = false;
    // The timer acts only once, only while the active modal widget is the download dialog, and
    // only after the status ends in "%", meaning bytes have arrived.
    connect(&user, &QTimer::timeout, &page, [&] {
        auto *dialog = qobject_cast<UpdateDownloadDialog *>(QApplication::activeModalWidget());
        if (!dialog || cancelled || !labelText(dialog, "updateDownloadStatusLabel").endsWith(QLatin1Char('%')))
            return;
        cancelled = true;
        // Records whether the page's download button was disabled while the dialog ran.
        disabledMeanwhile = !download->isEnabled();
        QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    });
    // Poll every 10 ms. The click below does not return until the modal dialog closes, and the
    // timer fires within that modal loop.
    user.start(10);
    QTest::mouseClick(download, Qt::LeftButton);
    QVERIFY(cancelled);
    QVERIFY(disabledMeanwhile);
    // After cancelling, the page returns to the found-new-version status, with its download button
    // visible and enabled.
    QCOMPARE(statusOf(page), QStringLiteral("发现新版本 v0.4.0"));
    QVERIFY(download->isEnabled());
    QVERIFY(download->isVisible());
}

void TestSoftwareUpdate::refusedBeforeDownload()
{
    const QString path = QStringLiteral("/refused/latest.json");
    m_server.setRoute(path, {200, feedFor(newVersion, QStringLiteral("linux")), {}, true, -1, false});
    const QString name = QStringLiteral("VelmorixStudio-0.4.0-linux-%1.zip").arg(m_arch);
    const QString package = QStringLiteral("/pkg/") + name;
    m_server.setRoute(package, {200, m_package, {}, true, -1, false});
    SoftwareUpdatePage page(m_server.url(path), QString(), nullptr);
    page.show();
    page.checkForUpdates();
    QPushButton *download = button(page, "updateDownloadButton");
    QTRY_VERIFY(download->isVisible());
    const int requestsBefore = m_server.requests(package);

    // This program's folder on the search path: other programs live there too.
    const QByteArray savedPath = qgetenv("PATH");
    // PATH holds only this program's folder during the click. Because the click returns with its
    // result, PATH is restored right afterwards.
    qputenv("PATH", QCoreApplication::applicationDirPath().toLocal8Bit());
    QTest::mouseClick(download, Qt::LeftButton);
    qputenv("PATH", savedPath);

    // The page refuses before opening any dialog or requesting the package.
    QCOMPARE(statusOf(page),
             QStringLiteral("当前程序目录不适合自动替换。程序目录在可执行文件搜索路径（PATH）中。"));
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(m_server.requests(package), requestsBefore);
    QVERIFY(download->isVisible());
    QVERIFY(download->isEnabled());
}

void TestSoftwareUpdate::stateFolderRefusedBeforeDownload_data()
{
    // Each row blocks the state folder in a different way: a regular file at its path, a symbolic
    // link to another folder, or a path whose parent is a regular file.
    QTest::addColumn<QString>("obstacle");
    QTest::newRow("a file in its place") << "file";
    QTest::newRow("a link in its place") << "link";
    QTest::newRow("below a file") << "below file";
}

void TestSoftwareUpdate::stateFolderRefusedBeforeDownload()
{
    QFETCH(QString, obstacle);
    QTemporaryDir dir;
    QString state = dir.filePath(QStringLiteral("update"));
    if (obstacle == QLatin1String("link")) {
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("elsewhere"))));
        // The link points at a real folder, so the state path exists as a directory only when the
        // link is followed.
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("elsewhere")), state));
    } else {
        // Creates an empty regular file at the state path; the file is closed when the QFile goes
        // out of scope.
        QFile file(state);
        QVERIFY(file.open(QIODevice::WriteOnly));
        if (obstacle == QLatin1String("below file"))
            state += QStringLiteral("/state");
    }

    const QString path = QStringLiteral("/state-refused/latest.json");
    m_server.setRoute(path, {200, feedFor(newVersion, QStringLiteral("linux")), {}, true, -1, false});
    const QString package = QStringLiteral("/pkg/VelmorixStudio-0.4.0-linux-%1.zip").arg(m_arch);
    m_server.setRoute(package, {200, m_package, {}, true, -1, false});
    // The last argument sets the update state folder, the same argument PageWindow passes.
    SoftwareUpdatePage page(m_server.url(path), QString(), nullptr, nullptr, state);
    page.show();
    page.checkForUpdates();
    QPushButton *download = button(page, "updateDownloadButton");
    QTRY_VERIFY(download->isVisible());
    const int requestsBefore = m_server.requests(package);

    // The download dialog would be the first modal window: none may come up.
    bool dialogShown = false;
    QTimer watch;
    // Any modal dialog is recorded and rejected, so a dialog shown by mistake cannot block the
    // test.
    connect(&watch, &QTimer::timeout, this, [&] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            dialogShown = true;
            dialog->reject();
        }
    });
    watch.start(10);
    QTest::mouseClick(download, Qt::LeftButton);
    watch.stop();

    // The page reports that it cannot create the state folder, and sends no package request.
    QCOMPARE(statusOf(page), QStringLiteral("无法创建更新状态目录。"));
    QVERIFY(!dialogShown);
    QCOMPARE(m_server.requests(package), requestsBefore);
    QVERIFY(download->isEnabled());
}

void TestSoftwareUpdate::installerNotStarted()
{
    const QString path = QStringLiteral("/install/latest.json");
    m_server.setRoute(path, {200, feedFor(newVersion, QStringLiteral("linux")), {}, true, -1, false});
    const QString name = QStringLiteral("VelmorixStudio-0.4.0-linux-%1.zip").arg(m_arch);
    m_server.setRoute(QStringLiteral("/pkg/") + name, {200, m_package, {}, true, -1, false});
    SoftwareUpdatePage page(m_server.url(path), QString(), nullptr);
    page.show();
    page.checkForUpdates();
    QPushButton *download = button(page, "updateDownloadButton");
    QTRY_VERIFY(download->isVisible());

    // No sh on the search path: the helper cannot start, so this program is never replaced.
    QTemporaryDir emptyPath;
    const QByteArray savedPath = qgetenv("PATH");
    // PATH points at an empty folder, so no shell can be found and the helper cannot start.
    qputenv("PATH", emptyPath.path().toLocal8Bit());
    QTest::mouseClick(download, Qt::LeftButton);
    qputenv("PATH", savedPath);

    QCOMPARE(statusOf(page), QStringLiteral("无法启动 Windows 更新辅助程序。"));
    // The download button is enabled again, so the user can retry.
    QVERIFY(download->isEnabled());
    // No update work entry is left in TMPDIR once the start fails.
    QCOMPARE(QDir(m_tmp.path()).entryList({QStringLiteral("VelmorixStudio-update-*")}, QDir::AllEntries), QStringList());
    // The verified package stays cached below HOME with its full content.
    const QString cached = QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
                               .filePath(QStringLiteral("updates/v0.4.0/") + name);
    QVERIFY2(cached.startsWith(m_home.path()), qPrintable(cached));
    QFile file(cached);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), m_package);
}

namespace {

// The text for a bare "finished" log line, shown in the success bar and at the start of the
// status.
const QString finishedTold = QStringLiteral("上次更新在替换文件时被中断，已在本次启动时完成，新版本已安装。");

// The text for a "left-alone <folder>" log line, with the folder inserted as given.
QString leftAloneTold(const QString &folder)
{
    return QStringLiteral("更新的工作目录 %1 中有链接或类型不符的条目，已原样保留。").arg(folder);
}

// Writes update-error.log into the state folder. Returns false when the file cannot be opened or
// the write is short.
bool writeUpdateLog(const QString &stateFolder, const QByteArray &log)
{
    QFile file(QDir(stateFolder).filePath(QStringLiteral("update-error.log")));
    return file.open(QIODevice::WriteOnly) && file.write(log) == log.size();
}

// The page at its place in a window of the given size, which the info bars are laid over.
struct PageWindow
{
    // The feed URL uses the reserved .invalid domain, which never resolves.
    explicit PageWindow(const QString &stateFolder, const QString &settingsPath = QString(),
                        const QSize &size = QSize(1000, 700))
    {
        window.resize(size);
        auto *layout = new QVBoxLayout(&window);
        // The page is a child of the window, so the window owns it and deletes it along with
        // itself.
        page = new SoftwareUpdatePage(QUrl(QStringLiteral("https://updates.invalid/latest.json")), settingsPath,
                                      &window, nullptr, stateFolder);
        layout->addWidget(page);
        window.show();
    }

    QWidget window;
    // A non-owning pointer; the window, through the parent relation, owns the page.
    SoftwareUpdatePage *page = nullptr;
};

// Empty when the status card shows the status whole, or elided and whole in its tooltip, within
// the card; otherwise what is wrong.
QString statusShownProblem(const SoftwareUpdatePage &page, const QString &status, bool whole)
{
    const auto *card = page.findChild<FluentQt::SettingCard *>(QStringLiteral("updateStatusCard"));
    const QLabel *label = card->contentLabel();
    const QString shown = label->text();
    const QString seen = QStringLiteral(" (shown: \"%1\", %2 px wide)").arg(shown).arg(label->width());
    // The elided or whole text must fit the label's width as measured by its font.
    if (label->fontMetrics().horizontalAdvance(shown) > label->width())
        return QStringLiteral("wider than its label") + seen;
    // The label ends before the card's buttons: nothing of it is hidden under them.
    const QWidget *check = button(page, "updateCheckButton");
    // Compares the label's right edge with the check button's left edge, both in card coordinates.
    if (label->mapTo(card, QPoint(label->width(), 0)).x() > check->mapTo(card, QPoint(0, 0)).x())
        return QStringLiteral("label runs under the buttons") + seen;
    if (whole) {
        if (shown != status || !label->toolTip().isEmpty())
            return QStringLiteral("not shown whole, or with a tooltip") + seen;
    } else {
        // An elided status ends in "…", its part before the ellipsis is a prefix of the full
        // status, and it is at least 10 characters long. For example, "abcdefghi…" passes for a
        // status starting "abcdefghi".
        if (!shown.endsWith(u'…') || !status.startsWith(shown.chopped(1)) || shown.size() < 10)
            return QStringLiteral("not elided at its end") + seen;
        // The tooltip must carry the full status, and an elided status must have one.
        if (label->toolTip() != status)
            return QStringLiteral("tooltip not the whole status: ") + label->toolTip();
    }
    return QString();
}

} // namespace

void TestSoftwareUpdate::mixedUpdateLog_data()
{
    QTest::addColumn<QByteArray>("log");
    QTest::addColumn<QString>("success"); // the success bar's text; empty: none
    QTest::addColumn<QString>("failure"); // the error bar's text; empty: none
    QTest::addColumn<QString>("status");

    // A sample work folder path, placed into the left-alone message.
    const QString folder = QStringLiteral("/opt/v/.VelmorixStudio-update-1");
    const QString leftAlone = QStringLiteral("上次更新失败：") + leftAloneTold(folder);
    // The completion goes to the success bar and the failure to the error bar with its prefix. The
    // status joins both with a single space.
    QTest::newRow("finished, a work folder left alone")
        << QByteArray("[2024-05-01 10:00:00Z] finished\n[2024-05-01 10:00:01Z] left-alone " + folder.toUtf8() + "\n")
        << finishedTold << leftAlone << finishedTold + QLatin1Char(' ') + leftAlone;

    const QString kept = QStringLiteral("上次更新失败：原版本未能完整恢复，其文件保留在 /opt/v/w 中。");
    // A "kept <folder>" line becomes the incomplete-restore message naming that folder.
    QTest::newRow("finished, old files kept")
        << QByteArray("[2024-05-01 10:00:00Z] finished\n[2024-05-01 10:00:01Z] kept /opt/v/w\n") << finishedTold
        << kept << finishedTold + QLatin1Char(' ') + kept;

    // Two completion lines still give only one success bar and no error bar.
    QTest::newRow("finished twice") << QByteArray("[2024-05-01 10:00:00Z] finished\n[2024-05-01 10:00:01Z] finished\n")
                                    << finishedTold << QString() << finishedTold;

    // An unrecognised line appears verbatim after the failure prefix.
    const QString english = QStringLiteral("上次更新失败：rm: cannot remove 'x': Permission denied");
    QTest::newRow("finished, an English line")
        << QByteArray("[2024-05-01 10:00:00Z] finished\n[2024-05-01 10:00:01Z] rm: cannot remove 'x': Permission denied\n")
        << finishedTold << english << finishedTold + QLatin1Char(' ') + english;

    // The failures keep their order and a line each in the bar; the status is one line.
    const QString before = leftAloneTold(QStringLiteral("/opt/v/a"));
    const QString after = leftAloneTold(QStringLiteral("/opt/v/b"));
    // Failures keep log order around the completion. The bar joins them with newlines, while the
    // status joins them with spaces and leads with the completion text.
    QTest::newRow("failures before and after finished")
        << QByteArray("[2024-05-01 10:00:00Z] left-alone /opt/v/a\n[2024-05-01 10:00:01Z] finished\n"
                      "[2024-05-01 10:00:02Z] left-alone /opt/v/b\n")
        << finishedTold << QStringLiteral("上次更新失败：") + before + QLatin1Char('\n') + after
        << finishedTold + QStringLiteral(" 上次更新失败：") + before + QLatin1Char(' ') + after;

    // Only the bare key tells a completion.
    QTest::newRow("finished with a detail, a failure")
        << QByteArray("[2024-05-01 10:00:00Z] finished x\n[2024-05-01 10:00:01Z] no-random\n") << QString()
        << QStringLiteral("上次更新失败：finished x\n无法为更新的工作目录生成名称。")
        << QStringLiteral("上次更新失败：finished x 无法为更新的工作目录生成名称。");
}

void TestSoftwareUpdate::mixedUpdateLog()
{
    QFETCH(QByteArray, log);
    QFETCH(QString, success);
    QFETCH(QString, failure);
    QFETCH(QString, status);

    QTemporaryDir state;
    // The log must exist before the page is built, so checkOnStartup finds it.
    QVERIFY(writeUpdateLog(state.path(), log));
    PageWindow shown(state.path());
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    // Reading the log produces the bars and the status. The log file is then removed, as checked
    // below.
    shown.page->checkOnStartup();

    QStringList successes;
    QStringList failures;
    FluentQt::InfoBar *successBar = nullptr;
    FluentQt::InfoBar *failureBar = nullptr;
    // Every bar must be visible and of success or error type; any other type fails the row.
    for (FluentQt::InfoBar *bar : shown.window.findChildren<FluentQt::InfoBar *>()) {
        QVERIFY(bar->isVisible());
        if (bar->type() == FluentQt::InfoBarIcon::Success) {
            successes << bar->content();
            successBar = bar;
        } else if (bar->type() == FluentQt::InfoBarIcon::Error) {
            failures << bar->content();
            failureBar = bar;
        } else {
            QFAIL(qPrintable(QStringLiteral("unexpected bar: ") + bar->content()));
        }
    }
    // At most one bar of each type, each with the expected content.
    QCOMPARE(successes, success.isEmpty() ? QStringList() : QStringList{success});
    QCOMPARE(failures, failure.isEmpty() ? QStringList() : QStringList{failure});
    QCOMPARE(statusOf(*shown.page), status);
    // The log was consumed, so the next start will not report it again.
    QVERIFY(!QFileInfo::exists(state.filePath(QStringLiteral("update-error.log"))));
    // Both readable: the completion above the failures, neither over the other.
    if (successBar && failureBar)
        QTRY_VERIFY(successBar->geometry().bottom() < failureBar->geometry().top()
                    && shown.window.rect().contains(failureBar->geometry()));
}

void TestSoftwareUpdate::statusElided_data()
{
    QTest::addColumn<QSize>("first");
    QTest::addColumn<QSize>("then");
    QTest::addColumn<bool>("whole");
    // Hiding the page while the status is set checks that eliding is redone when the page is
    // shown.
    QTest::addColumn<bool>("toldHidden"); // as in the window, where the page is not the one shown at start-up

    // Two window sizes. The 240-character folder makes the long status too wide for both.
    const QSize large(1320, 880);
    const QSize small(900, 600);
    // Long status, large then small: after the resize it must be elided further.
    QTest::newRow("long, narrowed") << large << small << false << false;
    QTest::newRow("long, widened") << small << large << false << false;
    QTest::newRow("long, told while the page is hidden") << small << large << false << true;
    // The short status fits at both sizes, shown whole without a tooltip.
    QTest::newRow("short") << small << large << true << false;
}

void TestSoftwareUpdate::statusElided()
{
    QFETCH(QSize, first);
    QFETCH(QSize, then);
    QFETCH(bool, whole);
    QFETCH(bool, toldHidden);

    QTemporaryDir state;
    QTemporaryDir config;
    const QString ini = config.filePath(QStringLiteral("velmorix-studio.ini"));
    // Turning the startup check off makes the short status the "startup check is off" text, and no
    // request is sent.
    QSettings(ini, QSettings::IniFormat).setValue(QStringLiteral("updates/checkOnStartup"), false);
    QString status = QStringLiteral("启动时检查已关闭");
    if (!whole) {
        // Where the old files were kept: a long path the user must be able to read whole.
        const QString folder = QStringLiteral("/home/user/Apps/VelmorixStudio/") + QString(240, u'k')
                               + QStringLiteral("/.VelmorixStudio-update-989fa4512c0b4b7e");
        // A "kept" line with the long folder turns the status into the incomplete-restore message
        // naming it.
        QVERIFY(writeUpdateLog(state.path(), "[2024-05-01 10:00:00Z] kept " + folder.toUtf8() + "\n"));
        status = QStringLiteral("上次更新失败：原版本未能完整恢复，其文件保留在 %1 中。").arg(folder);
    }
    PageWindow shown(state.path(), ini, first);
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    // The page is hidden only around checkOnStartup and shown again right after.
    if (toldHidden)
        shown.page->hide();
    shown.page->checkOnStartup();
    if (toldHidden)
        shown.page->show();
    // Wait until the status fits, ends before the buttons, and, if elided, carries the full text
    // in its tooltip.
    QTRY_COMPARE(statusShownProblem(*shown.page, status, whole), QString());
    const QLabel *label = shown.page->findChild<FluentQt::SettingCard *>(QStringLiteral("updateStatusCard"))->contentLabel();
    const QString before = label->text();

    // After the resize, a wider window must show more of the elided text and a narrower one less.
    shown.window.resize(then);
    if (!whole) {
        if (then.width() > first.width())
            QTRY_VERIFY2(label->text().size() > before.size(), qPrintable(label->text()));
        else
            QTRY_VERIFY2(label->text().size() < before.size(), qPrintable(label->text()));
    }
    // The same layout rules must hold at the second size.
    QTRY_COMPARE(statusShownProblem(*shown.page, status, whole), QString());
}

void TestSoftwareUpdate::addresses()
{
    // The built-in feed URL is https with a non-empty host and a fixed path.
    const QUrl feed = updateFeedUrl();
    QCOMPARE(feed.scheme(), QStringLiteral("https"));
    QVERIFY(!feed.host().isEmpty());
    QCOMPARE(feed.path(), QStringLiteral("/VelmorixStudio/ota/latest.json"));

    // The settings ini sits in the app config location, which exists, below the HOME set in
    // initTestCase.
    const QString ini = settingsFilePath();
    QCOMPARE(QFileInfo(ini).fileName(), QStringLiteral("velmorix-studio.ini"));
    QCOMPARE(QFileInfo(ini).absolutePath(), QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
    QVERIFY(QFileInfo(ini).absoluteDir().exists());
    QVERIFY(ini.startsWith(m_home.path()));
}

// Creates the application object and runs the private slots in declaration order, initTestCase
// first.
QTEST_MAIN(TestSoftwareUpdate)
#include "tst_softwareupdate.moc"
