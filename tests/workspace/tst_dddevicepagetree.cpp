// How the DD device page's tree lays out its rows and columns: measured text sizes that follow the
// font, titles and cells painted whole, branch chevrons clear of the names.
#include "fluentqt/widgets/treeitemdelegate.h"
#include "tests/fluentqt/widgetpaintcheck.h"
#include "tests/workspace/dddevicepagetestaccess.h"
#include "tests/workspace/dddevicepagetestfixture.h"
#include "workspace/commandnamedelegate.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTreeWidgetItemIterator>
#include <QtTest>

using Access = DdDevicePageTestAccess;

namespace {

// Lays out the first column as the page's delegate does, but paints only the row background.
class BareNameDelegate : public CommandNameDelegate
{
public:
    using CommandNameDelegate::CommandNameDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        FluentQt::TreeItemDelegate::paint(painter, option, index);
    }
};

} // namespace

class TestDdDevicePageTree : public QObject, private DdDevicePageTestFixture
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(writeTestSet()); }

    // The text columns remember measured sizes: rows and columns must still come out as the
    // tree's own delegate lays them out, also after the font changes without a rebuild.
    void textColumnSizesFollowTheFont()
    {
        DdDevicePage page(m_work.filePath(QStringLiteral("set")), nullptr);
        showPage(page);
        QTreeWidget *tree = Access::tree(page);
        QAbstractItemDelegate *cached = tree->itemDelegateForColumn(1);
        // Owned by the tree, which may still ask it when a comparison fails.
        auto *reference = new FluentQt::TreeItemDelegate(tree);
        auto geometry = [tree](QAbstractItemDelegate *delegate) {
            for (int column = 1; column < 5; ++column)
                tree->setItemDelegateForColumn(column, delegate);
            tree->doItemsLayout();
            QList<QRect> rects;
            for (int column = 1; column < 5; ++column)
                rects.append(QRect(0, 0, static_cast<QAbstractItemView *>(tree)->sizeHintForColumn(column), 0));
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                rects.append(tree->visualItemRect(*it));
            return rects;
        };
        const QList<QRect> before = geometry(cached);
        QVERIFY(before.size() > 8);
        QCOMPARE(geometry(reference), before);

        QFont larger = tree->font();
        larger.setPointSizeF(larger.pointSizeF() * 2);
        tree->setFont(larger);
        const QList<QRect> after = geometry(cached);
        QVERIFY(after != before);
        QCOMPARE(geometry(reference), after);
        geometry(cached);
    }

    void treeColumnsShowTitlesWhole_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("column");
        const char *const titles[] = {"name", "cmd", "direction", "state", "send"};
        // At 760 the first column is held at its title and the tree scrolls sideways.
        for (const int width : {1200, 760}) {
            for (int column = 0; column < 5; ++column)
                QTest::addRow("%d %s", width, titles[column]) << width << column;
        }
    }
    // Every title of the tree is painted whole, padding and border of its section included, and
    // so are the cells of the columns sized to their contents; the first column fills the rest.
    void treeColumnsShowTitlesWhole()
    {
        QFETCH(int, width);
        QFETCH(int, column);
        DdDevicePage page(m_work.filePath(QStringLiteral("set")), nullptr);
        page.resize(width, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QTreeWidget *tree = Access::tree(page);
        QHeaderView *header = tree->header();
        const auto others = [header] {
            int sum = 0;
            for (int section = 1; section < 5; ++section)
                sum += header->sectionSize(section);
            return sum;
        };
        // A wide tree is filled exactly; a narrow one is wider than its viewport.
        if (width == 1200)
            QTRY_COMPARE(header->sectionSize(0) + others(), tree->viewport()->width());
        else
            QTRY_VERIFY(header->sectionSize(0) + others() > tree->viewport()->width());
        // No selected row fills the cells; a narrow tree is scrolled to the column.
        tree->clearSelection();
        tree->horizontalScrollBar()->setValue(header->sectionPosition(column));
        QList<QWidget *> surfaces = {header};
        // The names elide on purpose in a narrow first column.
        if (column != 0)
            surfaces.append(tree->viewport());
        const WidgetPaintCheck::ColumnInk ink = WidgetPaintCheck::columnInk(header, column, surfaces);
        QVERIFY(ink.laidOut.value(0) > 0);
        QCOMPARE(ink.laidOut, ink.widened);
    }

    // The branch chevron of a menu row ends left of the row's name.
    void chevronsLeaveTheNamesFree()
    {
        DdDevicePage page(m_work.filePath(QStringLiteral("set")), nullptr);
        showPage(page);
        QTreeWidget *tree = Access::tree(page);
        QTreeWidgetItem *root = tree->topLevelItem(0);
        QVERIFY(root && root->childCount() > 0 && root->isExpanded());
        QTreeWidgetItem *menu = root->child(0);
        QVERIFY(menu->childCount() > 0);
        tree->clearSelection();
        const QRect row = tree->visualItemRect(menu);
        const int firstColumnEnd = tree->header()->sectionSize(0);

        const QImage named = WidgetPaintCheck::renderOn(tree->viewport(), Qt::white);
        // The same rows without their names: the first column's delegate paints only its base.
        QAbstractItemDelegate *nameDelegate = tree->itemDelegateForColumn(0);
        auto *bareDelegate = new BareNameDelegate(tree);
        tree->setItemDelegateForColumn(0, bareDelegate);
        const QImage bare = WidgetPaintCheck::renderOn(tree->viewport(), Qt::white);
        tree->setItemDelegateForColumn(0, nameDelegate);

        int chevronEnd = -1;
        int textStart = -1;
        for (int x = 0; x < firstColumnEnd; ++x) {
            for (int y = row.top(); y <= row.bottom(); ++y) {
                if (bare.pixelColor(x, y).lightness() < 160)
                    chevronEnd = x;
                if (textStart < 0 && named.pixelColor(x, y) != bare.pixelColor(x, y))
                    textStart = x;
            }
        }
        QVERIFY(chevronEnd > row.left() - tree->indentation());
        QVERIFY(textStart > 0);
        QVERIFY2(chevronEnd + 2 < textStart, qPrintable(QStringLiteral("chevron ends at %1, text starts at %2")
                                                            .arg(chevronEnd)
                                                            .arg(textStart)));
    }
};

QTEST_MAIN(TestDdDevicePageTree)
#include "tst_dddevicepagetree.moc"
