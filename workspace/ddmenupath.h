#pragma once

#include "dd/ddcatalog.h"

#include <QList>
#include <QString>

// Navigation over the menus of a DD. An empty source tag resolves menu names by name alone,
// any other tag within the menus of that DD file set.

// The names from root down to target along the first chain of sub-menus a depth-first walk in DD
// item order finds; only the target when the root cannot reach it; empty for an empty target.
QList<QString> findDdMenuPath(const DdCatalog &catalog, const QString &root, const QString &target,
                              const QString &source);

// The menu at the top of the device's menu tree: a well-known root name when one exists, else
// the best-scored menu that no other lists as a sub-menu; empty when no menu qualifies.
QString resolveDdRootMenu(const DdCatalog &catalog, const QString &source);

// The source tag in its canonical form, so that 1A/2 and 001a/0002 compare equal.
QString normalizeMenuSourceTag(const QString &tag);
