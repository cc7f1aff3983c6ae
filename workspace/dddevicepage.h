#pragma once

#include "dd/ddcatalog.h"
#include "hart/dd/dddeviceidentity.h"
#include "hart/hartcommanddefinition.h"
#include "hart/hartcommandriskassessment.h"
#include "hart/hartdeviceprofile.h"
#include "hart/hartframe.h"
#include "hart/hartonlinedeviceidentity.h"
#include "workspace/ddbatchstep.h"
#include "workspace/ddmenucommandrequest.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <optional>

class DdMenuFormWidget;
class DdTreeCellDelegate;
class DdMethodInterpreter;
class HartMonitorPanel;
class HartOperationController;
class HartTransport;
class HomePage;
class QDialog;
class QPlainTextEdit;
class QTableWidget;
class QTreeWidgetItem;
class QVBoxLayout;

namespace FluentQt {
class BreadcrumbBar;
class CaptionLabel;
class InfoBadge;
class PrimaryPushButton;
class PushButton;
class SearchLineEdit;
class SimpleCardWidget;
class StrongBodyLabel;
class TableWidget;
class TitleLabel;
class TransparentToolButton;
class TreeWidget;
}
namespace FluentUi {
class StableSegmentedWidget;
}

// The workspace of one managed DD device: its own copy of the DD, browsed as the DD's menu tree or
// as a bilingual command library, a detail window that describes the selected object and sends
// the selected command, and a traffic log. Commands go out over the HART session of the given
// HomePage, and only when the command 0 identity binds the DD revision they belong to: single
// sends through the page's operation controller, menu batches and METHOD runs under one
// confirmation and one exclusive lease, writes verified by an independent read-back.
class DdDevicePage : public QWidget
{
    Q_OBJECT

public:
    DdDevicePage(const QString &packagePath, HomePage *homePage, QWidget *parent = nullptr);
    // From a catalogue loaded already (on a worker thread, say): nothing is read here.
    DdDevicePage(const DdCatalog &catalog, HomePage *homePage, QWidget *parent = nullptr);
    ~DdDevicePage() override;

    bool isLoaded() const;
    QString loadError() const;
    QString identitySummary() const;
    void setDisplayName(const QString &name);

signals:
    void managementRequested();

private:
    friend class DdDevicePageTestAccess;

    // Construction, wiring and navigation.
    void loadPackage(const QString &path);
    void useLoadedCatalog();
    void buildPage();
    QWidget *createBrowsePanel();
    QWidget *createLogPanel();
    void connectSignals();
    bool isMenuMode() const;
    void showDetailDialog();
    void openRootMenu();
    QByteArray requestPayload(QString *error = nullptr) const;
    void cancelAll(const QString &reason);
    void resetRunState();
    void applyBrowseMode();
    void handleTreeItemClicked(QTreeWidgetItem *item);
    void selectObjectByKind(const QString &kind, const QString &name);
    void selectAndShowCommand(const QString &commandId);
    void handleSessionHostDestroyed();
    void handleOnlineIdentityChanged(const HartOnlineDeviceIdentity &identity);
    void advanceGeneration();

    // A modal dialog of the page runs its own event loop, in which responses, identity changes and
    // host signals arrive. Rebuilding the tree or the detail window then would delete widgets whose
    // handlers are still on the stack (the clicked send button, the menu form), so while one runs
    // the rebuilds are noted and done once the outermost dialog has returned.
    template<typename Call>
    auto inNestedLoop(Call call)
    {
        const QPointer<DdDevicePage> self(this);
        ++nestedLoopDepth;
        auto result = call();
        if (self)
            leaveNestedLoop();
        return result;
    }
    void leaveNestedLoop();

    // Identity gate.
    void updateIdentityStatus();
    bool canExecuteRevision(const QString &revisionKey, QString *reason = nullptr) const;
    HartDeviceProfile sessionProfile() const;
    QString boundRevisionKey() const;

