/*
 * Checks three catalogue helpers through Qt Test data-driven slots: `resolveDdRootMenu`,
 * `normalizeMenuSourceTag` and `findDdMenuPath`. Each row builds a fresh catalogue from a list of
 * test menus. Path rows are checked both against `findDdMenuPath` and against a reference
 * depth-first search kept in this file. A seeded random test then uses that reference as an oracle
 * on many small graphs. A last test builds layered graphs with heavily shared sub-menus, where the
 * reference search would not finish, so only `findDdMenuPath` is called there.
 */
#include "workspace/ddmenupath.h"

#include "tests/workspace/workspacetestcatalog.h"

#include <QRandomGenerator>
#include <QSet>
#include <QtTest>

// Root menu resolution, source tag normalisation and the breadcrumb path search.
class TestDdMenuPath : public QObject
{
    Q_OBJECT

private slots:
    void rootMenu_data();
    void rootMenu();
    void sourceTags_data();
    void sourceTags();
    void path_data();
    void path();
    void pathMatchesPlainSearch();
    void hostileSharedMenus();
};

namespace {

using Menus = QList<DdMenu>;

// Builds a new catalogue for every call, so no row sees menus left over from another row.
DdCatalog catalogOf(const Menus &menus)
{
    DdCatalog catalog;
    addWorkspaceTestMenus(catalog, menus);
    return catalog;
}

// Fills a menu with `count` variable items named v0, v1 and so on. Rows built with it differ only
// in name, size, source tag and note.
DdMenu withItems(const QString &name, int count, const QString &source = QStringLiteral("01/03"),
                 const QString &note = QString())
{
    QList<QPair<QString, QString>> items;
    for (int i = 0; i < count; ++i)
        items.append({QStringLiteral("variable"), QStringLiteral("v%1").arg(i)});
    return workspaceTestMenu(name, items, source, note);
}

// The depth-first search as plainly as it can be written: only the current path is guarded.
bool plainVisit(const DdCatalog &catalog, const QString &name, const QString &target, const QString &source,
                QList<QString> &path, QSet<QString> &onPath, QList<QString> &result)
{
    // Menus that failed through one parent are entered again through every other parent. On shared
    // sub-menus this makes the work grow with the number of paths, not with the number of menus.
    if (onPath.contains(name))
        return false;
    onPath.insert(name);
    path.append(name);
    // The target is compared before the menu is looked up, so a listed name with no menu behind it
    // can still be matched. The path keeps names as spelled in the listing item, or the root as
    // passed: root "a" with target "A" gives {"a"}.
    if (name.compare(target, Qt::CaseInsensitive) == 0) {
        result = path;
        return true;
    }
    // An empty source looks names up across the whole catalogue; otherwise only menus of that
    // source count. The "unresolved item is a dead end" row expects an unknown name to yield no
    // items to follow.
    const DdMenu menu = source.isEmpty() ? catalog.menuByName(name) : catalog.menuInSource(name, source);
    for (const DdMenuItem &item : menu.items) {
        // Only items of kind "menu" are followed, so a variable whose name equals the target is
        // never matched.
        if (item.kind == QLatin1String("menu") && plainVisit(catalog, item.name, target, source, path, onPath, result))
            return true;
    }
    // Backtracking removes the menu from both the path and the guard, so a sibling branch may
    // enter it again.
    path.removeLast();
    onPath.remove(name);
    return false;
}

// An empty target gives an empty list. An empty root starts the search at the target itself,
// giving {target}. A failed search also falls back to {target}: from root C, which lists nothing,
// target A gives {"A"}.
QList<QString> plainPath(const DdCatalog &catalog, const QString &root, const QString &target, const QString &source)
{
    if (target.isEmpty())
        return {};
    QList<QString> path;
    QSet<QString> onPath;
    QList<QString> result;
    plainVisit(catalog, root.isEmpty() ? target : root, target, source, path, onPath, result);
    return result.isEmpty() ? QList<QString>{target} : result;
}

} // namespace

