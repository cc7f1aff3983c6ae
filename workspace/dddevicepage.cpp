/*
 * Shows one DD package as a device page: a browse tree of menus or commands, a communication log
 * and a non-modal dialog for command details and sending. The two constructors either load a
 * package path or adopt a loaded catalog, then buildPage reads the shared session from the host
 * HomePage. buildPage also creates the operation controller and a method interpreter whose
 * callbacks route lookups, sends, variable reads and prompts back into the page. Method and batch
 * runs and an exclusive lease are tracked by transaction ids plus generation counters. cancelAll,
 * identity changes and host destruction bump the generation and clear that run state. The
 * destructor cancels what is open and disconnects everything from the page.
 */
#include "workspace/dddevicepage.h"

#include "dd/ddkeys.h"
#include "ddmethod/ddmethodinterpreter.h"
#include "fluentqt/foundation/fluenticon.h"
#include "fluentqt/widgets/captionlabel.h"
#include "fluentqt/widgets/combobox.h"
#include "fluentqt/widgets/headercardwidget.h"
#include "fluentqt/widgets/infobadge.h"
#include "fluentqt/widgets/primarypushbutton.h"
#include "fluentqt/widgets/pushbutton.h"
#include "fluentqt/widgets/searchlineedit.h"
#include "fluentqt/widgets/titlelabel.h"
#include "fluentqt/widgets/transparenttoolbutton.h"
#include "fluentqt/widgets/treewidget.h"
#include "hart/dd/ddcommanddefinitions.h"
#include "hart/dd/dddeviceidentitytext.h"
#include "hart/dd/ddrequestencoder.h"
#include "hart/hartbytes.h"
#include "hart/harttransport.h"
#include "monitor/hartmonitorpanel.h"
#include "monitor/pagehelpers.h"
#include "monitor/stablesegmentedwidget.h"
#include "pages/hartoperationcontroller.h"
#include "pages/homepage.h"
#include "workspace/commandnamedelegate.h"
#include "workspace/ddbitfieldeditor.h"
#include "workspace/ddcommandlist.h"
#include "workspace/ddmenupath.h"
#include "workspace/ddrevisionbinding.h"
#include "workspace/ddtreecelldelegate.h"
#include "workspace/ddtreefirstcolumn.h"
#include "workspace/ddtreeroles.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include <functional>

using namespace DdTreeRoles;

namespace {

// Colour passed to appendMonitorLog for failures and cancellations; ordinary lines pass an empty
// colour.
const QString kAlertColor = QStringLiteral("#c42b1c");

// Runs a callback when the watched widget is shown or resized.
class ViewportResizeWatcher : public QObject
{
public:
    // Installed on the tree viewport so send buttons are rescheduled whenever it appears or
    // changes size.
    ViewportResizeWatcher(std::function<void()> callback, QObject *parent)
        : QObject(parent)
        , m_callback(std::move(callback))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            m_callback();
        // Returning the base result leaves the event unfiltered, so the viewport still handles its
        // own resize and show.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_callback;
};

} // namespace

DdDevicePage::DdDevicePage(const QString &packagePath, HomePage *host, QWidget *parent)
    : QWidget(parent)
    , homePage(host)
{
    displayName = QStringLiteral("DD 设备");
    // loadPackage sets either the catalog data or loadErrorText, and buildPage then reads
    // whichever was set.
    loadPackage(packagePath);
    buildPage();
}

DdDevicePage::DdDevicePage(const DdCatalog &loaded, HomePage *host, QWidget *parent)
    : QWidget(parent)
    , homePage(host)
{
    displayName = QStringLiteral("DD 设备");
    catalog = loaded;
    // A catalog without a directory counts as a failed load; packagePath stays empty and only the
    // error caption is shown.
    if (catalog.directory().isEmpty()) {
        loadErrorText = QStringLiteral("DD 加载失败");
    } else {
        useLoadedCatalog();
    }
    buildPage();
}

