#pragma once

#include <Qt>

// Item data roles of the DD workspace tree, all stored on column 0.
namespace DdTreeRoles {
enum : int {
    CommandIndexRole = Qt::UserRole,        // index into the page's visible commands; -1 elsewhere
    CommandIdRole = Qt::UserRole + 1,       // command definition id
    DdNameRole = Qt::UserRole + 2,          // the DD's own name, painted as the second line
    ItemKindRole = Qt::UserRole + 3,        // "menu", "method", "variable", "command", "collection",
                                            // "edit-display" or "folder"
    MethodNameRole = Qt::UserRole + 4,
    VariableNameRole = Qt::UserRole + 5,
    MenuNameRole = Qt::UserRole + 6,
    CollectionNameRole = Qt::UserRole + 7,
    EditDisplayNameRole = Qt::UserRole + 8,
    SourceRole = Qt::UserRole + 9,          // DD source tag of menu, method and variable items
};
}
