#pragma once

#include "dd/ddlibraryrecord.h"
#include "fluentqt/window/fluentwindow.h"

#include <QList>
#include <QString>

class HomePage;
class QVBoxLayout;
class SoftwareUpdatePage;

namespace FluentQt {
class CaptionLabel;
class CardWidget;
class SearchLineEdit;
} // namespace FluentQt

// The program's window: the generic device page, the instrument settings, the DD device
// management page with one lazily built workspace page per dedicated DD device, and the
// software update page. It keeps the DD device library and saves it to the settings file after
// every change; a centred caption in the title bar names the current page.
class MainWindow : public FluentQt::FluentWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

    void setupPages();
    void refreshCenterTitle();
    void positionCenterTitle();

    // The library.
    void importDdPackage(const QString &zipPath);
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
    void removeDedicatedDevice(const QString &id);
    void renameDedicatedDevice(const QString &id);

private:
    friend class MainWindowTestAccess;

    void showDdEmptyStateWhileEmpty();
    FluentQt::CardWidget *findDdDeviceCard(const QString &id) const;

    FluentQt::CaptionLabel *centerTitleLabel = nullptr;
    HomePage *homePage = nullptr;
    QWidget *ddManagementPage = nullptr;
    FluentQt::SearchLineEdit *ddSearchEdit = nullptr;
    FluentQt::CaptionLabel *ddStatusLabel = nullptr;
    QWidget *ddCardContainer = nullptr;
    QVBoxLayout *ddCardLayout = nullptr;
    FluentQt::CardWidget *ddEmptyStateCard = nullptr;
    SoftwareUpdatePage *softwareUpdatePage = nullptr;
    QList<DdLibraryRecord> ddLibrary;
};
