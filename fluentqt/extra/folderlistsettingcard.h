/*
 * Declares the folder list card. Its folders property notifies through foldersChanged, which fires
 * after each actual change made by setFolders, addFolder or removeFolder.
 */
#pragma once

#include "fluentqt/extra/expandsettingcard.h"

#include <QStringList>

namespace FluentQt {

class FolderItem;
class PushButton;

// An expandable card listing folders, one row each; the header's button adds one through a folder dialog.
class FolderListSettingCard : public ExpandSettingCard
{
    Q_OBJECT
    Q_PROPERTY(QStringList folders READ folders WRITE setFolders NOTIFY foldersChanged)
    Q_PROPERTY(QString dialogDirectory READ dialogDirectory WRITE setDialogDirectory)

public:
    FolderListSettingCard(const QString &title, const QString &content = QString(),
                          const QStringList &folders = {}, QWidget *parent = nullptr);

    QStringList folders() const { return m_folders; }
    QString dialogDirectory() const { return m_dialogDirectory; }
    // In the same order as folders(), one row per path.
    QList<FolderItem *> folderItems() const { return m_items; }
    PushButton *addFolderButton() const { return m_addFolderButton; }

signals:
    void foldersChanged(const QStringList &folders);
    // Emitted before foldersChanged for a single addition; folderRemoved is emitted the same way
    // for a removal.
    void folderAdded(const QString &folder);
    void folderRemoved(const QString &folder);

public slots:
    void setFolders(const QStringList &folders);
    void setDialogDirectory(const QString &directory);
    // Returns false for an empty path or one already listed; paths are not cleaned.
    bool addFolder(const QString &folder);
    bool removeFolder(const QString &folder);
    void chooseFolder();

private:
    void addFolderItem(const QString &folder);

    QStringList m_folders;
    // An empty value makes chooseFolder start in the home directory.
    QString m_dialogDirectory;
    QList<FolderItem *> m_items;
    PushButton *m_addFolderButton = nullptr;
};

} // namespace FluentQt
