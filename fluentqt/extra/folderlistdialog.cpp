/*
 * Shows a de-duplicated list of cleaned folder paths as a scrollable column of buttons inside the
 * Dialog's view layout. m_folders and m_folderButtons are kept index-aligned: setFolders rebuilds
 * both, addFolder appends to both, and removeFolder drops the same index from each. Clicking a
 * button opens a modal confirmation question. Only a confirmed removal emits folderChanged,
 * carrying the remaining list.
 */
#include "fluentqt/extra/folderlistdialog.h"

#include "fluentqt/foundation/fluenticon.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/pushbutton.h"
#include "fluentqt/widgets/singledirectionscrollarea.h"
#include "fluentqt/widgets/tooltip.h"
#include "fluentqt/widgets/tooltipfilter.h"

#include <QDir>
#include <QFileInfo>
#include <QVBoxLayout>

namespace FluentQt {

namespace {

// An empty folder stays empty instead of going through cleanPath, so callers can reject it with
// isEmpty. Any other path has its separators and "." segments normalised, e.g. "a/./b//" becomes
// "a/b".
QString cleanedFolder(const QString &folder)
{
    return folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

} // namespace

FolderListDialog::FolderListDialog(const QStringList &folders, const QString &title, const QString &content,
                                   QWidget *parent)
    : Dialog(title, content, parent)
{
    setStyleName(this, QStringLiteral("FolderListDialog"));
    auto *scrollArea = new SingleDirectionScrollArea(Qt::Vertical, widget());
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent; setWidget below hands it to the scroll area.
    m_folderContainer = new QWidget;
    m_folderContainer->setObjectName(QStringLiteral("scrollWidget"));
    m_folderLayout = new QVBoxLayout(m_folderContainer);
    m_folderLayout->setContentsMargins(0, 0, 0, 0);
    m_folderLayout->setSpacing(8);
    m_folderLayout->setAlignment(Qt::AlignTop);
    scrollArea->setWidget(m_folderContainer);
    scrollArea->setMinimumHeight(160);
    m_scrollArea = scrollArea;
    viewLayout()->addWidget(scrollArea);
    // Removals take effect at once, so the dialog only needs a way out.
    cancelButton()->hide();
    // This runs only after m_folderLayout exists; without a layout, setFolders would store the
    // list but build no buttons.
    setFolders(folders);
}

void FolderListDialog::setFolders(const QStringList &folders)
{
    // Cleans and de-duplicates while keeping input order, e.g. ["/a/", "", "/a"] becomes ["/a"].
    QStringList cleaned;
    for (const QString &folder : folders) {
        const QString path = cleanedFolder(folder);
        if (!path.isEmpty() && !cleaned.contains(path))
            cleaned.append(path);
    }
    m_folders = cleaned;
    if (!m_folderLayout)
        return;
    // Old buttons leave the layout now, but deleteLater defers their destruction to the event
    // loop. A button whose click led here is therefore not destroyed while its signal is still
    // running.
    for (PushButton *button : std::as_const(m_folderButtons)) {
        m_folderLayout->removeWidget(button);
        button->deleteLater();
    }
    m_folderButtons.clear();
    for (const QString &folder : std::as_const(m_folders))
        addFolderButton(folder);
}

bool FolderListDialog::addFolder(const QString &folder)
{
    const QString path = cleanedFolder(folder);
    if (path.isEmpty() || m_folders.contains(path))
        return false;
    m_folders.append(path);
    addFolderButton(path);
    return true;
}

bool FolderListDialog::removeFolder(const QString &folder)
{
    // The argument is cleaned the same way as the stored entries, so "/a/" finds "/a".
    const int index = m_folders.indexOf(cleanedFolder(folder));
    if (index < 0)
        return false;
    m_folders.removeAt(index);
    // The index is checked against the button list as well, since buttons are only built when a
    // layout exists.
    if (index < m_folderButtons.size()) {
        PushButton *button = m_folderButtons.takeAt(index);
        m_folderLayout->removeWidget(button);
        // Hidden at once, because deleteLater leaves the widget on screen until the event loop
        // runs.
        button->hide();
        button->deleteLater();
    }
    return true;
}

void FolderListDialog::addFolderButton(const QString &folder)
{
    if (!m_folderLayout)
        return;
    auto *button = new PushButton(fluentIcon(FluentIcon::Folder), folder, m_folderContainer);
    button->setFixedHeight(42);
    button->setMinimumWidth(292);
    button->setToolTip(folder);
    button->installEventFilter(new ToolTipFilter(button));
    m_folderButtons.append(button);
    m_folderLayout->addWidget(button, 0, Qt::AlignTop);
    // The folder string is captured by value, so each button always asks about the path it was
    // built for.
    connect(button, &QAbstractButton::clicked, this, [this, folder] { askToRemove(folder); });
}

void FolderListDialog::askToRemove(const QString &folder)
{
    // The question names only the last path segment. A path like "/" has no file name, so the
    // whole path is shown instead.
    QString name = QFileInfo(folder).fileName();
    if (name.isEmpty())
        name = folder;
    // A stack-allocated modal dialog: exec blocks until it is answered, and the yesSignal
    // connection ends when question is destroyed on return.
    Dialog question(tr("Are you sure you want to delete the folder?"),
                    tr("If you delete the \"%1\" folder and remove it from the list, the folder will no longer "
                       "appear in the list, but will not be deleted.")
                        .arg(name),
                    window());
    connect(&question, &Dialog::yesSignal, this, [this, folder] {
        // removeFolder returns false if the folder is no longer listed; in that case nothing is
        // emitted.
        if (removeFolder(folder))
            emit folderChanged(m_folders);
    });
    question.exec();
}

} // namespace FluentQt

#include "moc_folderlistdialog.cpp"
