/*
 * Shows the program version, a startup-check switch stored in the INI file, and a status card with
 * check and download buttons. checkForUpdates() fetches the HTTPS manifest one request at a time,
 * guarded by pendingReply, and aborts a reply that grows too large while it streams.
 * handleManifestReply() parses the manifest and compares versions. When the manifest names a newer
 * version with a package for this platform, it stores the asset and shows the download button.
 * downloadAndInstall() checks for a refusal, runs the download dialog, and then hands the file to
 * the update helper, which may end the application. Every status goes through setStatus(), which
 * keeps the full text and elides it to the label's width whenever the label is resized or shown.
 */
#include "app/softwareupdatepage.h"

#include "app/updatedownloaddialog.h"
#include "app/updatelaunchresult.h"
#include "app/updatestate.h"
#include "fluentqt/extra/settingcard.h"
#include "fluentqt/extra/settingcardgroup.h"
#include "fluentqt/extra/switchsettingcard.h"
#include "fluentqt/foundation/fluenticon.h"
#include "fluentqt/widgets/bodylabel.h"
#include "fluentqt/widgets/captionlabel.h"
#include "fluentqt/widgets/infobar.h"
#include "fluentqt/widgets/primarypushbutton.h"
#include "fluentqt/widgets/pushbutton.h"
#include "fluentqt/widgets/titlelabel.h"
#include "update/updatemanifest.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// This is the transfer timeout of the manifest request in milliseconds: a feed that sends nothing
// for 8 seconds finishes with an error.
constexpr int feedTimeoutMs = 8000;
// This is the largest manifest accepted, in bytes; handleManifestReply() hands the parser at most
// one byte more than this.
constexpr qint64 maxFeedBytes = 65536;
// This dynamic property is set on a reply that was aborted for its size, so the finished handler
// can tell that abort apart from a network error.
const char oversizedProperty[] = "velmorixFeedOversized";
// This is the INI key of the startup switch; when the key is missing, the constructor treats the
// switch as on.
const QString checkOnStartupKey = QStringLiteral("updates/checkOnStartup");

// A hostile or broken feed could stream without end: the reply is stopped as soon as it
// announces or delivers more than a feed document may hold.
void abortWhenOversized(QNetworkReply *reply, qint64 bytes)
{
    // A missing Content-Length reads as 0 and never aborts. Nothing is read before the reply
    // finishes, so bytesAvailable() is the running total: chunks of 40000 and 30000 bytes leave
    // 70000, and the second readyRead aborts. isRunning() keeps a finished reply from being
    // aborted.
    if (bytes > maxFeedBytes && reply->isRunning()) {
        reply->setProperty(oversizedProperty, true);
        reply->abort();
    }
}

// Searches depth-first for the layout, nested or not, that holds widget as a direct item; returns
// nullptr when no layout in the tree holds it.
QLayout *layoutHolding(QLayout *layout, const QWidget *widget)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == widget)
            return layout;
        if (QLayout *inner = item->layout()) {
            if (QLayout *found = layoutHolding(inner, widget))
                return found;
        }
    }
    return nullptr;
}

} // namespace

