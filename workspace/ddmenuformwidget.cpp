/*
 * Builds the form for one DD menu. setMenu clears the previous content and adds one entry per
 * item: buttons for submenus and objects, a card with a run button for methods, and a card with
 * current value, editor and read/write buttons for variables. While building variable rows it
 * records sendable read commands in m_readCommands and writable fields in m_rows. The batch bar,
 * created afterwards and placed on top, reads both to enable its buttons, and readAll and writeAll
 * turn them into DdMenuCommandRequest lists for the batch runner. Sending, batch running and
 * variable-to-command lookup are callbacks set by the owner, while navigation and messages leave
 * through signals. m_values holds cached response fields keyed by command number and field name.
 */
#include "workspace/ddmenuformwidget.h"

#include "dd/ddcatalog.h"
#include "ddmethod/ddmethodinterpreter.h"
#include "fluentqt/foundation/fluenticon.h"
#include "fluentqt/widgets/captionlabel.h"
#include "fluentqt/widgets/combobox.h"
#include "fluentqt/widgets/lineedit.h"
#include "fluentqt/widgets/primarypushbutton.h"
#include "fluentqt/widgets/pushbutton.h"
#include "fluentqt/widgets/simplecardwidget.h"
#include "fluentqt/widgets/strongbodylabel.h"
#include "hart/dd/ddrequestencoder.h"
#include "hart/dd/hartddhelpers.h"
#include "monitor/pagehelpers.h"
#include "workspace/ddbitfieldeditor.h"
#include "workspace/ddlabeltranslation.h"
#include "workspace/ddmenuvalues.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Callers static_cast the card's layout to QVBoxLayout, so they rely on the card supplying a
// vertical layout.
FluentQt::SimpleCardWidget *createCard(QWidget *parent, const QMargins &margins)
{
    auto *card = new FluentQt::SimpleCardWidget(parent);
    card->setBorderRadius(7);
    card->layout()->setContentsMargins(margins);
    return card;
}

// Every tooltip in this form goes through here, so each widget with a tooltip is also passed to
// installToolTipFilter.
void setToolTipWithFilter(QWidget *widget, const QString &toolTip)
{
    widget->setToolTip(toolTip);
    installToolTipFilter(widget);
}

// The text a row editor holds, as the request encoder reads it.
QString editorText(const QWidget *editor)
{
    // A combo box yields its item data, the option value, rather than the display text: an item
    // shown as "3 · text" gives "3". qobject_cast on a null editor returns null, so a deleted
    // editor yields an empty string.
    if (const auto *combo = qobject_cast<const FluentQt::ComboBox *>(editor))
        return QString::number(combo->currentData().toInt());
    if (const auto *edit = qobject_cast<const FluentQt::LineEdit *>(editor))
        return edit->text();
    if (const auto *bits = qobject_cast<const DdBitFieldEditor *>(editor))
        return bits->valueText();
    return QString();
}

// Commands in ascending number; equal numbers by id, so a batch is the same on every run.
void sortByCommandNumber(QList<HartCommandDefinition> *commands)
{
    // Without the id tie-break, commands sharing a number would keep the arbitrary order of the
    // hash they came from.
    std::sort(commands->begin(), commands->end(), [](const HartCommandDefinition &a, const HartCommandDefinition &b) {
        return a.commandNumber != b.commandNumber ? a.commandNumber < b.commandNumber : a.id < b.id;
    });
}

// The first non-empty value cached under exactly this field name, commands in ascending number.
QString cachedReadBack(const QHash<int, QHash<QString, QString>> &values, const QString &name)
{
    // Command numbers are sorted so that, when several cached responses hold the same field, the
    // lowest-numbered command with a non-empty value wins. The name match is case-sensitive.
    QList<int> numbers = values.keys();
    std::sort(numbers.begin(), numbers.end());
    for (const int number : std::as_const(numbers)) {
        const QString value = values.value(number).value(name);
        if (!value.isEmpty())
            return value;
    }
    return QString();
}

bool isKind(const HartCommandDefinition &command, QLatin1String kind)
{
    // Command kinds are compared case-insensitively, so "Read" and "read" both count.
    return command.kind.compare(kind, Qt::CaseInsensitive) == 0;
}

