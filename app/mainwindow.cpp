/*
 * Builds and runs the program's main window: a navigation frame with the general device page,
 * instrument settings, a DD management page and a software update page, plus one lazily loaded
 * workspace page for each DD package in the user's library. The library lives in two lists:
 * ddLibrary holds usable entries and ddUnavailable holds saved entries whose archive failed its
 * checks. saveDdLibrary writes both lists to the INI settings file; each edit after start-up saves
 * at once and is undone when the save fails. restoreDdLibrary runs during page setup and rebuilds
 * the lists from the settings file or older stores, attaching each usable archive and saving only
 * at the end. An import moves through DdPackageImport's steps, each finished signal landing in
 * continueDdImport, while a timer polls its progress into the management page's panel. Cards on
 * that page are found again by object names built from the record id, and search, refresh and
 * removal all rely on those names.
 */
#include "app/mainwindow.h"

#include "app/ddcardscrollarea.h"
#include "app/ddpackagefiles.h"
#include "app/ddpackageimport.h"
#include "app/freeheap.h"
#include "app/lazyddworkspacepage.h"
#include "app/legacysettingsfile.h"
#include "app/programicon.h"
#include "app/renamedevicedialog.h"
#include "app/settingsfile.h"
#include "app/softwareupdatepage.h"
#include "dd/ddcache.h"
#include "dd/ddlibrarymetadata.h"
#include "fluentqt/foundation/fluenticon.h"
#include "fluentqt/widgets/captionlabel.h"
#include "fluentqt/widgets/cardwidget.h"
#include "fluentqt/widgets/infobar.h"
#include "fluentqt/widgets/lineedit.h"
#include "fluentqt/widgets/messagebox.h"
#include "fluentqt/widgets/primarypushbutton.h"
#include "fluentqt/widgets/progressbar.h"
#include "fluentqt/widgets/pushbutton.h"
#include "fluentqt/widgets/scrollarea.h"
#include "fluentqt/widgets/searchlineedit.h"
#include "fluentqt/widgets/strongbodylabel.h"
#include "fluentqt/widgets/titlelabel.h"
#include "fluentqt/widgets/tooltip.h"
#include "fluentqt/widgets/tooltipfilter.h"
#include "fluentqt/widgets/transparenttoolbutton.h"
#include "fluentqt/window/fluenttitlebar.h"
#include "fluentqt/window/navigationinterface.h"
#include "fluentqt/window/navigationpanel.h"
#include "fluentqt/window/navigationtreewidget.h"
#include "fluentqt/window/titlebartoolbutton.h"
#include "monitor/pagehelpers.h"
#include "pages/homepage.h"
#include "pages/instrumentsettingspage.h"
#include "update/updatefeed.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMap>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Current form of the saved library: one metadata value written by saveDdLibraryMetadata and read
// by loadDdLibraryMetadata. restoreDdLibrary falls back to the two older keys below only when this
// one is absent or fails to parse.
const QString packagesKey = QStringLiteral("ddLibrary/packagesV2");
// Older display-name store, keyed by lowercase package id; saveDdLibrary still rewrites it as a
// group next to the path list.
const QString displayNamesKey = QStringLiteral("ddLibrary/displayNames");
const QString managedPathsKey = QStringLiteral("ddLibrary/managedZipPaths");
// Route key of the management page; every dedicated workspace is added under it in the navigation,
// and each workspace's back action switches here.
const QString ddRootKey = QStringLiteral("dd-root");
// Title of every info bar raised by showDdLibraryStatus and showDdLibraryNotice.
const QString statusTitle = QStringLiteral("DD 设备管理");

QString unresolvedIdentity()
{
    // Shown in a card's first details line while the record has no identity summary; the workspace
    // page can supply one later through updateDdIdentitySummary.
    return QStringLiteral("DD 设备身份未解析");
}

// A file name for a card's line: a long one keeps its start and its end around "…" (the card's tool
// tip has the whole path).
QString cardFileName(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    constexpr int longest = 40;
    if (name.size() <= longest)
        return name;
    // Keeps 24 leading characters, the ellipsis and longest - 25 = 15 trailing ones, 40 in all: a
    // 60-character name becomes its first 24, one ellipsis and its last 15, so the extension stays
    // in view.
    return name.left(24) + QChar(0x2026) + name.right(longest - 25);
}

QString cardDetailsText(const DdLibraryRecord &record)
{
    // Three lines: the identity (or the unresolved text), a workspace line with the id's first 12
    // characters in upper case, and the shortened package file name.
    const QString identity = record.identitySummary.isEmpty() ? unresolvedIdentity() : record.identitySummary;
    return QStringLiteral("%1\n独立设备工作区 · DD %2\n包：%3")
        .arg(identity, record.id.left(12).toUpper(), cardFileName(record.managedPath));
}

QString cardSearchText(const DdLibraryRecord &record)
{
    // Lowercased because filterDdDeviceCards lowercases the query and matches it as a plain
    // substring of this text; refreshDdDeviceCard rebuilds it after a rename or identity change.
    return QStringLiteral("%1 %2 %3 %4")
        .arg(record.displayName, record.id, record.managedPath, record.identitySummary)
        .toLower();
}

// A library card: the record's name over a details line, at the left of a row that the caller
// fills with its buttons. The names are patterns of the record's id.
struct DdCardParts
{
    // Every widget here descends from the card, which is a child of the container passed to
    // buildDdCard.
    FluentQt::CardWidget *card = nullptr;
    QHBoxLayout *layout = nullptr;
    // The name-and-details column; the unavailable card disables it to grey the text while its
    // delete button stays live.
    QWidget *column = nullptr;
    FluentQt::CaptionLabel *details = nullptr;
};