// network is optional, and without one the page owns a new manager. An empty settingsPath means
// the switch is neither read nor saved.
SoftwareUpdatePage::SoftwareUpdatePage(const QUrl &manifestUrl, const QString &settingsPath, QWidget *parent,
                                       QNetworkAccessManager *network, const QString &stateFolder)
    : QWidget(parent)
    , manifestUrl(manifestUrl)
    , settingsPath(settingsPath)
    , stateFolder(stateFolder)
    , network(network ? network : new QNetworkAccessManager(this))
{
    setWindowTitle(QStringLiteral("软件更新"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 28, 32, 32);
    layout->setSpacing(14);

    auto *title = new FluentQt::TitleLabel(QStringLiteral("软件更新"), this);
    auto *description = new FluentQt::BodyLabel(QStringLiteral("查看版本并管理应用更新。"), this);
    description->setWordWrap(true);

    auto *group = new FluentQt::SettingCardGroup(QStringLiteral("更新设置"), this);
    auto *versionCard = new FluentQt::SettingCard(
        FluentQt::FluentIcon::Info, QStringLiteral("当前版本"),
        QStringLiteral("Velmorix Studio v%1").arg(QCoreApplication::applicationVersion()), group);
    versionCard->setObjectName(QStringLiteral("updateCurrentVersionCard"));
    automaticCheckCard = new FluentQt::SwitchSettingCard(FluentQt::FluentIcon::Update, QStringLiteral("启动时检查更新"),
                                                         QStringLiteral("关闭后仅在点击“检查更新”时联网。"), group);
    automaticCheckCard->setObjectName(QStringLiteral("updateAutomaticCheckCard"));
    // Checking stays on when there is no settings path or no saved value.
    bool checkAtStart = true;
    if (!settingsPath.isEmpty())
        checkAtStart = QSettings(settingsPath, QSettings::IniFormat).value(checkOnStartupKey, true).toBool();
    automaticCheckCard->setChecked(checkAtStart);
    statusCard = new FluentQt::SettingCard(FluentQt::FluentIcon::Sync, QStringLiteral("更新状态"),
                                           QStringLiteral("尚未检查"), group);
    statusCard->setObjectName(QStringLiteral("updateStatusCard"));
    // statusText starts as the card's initial content and holds the status before elision.
    statusText = statusCard->content();
    // The card sizes its content label to the text; a status elided into the card needs the label
    // as wide as the card's text column, and no wider than the card lets it be.
    QLabel *statusLabel = statusCard->contentLabel();
    // An item with an alignment gets only its size hint from a box layout; clearing the alignment
    // lets the column stretch the label across its full width.
    if (QLayout *column = statusCard->layout() ? layoutHolding(statusCard->layout(), statusLabel) : nullptr)
        column->setAlignment(statusLabel, Qt::Alignment());
    // A minimum width of 1 lets the column shrink the label below its text width, so a long status
    // is elided instead of widening the card.
    statusLabel->setMinimumWidth(1);
    statusLabel->installEventFilter(this);

    checkButton = new FluentQt::PushButton(QStringLiteral("检查更新"), statusCard);
    checkButton->setObjectName(QStringLiteral("updateCheckButton"));
    downloadButton = new FluentQt::PrimaryPushButton(
        FluentQt::fluentIcon(FluentQt::FluentIcon::Download, FluentQt::Theme::Auto), QStringLiteral("下载并安装"),
        statusCard);
    downloadButton->setObjectName(QStringLiteral("updateDownloadButton"));
    statusCard->trailingLayout()->addWidget(checkButton);
    statusCard->trailingLayout()->addWidget(downloadButton);
    // The download button stays hidden until a check finds a newer version with a package for this
    // platform.
    downloadButton->hide();

    group->addSettingCards({versionCard, automaticCheckCard, statusCard});

    layout->addWidget(title);
    layout->addWidget(description);
    layout->addSpacing(4);
    layout->addWidget(group);
    layout->addStretch(1);

    // Each toggle of the switch is written to the settings file at once.
    connect(automaticCheckCard, &FluentQt::SwitchSettingCard::checkedChanged, this,
            &SoftwareUpdatePage::setCheckOnStartup);
    connect(checkButton, &QPushButton::clicked, this, &SoftwareUpdatePage::checkForUpdates);
    connect(downloadButton, &QPushButton::clicked, this, &SoftwareUpdatePage::downloadAndInstall);
}

void SoftwareUpdatePage::setStatus(const QString &text)
{
    statusText = text;
    showStatus();
}

void SoftwareUpdatePage::showStatus()
{
    QLabel *label = statusCard->contentLabel();
    // A label not shown has no width of its own yet: it is elided once it is shown.
    const QString shown = label->isVisible() ? label->fontMetrics().elidedText(statusText, Qt::ElideRight,
                                                                               label->contentsRect().width())
                                             : statusText;
    // For example, a status 420 px wide in a label whose content rectangle is 300 px wide is cut
    // to fit and ends in an ellipsis.
    statusCard->setContent(shown);
    // The whole status stays readable after the info bar that told it is closed.
    label->setToolTip(shown == statusText ? QString() : statusText);
}

bool SoftwareUpdatePage::eventFilter(QObject *watched, QEvent *event)
{
    // Resize covers a change in the card's width; Show covers the first display, because
    // showStatus() elides only a visible label.
    if (statusCard && watched == statusCard->contentLabel()
        && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        showStatus();
    return QWidget::eventFilter(watched, event);
}

void SoftwareUpdatePage::checkForUpdates()
{
    // Only one check runs at a time: a call while pendingReply is set does nothing, and the button
    // stays disabled until the reply finishes.
    if (!network || pendingReply)
        return;
    // Only an HTTPS manifest URL is fetched; an invalid URL or any other scheme reports the
    // service as unavailable without sending a request.
    if (!manifestUrl.isValid() || manifestUrl.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0) {
        setStatus(QStringLiteral("更新服务不可用"));
        return;
    }
    // The previous result is cleared first, so the download button cannot offer an earlier finding
    // while this check runs.
    availableAsset = UpdateAsset();
    availableVersion.clear();
    downloadButton->hide();
    checkButton->setEnabled(false);
    setStatus(QStringLiteral("正在检查更新…"));

    QNetworkRequest request(manifestUrl);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("VelmorixStudio/%1").arg(QCoreApplication::applicationVersion()));
    // A redirect is followed only if it does not go from HTTPS to HTTP.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    // The manifest always comes from the network, so a cached copy cannot hide a newer release.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(feedTimeoutMs);

    QNetworkReply *reply = network->get(request);
    pendingReply = reply;
    // Both the announced length and the bytes received are checked, because a server may omit or
    // understate Content-Length.
    connect(reply, &QNetworkReply::metaDataChanged, this, [reply] {
        abortWhenOversized(reply, reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
    });
    connect(reply, &QNetworkReply::readyRead, this, [reply] { abortWhenOversized(reply, reply->bytesAvailable()); });
    // pendingReply is cleared only if it still points to this reply; the reply is deleted later
    // because it is still emitting finished.
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        if (pendingReply == reply)
            pendingReply = nullptr;
        checkButton->setEnabled(true);
        handleManifestReply(reply);
        reply->deleteLater();
    });
}

