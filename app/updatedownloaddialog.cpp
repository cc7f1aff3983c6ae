/*
 * Streams one release package into a per-version folder of the update cache through a QSaveFile,
 * hashing each chunk with SHA-256 and counting bytes against the asset's announced size. The
 * constructor builds the progress view and queues startDownload; readyRead feeds readAvailable,
 * downloadProgress feeds updateProgress and finished feeds finishDownload, which accepts only
 * after status 200, an exact size, a matching digest and a successful commit. Every failure goes
 * through failDownload, which turns the yes button into a retry that validate routes back to
 * startDownload. Each callback checks the reply pointer and the downloading flag, so signals from
 * a discarded reply are ignored.
 */
#include "app/updatedownloaddialog.h"

#include "fluentqt/widgets/bodylabel.h"
#include "fluentqt/widgets/captionlabel.h"
#include "fluentqt/widgets/progressbar.h"
#include "fluentqt/widgets/subtitlelabel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Passed to setTransferTimeout, so Qt aborts the reply once no data has moved for sixty seconds.
constexpr int transferTimeoutMs = 60000;

// The cache location first, then the temporary location, then QDir::tempPath when both are empty.
QString defaultCacheRoot()
{
    for (const auto location : {QStandardPaths::CacheLocation, QStandardPaths::TempLocation}) {
        const QString path = QStandardPaths::writableLocation(location);
        if (!path.isEmpty())
            return path;
    }
    return QDir::tempPath();
}

} // namespace

// Larger units are tested first: 1536 gives "1.5 KB", 1048576 gives "1.0 MB", 1023 gives "1023 B".
QString formatByteSize(qint64 bytes)
{
    if (bytes >= Q_INT64_C(1073741824))
        return QStringLiteral("%1 GB").arg(double(bytes) / 1073741824.0, 0, 'f', 2);
    if (bytes >= Q_INT64_C(1048576))
        return QStringLiteral("%1 MB").arg(double(bytes) / 1048576.0, 0, 'f', 1);
    if (bytes < 1024)
        return QStringLiteral("%1 B").arg(bytes);
    return QStringLiteral("%1 KB").arg(double(bytes) / 1024.0, 0, 'f', 1);
}

UpdateDownloadDialog::UpdateDownloadDialog(const QString &version, const UpdateAsset &asset,
                                           QNetworkAccessManager *network, QWidget *parent,
                                           const QString &cacheRoot)
    : FluentQt::MessageBoxBase(parent)
    , version(version)
    , asset(asset)
    , network(network)
    , cacheRoot(cacheRoot)
{
    QFrame *frame = widget();
    auto *title = new FluentQt::SubtitleLabel(QStringLiteral("正在下载 Velmorix Studio %1").arg(version), frame);
    descriptionLabel =
        new FluentQt::BodyLabel(QStringLiteral("正在下载安装包，完成后会校验文件完整性并启动安装。"), frame);
    descriptionLabel->setWordWrap(true);
    progressBar = new FluentQt::ProgressBar(frame, false);
    progressBar->setObjectName(QStringLiteral("updateDownloadProgressBar"));
    // Per-mille steps, finer than the percentage in the status; updateProgress and finishDownload
    // scale to 1000.
    progressBar->setRange(0, 1000);
    progressBar->setValue(0);
    progressBar->setFixedHeight(8);
    statusLabel = new FluentQt::BodyLabel(QStringLiteral("正在连接下载服务器…"), frame);
    statusLabel->setObjectName(QStringLiteral("updateDownloadStatusLabel"));
    detailLabel = new FluentQt::CaptionLabel(QStringLiteral("0 B / %1").arg(formatByteSize(asset.size)), frame);
    detailLabel->setObjectName(QStringLiteral("updateDownloadDetailLabel"));

    viewLayout()->addWidget(title);
    viewLayout()->addWidget(descriptionLabel);
    viewLayout()->addSpacing(4);
    viewLayout()->addWidget(progressBar);
    viewLayout()->addWidget(statusLabel);
    viewLayout()->addWidget(detailLabel);

    yesButton()->setText(QStringLiteral("正在下载…"));
    yesButton()->setEnabled(false);
    cancelButton()->setText(QStringLiteral("取消"));
    frame->setMinimumWidth(480);
    // The frame's layout sizes it to its contents; the button row, which spans it, holds the width.
    buttonGroup()->setMinimumWidth(480);

    // The request starts from the event loop after the constructor returns, once every label a
    // callback touches exists.
    QTimer::singleShot(0, this, &UpdateDownloadDialog::startDownload);
}

