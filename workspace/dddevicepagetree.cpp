// The browse tree of the DD device page: the DD menu hierarchy and the command library.
#include "workspace/dddevicepage.h"

#include "dd/ddkeys.h"
#include "fluentqt/foundation/fluenticon.h"
#include "fluentqt/widgets/captionlabel.h"
#include "fluentqt/widgets/searchlineedit.h"
#include "fluentqt/widgets/transparenttoolbutton.h"
#include "fluentqt/widgets/treewidget.h"
#include "monitor/hartmonitorpanel.h"
#include "monitor/pagehelpers.h"
#include "monitor/stablesegmentedwidget.h"
#include "workspace/ddcommandcategory.h"
#include "workspace/ddcommandlist.h"
#include "workspace/ddlabeltranslation.h"
#include "workspace/ddmenupath.h"
#include "workspace/ddtreecelldelegate.h"
#include "workspace/ddtreeroles.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTimer>
#include <QTreeWidgetItem>

#include <algorithm>
#include <functional>

using namespace DdTreeRoles;

namespace {

// Shown in the state column of a variable row that has no related commands at all.
const QString kEmDash = QString(QChar(0x2014));

// A row of the tree under parent (top level when parent is null): column 0 carries the kind.
QTreeWidgetItem *newRow(QTreeWidget *tree, QTreeWidgetItem *parent, const QString &kind, const QString &name,
                        const QString &cmd, const QString &direction, const QString &state, bool selectable = true)
{
    // Top-level rows are built detached and handed to the tree at once: a tree that learns of
    // every row while it is built re-measures its columns each time.
    Q_UNUSED(tree);
    // A row made with a parent joins the parent at once. A row made without one stays detached, so
    // the caller must either add it with addTopLevelItem(s) or delete it. The tree argument goes
    // unused for exactly that reason.
    auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem();
    item->setText(0, name);
    item->setText(1, cmd);
    item->setText(2, direction);
    item->setText(3, state);
    item->setData(0, ItemKindRole, kind);
    // Each row starts at -1 so that only rows made by addCommandItem pass the index checks in
    // selectedCommand, ensureSendButton and addMethodItem.
    item->setData(0, CommandIndexRole, -1);
    // Folder and group rows are made unselectable, so clicks and arrow keys can never make them
    // the current item.
    if (!selectable)
        item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
    return item;
}

// Depth-first, parent before children.
void walkItems(QTreeWidgetItem *item, const std::function<bool(QTreeWidgetItem *)> &visit)
{
    // A false return from visit prunes only this item's subtree. Siblings are still visited, which
    // is why selectTreeObject also checks its match at the top of its visitor.
    if (!item || !visit(item))
        return;
    for (int i = 0; i < item->childCount(); ++i)
        walkItems(item->child(i), visit);
}

} // namespace

// Without a monitor panel the line is dropped.
void DdDevicePage::appendMonitorLog(const QString &text, const QString &color)
{
    if (monitorPanel)
        monitorPanel->appendLogLine(text, color);
}

bool DdDevicePage::matchesSearch(const QString &name, const QString &labelEn, const QString &labelZh) const
{
    // The search text is trimmed and lower-cased before the compare, so "  PV " matches a label
    // such as "Primary PV". An empty search, or no search box, lets everything through.
    const QString needle = commandSearchEdit ? commandSearchEdit->text().trimmed().toLower() : QString();
    if (needle.isEmpty())
        return true;
    // The composed label that the tree shows is tested too, so a needle that only spans the
    // combined display text still matches.
    return name.toLower().contains(needle) || labelEn.toLower().contains(needle)
        || labelZh.toLower().contains(needle) || displayLabel(name, labelEn, labelZh).toLower().contains(needle);
}

bool DdDevicePage::commandPassesFilterKey(const HartCommandDefinition &command) const
{
    // With no selector the key is "all", and unknown keys behave the same way: nothing is rejected
    // here.
    const QString key = commandFilterSelector ? commandFilterSelector->currentItem() : QStringLiteral("all");
    if (key == QLatin1String("read") && command.kind.compare(QLatin1String("read"), Qt::CaseInsensitive) != 0)
        return false;
    // Under the "write" key, action commands count as writes. Both kinds are compared without
    // regard to case.
    if (key == QLatin1String("write") && command.kind.compare(QLatin1String("write"), Qt::CaseInsensitive) != 0
        && command.kind.compare(QLatin1String("action"), Qt::CaseInsensitive) != 0)
        return false;
    // "ready" keeps only commands that are marked sendable and carry a real command number (not
    // negative).
    if (key == QLatin1String("ready") && (!command.sendable || command.commandNumber < 0))
        return false;
    return true;
}