// Lists each transaction as number plus two-digit hex transaction: command 130 with transaction 10
// gives "130[0A]" after toUpper. Commands from commandsSent are then added only if no transaction
// already named them, and everything is joined with ", ".
QString methodCommandsText(const DdMethod &method)
{
    QStringList commands;
    QList<int> transactionCommands;
    for (const DdCommandTransaction &pair : method.commandTransactions) {
        commands.append(QStringLiteral("%1[%2]")
                            .arg(QString::number(pair.commandNumber),
                                 QStringLiteral("%1").arg(pair.transaction, 2, 16, QLatin1Char('0')))
                            .toUpper());
        transactionCommands.append(pair.commandNumber);
    }
    for (const int command : method.commandsSent) {
        if (!transactionCommands.contains(command))
            commands.append(QString::number(command));
    }
    return commands.join(QStringLiteral(", "));
}

} // namespace

DdMenuFormWidget::DdMenuFormWidget(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(8);
}

// Not owned. setMenu renders nothing while this is null.
void DdMenuFormWidget::setCatalog(const DdCatalog *catalog)
{
    m_catalog = catalog;
}

void DdMenuFormWidget::setVariableCommandLookup(VariableCommandLookup lookup)
{
    m_variableCommandLookup = std::move(lookup);
}

void DdMenuFormWidget::setSendCommand(SendCommand send)
{
    m_sendCommand = std::move(send);
}

void DdMenuFormWidget::setBatchRunner(BatchRunner run)
{
    m_runBatch = std::move(run);
}