void DdDevicePage::buildPage()
{
    // Without a host, the transport, profile and identity keep their defaults, and connectSignals
    // connects no host or transport signals.
    if (homePage) {
        transport = homePage->transport();
        deviceProfile = homePage->deviceProfile();
        onlineIdentity = homePage->onlineDeviceIdentity();
    }

    operationController = new HartOperationController(homePage, this, this);

    methodInterpreter = new DdMethodInterpreter(this);
    methodInterpreter->setResponseTimeoutMs(0);
    methodInterpreter->setCommandLookup(
        [this](int number) { return commandDefinitionFor(number, methodRevisionKey); });
    methodInterpreter->setSendCommand(
        [this](const HartCommandDefinition &definition, const QByteArray &payload, QString *error) {
            return sendMethodCommand(definition, payload, error);
        });
    methodInterpreter->setReadVariableValue([this](quint32 id) { return lastVariableValue(id); });
    methodInterpreter->setSelectFromList([this](const QString &prompt, const QList<QString> &options, int current) {
        return selectMethodOption(prompt, options, current);
    });
    methodInterpreter->setInputVariableValue(
        [this](const QString &prompt, quint32 id) { return inputMethodVariable(prompt, id); });
    // Dictionary strings are resolved against currentMethod, so they depend on which method is
    // running.
    methodInterpreter->setDictionaryString([this](int index) { return catalog.literalString(currentMethod, index); });
    methodInterpreter->setConfirmOperation(
        [this](const QString &title, const QString &text) { return acknowledgeMethodMessage(title, text); });

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(24, 18, 24, 22);
    root->setSpacing(10);

    auto *header = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(2);
    headerTitleLabel = new FluentQt::TitleLabel(displayName, this);
    headerTitleLabel->setElideMode(Qt::ElideRight);
    headerCaptionLabel = new FluentQt::CaptionLabel(this);
    headerCaptionLabel->setWordWrap(true);
    headerCaptionLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The counts and source appear only for a loaded catalog; otherwise the caption carries the
    // load error.
    if (isLoaded()) {
        headerCaptionLabel->setText(QStringLiteral("%1\n%2 个文件 · %3 个对象 · %4 条 DD 命令 · 来源 %5")
                                        .arg(identitySummary())
                                        .arg(catalog.inputFiles().size())
                                        .arg(catalog.objects().size())
                                        .arg(ddCommands.size())
                                        .arg(QFileInfo(packagePath).fileName()));
        headerCaptionLabel->setToolTip(QDir::toNativeSeparators(packagePath));
    } else {
        headerCaptionLabel->setText(QStringLiteral("加载失败：%1").arg(loadErrorText));
    }
    titles->addWidget(headerTitleLabel);
    titles->addWidget(headerCaptionLabel);
    header->addLayout(titles, 1);
    managementButton = new FluentQt::PushButton(FluentQt::fluentIcon(FluentQt::FluentIcon::Return),
                                                QStringLiteral("DD 设备管理"), this);
    managementButton->setAccessibleName(QStringLiteral("返回 DD 设备管理页"));
    identityBadge = new FluentQt::InfoBadge(QStringLiteral("检查共享会话"), FluentQt::InfoLevel::Attention, this);
    identityBadge->setWordWrap(false);
    installToolTipFilter(identityBadge);
    header->addWidget(managementButton, 0, Qt::AlignVCenter);
    header->addWidget(identityBadge, 0, Qt::AlignVCenter);
    root->addLayout(header);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(createBrowsePanel());
    splitter->addWidget(createLogPanel());
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    // Both panels start at equal width, and equal stretch keeps the split even on resize.
    splitter->setSizes({500, 500});
    root->addWidget(splitter, 1);

    detailContent = createDetailContent();
    // Non-modal with its own window buttons, so the tree stays usable while details are open.
    detailDialog = new QDialog(this, Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                                         | Qt::WindowCloseButtonHint);
    detailDialog->setWindowTitle(QStringLiteral("DD 命令详情与发送"));
    detailDialog->setModal(false);
    detailDialog->setMinimumSize(720, 560);
    detailDialog->resize(860, 760);
    auto *dialogLayout = new QVBoxLayout(detailDialog);
    dialogLayout->setContentsMargins(0, 0, 0, 0);
    dialogLayout->addWidget(detailContent);

    // The mode was chosen in createBrowsePanel: menu when the catalog has menus, else the command
    // library.
    if (isMenuMode())
        refreshMenuTree();
    else
        refreshCommandLibrary();

    // Connected only after the first fill, so building the tree does not run the selection, search
    // or send handlers. It also runs after the detail content exists, because it connects the hex
    // edit and the send, run and fill buttons.
    connectSignals();

    updateIdentityStatus();
    refreshDetailContent();
}