void SoftwareUpdatePage::handleManifestReply(QNetworkReply *reply)
{
    // The size check comes before the error check, because the abort itself leaves the reply with
    // an error code.
    if (reply && reply->property(oversizedProperty).toBool()) {
        setStatus(QStringLiteral("更新信息无效：更新清单为空或超过大小限制"));
        return;
    }
    if (!reply || reply->error() != QNetworkReply::NoError) {
        setStatus(QStringLiteral("检查失败，请稍后重试"));
        return;
    }
    UpdateManifest manifest;
    QString error;
    // Read bounded: the check above ran on the bytes as they arrived.
    if (!parseUpdateManifest(reply->read(maxFeedBytes + 1), &manifest, &error)) {
        setStatus(QStringLiteral("更新信息无效：%1").arg(error));
        return;
    }
    bool ok = false;
    // A negative order means the running version is older than the manifest's; when the versions
    // cannot be compared, the check stops here.
    const int order = compareVersions(QCoreApplication::applicationVersion(), manifest.version, &ok);
    if (!ok) {
        setStatus(QStringLiteral("当前版本号无效"));
        return;
    }
    if (order < 0) {
        UpdateAsset asset;
        // An update is offered for download only when the manifest has a package for this
        // platform; otherwise the newer version is only named.
        if (selectPlatformPackage(manifest, &asset, nullptr)) {
            availableAsset = asset;
            availableVersion = manifest.version;
            setStatus(QStringLiteral("发现新版本 v%1").arg(manifest.version));
            downloadButton->show();
            downloadButton->setEnabled(true);
        } else {
            setStatus(QStringLiteral("发现新版本 v%1，但当前平台暂无安装包").arg(manifest.version));
        }
    } else if (order == 0) {
        setStatus(QStringLiteral("当前已是最新版本"));
    } else {
        // A positive order means the running version is newer than the one offered.
        setStatus(QStringLiteral("当前版本高于可用版本 v%1").arg(manifest.version));
    }
}