DdCardParts buildDdCard(QWidget *container, const QString &cardName, const QString &titleName,
                        const QString &detailsName, const DdLibraryRecord &record, const QString &detailsText)
{
    DdCardParts parts;
    parts.card = new FluentQt::CardWidget(container);
    // cardName is a pattern such as dd-card-%1 that the id fills. findDdDeviceCard,
    // findDdUnavailableCard and the search filter find the card again by that exact name.
    parts.card->setObjectName(cardName.arg(record.id));
    parts.card->setBorderRadius(8);
    parts.card->setProperty("ddSearchText", cardSearchText(record));

    parts.layout = new QHBoxLayout(parts.card);
    parts.layout->setContentsMargins(18, 14, 14, 14);
    parts.layout->setSpacing(12);
    parts.column = new QWidget(parts.card);
    auto *columnLayout = new QVBoxLayout(parts.column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(4);
    auto *title = new FluentQt::StrongBodyLabel(record.displayName, parts.column);
    title->setObjectName(titleName.arg(record.id));
    // A name of any length leaves the card's buttons in reach.
    title->setElideMode(Qt::ElideRight);
    parts.details = new FluentQt::CaptionLabel(detailsText, parts.column);
    parts.details->setObjectName(detailsName.arg(record.id));
    parts.details->setWordWrap(true);
    // The tool tip carries the whole managed path in native separators, since the details line
    // shows only the shortened file name.
    parts.details->setToolTip(QDir::toNativeSeparators(record.managedPath));
    columnLayout->addWidget(title);
    columnLayout->addWidget(parts.details);
    // No word of the details (a path, a file name) widens the card past its buttons; the column
    // takes the room the buttons leave.
    parts.column->setMinimumWidth(1);
    // Stretch 1 gives the column all spare width; the buttons the caller adds afterwards keep
    // stretch 0 and sit at the right.
    parts.layout->addWidget(parts.column, 1);
    return parts;
}

// Why a saved entry cannot be used at this start; empty when it can. Archives outside the managed
// library may have been replaced since they were recorded, so their content is hashed again.
QString unavailableReason(const DdLibraryRecord &record, const QString &library)
{
    const QFileInfo file(record.managedPath);
    // Checks run in order and the first failing one names the reason: missing file, wrong suffix,
    // empty file, size differing from the record, then the id of an outside archive.
    if (!file.isFile())
        return QStringLiteral("压缩包不存在：%1").arg(QDir::toNativeSeparators(record.managedPath));
    if (file.suffix().compare(QLatin1String("zip"), Qt::CaseInsensitive) != 0)
        return QStringLiteral("不是 .zip 压缩包：%1").arg(QDir::toNativeSeparators(record.managedPath));
    if (file.size() < 1)
        return QStringLiteral("压缩包为空");
    // A recorded size under 1 means none was recorded, so the size check is skipped;
    // restoreDdLibrary fills the size in once the entry passes.
    if (record.archiveSize >= 1 && file.size() != record.archiveSize)
        return QStringLiteral("压缩包大小与记录不符");
    // Inside the library directory a passing size check is enough. The id comparison ignores case
    // because attachManagedDdPackage stores ids lowercase.
    if (!isPathInsideDirectory(file.absoluteFilePath(), library)
        && ddPackageIdOfFile(file.absoluteFilePath(), nullptr).compare(record.id, Qt::CaseInsensitive) != 0)
        return QStringLiteral("压缩包校验值与记录不符");
    // Empty means usable; callers test the reason with isEmpty.
    return QString();
}

// Display names of the older layouts: the map form under the key, then the group form below
// it, which wins for the same id.
QMap<QString, QString> readOlderDisplayNames(QSettings &settings)
{
    QMap<QString, QString> names;
    const QVariantMap map = settings.value(displayNamesKey).toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        names.insert(it.key(), it.value().toString());
    settings.beginGroup(displayNamesKey);
    const QStringList keys = settings.childKeys();
    for (const QString &key : keys)
        names.insert(key, settings.value(key).toString());
    settings.endGroup();
    return names;
}

// Sets the tool tip and, with the same text, the accessible name, then adds the fluent tool tip
// filter, which shows the styled tip below the button.
void installButtonToolTip(QWidget *button, const QString &text)
{
    button->setToolTip(text);
    button->setAccessibleName(text);
    button->installEventFilter(new FluentQt::ToolTipFilter(button, 300, FluentQt::ToolTipPosition::Bottom));
}

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : FluentQt::FluentWindow(parent)
{
    // The title carries the version set on the application object.
    setWindowTitle(QStringLiteral("Velmorix Studio %1").arg(QCoreApplication::applicationVersion()));
    setWindowIcon(programIcon());
    setMinimumSize(1120, 740);
    resize(1320, 880);
    navigationInterface()->setAcrylicEnabled(true);

    // When this->screen() gives no screen the primary screen is used; with neither, the window
    // keeps the position the system gives it.
    QScreen *screen = this->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        // Centres the initial 1320×880 frame on the screen's available geometry, which leaves out
        // task bars and docks.
        QRect frame = rect();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }

    // Pages come first: the centre label below reads the current page's title.
    setupPages();

    if (titleBar()) {
        // A second label in the title bar shows the current page's title; it ignores the mouse so
        // drags and double clicks still reach the bar beneath.
        centerTitleLabel = new FluentQt::CaptionLabel(titleBar());
        centerTitleLabel->setObjectName(QStringLiteral("centerTitleLabel"));
        centerTitleLabel->setAlignment(Qt::AlignCenter);
        centerTitleLabel->setElideMode(Qt::ElideRight);
        centerTitleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        centerTitleLabel->raise();
        // The filter lets eventFilter re-centre the label whenever the bar resizes or shows.
        titleBar()->installEventFilter(this);
        // Each page change refreshes the label's text and position through refreshCenterTitle.
        connect(stackedWidget(), &QStackedWidget::currentChanged, this, [this] { refreshCenterTitle(); });
        positionCenterTitle();
    }

    // The text is set again below without relying on currentChanged, which need not fire when home
    // is already the current page.
    switchTo(QStringLiteral("home"));

    if (centerTitleLabel) {
        QWidget *current = currentInterface();
        centerTitleLabel->setText(current ? current->windowTitle() : QString());
        positionCenterTitle();
    }

    SoftwareUpdatePage *updatePage = softwareUpdatePage;
    // The start-up update check runs 250 ms later from the event loop; with updatePage as context,
    // the call is dropped if the page is gone by then.
    QTimer::singleShot(250, updatePage, [updatePage] { updatePage->checkOnStartup(); });
    // Building the pages leaves much freed heap behind; hand it back once start-up is over.
    QTimer::singleShot(1000, this, [] { releaseFreeHeap(); });
}

MainWindow::~MainWindow()
{
    // Covers destruction without a close event; stopDdImport does nothing when no import runs.
    stopDdImport();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Stopped before the base class handles the close, so no finished signal of the import reaches
    // continueDdImport after the window closes.
    stopDdImport();
    FluentQt::FluentWindow::closeEvent(event);
}

// An import still running stops before the window goes; what it wrote was never attached.
void MainWindow::stopDdImport()
{
    if (!ddImport)
        return;
    ddImport->stop();
    ddImport->discardCreatedFiles();
    // Deleted at once rather than with deleteLater as in endDdImport, since this runs from the
    // destructor and closeEvent; the pointer is cleared so a second call returns early.
    delete ddImport;
    ddImport = nullptr;
    closeDdImportPanel();
}

void MainWindow::closeDdImportPanel()
{
    // Stops the 100 ms progress poll that importDdPackage started, then returns the panel and the
    // add button to their idle state.
    if (ddImportTimer)
        ddImportTimer->stop();
    if (ddImportPanel)
        ddImportPanel->setVisible(false);
    if (ddAddButton)
        ddAddButton->setEnabled(true);
}