DdDevicePage::~DdDevicePage()
{
    // Controller operations are cancelled first, then the host transactions and lease.
    if (operationController)
        operationController->cancelAll(QStringLiteral("DD 页面已关闭"));
    if (homePage) {
        const QString reason = QStringLiteral("DD 页面已关闭");
        // Each id is cleared before the host is told, so the fields no longer name the transaction
        // while the cancel runs.
        if (const quint64 id = methodTransactionId) {
            methodTransactionId = 0;
            methodTransactionGeneration = 0;
            homePage->cancelTransaction(id, reason);
        }
        if (const quint64 id = batchTransactionId) {
            batchTransactionId = 0;
            batchTransactionGeneration = 0;
            homePage->cancelTransaction(id, reason);
        }
        if (const quint64 lease = exclusiveLeaseId) {
            exclusiveLeaseId = 0;
            homePage->endExclusiveOperation(lease);
        }
    }
    // The children (interpreter, controller, widgets) and the host outlive this body; nothing
    // they emit from now on may reach the half-destroyed page.
    if (homePage)
        homePage->disconnect(this);
    if (transport)
        transport->disconnect(this);
    // Every child is disconnected from the page, not only the interpreter and controller, because
    // any of them may still emit.
    const QList<QObject *> children = findChildren<QObject *>();
    for (QObject *child : children)
        child->disconnect(this);
}

bool DdDevicePage::isLoaded() const
{
    // A page counts as loaded exactly when no error text is stored.
    return loadErrorText.isEmpty();
}

QString DdDevicePage::loadError() const
{
    return loadErrorText;
}

QString DdDevicePage::identitySummary() const
{
    if (!isLoaded())
        return QStringLiteral("DD 设备身份未解析");
    return formatDeviceIdentitySummary(catalog);
}

void DdDevicePage::setDisplayName(const QString &name)
{
    const QString trimmed = name.trimmed();
    // Blank or whitespace-only names are ignored, so the previous name stays.
    if (trimmed.isEmpty())
        return;
    displayName = trimmed;
    // The label does not exist before buildPage, so an early call only updates displayName.
    if (headerTitleLabel)
        headerTitleLabel->setText(displayName);
}

void DdDevicePage::loadPackage(const QString &path)
{
    packagePath = path;
    QString error;
    if (catalog.load(path, &error)) {
        useLoadedCatalog();
    } else {
        // Falls back to a generic message when the catalog reports none; the command list is
        // emptied either way.
        loadErrorText = error.isEmpty() ? QStringLiteral("DD 加载失败") : error;
        ddCommands.clear();
    }
}

void DdDevicePage::useLoadedCatalog()
{
    // The archive path is preferred over the unpacked directory. A source such as "dd/abc.v1.zip"
    // names the page "abc.v1".
    packagePath = catalog.sourceArchivePath().isEmpty() ? catalog.directory() : catalog.sourceArchivePath();
    displayName = QFileInfo(packagePath).completeBaseName();
    if (displayName.isEmpty())
        displayName = QStringLiteral("DD 设备");
    ddCommands = ddCommandDefinitions(catalog);
    loadErrorText.clear();
    // Indexes are built after ddCommands is set, since they are derived from the catalog and its
    // commands.
    buildLookupIndexes();
}

