/*
 * Tests FittingHeaderView, a header that installOn puts in place of a table's or tree's own
 * header. ViewFixture builds either a TableView over a QStandardItemModel or a TreeWidget,
 * installs the header and sizes every section to its contents. The data-driven slot compares the
 * title ink of each section as laid out against the same section widened, for every title in both
 * kinds of view. A second slot checks that installOn keeps the view's header settings, and how
 * titleWidth treats empty and out-of-range sections.
 */
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/fittingheaderview.h"
#include "fluentqt/widgets/tableview.h"
#include "fluentqt/widgets/treewidget.h"
#include "widgetpaintcheck.h"

#include <QStandardItemModel>
#include <QtTest>

#include <memory>

using namespace FluentQt;
using namespace WidgetPaintCheck;

namespace {

// Short and long titles in CJK and Latin script, so that clipped title text would show up in the
// pixels.
const QStringList kTitles = {QStringLiteral("事务"), QStringLiteral("CMD"), QStringLiteral("方向"),
                             QStringLiteral("名称（中文 / DD 原文）"), QStringLiteral("校验")};

// A table or a tree with the titles above one-character cells, every section sized to its
// contents, shown with its border as the application's views are.
struct ViewFixture
{
    explicit ViewFixture(bool tree)
    {
        if (tree) {
            auto *treeWidget = new TreeWidget;
            treeWidget->setColumnCount(int(kTitles.size()));
            treeWidget->setHeaderLabels(kTitles);
            auto *item = new QTreeWidgetItem(treeWidget);
            for (int column = 0; column < kTitles.size(); ++column)
                item->setText(column, QStringLiteral("1"));
            treeWidget->setBorderVisible(true);
            // installOn replaces the view's header and returns the new one, which the fixture
            // keeps for resizing.
            header = FittingHeaderView::installOn(treeWidget);
            view.reset(treeWidget);
        } else {
            auto *table = new TableView;
            model.setColumnCount(int(kTitles.size()));
            model.setHorizontalHeaderLabels(kTitles);
            // A single row whose first cell holds text; the other cells of that row stay empty.
            model.appendRow({new QStandardItem(QStringLiteral("1"))});
            table->setModel(&model);
            table->setBorderVisible(true);
            header = FittingHeaderView::installOn(table);
            view.reset(table);
        }
        // Without stretching, the last section keeps its content width like the others, instead of
        // filling the 900 px view.
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        view->resize(900, 200);
        view->show();
    }

    // Declared before view, so the view is destroyed first and never outlives the model it shows.
    QStandardItemModel model;
    std::unique_ptr<QAbstractItemView> view;
    FittingHeaderView *header = nullptr;
};

} // namespace

class TestFittingHeaderView : public QObject
{
    Q_OBJECT

private slots:
    void init() { ThemeManager::instance()->setTheme(Theme::Light); }

    // One row per view kind and title, ten rows in all.
    void titlesArePaintedWhole_data()
    {
        QTest::addColumn<bool>("tree");
        QTest::addColumn<int>("column");
        for (const bool tree : {false, true}) {
            for (int column = 0; column < kTitles.size(); ++column)
                QTest::addRow("%s %s", tree ? "tree" : "table", qPrintable(kTitles.at(column))) << tree << column;
        }
    }

    // A section sized to its contents, and one set to the title width, shows as many title pixels
    // as a wider one; one narrower than the bare title shows less of it.
    void titlesArePaintedWhole()
    {
        QFETCH(bool, tree);
        QFETCH(int, column);
        ViewFixture fixture(tree);
        QVERIFY(QTest::qWaitForWindowExposed(fixture.view.get()));
        FittingHeaderView *header = fixture.header;

        const ColumnInk contents = columnInk(header, column, {header});
        // Checks that some title ink was actually found before the two measures are compared.
        QVERIFY(contents.laidOut.value(0) > 0);
        QCOMPARE(contents.laidOut, contents.widened);

        // Interactive mode lets resizeSection take effect, since ResizeToContents would size the
        // section again.
        header->setSectionResizeMode(column, QHeaderView::Interactive);
        header->resizeSection(column, header->titleWidth(column));
        const ColumnInk title = columnInk(header, column, {header});
        QCOMPARE(title.laidOut, title.widened);
        // A minimum of 1 keeps the half-width resize from being clamped up to the default minimum.
        header->setMinimumSectionSize(1);
        // Half the bare text advance, for example 30 px for a title 60 px wide, must clip the
        // title.
        header->resizeSection(column, header->fontMetrics().horizontalAdvance(kTitles.at(column)) / 2);
        const ColumnInk cut = columnInk(header, column, {header});
        QVERIFY(cut.laidOut.value(0) < cut.widened.value(0));
    }

    // The replacement keeps what the library's views set on their headers.
    void installKeepsTheHeaderSettings()
    {
        TableView table;
        const Qt::Alignment tableAlignment = table.horizontalHeader()->defaultAlignment();
        FittingHeaderView *tableHeader = FittingHeaderView::installOn(&table);
        // The installed header replaces the table's own header and is parented to the table.
        QCOMPARE(table.horizontalHeader(), tableHeader);
        QCOMPARE(tableHeader->parent(), &table);
        QVERIFY(!tableHeader->highlightSections());
        QVERIFY(tableHeader->sectionsClickable());
        QCOMPARE(tableHeader->defaultAlignment(), tableAlignment);

        TreeWidget tree;
        FittingHeaderView *treeHeader = FittingHeaderView::installOn(&tree);
        QCOMPARE(tree.header(), treeHeader);
        QVERIFY(!treeHeader->highlightSections());
        QVERIFY(treeHeader->stretchLastSection());
        QVERIFY(treeHeader->sectionsMovable());
        // The tree's header keeps stretching, movable sections and centred titles.
        QCOMPARE(treeHeader->defaultAlignment(), Qt::AlignCenter);
        // An empty title needs no width of its own; a section out of range neither.
        tree.setHeaderLabels({QString(), QStringLiteral("CMD")});
        QCOMPARE(treeHeader->titleWidth(0), 0);
        QVERIFY(treeHeader->titleWidth(1) > treeHeader->fontMetrics().horizontalAdvance(QStringLiteral("CMD")));
        // Section 5 does not exist among the two labels, so its width is 0.
        QCOMPARE(treeHeader->titleWidth(5), 0);
    }
};

QTEST_MAIN(TestFittingHeaderView)
#include "tst_fittingheaderview.moc"
