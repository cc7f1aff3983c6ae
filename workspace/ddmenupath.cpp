#include "workspace/ddmenupath.h"

#include <QHash>
#include <QSet>
#include <QStringList>

namespace {

DdMenu resolveMenu(const DdCatalog &catalog, const QString &name, const QString &source)
{
    return source.isEmpty() ? catalog.menuByName(name) : catalog.menuInSource(name, source);
}

// The menus reachable from the start, each name resolved once; node 0 is the start.
struct MenuGraph
{
    QList<QString> names;
    QList<QList<int>> subMenus; // in DD item order
    QList<bool> isTarget;
};

MenuGraph buildMenuGraph(const DdCatalog &catalog, const QString &start, const QString &target, const QString &source)
{
    MenuGraph graph;
    QHash<QString, int> ids;
    const auto nodeOf = [&](const QString &name) {
        const auto known = ids.constFind(name);
        if (known != ids.constEnd())
            return known.value();
        const int id = int(graph.names.size());
        ids.insert(name, id);
        graph.names.append(name);
        graph.subMenus.append(QList<int>());
        graph.isTarget.append(name.compare(target, Qt::CaseInsensitive) == 0);
        return id;
    };
    nodeOf(start);
    for (int node = 0; node < graph.names.size(); ++node) {
        // A target ends every walk that reaches it, so its own sub-menus never matter.
        if (graph.isTarget.at(node))
            continue;
        QList<int> subMenus;
        for (const DdMenuItem &item : resolveMenu(catalog, graph.names.at(node), source).items) {
            if (item.kind == QLatin1String("menu"))
                subMenus.append(nodeOf(item.name));
        }
        graph.subMenus[node] = subMenus;
    }
    return graph;
}

// Which menus can reach a target without passing the start, which is on every path of the search.
QList<bool> menusReachingTarget(const MenuGraph &graph)
{
    const qsizetype count = graph.names.size();
    QList<QList<int>> parents(count);
    for (int node = 0; node < count; ++node) {
        for (const int sub : graph.subMenus.at(node))
            parents[sub].append(node);
    }
    // The start is never a target here: a search that starts at its target ends at once.
    QList<bool> reaches = graph.isTarget;
    QList<int> pending;
    for (int node = 1; node < count; ++node) {
        if (reaches.at(node))
            pending.append(node);
    }
    while (!pending.isEmpty()) {
        const int node = pending.takeLast();
        for (const int parent : parents.at(node)) {
            if (parent != 0 && !reaches.at(parent)) {
                reaches[parent] = true;
                pending.append(parent);
            }
        }
    }
    return reaches;
}

// One menu on the path of the depth-first search.
struct PathFrame
{
    int node = 0;
    qsizetype nextItem = 0;
    // Highest path index above this menu that a cycle cut below it ran into; -1 for none. Cuts
    // back to the start (index 0) do not count: the start is on every path of the search.
    int dependsOn = -1;
};

} // namespace