QWidget *DdDevicePage::createBrowsePanel()
{
    auto *panel = new QWidget(this);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    browseModeSelector = new FluentUi::StableSegmentedWidget(panel);
    browseModeSelector->setObjectName(QStringLiteral("ddBrowseMode"));
    browseModeSelector->addItem(QStringLiteral("menu"), QStringLiteral("DD 菜单"));
    browseModeSelector->addItem(QStringLiteral("commands"), QStringLiteral("命令库"));
    // Menu mode is the default only when the catalog has menus to show.
    browseModeSelector->setCurrentItem(catalog.menus().isEmpty() ? QStringLiteral("commands") : QStringLiteral("menu"));
    layout->addWidget(browseModeSelector);

    auto *searchRow = new QHBoxLayout;
    commandSearchEdit = new FluentQt::SearchLineEdit(panel);
    commandSearchEdit->setObjectName(QStringLiteral("ddCommandSearch"));
    commandSearchEdit->setPlaceholderText(QStringLiteral("搜索中文推测、DD 英文原文、变量或 CMD"));
    commandSearchEdit->setClearButtonEnabled(true);
    searchRow->addWidget(commandSearchEdit, 1);
    // isMenuMode already works here because browseModeSelector was created above.
    detailButton = new FluentQt::PushButton(FluentQt::fluentIcon(FluentQt::FluentIcon::Info),
                                            isMenuMode() ? QStringLiteral("打开根菜单") : QStringLiteral("命令详情与发送"),
                                            panel);
    detailButton->setAccessibleName(QStringLiteral("查看命令详情与发送"));
    installToolTipFilter(detailButton);
    searchRow->addWidget(detailButton);
    layout->addLayout(searchRow);

    commandFilterSelector = new FluentUi::StableSegmentedWidget(panel);
    commandFilterSelector->setObjectName(QStringLiteral("ddCommandFilter"));
    commandFilterSelector->addItem(QStringLiteral("all"), QStringLiteral("全部"));
    commandFilterSelector->addItem(QStringLiteral("read"), QStringLiteral("读取"));
    commandFilterSelector->addItem(QStringLiteral("write"), QStringLiteral("写入"));
    commandFilterSelector->addItem(QStringLiteral("ready"), QStringLiteral("可发送"));
    commandFilterSelector->setCurrentItem(QStringLiteral("all"));
    commandFilterSelector->setAccessibleName(QStringLiteral("DD 命令筛选"));
    layout->addWidget(commandFilterSelector, 0, Qt::AlignLeft);

    treeStatusLabel = new FluentQt::CaptionLabel(panel);
    layout->addWidget(treeStatusLabel);

    commandTree = new FluentQt::TreeWidget(panel);
    commandTree->setObjectName(QStringLiteral("ddCommandTree"));
    commandTree->setColumnCount(5);
    new DdTreeFirstColumn(commandTree);
    commandTree->setHeaderLabels({QStringLiteral("名称（中文推测 / DD 原文）"), QStringLiteral("CMD"),
                                  QStringLiteral("方向"), QStringLiteral("状态"), QStringLiteral("发送")});
    commandTree->setBorderVisible(true);
    commandTree->setBorderRadius(8);
    commandTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    commandTree->setSelectionMode(QAbstractItemView::SingleSelection);
    commandTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    commandTree->setAlternatingRowColors(true);
    commandTree->setUniformRowHeights(false);
    commandTree->setAccessibleName(QStringLiteral("DD 双语命令树"));
    commandTree->setItemDelegateForColumn(0, new CommandNameDelegate(commandTree));
    treeCellDelegate = new DdTreeCellDelegate(commandTree);
    // Column 0 draws names with its own delegate, while columns 1 to 4 share one cell delegate.
    for (int column = 1; column < 5; ++column)
        commandTree->setItemDelegateForColumn(column, treeCellDelegate);
    commandTree->header()->setStretchLastSection(false);
    // Column 0 fills the rest of the tree (DdTreeFirstColumn), at least as wide as its title.
    commandTree->header()->setSectionResizeMode(0, QHeaderView::Interactive);
    for (int column = 1; column < 5; ++column)
        commandTree->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    layout->addWidget(commandTree, 1);

    return createHeaderCard(QStringLiteral("DD 设备浏览"), panel, this, nullptr, QMargins(12, 10, 12, 12));
}