// Each row pins one step of the root ranking, with the menu that should win given last.
void TestDdMenuPath::rootMenu_data()
{
    QTest::addColumn<Menus>("menus");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("expected");

    const QString tag = QStringLiteral("01/03");
    const QString other = QStringLiteral("02/01");
    // root_menu wins even though main_menu has fifty times as many items.
    QTest::newRow("root_menu beats main_menu in any order")
        << Menus{withItems("main_menu", 50), withItems("root_menu", 1)} << QString() << "root_menu";
    QTest::newRow("well-known order") << Menus{withItems("hh_device_root_menu", 5), withItems("device_root_menu", 1)}
                                      << QString() << "device_root_menu";
    QTest::newRow("root_menu of another source not taken")
        << Menus{withItems("root_menu", 3, other), withItems("top", 2, tag), withItems("x_main", 1, other)} << tag
        << "top";
    // Tags are matched after normalisation: "1/3" and "0001/0003" both become "0001/0003".
    QTest::newRow("well-known name in the given source, tag spelled differently")
        << Menus{withItems("main_menu", 3, QStringLiteral("1/3"))} << "0001/0003" << "main_menu";
    // Both spellings normalise to "12345/0001", as the sourceTags rows show.
    QTest::newRow("source with a part above 0xFFFF, spelled differently")
        << Menus{withItems("vendor_top", 2, QStringLiteral("12345/1")), withItems("elsewhere", 9, other)}
        << "012345/01" << "vendor_top";
    QTest::newRow("unlisted outranks listed whatever its size")
        << Menus{workspaceTestMenu("big", {{"menu", "small"}, {"variable", "a"}}, tag),
                 withItems("small", 0)}
        << QString() << "big";
    // leaf_main has "main" in its name and 900 items, yet loses because top lists it.
    QTest::newRow("listed menu is not a candidate first")
        << Menus{withItems("leaf_main", 900), workspaceTestSubMenus("top", QStringList{"leaf_main"})} << QString() << "top";
    QTest::newRow("std note outranks main name")
        << Menus{withItems("x_main", 10), withItems("plain", 1, tag, QStringLiteral("vendor STD menu"))} << QString()
        << "plain";
    // "myRootish" has a capital R, so the name test ignores case, and it beats a menu with 998
    // items.
    QTest::newRow("main or root in the name counts")
        << Menus{withItems("alpha", 998), withItems("myRootish", 1)} << QString() << "myRootish";
    // 1500 items count as 999, tying with first, and the tie goes to catalogue order.
    QTest::newRow("items capped at 999")
        << Menus{withItems("first", 999), withItems("second", 1500)} << QString() << "first";
    QTest::newRow("item count decides")
        << Menus{withItems("first", 3), withItems("second", 4)} << QString() << "second";
    QTest::newRow("tie: first in catalogue order")
        << Menus{withItems("first", 4), withItems("second", 4)} << QString() << "first";
    // here is the only menu in the tag's source. It is chosen even though a menu of another source
    // lists it and elsewhere is far larger.
    QTest::newRow("only the given source scored")
        << Menus{withItems("elsewhere", 500, other), withItems("here", 1, tag),
                 workspaceTestSubMenus("lister", QStringList{"here"}, other)}
        << tag << "here";
    // An empty catalogue, like a source with no menus, yields an empty name.
    QTest::newRow("no menus") << Menus{} << QString() << "";
    QTest::newRow("source without menus") << Menus{withItems("top", 2, tag)} << other << "";
}

void TestDdMenuPath::rootMenu()
{
    QFETCH(Menus, menus);
    QFETCH(QString, source);
    QFETCH(QString, expected);
    QCOMPARE(resolveDdRootMenu(catalogOf(menus), source), expected);
}

