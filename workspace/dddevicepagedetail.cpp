// The detail window of the DD device page: the selected command with its request editors, payload
// structure and frame preview, and the texts of the other DD objects.
#include "workspace/dddevicepage.h"

#include "ddmethod/ddmethodinterpreter.h"
#include "fluentqt/foundation/fluenticon.h"
#include "fluentqt/widgets/captionlabel.h"
#include "fluentqt/widgets/combobox.h"
#include "fluentqt/widgets/lineedit.h"
#include "fluentqt/widgets/plaintextedit.h"
#include "fluentqt/widgets/primarypushbutton.h"
#include "fluentqt/widgets/pushbutton.h"
#include "fluentqt/widgets/scrollarea.h"
#include "fluentqt/widgets/simplecardwidget.h"
#include "fluentqt/widgets/strongbodylabel.h"
#include "fluentqt/widgets/tablewidget.h"
#include "fluentqt/widgets/transparenttoolbutton.h"
#include "fluentqt/widgets/treewidget.h"
#include "fluentqt/window/breadcrumbbar.h"
#include "fluentqt/window/breadcrumbentry.h"
#include "hart/dd/ddresponsedecoder.h"
#include "hart/hartbytes.h"
#include "hart/hartrequestframe.h"
#include "hart/harttransport.h"
#include "monitor/pagehelpers.h"
#include "workspace/ddbitfieldeditor.h"
#include "workspace/ddcommandlist.h"
#include "workspace/ddlabeltranslation.h"
#include "workspace/ddmenuformwidget.h"
#include "workspace/ddmenupath.h"
#include "workspace/ddrequestfieldtext.h"
#include "workspace/ddtreeroles.h"
#include "workspace/requestframepreview.h"

#include <QDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidgetItem>
#include <QVBoxLayout>

#include <algorithm>

using namespace DdTreeRoles;

namespace {

// Log colour for failure lines; the menu form's messageRequested maps an error flag to it and
// everything else to an empty colour.
const QString kAlertColor = QStringLiteral("#c42b1c");

// A card with its own vertical layout, a heading and the given margins and spacing.
FluentQt::SimpleCardWidget *newCard(QWidget *parent, const QString &heading, const QMargins &margins, int spacing)
{
    // Every card of the detail window is built here, so all of them share one corner radius and
    // put their heading as the first widget of the layout. Widgets that callers add through
    // card->layout() therefore always sit below that heading.
    auto *card = new FluentQt::SimpleCardWidget(parent);
    card->setBorderRadius(8);
    // The card comes with its own vertical layout.
    auto *layout = qobject_cast<QVBoxLayout *>(card->layout());
    layout->setContentsMargins(margins);
    layout->setSpacing(spacing);
    layout->addWidget(new FluentQt::StrongBodyLabel(heading, card));
    return card;
}

QFont monospaceFont()
{
    // The monospace style hint lets Qt fall back to another fixed-pitch family where the named
    // font is missing, so hex columns still line up.
    QFont font(QStringLiteral("Consolas"));
    font.setStyleHint(QFont::Monospace);
    return font;
}

// A number typed as C would: 0x hexadecimal, a leading 0 octal.
bool readUnsigned64(const QString &text, quint64 *value)
{
    bool ok = false;
    // Base 0 makes "0x1F" read as 31, "017" as 15 and "19" as 19, with surrounding spaces ignored.
    // Text that does not parse returns false and leaves *value untouched, so callers must give it
    // a starting value first.
    const quint64 parsed = text.trimmed().toULongLong(&ok, 0);
    if (ok)
        *value = parsed;
    return ok;
}

QString sendMark(const HartCommandDefinition &definition)
{
    // This suffix marks each command line in the method and variable overviews by the definition's
    // sendable flag alone.
    return definition.sendable ? QStringLiteral("（可发送）") : QStringLiteral("（仅浏览）");
}

QString indentedBlock(const QStringList &lines)
{
    // Indents every line by four spaces: {"a", "b"} becomes "    a\n    b". An empty list would
    // leave four bare spaces, so callers test isEmpty first and print their own placeholder
    // instead.
    return QStringLiteral("    ") + lines.join(QStringLiteral("\n    "));
}

} // namespace

bool DdDevicePage::sessionOpen() const
{
    // A missing transport counts as closed, just like a closed one. The send button, the
    // run-method button and the menu form all gate on this check.
    return transport && transport->isOpen();
}