QWidget *DdDevicePage::createLogPanel()
{
    monitorPanel = new HartMonitorPanel(this);
    monitorPanel->setDdCatalog(&catalog);
    auto *clearButton = new FluentQt::TransparentToolButton(FluentQt::fluentIcon(FluentQt::FluentIcon::Delete), this);
    clearButton->setFixedSize(30, 30);
    clearButton->setToolTip(QStringLiteral("清空日志与帧解析"));
    clearButton->setAccessibleName(QStringLiteral("清空日志与帧解析"));
    installToolTipFilter(clearButton);
    connect(clearButton, &QAbstractButton::clicked, monitorPanel, &HartMonitorPanel::clear);
    return createHeaderCard(QStringLiteral("通信日志与帧解析"), monitorPanel, this, clearButton,
                            QMargins(12, 10, 12, 12));
}

void DdDevicePage::connectSignals()
{
    connect(browseModeSelector, &FluentQt::Pivot::currentItemChanged, this, [this] { applyBrowseMode(); });
    // Search text, the filter and the mode switch all lead to refreshBrowseTree.
    connect(commandSearchEdit, &QLineEdit::textChanged, this, [this] { refreshBrowseTree(); });
    connect(commandFilterSelector, &FluentQt::Pivot::currentItemChanged, this, [this] { refreshBrowseTree(); });
    connect(commandTree, &QTreeWidget::currentItemChanged, this, [this] {
        // Editors are rebuilt before the detail refresh, so the refresh sees the editors of the
        // newly selected command.
        rebuildRequestEditors(selectedCommand());
        refreshDetailContent();
    });
    // Send buttons are repositioned after scrolling, expanding, or a viewport resize or show.
    connect(commandTree->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { scheduleSendButtons(); });
    connect(commandTree, &QTreeWidget::itemExpanded, this, [this] { scheduleSendButtons(); });
    commandTree->viewport()->installEventFilter(new ViewportResizeWatcher([this] { scheduleSendButtons(); }, this));
    connect(commandTree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item, int) { handleTreeItemClicked(item); });
    connect(payloadHexEdit, &QPlainTextEdit::textChanged, this, [this] { refreshDetailContent(); });
    connect(detailButton, &QAbstractButton::clicked, this, [this] {
        if (isMenuMode())
            openRootMenu();
        else
            showDetailDialog();
    });
    connect(sendButton, &QAbstractButton::clicked, this, [this] { sendCurrentCommand(); });
    connect(runMethodButton, &QAbstractButton::clicked, this, [this] { runCurrentMethod(); });
    connect(fillFromLastReadButton, &QAbstractButton::clicked, this, [this] { fillWriteFieldsFromLastRead(); });
    connect(managementButton, &QAbstractButton::clicked, this, &DdDevicePage::managementRequested);

    connect(operationController, &HartOperationController::transactionSubmitted, this,
            [this](qulonglong, int commandNumber, const QByteArray &, const QString &, bool readBack) {
                // Only read-backs are logged at submission; other outcomes arrive through the
                // status, completion and failure signals below.
                if (readBack)
                    appendMonitorLog(QStringLiteral("写后独立回读：已发送 CMD %1。").arg(commandNumber), QString());
            });
    connect(operationController, &HartOperationController::operationFrameReceived, this,
            &DdDevicePage::handleOperationFrame);
    connect(operationController, &HartOperationController::operationStatusChanged, this,
            [this](qulonglong, const QString &message) { appendMonitorLog(message, QString()); });
    connect(operationController, &HartOperationController::operationCompleted, this,
            [this](qulonglong, const QString &message) { appendMonitorLog(message, QString()); });
    connect(operationController, &HartOperationController::operationFailed, this,
            [this](qulonglong, int, const QString &message) { appendMonitorLog(message, kAlertColor); });
    connect(methodInterpreter, &DdMethodInterpreter::logLine, this, &DdDevicePage::appendMonitorLog);
    connect(methodInterpreter, &DdMethodInterpreter::finished, this, &DdDevicePage::handleMethodFinished);

    // The read/write/ready filter applies only to the command library, so it is hidden and
    // disabled in menu mode.
    commandFilterSelector->setVisible(!isMenuMode());
    commandFilterSelector->setEnabled(!isMenuMode());

    if (homePage) {
        // The host can be destroyed before the page, so the page must drop its pointers at that
        // point.
        connect(homePage, &QObject::destroyed, this, [this] { handleSessionHostDestroyed(); });
        connect(homePage, &HomePage::deviceProfileChanged, this, [this](const HartDeviceProfile &profile) {
            deviceProfile = profile;
            updateIdentityStatus();
            refreshDetailContent();
        });
        connect(homePage, &HomePage::onlineDeviceIdentityChanged, this, &DdDevicePage::handleOnlineIdentityChanged);
        // Trace signals reach the monitor only while the page is visible; hidden pages record no
        // traffic.
        connect(homePage, &HomePage::hartTraceRequestTransmitted, this,
                [this](qulonglong id, int, const QByteArray &bytes, int retry) {
                    if (isVisible())
                        monitorPanel->recordRequest(bytes, id, retry);
                });
        connect(homePage, &HomePage::hartTraceFrameObserved, this, [this](const HartFrame &frame, qulonglong id) {
            if (isVisible())
                monitorPanel->recordFrame(QStringLiteral("RX"), frame, id);
        });
        connect(homePage, &HomePage::hartTraceIncompleteFrameObserved, this,
                [this](const QByteArray &data, qulonglong id) {
                    if (isVisible())
                        monitorPanel->recordIncompleteFrame(data, id);
                });
        connect(homePage, &HomePage::hartTraceEvent, this,
                [this](qulonglong id, int commandNumber, const QString &result, bool problem) {
                    if (isVisible())
                        monitorPanel->recordTransactionEvent(id, commandNumber, result, problem);
                });
        // Completion, timeout and failure are forwarded for every id, and the handlers decide
        // whether the id belongs to this page.
        connect(homePage, &HomePage::hartTransactionCompleted, this,
                [this](qulonglong id, const HartFrame &frame) { handleTransactionCompleted(id, frame); });
        connect(homePage, &HomePage::hartTransactionTimedOut, this,
                [this](qulonglong id, int commandNumber) { handleTransactionTimedOut(id, commandNumber); });
        connect(homePage, &HomePage::hartTransactionFailed, this,
                [this](qulonglong id, int commandNumber, const QString &message) {
                    handleTransactionFailed(id, commandNumber, message);
                });
    }
    if (transport) {
        connect(transport, &HartTransport::opened, this, [this](const QString &portName) {
            if (isVisible())
                appendMonitorLog(QStringLiteral("已连接共享会话 %1").arg(portName), QString());
            updateIdentityStatus();
        });
        connect(transport, &HartTransport::closed, this, [this] {
            if (isVisible())
                appendMonitorLog(QStringLiteral("共享会话已断开"), QString());
            updateIdentityStatus();
        });
        connect(transport, &HartTransport::errorOccurred, this, [this](const QString &message) {
            if (isVisible())
                appendMonitorLog(QStringLiteral("错误：%1").arg(message), kAlertColor);
        });
    } else {
        // With no transport, this line is logged once and no transport signals are connected.
        appendMonitorLog(QStringLiteral("共享 HART 会话不可用。"), QString());
    }
}