void TestDdMenuPath::sourceTags_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("expected");

    // The rows imply the rule: a tag of two hexadecimal parts has each part lowercased and padded
    // to four digits. A part above 0xFFFF keeps its digits without leading zeros.
    QTest::newRow("short hexadecimal") << "1A/2" << "001a/0002";
    QTest::newRow("leading zeros and case") << "001A/0002" << "001a/0002";
    QTest::newRow("largest pair") << "ffff/FFFF" << "ffff/ffff";
    QTest::newRow("first part above 0xFFFF keeps its digits") << "12345/1" << "12345/0001";
    QTest::newRow("six-digit part with leading zero") << "012345/01" << "12345/0001";
    QTest::newRow("second part above 0xFFFF") << "1/ABCDE" << "0001/abcde";
    QTest::newRow("largest 32-bit pair") << "FFFFFFFF/ffffffff" << "ffffffff/ffffffff";
    // Nine hex digits exceed 32 bits, so the whole tag is kept as written and even the second part
    // stays unpadded.
    QTest::newRow("part beyond 32 bits") << "100000000/1" << "100000000/1";
    QTest::newRow("three parts") << " A/B/C " << "a/b/c";
    // Anything that is not two hexadecimal parts is only trimmed and lowercased.
    QTest::newRow("not hexadecimal") << "1G/2" << "1g/2";
    QTest::newRow("empty part") << "/2" << "/2";
    QTest::newRow("plain text") << "  Vendor Set " << "vendor set";
}

void TestDdMenuPath::sourceTags()
{
    QFETCH(QString, tag);
    QFETCH(QString, expected);
    QCOMPARE(normalizeMenuSourceTag(tag), expected);
}

void TestDdMenuPath::path_data()
{
    QTest::addColumn<Menus>("menus");
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("expected");

    // A lists C only as a variable and B as a menu. B lists A back, forming a cycle, and then C,
    // so the only route to C is A, B, C.
    const Menus tree{workspaceTestMenu("A", {{"variable", "C"}, {"menu", "B"}}),
                     workspaceTestSubMenus("B", QStringList{"A", "C"}), workspaceTestSubMenus("C", QStringList{})};
    QTest::newRow("cycle skipped") << tree << "A" << "C" << QString() << QStringList{"A", "B", "C"};
    QTest::newRow("empty target") << tree << "A" << "" << QString() << QStringList{};
    // With no root the search starts at the target, so the result is the target alone.
    QTest::newRow("empty root") << tree << "" << "C" << QString() << QStringList{"C"};
    QTest::newRow("root equals target ignoring case") << tree << "a" << "A" << QString() << QStringList{"a"};
    // C lists nothing, so A is unreachable and the fallback {"A"} is returned.
    QTest::newRow("unreachable") << tree << "C" << "A" << QString() << QStringList{"A"};
    QTest::newRow("variable is no menu") << Menus{workspaceTestMenu("A", {{"variable", "v"}})} << "A" << "v"
                                         << QString() << QStringList{"v"};
    // The last element is "C" as B spells it, not the lowercase target.
    QTest::newRow("case of the listing item")
        << tree << "A" << "c" << QString() << QStringList{"A", "B", "C"};
    QTest::newRow("root spelled as passed")
        << Menus{workspaceTestSubMenus("top", QStringList{"Sub"}), workspaceTestSubMenus("Sub", QStringList{})} << "top"
        << "sub" << QString() << QStringList{"top", "Sub"};
    QTest::newRow("shared sub-menu through the first parent")
        << Menus{workspaceTestSubMenus("r", QStringList{"p1", "p2"}), workspaceTestSubMenus("p1", QStringList{"s"}),
                 workspaceTestSubMenus("p2", QStringList{"s"}), workspaceTestSubMenus("s", QStringList{})}
        << "r" << "s" << QString() << QStringList{"r", "p1", "s"};
    // r lists t directly, but p comes first and its subtree reaches t, so the longer path wins.
    QTest::newRow("depth first, not breadth first")
        << Menus{workspaceTestSubMenus("r", QStringList{"p", "t"}), workspaceTestSubMenus("p", QStringList{"q"}),
                 workspaceTestSubMenus("q", QStringList{"t"})}
        << "r" << "t" << QString() << QStringList{"r", "p", "q", "t"};
    // ghost has no menu, but its listed name is compared first and matches "GHOST" ignoring case.
    QTest::newRow("unresolved item is compared")
        << Menus{workspaceTestSubMenus("r", QStringList{"ghost"})} << "r" << "GHOST" << QString()
        << QStringList{"r", "ghost"};
    QTest::newRow("unresolved item is a dead end")
        << Menus{workspaceTestSubMenus("r", QStringList{"ghost", "real"}), workspaceTestSubMenus("real", QStringList{"t"})}
        << "r" << "t" << QString() << QStringList{"r", "real", "t"};
    // Source "1/3" resolves x to its 01/03 copy, which is empty. The 02/01 copy that lists t is
    // ignored, so the result falls back to {"t"}.
    QTest::newRow("names resolved in the source")
        << Menus{workspaceTestSubMenus("r", QStringList{"x"}, "01/03"), workspaceTestSubMenus("x", QStringList{"t"}, "02/01"),
                 workspaceTestSubMenus("x", QStringList{}, "01/03")}
        << "r" << "t" << "1/3" << QStringList{"t"};
}

