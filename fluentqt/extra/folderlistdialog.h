#pragma once

#include "fluentqt/widgets/dialog.h"

#include <QList>
#include <QStringList>

class QScrollArea;

namespace FluentQt {

class PushButton;

// Keeps an ordered list of folders, one button each; clicking a button asks whether to take that
// folder off the list. Nothing on disk is touched.
class FolderListDialog : public Dialog
{
    Q_OBJECT
    Q_PROPERTY(QStringList folders READ folders WRITE setFolders)

public:
    FolderListDialog(const QStringList &folders, const QString &title, const QString &content,
                     QWidget *parent = nullptr);

    QStringList folders() const { return m_folders; }
    QWidget *folderContainer() const { return m_folderContainer; }
    QVBoxLayout *folderLayout() const { return m_folderLayout; }
    QList<PushButton *> folderButtons() const { return m_folderButtons; }
    QScrollArea *scrollArea() const { return m_scrollArea; }

signals:
    // After the user confirmed a removal; code changing the list announces nothing.
    void folderChanged(const QStringList &folders);

public slots:
    void setFolders(const QStringList &folders);
    bool addFolder(const QString &folder);
    bool removeFolder(const QString &folder);

private:
    void addFolderButton(const QString &folder);
    void askToRemove(const QString &folder);

    QStringList m_folders;
    QScrollArea *m_scrollArea = nullptr;
    QWidget *m_folderContainer = nullptr;
    QVBoxLayout *m_folderLayout = nullptr;
    QList<PushButton *> m_folderButtons;
};

} // namespace FluentQt