bool DdDevicePage::isMenuMode() const
{
    // Returns false before the selector exists, so code that runs earlier behaves as
    // command-library mode.
    return browseModeSelector && browseModeSelector->currentItem() == QLatin1String("menu");
}

void DdDevicePage::showDetailDialog()
{
    // Does nothing until buildPage has created the dialog and the button.
    if (!detailDialog || !detailButton)
        return;
    refreshDetailContent();
    detailDialog->show();
    detailDialog->raise();
    detailDialog->activateWindow();
    // Focus moves to the first request field only after the window is shown and activated.
    focusFirstRequestField();
}

void DdDevicePage::openRootMenu()
{
    // The root is resolved for the bound revision. If none is found, the dialog still opens for
    // the current selection.
    const QString rootName = resolveDdRootMenu(catalog, boundRevisionKey());
    if (!rootName.isEmpty())
        selectTreeObject(QStringLiteral("menu"), MenuNameRole, rootName);
    showDetailDialog();
}

QByteArray DdDevicePage::requestPayload(QString *error) const
{
    const HartCommandDefinition *command = selectedCommand();
    // Structured editors take precedence over the hex text. Each editor is read by its type:
    // combos give their integer data, bit-field editors their decimal value, line edits their raw
    // text, and anything else "0". The encoder's result and error are passed through unchanged.
    if (structuredRequestActive && command && !requestEditors.isEmpty()) {
        QStringList texts;
        for (QWidget *editor : requestEditors) {
            if (auto *combo = qobject_cast<FluentQt::ComboBox *>(editor))
                texts.append(QString::number(combo->currentData().toLongLong()));
            else if (auto *bits = qobject_cast<DdBitFieldEditor *>(editor))
                texts.append(bits->valueText());
            else if (auto *line = qobject_cast<QLineEdit *>(editor))
                texts.append(line->text());
            else
                texts.append(QStringLiteral("0"));
        }
        QString encodeError;
        const QByteArray payload = encodeDdRequestPayload(command->requestFields, texts, &encodeError);
        if (error)
            *error = encodeError;
        return payload;
    }
    // The error is cleared on the hex path, so a caller never sees a message left from an earlier
    // call.
    if (error)
        error->clear();
    // Empty or blank hex text gives an empty payload with no error.
    if (!payloadHexEdit || payloadHexEdit->toPlainText().trimmed().isEmpty())
        return QByteArray();
    QByteArray bytes;
    QString parseError;
    if (!parseHexInput(payloadHexEdit->toPlainText(), &bytes, &parseError)) {
        if (error)
            *error = parseError.isEmpty() ? QStringLiteral("Hex 载荷无效") : parseError;
        return QByteArray();
    }
    return bytes;
}

