/*
 * Builds menu records for workspace tests and appends them to a catalogue through the test access
 * class. Call addWorkspaceTestMenus after building, because it rebuilds the menu index so that
 * lookups can find the new menus.
 */
#pragma once

#include "dd/ddcatalog.h"
#include "tests/dd/ddcatalogtestaccess.h"

#include <QList>
#include <QPair>
#include <QString>

// Hand-built catalogue records for the workspace tests.

// Items given as {kind, name}.
inline DdMenu workspaceTestMenu(const QString &name, const QList<QPair<QString, QString>> &items,
                                const QString &source = QStringLiteral("01/03"), const QString &note = QString())
{
    DdMenu menu;
    menu.name = name;
    menu.source = source;
    menu.note = note;
    for (const auto &item : items)
        menu.items.append({item.first, 0, item.second});
    return menu;
}

// A menu listing the given names as sub-menus.
inline DdMenu workspaceTestSubMenus(const QString &name, const QStringList &subMenus,
                                const QString &source = QStringLiteral("01/03"))
{
    QList<QPair<QString, QString>> items;
    for (const QString &sub : subMenus)
        items.append({QStringLiteral("menu"), sub});
    return workspaceTestMenu(name, items, source);
}

inline void addWorkspaceTestMenus(DdCatalog &catalog, const QList<DdMenu> &menus)
{
    DdCatalogTestAccess::menus(catalog) += menus;
    // The index is rebuilt on every call, so menus added in several batches can all be found.
    buildMenuIndex(catalog);
}
