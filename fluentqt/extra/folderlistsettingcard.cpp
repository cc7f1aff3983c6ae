/*
 * An expandable setting card holding an ordered list of unique, non-empty folder paths, each shown
 * as a FolderItem row in the card's view. m_folders and m_items stay index-aligned. Every change
 * to the list updates both, resizes the view through adjustViewSize, and emits foldersChanged;
 * single additions and removals also emit folderAdded or folderRemoved first. The header button
 * opens a directory dialog that starts at the last chosen folder, or at the home directory.
 */
#include "fluentqt/extra/folderlistsettingcard.h"

#include "fluentqt/extra/folderitem.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/pushbutton.h"

#include <QBoxLayout>
#include <QDir>
#include <QFileDialog>
#include <QFrame>

namespace FluentQt {

FolderListSettingCard::FolderListSettingCard(const QString &title, const QString &content, const QStringList &folders,
                                             QWidget *parent)
    : ExpandSettingCard(FluentIcon::Folder, title, content, parent)
{
    m_addFolderButton = new PushButton(fluentIcon(FluentIcon::FolderAdd, Theme::Auto), tr("Add folder"), this);
    addWidget(m_addFolderButton);
    viewLayout()->setContentsMargins(0, 0, 0, 0);
    viewLayout()->setSpacing(0);
    connect(m_addFolderButton, &QPushButton::clicked, this, &FolderListSettingCard::chooseFolder);
    setStyleName(this, QStringLiteral("FolderListSettingCard"));
    // With an empty list this matches the empty m_folders and returns at once, so construction
    // emits nothing.
    setFolders(folders);
}

void FolderListSettingCard::addFolderItem(const QString &folder)
{
    auto *item = new FolderItem(folder, view());
    // A row's remove button goes straight to removeFolder with the row's current path, with no
    // confirmation.
    connect(item, &FolderItem::removeRequested, this, &FolderListSettingCard::removeFolder);
    m_items.append(item);
    viewLayout()->addWidget(item);
    item->show();
    adjustViewSize();
}

bool FolderListSettingCard::addFolder(const QString &folder)
{
    // Paths are compared as given, without cleaning, so "/a" and "/a/" count as two folders.
    if (folder.isEmpty() || m_folders.contains(folder))
        return false;
    m_folders.append(folder);
    addFolderItem(folder);
    emit folderAdded(folder);
    emit foldersChanged(m_folders);
    return true;
}

bool FolderListSettingCard::removeFolder(const QString &folder)
{
    const qsizetype index = m_folders.indexOf(folder);
    if (index < 0)
        return false;
    m_folders.removeAt(index);
    // The index is checked against m_items so the row list stays aligned with m_folders.
    if (index < m_items.size()) {
        FolderItem *item = m_items.takeAt(index);
        viewLayout()->removeWidget(item);
        item->hide();
        // Hidden at once, because deleteLater keeps the row visible until the event loop runs.
        item->deleteLater();
    }
    adjustViewSize();
    emit folderRemoved(folder);
    emit foldersChanged(m_folders);
    return true;
}

void FolderListSettingCard::setFolders(const QStringList &folders)
{
    QStringList unique;
    for (const QString &folder : folders) {
        if (!folder.isEmpty() && !unique.contains(folder))
            unique.append(folder);
    }
    // A list that is identical after de-duplication leaves the rows untouched and emits nothing,
    // e.g. ["/a", "/a"] while ["/a"] is shown.
    if (unique == m_folders)
        return;
    m_folders = unique;
    for (FolderItem *item : std::as_const(m_items)) {
        viewLayout()->removeWidget(item);
        item->hide();
        item->deleteLater();
    }
    m_items.clear();
    for (const QString &folder : std::as_const(m_folders))
        addFolderItem(folder);
    adjustViewSize();
    emit foldersChanged(m_folders);
}

void FolderListSettingCard::setDialogDirectory(const QString &directory)
{
    m_dialogDirectory = directory;
}

void FolderListSettingCard::chooseFolder()
{
    // An empty dialogDirectory falls back to the user's home directory.
    const QString start = m_dialogDirectory.isEmpty() ? QDir::homePath() : m_dialogDirectory;
    const QString folder =
        QFileDialog::getExistingDirectory(this, tr("Choose folder"), start, QFileDialog::ShowDirsOnly);
    // A cancelled dialog returns an empty string. A folder already listed is skipped, and the
    // start directory stays unchanged.
    if (folder.isEmpty() || m_folders.contains(folder))
        return;
    addFolder(folder);
    // The next dialog opens at the folder just added.
    m_dialogDirectory = folder;
}

} // namespace FluentQt

#include "moc_folderlistsettingcard.cpp"