void DdDevicePage::leaveNestedLoop()
{
    // Only the outermost loop's exit does work, and only if something was deferred. For example,
    // depth 2 drops to 1 and returns.
    if (--nestedLoopDepth > 0 || (!treeRebuildDeferred && !detailRefreshDeferred))
        return;
    // After the handler that opened the dialog has returned to the event loop.
    QTimer::singleShot(0, this, [this] {
        // A new nested loop may have opened before the timer fired; the flags stay set, so that
        // loop's exit handles them.
        if (nestedLoopDepth > 0)
            return;
        // The flags are read and then cleared; the detail content is refreshed either way, and the
        // tree only if it was deferred.
        const bool tree = treeRebuildDeferred;
        treeRebuildDeferred = false;
        detailRefreshDeferred = false;
        if (tree)
            refreshBrowseTree();
        refreshDetailContent();
    });
}

void DdDevicePage::advanceGeneration()
{
    ++generation;
    // Zero is skipped on wrap-around, so the counter is never 0, the value resetRunState gives the
    // per-run generation fields.
    if (generation == 0)
        generation = 1;
}

void DdDevicePage::resetRunState()
{
    methodTransactionId = 0;
    methodTransactionGeneration = 0;
    batchTransactionId = 0;
    batchTransactionGeneration = 0;
    exclusiveLeaseId = 0;
    methodGeneration = 0;
    batchGeneration = 0;
    methodRevisionKey.clear();
    currentMethod = DdMethod();
    methodAuthorizedCommands.clear();
    methodRiskPlan.clear();
    methodReadbackCommands.clear();
    methodPendingCommand = HartCommandDefinition();
    methodPendingPayload.clear();
    methodWriteResponse = HartFrame();
    methodAwaitingReadback = false;
    batchRunning = false;
    batchIsWrite = false;
    batchAwaitingReadback = false;
    batchSteps.clear();
    currentBatchStep = DdBatchStep();
    batchTotal = 0;
    batchIndex = 0;
}