QWidget *DdDevicePage::createDetailContent()
{
    // Built once. refreshDetailContent and the show* methods only show, hide and refill the
    // widgets stored in members here, and they return early while those members are still null.
    auto *content = new QWidget(this);
    content->setMinimumHeight(520);
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setSpacing(10);

    auto *heading = new QHBoxLayout;
    heading->addWidget(new FluentQt::StrongBodyLabel(QStringLiteral("命令详情与发送"), content));
    heading->addStretch();
    heading->addWidget(new FluentQt::CaptionLabel(QStringLiteral("DD 模板 · 结构化载荷"), content));
    layout->addLayout(heading);

    // Hidden until a menu is shown. updateMenuBreadcrumb reveals it, and every
    // refreshDetailContent hides it again, so it never lingers beside a command or variable.
    breadcrumbRow = new QWidget(content);
    auto *crumbs = new QHBoxLayout(breadcrumbRow);
    crumbs->setContentsMargins(0, 0, 0, 0);
    crumbs->setSpacing(6);
    parentMenuButton = new FluentQt::TransparentToolButton(FluentQt::fluentIcon(FluentQt::FluentIcon::Return),
                                                           breadcrumbRow);
    parentMenuButton->setFixedSize(32, 32);
    parentMenuButton->setToolTip(QStringLiteral("返回上级菜单"));
    parentMenuButton->setAccessibleName(QStringLiteral("返回上级菜单"));
    installToolTipFilter(parentMenuButton);
    breadcrumbBar = new FluentQt::BreadcrumbBar(breadcrumbRow);
    breadcrumbBar->setSpacing(8);
    crumbs->addWidget(parentMenuButton);
    crumbs->addWidget(breadcrumbBar, 1);
    breadcrumbRow->hide();
    layout->addWidget(breadcrumbRow);

    // The scroll area is resizable and has no horizontal bar, so the cards follow the window's
    // width and only scroll vertically.
    auto *scroll = new FluentQt::ScrollArea(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->enableTransparentBackground(true);
    auto *inner = new QWidget(scroll);
    auto *innerLayout = new QVBoxLayout(inner);
    innerLayout->setContentsMargins(0, 0, 4, 0);
    innerLayout->setSpacing(10);

    // The overview text can be selected with the mouse, so command numbers, DD names and offsets
    // can be copied from it.
    auto *overview = newCard(inner, QStringLiteral("命令概览"), QMargins(14, 10, 14, 12), 5);
    detailOverviewLabel = new FluentQt::CaptionLabel(overview);
    detailOverviewLabel->setWordWrap(true);
    detailOverviewLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    overview->layout()->addWidget(detailOverviewLabel);
    innerLayout->addWidget(overview);

    payloadStructureSection = newCard(inner, QStringLiteral("载荷结构"), QMargins(10, 9, 10, 10), 7);
    payloadStructureTable = new FluentQt::TableWidget(payloadStructureSection);
    // The columns are direction, byte range, field label, type with length, and bit packing or
    // options. The narrow columns 0, 1 and 3 fit their contents, while the label and packing
    // columns share the rest of the width.
    payloadStructureTable->setColumnCount(5);
    payloadStructureTable->setHorizontalHeaderLabels({QStringLiteral("方向"), QStringLiteral("字节"),
                                                      QStringLiteral("字段"), QStringLiteral("类型"),
                                                      QStringLiteral("位域 / 换算")});
    payloadStructureTable->setBorderVisible(true);
    payloadStructureTable->setBorderRadius(7);
    payloadStructureTable->verticalHeader()->hide();
    // Rows as high as the table's fixed height assumes, so seven of them fit without scrolling.
    payloadStructureTable->verticalHeader()->setMinimumSectionSize(34);
    // Rows are 34 pixels high, the same value showCommandDetail multiplies by when it fixes the
    // table's height. The two must be changed together.
    payloadStructureTable->verticalHeader()->setDefaultSectionSize(34);
    payloadStructureTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    payloadStructureTable->setSelectionMode(QAbstractItemView::NoSelection);
    payloadStructureTable->setFocusPolicy(Qt::NoFocus);
    payloadStructureTable->setAlternatingRowColors(true);
    payloadStructureTable->setWordWrap(false);
    for (int column : {0, 1, 3})
        payloadStructureTable->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    for (int column : {2, 4})
        payloadStructureTable->horizontalHeader()->setSectionResizeMode(column, QHeaderView::Stretch);
    // This minimum holds until showCommandDetail sets a fixed height from the actual row count.
    payloadStructureTable->setMinimumHeight(150);
    payloadStructureSection->layout()->addWidget(payloadStructureTable);
    innerLayout->addWidget(payloadStructureSection);

    requestParametersCard = newCard(inner, QStringLiteral("请求参数"), QMargins(12, 9, 12, 12), 8);
    // The editor container and the hex edit take turns. rebuildRequestEditors shows the container
    // for commands with structured request fields and the hex edit for the rest. Both start in the
    // hex state.
    requestEditorsContainer = new QWidget(requestParametersCard);
    requestEditorsLayout = new QVBoxLayout(requestEditorsContainer);
    requestEditorsLayout->setContentsMargins(0, 0, 0, 0);
    requestEditorsLayout->setSpacing(6);
    requestEditorsContainer->hide();
    requestParametersCard->layout()->addWidget(requestEditorsContainer);
    auto *hexEdit = new FluentQt::PlainTextEdit(requestParametersCard);
    hexEdit->setPlaceholderText(QStringLiteral("无结构化请求字段时使用 Hex 载荷"));
    // The raw hex edit is capped at 72 pixels high, so a long payload scrolls inside it rather
    // than pushing the frame preview down.
    hexEdit->setMaximumHeight(72);
    hexEdit->setAccessibleName(QStringLiteral("DD 命令请求载荷"));
    hexEdit->setFont(monospaceFont());
    payloadHexEdit = hexEdit;
    requestParametersCard->layout()->addWidget(payloadHexEdit);
    innerLayout->addWidget(requestParametersCard);

    framePreviewCard = newCard(inner, QStringLiteral("请求帧预览"), QMargins(10, 9, 10, 10), 7);
    // showRequestFramePreview fills this two-column table. Both scroll bars are off and column 1
    // stretches, so the preview is laid out to the card's width.
    framePreviewTable = new FluentQt::TableWidget(framePreviewCard);
    framePreviewTable->setColumnCount(2);
    framePreviewTable->setRowCount(0);
    framePreviewTable->setBorderVisible(true);
    framePreviewTable->setBorderRadius(8);
    framePreviewTable->horizontalHeader()->hide();
    framePreviewTable->verticalHeader()->hide();
    framePreviewTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    framePreviewTable->setSelectionMode(QAbstractItemView::NoSelection);
    framePreviewTable->setFocusPolicy(Qt::NoFocus);
    framePreviewTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    framePreviewTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    framePreviewTable->setWordWrap(false);
    framePreviewTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    framePreviewTable->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    framePreviewTable->setFont(monospaceFont());
    framePreviewTable->setAccessibleName(QStringLiteral("HART 请求帧结构预览"));
    framePreviewCard->layout()->addWidget(framePreviewTable);
    innerLayout->addWidget(framePreviewCard);

    menuFormTitle = new FluentQt::StrongBodyLabel(QStringLiteral("DD 菜单界面"), inner);
    menuFormTitle->hide();
    innerLayout->addWidget(menuFormTitle);
    menuForm = new DdMenuFormWidget(inner);
    // The menu form reads the page's own catalogue. Its three callbacks route variable lookups,
    // single sends and batches back through the page, so menu-driven traffic goes through the same
    // sendDdCommand and startMenuBatch paths as the rest of the page.
    menuForm->setCatalog(&catalog);
    menuForm->setVariableCommandLookup(
        [this](const QString &variable) { return commandsForVariable(variable, QString()); });
    menuForm->setSendCommand(
        [this](const HartCommandDefinition &command, const QByteArray &payload) { return sendDdCommand(command, payload); });
    menuForm->setBatchRunner(
        [this](const QList<DdMenuCommandRequest> &requests, bool write) { startMenuBatch(requests, write); });
    menuForm->hide();
    innerLayout->addWidget(menuForm);
    innerLayout->addStretch();
    scroll->setWidget(inner);
    layout->addWidget(scroll, 1);

    // Menu links inside the form and breadcrumb clicks navigate in the same way: by selecting the
    // tree object of kind "menu" under MenuNameRole with that name.
    connect(menuForm, &DdMenuFormWidget::menuRequested, this,
            [this](const QString &name) { selectTreeObject(QStringLiteral("menu"), MenuNameRole, name); });
    connect(breadcrumbBar, &FluentQt::BreadcrumbBar::itemClicked, this,
            [this](const QString &key, int) { selectTreeObject(QStringLiteral("menu"), MenuNameRole, key); });
    // The method runs only if the tree could select it, so runCurrentMethod acts on the method now
    // selected. A name that is not in the tree does nothing.
    connect(menuForm, &DdMenuFormWidget::methodRequested, this, [this](const QString &name) {
        if (selectTreeObject(QStringLiteral("method"), MethodNameRole, name))
            runCurrentMethod();
    });
    connect(menuForm, &DdMenuFormWidget::objectRequested, this, &DdDevicePage::selectObjectByKind);
    connect(menuForm, &DdMenuFormWidget::commandRequested, this, &DdDevicePage::selectAndShowCommand);
    connect(menuForm, &DdMenuFormWidget::messageRequested, this,
            [this](const QString &message, bool error) { appendMonitorLog(message, error ? kAlertColor : QString()); });
    // menuPath ends with the current menu, so the entry before it is the parent. For the path
    // [root, A, B] this selects A. At the root the path has one entry and the click does nothing.
    connect(parentMenuButton, &QAbstractButton::clicked, this, [this] {
        if (menuPath.size() > 1)
            selectTreeObject(QStringLiteral("menu"), MenuNameRole, menuPath.at(menuPath.size() - 2));
    });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    fillFromLastReadButton = new FluentQt::PushButton(FluentQt::fluentIcon(FluentQt::FluentIcon::Sync),
                                                      QStringLiteral("用上次读值填充"), content);
    // The fill and run buttons start disabled. Only showCommandDetail enables fill, and only
    // showMethodDetail enables run.
    fillFromLastReadButton->setEnabled(false);
    fillFromLastReadButton->setAccessibleName(QStringLiteral("用配对读命令的上次响应填充写参数"));
    runMethodButton = new FluentQt::PushButton(FluentQt::fluentIcon(FluentQt::FluentIcon::Play),
                                               QStringLiteral("运行方法"), content);
    runMethodButton->setEnabled(false);
    runMethodButton->setAccessibleName(QStringLiteral("运行选中的 METHOD 脚本"));
    sendButton = new FluentQt::PrimaryPushButton(FluentQt::fluentIcon(FluentQt::FluentIcon::Send),
                                                 QStringLiteral("发送 DD 命令"), content);
    sendButton->setAccessibleName(QStringLiteral("发送选中的 DD 命令"));
    // The static casts give the initializer list one element type, so all three buttons get the
    // same height, tooltip filter and order in the row.
    for (QPushButton *button : {static_cast<QPushButton *>(fillFromLastReadButton),
                                static_cast<QPushButton *>(runMethodButton), static_cast<QPushButton *>(sendButton)}) {
        button->setFixedHeight(34);
        installToolTipFilter(button);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    return content;
}

void DdDevicePage::refreshDetailContent()
{
    // Returns until createDetailContent has built the widgets this method touches.
    if (!detailOverviewLabel || !framePreviewTable || !sendButton)
        return;
    // The deferred flag also stops focusFirstRequestField, which would otherwise move focus into
    // editors that are about to be replaced.
    if (nestedLoopDepth > 0) {
        detailRefreshDeferred = true;
        return;
    }
    // Everything is reset to the command layout first, so each show* method only needs to hide or
    // disable what differs. For example, showMenuDetail hides the request card and the buttons,
    // and the next refresh shows them again here.
    commandDetailShown = false;
    menuFormTitle->hide();
    menuForm->clear();
    if (detailDialog)
        detailDialog->setWindowTitle(QStringLiteral("DD 命令详情与发送"));
    payloadStructureSection->hide();
    payloadStructureTable->clearContents();
    payloadStructureTable->setRowCount(0);
    requestParametersCard->show();
    framePreviewCard->show();
    breadcrumbRow->hide();
    sendButton->show();
    runMethodButton->show();
    fillFromLastReadButton->show();
    // Disabled by default. showMethodDetail is the only branch that enables it again.
    runMethodButton->setEnabled(false);

    // The checks run in the order method, menu, collection, edit display, variable, command, and
    // the first selection with a non-empty name wins. Only the command branch returns early, so
    // the fill button state it sets survives; every other branch ends by hiding that button below.
    const DdMethod method = selectedMethod();
    if (!method.name.isEmpty()) {
        showMethodDetail(method);
    } else if (const DdMenu menu = selectedMenu(); !menu.name.isEmpty()) {
        showMenuDetail(menu);
    } else if (const DdCollection collection = selectedCollection(); !collection.name.isEmpty()) {
        showCollectionDetail(collection);
    } else if (const DdEditDisplay display = selectedEditDisplay(); !display.name.isEmpty()) {
        showEditDisplayDetail(display);
    } else if (const DdObject variable = selectedVariable(); !variable.name.isEmpty()) {
        showVariableDetail(variable);
    } else if (const HartCommandDefinition *command = selectedCommand()) {
        showCommandDetail(*command);
        return;
    } else {
        // With nothing matching, the hint depends on the browse mode: menu mode asks for a
        // selection, library mode reports an empty filter result.
        detailOverviewLabel->setText(isMenuMode() ? QStringLiteral("请选择 DD 菜单中的方法、变量或关联命令。")
                                                  : QStringLiteral("没有符合当前条件的 DD 命令。"));
        showRequestFramePreview(framePreviewTable, QByteArray(), QStringLiteral("请选择命令"));
        sendButton->setEnabled(false);
    }
    fillFromLastReadButton->setEnabled(false);
    fillFromLastReadButton->hide();
}

void DdDevicePage::showCommandDetail(const HartCommandDefinition &selected)
{
    // The editors may rebuild the tree's selection state; work on a copy.
    const HartCommandDefinition command = selected;
    // This flag lets focusFirstRequestField act only while a command, not some other DD object, is
    // shown.
    commandDetailShown = true;
    if (detailDialog)
        detailDialog->setWindowTitle(QStringLiteral("CMD %1 · %2").arg(command.commandNumber).arg(command.title));

    // Request rows come first, then response rows. Each call restarts its running offset at zero,
    // so response positions count from byte 0 of the response data.
    appendPayloadStructureRows(QStringLiteral("请求"), command.requestFields);
    appendPayloadStructureRows(QStringLiteral("响应"), command.responseFields);
    if (const int rows = payloadStructureTable->rowCount(); rows > 0) {
        payloadStructureSection->show();
        // With 3 rows the table is 3×34 pixels plus the header height plus 6. With 12 rows it
        // stops at 7×34 plus the same extras and scrolls for the other five, so long commands
        // cannot push the editors off screen.
        payloadStructureTable->setFixedHeight(std::min(rows, 7) * 34 + payloadStructureTable->horizontalHeader()->height()
                                              + 6);
    }

    // A negative value means this command has no paired read. It is used both for the overview
    // line and for the fill button's state.
    const int paired = pairedReadCommandNumber(command);
    QStringList lines;
    lines.append(QStringLiteral("CMD %1 · %2 · %3")
                     .arg(command.commandNumber < 0 ? QStringLiteral("--") : QString::number(command.commandNumber),
                          commandDirectionText(command.kind), command.sourceLabel));
    lines.append(QStringLiteral("名称：%1%2").arg(command.title, command.ddName.isEmpty()
                                                                   ? QString()
                                                                   : QStringLiteral("（DD: %1）").arg(command.ddName)));
    lines.append(QStringLiteral("状态：%1").arg(command.sendStatus));
    lines.append(command.description);
    if (paired >= 0) {
        lines.append(QStringLiteral("配对读命令：CMD %1%2")
                         .arg(paired)
                         .arg(lastResponseFields.contains(paired) ? QStringLiteral("（已缓存上次响应，可一键填充）")
                                                                  : QStringLiteral("（先发送该读命令后再填充）")));
    }
    if (!command.ddRevision.isEmpty())
        lines.append(QStringLiteral("DD 修订：%1").arg(command.ddRevision));
    // Meanings come from the request fields, or from the response fields when the command sends no
    // request data, as a read typically does.
    const QList<HartPayloadField> &meaningFields =
        command.requestFields.isEmpty() ? command.responseFields : command.requestFields;
    QStringList meaningLines;
    for (const HartPayloadField &field : meaningFields) {
        QStringList parts;
        if (!field.options.isEmpty()) {
            QStringList items;
            for (const HartPayloadOption &option : field.options) {
                const QString text = payloadFieldOptionText(option);
                // An option without text shows its bare value. One with text shows "value=text",
                // for example "0=Off".
                items.append(text.isEmpty() ? QString::number(option.value)
                                            : QStringLiteral("%1=%2").arg(option.value).arg(text));
            }
            parts.append(QStringLiteral("整值 {%1}").arg(items.join(QStringLiteral(", "))));
        }
        const QString packing = fieldPackingText(field.bitFields);
        if (!packing.isEmpty())
            parts.append(packing);
        // A field adds a line only when it has options or bit packing. Plain numeric fields add
        // nothing here.
        if (!parts.isEmpty())
            meaningLines.append(QStringLiteral("• %1：%2").arg(payloadFieldLabel(field), parts.join(QStringLiteral("；"))));
    }
    if (!meaningLines.isEmpty()) {
        lines.append(QStringLiteral("数值含义（来自 DD ENUM / METHOD）："));
        lines += meaningLines;
    }
    detailOverviewLabel->setText(lines.join(QLatin1Char('\n')));

    rebuildRequestEditors(&command);

    // The frame is built only when requestPayload reported no error, and building may set an error
    // of its own. Either way the preview then gets empty bytes together with the error text.
    QString error;
    const QByteArray payload = requestPayload(&error);
    HartRequestFrame frame;
    if (error.isEmpty())
        frame = buildHartRequestFrame(sessionProfile(), command.commandNumber, payload, &error);
    showRequestFramePreview(framePreviewTable, error.isEmpty() ? frame.bytes : QByteArray(), error);

    QString reason;
    const bool revisionOk = canExecuteRevision(command.ddRevision, &reason);
    // Sending needs all five: a payload and frame without errors, a sendable definition, an open
    // session, a non-negative command number and a bound revision. The tooltip reports the first
    // failed check in that order, and shows the frame error only when the revision itself is
    // accepted.
    const bool canSend = error.isEmpty() && command.sendable && sessionOpen() && command.commandNumber >= 0 && revisionOk;
    sendButton->setEnabled(canSend);
    if (canSend)
        sendButton->setToolTip(QStringLiteral("使用通用设备页的共享会话发送此命令"));
    else if (!command.sendable)
        sendButton->setToolTip(command.sendStatus);
    else if (!sessionOpen())
        sendButton->setToolTip(QStringLiteral("请先在通用设备页建立连接"));
    else if (revisionOk)
        sendButton->setToolTip(error);
    else
        sendButton->setToolTip(reason);

    // Only commands whose kind is "write", in any letter case, show the fill button.
    const bool isWrite = command.kind.compare(QLatin1String("write"), Qt::CaseInsensitive) == 0;
    fillFromLastReadButton->setVisible(isWrite);
    // Filling needs a paired read, a cached response for it, a write command and structured
    // request fields, since the cached values are placed into the field editors.
    const bool canFill = paired >= 0 && lastResponseFields.contains(paired) && isWrite
        && hasStructuredRequestFields(command.requestFields);
    fillFromLastReadButton->setEnabled(canFill);
    if (canFill)
        fillFromLastReadButton->setToolTip(QStringLiteral("用 CMD %1 上次响应值填充写参数").arg(paired));
    else if (paired < 0)
        fillFromLastReadButton->setToolTip(QStringLiteral("当前命令没有字段匹配的配对读命令"));
    else
        fillFromLastReadButton->setToolTip(QStringLiteral("请先发送配对读命令 CMD %1").arg(paired));
}

void DdDevicePage::rebuildRequestEditors(const HartCommandDefinition *command)
{
    if (!requestEditorsContainer || !requestEditorsLayout || !payloadHexEdit)
        return;
    // The command id is the key, and an empty key means no command. Every edit calls
    // refreshDetailContent, which comes back here with the same id; the early return keeps the
    // editors, their typed values and their keyboard focus instead of rebuilding them on each
    // keystroke.
    const QString key = command ? command->id : QString();
    if (key == requestEditorsCommandId)
        return;
    requestEditorsCommandId = key;
    requestEditors.clear();
    // Old rows are hidden at once but deleted later, from the event loop, so no editor is
    // destroyed while one of its own signals is still being delivered.
    while (QLayoutItem *item = requestEditorsLayout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // This stays false until the editors below are built. requestPayload-side code and
    // focusFirstRequestField use it to choose between the editors and the hex edit.
    structuredRequestActive = false;

    // Without structured fields, the hex edit shows the command's default request as hex, or stays
    // empty. Identical text is not set again, because setPlainText also resets the cursor and the
    // undo history.
    if (!command || !hasStructuredRequestFields(command->requestFields)) {
        requestEditorsContainer->hide();
        payloadHexEdit->show();
        const QString text = command && !command->defaultRequest.isEmpty() ? hexBytes(command->defaultRequest) : QString();
        if (payloadHexEdit->toPlainText() != text)
            payloadHexEdit->setPlainText(text);
        return;
    }
    // Editors take the whole payload; copy the fields first, since refreshes rebuild the tree's view.
    const QList<HartPayloadField> fields = command->requestFields;
    structuredRequestActive = true;
    requestEditorsContainer->show();
    payloadHexEdit->hide();
    // While the editors take over, the hidden hex edit is emptied, and only when it holds text.
    if (!payloadHexEdit->toPlainText().isEmpty())
        payloadHexEdit->clear();
    for (const HartPayloadField &field : fields) {
        auto *row = new QWidget(requestEditorsContainer);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(8);
        // For example, the label reads "Value  [Float, 4B]  0~100 %". It is elided in the middle
        // to 350 pixels inside a 360-pixel label, and the tooltip keeps the full text plus the DD
        // name.
        QString labelText = QStringLiteral("%1  [%2, %3B]")
                                .arg(payloadFieldLabel(field),
                                     field.typeName.isEmpty() ? QStringLiteral("?") : field.typeName)
                                .arg(field.byteLength);
        if (field.hasMin || field.hasMax)
            labelText += QStringLiteral("  %1~%2").arg(ddBoundText(field.hasMin, field.minValue),
                                                      ddBoundText(field.hasMax, field.maxValue));
        if (!field.unitsText.isEmpty())
            labelText += QStringLiteral(" %1").arg(field.unitsText);
        auto *label = new FluentQt::CaptionLabel(row);
        label->setFixedWidth(360);
        label->setWordWrap(false);
        label->setText(QFontMetrics(label->font()).elidedText(labelText, Qt::ElideMiddle, 350));
        label->setToolTip(QStringLiteral("%1\nDD: %2").arg(labelText, field.name));
        const QString defaultText = payloadFieldDefaultText(field);
        QWidget *editor = nullptr;
        // Editor choice goes bit-field editor first (when the bits are editable), then a combo box
        // for enumerated options, then a line edit. Every change signal calls
        // refreshDetailContent, so the overview, frame preview and send state follow the edited
        // value.
        if (bitFieldsEditable(field.bitFields)) {
            auto *bits = new DdBitFieldEditor(field.bitFields, row);
            quint64 value = 0;
            // The default text is read the C way. Anything unreadable starts the bits at 0.
            if (!readUnsigned64(defaultText, &value))
                value = 0;
            bits->setValue(value);
            connect(bits, &DdBitFieldEditor::valueChanged, this, [this] { refreshDetailContent(); });
            editor = bits;
        } else if (!field.options.isEmpty()) {
            auto *combo = new FluentQt::ComboBox(row);
            int current = 0;
            for (int i = 0; i < field.options.size(); ++i) {
                const HartPayloadOption &option = field.options.at(i);
                const QString text = payloadFieldOptionText(option);
                combo->addItem(text.isEmpty() ? QString::number(option.value)
                                              : QStringLiteral("%1 (%2)").arg(text).arg(option.value),
                               QIcon(), option.value);
                // The preselected option is the one whose decimal value equals the default text. A
                // default of "2" picks option 2, but "0x02" matches nothing and leaves the first
                // item selected. Item data holds option.value for fillWriteFieldsFromLastRead.
                if (QString::number(option.value) == defaultText)
                    current = i;
            }
            combo->setCurrentIndex(current);
            connect(combo, &FluentQt::ComboBox::currentIndexChanged, this, [this] { refreshDetailContent(); });
            editor = combo;
        } else {
            auto *line = new FluentQt::LineEdit(row);
            line->setPlaceholderText(requestFieldHint(field));
            line->setText(defaultText);
            line->setClearButtonEnabled(true);
            connect(line, &QLineEdit::textChanged, this, [this] { refreshDetailContent(); });
            editor = line;
        }
        // requestEditors is kept in the same order as requestFields. fillWriteFieldsFromLastRead
        // pairs them by index.
        editor->setAccessibleName(QStringLiteral("请求字段 %1").arg(field.name));
        editor->setMinimumWidth(220);
        rowLayout->addWidget(label, 0);
        rowLayout->addWidget(editor, 1);
        requestEditorsLayout->addWidget(row);
        requestEditors.append(editor);
    }
}

void DdDevicePage::focusFirstRequestField()
{
    // Nothing is focused while a non-command object is shown, or while a refresh is deferred and
    // the editors may be replaced.
    if (!commandDetailShown || detailRefreshDeferred)
        return;
    // value(0) gives null when no editors exist, which the check below handles.
    QWidget *field = structuredRequestActive ? requestEditors.value(0) : payloadHexEdit;
    if (!field)
        return;
    field->setFocus(Qt::OtherFocusReason);
    if (auto *line = qobject_cast<QLineEdit *>(field))
        line->selectAll();
    else if (auto *text = qobject_cast<QPlainTextEdit *>(field))
        text->selectAll();
}

void DdDevicePage::fillWriteFieldsFromLastRead()
{
    const HartCommandDefinition *selected = selectedCommand();
    // The size check confirms that the editors belong to this field list before they are paired
    // with it by index.
    if (!selected || !structuredRequestActive || requestEditors.size() != selected->requestFields.size())
        return;
    // This is a copy, since each editor change below re-enters refreshDetailContent, and that can
    // change the tree's selection state.
    const HartCommandDefinition command = *selected;
    const int paired = pairedReadCommandNumber(command);
    if (paired < 0 || !lastResponseFields.contains(paired)) {
        appendMonitorLog(QStringLiteral("没有可用的配对读响应缓存。"), kAlertColor);
        return;
    }
    // Cached values are keyed by response field name. A request field is filled only when the
    // paired read returned a field of the same name; the others keep their values and do not
    // count.
    const QHash<QString, QString> values = lastResponseFields.value(paired);
    int filled = 0;
    for (int i = 0; i < command.requestFields.size(); ++i) {
        const auto found = values.constFind(command.requestFields.at(i).name);
        if (found == values.constEnd())
            continue;
        const QString value = *found;
        QWidget *editor = requestEditors.at(i);
        if (auto *combo = qobject_cast<FluentQt::ComboBox *>(editor)) {
            // A text that is no integer must not pick an option the device never reported.
            bool isInteger = false;
            // A cached " 03 " is trimmed and read in base 10 as 3, which matches an item whose
            // data is 3. Text such as "abc" can match only an item whose data text is exactly the
            // same.
            const qlonglong number = value.trimmed().toLongLong(&isInteger, 10);
            for (int item = 0; item < combo->count(); ++item) {
                const QVariant data = combo->itemData(item);
                if (data.toString() == value || (isInteger && data.toLongLong() == number)) {
                    combo->setCurrentIndex(item);
                    ++filled;
                    break;
                }
            }
        } else if (auto *bits = qobject_cast<DdBitFieldEditor *>(editor)) {
            // The bit editor accepts C-style numbers such as "0x0C". Text it cannot read leaves
            // the editor as it was and is not counted.
            quint64 number = 0;
            if (readUnsigned64(value, &number)) {
                bits->setValue(number);
                ++filled;
            }
        } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            // Line edits take the cached text exactly as it came from the response.
            line->setText(value);
            ++filled;
        }
    }
    // Keeping the shown command's id here makes the refresh below see the same key, so the filled
    // editors are kept rather than rebuilt from defaults.
    requestEditorsCommandId = command.id;
    refreshDetailContent();
    // The log line reports filled against total request fields, for example "3/5".
    appendMonitorLog(QStringLiteral("已用 CMD %1 上次响应填充 %2/%3 个写字段。")
                         .arg(paired)
                         .arg(filled)
                         .arg(command.requestFields.size()),
                     QString());
}

void DdDevicePage::appendPayloadStructureRows(const QString &direction, const QList<HartPayloadField> &fields)
{
    if (!payloadStructureTable)
        return;
    // running is the byte just past the furthest field placed so far. Fields without an explicit
    // offset are placed there.
    int running = 0;
    for (const HartPayloadField &field : fields) {
        const QString label = payloadFieldLabel(field);
        const QString type = field.typeName.isEmpty() ? QStringLiteral("?") : field.typeName;
        QString position = QStringLiteral("?");
        int start = 0;
        int span = 0;
        // A field of unknown length shows "?" as its position and does not advance the running
        // offset.
        if (field.byteLength >= 1) {
            // For example, two fields without offsets, of lengths 2 and 1, show as "0-1" and then
            // "2". An explicit byteOffset always wins over the running offset.
            start = field.byteOffset >= 0 ? field.byteOffset : running;
            // A bit-masked field always takes one byte, whatever its byteLength. Several masked
            // fields sharing an explicit offset show the same position.
            span = field.bitMask != 0 ? 1 : field.byteLength;
            const int end = start + span - 1;
            position = start == end ? QString::number(start) : QStringLiteral("%1-%2").arg(start).arg(end);
        }
        QString packing = fieldPackingText(field.bitFields);
        if (field.bitMask != 0) {
            // When the high bit equals the shift, the mask covers a single bit and shows as
            // "bit3". A wider mask shows its range, for example "bit5:3".
            const int hi = ddMaskHighBit(field.bitMask, field.bitShift);
            const QString bits = hi != field.bitShift ? QStringLiteral("命令打包 bit%1:%2").arg(hi).arg(field.bitShift)
                                                      : QStringLiteral("命令打包 bit%1").arg(field.bitShift);
            // Notes are joined with "；" in a fixed order: the command's bit packing, the DD bit
            // fields, the options, then any time note.
            packing = packing.isEmpty() ? bits : QStringLiteral("%1；%2").arg(bits, packing);
        }
        if (!field.options.isEmpty()) {
            QStringList items;
            for (const HartPayloadOption &option : field.options)
                items.append(QStringLiteral("%1=%2").arg(option.value).arg(payloadFieldOptionText(option)));
            const QString options = items.join(QStringLiteral(", "));
            packing = packing.isEmpty() ? options : QStringLiteral("%1；%2").arg(packing, options);
        }
        const QString upperType = field.typeName.toUpper();
        // The type name is compared in upper case, so time types get their note whatever the case
        // of the DD's spelling.
        if (upperType == QLatin1String("TIME_VALUE") || upperType == QLatin1String("TIME")) {
            const QString note = describeDdValueType(field.typeName);
            packing = packing.isEmpty() ? note : QStringLiteral("%1；%2").arg(packing, note);
        }
        const int row = payloadStructureTable->rowCount();
        payloadStructureTable->insertRow(row);
        auto *directionItem = new QTableWidgetItem(direction);
        directionItem->setTextAlignment(Qt::AlignCenter);
        // Only the request direction gets the blue colour; every other direction gets the response
        // colour.
        directionItem->setForeground(QColor(direction == QLatin1String("请求") ? QStringLiteral("#3b82f6")
                                                                              : QStringLiteral("#0f9f8f")));
        auto *positionItem = new QTableWidgetItem(position);
        positionItem->setTextAlignment(Qt::AlignCenter);
        auto *fieldItem = new QTableWidgetItem(label);
        fieldItem->setToolTip(QStringLiteral("%1\nDD: %2").arg(label, field.name));
        // The byte length is appended only when it is known, for example "Float / 4B".
        auto *typeItem = new QTableWidgetItem(field.byteLength < 1 ? type
                                                                   : QStringLiteral("%1 / %2B").arg(type).arg(field.byteLength));
        typeItem->setTextAlignment(Qt::AlignCenter);
        auto *packingItem = new QTableWidgetItem(packing.isEmpty() ? QStringLiteral("—") : packing);
        packingItem->setToolTip(packing);
        payloadStructureTable->setItem(row, 0, directionItem);
        payloadStructureTable->setItem(row, 1, positionItem);
        payloadStructureTable->setItem(row, 2, fieldItem);
        payloadStructureTable->setItem(row, 3, typeItem);
        payloadStructureTable->setItem(row, 4, packingItem);
        // Taking the maximum keeps running from moving backwards. After a field at offset 4 of
        // length 2, running is 6; a later field with explicit offset 0 leaves it at 6.
        if (field.byteLength >= 1)
            running = std::max(running, start + span);
    }
}

void DdDevicePage::showMethodDetail(const DdMethod &method)
{
    fillFromLastReadButton->setEnabled(false);
    fillFromLastReadButton->hide();
    QStringList commandLines;
    // For each command the method sends, any vendor transactions are listed first. Each is padded
    // to two hex digits and the whole text is upper-cased, so transaction 10 appears as 0X0A. Such
    // commands skip the template lookup.
    for (int number : method.commandsSent) {
        QStringList transactions;
        for (const DdCommandTransaction &pair : method.commandTransactions) {
            if (pair.commandNumber == number)
                transactions.append(QStringLiteral("0x%1").arg(pair.transaction, 2, 16, QLatin1Char('0')).toUpper());
        }
        if (!transactions.isEmpty()) {
            commandLines.append(QStringLiteral("CMD %1 · 厂商事务载荷 %2（可发送）")
                                    .arg(number)
                                    .arg(transactions.join(QStringLiteral("、"))));
            continue;
        }
        // Otherwise the definition is looked up under the method's source. An empty id means that
        // no template exists.
        const HartCommandDefinition definition = commandDefinitionFor(number, method.source);
        if (!definition.id.isEmpty())
            commandLines.append(QStringLiteral("CMD %1 · %2%3").arg(number).arg(definition.title, sendMark(definition)));
        else
            commandLines.append(QStringLiteral("CMD %1（无模板）").arg(number));
    }
    // An empty result means every statement in the script is supported. Any text here blocks
    // running and is shown as the reason.
    const QString problem = DdMethodInterpreter::unsupportedStatement(method.sourceText);
    QStringList lines;
    lines.append(QStringLiteral("方法：%1").arg(translateDdLabel(method.name, method.labelEn, method.labelZh)));
    lines.append(QStringLiteral("DD 原文：%1").arg(method.name));
    lines.append(QStringLiteral("定义：%1 · 长度 %2 · 源码偏移 %3").arg(method.note).arg(method.length).arg(method.sourceOffset));
    if (!method.menuNames.isEmpty())
        lines.append(QStringLiteral("所属菜单：%1").arg(method.menuNames.join(QStringLiteral(", "))));
    lines.append(QStringLiteral("关联 HART 命令："));
    lines.append(commandLines.isEmpty() ? QStringLiteral("    无") : indentedBlock(commandLines));
    if (!method.variableNames.isEmpty())
        lines.append(QStringLiteral("引用变量：%1").arg(method.variableNames.join(QStringLiteral(", "))));
    if (!method.abortMethodNames.isEmpty())
        lines.append(QStringLiteral("引用方法：%1").arg(method.abortMethodNames.join(QStringLiteral(", "))));
    lines.append(problem.isEmpty() ? QStringLiteral("安全校验：通过，可执行当前支持的 METHOD 指令集。")
                                   : QStringLiteral("安全校验：未通过，仅可查看，禁止发送（%1）。").arg(problem));
    if (!method.sourceText.isEmpty()) {
        // The summary is at most the first 240 characters, with whitespace and line breaks
        // collapsed, followed by "..." when the source is longer.
        lines.append(QStringLiteral("源码摘要：%1%2")
                         .arg(method.sourceText.left(240).simplified(),
                              method.sourceText.size() > 240 ? QStringLiteral("...") : QString()));
    }
    detailOverviewLabel->setText(lines.join(QLatin1Char('\n')));
    showRequestFramePreview(framePreviewTable, QByteArray(), QStringLiteral("运行方法或选择关联命令"));
    sendButton->setEnabled(false);
    sendButton->setToolTip(QStringLiteral("请选择关联 HART 命令，或点击运行方法"));

    // A method can run when it passes the statement check and no run is in progress. It must also
    // send no commands at all, or have an open session and a bound revision, so a method without
    // commands can run offline.
    const bool running = methodInterpreter && methodInterpreter->isRunning();
    const bool sendsCommands = !method.commandsSent.isEmpty();
    QString reason;
    const bool revisionOk = sendsCommands && sessionOpen() && canExecuteRevision(method.source, &reason);
    const bool canRun = problem.isEmpty() && !running && (!sendsCommands || revisionOk);
    runMethodButton->setEnabled(canRun);
    if (canRun)
        runMethodButton->setToolTip(QStringLiteral("运行 METHOD 脚本子集"));
    else if (!problem.isEmpty())
        runMethodButton->setToolTip(QStringLiteral("METHOD 安全校验未通过：%1").arg(problem));
    else if (running)
        runMethodButton->setToolTip(QStringLiteral("方法正在运行"));
    else if (!sessionOpen())
        runMethodButton->setToolTip(QStringLiteral("该方法会发送命令，请先建立共享会话"));
    else
        runMethodButton->setToolTip(reason);
    // A method has no request payload, so both the editors and the hex edit are hidden.
    requestEditorsContainer->hide();
    payloadHexEdit->hide();
}

void DdDevicePage::showMenuDetail(const DdMenu &menu)
{
    const QString label = translateDdLabel(menu.name, menu.labelEn, menu.labelZh);
    QStringList lines;
    lines.append(QStringLiteral("菜单：%1").arg(label));
    lines.append(QStringLiteral("DD 原文：%1").arg(menu.name));
    lines.append(QStringLiteral("子项：%1").arg(menu.items.size()));
    // The grid variable count comes from the catalogue, looked up by the menu's name and source.
    lines.append(QStringLiteral("网格变量：%1").arg(catalog.menuGridVariables(menu.name, menu.source).size()));
    // A negative offset means the record's location is unknown, so the line is left out.
    if (menu.objectOffset >= 0) {
        lines.append(QStringLiteral("fm8 记录：偏移 %1，长度 %2 字节%3")
                         .arg(menu.objectOffset)
                         .arg(menu.objectLength)
                         .arg(menu.note.isEmpty() ? QString() : QStringLiteral("，标记 %1").arg(menu.note)));
    }
    detailOverviewLabel->setText(lines.join(QLatin1Char('\n')));
    if (detailDialog)
        detailDialog->setWindowTitle(QStringLiteral("DD 菜单 · %1").arg(label));
    updateMenuBreadcrumb(menu);
    menuFormTitle->show();
    // The form gets the cached read responses and the session state. The page's own send widgets
    // are hidden, because the form sends through its callbacks.
    menuForm->setMenu(menu, lastResponseFields, sessionOpen());
    requestParametersCard->hide();
    framePreviewCard->hide();
    sendButton->setEnabled(false);
    sendButton->hide();
    runMethodButton->hide();
    fillFromLastReadButton->hide();
    requestEditorsContainer->hide();
    payloadHexEdit->hide();
}

void DdDevicePage::updateMenuBreadcrumb(const DdMenu &menu)
{
    if (!breadcrumbRow || !breadcrumbBar || !parentMenuButton)
        return;
    // The root is the first top-level tree item's menu name and source. An empty tree gives an
    // empty root name, which is passed on to findDdMenuPath as it is.
    QTreeWidgetItem *top = commandTree && commandTree->topLevelItemCount() > 0 ? commandTree->topLevelItem(0) : nullptr;
    const QString rootName = top ? top->data(0, MenuNameRole).toString() : QString();
    const QString rootSource = top ? top->data(0, SourceRole).toString() : QString();
    menuPath = findDdMenuPath(catalog, rootName, menu.name, rootSource);
    QList<FluentQt::BreadcrumbEntry> entries;
    for (const QString &name : menuPath) {
        // Each crumb's labels come from the menu's own source when it has one, and otherwise from
        // a lookup by name alone.
        const DdMenu step = menu.source.isEmpty() ? catalog.menuByName(name) : catalog.menuInSource(name, menu.source);
        entries.append({name, translateDdLabel(name, step.labelEn, step.labelZh)});
    }
    breadcrumbBar->setItems(entries);
    // The parent button is enabled only below the root, matching the guard in its click handler.
    parentMenuButton->setEnabled(menuPath.size() > 1);
    breadcrumbRow->show();
}

void DdDevicePage::showCollectionDetail(const DdCollection &collection)
{
    QStringList lines;
    lines.append(QStringLiteral("集合：%1").arg(translateDdLabel(collection.name, collection.labelEn, collection.labelZh)));
    lines.append(QStringLiteral("DD 原文：%1 · kind=%2 · type=%3").arg(collection.name, collection.kind, collection.type));
    // An empty member list is shown as a note rather than a blank.
    lines.append(QStringLiteral("相关变量：%1")
                     .arg(collection.memberNames.isEmpty() ? QStringLiteral("无（成员可能在外部 DDL）")
                                                           : collection.memberNames.join(QStringLiteral(", "))));
    detailOverviewLabel->setText(lines.join(QLatin1Char('\n')));
    showRequestFramePreview(framePreviewTable, QByteArray(), QStringLiteral("展开集合查看相关变量"));
    sendButton->setEnabled(false);
    requestEditorsContainer->hide();
    payloadHexEdit->hide();
}

void DdDevicePage::showEditDisplayDetail(const DdEditDisplay &display)
{
    // Every empty list prints the same placeholder.
    const auto listText = [](const QList<QString> &names) {
        return names.isEmpty() ? QStringLiteral("无") : names.join(QStringLiteral(", "));
    };
    QStringList lines;
    lines.append(QStringLiteral("编辑屏：%1").arg(translateDdLabel(display.name, display.labelEn, display.labelZh)));
    lines.append(QStringLiteral("DD 原文：%1").arg(display.name));
    lines.append(QStringLiteral("关联方法：%1").arg(listText(display.methodNames)));
    lines.append(QStringLiteral("成员：%1").arg(listText(display.variableNames)));
    lines.append(QStringLiteral("集合：%1").arg(listText(display.collectionNames)));
    // The offset is printed only when it is non-negative.
    if (display.objectOffset >= 0)
        lines.append(QStringLiteral("fm8 记录偏移：%1（对象头 04 00）").arg(display.objectOffset));
    lines.append(QStringLiteral("说明：edit-display 成员来自 .fm8 的 04 引用；可展开运行关联方法。"));
    detailOverviewLabel->setText(lines.join(QLatin1Char('\n')));
    showRequestFramePreview(framePreviewTable, QByteArray(), QStringLiteral("展开后运行关联方法"));
    sendButton->setEnabled(false);
    requestEditorsContainer->hide();
    payloadHexEdit->hide();
}

void DdDevicePage::showVariableDetail(const DdObject &variable)
{
    // The commands are looked up under the variable's own source, so a variable appearing in
    // several DD revisions lists the matching revision's commands.
    const QList<HartCommandDefinition> commands = commandsForVariable(variable.name, variable.source);
    QStringList commandLines;
    for (const HartCommandDefinition &definition : commands) {
        commandLines.append(QStringLiteral("CMD %1 · %2 · %3%4")
                                .arg(definition.commandNumber < 0 ? QStringLiteral("--")
                                                                  : QString::number(definition.commandNumber),
                                     definition.title, commandDirectionText(definition.kind), sendMark(definition)));
    }
    QStringList lines;
    lines.append(QStringLiteral("变量：%1").arg(translateDdLabel(variable.name, variable.labelEn, variable.labelZh)));
    lines.append(QStringLiteral("DD 原文：%1").arg(variable.name));
    lines.append(QStringLiteral("类型：%1 · 长度 %2B")
                     .arg(variable.typeName.isEmpty() ? QStringLiteral("?") : variable.typeName)
                     .arg(variable.sizeBytes));
    // The units line appears when there is a code or a text. The code prints in hex, so 32 shows
    // as 0x20.
    if (variable.unitsCode >= 0 || !variable.unitsText.isEmpty()) {
        // A missing unit code reads "?", never a negative number after "0x".
        lines.append(QStringLiteral("单位：%1 (%2) / 0x%3")
                         .arg(variable.unitsName.isEmpty() ? QStringLiteral("?") : variable.unitsName,
                              variable.unitsText.isEmpty() ? QStringLiteral("?") : variable.unitsText,
                              variable.unitsCode >= 0 ? QString::number(variable.unitsCode, 16) : QStringLiteral("?")));
    }
    // Each bound goes through ddBoundText together with its has-flag, so a range missing one side
    // still prints.
    if (variable.hasMin || variable.hasMax)
        lines.append(QStringLiteral("量程：%1 ~ %2").arg(ddBoundText(variable.hasMin, variable.minValue),
                                                        ddBoundText(variable.hasMax, variable.maxValue)));
    if (!variable.displayFormat.isEmpty() || !variable.editFormat.isEmpty()) {
        lines.append(QStringLiteral("格式：display=%1 edit=%2")
                         .arg(variable.displayFormat.isEmpty() ? QStringLiteral("-") : variable.displayFormat,
                              variable.editFormat.isEmpty() ? QStringLiteral("-") : variable.editFormat));
    }
    lines.append(QStringLiteral("关联 HART 命令："));
    lines.append(commandLines.isEmpty() ? QStringLiteral("    无匹配模板") : indentedBlock(commandLines));
    lines.append(QStringLiteral("说明：展开变量节点，选择关联命令后发送（优先显示可读/可发送命令）。"));
    detailOverviewLabel->setText(lines.join(QLatin1Char('\n')));
    showRequestFramePreview(framePreviewTable, QByteArray(),
                            commands.isEmpty() ? QStringLiteral("无关联命令") : QStringLiteral("请选择变量下的关联命令"));
    // A variable cannot be sent itself. The user must choose one of the commands listed beneath it
    // in the tree.
    sendButton->setEnabled(false);
    sendButton->setToolTip(QStringLiteral("请选择变量下的关联 HART 命令"));
    requestEditorsContainer->hide();
    payloadHexEdit->hide();
}