UpdateDownloadDialog::~UpdateDownloadDialog()
{
    // Aborts a running reply and cancels the uncommitted file, so no partial package stays in the
    // cache.
    discardTransfer();
}

void UpdateDownloadDialog::discardTransfer()
{
    // Cleared first: aborting finishes the reply at once, and that completion must find
    // nothing left to judge.
    QPointer<QNetworkReply> running = reply;
    reply = nullptr;
    downloading = false;
    if (running && running->isRunning())
        running->abort();
    if (saveFile) {
        saveFile->cancelWriting();
        saveFile.reset();
    }
}

void UpdateDownloadDialog::startDownload()
{
    if (!network) {
        failDownload(QStringLiteral("网络组件不可用，请重启软件后再试。"));
        return;
    }
    // A call while a transfer runs does nothing, so a transfer can't be started twice.
    if (downloading)
        return;

    const QString root = cacheRoot.isEmpty() ? defaultCacheRoot() : cacheRoot;
    // For example, cache root /c and version 1.2.0 give /c/updates/v1.2.0, and the package lands
    // there under the asset's file name.
    const QString folder = QDir(root).filePath(QStringLiteral("updates/v%1").arg(version));
    if (!QDir().mkpath(folder)) {
        failDownload(QStringLiteral("无法创建更新缓存目录。"));
        return;
    }
    filePath = QDir(folder).filePath(asset.fileName);

    saveFile = std::make_unique<QSaveFile>(filePath);
    // Without the fallback the target changes only through the commit; where no temporary file can
    // be made, open fails instead of writing in place.
    saveFile->setDirectWriteFallback(false);
    if (!saveFile->open(QIODevice::WriteOnly)) {
        failDownload(QStringLiteral("无法写入更新缓存：%1").arg(saveFile->errorString()));
        return;
    }

    // A retry hashes and counts only the new stream.
    hash.reset();
    received = 0;
    downloading = true;
    elapsed.restart();
    progressBar->setError(false);
    progressBar->setValue(0);
    statusLabel->setText(QStringLiteral("正在下载…"));
    detailLabel->setText(QStringLiteral("0 B / %1").arg(formatByteSize(asset.size)));
    yesButton()->setText(QStringLiteral("正在下载…"));
    yesButton()->setEnabled(false);

    QNetworkRequest request(asset.url);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("VelmorixStudio/%1 updater").arg(QCoreApplication::applicationVersion()));
    // Redirects are followed except from HTTPS to plain HTTP.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(transferTimeoutMs);

    QNetworkReply *started = network->get(request);
    reply = started;
    // Each lambda captures its own reply, and the handlers compare it with reply, so after a retry
    // the old reply's signals are dropped.
    connect(started, &QNetworkReply::readyRead, this, [this, started] { readAvailable(started); });
    connect(started, &QNetworkReply::downloadProgress, this,
            [this](qint64 bytesReceived, qint64) { updateProgress(bytesReceived); });
    connect(started, &QNetworkReply::finished, this, [this, started] {
        finishDownload(started);
        // Deleted later, after finishDownload has read its status and error.
        started->deleteLater();
    });
}

void UpdateDownloadDialog::readAvailable(QNetworkReply *source)
{
    if (!downloading || !source || source != reply || !saveFile)
        return;
    const QByteArray chunk = source->readAll();
    if (chunk.isEmpty())
        return;
    // Checked before writing: with size 1000 and 900 already received, a 200-byte chunk fails
    // without touching the file.
    if (received + chunk.size() > asset.size) {
        failDownload(QStringLiteral("服务器返回的安装包大小超过更新清单。"));
        return;
    }
    if (saveFile->write(chunk) != chunk.size()) {
        failDownload(QStringLiteral("写入更新文件失败：%1").arg(saveFile->errorString()));
        return;
    }
    hash.addData(chunk);
    received += chunk.size();
    updateProgress(received);
}