void DdDevicePage::cancelAll(const QString &reason)
{
    advanceGeneration();
    // The ids and flags are captured before resetRunState zeroes them, since the cancels below and
    // the log line need them.
    const quint64 methodTransaction = methodTransactionId;
    const quint64 batchTransaction = batchTransactionId;
    const quint64 lease = exclusiveLeaseId;
    const bool interpreterRunning = methodInterpreter && methodInterpreter->isRunning();
    const bool wasBatchRunning = batchRunning;
    const bool controllerPending = operationController && operationController->hasPendingOperation();
    resetRunState();
    if (homePage) {
        if (methodTransaction)
            homePage->cancelTransaction(methodTransaction, reason);
        if (batchTransaction && homePage)
            homePage->cancelTransaction(batchTransaction, reason);
    }
    if (operationController)
        operationController->cancelAll(reason);
    if (interpreterRunning && methodInterpreter)
        methodInterpreter->cancel(reason);
    if (lease && homePage)
        homePage->endExclusiveOperation(lease);
    // Logs only when something was actually open or running, so an idle page cancels silently.
    if (methodTransaction || batchTransaction || lease || interpreterRunning || wasBatchRunning || controllerPending)
        appendMonitorLog(QStringLiteral("%1，已取消该 DD 页面尚未完成的操作。").arg(reason), kAlertColor);
}

void DdDevicePage::applyBrowseMode()
{
    const bool menuMode = isMenuMode();
    commandFilterSelector->setVisible(!menuMode);
    commandFilterSelector->setEnabled(!menuMode);
    detailButton->setText(menuMode ? QStringLiteral("打开根菜单") : QStringLiteral("命令详情与发送"));
    refreshBrowseTree();
}

void DdDevicePage::handleTreeItemClicked(QTreeWidgetItem *item)
{
    if (!item || !detailDialog)
        return;
    if (isMenuMode()) {
        static const QStringList objectKinds = {QStringLiteral("menu"), QStringLiteral("method"),
                                                QStringLiteral("variable"), QStringLiteral("collection"),
                                                QStringLiteral("edit-display")};
        // In menu mode, a click on a menu, method, variable, collection or edit-display row opens
        // the dialog. Other rows fall through to the command index check.
        if (objectKinds.contains(item->data(0, ItemKindRole).toString())) {
            showDetailDialog();
            return;
        }
    }
    bool ok = false;
    const int index = item->data(0, CommandIndexRole).toInt(&ok);
    // Only rows whose stored index falls inside visibleCommands open the dialog.
    if (ok && index >= 0 && index < visibleCommands.size())
        showDetailDialog();
}

void DdDevicePage::selectObjectByKind(const QString &kind, const QString &name)
{
    // Any kind other than "edit-display" is looked up as a collection.
    if (kind == QLatin1String("edit-display"))
        selectTreeObject(QStringLiteral("edit-display"), EditDisplayNameRole, name);
    else
        selectTreeObject(QStringLiteral("collection"), CollectionNameRole, name);
}

void DdDevicePage::selectAndShowCommand(const QString &commandId)
{
    // The dialog opens only when the command is found in the tree.
    if (selectTreeObject(QStringLiteral("command"), CommandIdRole, commandId))
        showDetailDialog();
}

void DdDevicePage::handleSessionHostDestroyed()
{
    // The host is gone, so no transactions are cancelled or leases ended through it. Only the run
    // state is dropped and the interpreter cancelled.
    homePage = nullptr;
    transport = nullptr;
    onlineIdentity = HartOnlineDeviceIdentity();
    advanceGeneration();
    resetRunState();
    if (methodInterpreter && methodInterpreter->isRunning())
        methodInterpreter->cancel(QStringLiteral("共享 HART 会话已关闭"));
}

void DdDevicePage::handleOnlineIdentityChanged(const HartOnlineDeviceIdentity &identity)
{
    // Repeated signals with the same identity are ignored, so cached reads survive them.
    if (identity == onlineIdentity)
        return;
    onlineIdentity = identity;
    // Cached reads belong to the previous device, so they are dropped before the cancel and the
    // redraw.
    lastResponseFields.clear();
    lastVariableValues.clear();
    cancelAll(QStringLiteral("在线设备身份已失效或切换"));
    refreshBrowseTree();
    updateIdentityStatus();
    refreshDetailContent();
}

#include "moc_dddevicepage.cpp"
