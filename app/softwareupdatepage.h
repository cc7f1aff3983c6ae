#pragma once

#include "app/updatestate.h"
#include "update/updateasset.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

class QNetworkAccessManager;
class QNetworkReply;

namespace FluentQt {
class PrimaryPushButton;
class PushButton;
class SettingCard;
class SwitchSettingCard;
} // namespace FluentQt

// Shows the running version, keeps the start-up check switch, asks the update feed for a newer
// release and hands a verified package to the installer helper. The state folder is where the
// installer reports a failed update; the start-up check tells it once.
class SoftwareUpdatePage : public QWidget
{
    Q_OBJECT

public:
    SoftwareUpdatePage(const QUrl &manifestUrl, const QString &settingsPath, QWidget *parent,
                       QNetworkAccessManager *network = nullptr,
                       const QString &stateFolder = defaultUpdateStateFolder());

    void checkForUpdates();
    void checkOnStartup();
    void downloadAndInstall();
    void handleManifestReply(QNetworkReply *reply);
    void setCheckOnStartup(bool checked);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class SoftwareUpdatePageTestAccess;

    void setStatus(const QString &text);
    void showStatus();
    bool reportLastUpdateFailure();

    QUrl manifestUrl;
    QString settingsPath;
    QString stateFolder;
    QNetworkAccessManager *network = nullptr;
    QPointer<QNetworkReply> pendingReply;
    FluentQt::SwitchSettingCard *automaticCheckCard = nullptr;
    FluentQt::SettingCard *statusCard = nullptr;
    // The status as set; the card shows it elided to its one line.
    QString statusText;
    FluentQt::PushButton *checkButton = nullptr;
    FluentQt::PrimaryPushButton *downloadButton = nullptr;
    UpdateAsset availableAsset;
    QString availableVersion;
};