bool DdDevicePage::commandPassesFilter(const HartCommandDefinition &command) const
{
    if (!commandPassesFilterKey(command))
        return false;
    // The same trimmed, lower-case needle as matchesSearch, but tested against the command's own
    // texts instead of a label triple.
    const QString needle = commandSearchEdit ? commandSearchEdit->text().trimmed().toLower() : QString();
    if (needle.isEmpty())
        return true;
    // The number is matched as a substring, so the needle "4" keeps commands 4, 14 and 48.
    return command.title.toLower().contains(needle) || command.ddName.toLower().contains(needle)
        || command.ddRequestNames.toLower().contains(needle) || command.ddResponseNames.toLower().contains(needle)
        || QString::number(command.commandNumber).contains(needle);
}

// Finds a read command whose response carries every request field of the given write, matched by
// field name. Only commands from the same normalized DD revision count. It returns -1 for anything
// that is not a write, for a write with no request fields, or when no read covers the fields.
int DdDevicePage::pairedReadCommandNumber(const HartCommandDefinition &write) const
{
    if (write.kind.compare(QLatin1String("write"), Qt::CaseInsensitive) != 0 || write.requestFields.isEmpty())
        return -1;
    const QString key = normalizeDdDeviceKey(write.ddRevision);
    // The first qualifying read in ddCommands order wins. Example: write fields {A, B} are covered
    // by a read answering {A, B, C}, but not by one answering only {A}.
    for (const HartCommandDefinition &candidate : ddCommands) {
        if (candidate.commandNumber < 0 || normalizeDdDeviceKey(candidate.ddRevision) != key
            || candidate.kind.compare(QLatin1String("read"), Qt::CaseInsensitive) != 0
            || candidate.responseFields.isEmpty())
            continue;
        QSet<QString> responseNames;
        for (const HartPayloadField &field : candidate.responseFields)
            responseNames.insert(field.name);
        bool all = true;
        for (const HartPayloadField &field : write.requestFields) {
            if (!responseNames.contains(field.name)) {
                all = false;
                break;
            }
        }
        if (all)
            return candidate.commandNumber;
    }
    return -1;
}

void DdDevicePage::refreshBrowseTree()
{
    // Only one view is built at a time; the mode decides between the menu hierarchy and the
    // grouped command library.
    if (isMenuMode())
        refreshMenuTree();
    else
        refreshCommandLibrary();
}