QList<QString> findDdMenuPath(const DdCatalog &catalog, const QString &root, const QString &target,
                              const QString &source)
{
    if (target.isEmpty())
        return {};
    const QString start = root.isEmpty() ? target : root;
    if (start.compare(target, Qt::CaseInsensitive) == 0)
        return {start};

    // The plain depth-first search in DD item order that guards only the current path, minus
    // visits that cannot succeed, which leaves its answer unchanged: menus from which no target
    // is reachable without the start, and menus whose whole subtree already failed. A failed
    // subtree fails again as long as the menus its cycle cuts ran into are still on the path, so
    // it is skipped until the highest of them is left. Menus shared by many parents made the
    // plain search exponential.
    const MenuGraph graph = buildMenuGraph(catalog, start, target, source);
    const QList<bool> reaches = menusReachingTarget(graph);
    const qsizetype count = graph.names.size();
    QList<bool> exhausted(count, false);
    QList<int> pathIndex(count, -1);
    QList<int> exhaustedDependsOn(count, -1);
    // Per path index: the exhausted menus that hold only while that menu stays on the path.
    QList<QList<int>> heldBy;
    QList<PathFrame> frames{PathFrame{0, 0, -1}};
    pathIndex[0] = 0;

    const auto absorb = [](PathFrame &frame, int depth, int dependsOn) {
        if (dependsOn > 0 && dependsOn < depth)
            frame.dependsOn = qMax(frame.dependsOn, dependsOn);
    };

    while (!frames.isEmpty()) {
        PathFrame &frame = frames.last();
        const int depth = int(frames.size()) - 1;
        const QList<int> &subMenus = graph.subMenus.at(frame.node);
        if (frame.nextItem >= subMenus.size()) {
            const PathFrame done = frame;
            frames.removeLast();
            pathIndex[done.node] = -1;
            if (depth < heldBy.size()) {
                for (const int node : std::as_const(heldBy[depth]))
                    exhausted[node] = false;
                heldBy[depth].clear();
            }
            exhausted[done.node] = true;
            exhaustedDependsOn[done.node] = done.dependsOn;
            if (done.dependsOn > 0) {
                if (heldBy.size() <= done.dependsOn)
                    heldBy.resize(done.dependsOn + 1);
                heldBy[done.dependsOn].append(done.node);
            }
            if (!frames.isEmpty())
                absorb(frames.last(), depth - 1, done.dependsOn);
            continue;
        }
        const int sub = subMenus.at(frame.nextItem++);
        const int onPath = pathIndex.at(sub);
        if (onPath >= 0) {
            absorb(frame, depth, onPath);
            continue;
        }
        if (!reaches.at(sub))
            continue;
        if (exhausted.at(sub)) {
            absorb(frame, depth, exhaustedDependsOn.at(sub));
            continue;
        }
        pathIndex[sub] = depth + 1;
        if (graph.isTarget.at(sub)) {
            QList<QString> path;
            for (const PathFrame &onTheWay : std::as_const(frames))
                path.append(graph.names.at(onTheWay.node));
            path.append(graph.names.at(sub));
            return path;
        }
        frames.append(PathFrame{sub, 0, -1});
    }
    return {target};
}

QString normalizeMenuSourceTag(const QString &tag)
{
    // Unlike the catalogue's keys, parts above 0xFFFF are kept whole: a six-digit manufacturer
    // part such as 012345 still compares equal to 12345.
    const QStringList parts = tag.split(QLatin1Char('/'), Qt::KeepEmptyParts);
    if (parts.size() == 2) {
        bool okFirst = false;
        bool okSecond = false;
        const uint first = parts.at(0).toUInt(&okFirst, 16);
        const uint second = parts.at(1).toUInt(&okSecond, 16);
        if (okFirst && okSecond)
            return QStringLiteral("%1/%2").arg(first, 4, 16, QLatin1Char('0')).arg(second, 4, 16, QLatin1Char('0'));
    }
    return tag.trimmed().toCaseFolded();
}

QString resolveDdRootMenu(const DdCatalog &catalog, const QString &source)
{
    static const char *const kWellKnownRoots[] = {"root_menu",           "online_root_menu",
                                                  "device_root_menu",    "main_menu",
                                                  "device_root_hh_menu", "hh_device_root_menu"};
    for (const char *wellKnown : kWellKnownRoots) {
        const QString name = QString::fromLatin1(wellKnown);
        if (!resolveMenu(catalog, name, source).name.isEmpty())
            return name;
    }

    const QString sourceKey = normalizeMenuSourceTag(source);
    QList<DdMenu> kept;
    for (const DdMenu &menu : catalog.menus()) {
        if (source.isEmpty() || normalizeMenuSourceTag(menu.source) == sourceKey)
            kept.append(menu);
    }
    QSet<QString> referenced;
    for (const DdMenu &menu : std::as_const(kept)) {
        for (const DdMenuItem &item : menu.items) {
            if (item.kind == QLatin1String("menu"))
                referenced.insert(item.name);
        }
    }

    int bestScore = -1;
    QString best;
    for (const DdMenu &menu : std::as_const(kept)) {
        int score = int(qMin<qsizetype>(menu.items.size(), 999));
        if (!referenced.contains(menu.name))
            score += 10000;
        if (menu.note.contains(QLatin1String("std"), Qt::CaseInsensitive))
            score += 5000;
        if (menu.name.contains(QLatin1String("root"), Qt::CaseInsensitive)
            || menu.name.contains(QLatin1String("main"), Qt::CaseInsensitive))
            score += 2000;
        if (score > bestScore) {
            bestScore = score;
            best = menu.name;
        }
    }
    return best;
}