void TestDdMenuPath::path()
{
    QFETCH(Menus, menus);
    QFETCH(QString, root);
    QFETCH(QString, target);
    QFETCH(QString, source);
    QFETCH(QStringList, expected);
    const DdCatalog catalog = catalogOf(menus);
    // Both searches must meet the same expected list, which checks the reference before it serves
    // as the oracle in the random test.
    QCOMPARE(findDdMenuPath(catalog, root, target, source), expected);
    QCOMPARE(plainPath(catalog, root, target, source), expected);
}

// Random small menu graphs with cycles, shared sub-menus, self references, unresolved names and
// case variants: the search that skips exhausted menus finds exactly what the plain one finds.
void TestDdMenuPath::pathMatchesPlainSearch()
{
    // A fixed seed keeps all 300 rounds reproducible.
    QRandomGenerator random(20240601);
    for (int round = 0; round < 300; ++round) {
        const int menuCount = 1 + int(random.bounded(9));
        QStringList names;
        for (int i = 0; i < menuCount; ++i)
            names.append(QStringLiteral("m%1").arg(i));
        // ghost names no menu, M1 is a case variant of m1 (a real menu only when there are at
        // least two), and v is no menu name. Each is also used as a target.
        const QStringList extra{QStringLiteral("ghost"), QStringLiteral("M1"), QStringLiteral("v")};
        Menus menus;
        for (const QString &name : std::as_const(names)) {
            QList<QPair<QString, QString>> items;
            const int itemCount = int(random.bounded(7));
            for (int i = 0; i < itemCount; ++i) {
                // About one reference in six points at an extra name, and about one item in five
                // is a variable.
                const bool toExtra = random.bounded(6) == 0;
                const QString ref = toExtra ? extra.at(int(random.bounded(extra.size())))
                                            : names.at(int(random.bounded(names.size())));
                const QString kind = random.bounded(5) == 0 ? QStringLiteral("variable") : QStringLiteral("menu");
                items.append({kind, ref});
            }
            menus.append(workspaceTestMenu(name, items));
        }
        const DdCatalog catalog = catalogOf(menus);
        // The empty root is included to exercise the start-at-target branch.
        for (const QString &root : names + QStringList{QString()}) {
            for (const QString &target : names + extra) {
                QCOMPARE(findDdMenuPath(catalog, root, target, QString()), plainPath(catalog, root, target, QString()));
            }
        }
    }
}

