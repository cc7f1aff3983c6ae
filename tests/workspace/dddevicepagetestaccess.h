/*
 * Gives tests static access to DdDevicePage's private widgets and state, plus helpers that drive
 * the page the way a user would. Setters change a private member and then call the page's own
 * index or refresh methods, so the tree and detail view match the new state. Tree helpers search
 * the command tree depth first by item role data, and clickItem expands, scrolls and clicks
 * through the viewport. Log helpers read the monitor panel's raw text log and the colour of
 * matching text.
 */
#pragma once

#include "fluentqt/widgets/captionlabel.h"
#include "fluentqt/widgets/infobadge.h"
#include "fluentqt/widgets/primarypushbutton.h"
#include "fluentqt/widgets/pushbutton.h"
#include "fluentqt/widgets/tablewidget.h"
#include "fluentqt/widgets/transparenttoolbutton.h"
#include "fluentqt/widgets/plaintextedit.h"
#include "fluentqt/widgets/treewidget.h"
#include "monitor/hartmonitorpanel.h"
#include "workspace/dddevicepage.h"
#include "workspace/ddtreeroles.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTextBlock>
#include <QTreeWidgetItem>
#include <QtTest>

#include <functional>

// What the DD device page tests read of the page, and the few states they set up directly.
class DdDevicePageTestAccess
{
public:
    static QTreeWidget *tree(DdDevicePage &page) { return page.commandTree; }
    static QDialog *dialog(DdDevicePage &page) { return page.detailDialog; }
    static QString overview(DdDevicePage &page) { return page.detailOverviewLabel->text(); }
    static QPushButton *sendButton(DdDevicePage &page) { return page.sendButton; }
    static QPushButton *runButton(DdDevicePage &page) { return page.runMethodButton; }
    static QPushButton *fillButton(DdDevicePage &page) { return page.fillFromLastReadButton; }
    static QAbstractButton *parentMenuButton(DdDevicePage &page) { return page.parentMenuButton; }
    static QList<QString> menuPath(DdDevicePage &page) { return page.menuPath; }
    static FluentQt::InfoBadge *badge(DdDevicePage &page) { return page.identityBadge; }
    static QLabel *treeStatus(DdDevicePage &page) { return page.treeStatusLabel; }
    static QTableWidget *preview(DdDevicePage &page) { return page.framePreviewTable; }
    static QTableWidget *payloadTable(DdDevicePage &page) { return page.payloadStructureTable; }
    static QList<QWidget *> editors(DdDevicePage &page) { return page.requestEditors; }
    static QPlainTextEdit *hexEdit(DdDevicePage &page) { return page.payloadHexEdit; }
    static quint64 generation(DdDevicePage &page) { return page.generation; }
    // Writes the counter directly, while advanceGeneration goes through the page's own method.
    static void setGeneration(DdDevicePage &page, quint64 value) { page.generation = value; }
    static void advanceGeneration(DdDevicePage &page) { page.advanceGeneration(); }
    static quint64 lease(DdDevicePage &page) { return page.exclusiveLeaseId; }
    static bool batchRunning(DdDevicePage &page) { return page.batchRunning; }
    static quint64 batchTransactionId(DdDevicePage &page) { return page.batchTransactionId; }
    static const QHash<int, QHash<QString, QString>> &responseCache(DdDevicePage &page)
    {
        return page.lastResponseFields;
    }
    static void setResponseCache(DdDevicePage &page, const QHash<int, QHash<QString, QString>> &cache)
    {
        page.lastResponseFields = cache;
        // Refreshing the detail content right after replacing the cache lets tests see fields
        // filled from it without sending a request.
        page.refreshDetailContent();
    }
    static DdCatalog &catalog(DdDevicePage &page) { return page.catalog; }
    static void rebuildTree(DdDevicePage &page) { page.refreshBrowseTree(); }
    // A definition the DD does not hold, listed as if it did.
    static void addCommand(DdDevicePage &page, const HartCommandDefinition &command)
    {
        // The lookup indexes are rebuilt before the tree refresh, so both the tree and the lookups
        // see the new command.
        page.ddCommands.append(command);
        page.buildLookupIndexes();
        page.refreshBrowseTree();
    }
    static void showVariable(DdDevicePage &page, const DdObject &variable) { page.showVariableDetail(variable); }
    static void showMethod(DdDevicePage &page, const DdMethod &method) { page.showMethodDetail(method); }