void UpdateDownloadDialog::finishDownload(QNetworkReply *source)
{
    if (!downloading || !source || source != reply)
        return;
    // Drains the bytes left in the reply before judging it; that read can itself fail and clear
    // downloading.
    readAvailable(source);
    if (!downloading)
        return;
    const int status = source->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (source->error() != QNetworkReply::NoError || status != 200) {
        // A status that Qt does not count as an error still needs a readable reason.
        const QString reason = source->error() != QNetworkReply::NoError
            ? source->errorString()
            : QStringLiteral("HTTP %1 %2")
                  .arg(status)
                  .arg(source->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
        failDownload(QStringLiteral("下载失败：%1").arg(reason.trimmed()));
        return;
    }
    // Catches a reply that ended early with status 200.
    if (received != asset.size) {
        failDownload(QStringLiteral("下载不完整：应为 %1，实际为 %2。")
                         .arg(formatByteSize(asset.size), formatByteSize(received)));
        return;
    }
    // toHex yields lower-case hex, which is compared with the manifest's digest as is.
    if (hash.result().toHex() != asset.sha256) {
        failDownload(QStringLiteral("SHA-256 校验失败，安装包可能已损坏或被替换。"));
        return;
    }
    if (!saveFile || !saveFile->commit()) {
        failDownload(QStringLiteral("保存更新文件失败。"));
        return;
    }

    // From here validate accepts, done refuses rejection and late signals find reply cleared.
    saveFile.reset();
    reply = nullptr;
    downloading = false;
    finished = true;
    progressBar->setValue(1000);
    statusLabel->setText(QStringLiteral("下载与 SHA-256 校验完成，正在启动安装…"));
    detailLabel->setText(QStringLiteral("%1 · %2").arg(asset.fileName, formatByteSize(received)));
    cancelButton()->setEnabled(false);
    yesButton()->setText(QStringLiteral("正在启动…"));
    yesButton()->setEnabled(false);
    // The completed state stays visible for half a second before the dialog is accepted.
    QTimer::singleShot(500, this, [this] { accept(); });
}

void UpdateDownloadDialog::failDownload(const QString &message)
{
    // Clearing the transfer first lets the abort's completion find nothing to judge.
    discardTransfer();
    progressBar->error();
    statusLabel->setText(message);
    detailLabel->setText(QStringLiteral("未安装任何更新，可检查网络后重试。"));
    yesButton()->setText(QStringLiteral("重试"));
    yesButton()->setEnabled(true);
}

void UpdateDownloadDialog::updateProgress(qint64 bytes)
{
    if (!downloading || asset.size <= 0)
        return;
    // Takes the larger of the reported and written counts, clamped to the package size: size 2000
    // and 500 bytes give bar 250 and 25%.
    const qint64 count = qBound<qint64>(0, qMax(bytes, received), asset.size);
    progressBar->setValue(int(count * 1000 / asset.size));
    statusLabel->setText(QStringLiteral("正在下载… %1%").arg(count * 100 / asset.size));
    // Bytes per second from milliseconds, the qMax keeping the divisor at least 1: 500 bytes after
    // 250 ms give 2000, shown as "2.0 KB/s".
    const qint64 speed = count * 1000 / qMax<qint64>(1, elapsed.elapsed());
    detailLabel->setText(QStringLiteral("%1 / %2 · %3/s")
                             .arg(formatByteSize(count), formatByteSize(asset.size), formatByteSize(speed)));
}

bool UpdateDownloadDialog::validate()
{
    // Acts as the yes-button check: true only after a verified commit; otherwise an idle dialog
    // starts a retry and stays open.
    if (finished)
        return true;
    if (!downloading)
        startDownload();
    return false;
}

void UpdateDownloadDialog::done(int result)
{
    // A verified package is about to be installed; only the transfer before it can be cancelled.
    if (result == QDialog::Rejected) {
        // Once the package is committed, rejection is ignored and the dialog waits for its own
        // accept.
        if (finished)
            return;
        discardTransfer();
    }
    FluentQt::MessageBoxBase::done(result);
}

QString UpdateDownloadDialog::downloadedFilePath() const
{
    return filePath;
}

#include "moc_updatedownloaddialog.cpp"