    // Tree.
    void refreshMenuTree();
    void refreshCommandLibrary();
    void refreshBrowseTree();
    bool selectTreeObject(const QString &kind, int role, const QString &name);
    const HartCommandDefinition *selectedCommand() const;
    DdMenu selectedMenu() const;
    DdMethod selectedMethod() const;
    DdObject selectedVariable() const;
    DdCollection selectedCollection() const;
    DdEditDisplay selectedEditDisplay() const;
    bool matchesSearch(const QString &name, const QString &labelEn, const QString &labelZh) const;
    void prepareTreeRebuild();
    void addMenuChildren(QTreeWidgetItem *parent, const DdMenu &menu, QSet<QString> *openMenus);
    void addMethodItem(QTreeWidgetItem *parent, const QString &name, QSet<int> *shownCommands, const QString &source);
    void addVariableItem(QTreeWidgetItem *parent, const QString &name, const QString &kind, QSet<int> *shownCommands,
                         const QString &source);
    void addCollectionItem(QTreeWidgetItem *parent, const QString &name);
    void addEditDisplayItem(QTreeWidgetItem *parent, const QString &name);
    QTreeWidgetItem *addCommandItem(QTreeWidgetItem *parent, const HartCommandDefinition &command);
    // The send buttons of command rows are made when a row comes into view: every keystroke
    // rebuilds the tree, and a styled button per row of a large DD costs more than the rest.
    void ensureSendButton(QTreeWidgetItem *item);
    void ensureVisibleSendButtons();
    void scheduleSendButtons();
    void buildLookupIndexes();
    // translateDdLabel, remembered: every rebuild renders and searches the same labels again.
    QString displayLabel(const QString &name, const QString &labelEn, const QString &labelZh) const;
    DdObject objectInSource(const QString &name, const QString &source) const;
    void appendMonitorLog(const QString &text, const QString &color);

    // Classification.
    // The selector key and the search text; the key alone for the rows a matching variable or
    // METHOD lists.
    bool commandPassesFilter(const HartCommandDefinition &command) const;
    bool commandPassesFilterKey(const HartCommandDefinition &command) const;
    int pairedReadCommandNumber(const HartCommandDefinition &write) const;

    // Detail window.
    QWidget *createDetailContent();
    void refreshDetailContent();
    void showCommandDetail(const HartCommandDefinition &command);
    void rebuildRequestEditors(const HartCommandDefinition *command);
    // The keyboard to the first request field of the shown command (the raw payload where it has
    // none), its value selected so that typing replaces it.
    void focusFirstRequestField();
    void fillWriteFieldsFromLastRead();
    void showMethodDetail(const DdMethod &method);
    void showMenuDetail(const DdMenu &menu);
    void updateMenuBreadcrumb(const DdMenu &menu);
    void showCollectionDetail(const DdCollection &collection);
    void showEditDisplayDetail(const DdEditDisplay &display);
    void showVariableDetail(const DdObject &variable);
    void appendPayloadStructureRows(const QString &direction, const QList<HartPayloadField> &fields);
    bool sessionOpen() const;

    // Sends and batches.
    bool sendDdCommand(const HartCommandDefinition &command, const QByteArray &payload);
    void sendCurrentCommand();
    void sendListedCommand(int row);
    void startMenuBatch(const QList<DdMenuCommandRequest> &requests, bool write);
    quint64 transmitDdCommand(const HartCommandDefinition &command, const QByteArray &payload, QString *error,
                              int timeoutMs);
    void runNextBatchStep();
    void scheduleNextBatchStep();
    void sendBatchReadback();
    void handleBatchResponse(const HartFrame &frame);
    void handleBatchTransactionFailed(const QString &message);
    void handleBatchTimeout();
    void finishBatch(bool ok, const QString &message);
    enum class TransactionRoute { None, Method, Batch };
    // Forgets the page's transaction of that id and tells whose current run it belonged to.
    TransactionRoute takeTransactionRoute(quint64 id);
    void handleTransactionCompleted(quint64 id, const HartFrame &frame);
    void handleTransactionTimedOut(quint64 id, int commandNumber);
    void handleTransactionFailed(quint64 id, int commandNumber, const QString &message);

    // METHOD runs.
    void runCurrentMethod();
    bool sendMethodCommand(const HartCommandDefinition &definition, const QByteArray &payload, QString *error);
    void handleMethodResponse(const HartFrame &frame);
    void sendMethodReadback();
    std::optional<double> lastVariableValue(quint32 variableId) const;
    std::optional<int> selectMethodOption(const QString &prompt, const QList<QString> &options, int current);
    std::optional<double> inputMethodVariable(const QString &prompt, quint32 variableId);
    bool acknowledgeMethodMessage(const QString &title, const QString &text);
    void handleMethodFinished(bool ok, const QString &message);

    // Command lookup and response cache.
    HartCommandDefinition commandDefinitionFor(int commandNumber, const QString &revisionKey) const;
    QList<HartCommandDefinition> commandsForVariable(const QString &variableName, const QString &revisionKey) const;
    void handleOperationFrame(qulonglong operationId, int commandNumber, const HartFrame &frame, bool readBack,
                              bool finalFrame);
    void recordResponse(const HartFrame &frame);
    void cacheResponseValues(int commandNumber, const QByteArray &data);
    QString resolveRevisionKey(const QString &revisionKey) const;