// Sixty layers of four menus, each listing the root, itself and every menu of the next layer:
// the plain search walks 4^60 paths before giving up on a menu that is not there, or before
// reaching a target listed only by the last menu of the deepest layer.
void TestDdMenuPath::hostileSharedMenus()
{
    constexpr int kLayers = 60;
    constexpr int kWidth = 4;
    // Sets what each layer menu links back to: the root, the hub, or also the same column one
    // layer up.
    enum class Back { Root, ParentLayer, Hub };
    const auto nameOf = [](int layer, int column) { return QStringLiteral("L%1_%2").arg(layer).arg(column); };
    const QStringList firstLayer{nameOf(0, 0), nameOf(0, 1), nameOf(0, 2), nameOf(0, 3)};
    const auto layered = [&](Back back) {
        // In Hub mode the root reaches the layers only through the hub, which lists every layer-0
        // menu before its own target.
        Menus menus{workspaceTestSubMenus(QStringLiteral("root"),
                                          back == Back::Hub ? QStringList{QStringLiteral("hub")} : firstLayer),
                    workspaceTestSubMenus(QStringLiteral("hub"), firstLayer + QStringList{QStringLiteral("hub_target")})};
        for (int layer = 0; layer < kLayers; ++layer) {
            for (int column = 0; column < kWidth; ++column) {
                // The first two items are the root or hub and the menu itself. Both are already on
                // the path, so the search rejects them at once.
                QStringList subs{back == Back::Hub ? QStringLiteral("hub") : QStringLiteral("root"),
                                 nameOf(layer, column)};
                if (back == Back::ParentLayer && layer > 0)
                    subs.append(nameOf(layer - 1, column));
                // The loop condition stops next-layer links at the last layer.
                for (int next = 0; layer + 1 < kLayers && next < kWidth; ++next)
                    subs.append(nameOf(layer + 1, next));
                // Only L59_3 lists deep_target.
                if (layer == kLayers - 1 && column == kWidth - 1)
                    subs.append(QStringLiteral("deep_target"));
                menus.append(workspaceTestSubMenus(nameOf(layer, column), subs));
            }
        }
        return catalogOf(menus);
    };
    const QString root = QStringLiteral("root");

    const DdCatalog shared = layered(Back::Root);
    QCOMPARE(findDdMenuPath(shared, root, QStringLiteral("absent"), QString()), QList<QString>{QStringLiteral("absent")});
    // Column 0 is tried first at every layer, and from L58_0 all four last-layer menus are listed.
    // L59_0 to L59_2 fail, so the path runs L0_0 to L58_0, then L59_3 and deep_target.
    QList<QString> expected{root};
    for (int layer = 0; layer < kLayers - 1; ++layer)
        expected.append(nameOf(layer, 0));
    expected << nameOf(kLayers - 1, kWidth - 1) << QStringLiteral("deep_target");
    QCOMPARE(findDdMenuPath(shared, root, QStringLiteral("deep_target"), QString()), expected);

    // Every layer menu leads back to the hub, and only the hub lists its target: each layer
    // menu fails for as long as the hub is on the path, and is searched once.
    const DdCatalog hub = layered(Back::Hub);
    // All 240 layer menus are tried before hub_target. Each fails because it links back to the
    // hub, so the answer stays three names long.
    QCOMPARE(findDdMenuPath(hub, root, QStringLiteral("hub_target"), QString()),
             (QList<QString>{root, QStringLiteral("hub"), QStringLiteral("hub_target")}));

    // Links back up make the menus a grid of cycles; a menu no path can reach is still answered at once.
    const DdCatalog cyclic = layered(Back::ParentLayer);
    QCOMPARE(findDdMenuPath(cyclic, root, QStringLiteral("absent"), QString()), QList<QString>{QStringLiteral("absent")});
    // root is the first item L59_0 lists, so the search succeeds on its first step despite the
    // cycles.
    QCOMPARE(findDdMenuPath(cyclic, nameOf(kLayers - 1, 0), root, QString()), (QList<QString>{nameOf(kLayers - 1, 0), root}));
}

// No application object is created; these tests need no event loop.
QTEST_APPLESS_MAIN(TestDdMenuPath)
#include "tst_ddmenupath.moc"