    // The raw log of the page's monitor, one entry per line.
    static QPlainTextEdit *rawLog(DdDevicePage &page)
    {
        // The raw log is taken to be the first FluentQt::PlainTextEdit in the panel with an empty
        // object name; null comes back when none has one.
        for (auto *edit : page.monitorPanel->findChildren<FluentQt::PlainTextEdit *>()) {
            if (edit->objectName().isEmpty())
                return edit;
        }
        return nullptr;
    }
    static QString log(DdDevicePage &page) { return rawLog(page)->toPlainText(); }
    static int logCount(DdDevicePage &page, const QString &text)
    {
        // Counts every occurrence in the whole log text, not matching lines.
        return int(log(page).count(text));
    }
    // The colour of the last log line holding text; empty when there is none.
    static QString logColor(DdDevicePage &page, const QString &text)
    {
        QString color;
        // Walks every block, so a later matching line replaces the colour found on an earlier one.
        for (QTextBlock block = rawLog(page)->document()->begin(); block.isValid(); block = block.next()) {
            const int at = int(block.text().indexOf(text));
            if (at < 0)
                continue;
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                // A fragment counts when it holds the whole text or covers the first matched
                // character. For example, with the match at offset 4, a fragment starting at
                // offset 2 with length 5 covers offsets 2 to 6 and counts.
                if (fragment.text().contains(text) || (fragment.position() - block.position() <= at
                                                       && fragment.position() - block.position() + fragment.length() > at))
                    color = fragment.charFormat().foreground().color().name();
            }
        }
        return color;
    }

    // The first item of the tree for which match holds, depth first.
    static QTreeWidgetItem *findItem(DdDevicePage &page, const std::function<bool(QTreeWidgetItem *)> &match)
    {
        QList<QTreeWidgetItem *> stack;
        // Top-level items are pushed in reverse so takeLast pops the first one; children are
        // pushed the same way, which gives a pre-order depth-first walk.
        for (int i = page.commandTree->topLevelItemCount() - 1; i >= 0; --i)
            stack.append(page.commandTree->topLevelItem(i));
        while (!stack.isEmpty()) {
            QTreeWidgetItem *item = stack.takeLast();
            if (match(item))
                return item;
            for (int i = item->childCount() - 1; i >= 0; --i)
                stack.append(item->child(i));
        }
        return nullptr;
    }
    static QTreeWidgetItem *commandItem(DdDevicePage &page, int number)
    {
        return findItem(page, [number](QTreeWidgetItem *item) {
            // Command rows are matched by their kind role "command" and by the number shown as
            // text in column 1.
            return item->data(0, DdTreeRoles::ItemKindRole).toString() == QLatin1String("command")
                && item->text(1) == QString::number(number);
        });
    }
    static QTreeWidgetItem *objectItem(DdDevicePage &page, const QString &kind, const QString &ddName)
    {
        return findItem(page, [&](QTreeWidgetItem *item) {
            return item->data(0, DdTreeRoles::ItemKindRole).toString() == kind
                && item->data(0, DdTreeRoles::DdNameRole).toString() == ddName;
        });
    }
    // Clicks the row the way a user does: scrolled into view, then a click in column 0.
    static bool clickItem(DdDevicePage &page, QTreeWidgetItem *item)
    {
        if (!item)
            return false;
        // Every ancestor is expanded, because an item under a collapsed parent has no visible rect
        // to click.
        for (QTreeWidgetItem *parent = item->parent(); parent; parent = parent->parent())
            parent->setExpanded(true);
        page.commandTree->scrollToItem(item);
        const QRect rect = page.commandTree->visualItemRect(item);
        // An invalid rect means the row is not laid out; no click is sent and false comes back.
        if (!rect.isValid())
            return false;
        QTest::mouseClick(page.commandTree->viewport(), Qt::LeftButton, {}, rect.center());
        // Succeeds only when the click made this item the tree's current item.
        return page.commandTree->currentItem() == item;
    }
    // The direct-send button of a command row.
    static QAbstractButton *rowSendButton(DdDevicePage &page, QTreeWidgetItem *item)
    {
        // The page creates the row's button widget on demand, so it is made sure to exist before
        // the column 4 cell is read.
        page.ensureSendButton(item);
        QWidget *cell = page.commandTree->itemWidget(item, 4);
        return cell ? cell->findChild<QAbstractButton *>() : nullptr;
    }
};
