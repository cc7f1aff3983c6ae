/*
 * Tests grid placement of menu items. parseGridPosition reads a code made of one row character, a
 * point and one hexadecimal column digit into numbers. DdCatalog::menuGridVariables turns a named
 * menu's items into cells, each placed by the layout code of the object it references. Menus and
 * objects go into the catalog through DdCatalogTestAccess, and describe flattens cells to
 * "row,column [code] name" so a whole result compares at once.
 */
#include "dd/ddcatalog.h"
#include "dd/ddmenugridlayout.h"
#include "tests/dd/ddcatalogtestaccess.h"

#include <QtTest>

using Access = DdCatalogTestAccess;

class TestDdMenuGridLayout : public QObject
{
    Q_OBJECT

private slots:
    void positions_data();
    void positions();
    void cellsOfMenu();
    void sourceSelectsMenuAndObjects();
    void menuIndexDecidesWithoutSource();

private:
    static DdMenu menu(const QString &name, const QString &source, const QList<DdMenuItem> &items)
    {
        DdMenu m;
        m.name = name;
        m.source = source;
        m.items = items;
        return m;
    }
    // Every object gets the same Chinese label and units, plus an English label built from its
    // name, so a cell shows which object its text came from.
    static DdObject object(const QString &name, const QString &source, const QString &display, const QString &edit = {})
    {
        DdObject o;
        o.name = name;
        o.source = source;
        o.displayLayoutCode = display;
        o.editLayoutCode = edit;
        o.labelEn = name + QStringLiteral(" label");
        o.labelZh = QStringLiteral("标签");
        o.unitsText = QStringLiteral("kPa");
        return o;
    }
    static QStringList describe(const QList<DdGridCell> &cells)
    {
        QStringList out;
        for (const DdGridCell &c : cells)
            out << QStringLiteral("%1,%2 [%3] %4").arg(c.row).arg(c.column).arg(c.positionCode, c.name);
        return out;
    }
};

void TestDdMenuGridLayout::positions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");

    // Blanks around the code are trimmed. Row letters count from 10 in any case, so "z" gives 35.
    // A column is one hexadecimal digit, and anything else fails with -1 left in both outputs.
    QTest::newRow("blanks around") << " 1.f " << true << 1 << 15;
    QTest::newRow("lower a") << "a.0" << true << 10 << 0;
    QTest::newRow("upper A") << "A.9" << true << 10 << 9;
    QTest::newRow("lower z") << "z.A" << true << 35 << 10;
    QTest::newRow("upper Z") << "Z.b" << true << 35 << 11;
    QTest::newRow("column g") << "1.g" << false << -1 << -1;
    QTest::newRow("two row characters") << "10.1" << false << -1 << -1;
    QTest::newRow("second point") << "1.2." << false << -1 << -1;
    QTest::newRow("empty") << "" << false << -1 << -1;
    QTest::newRow("full-width digit") << QStringLiteral("１.1") << false << -1 << -1;
}

void TestDdMenuGridLayout::positions()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, row);
    QFETCH(int, column);
    int r = -1;
    int c = -1;
    QCOMPARE(parseGridPosition(text, &r, &c), ok);
    QCOMPARE(r, row);
    QCOMPARE(c, column);
    // Null output pointers are allowed and give the same result.
    QCOMPARE(parseGridPosition(text, nullptr, nullptr), ok);
}

void TestDdMenuGridLayout::cellsOfMenu()
{
    DdCatalog catalog;
    Access::menus(catalog) = {menu("grid_menu", "01/03",
                                   {{"variable", 1, "zeta"}, {"variable", 2, "alpha"}, {"collection", 3, "dyn"},
                                    {"menu", 4, "sub"}, {"method", 5, "trim"}, {"command", 6, "cmd"},
                                    {"array", 7, "table"}, {"edit-display", 8, "ed"}, {"variable", 9, "edit_only"},
                                    {"variable", 10, "not_code"}, {"variable", 11, "missing"}, {"Variable", 12, "case"}})};
    Access::objects(catalog) = {object("zeta", "01/03", "1.2"),       object("alpha", "01/03", " 1.2 "),
                                object("dyn", "01/03", "0.F"),        object("sub", "01/03", "0.0"),
                                object("trim", "01/03", "0.0"),       object("cmd", "01/03", "0.0"),
                                object("table", "01/03", "0.0"),      object("ed", "01/03", "0.0"),
                                object("edit_only", "01/03", "", "a.3"), object("not_code", "01/03", "x", "2.2"),
                                object("case", "01/03", "0.0")};

    // Only the "variable" and "collection" kinds are kept, and kind is compared case-sensitively.
    // An empty display code falls back to the edit code, but an invalid one such as "x" does not.
    // Items without an object drop out, and "0001/0003" matches the "01/03" source.
    const QList<DdGridCell> cells = catalog.menuGridVariables(QStringLiteral("grid_menu"), QStringLiteral("0001/0003"));
    // Cells are ordered by row and column; on the same position "alpha" comes before "zeta",
    // though the menu lists zeta first.
    QCOMPARE(describe(cells), QStringList({"0,15 [0.F] dyn", "1,2 [ 1.2 ] alpha", "1,2 [1.2] zeta", "10,3 [a.3] edit_only"}));
    QCOMPARE(cells.first().labelEn, QStringLiteral("dyn label"));
    QCOMPARE(cells.first().labelZh, QStringLiteral("标签"));
    QCOMPARE(cells.first().unitsText, QStringLiteral("kPa"));

    // Menu names match case-sensitively, and an empty catalog gives no cells.
    QVERIFY(catalog.menuGridVariables(QStringLiteral("GRID_MENU"), QString()).isEmpty());
    QVERIFY(DdCatalog().menuGridVariables(QStringLiteral("grid_menu"), QString()).isEmpty());
}

void TestDdMenuGridLayout::sourceSelectsMenuAndObjects()
{
    DdCatalog catalog;
    Access::menus(catalog) = {menu("m", "01/03", {{"variable", 1, "pv"}}), menu("only_other", "02/03", {{"variable", 1, "pv"}})};
    Access::objects(catalog) = {object("pv", "02/03", "2.2"), object("pv", "01/03", "1.1")};
    // The object of the menu's source is used even when a same-named object of another source
    // comes first.
    QCOMPARE(describe(catalog.menuGridVariables("m", "01/03")), QStringList{"1,1 [1.1] pv"});
    // A menu of another source is not found.
    QVERIFY(catalog.menuGridVariables("only_other", "01/03").isEmpty());
    QCOMPARE(describe(catalog.menuGridVariables("only_other", "02/03")), QStringList{"2,2 [2.2] pv"});
}

void TestDdMenuGridLayout::menuIndexDecidesWithoutSource()
{
    DdCatalog catalog;
    Access::menus(catalog) = {menu("m", "01/03", {{"variable", 1, "pv"}}), menu("m", "01/04", {{"variable", 2, "sv"}})};
    // menuIndex selects the second "m" menu (01/04), so only its item sv is listed, placed by the
    // 01/04 object.
    Access::menuIndex(catalog).insert("m", 1);
    // Without a source the object of the preferred revision is used.
    Access::objects(catalog) = {object("sv", "01/03", "3.3"), object("sv", "01/04", "4.4"), object("pv", "01/03", "1.1")};
    QCOMPARE(describe(catalog.menuGridVariables("m", QString())), QStringList{"4,4 [4.4] sv"});
}

QTEST_GUILESS_MAIN(TestDdMenuGridLayout)
#include "tst_ddmenugridlayout.moc"
