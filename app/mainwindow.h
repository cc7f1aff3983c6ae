#pragma once

#include "app/ddunavailablerecord.h"
#include "dd/ddlibraryrecord.h"
#include "fluentqt/window/fluentwindow.h"

#include <QList>
#include <QString>

class DdPackageImport;
class HomePage;
class QAbstractButton;
class QTimer;
class QVBoxLayout;
class SoftwareUpdatePage;

namespace FluentQt {
class CaptionLabel;
class CardWidget;
class ProgressBar;
class PushButton;
class SearchLineEdit;
} // namespace FluentQt

// The program's window: the generic device page, the instrument settings, the DD device
// management page with one lazily built workspace page per dedicated DD device, and the
// software update page. It keeps the DD device library and saves it to the settings file after
// every change, with the saved entries that cannot be used at this start; a centred caption in
// the title bar names the current page. A DD import runs its slow steps off the GUI thread, one
// import at a time, with its progress and a cancel button on the management page.
class MainWindow : public FluentQt::FluentWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

protected:
    // A running import stops with the window: the process can end at once.
    void closeEvent(QCloseEvent *event) override;

public:

    void setupPages();
    void refreshCenterTitle();
    void positionCenterTitle();

    // The library. An import ends with ddImportFinished(), its outcome in the status line.
    void importDdPackage(const QString &zipPath);
    bool isDdImportRunning() const { return ddImport != nullptr; }
    void cancelDdImport();
    bool attachManagedDdPackage(DdLibraryRecord record, bool openWorkspace, bool saveMetadata, QString *error);
    int indexOfDedicatedDevice(const QString &id) const;
    void openDedicatedDevice(const QString &id);
    void updateDdIdentitySummary(const QString &id, const QString &summary);
    bool saveDdLibrary(QString *error);
    void restoreDdLibrary();

    // The management page.
    QWidget *createDdManagementPage();
    void chooseDdPackage();
    void addDdDeviceCard(const DdLibraryRecord &record);
    void refreshDdDeviceCard(const DdLibraryRecord &record);
    void filterDdDeviceCards(const QString &text);
    void showDdLibraryStatus(const QString &message);
    // A message that is neither a success nor an error, such as a cancelled import.
    void showDdLibraryNotice(const QString &message);
    void addDdUnavailableCard(const DdUnavailableRecord &entry);
    // Removes a device, or a saved entry that cannot be used, after asking.
    void removeDedicatedDevice(const QString &id);
    void renameDedicatedDevice(const QString &id);

signals:
    void ddImportFinished();

private:
    friend class MainWindowTestAccess;

    // The settings file of older releases that restoreDdLibrary() migrates; empty for the one
    // beside the program. Test programs sharing a folder point it into their own home.
    static inline QString legacySettingsPath;

    void continueDdImport();
    void endDdImport(const QString &message, bool notice = false);
    void stopDdImport();
    void closeDdImportPanel();
    void showDdImportProgress();
    void showDdEmptyStateWhileEmpty();
    int indexOfUnavailableDevice(const QString &id) const;
    FluentQt::CardWidget *findDdDeviceCard(const QString &id) const;
    FluentQt::CardWidget *findDdUnavailableCard(const QString &id) const;
    void insertDdCard(FluentQt::CardWidget *card);
    void dropDdCard(FluentQt::CardWidget *card);

    FluentQt::CaptionLabel *centerTitleLabel = nullptr;
    HomePage *homePage = nullptr;
    QWidget *ddManagementPage = nullptr;
    FluentQt::SearchLineEdit *ddSearchEdit = nullptr;
    FluentQt::CaptionLabel *ddStatusLabel = nullptr;
    QWidget *ddCardContainer = nullptr;
    QVBoxLayout *ddCardLayout = nullptr;
    FluentQt::CardWidget *ddEmptyStateCard = nullptr;
    QAbstractButton *ddAddButton = nullptr;
    QWidget *ddImportPanel = nullptr;
    FluentQt::CaptionLabel *ddImportLabel = nullptr;
    FluentQt::ProgressBar *ddImportBar = nullptr;
    FluentQt::PushButton *ddImportCancelButton = nullptr;
    QTimer *ddImportTimer = nullptr;
    DdPackageImport *ddImport = nullptr;
    SoftwareUpdatePage *softwareUpdatePage = nullptr;
    QList<DdLibraryRecord> ddLibrary;
    // Written into the saved library after ddLibrary; shown greyed, without a workspace.
    QList<DdUnavailableRecord> ddUnavailable;
};