void MainWindow::setupPages()
{
    // Pages are built inside the page stack that holds them: moving a finished page there would
    // restyle every one of its widgets once more.
    homePage = new HomePage(stackedWidget());
    // Each page's window title is the text refreshCenterTitle shows in the title bar.
    homePage->setWindowTitle(QStringLiteral("HART 通用设备"));
    addSubInterface(homePage, FluentQt::fluentIcon(FluentQt::FluentIcon::Home), QStringLiteral("通用设备"),
                    QStringLiteral("home"));
    // The home page's request for DD management switches to the management page's route.
    connect(homePage, &HomePage::ddManagementRequested, this, [this] { switchTo(ddRootKey); });

    auto *settingsPage = new InstrumentSettingsPage(homePage, stackedWidget());
    settingsPage->setWindowTitle(QStringLiteral("仪表设置与校正"));
    addSubInterface(settingsPage, FluentQt::fluentIcon(FluentQt::FluentIcon::Setting), QStringLiteral("仪表设置"),
                    QStringLiteral("instrument-settings"));

    // The management page must exist before restoreDdLibrary runs, because addDdDeviceCard and
    // addDdUnavailableCard return early without a card container.
    QWidget *management = createDdManagementPage();
    management->setWindowTitle(QStringLiteral("DD 设备管理"));
    addSubInterface(management, FluentQt::fluentIcon(FluentQt::FluentIcon::Folder), QStringLiteral("DD 设备管理"),
                    ddRootKey);

    // The update page gets the feed address and the settings file path; the constructor schedules
    // its start-up check later.
    softwareUpdatePage = new SoftwareUpdatePage(updateFeedUrl(), settingsFilePath(), stackedWidget(), nullptr);
    addSubInterface(softwareUpdatePage, FluentQt::fluentIcon(FluentQt::FluentIcon::Update), QStringLiteral("软件更新"),
                    QStringLiteral("software-update"));

    // Restore runs last, once ddRootKey has a navigation item for restored workspaces to sit
    // under.
    restoreDdLibrary();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Only a resize or show of the title bar moves the label; every event still passes to the base
    // filter.
    if (titleBar() && watched == titleBar() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        positionCenterTitle();
    return FluentQt::FluentWindow::eventFilter(watched, event);
}

void MainWindow::refreshCenterTitle()
{
    if (!centerTitleLabel)
        return;
    // Same text rule as the constructor: the current page's window title, or nothing when there is
    // no current page.
    QWidget *current = currentInterface();
    centerTitleLabel->setText(current ? current->windowTitle() : QString());
    positionCenterTitle();
}

void MainWindow::positionCenterTitle()
{
    if (!centerTitleLabel || !titleBar())
        return;
    FluentQt::FluentTitleBar *bar = titleBar();
    const QSize wanted = centerTitleLabel->sizeHint();
    // Centred between the program's own title and the window buttons, never over either: a
    // longer title is elided.
    const int gap = 16;
    const int centre = bar->width() / 2;
    const int left = bar->titleLabel()->geometry().right() + 1 + gap;
    const int right = bar->minimizeButton()->geometry().left() - gap;
    // The label is centred on the bar, so its room is twice the smaller distance from the centre
    // to either limit. For example, a bar 1320 wide has its centre at 660. A title ending at x 199
    // gives left 216, and a minimise button at x 1180 gives right 1164. Room is then 2 × min(444,
    // 504) = 888, so a 300-pixel hint sits at x (1320 − 300) / 2 = 510.
    const int room = qMax(0, 2 * qMin(centre - left, right - centre));
    const int width = qMin(wanted.width(), room);
    centerTitleLabel->resize(width, wanted.height());
    centerTitleLabel->move((bar->width() - width) / 2, qMax(0, (bar->height() - wanted.height()) / 2));
    // When the limits meet or cross, room and width fall to 0 and the label hides instead of
    // overlapping.
    centerTitleLabel->setVisible(width > 0);
    centerTitleLabel->raise();
}

// ---- Library -------------------------------------------------------------------------------

void MainWindow::importDdPackage(const QString &zipPath)
{
    // One import at a time: the add button stays off while one runs.
    if (ddImport)
        return;
    // Early failures go through endDdImport like any other ending, so the status line and
    // ddImportFinished behave the same; with no import object yet, there is nothing to delete.
    const QFileInfo info(zipPath);
    if (!info.exists() || !info.isFile()) {
        endDdImport(QStringLiteral("DD 加载失败：压缩包不存在。"));
        return;
    }
    if (info.suffix().compare(QLatin1String("zip"), Qt::CaseInsensitive) != 0) {
        endDdImport(QStringLiteral("DD 加载失败：请选择 .zip 压缩包。"));
        return;
    }
    if (info.size() <= 0) {
        endDdImport(QStringLiteral("DD 加载失败：压缩包为空。"));
        return;
    }

    // Parented to this window. ddImport doubles as the running flag tested above and by cancel,
    // progress and stop.
    ddImport = new DdPackageImport(info.absoluteFilePath(), this);
    // The finished signal of each step comes back through continueDdImport.
    connect(ddImport, &DdPackageImport::finished, this, [this] { continueDdImport(); });
    if (ddAddButton)
        ddAddButton->setEnabled(false);
    // The line shows the running import, not the outcome of the one before.
    if (ddStatusLabel)
        ddStatusLabel->setText(QStringLiteral("正在导入 DD 压缩包：%1").arg(info.fileName()));
    if (ddImportPanel) {
        // The bar and cancel button are made together with the panel, so checking the panel covers
        // all three. The bar restarts at 0 because showDdImportProgress never lets it go down.
        ddImportBar->setValue(0);
        ddImportCancelButton->setEnabled(true);
        ddImportPanel->setVisible(true);
    }
    // Shows 0% at once instead of waiting for the first timer tick.
    showDdImportProgress();
    if (ddImportTimer)
        ddImportTimer->start();
    // Only the check step starts here; continueDdImport starts the copy once the check has passed.
    ddImport->startCheck();
}

void MainWindow::cancelDdImport()
{
    if (!ddImport)
        return;
    // Only a request: the running step still finishes, and continueDdImport then sees
    // isCancelRequested and ends the import. The button goes off so the request is made once.
    ddImport->cancel();
    if (ddImportCancelButton)
        ddImportCancelButton->setEnabled(false);
}

// Runs on the GUI thread after each step of the import, in the order of the import road:
// check, the device that is already there, the managed copy, the attach.
void MainWindow::continueDdImport()
{
    // Kept in a local because endDdImport clears ddImport; the object itself lasts until its
    // deleteLater runs.
    DdPackageImport *import = ddImport;
    if (!import)
        return;
    if (import->isCancelRequested()) {
        import->discardCreatedFiles();
        // Files a step already wrote are removed first; the ending uses the neutral notice rather
        // than a status that could raise an error bar.
        endDdImport(QStringLiteral("已取消 DD 导入。"), true);
        return;
    }

    if (import->step() == DdPackageImport::Step::Check) {
        if (!import->error().isEmpty()) {
            endDdImport(QStringLiteral("DD 校验失败：%1").arg(import->error()));
            return;
        }
        // A package whose id is already attached is not copied again: its workspace opens and the
        // import ends without touching the library.
        const int existing = indexOfDedicatedDevice(import->id());
        if (existing >= 0) {
            const QString name = ddLibrary.at(existing).displayName;
            openDedicatedDevice(import->id());
            endDdImport(QStringLiteral("%1 已在专用设备中，已打开现有页面。").arg(name));
            return;
        }
        import->startCopy();
        // The copy step reports through the same finished signal and lands below.
        return;
    }

    // Any step other than Check reaches this point, so an error here comes from saving the managed
    // copy, and whatever that step created is discarded.
    if (!import->error().isEmpty()) {
        import->discardCreatedFiles();
        endDdImport(QStringLiteral("DD 保存失败：%1").arg(import->error()));
        return;
    }
    // The record takes everything from the import; attachManagedDdPackage normalises the id, path
    // and name.
    DdLibraryRecord record;
    record.id = import->id();
    record.managedPath = import->managedPath();
    record.displayName = import->displayName();
    record.identitySummary = import->identitySummary();
    record.archiveSize = import->archiveSize();

    QString attachError;
    // Opens the workspace and saves the library. On failure the attach has already undone its own
    // list and navigation changes, so only the copied files remain to discard.
    if (!attachManagedDdPackage(record, true, true, &attachError)) {
        import->discardCreatedFiles();
        endDdImport(QStringLiteral("DD 加载失败：%1").arg(attachError));
        return;
    }
    // The name is read back from ddLibrary because attach trims it; the lookup ignores case, so
    // the import's id still finds the lowercase stored one.
    endDdImport(QStringLiteral("已添加专用设备：%1").arg(ddLibrary.at(indexOfDedicatedDevice(record.id)).displayName));
}

void MainWindow::endDdImport(const QString &message, bool notice)
{
    if (ddImport) {
        // Called from the import's own signal: it goes once control is back in the event loop.
        ddImport->deleteLater();
        // Cleared at once so a new import can start right away and later calls see none running.
        ddImport = nullptr;
    }
    closeDdImportPanel();
    if (notice)
        showDdLibraryNotice(message);
    else
        showDdLibraryStatus(message);
    // Emitted on every ending, whether success, failure or cancel, after the message has been
    // shown.
    emit ddImportFinished();
}

void MainWindow::showDdImportProgress()
{
    if (!ddImport || !ddImportPanel)
        return;
    // The steps read the archive one after the other; the bar never runs backwards.
    const int percent = qMax(ddImportBar->value(), ddImport->percent());
    // For example, if the bar shows 40 and the import reports 35 after moving to its next step,
    // the bar stays at 40.
    ddImportBar->setValue(percent);
    ddImportLabel->setText(QStringLiteral("正在导入 DD 压缩包… %1%").arg(percent));
}

bool MainWindow::attachManagedDdPackage(DdLibraryRecord record, bool openWorkspace, bool saveMetadata, QString *error)
{
    // The id is stored trimmed and lowercase, so the route key, card names and saved names share
    // one spelling; the record is a copy, so the caller's record is untouched.
    record.id = record.id.trimmed().toLower();
    if (!record.managedPath.isEmpty())
        record.managedPath = QFileInfo(record.managedPath).absoluteFilePath();
    record.displayName = record.displayName.trimmed();
    // Id, absolute path and trimmed name must all be non-empty; a name of only spaces fails here.
    if (record.id.isEmpty() || record.managedPath.isEmpty() || record.displayName.isEmpty()) {
        if (error)
            *error = QStringLiteral("DD 库元数据不完整");
        return false;
    }
    // A missing size is taken from the file now; a missing file gives 0, which unavailableReason
    // reads as none recorded.
    if (record.archiveSize < 1) {
        const QFileInfo file(record.managedPath);
        record.archiveSize = file.exists() ? file.size() : 0;
    }
    // Route key of the navigation item and the page's object name, e.g. dd-abc123 for id abc123.
    record.routeKey = QStringLiteral("dd-%1").arg(record.id);

    // Attaching an id twice never makes a second page: the existing one may be opened, and the
    // call succeeds without saving.
    if (indexOfDedicatedDevice(record.id) >= 0) {
        if (openWorkspace)
            openDedicatedDevice(record.id);
        return true;
    }

    const QString id = record.id;
    // The page gets three callbacks: go back to the management page, report an identity summary
    // for this id, and report a load failure. The last two look the id up again when called, since
    // the entry's index can change as others are removed.
    auto *page = new LazyDdWorkspacePage(
        record.managedPath, homePage, record.displayName, [this] { switchTo(ddRootKey); },
        [this, id](const QString &summary) { updateDdIdentitySummary(id, summary); },
        [this, id](const QString &message) {
            const int index = indexOfDedicatedDevice(id);
            const QString name = index >= 0 ? ddLibrary.at(index).displayName : QStringLiteral("DD 工作区");
            showDdLibraryStatus(QStringLiteral("%1 加载失败：%2").arg(name, message));
        },
        stackedWidget());
    // Appended before addSubInterface so ddLibrary and the navigation agree; the failure branch
    // below takes it out again.
    ddLibrary.append(record);
    page->setObjectName(record.routeKey);

    // Added under ddRootKey in the scrolling part of the navigation; a negative result means no
    // item was made.
    if (addSubInterface(page, FluentQt::fluentIcon(FluentQt::FluentIcon::Robot), record.displayName,
                        record.routeKey, FluentQt::NavigationItemPosition::Scroll, ddRootKey, false)
        < 0) {
        ddLibrary.removeAt(indexOfDedicatedDevice(id));
        delete page;
        if (error)
            *error = QStringLiteral("无法创建专用设备导航项。");
        return false;
    }

    // The same package imported again takes the place of its saved entry that could not be used.
    const int unavailableIndex = indexOfUnavailableDevice(id);
    // Taken out before the save so the entry is not written twice, once usable and once
    // unavailable; a failed save puts it back at the same index.
    const DdUnavailableRecord replaced = unavailableIndex >= 0 ? ddUnavailable.takeAt(unavailableIndex)
                                                               : DdUnavailableRecord();
    if (saveMetadata) {
        QString saveError;
        if (!saveDdLibrary(&saveError)) {
            // Rollback removes the list entry and the navigation page, then restores the
            // unavailable entry, so the lists end as they were before the call.
            ddLibrary.removeAt(indexOfDedicatedDevice(id));
            removeInterface(record.routeKey, true);
            if (unavailableIndex >= 0)
                ddUnavailable.insert(unavailableIndex, replaced);
            if (error)
                *error = saveError;
            return false;
        }
    }
    // Only after a good save is the old unavailable card dropped and the new device card added.
    if (unavailableIndex >= 0)
        dropDdCard(findDdUnavailableCard(id));

    addDdDeviceCard(record);
    // Hides the empty-state card now that the library has an entry.
    showDdEmptyStateWhileEmpty();
    if (openWorkspace)
        openDedicatedDevice(id);
    // A success clears any earlier error text held in the caller's string.
    if (error)
        error->clear();
    return true;
}

int MainWindow::indexOfDedicatedDevice(const QString &id) const
{
    // Linear scan ignoring case; the first match wins and -1 means the id is not attached.
    for (int i = 0; i < ddLibrary.size(); ++i) {
        if (ddLibrary.at(i).id.compare(id, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void MainWindow::openDedicatedDevice(const QString &id)
{
    const int index = indexOfDedicatedDevice(id);
    // Unknown ids do nothing.
    if (index >= 0)
        switchTo(ddLibrary.at(index).routeKey);
}

void MainWindow::updateDdIdentitySummary(const QString &id, const QString &summary)
{
    const int index = indexOfDedicatedDevice(id);
    const QString trimmed = summary.trimmed();
    // Nothing changes for an unknown id, a blank summary, or the summary already stored, so a page
    // reporting the same identity again costs no save.
    if (index < 0 || trimmed.isEmpty() || trimmed == ddLibrary.at(index).identitySummary)
        return;
    const QString old = ddLibrary.at(index).identitySummary;
    ddLibrary[index].identitySummary = trimmed;
    QString error;
    // Saved before the card is refreshed; on failure the old summary comes back and only the
    // status reports it.
    if (saveDdLibrary(&error)) {
        refreshDdDeviceCard(ddLibrary.at(index));
        return;
    }
    ddLibrary[index].identitySummary = old;
    showDdLibraryStatus(QStringLiteral("DD 元数据保存失败：%1").arg(error));
}

// ---- Settings file ------------------------------------------------------------------------------

bool MainWindow::saveDdLibrary(QString *error)
{
    // Entries that cannot be used now stay saved, after the others, until the user removes them.
    QList<DdLibraryRecord> records = ddLibrary;
    // Unavailable entries follow the usable ones in the saved list.
    for (const DdUnavailableRecord &entry : std::as_const(ddUnavailable))
        records.append(entry.record);
    QStringList paths;
    QMap<QString, QString> names;
    for (const DdLibraryRecord &record : std::as_const(records)) {
        paths.append(record.managedPath);
        // Names are keyed by lowercase id; two records with the same id would keep the later name.
        names.insert(record.id.toLower(), record.displayName);
    }

    const QString path = settingsFilePath();
    QSettings settings(path, QSettings::IniFormat);
    // Values set on a file that cannot be written stay pending in Qt's cache of the file and go out
    // with the next setting saved to it: the entry of a failed save would come back at a start.
    const bool writable = settings.isWritable();
    if (writable) {
        // Writes the metadata value and, beside it, the older path list and name group, which
        // restoreDdLibrary reads when the metadata is missing.
        settings.setValue(packagesKey, saveDdLibraryMetadata(records));
        settings.setValue(managedPathsKey, paths);
        // Removing the key first drops both the older map value and every child of the group, so a
        // deleted entry's name does not linger.
        settings.remove(displayNamesKey);
        settings.beginGroup(displayNamesKey);
        for (auto it = names.cbegin(); it != names.cend(); ++it)
            settings.setValue(it.key(), it.value());
        settings.endGroup();
        // sync writes the file now, so status below reports this save's outcome.
        settings.sync();
    }

    // An unwritable file is reported as an access error without setting anything; a format error
    // or any other failing status gives the format message.
    switch (writable ? settings.status() : QSettings::AccessError) {
    case QSettings::NoError:
        return true;
    case QSettings::AccessError:
        if (error)
            *error = QStringLiteral("用户配置目录不可写：%1").arg(path);
        return false;
    default:
        if (error)
            *error = QStringLiteral("用户配置文件格式错误。");
        return false;
    }
}

void MainWindow::restoreDdLibrary()
{
    int unavailable = 0;
    bool saveNeeded = false;
    const QString path = settingsFilePath();
    QSettings settings(path, QSettings::IniFormat);
    QList<DdLibraryRecord> candidates;
    bool fromMetadata = false;

    // Source order: the metadata key; failing that, the older path list in this file; then the
    // legacy settings file; then the application's default settings store.
    if (settings.contains(packagesKey)) {
        int skipped = 0;
        QList<DdLibraryRecord> parsed;
        // Entries the parser skips count as unavailable and are not kept. A value that fails to
        // parse as a whole counts as one and forces a save, which replaces it.
        const bool ok = loadDdLibraryMetadata(settings.value(packagesKey).toByteArray(), &parsed, &skipped, nullptr);
        unavailable += skipped;
        if (ok) {
            candidates = parsed;
            fromMetadata = true;
        } else {
            unavailable += 1;
            saveNeeded = true;
        }
    }

    if (!fromMetadata) {
        QStringList paths = settings.value(managedPathsKey).toStringList();
        QMap<QString, QString> names = readOlderDisplayNames(settings);

        // A legacy path set on the window overrides the default legacy location.
        const QString legacyPath = legacySettingsPath.isEmpty() ? legacySettingsFilePath() : legacySettingsPath;
        // The legacy file is read only when this file has no paths, the legacy file exists, and it
        // is a different file from this one.
        if (paths.isEmpty() && QFileInfo(legacyPath).exists()
            && QFileInfo(legacyPath).absoluteFilePath() != QFileInfo(path).absoluteFilePath()) {
            QSettings legacy(legacyPath, QSettings::IniFormat);
            paths.append(legacy.value(managedPathsKey).toStringList());
            const QMap<QString, QString> legacyNames = readOlderDisplayNames(legacy);
            // Legacy names replace the current ones only when the legacy file also gave paths.
            if (!paths.isEmpty())
                names = legacyNames;
        }
        if (paths.isEmpty()) {
            // A default-constructed QSettings reads the application's default store, the last
            // fallback.
            const QSettings defaultStore;
            paths = defaultStore.value(managedPathsKey).toStringList();
        }

        for (const QString &storedPath : std::as_const(paths)) {
            const QFileInfo file(storedPath);
            // Older entries carry only a path, so the id comes from the file itself. A path that
            // is not a file or yields no id is counted unavailable and dropped, not kept as a
            // card.
            const QString id = file.isFile() ? ddPackageIdOfFile(file.absoluteFilePath(), nullptr) : QString();
            if (id.isEmpty()) {
                ++unavailable;
                continue;
            }
            DdLibraryRecord candidate;
            candidate.id = id;
            candidate.managedPath = file.absoluteFilePath();
            // A saved name is looked up by lowercase id; without one, the name comes from the
            // archive.
            candidate.displayName = names.value(id.toLower()).trimmed();
            if (candidate.displayName.isEmpty())
                candidate.displayName = displayNameFromArchive(storedPath);
            candidate.archiveSize = file.size();
            candidates.append(candidate);
        }
        // Anything found in the older forms is written back in the metadata form.
        if (!candidates.isEmpty())
            saveNeeded = true;
    }

    const QString library = ddLibraryDirectory();
    QList<DdUnavailableRecord> kept;
    // Each candidate is checked, then attached without opening a page or saving; one save follows
    // once all are in.
    for (DdLibraryRecord candidate : std::as_const(candidates)) {
        QString reason = unavailableReason(candidate, library);
        if (reason.isEmpty()) {
            const QFileInfo file(candidate.managedPath);
            DdLibraryRecord usable = candidate;
            if (usable.archiveSize < 1)
                usable.archiveSize = file.size();
            usable.managedPath = file.absoluteFilePath();
            if (attachManagedDdPackage(usable, false, false, &reason)) {
                // A candidate that had no recorded size now has one, so the file is written again.
                saveNeeded = saveNeeded || candidate.archiveSize < 1;
                continue;
            }
        }
        // Kept as saved: the entry comes back at a start that finds its archive again.
        ++unavailable;
        // The reason is either the check's or the attach error returned through the same string.
        kept.append({candidate, reason});
    }
    // Unavailable cards are added after all usable ones, in their saved order.
    for (const DdUnavailableRecord &entry : std::as_const(kept)) {
        ddUnavailable.append(entry);
        addDdUnavailableCard(entry);
    }

    // The unpacked packages of entries gone (or of imports that never finished) are of no use;
    // those of saved entries stay, usable now or not.
    QStringList ids;
    for (const DdLibraryRecord &record : std::as_const(ddLibrary))
        ids.append(record.id);
    for (const DdUnavailableRecord &entry : std::as_const(ddUnavailable))
        ids.append(entry.record.id);
    removeUnusedDdPackages(ids);

    showDdEmptyStateWhileEmpty();

    QString saveError;
    bool saveFailed = false;
    // Saved only when something changed and at least one entry is usable.
    if (saveNeeded && !ddLibrary.isEmpty())
        saveFailed = !saveDdLibrary(&saveError);

    // Counts restored devices and appends unavailable ones and any save error; with nothing
    // restored and nothing unavailable, the status line keeps its initial text.
    if (!ddLibrary.isEmpty()) {
        QString message = QStringLiteral("已从元数据恢复 %1 个专用设备；进入工作区时再加载完整 DD。").arg(ddLibrary.size());
        if (unavailable > 0)
            message += QStringLiteral(" %1 个保存项不可用。").arg(unavailable);
        if (saveFailed)
            message += QStringLiteral(" 元数据迁移失败：%1").arg(saveError);
        showDdLibraryStatus(message);
    } else if (unavailable > 0) {
        showDdLibraryStatus(QStringLiteral("没有可恢复的专用设备，%1 个保存项不可用。").arg(unavailable));
    }
}

// ---- Management page ----------------------------------------------------------------------------

QWidget *MainWindow::createDdManagementPage()
{
    // The page's widgets are kept in members so the import and library methods can reach the
    // panel, status line, search box and card layout later.
    ddManagementPage = new QWidget(stackedWidget());
    auto *layout = new QVBoxLayout(ddManagementPage);
    layout->setContentsMargins(32, 28, 32, 32);
    layout->setSpacing(12);

    auto *header = new QHBoxLayout;
    header->addWidget(new FluentQt::TitleLabel(QStringLiteral("DD 设备管理"), ddManagementPage));
    header->addStretch(1);
    auto *addButton = new FluentQt::PrimaryPushButton(FluentQt::fluentIcon(FluentQt::FluentIcon::FolderAdd),
                                                      QStringLiteral("添加 DD 压缩包"), ddManagementPage);
    addButton->setObjectName(QStringLiteral("ddAddPackageButton"));
    // Kept so an import can turn it off while it runs.
    ddAddButton = addButton;
    header->addWidget(addButton);
    layout->addLayout(header);

    auto *description = new FluentQt::CaptionLabel(
        QStringLiteral("集中管理设备厂商提供的 DD 压缩包。管理页始终保留；每个设备会在其下方创建独立工作区，"
                       "通过校验的压缩包会保存到用户 DD 库并在下次启动时自动恢复。"),
        ddManagementPage);
    description->setWordWrap(true);
    layout->addWidget(description);

    ddSearchEdit = new FluentQt::SearchLineEdit(ddManagementPage);
    ddSearchEdit->setPlaceholderText(QStringLiteral("搜索设备名称、DD ID 或压缩包路径"));
    ddSearchEdit->setClearButtonEnabled(true);
    layout->addWidget(ddSearchEdit);

    ddStatusLabel = new FluentQt::CaptionLabel(QStringLiteral("尚未添加 DD 设备。"), ddManagementPage);
    ddStatusLabel->setWordWrap(true);
    layout->addWidget(ddStatusLabel);

    // Hidden until an import starts; closeDdImportPanel hides it again.
    ddImportPanel = new QWidget(ddManagementPage);
    ddImportPanel->setObjectName(QStringLiteral("ddImportPanel"));
    auto *importLayout = new QHBoxLayout(ddImportPanel);
    importLayout->setContentsMargins(0, 0, 0, 0);
    importLayout->setSpacing(12);
    ddImportLabel = new FluentQt::CaptionLabel(ddImportPanel);
    ddImportLabel->setObjectName(QStringLiteral("ddImportLabel"));
    ddImportBar = new FluentQt::ProgressBar(ddImportPanel);
    ddImportBar->setObjectName(QStringLiteral("ddImportProgressBar"));
    ddImportBar->setRange(0, 100);
    ddImportCancelButton = new FluentQt::PushButton(QStringLiteral("取消"), ddImportPanel);
    ddImportCancelButton->setObjectName(QStringLiteral("ddImportCancelButton"));
    installButtonToolTip(ddImportCancelButton, QStringLiteral("取消 DD 导入"));
    importLayout->addWidget(ddImportLabel);
    importLayout->addWidget(ddImportBar, 1);
    importLayout->addWidget(ddImportCancelButton);
    ddImportPanel->setVisible(false);
    layout->addWidget(ddImportPanel);
    // The import's worker only counts bytes; the page asks for them while it runs.
    ddImportTimer = new QTimer(this);
    // Started by importDdPackage and stopped by closeDdImportPanel; each timeout calls
    // showDdImportProgress.
    ddImportTimer->setInterval(100);

    auto *scrollArea = new DdCardScrollArea(ddManagementPage);
    scrollArea->setWidgetResizable(true);
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Cards are direct children of this container, which filterDdDeviceCards relies on when it
    // searches direct children only.
    ddCardContainer = new QWidget(scrollArea->viewport());
    ddCardLayout = new QVBoxLayout(ddCardContainer);
    ddCardLayout->setContentsMargins(0, 4, 8, 4);
    ddCardLayout->setSpacing(10);
    scrollArea->setWidget(ddCardContainer);
    scrollArea->enableTransparentBackground(true);
    layout->addWidget(scrollArea, 1);

    // The empty-state card has no object name, so the card search never counts or filters it.
    ddEmptyStateCard = new FluentQt::CardWidget(ddCardContainer);
    ddEmptyStateCard->setBorderRadius(8);
    auto *emptyLayout = new QVBoxLayout(ddEmptyStateCard);
    emptyLayout->setContentsMargins(24, 28, 24, 28);
    emptyLayout->setSpacing(6);
    auto *emptyTitle = new FluentQt::StrongBodyLabel(QStringLiteral("暂无 DD 设备"), ddEmptyStateCard);
    auto *emptyHint = new FluentQt::CaptionLabel(
        QStringLiteral("点击“添加 DD 压缩包”创建第一个独立设备工作区；管理页不会被替换。"), ddEmptyStateCard);
    emptyHint->setWordWrap(true);
    // Centred as text over the card's width: an aligned item gets its size hint's one line of
    // height, however many lines the wrapped text needs.
    emptyHint->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    emptyLayout->addWidget(emptyTitle, 0, Qt::AlignHCenter);
    emptyLayout->addWidget(emptyHint);
    ddCardLayout->addWidget(ddEmptyStateCard);
    // The layout starts as the empty-state card and a stretch; every other card is inserted
    // between them, above the stretch.
    ddCardLayout->addStretch(1);

    connect(addButton, &QPushButton::clicked, this, [this] { chooseDdPackage(); });
    connect(ddImportCancelButton, &QPushButton::clicked, this, [this] { cancelDdImport(); });
    connect(ddImportTimer, &QTimer::timeout, this, [this] { showDdImportProgress(); });
    connect(ddSearchEdit, &QLineEdit::textChanged, this, [this](const QString &text) { filterDdDeviceCards(text); });
    return ddManagementPage;
}

void MainWindow::chooseDdPackage()
{
    // An empty path imports nothing.
    const QString path = askForFile(this, QStringLiteral("添加 DD 压缩包"), QString(),
                                    QStringLiteral("DD 压缩包 (*.zip);;所有文件 (*)"), FileDialogPurpose::Open);
    if (!path.isEmpty())
        importDdPackage(path);
}

void MainWindow::addDdDeviceCard(const DdLibraryRecord &record)
{
    if (!ddCardContainer || !ddCardLayout)
        return;
    const DdCardParts parts = buildDdCard(ddCardContainer, QStringLiteral("dd-card-%1"), QStringLiteral("dd-title-%1"),
                                          QStringLiteral("dd-details-%1"), record, cardDetailsText(record));
    FluentQt::CardWidget *card = parts.card;
    QHBoxLayout *layout = parts.layout;
    // The whole card opens the workspace when clicked; the details text stays selectable so the id
    // or file name can be copied.
    card->setClickEnabled(true);
    parts.details->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *renameButton = new FluentQt::TransparentToolButton(FluentQt::fluentIcon(FluentQt::FluentIcon::Edit), card);
    renameButton->setFixedSize(33, 33);
    installButtonToolTip(renameButton, QStringLiteral("重命名设备"));
    auto *deleteButton = new FluentQt::TransparentToolButton(FluentQt::fluentIcon(FluentQt::FluentIcon::Delete), card);
    deleteButton->setFixedSize(33, 33);
    installButtonToolTip(deleteButton, QStringLiteral("删除设备"));
    auto *enterButton = new FluentQt::PushButton(FluentQt::fluentIcon(FluentQt::FluentIcon::View),
                                                 QStringLiteral("进入工作区"), card);
    enterButton->setFixedHeight(33);
    installButtonToolTip(enterButton, QStringLiteral("进入独立设备工作区"));
    layout->addWidget(renameButton, 0, Qt::AlignVCenter);
    layout->addWidget(deleteButton, 0, Qt::AlignVCenter);
    layout->addWidget(enterButton, 0, Qt::AlignVCenter);

    // Handlers capture the id, not the record or an index, and look the entry up when clicked, so
    // they stay correct after other entries are removed or renamed.
    const QString id = record.id;
    connect(renameButton, &QAbstractButton::clicked, this, [this, id] { renameDedicatedDevice(id); });
    connect(deleteButton, &QAbstractButton::clicked, this, [this, id] { removeDedicatedDevice(id); });
    connect(enterButton, &QAbstractButton::clicked, this, [this, id] { openDedicatedDevice(id); });
    connect(card, &FluentQt::CardWidget::clicked, this, [this, id] { openDedicatedDevice(id); });
    insertDdCard(card);
}

void MainWindow::insertDdCard(FluentQt::CardWidget *card)
{
    // Above the stretch that closes the list.
    const int index = ddCardLayout->count() >= 2 ? ddCardLayout->count() - 1 : 0;
    // With the empty card and the stretch in place the count is 2, so the first card goes to index
    // 1, between them; each later card also goes just above the stretch, keeping cards in the
    // order added.
    ddCardLayout->insertWidget(index, card);
    // Re-applies the current search so a card the query excludes is hidden at once and the status
    // count is updated.
    filterDdDeviceCards(ddSearchEdit ? ddSearchEdit->text() : QString());
}

void MainWindow::addDdUnavailableCard(const DdUnavailableRecord &entry)
{
    if (!ddCardContainer || !ddCardLayout)
        return;
    const DdLibraryRecord &record = entry.record;
    // The details line holds the reason and the id's first 12 characters in upper case; the name
    // prefixes differ from a device card's, so the two kinds are found apart.
    const DdCardParts parts = buildDdCard(
        ddCardContainer, QStringLiteral("dd-unavailable-%1"), QStringLiteral("dd-unavailable-title-%1"),
        QStringLiteral("dd-unavailable-details-%1"), record,
        QStringLiteral("不可用：%1\nDD %2").arg(entry.reason, record.id.left(12).toUpper()));
    // Greyed: the entry has no workspace until its archive is back.
    parts.column->setEnabled(false);

    auto *deleteButton =
        new FluentQt::TransparentToolButton(FluentQt::fluentIcon(FluentQt::FluentIcon::Delete), parts.card);
    deleteButton->setFixedSize(33, 33);
    installButtonToolTip(deleteButton, QStringLiteral("删除设备"));
    // Deleting is the only action offered: there is no workspace to enter.
    parts.layout->addWidget(deleteButton, 0, Qt::AlignVCenter);
    const QString id = record.id;
    connect(deleteButton, &QAbstractButton::clicked, this, [this, id] { removeDedicatedDevice(id); });
    insertDdCard(parts.card);
}

void MainWindow::refreshDdDeviceCard(const DdLibraryRecord &record)
{
    if (!ddCardContainer)
        return;
    // Title and details are found by the object names buildDdCard gave them; a missing one is
    // skipped.
    if (auto *title = ddCardContainer->findChild<FluentQt::StrongBodyLabel *>(QStringLiteral("dd-title-%1").arg(record.id)))
        title->setText(record.displayName);
    if (auto *details = ddCardContainer->findChild<FluentQt::CaptionLabel *>(QStringLiteral("dd-details-%1").arg(record.id)))
        details->setText(cardDetailsText(record));
    if (FluentQt::CardWidget *card = findDdDeviceCard(record.id))
        card->setProperty("ddSearchText", cardSearchText(record));
    filterDdDeviceCards(ddSearchEdit ? ddSearchEdit->text() : QString());
}

void MainWindow::filterDdDeviceCards(const QString &text)
{
    if (!ddCardContainer)
        return;
    const QString query = text.trimmed().toLower();
    // Cards of entries that cannot be used are searched too, but not counted as devices.
    static const QRegularExpression cardName(QStringLiteral("^dd-(card|unavailable)-"));
    const QList<FluentQt::CardWidget *> cards =
        ddCardContainer->findChildren<FluentQt::CardWidget *>(cardName, Qt::FindDirectChildrenOnly);
    int visible = 0;
    for (FluentQt::CardWidget *card : cards) {
        // An empty query shows every card; otherwise the trimmed, lowercased query must appear in
        // the card's lowercase search text.
        const bool show = query.isEmpty() || card->property("ddSearchText").toString().contains(query);
        // A card that is not hidden shows with its page; showing it explicitly while the page
        // is hidden would style and lay it out long before anybody looks at it.
        if (card->isHidden() == show)
            card->setVisible(show);
        // Only usable device cards count toward the number found.
        if (show && card->objectName().startsWith(QLatin1String("dd-card-")))
            ++visible;
    }
    if (!ddStatusLabel)
        return;
    // Without a query the count is the whole library rather than the visible cards.
    if (query.isEmpty())
        ddStatusLabel->setText(QStringLiteral("共 %1 个专用设备。").arg(ddLibrary.size()));
    else
        ddStatusLabel->setText(QStringLiteral("找到 %1 个专用设备。").arg(visible));
}

void MainWindow::showDdLibraryStatus(const QString &message)
{
    if (ddStatusLabel)
        ddStatusLabel->setText(message);
    // A message counts as an error when it contains one of three marker words for failure, error
    // or unavailability.
    const bool isError = message.contains(QStringLiteral("失败")) || message.contains(QStringLiteral("错误"))
        || message.contains(QStringLiteral("不可用"));
    // Error bars are raised whether or not the window is visible; success bars only on a visible
    // window.
    if (isError) {
        FluentQt::InfoBar::error(statusTitle, message, Qt::Horizontal, true, 5000, FluentQt::InfoBarPosition::TopRight,
                                 this);
    } else if (isVisible()) {
        FluentQt::InfoBar::success(statusTitle, message, Qt::Horizontal, true, 2600,
                                   FluentQt::InfoBarPosition::TopRight, this);
    }
}

void MainWindow::showDdLibraryNotice(const QString &message)
{
    if (ddStatusLabel)
        ddStatusLabel->setText(message);
    // Notices, such as a cancelled import, use the neutral info icon and are skipped while the
    // window is hidden.
    if (isVisible())
        FluentQt::InfoBar::create(FluentQt::InfoBarIcon::Info, statusTitle, message, Qt::Horizontal, true, 2600,
                                  FluentQt::InfoBarPosition::TopRight, this);
}

void MainWindow::removeDedicatedDevice(const QString &id)
{
    const int index = indexOfDedicatedDevice(id);
    // Usable entries are searched first; the unavailable list is searched only when the id is not
    // among them.
    const int unavailableIndex = index < 0 ? indexOfUnavailableDevice(id) : -1;
    if (index < 0 && unavailableIndex < 0)
        return;
    const DdUnavailableRecord unavailable = unavailableIndex >= 0 ? ddUnavailable.at(unavailableIndex)
                                                                  : DdUnavailableRecord();
    // This copy outlives the removal below and is what a failed save puts back.
    const DdLibraryRecord record = index >= 0 ? ddLibrary.at(index) : unavailable.record;

    FluentQt::MessageBox box(
        QStringLiteral("删除专用设备"),
        QStringLiteral("确定删除“%1”吗？\n\n设备页面、程序配置和程序管理的 DD 压缩包副本将被删除；您原始导入的压缩包不受影响。")
            .arg(record.displayName),
        this);
    box.yesButton()->setText(QStringLiteral("删除"));
    box.cancelButton()->setText(QStringLiteral("取消"));
    // Anything but accepting the box leaves everything as it was.
    if (box.exec() != QDialog::Accepted)
        return;

    if (index >= 0)
        ddLibrary.removeAt(index);
    else
        ddUnavailable.removeAt(unavailableIndex);
    QString error;
    // The save comes before the page and card go, so a failed save leaves the device fully in
    // place.
    if (!saveDdLibrary(&error)) {
        if (index >= 0)
            ddLibrary.insert(index, record);
        else
            ddUnavailable.insert(unavailableIndex, unavailable);
        showDdLibraryStatus(QStringLiteral("删除失败：%1").arg(error));
        return;
    }

    if (index >= 0) {
        // A usable entry loses its navigation page and device card; an unavailable one loses only
        // its card.
        removeInterface(record.routeKey, true);
        dropDdCard(findDdDeviceCard(record.id));
    } else {
        dropDdCard(findDdUnavailableCard(record.id));
    }

    // Only the program's own copy inside the managed library is deleted, never a file elsewhere.
    const QFileInfo archive(record.managedPath);
    const bool inside = isPathInsideDirectory(record.managedPath, ddLibraryDirectory());
    bool copyGone = !archive.exists();
    // A copy already gone counts as deleted; after removing the file, its directory is removed
    // too, which QDir::rmdir does only when the directory is empty.
    if (inside && !copyGone) {
        copyGone = QFile::remove(record.managedPath);
        if (copyGone)
            QDir().rmdir(archive.absolutePath());
    }

    showDdEmptyStateWhileEmpty();
    filterDdDeviceCards(ddSearchEdit ? ddSearchEdit->text() : QString());

    const QString nativePath = QDir::toNativeSeparators(record.managedPath);
    // Three outcomes: a managed copy deleted or already missing, a managed copy that could not be
    // deleted, or an archive outside the library left in place.
    if (inside || !archive.exists()) {
        if (copyGone)
            showDdLibraryStatus(QStringLiteral("已删除专用设备：%1").arg(record.displayName));
        else
            showDdLibraryStatus(
                QStringLiteral("已移除专用设备：%1；但受管 DD 副本删除失败：%2").arg(record.displayName, nativePath));
    } else {
        showDdLibraryStatus(QStringLiteral("已移除专用设备：%1；外部 DD 文件不在受管库内，已保留：%2")
                                .arg(record.displayName, nativePath));
    }
}

void MainWindow::renameDedicatedDevice(const QString &id)
{
    const int index = indexOfDedicatedDevice(id);
    if (index < 0)
        return;
    const QString oldName = ddLibrary.at(index).displayName;
    RenameDeviceDialog dialog(oldName, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The typed name is trimmed; an unchanged name saves nothing.
    const QString name = dialog.nameEdit->text().trimmed();
    if (name == oldName)
        return;

    // Changed in memory, saved, and put back on failure before any widget is touched.
    ddLibrary[index].displayName = name;
    QString error;
    if (!saveDdLibrary(&error)) {
        ddLibrary[index].displayName = oldName;
        showDdLibraryStatus(QStringLiteral("重命名保存失败：%1").arg(error));
        return;
    }

    const DdLibraryRecord &record = ddLibrary.at(index);
    // Every place showing the name then follows: the lazy page, the title bar label if this page
    // is current, the navigation item and the card.
    if (auto *page = dynamic_cast<LazyDdWorkspacePage *>(navigationInterface()->widget(record.routeKey)))
        page->setDisplayName(name);
    refreshCenterTitle();
    if (FluentQt::NavigationTreeWidget *item = navigationInterface()->panel()->treeWidget(record.routeKey))
        item->setText(name);
    refreshDdDeviceCard(record);
    showDdLibraryStatus(QStringLiteral("已将专用设备重命名为：%1").arg(name));
}

void MainWindow::showDdEmptyStateWhileEmpty()
{
    // Shown only when both lists are empty; a single unavailable entry hides it.
    if (ddEmptyStateCard)
        ddEmptyStateCard->setVisible(ddLibrary.isEmpty() && ddUnavailable.isEmpty());
}

int MainWindow::indexOfUnavailableDevice(const QString &id) const
{
    for (int i = 0; i < ddUnavailable.size(); ++i) {
        // Same case-insensitive scan as indexOfDedicatedDevice, over the unavailable entries.
        if (ddUnavailable.at(i).record.id.compare(id, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

FluentQt::CardWidget *MainWindow::findDdDeviceCard(const QString &id) const
{
    if (!ddCardContainer)
        return nullptr;
    // Found by the exact name buildDdCard gave, dd-card- followed by the stored lowercase id.
    return ddCardContainer->findChild<FluentQt::CardWidget *>(QStringLiteral("dd-card-%1").arg(id));
}

FluentQt::CardWidget *MainWindow::findDdUnavailableCard(const QString &id) const
{
    if (!ddCardContainer)
        return nullptr;
    return ddCardContainer->findChild<FluentQt::CardWidget *>(QStringLiteral("dd-unavailable-%1").arg(id));
}

void MainWindow::dropDdCard(FluentQt::CardWidget *card)
{
    if (!card)
        return;
    // Out of the search count at once; the object goes when control is back in the event loop.
    card->setObjectName(QString());
    card->hide();
    card->deleteLater();
}

#include "moc_mainwindow.cpp"