// Shared reset for both rebuilds. visibleCommands is cleared together with the tree because
// command rows store indices into it. The delegate's size cache is cleared because every row is
// about to change.
void DdDevicePage::prepareTreeRebuild()
{
    requestEditorsCommandId.clear();
    visibleCommands.clear();
    commandTree->clear();
    if (treeCellDelegate)
        treeCellDelegate->clearSizeCache();
    commandTree->setHeaderLabels({QStringLiteral("名称（中文 / DD 原文）"), QStringLiteral("CMD"), QStringLiteral("方向"),
                                  QStringLiteral("状态"), QStringLiteral("发送")});
    // Column 0 can be resized by the user. Columns 1–4 fit their contents, and column 4 holds the
    // per-row send buttons.
    commandTree->header()->setStretchLastSection(false);
    commandTree->header()->setSectionResizeMode(0, QHeaderView::Interactive);
    for (int column = 1; column < 5; ++column)
        commandTree->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

void DdDevicePage::refreshMenuTree()
{
    if (!commandTree)
        return;
    // While a nested event loop is running, the tree is left untouched. Only treeRebuildDeferred
    // records that a rebuild was asked for.
    if (nestedLoopDepth > 0) {
        treeRebuildDeferred = true;
        return;
    }
    // The selection is captured as an id and a method name before prepareTreeRebuild, because
    // selectedCommand points into visibleCommands, which that call clears.
    const HartCommandDefinition *previous = selectedCommand();
    const QString prevCommandId = previous ? previous->id : QString();
    const QString prevMethodName = selectedMethod().name;
    prepareTreeRebuild();

    const QString source = boundRevisionKey();
    const QString rootName = resolveDdRootMenu(catalog, source);
    // With no bound revision, the root menu is looked up by name across the whole catalog.
    // Otherwise it is looked up inside that source.
    const DdMenu root = source.isEmpty() ? catalog.menuByName(rootName) : catalog.menuInSource(rootName, source);
    QTreeWidgetItem *first = nullptr;
    QTreeWidgetItem *selected = nullptr;
    // An empty root name means there is no root menu. The menu branch is then skipped, but the
    // status line and the edit-display group are still built.
    if (!root.name.isEmpty()) {
        QTreeWidgetItem *rootItem = newRow(commandTree, nullptr, QStringLiteral("menu"),
                                           displayLabel(root.name, root.labelEn, root.labelZh), QString(),
                                           QString(), QString());
        rootItem->setData(0, MenuNameRole, root.name);
        rootItem->setData(0, SourceRole, root.source);
        rootItem->setData(0, DdNameRole, root.name);
        rootItem->setToolTip(0, QStringLiteral("%1\n%2 / %3").arg(root.name, root.labelEn, root.labelZh));
        // openMenus holds the menus on the current recursion path, which stops a menu that lists
        // itself, directly or through others, from recursing forever.
        QSet<QString> openMenus;
        addMenuChildren(rootItem, root, &openMenus);
        QTreeWidgetItem *methodMatch = nullptr;
        // first is the earliest command, method or variable row in depth-first order. selected is
        // overwritten on each hit, so the last command row with the old id wins. methodMatch keeps
        // the first method row with the old name.
        walkItems(rootItem, [&](QTreeWidgetItem *item) {
            const QString kind = item->data(0, ItemKindRole).toString();
            if (kind == QLatin1String("command") || kind == QLatin1String("method") || kind == QLatin1String("variable")) {
                if (!first)
                    first = item;
            }
            if (kind == QLatin1String("command") && !prevCommandId.isEmpty()
                && item->data(0, CommandIdRole).toString() == prevCommandId)
                selected = item;
            if (kind == QLatin1String("method") && !methodMatch && !prevMethodName.isEmpty()
                && item->data(0, MethodNameRole).toString() == prevMethodName)
                methodMatch = item;
            return true;
        });
        // A command match takes priority; the previous method name is used only when no command
        // row had the old id.
        if (!selected)
            selected = methodMatch;
        // The root is attached only once its whole subtree is built, as newRow's comment requires.
        commandTree->addTopLevelItem(rootItem);
        rootItem->setExpanded(true);
    }
    // The counts are for the whole catalog, not for what survived the filters.
    treeStatusLabel->setText(QStringLiteral("DD 菜单 · %1 个菜单 / %2 个方法 / %3 个 collection · 方法可运行子集脚本")
                                 .arg(catalog.menus().size())
                                 .arg(catalog.methods().size())
                                 .arg(catalog.collections().size()));
    // Expands the top-level rows and their direct children; deeper menus stay collapsed.
    commandTree->expandToDepth(1);

    const QList<DdEditDisplay> displays = catalog.editDisplays();
    if (!displays.isEmpty()) {
        // This top-level group lists every edit-display that matches the search, apart from the
        // menu hierarchy. Because it is built detached, it can simply be deleted when nothing
        // matches.
        QTreeWidgetItem *group = newRow(commandTree, nullptr, QStringLiteral("folder"),
                                        QStringLiteral("edit-display（符号索引）"), QString(), QString(), QString(),
                                        false);
        for (const DdEditDisplay &display : displays) {
            if (matchesSearch(display.name, display.labelEn, display.labelZh))
                addEditDisplayItem(group, display.name);
        }
        if (group->childCount() > 0) {
            commandTree->addTopLevelItem(group);
            group->setExpanded(true);
        } else {
            delete group;
        }
    }

    // The previous selection is restored, or else the first selectable row is used. With nothing
    // to select, the detail pane is refreshed directly instead.
    if (QTreeWidgetItem *current = selected ? selected : first)
        commandTree->setCurrentItem(current);
    else
        refreshDetailContent();
    // Send buttons are deferred to the next event-loop turn, after the expansions above have taken
    // effect.
    scheduleSendButtons();
}

// Rows are added for each entry of menu, in order. shownCommands is local to this one menu level:
// it keeps a command number from appearing twice among siblings and is handed down to method and
// variable rows. The same menu can still appear in separate branches, because its name leaves
// openMenus on return.
void DdDevicePage::addMenuChildren(QTreeWidgetItem *parent, const DdMenu &menu, QSet<QString> *openMenus)
{
    if (!parent || !openMenus || openMenus->contains(menu.name))
        return;
    openMenus->insert(menu.name);
    QSet<int> shownCommands;
    for (const DdMenuItem &entry : menu.items) {
        const QString &kind = entry.kind;
        if (kind == QLatin1String("menu")) {
            // Submenus are looked up in the parent's source; entries that do not resolve are
            // skipped.
            const DdMenu sub = catalog.menuInSource(entry.name, menu.source);
            if (sub.name.isEmpty())
                continue;
            QTreeWidgetItem *subItem = newRow(commandTree, parent, QStringLiteral("menu"),
                                              displayLabel(sub.name, sub.labelEn, sub.labelZh), QString(),
                                              QString(), QString());
            subItem->setData(0, MenuNameRole, sub.name);
            subItem->setData(0, SourceRole, sub.source);
            subItem->setData(0, DdNameRole, sub.name);
            subItem->setToolTip(0, QStringLiteral("%1\n%2 / %3").arg(sub.name, sub.labelEn, sub.labelZh));
            addMenuChildren(subItem, sub, openMenus);
            // A submenu stays when something inside it survived the filters, or when its own
            // labels match the search. With an empty search, every resolved submenu stays.
            if (subItem->childCount() == 0 && !matchesSearch(sub.name, sub.labelEn, sub.labelZh))
                delete subItem;
        } else if (kind == QLatin1String("method")) {
            const DdMethod method = catalog.methodInSource(entry.name, menu.source);
            // A method is shown when its entry name or its catalog name matches the search, or
            // when any command it sends passes both the search and the filter key. The loop stops
            // at the first such command.
            bool shown = matchesSearch(entry.name, method.labelEn, method.labelZh)
                || matchesSearch(method.name, method.labelEn, method.labelZh);
            for (int number : method.commandsSent) {
                if (shown)
                    break;
                const HartCommandDefinition definition = commandDefinitionFor(number, method.source);
                shown = !definition.id.isEmpty() && commandPassesFilter(definition);
            }
            if (shown)
                addMethodItem(parent, entry.name, &shownCommands, menu.source);
        } else if (kind == QLatin1String("collection") || kind == QLatin1String("array")) {
            const DdCollection collection = catalog.collection(entry.name);
            // A collection with any members is always listed, whatever the search;
            // addCollectionItem then filters its members. Collections are looked up by name alone,
            // not by source.
            if (matchesSearch(entry.name, collection.labelEn, collection.labelZh) || !collection.memberNames.isEmpty())
                addCollectionItem(parent, entry.name);
        } else if (kind == QLatin1String("edit-display")) {
            const DdEditDisplay display = catalog.editDisplay(entry.name);
            if (matchesSearch(entry.name, display.labelEn, display.labelZh) || !display.methodNames.isEmpty())
                addEditDisplayItem(parent, entry.name);
        } else if (kind == QLatin1String("command")) {
            // A command entry resolves to the first definition in ddCommands from the menu's
            // normalized revision whose ddName or id equals the entry name, ignoring case.
            const QString menuKey = normalizeDdDeviceKey(menu.source);
            const HartCommandDefinition *found = nullptr;
            for (const HartCommandDefinition &definition : ddCommands) {
                if (normalizeDdDeviceKey(definition.ddRevision) == menuKey
                    && (definition.ddName.compare(entry.name, Qt::CaseInsensitive) == 0
                        || definition.id.compare(entry.name, Qt::CaseInsensitive) == 0)) {
                    found = &definition;
                    break;
                }
            }
            // Entries already shown under this menu level are skipped. Commands with a negative
            // number are never treated as duplicates.
            if (!found || (found->commandNumber >= 0 && shownCommands.contains(found->commandNumber)))
                continue;
            if (commandPassesFilter(*found)) {
                const HartCommandDefinition definition = *found;
                addCommandItem(parent, definition);
                if (definition.commandNumber >= 0)
                    shownCommands.insert(definition.commandNumber);
            }
        } else if (kind == QLatin1String("variable")) {
            // A variable is shown when its name or labels match the search, or when at least one
            // command related to it passes the filter.
            const DdObject object = objectInSource(entry.name, menu.source);
            bool shown = matchesSearch(entry.name, object.labelEn, object.labelZh)
                || matchesSearch(object.name, object.labelEn, object.labelZh);
            if (!shown) {
                for (const HartCommandDefinition &definition : commandsForVariable(entry.name, menu.source)) {
                    if (commandPassesFilter(definition)) {
                        shown = true;
                        break;
                    }
                }
            }
            if (shown)
                addVariableItem(parent, entry.name, QStringLiteral("variable"), &shownCommands, menu.source);
        }
    }
    // The name leaves the recursion path, so sibling branches may list this menu again.
    openMenus->remove(menu.name);
}

void DdDevicePage::addMethodItem(QTreeWidgetItem *parent, const QString &name, QSet<int> *shownCommands,
                                 const QString &source)
{
    // With no source, the method is found by name across the catalog. If it is not found, the
    // entry name is still shown with empty labels.
    const DdMethod method = source.isEmpty() ? catalog.methodByName(name) : catalog.methodInSource(name, source);
    const QString shownName = method.name.isEmpty() ? name : method.name;
    QTreeWidgetItem *item = newRow(commandTree, parent, QStringLiteral("method"),
                                   displayLabel(shownName, method.labelEn, method.labelZh), QStringLiteral("--"),
                                   QStringLiteral("方法"), QStringLiteral("关联命令"));
    item->setData(0, MethodNameRole, shownName);
    item->setData(0, DdNameRole, shownName);
    item->setData(0, SourceRole, method.source);
    const QString numbers = formatCommandList(method);
    item->setToolTip(0, QStringLiteral("%1\n关联 CMD：%2").arg(shownName, numbers.isEmpty() ? QStringLiteral("无") : numbers));
    const bool methodMatches = matchesSearch(method.name, method.labelEn, method.labelZh);
    // Commands whose number does not resolve to a definition are dropped. With shownCommands null,
    // as under edit-displays, there is no sibling deduplication here, only the pass below.
    for (int number : method.commandsSent) {
        const HartCommandDefinition definition = commandDefinitionFor(number, method.source);
        if (definition.id.isEmpty())
            continue;
        if (definition.commandNumber >= 0 && shownCommands && shownCommands->contains(definition.commandNumber))
            continue;
        // A matching METHOD lists its commands whatever the search, but never past the filter key.
        if (commandPassesFilterKey(definition) && (methodMatches || commandPassesFilter(definition))) {
            addCommandItem(item, definition);
            if (definition.commandNumber >= 0 && shownCommands)
                shownCommands->insert(definition.commandNumber);
        }
    }
    // A METHOD may list one command several times; of repeated rows the last stays.
    QSet<int> seen;
    // The scan runs backwards, so the later copy of a number is met first and kept. Children 3,
    // 48, 3 end as 48, 3. Deleted rows leave their entries in visibleCommands, so the indices held
    // by the other rows stay valid.
    for (int i = item->childCount() - 1; i >= 0; --i) {
        QTreeWidgetItem *child = item->child(i);
        if (child->data(0, ItemKindRole).toString() != QLatin1String("command"))
            continue;
        bool ok = false;
        const int index = child->data(0, CommandIndexRole).toInt(&ok);
        if (!ok || index < 0 || index >= visibleCommands.size())
            continue;
        const int number = visibleCommands.at(index).commandNumber;
        if (number < 0)
            continue;
        if (seen.contains(number))
            delete item->takeChild(i);
        else
            seen.insert(number);
    }
}

void DdDevicePage::addVariableItem(QTreeWidgetItem *parent, const QString &name, const QString &kind,
                                   QSet<int> *shownCommands, const QString &source)
{
    // An empty source means a lookup by name across the catalog, as used for collection members.
    const DdObject object = source.isEmpty() ? catalog.objectByName(name) : objectInSource(name, source);
    // The tooltip numbers list every related command, including those hidden by the search or the
    // filter key.
    const QList<HartCommandDefinition> related = mergeCommandDefinitions(commandsForVariable(name, source));
    QStringList numbers;
    for (const HartCommandDefinition &definition : related) {
        if (definition.commandNumber >= 0)
            numbers.append(QString::number(definition.commandNumber));
    }
    QTreeWidgetItem *item = newRow(commandTree, parent, QStringLiteral("variable"),
                                   displayLabel(name, object.labelEn, object.labelZh), QStringLiteral("--"),
                                   kind == QLatin1String("variable") ? QStringLiteral("变量") : kind,
                                   related.isEmpty() ? kEmDash : QStringLiteral("关联命令"));
    item->setData(0, VariableNameRole, name);
    item->setData(0, DdNameRole, name);
    item->setData(0, SourceRole, object.source);
    const bool variableMatches = matchesSearch(name, object.labelEn, object.labelZh)
        || matchesSearch(object.name, object.labelEn, object.labelZh);
    // shown counts command rows added under this variable, and duplicates counts those skipped
    // because a sibling already shows them.
    int shown = 0;
    int duplicates = 0;
    for (const HartCommandDefinition &definition : related) {
        // As for METHODs: the search may match the variable instead, the filter key still applies.
        if (!commandPassesFilterKey(definition) || (!variableMatches && !commandPassesFilter(definition)))
            continue;
        if (definition.commandNumber >= 0 && shownCommands && shownCommands->contains(definition.commandNumber)) {
            ++duplicates;
            continue;
        }
        addCommandItem(item, definition);
        ++shown;
        if (definition.commandNumber >= 0 && shownCommands)
            shownCommands->insert(definition.commandNumber);
    }
    QString toolTip = QStringLiteral("%1\n%2 / %3\n关联 CMD：%4")
                          .arg(name, object.labelEn, object.labelZh,
                               numbers.isEmpty() ? QStringLiteral("无") : numbers.join(QStringLiteral(", ")));
    if (duplicates > 0)
        toolTip += QStringLiteral("\n其中 %1 条已在同级菜单其他项下展示（去重）").arg(duplicates);
    item->setToolTip(0, toolTip);
    // When every passing command already appears elsewhere, the state column says so instead of
    // "related commands". Example: related 3 and 48, both already shown, gives shown 0 and
    // duplicates 2.
    if (shown == 0 && duplicates > 0)
        item->setText(3, QStringLiteral("见同级命令"));
}

// Members are added as variables with no source and no shownCommands. So each member is looked up
// by name across the catalog, and members are never deduplicated against other rows.
void DdDevicePage::addCollectionItem(QTreeWidgetItem *parent, const QString &name)
{
    const DdCollection collection = catalog.collection(name);
    QTreeWidgetItem *item = newRow(
        commandTree, parent, QStringLiteral("collection"),
        displayLabel(collection.name.isEmpty() ? name : collection.name, collection.labelEn, collection.labelZh),
        QStringLiteral("--"), collection.kind.isEmpty() ? QStringLiteral("collection") : collection.kind,
        QStringLiteral("集合"));
    item->setData(0, CollectionNameRole, name);
    item->setData(0, DdNameRole, name);
    item->setToolTip(0, QStringLiteral("%1\n相关变量 %2 个（成员定义可能在外部 DDL）")
                            .arg(name)
                            .arg(collection.memberNames.size()));
    const bool collectionMatches = matchesSearch(name, collection.labelEn, collection.labelZh);
    // If the collection itself matches, all members are listed; otherwise only members whose bare
    // name matches the search are.
    for (const QString &member : collection.memberNames) {
        if (collectionMatches || matchesSearch(member, QString(), QString()))
            addVariableItem(item, member, QStringLiteral("variable"), nullptr, QString());
    }
}

// An edit-display row lists its methods, its variable names and its collections. The variable
// names become plain unselectable rows that carry only a DD name.
void DdDevicePage::addEditDisplayItem(QTreeWidgetItem *parent, const QString &name)
{
    const DdEditDisplay display = catalog.editDisplay(name);
    QTreeWidgetItem *item = newRow(
        commandTree, parent, QStringLiteral("edit-display"),
        displayLabel(display.name.isEmpty() ? name : display.name, display.labelEn, display.labelZh),
        QStringLiteral("--"), QStringLiteral("edit-display"), QStringLiteral("编辑屏"));
    item->setData(0, EditDisplayNameRole, name);
    item->setData(0, DdNameRole, name);
    item->setToolTip(0, QStringLiteral("%1\n关联方法 %2 个").arg(name).arg(display.methodNames.size()));
    const bool displayMatches = matchesSearch(name, display.labelEn, display.labelZh);
    for (const QString &method : display.methodNames) {
        // Methods get no shownCommands, so only addMethodItem's own backward pass removes repeated
        // commands.
        if (displayMatches || matchesSearch(method, QString(), QString()))
            addMethodItem(item, method, nullptr, QString());
    }
    for (const QString &member : display.variableNames) {
        if (displayMatches || matchesSearch(member, QString(), QString())) {
            QTreeWidgetItem *leaf = newRow(commandTree, item, QStringLiteral("folder"), member, QStringLiteral("--"),
                                           QStringLiteral("member"), QStringLiteral("成员"), false);
            leaf->setData(0, DdNameRole, member);
        }
    }
    // Collections are listed only when their own name matches the search. With an empty search
    // that is all of them.
    for (const QString &collection : display.collectionNames) {
        if (matchesSearch(collection, QString(), QString()))
            addCollectionItem(item, collection);
    }
}

// The new row's CommandIndexRole is its position in visibleCommands, which is how selectedCommand,
// ensureSendButton and the method dedupe pass find the definition again. The send button is made
// later, and only for rows on screen.
QTreeWidgetItem *DdDevicePage::addCommandItem(QTreeWidgetItem *parent, const HartCommandDefinition &command)
{
    const int index = int(visibleCommands.size());
    visibleCommands.append(command);
    QTreeWidgetItem *item = newRow(commandTree, parent, QStringLiteral("command"), command.title,
                                   command.commandNumber < 0 ? QStringLiteral("--") : QString::number(command.commandNumber),
                                   commandDirectionText(command.kind),
                                   command.sendable ? QStringLiteral("可发送") : QStringLiteral("仅浏览"));
    item->setData(0, CommandIndexRole, index);
    item->setData(0, CommandIdRole, command.id);
    item->setData(0, DdNameRole, command.ddName.isEmpty() ? QStringLiteral("DD 原文缺失") : command.ddName);
    item->setToolTip(0, QStringLiteral("中文推测：%1\nDD 原文：%2\n%3")
                            .arg(command.title, command.ddName.isEmpty() ? QStringLiteral("无") : command.ddName,
                                 command.description));

    return item;
}

void DdDevicePage::ensureSendButton(QTreeWidgetItem *item)
{
    // Only command rows get a button, and only once: a row that already has a widget in column 4
    // is left alone.
    if (!item || item->data(0, ItemKindRole).toString() != QLatin1String("command") || commandTree->itemWidget(item, 4))
        return;
    bool ok = false;
    const int index = item->data(0, CommandIndexRole).toInt(&ok);
    if (!ok || index < 0 || index >= visibleCommands.size())
        return;
    const bool sendable = visibleCommands.at(index).sendable;
    auto *cell = new QWidget(commandTree);
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *button = new FluentQt::TransparentToolButton(FluentQt::fluentIcon(FluentQt::FluentIcon::Send), cell);
    button->setFixedSize(26, 26);
    button->setEnabled(sendable);
    button->setToolTip(sendable ? QStringLiteral("直接发送该命令（不弹窗）") : QStringLiteral("该命令仅供浏览，不可发送"));
    button->setAccessibleName(QStringLiteral("直接发送命令"));
    installToolTipFilter(button);
    layout->addStretch();
    layout->addWidget(button, 0, Qt::AlignVCenter);
    layout->addStretch();
    // The click handler captures the index, not the definition, so it refers to the
    // visibleCommands entry at that position.
    connect(button, &QAbstractButton::clicked, this, [this, index] { sendListedCommand(index); });
    commandTree->setItemWidget(item, 4, cell);
}

void DdDevicePage::scheduleSendButtons()
{
    // Once per turn of the event loop: asking for row positions lays the whole tree out, which
    // after every single expansion of a rebuild would cost quadratic time.
    if (sendButtonsScheduled)
        return;
    sendButtonsScheduled = true;
    QTimer::singleShot(0, this, [this] {
        // The flag is cleared before the work, so a request made during ensureVisibleSendButtons
        // schedules a fresh pass.
        sendButtonsScheduled = false;
        ensureVisibleSendButtons();
    });
}

// Steps down the viewport one row at a time and gives each visible row its button, so rows never
// scrolled into view never get widgets.
void DdDevicePage::ensureVisibleSendButtons()
{
    if (!commandTree)
        return;
    const int height = commandTree->viewport()->height();
    int y = 0;
    // Each probe at x = 1 finds the row under y and then jumps past its bottom edge; max(y + 1, …)
    // guarantees progress. Example: 24-pixel rows in a 100-pixel viewport probe y = 0, 24, 48, 72,
    // 96. The loop stops early below the last row.
    while (y < height) {
        QTreeWidgetItem *item = commandTree->itemAt(QPoint(1, y));
        if (!item)
            break;
        ensureSendButton(item);
        const QRect rect = commandTree->visualItemRect(item);
        y = std::max(y + 1, rect.bottom() + 1);
    }
}

void DdDevicePage::refreshCommandLibrary()
{
    if (!commandTree)
        return;
    if (nestedLoopDepth > 0) {
        treeRebuildDeferred = true;
        return;
    }
    const HartCommandDefinition *previous = selectedCommand();
    const QString prevCommandId = previous ? previous->id : QString();
    prepareTreeRebuild();

    const QStringList groupNames = {QStringLiteral("在线参数"), QStringLiteral("设备设置"), QStringLiteral("诊断与服务"),
                                    QStringLiteral("厂商功能")};
    // The four fixed groups are built detached, so the ones left empty can be deleted and the rest
    // added in their fixed order.
    QHash<QString, QTreeWidgetItem *> groups;
    for (const QString &group : groupNames)
        groups.insert(group, newRow(commandTree, nullptr, QStringLiteral("folder"), group, QString(), QString(),
                                    QString(), false));
    QHash<QString, QTreeWidgetItem *> subgroups;
    QTreeWidgetItem *first = nullptr;
    QTreeWidgetItem *selected = nullptr;
    // Definitions are merged first. Each one that passes the filter lands in a subgroup made on
    // first use and keyed "group/subgroup", so a subgroup name can repeat under different groups.
    for (const HartCommandDefinition &definition : mergeCommandDefinitions(ddCommands)) {
        if (!commandPassesFilter(definition))
            continue;
        const DdCommandCategory category = commandCategory(definition);
        const QString key = category.group + QLatin1Char('/') + category.subgroup;
        QTreeWidgetItem *subgroup = subgroups.value(key);
        if (!subgroup) {
            subgroup = newRow(commandTree, groups.value(category.group), QStringLiteral("folder"), category.subgroup,
                              QString(), QString(), QString(), false);
            subgroups.insert(key, subgroup);
        }
        QTreeWidgetItem *item = addCommandItem(subgroup, definition);
        if (!first)
            first = item;
        // Later rows with the old id overwrite earlier ones, so the last match wins.
        if (!prevCommandId.isEmpty() && definition.id == prevCommandId)
            selected = item;
    }
    QList<QTreeWidgetItem *> shownGroups;
    for (const QString &group : groupNames) {
        QTreeWidgetItem *item = groups.value(group);
        // Empty groups were never attached, so deleting them is enough.
        if (item->childCount() == 0)
            delete item;
        else
            shownGroups.append(item);
    }
    commandTree->addTopLevelItems(shownGroups);
    // The status line shows the rows listed against the total number of entries in ddCommands.
    treeStatusLabel->setText(QStringLiteral("命令库 · 显示 %1 / %2 条 · 中文为辅助推测，DD 英文原文始终保留")
                                 .arg(visibleCommands.size())
                                 .arg(ddCommands.size()));
    commandTree->expandToDepth(1);
    if (QTreeWidgetItem *current = selected ? selected : first)
        commandTree->setCurrentItem(current);
    else
        refreshDetailContent();
    scheduleSendButtons();
}

// Selects the first row in depth-first order, across all top-level rows, whose kind equals kind
// and whose role value equals name ignoring case. It returns false for an empty name or when no
// row matches.
bool DdDevicePage::selectTreeObject(const QString &kind, int role, const QString &name)
{
    if (!commandTree || name.isEmpty())
        return false;
    QTreeWidgetItem *match = nullptr;
    for (int i = 0; i < commandTree->topLevelItemCount() && !match; ++i) {
        walkItems(commandTree->topLevelItem(i), [&](QTreeWidgetItem *item) {
            // Once a match is found, each visit returns false, which prunes the remaining subtrees
            // of the current top-level row; the outer loop then stops.
            if (match)
                return false;
            if (item->data(0, ItemKindRole).toString() == kind
                && item->data(0, role).toString().compare(name, Qt::CaseInsensitive) == 0) {
                match = item;
                return false;
            }
            return true;
        });
    }
    if (!match)
        return false;
    commandTree->setCurrentItem(match);
    commandTree->scrollToItem(match);
    scheduleSendButtons();
    return true;
}

// Returns a pointer into visibleCommands. It stays usable only until visibleCommands next changes,
// which is why refreshMenuTree and refreshCommandLibrary copy the id before rebuilding.
const HartCommandDefinition *DdDevicePage::selectedCommand() const
{
    QTreeWidgetItem *item = commandTree ? commandTree->currentItem() : nullptr;
    if (!item || item->data(0, ItemKindRole).toString() != QLatin1String("command"))
        return nullptr;
    bool ok = false;
    const int index = item->data(0, CommandIndexRole).toInt(&ok);
    if (!ok || index < 0 || index >= visibleCommands.size())
        return nullptr;
    return &visibleCommands.at(index);
}

namespace {

// Returns the current row only when column 0 carries exactly the given kind; otherwise it returns
// null.
QTreeWidgetItem *currentOfKind(QTreeWidget *tree, const char *kind)
{
    QTreeWidgetItem *item = tree ? tree->currentItem() : nullptr;
    if (!item || item->data(0, ItemKindRole).toString() != QLatin1String(kind))
        return nullptr;
    return item;
}

} // namespace

// The selected* accessors look the object up in the catalog again on every call, using the name
// and source stored on the row. When the current row is of another kind, they return a
// default-constructed value.
DdMenu DdDevicePage::selectedMenu() const
{
    QTreeWidgetItem *item = currentOfKind(commandTree, "menu");
    if (!item)
        return DdMenu();
    const QString name = item->data(0, MenuNameRole).toString();
    const QString source = item->data(0, SourceRole).toString();
    // A row without a source is looked up by name across the catalog.
    return source.isEmpty() ? catalog.menuByName(name) : catalog.menuInSource(name, source);
}

DdMethod DdDevicePage::selectedMethod() const
{
    QTreeWidgetItem *item = currentOfKind(commandTree, "method");
    if (!item)
        return DdMethod();
    const QString name = item->data(0, MethodNameRole).toString();
    const QString source = item->data(0, SourceRole).toString();
    return source.isEmpty() ? catalog.methodByName(name) : catalog.methodInSource(name, source);
}

DdObject DdDevicePage::selectedVariable() const
{
    QTreeWidgetItem *item = currentOfKind(commandTree, "variable");
    if (!item)
        return DdObject();
    const QString name = item->data(0, VariableNameRole).toString();
    const QString source = item->data(0, SourceRole).toString();
    // Variables with a source go through objectInSource rather than the catalog's own source
    // lookup.
    return source.isEmpty() ? catalog.objectByName(name) : objectInSource(name, source);
}

DdCollection DdDevicePage::selectedCollection() const
{
    QTreeWidgetItem *item = currentOfKind(commandTree, "collection");
    // Collections and edit-displays store only a name, so they are looked up by name alone.
    return item ? catalog.collection(item->data(0, CollectionNameRole).toString()) : DdCollection();
}

DdEditDisplay DdDevicePage::selectedEditDisplay() const
{
    QTreeWidgetItem *item = currentOfKind(commandTree, "edit-display");
    return item ? catalog.editDisplay(item->data(0, EditDisplayNameRole).toString()) : DdEditDisplay();
}