    DdCatalog catalog;
    QList<HartCommandDefinition> ddCommands;
    QList<HartCommandDefinition> visibleCommands;
    QHash<int, QHash<QString, QString>> lastResponseFields;
    QHash<quint32, double> lastVariableValues;
    HomePage *homePage = nullptr;
    HartTransport *transport = nullptr;
    HartDeviceProfile deviceProfile;
    HartOnlineDeviceIdentity onlineIdentity;
    HartOperationController *operationController = nullptr;
    QString packagePath;
    QString loadErrorText;
    QString displayName;
    QString requestEditorsCommandId;
    DdMethodInterpreter *methodInterpreter = nullptr;
    quint64 methodTransactionId = 0;
    quint64 methodTransactionGeneration = 0;
    quint64 batchTransactionId = 0;
    quint64 batchTransactionGeneration = 0;
    quint64 exclusiveLeaseId = 0;
    quint64 generation = 1;
    quint64 methodGeneration = 0;
    quint64 batchGeneration = 0;
    QString methodRevisionKey;
    DdMethod currentMethod;
    QSet<int> methodAuthorizedCommands;
    QHash<int, HartCommandRiskAssessment> methodRiskPlan;
    QHash<int, HartCommandDefinition> methodReadbackCommands;
    HartCommandDefinition methodPendingCommand;
    QByteArray methodPendingPayload;
    HartFrame methodWriteResponse;
    bool methodAwaitingReadback = false;
    QList<DdBatchStep> batchSteps;
    DdBatchStep currentBatchStep;
    bool batchRunning = false;
    bool batchIsWrite = false;
    bool batchAwaitingReadback = false;
    int batchTotal = 0;
    int batchIndex = 0;
    // Lower-case variable name -> indexes into ddCommands of the commands that mention it, and
    // normalised source tag + name -> index into the catalogue's objects; built once after loading.
    QHash<QString, QList<int>> variableCommandIndex;
    QHash<QString, int> objectIndex;
    QList<DdObject> catalogObjects;
    mutable QHash<QString, QString> displayLabels;
    bool sendButtonsScheduled = false;
    int nestedLoopDepth = 0;
    bool treeRebuildDeferred = false;
    bool detailRefreshDeferred = false;

    FluentQt::TitleLabel *headerTitleLabel = nullptr;
    FluentQt::CaptionLabel *headerCaptionLabel = nullptr;
    FluentQt::PushButton *managementButton = nullptr;
    FluentQt::InfoBadge *identityBadge = nullptr;

    FluentUi::StableSegmentedWidget *browseModeSelector = nullptr;
    FluentUi::StableSegmentedWidget *commandFilterSelector = nullptr;
    FluentQt::SearchLineEdit *commandSearchEdit = nullptr;
    FluentQt::CaptionLabel *treeStatusLabel = nullptr;
    FluentQt::TreeWidget *commandTree = nullptr;
    DdTreeCellDelegate *treeCellDelegate = nullptr;
    FluentQt::PushButton *detailButton = nullptr;

    QWidget *detailContent = nullptr;
    QDialog *detailDialog = nullptr;
    FluentQt::CaptionLabel *detailOverviewLabel = nullptr;
    QWidget *breadcrumbRow = nullptr;
    FluentQt::TransparentToolButton *parentMenuButton = nullptr;
    FluentQt::BreadcrumbBar *breadcrumbBar = nullptr;
    QList<QString> menuPath;
    FluentQt::SimpleCardWidget *payloadStructureSection = nullptr;
    FluentQt::TableWidget *payloadStructureTable = nullptr;
    FluentQt::SimpleCardWidget *requestParametersCard = nullptr;
    FluentQt::SimpleCardWidget *framePreviewCard = nullptr;
    FluentQt::StrongBodyLabel *menuFormTitle = nullptr;
    DdMenuFormWidget *menuForm = nullptr;
    QWidget *requestEditorsContainer = nullptr;
    QVBoxLayout *requestEditorsLayout = nullptr;
    QList<QWidget *> requestEditors;
    // The detail shows a command with its request fields (not a menu, method or variable).
    bool commandDetailShown = false;
    bool structuredRequestActive = false;
    QPlainTextEdit *payloadHexEdit = nullptr;
    FluentQt::TableWidget *framePreviewTable = nullptr;
    FluentQt::PrimaryPushButton *sendButton = nullptr;
    FluentQt::PushButton *runMethodButton = nullptr;
    FluentQt::PushButton *fillFromLastReadButton = nullptr;

    HartMonitorPanel *monitorPanel = nullptr;
};