void SoftwareUpdatePage::checkOnStartup()
{
    // A failed update stays on the page instead of the check's result; the check button is there.
    if (reportLastUpdateFailure())
        return;
    // With the switch off, the program does not go online at start, and the status says so.
    if (automaticCheckCard && automaticCheckCard->isChecked())
        checkForUpdates();
    else
        setStatus(QStringLiteral("启动时检查已关闭"));
}

bool SoftwareUpdatePage::reportLastUpdateFailure()
{
    // A report with neither a completion nor a failure text means there is nothing to show from a
    // previous update.
    const UpdateLogReport report = takeUpdateLog(stateFolder);
    if (report.completion.isEmpty() && report.failure.isEmpty())
        return false;
    // Both stay until closed: the user was told the program would restart updated.
    QStringList status;
    if (!report.completion.isEmpty()) {
        status << report.completion;
        FluentQt::InfoBar::success(QStringLiteral("软件更新"), report.completion, Qt::Horizontal, true, -1,
                                   FluentQt::InfoBarPosition::TopRight, window());
    }
    if (!report.failure.isEmpty()) {
        const QString text = QStringLiteral("上次更新失败：%1").arg(report.failure);
        // The status is one line; the info bar keeps a line per record.
        status << QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '));
        FluentQt::InfoBar::error(QStringLiteral("软件更新"), text, Qt::Horizontal, true, -1,
                                 FluentQt::InfoBarPosition::TopRight, window());
    }
    // When both texts are present, the status shows the completion and then the one-line failure,
    // joined by a space.
    setStatus(status.join(QLatin1Char(' ')));
    return true;
}

void SoftwareUpdatePage::setCheckOnStartup(bool checked)
{
    // Without a settings path, the choice lasts only for this session.
    if (settingsPath.isEmpty())
        return;
    QSettings settings(settingsPath, QSettings::IniFormat);
    settings.setValue(checkOnStartupKey, checked);
    settings.sync();
}

void SoftwareUpdatePage::downloadAndInstall()
{
    // Downloading needs a version and a named package file from the last check; the button is
    // hidden otherwise, and a direct call returns here.
    if (!network || availableVersion.isEmpty() || availableAsset.fileName.isEmpty())
        return;
    // Known before a large download: whether the update can go ahead here at all.
    const QString refusal = updateRefusal(stateFolder);
    if (!refusal.isEmpty()) {
        setStatus(refusal);
        return;
    }
    // The button stays disabled while the dialog runs and is enabled again if the download is
    // cancelled or the helper fails.
    downloadButton->setEnabled(false);
    UpdateDownloadDialog dialog(availableVersion, availableAsset, network, window(), QString());
    if (dialog.exec() != QDialog::Accepted) {
        downloadButton->setEnabled(true);
        return;
    }
    // The downloaded file goes to the update helper, and the result's message is shown whatever
    // the outcome.
    const UpdateLaunchResult result =
        launchWindowsUpdateHelper(availableAsset, dialog.downloadedFilePath(), stateFolder);
    setStatus(result.message);
    if (!result.ok)
        downloadButton->setEnabled(true);
    // The application quits from the event loop 500 ms later, not inside this slot.
    if (result.quitApplication)
        QTimer::singleShot(500, qApp, &QCoreApplication::quit);
}

#include "moc_softwareupdatepage.cpp"
