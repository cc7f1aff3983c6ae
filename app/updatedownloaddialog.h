#pragma once

#include "fluentqt/widgets/messageboxbase.h"
#include "update/updateasset.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QPointer>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QSaveFile;

namespace FluentQt {
class BodyLabel;
class CaptionLabel;
class ProgressBar;
} // namespace FluentQt

// Fetches a release package into the update cache, checking size and SHA-256 while it streams;
// accepted only once a verified package was committed.
class UpdateDownloadDialog : public FluentQt::MessageBoxBase
{
    Q_OBJECT

public:
    UpdateDownloadDialog(const QString &version, const UpdateAsset &asset, QNetworkAccessManager *network,
                         QWidget *parent, const QString &cacheRoot = QString());
    ~UpdateDownloadDialog() override;

    void startDownload();
    void readAvailable(QNetworkReply *reply);
    void finishDownload(QNetworkReply *reply);
    void failDownload(const QString &message);
    void updateProgress(qint64 bytes);
    bool validate() override;
    void done(int result) override;

    // The package path; meaningful after acceptance.
    QString downloadedFilePath() const;

private:
    // Stops the transfer and drops the uncommitted file without touching the display.
    void discardTransfer();

    QString version;
    UpdateAsset asset;
    QPointer<QNetworkAccessManager> network;
    QPointer<QNetworkReply> reply;
    std::unique_ptr<QSaveFile> saveFile;
    QCryptographicHash hash{QCryptographicHash::Sha256};
    QElapsedTimer elapsed;
    QString cacheRoot;
    QString filePath;
    qint64 received = 0;
    bool downloading = false;
    bool finished = false;
    FluentQt::BodyLabel *descriptionLabel = nullptr;
    FluentQt::ProgressBar *progressBar = nullptr;
    FluentQt::BodyLabel *statusLabel = nullptr;
    FluentQt::CaptionLabel *detailLabel = nullptr;
};

// Byte counts in units of 1024 for the progress line.
QString formatByteSize(qint64 bytes);