// Empties the recorded read commands, rows and cached values and takes every item out of the
// layout. Widgets are hidden at once so they vanish immediately, and non-widget items such as
// nested layouts and the stretch are deleted directly. The form stays hidden until setMenu shows
// it again.
void DdMenuFormWidget::clear()
{
    m_readCommands.clear();
    m_rows.clear();
    m_values.clear();
    // A click handler may still be running inside a callback's dialog: the widgets go later.
    while (QLayoutItem *item = m_layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    hide();
}

void DdMenuFormWidget::setMenu(const DdMenu &menu, const QHash<int, QHash<QString, QString>> &values, bool sessionOpen)
{
    // Clearing first means no read command or row from the previous menu survives into the new
    // batch bar.
    clear();
    if (!m_catalog || menu.name.isEmpty())
        return;
    // Values must be stored before the rows are built, since addVariableRow reads m_values for
    // current values and editor initial text.
    m_values = values;
    show();

    // Items of unlisted kinds add nothing, so comparing layout counts tells whether any item
    // produced a widget.
    const int entriesBefore = m_layout->count();
    for (const DdMenuItem &item : menu.items) {
        if (item.kind == QLatin1String("menu"))
            addSubMenuEntry(item);
        else if (item.kind == QLatin1String("method"))
            addMethodEntry(item, sessionOpen);
        else if (item.kind == QLatin1String("variable"))
            addVariableRow(item, sessionOpen);
        else if (item.kind == QLatin1String("collection") || item.kind == QLatin1String("array")
                 || item.kind == QLatin1String("edit-display"))
            addObjectEntry(item);
    }
    const bool anyEntry = m_layout->count() > entriesBefore;

    // The bar is built after the rows because its button states depend on m_readCommands and
    // m_rows filled by addVariableRow. Index 0 places it above the entries.
    m_layout->insertWidget(0, createBatchBar(sessionOpen));
    if (!anyEntry)
        m_layout->addWidget(new FluentQt::CaptionLabel(QStringLiteral("该菜单没有可渲染的控件。"), this));
    // The trailing stretch keeps the entries packed at the top.
    m_layout->addStretch(1);
}

void DdMenuFormWidget::addSubMenuEntry(const DdMenuItem &item)
{
    // The submenu is looked up only for its labels; the click emits the raw item name, not the
    // translated one.
    const DdMenu subMenu = m_catalog->menuByName(item.name);
    auto *button = new FluentQt::PushButton(
        FluentQt::fluentIcon(FluentQt::FluentIcon::Folder, FluentQt::Theme::Auto),
        QStringLiteral("进入 %1").arg(translateDdLabel(item.name, subMenu.labelEn, subMenu.labelZh)), this);
    button->setMinimumHeight(38);
    setToolTipWithFilter(button, QStringLiteral("DD 子菜单：%1").arg(item.name));
    // The name is copied because the lambda outlives the menu item passed in by reference.
    const QString name = item.name;
    connect(button, &QAbstractButton::clicked, this, [this, name] { emit menuRequested(name); });
    m_layout->addWidget(button);
}

void DdMenuFormWidget::addObjectEntry(const DdMenuItem &item)
{
    // Objects have no labels here, so the text comes from the name alone through
    // translateDdLabel's identifier fallbacks.
    auto *button = new FluentQt::PushButton(
        QStringLiteral("打开 %1").arg(translateDdLabel(item.name, QString(), QString())), this);
    const QString kind = item.kind;
    const QString name = item.name;
    connect(button, &QAbstractButton::clicked, this, [this, kind, name] { emit objectRequested(kind, name); });
    m_layout->addWidget(button);
}

void DdMenuFormWidget::addMethodEntry(const DdMenuItem &item, bool sessionOpen)
{
    // The card shows a run button, enabled by the interpreter check and the session state, and a
    // caption listing the commands the method uses.
    const DdMethod method = m_catalog->methodByName(item.name);
    auto *card = createCard(this, QMargins(10, 8, 10, 8));
    auto *cardLayout = static_cast<QVBoxLayout *>(card->layout());

    auto *line = new QHBoxLayout;
    line->addWidget(new FluentQt::StrongBodyLabel(translateDdLabel(item.name, method.labelEn, method.labelZh), card), 1);
    auto *run = new FluentQt::PushButton(FluentQt::fluentIcon(FluentQt::FluentIcon::Play, FluentQt::Theme::Auto),
                                         QStringLiteral("运行方法"), card);
    const QString unsupported = DdMethodInterpreter::unsupportedStatement(method.sourceText);
    const bool sendsNothing = method.commandsSent.isEmpty();
    // Enabled only when the interpreter finds no unsupported statement and the method either sends
    // no command or a session is open. A command-sending method with the session closed stays
    // disabled with the session tooltip.
    run->setEnabled(unsupported.isEmpty() && (sendsNothing || sessionOpen));
    if (!unsupported.isEmpty())
        setToolTipWithFilter(run, QStringLiteral("安全校验未通过，仅可查看：%1").arg(unsupported));
    else if (sendsNothing || sessionOpen)
        setToolTipWithFilter(run, QStringLiteral("按 DD METHOD 顺序执行"));
    else
        setToolTipWithFilter(run, QStringLiteral("该方法会发送命令，请先建立共享会话"));
    const QString name = item.name;
    connect(run, &QAbstractButton::clicked, this, [this, name] { emit methodRequested(name); });
    line->addWidget(run);
    cardLayout->addLayout(line);

    const QString commands = methodCommandsText(method);
    // Methods with no transactions and no sent commands are labelled local; the others list their
    // commands as produced by methodCommandsText.
    cardLayout->addWidget(new FluentQt::CaptionLabel(
        commands.isEmpty() ? QStringLiteral("本地 METHOD · %1").arg(item.name)
                           : QStringLiteral("关联 CMD/事务 %1 · %2").arg(commands, item.name),
        card));
    m_layout->addWidget(card);
}

// Builds one variable card from the commands the lookup callback returns for this name. Without a
// lookup callback, the row shows only labels and the cached value.
void DdMenuFormWidget::addVariableRow(const DdMenuItem &item, bool sessionOpen)
{
    const QString name = item.name;
    const DdObject object = m_catalog->objectByName(name);
    const QList<HartCommandDefinition> commands =
        m_variableCommandLookup ? m_variableCommandLookup(name) : QList<HartCommandDefinition>();

    // The first suitable read and write command, a sendable one preferred; the value from the
    // first command of the list whose response carried the variable.
    HartCommandDefinition read;
    HartCommandDefinition write;
    HartPayloadField field;
    bool hasRead = false;
    bool hasWrite = false;
    QString current;
    // A later read or write command replaces the current choice only when it is sendable and the
    // current one is not. A write command qualifies only if one of its request fields has the
    // variable's name, compared case-insensitively. The current value comes from the first command
    // in list order whose cached response holds the variable, whatever its kind.
    for (const HartCommandDefinition &command : commands) {
        if (isKind(command, QLatin1String("read")) && (!hasRead || (command.sendable && !read.sendable))) {
            read = command;
            hasRead = true;
        }
        if (isKind(command, QLatin1String("write")) && (!hasWrite || (command.sendable && !write.sendable))) {
            for (const HartPayloadField &requestField : command.requestFields) {
                if (requestField.name.compare(name, Qt::CaseInsensitive) == 0) {
                    write = command;
                    field = requestField;
                    hasWrite = true;
                    break;
                }
            }
        }
        if (current.isEmpty())
            current = m_values.value(command.commandNumber).value(name);
    }

    auto *card = createCard(this, QMargins(10, 8, 10, 9));
    card->setMinimumWidth(0);
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *cardLayout = static_cast<QVBoxLayout *>(card->layout());
    cardLayout->setSpacing(6);

    auto *header = new QHBoxLayout;
    header->setSpacing(10);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(1);
    auto *title = new FluentQt::StrongBodyLabel(translateDdLabel(name, object.labelEn, object.labelZh), card);
    title->setWordWrap(true);
    title->setMinimumWidth(0);
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    const auto orDash = [](const QString &text) { return text.isEmpty() ? QStringLiteral("—") : text; };
    setToolTipWithFilter(title, QStringLiteral("%1\nDD 标签：%2\n中文标签：%3")
                                    .arg(name, orDash(object.labelEn), orDash(object.labelZh)));
    titles->addWidget(title);
    auto *rawName = new FluentQt::CaptionLabel(name, card);
    setToolTipWithFilter(rawName, QStringLiteral("DD 原始变量名"));
    titles->addWidget(rawName);
    header->addLayout(titles, 1);

    // The value is shown through formatMenuValue, with units appended only when the object has a
    // units text.
    const QString shown = formatMenuValue(object, current, m_values);
    const QString unit = object.unitsText.isEmpty() ? QString() : QStringLiteral(" %1").arg(object.unitsText);
    auto *valueLabel = new FluentQt::CaptionLabel(
        shown.isEmpty() ? QStringLiteral("尚未读取") : QStringLiteral("当前：%1%2").arg(shown, unit), card);
    valueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    valueLabel->setWordWrap(true);
    valueLabel->setMaximumWidth(420);
    valueLabel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    header->addWidget(valueLabel);
    cardLayout->addLayout(header);

    bool currentIsNumber = false;
    // Base 0 accepts "0x1F" as well as "31". Decoding into bit-field text is attempted only for
    // numeric values of objects that define bit fields.
    const quint64 currentNumber = current.toULongLong(&currentIsNumber, 0);
    if (currentIsNumber && !object.bitFields.isEmpty()) {
        const QString decoded = enumerationValueText(object.bitFields, currentNumber);
        if (!decoded.isEmpty()) {
            auto *bits = new FluentQt::CaptionLabel(QStringLiteral("DD 解析：%1").arg(decoded), card);
            bits->setWordWrap(true);
            bits->setMinimumWidth(0);
            bits->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            setToolTipWithFilter(bits, QStringLiteral("由 DD METHOD 的位掩码、移位及分支/选择列表自动解析"));
            cardLayout->addWidget(bits);
        }
    }

    auto *editorLine = new QHBoxLayout;
    editorLine->setSpacing(8);
    QWidget *editor = nullptr;
    if (hasWrite) {
        // The write field's own bit fields take precedence over the object's. The editor starts
        // from the cached value, or from the field default when none has been read.
        const QList<DdBitField> bitList = field.bitFields.isEmpty() ? object.bitFields : field.bitFields;
        const QString initial = current.isEmpty() ? payloadFieldDefaultText(field) : current;
        // Editor choice in priority order: a bit-field editor when bitFieldsEditable accepts the
        // list, a combo box when the field has options, otherwise a free-text line edit.
        if (bitFieldsEditable(bitList)) {
            auto *bits = new DdBitFieldEditor(bitList, card);
            bool ok = false;
            const quint64 value = initial.toULongLong(&ok, 0);
            // A non-numeric initial text starts the bit-field editor at 0.
            bits->setValue(ok ? value : 0);
            editor = bits;
        } else if (!field.options.isEmpty()) {
            auto *combo = new FluentQt::ComboBox(card);
            for (const HartPayloadOption &option : field.options) {
                const QString text = payloadFieldOptionText(option);
                combo->addItem(text.isEmpty() ? QString::number(option.value)
                                              : QStringLiteral("%1 · %2").arg(QString::number(option.value), text),
                               QIcon(), QVariant(option.value));
            }
            // The combo preselects the option matching the cached value. When nothing was read or
            // no option matches, the first item stays selected.
            if (!current.isEmpty()) {
                const int index = combo->findData(QVariant(current.toInt()));
                if (index >= 0)
                    combo->setCurrentIndex(index);
            }
            editor = combo;
        } else {
            auto *edit = new FluentQt::LineEdit(card);
            edit->setPlaceholderText(field.unitsText.isEmpty()
                                         ? QStringLiteral("输入 %1").arg(translateDdLabel(field.name, QString(), QString()))
                                         : QStringLiteral("输入数值，单位 %1").arg(field.unitsText));
            edit->setText(initial);
            edit->setClearButtonEnabled(true);
            editor = edit;
        }
        editor->setMinimumWidth(100);
        editor->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        editorLine->addWidget(editor, 1);
    } else {
        // Read-only variables show name, symbol type and units in place of an editor.
        const QString type = object.symbolType.isEmpty() ? QStringLiteral("类型未知") : object.symbolType;
        const QString unitPart = object.unitsText.isEmpty() ? QString() : QStringLiteral(" · %1").arg(object.unitsText);
        editorLine->addWidget(new FluentQt::CaptionLabel(QStringLiteral("%1 · %2%3").arg(name, type, unitPart), card), 1);
    }

    if (hasRead) {
        auto *readButton = new FluentQt::PushButton(QStringLiteral("读取"), card);
        readButton->setMinimumWidth(76);
        setToolTipWithFilter(readButton, QStringLiteral("读取 CMD %1").arg(read.commandNumber));
        // Requires a sendable command and an open session. The click sends the read's default
        // request through m_sendCommand and does nothing when no send callback is set.
        readButton->setEnabled(read.sendable && sessionOpen);
        connect(readButton, &QAbstractButton::clicked, this, [this, read] {
            if (m_sendCommand)
                m_sendCommand(read, read.defaultRequest);
        });
        editorLine->addWidget(readButton);
    }

    if (hasWrite) {
        // A write is direct only when the command is sendable and carries this single field, so
        // the row's editor alone can encode the whole request. Otherwise the button opens the full
        // command form, which works even with the session closed.
        const bool direct = write.requestFields.size() == 1 && write.sendable;
        auto *writeButton = new FluentQt::PushButton(direct ? QStringLiteral("写入") : QStringLiteral("完整写入"), card);
        writeButton->setMinimumWidth(direct ? 76 : 92);
        setToolTipWithFilter(writeButton, (direct ? QStringLiteral("写入 CMD %1") : QStringLiteral("打开 CMD %1 的完整参数表单"))
                                              .arg(write.commandNumber));
        writeButton->setEnabled(!direct || sessionOpen);
        // QPointer lets the lambda see null if the editor is deleted, and editorText then returns
        // an empty string.
        const QPointer<QWidget> rowEditor = editor;
        connect(writeButton, &QAbstractButton::clicked, this, [this, rowEditor, write, field, direct] {
            writeRow(rowEditor, write, field, direct);
        });
        editorLine->addWidget(writeButton);
    }
    cardLayout->addLayout(editorLine);

    // Only sendable reads enter the batch. Keying by id means variables sharing a read command are
    // read once.
    if (hasRead && read.sendable)
        m_readCommands.insert(read.id, read);
    // Rows are recorded for every writable variable, sendable or not; buildWriteRequests skips the
    // unsendable commands.
    if (hasWrite)
        m_rows.append({name, write, field, editor});
    m_layout->addWidget(card);
}

// Button states and tooltips reflect m_readCommands and m_rows at build time, so this must run
// after all rows were added.
QWidget *DdMenuFormWidget::createBatchBar(bool sessionOpen)
{
    auto *bar = createCard(this, QMargins(10, 7, 10, 7));
    auto *line = new QHBoxLayout;
    line->setSpacing(8);
    line->addWidget(new FluentQt::StrongBodyLabel(QStringLiteral("菜单批量操作"), bar), 1);

    const QString closed = QStringLiteral("请先建立共享 HART 会话");
    auto *readAllButton = new FluentQt::PushButton(QStringLiteral("一键读取"), bar);
    readAllButton->setEnabled(sessionOpen && !m_readCommands.isEmpty());
    setToolTipWithFilter(readAllButton, !sessionOpen ? closed
                                        : !m_readCommands.isEmpty() ? QStringLiteral("按命令去重后依次读取菜单全部变量")
                                                                    : QStringLiteral("该菜单没有可执行的读取命令"));
    connect(readAllButton, &QAbstractButton::clicked, this, &DdMenuFormWidget::readAll);
    line->addWidget(readAllButton);

    auto *writeAllButton = new FluentQt::PrimaryPushButton(QStringLiteral("一键写入"), bar);
    writeAllButton->setEnabled(sessionOpen && !m_rows.isEmpty());
    setToolTipWithFilter(writeAllButton, !sessionOpen       ? closed
                                         : !m_rows.isEmpty() ? QStringLiteral("保留回读字段并写入菜单当前值")
                                                             : QStringLiteral("该菜单没有可写变量"));
    connect(writeAllButton, &QAbstractButton::clicked, this, &DdMenuFormWidget::writeAll);
    line->addWidget(writeAllButton);

    static_cast<QVBoxLayout *>(bar->layout())->addLayout(line);
    return bar;
}

void DdMenuFormWidget::writeRow(QWidget *editor, const HartCommandDefinition &command, const HartPayloadField &field,
                                bool direct)
{
    // Non-direct writes hand off to the full command form by id and send nothing here.
    if (!direct) {
        emit commandRequested(command.id);
        return;
    }
    QString error;
    // Encodes the single field from the editor's text. An encoding error is reported as an error
    // message and nothing is sent.
    const QByteArray payload = encodeDdRequestPayload({field}, {editorText(editor)}, &error);
    if (!error.isEmpty()) {
        emit messageRequested(error, true);
        return;
    }
    if (m_sendCommand)
        m_sendCommand(command, payload);
}

void DdMenuFormWidget::readAll()
{
    // The values are already deduplicated by id. Sorting gives a fixed, ascending send order, and
    // each command goes with its default request.
    QList<HartCommandDefinition> commands = m_readCommands.values();
    sortByCommandNumber(&commands);
    QList<DdMenuCommandRequest> requests;
    for (const HartCommandDefinition &command : std::as_const(commands))
        requests.append({command, command.defaultRequest});
    if (m_runBatch)
        m_runBatch(requests, false);
}

void DdMenuFormWidget::writeAll()
{
    QString error;
    // Any error while building requests aborts the whole batch, so no partial write is ever
    // started.
    const QList<DdMenuCommandRequest> requests = buildWriteRequests(&error);
    if (!error.isEmpty()) {
        emit messageRequested(error, true);
        return;
    }
    if (m_runBatch)
        m_runBatch(requests, true);
}

// Produces one request per distinct sendable write command, in ascending command number. Each
// request field is filled from the row editor of that command and field name, or otherwise from
// the cached read-back. Example: a command with fields A (shown in the menu) and B (not shown)
// takes A from its editor and B from the lowest-numbered cached response holding a non-empty B.
QList<DdMenuCommandRequest> DdMenuFormWidget::buildWriteRequests(QString *error) const
{
    if (error)
        error->clear();
    QList<HartCommandDefinition> commands;
    QSet<QString> seen;
    for (const DdMenuVariableRow &row : m_rows) {
        // Deduplicates by id because several rows can write through the same command, each
        // supplying a different field.
        if (row.writeCommand.sendable && !seen.contains(row.writeCommand.id)) {
            seen.insert(row.writeCommand.id);
            commands.append(row.writeCommand);
        }
    }
    sortByCommandNumber(&commands);

    QList<DdMenuCommandRequest> requests;
    for (const HartCommandDefinition &command : std::as_const(commands)) {
        QStringList texts;
        for (const HartPayloadField &requestField : command.requestFields) {
            QString text;
            for (const DdMenuVariableRow &row : m_rows) {
                if (row.writeCommand.id == command.id
                    && row.field.name.compare(requestField.name, Qt::CaseInsensitive) == 0) {
                    text = editorText(row.editor);
                    break;
                }
            }
            // Fields the menu does not show keep the value the device last reported.
            if (text.isEmpty())
                text = cachedReadBack(m_values, requestField.name);
            // A field with neither an editor value nor a cached value stops the build, returning
            // an empty list and a message asking the user to read first.
            if (text.isEmpty()) {
                if (error)
                    *error = QStringLiteral("CMD %1 缺少字段 %2 的回读值；请先点击“一键读取”，收到响应后再写入。")
                                 .arg(QString::number(command.commandNumber), payloadFieldLabel(requestField));
                return {};
            }
            texts.append(text);
        }
        QString encodeError;
        // All fields of the command are encoded together in the command's own field order.
        const QByteArray payload = encodeDdRequestPayload(command.requestFields, texts, &encodeError);
        if (!encodeError.isEmpty()) {
            if (error)
                *error = QStringLiteral("CMD %1：%2").arg(QString::number(command.commandNumber), encodeError);
            return {};
        }
        requests.append({command, payload});
    }
    // Reached with no requests when the menu has no rows or only unsendable write commands, so
    // writeAll reports it as an error.
    if (requests.isEmpty() && error)
        *error = QStringLiteral("该菜单没有可执行的写入命令。");
    return requests;
}

#include "moc_ddmenuformwidget.cpp"
