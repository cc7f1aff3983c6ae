/*
 * Exercises the item views and their delegates: TableView and TableWidget with TableItemDelegate,
 * ListWidget with ListItemDelegate, and TreeWidget with TreeItemDelegate. Most tests build a
 * TableFixture and drive it with synthetic mouse events, key events or emitted signals. They then
 * read the delegate's row state (pressed, hover, selected), or they render and inspect single
 * pixels. init sets the light theme before each test, and tests that switch themes set Light again
 * at their end. saveSnapshot writes images only when the snapshot directory variable is set, so no
 * pixel check depends on it.
 */
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/itemviewtooltipdelegate.h"
#include "fluentqt/widgets/lineedit.h"
#include "fluentqt/widgets/listitemdelegate.h"
#include "fluentqt/widgets/listview.h"
#include "fluentqt/widgets/listwidget.h"
#include "fluentqt/widgets/tableitemdelegate.h"
#include "fluentqt/widgets/tableview.h"
#include "fluentqt/widgets/tablewidget.h"
#include "fluentqt/widgets/treeitemdelegate.h"
#include "fluentqt/widgets/treeview.h"
#include "fluentqt/widgets/tooltip.h"
#include "fluentqt/widgets/treewidget.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QtTest>

using namespace FluentQt;

namespace {

// The views have no background of their own: the snapshot lays them on the window colour of the theme.
void saveSnapshot(QWidget *widget, const QString &name)
{
    // An empty or unset variable turns snapshots off and leaves the test's outcome unchanged.
    const QString dir = qEnvironmentVariable("VELMORIX_SNAPSHOT_DIR");
    if (dir.isEmpty())
        return;
    const bool dark = ThemeManager::instance()->effectiveTheme() == Theme::Dark;
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    // Dark fills grey 32 and light fills grey 243 before rendering, so translucent parts of the
    // view blend over that ground rather than over transparency.
    image.fill(dark ? QColor(32, 32, 32) : QColor(243, 243, 243));
    widget->render(&image);
    image.save(dir + QLatin1Char('/') + name);
}

// A shown three-column table with five rows.
struct TableFixture
{
    // Each cell's text is "row-column", so row 1 column 0 reads "1-0", the text that
    // cellEditorIsFluentLineEdit expects in its editor.
    TableFixture()
    {
        table.setColumnCount(3);
        table.setRowCount(5);
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 3; ++c)
                table.setItem(r, c, new QTableWidgetItem(QStringLiteral("%1-%2").arg(r).arg(c)));
        table.resize(420, 260);
        // Showing the table lays it out; visualRect, and so cellCentre, then give the on-screen
        // cell positions that the mouse tests press at.
        table.show();
    }
    QPoint cellCentre(int row, int column) const
    {
        // Viewport coordinates, the same space that QTest mouse events sent to table.viewport()
        // use.
        return table.visualRect(table.model()->index(row, column)).center();
    }
    TableWidget table;
};

// The delegate's background shape for one cell, painted in black on a clear image.
QImage backgroundShape(TableItemDelegate *delegate, const QModelIndex &index, const QRect &rect, QSize size)
{
    // Premultiplied ARGB filled transparent, so each pixel's alpha tells whether the shape covered
    // it: 0 outside, 255 fully inside, and a value between on an antialiased edge.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // No pen and a solid black brush; callers read alpha only, never colour.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    QStyleOptionViewItem option;
    // Only rect is set, so any difference in shape between columns comes from the index alone.
    option.rect = rect;
    delegate->drawBackground(&painter, option, index);
    return image;
}

} // namespace

class TestItemViews : public QObject
{
    Q_OBJECT

private slots:
    // Each test starts in the light theme, whatever the previous test left.
    void init() { ThemeManager::instance()->setTheme(Theme::Light); }

    void setUps()
    {
        TableView table;
        // The fqw property carries the style name and styleSourceOf gives the style source id;
        // each view class below checks its own name.
        QCOMPARE(table.property("fqw").toString(), QStringLiteral("TableView"));
        QCOMPARE(styleSourceOf(&table), int(StyleSourceId::TableView));
        QVERIFY(!table.showGrid());
        QVERIFY(table.alternatingRowColors());
        QCOMPARE(table.selectionBehavior(), QAbstractItemView::SelectRows);
        // Rows default to 38 px high through the vertical header's section size.
        QCOMPARE(table.verticalHeader()->defaultSectionSize(), 38);
        QVERIFY(table.scrollDelagate());
        // The smooth scroll delegate is reachable both through the accessor and as a dynamic
        // property of the view.
        QVERIFY(table.property("scrollDelagate").value<SmoothScrollDelegate *>());
        // The tooltip delegate is parented to the view, so it lives as long as the table.
        QCOMPARE(table.delegate()->tooltipDelegate()->parent(), &table);
        // The view installs the same TableItemDelegate that delegate() returns as its item
        // delegate.
        QCOMPARE(table.itemDelegate(), table.delegate());

        ListWidget list;
        QCOMPARE(list.property("fqw").toString(), QStringLiteral("ListWidget"));
        QVERIFY(list.property("scrollDelegate").value<SmoothScrollDelegate *>());
        QVERIFY(!list.alternatingRowColors());
        // Lists differ from tables: no alternating rows, and single selection.
        QCOMPARE(list.selectionMode(), QAbstractItemView::SingleSelection);
        QVERIFY(qobject_cast<ListItemDelegate *>(list.itemDelegate()));

        TreeWidget tree;
        QCOMPARE(tree.property("fqw").toString(), QStringLiteral("TreeWidget"));
        QCOMPARE(tree.iconSize(), QSize(16, 16));
        QVERIFY(tree.header()->stretchLastSection());
        QCOMPARE(tree.header()->defaultAlignment(), Qt::Alignment(Qt::AlignCenter));
        QVERIFY(qobject_cast<TreeItemDelegate *>(tree.itemDelegate()));
        // These are temporaries, so only the style name of each remaining class is checked.
        QCOMPARE(ListView().property("fqw").toString(), QStringLiteral("ListView"));
        QCOMPARE(TableWidget().property("fqw").toString(), QStringLiteral("TableWidget"));
        QCOMPARE(TreeView().property("fqw").toString(), QStringLiteral("TreeView"));
    }

    void rowBackgroundAlphas_data()
    {
        // Each row gives a theme and a row (row 0 gets the alternating colour, row 1 does not). It
        // also gives state letters (s selected, h hovered, p pressed) and the expected overlay
        // alpha.
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("alpha");
        QTest::newRow("plain") << false << 1 << "" << 0;
        QTest::newRow("alternate") << false << 0 << "" << 5;
        QTest::newRow("hovered") << false << 1 << "h" << 12;
        QTest::newRow("pressed") << false << 1 << "p" << 6;
        QTest::newRow("pressed dark") << true << 1 << "p" << 9;
        QTest::newRow("selected") << false << 1 << "s" << 17;
        QTest::newRow("selected alternate") << false << 0 << "s" << 17;
        QTest::newRow("selected hovered") << false << 1 << "sh" << 25;
        QTest::newRow("selected pressed") << false << 1 << "sp" << 9;
        QTest::newRow("selected pressed dark") << true << 1 << "sp" << 15;
        // With both pressed and hovered set, the pressed value 6 is expected, not the hovered 12.
        QTest::newRow("pressed wins over hovered") << false << 1 << "ph" << 6;
    }

    void rowBackgroundAlphas()
    {
        QFETCH(bool, dark);
        QFETCH(int, row);
        QFETCH(QString, state);
        QFETCH(int, alpha);
        TableFixture f;
        TableItemDelegate *delegate = f.table.delegate();
        // States are set straight on the delegate, without mouse events, so only the painting is
        // under test.
        if (state.contains(QLatin1Char('s')))
            delegate->setSelectedRows({f.table.model()->index(row, 0)});
        if (state.contains(QLatin1Char('h')))
            delegate->setHoverRow(row);
        if (state.contains(QLatin1Char('p')))
            delegate->setPressedRow(row);
        ThemeManager::instance()->setTheme(dark ? Theme::Dark : Theme::Light);

        // A middle cell is a plain rectangle; paint it over an opaque background away from its text.
        QImage image(100, 30, QImage::Format_ARGB32_Premultiplied);
        const QColor background = dark ? QColor(Qt::black) : QColor(Qt::white);
        image.fill(background);
        {
            QPainter painter(&image);
            QStyleOptionViewItem option;
            option.rect = QRect(0, 0, 100, 30);
            option.widget = &f.table;
            // Column 1 is a middle cell, so its background is a plain rectangle at the sampled
            // point x 95.
            delegate->paint(&painter, option, f.table.model()->index(row, 1));
        }
        // The expected grey equals a black layer of that alpha over white, or a white one over
        // black in dark. For example, light hovered with 12 gives 255 - 12 = 243, and dark pressed
        // with 9 gives 9.
        const int v = dark ? alpha : 255 - alpha;
        QCOMPARE(image.pixelColor(95, 15), QColor(v, v, v));
        // The margin of 2 px at the top stays clear.
        QCOMPARE(image.pixelColor(95, 0), background);
        // Restores light for the next data row and the next test.
        ThemeManager::instance()->setTheme(Theme::Light);
    }

    void checkBoxIconsPerTheme()
    {
        QStandardItemModel model(1, 1);
        // A partially checked cell, drawn directly through drawCheckBox in both themes.
        model.setData(model.index(0, 0), Qt::PartiallyChecked, Qt::CheckStateRole);
        TableItemDelegate delegate;
        for (const bool dark : {false, true}) {
            ThemeManager::instance()->setTheme(dark ? Theme::Dark : Theme::Light);
            QImage image(60, 30, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            QStyleOptionViewItem option;
            option.rect = QRect(0, 0, 60, 30);
            delegate.drawCheckBox(&painter, option, model.index(0, 0));
            // The painter ends before pixels are read, so all drawing has reached the image.
            painter.end();
            // The box (15, 5, 19, 19) is filled with the accent; its centre holds the icon's bar.
            const QColor accent = ThemeManager::instance()->accentColor();
            // (17, 14) lies inside the 19 px box that starts at x 15, but off its centre, so it
            // shows the accent fill. The centre is at 15 + 9 = 24 across and 5 + 9 = 14 down,
            // where the mark is sampled.
            QCOMPARE(image.pixelColor(17, 14).rgb(), accent.rgb());
            const QColor mark = image.pixelColor(24, 14);
            // The mark is light on the accent in the light theme and dark in the dark theme.
            QVERIFY(dark ? mark.lightness() < 60 : mark.lightness() > 200);
        }
        ThemeManager::instance()->setTheme(Theme::Light);
    }

    void treeIndicatorFollowsHorizontalScroll()
    {
        TreeWidget tree;
        tree.setColumnCount(1);
        tree.header()->setStretchLastSection(false);
        // A 900 px section in a 300 px view, with stretching off, makes the content scroll
        // horizontally.
        tree.header()->resizeSection(0, 900);
        auto *item = new QTreeWidgetItem(&tree, QStringList{QStringLiteral("条目")});
        tree.resize(300, 200);
        tree.show();
        tree.setCurrentItem(item);
        item->setSelected(true);
        const QRgb accent = ThemeManager::instance()->accentColor().rgb();
        // Renders the viewport over white and reads x 5 on the item's middle line, where the
        // selection bar is drawn.
        auto barPixel = [&] {
            QImage image(tree.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            tree.viewport()->render(&image);
            return image.pixelColor(5, tree.visualItemRect(item).center().y()).rgb();
        };
        QCOMPARE(barPixel(), accent);
        QVERIFY(tree.horizontalScrollBar()->maximum() > 0);
        tree.horizontalScrollBar()->setValue(20);
        // After a 20 px scroll the bar has moved with the content, so x 5 no longer shows the
        // accent.
        QVERIFY(barPixel() != accent);
    }

    void borders()
    {
        // The viewport's place shows the margins, which the scroll area keeps to itself.
        ListWidget list;
        list.resize(200, 200);
        // Shown, so that the viewport has its laid-out place.
        list.show();
        // Viewport geometry without a border; it is the baseline for both border states.
        const QRect narrow = list.viewport()->geometry();
        list.setBorderVisible(true);
        QVERIFY(list.isBorderVisible());
        // A visible border on a list moves the viewport's top down by 1 px and its bottom up by 1
        // px; turning it off restores the geometry exactly.
        QCOMPARE(list.viewport()->geometry(), narrow.adjusted(0, 1, 0, -1));
        list.setBorderVisible(false);
        QCOMPARE(list.viewport()->geometry(), narrow);

        TableWidget table;
        table.resize(200, 200);
        table.show();
        const QRect tableViewport = table.viewport()->geometry();
        table.setBorderVisible(true);
        QCOMPARE(table.property("borderVisible").toBool(), true);
        // On a table the border leaves the viewport's geometry alone.
        QCOMPARE(table.viewport()->geometry(), tableViewport);
        table.setBorderRadius(8);
        // A radius is stored as a per-theme style sheet fragment in the fqw-light-qss and
        // fqw-dark-qss properties, naming the Qt base class of the view.
        QCOMPARE(table.property("fqw-light-qss").toString(), QStringLiteral("QTableView { border-radius: 8px; }"));
        TreeWidget tree;
        tree.setBorderRadius(7);
        QCOMPARE(tree.property("fqw-dark-qss").toString(), QStringLiteral("QTreeView { border-radius: 7px; }"));
    }

    void tableBackgroundShapes()
    {
        QStandardItemModel model(1, 3);
        QStandardItemModel single(1, 1);
        TableItemDelegate delegate;
        // A single-column row is both first and last; it is drawn in a 110 px image so that any
        // overhang to the right would show.
        const QImage first = backgroundShape(&delegate, single.index(0, 0), QRect(0, 0, 100, 30), QSize(110, 30));
        // Clear at x 3 and x 97 but solid at x 10: the shape is inset from both ends of its 0 to
        // 100 rect, and the corner at (5, 0) is only partly covered.
        QCOMPARE(first.pixelColor(3, 15).alpha(), 0);
        QCOMPARE(first.pixelColor(10, 15).alpha(), 255);
        QCOMPARE(first.pixelColor(97, 15).alpha(), 0);
        QVERIFY(first.pixelColor(5, 0).alpha() < 255); // rounded corner

        // A middle cell spanning x 100 to 199 reaches one pixel beyond each side: solid at 99 and
        // 200 from the top row to the bottom, and clear at 98.
        const QImage middle = backgroundShape(&delegate, model.index(0, 1), QRect(100, 0, 100, 30), QSize(220, 30));
        QCOMPARE(middle.pixelColor(99, 0).alpha(), 255);
        QCOMPARE(middle.pixelColor(200, 29).alpha(), 255);
        QCOMPARE(middle.pixelColor(98, 15).alpha(), 0);

        // The last column reaches further left, solid at 96, and stops short of its right end,
        // clear at 197.
        const QImage last = backgroundShape(&delegate, model.index(0, 2), QRect(100, 0, 100, 30), QSize(220, 30));
        QCOMPARE(last.pixelColor(96, 15).alpha(), 255);
        QCOMPARE(last.pixelColor(197, 15).alpha(), 0);
    }

    void rightClickWithoutSelecting()
    {
        TableFixture f;
        TableItemDelegate *delegate = f.table.delegate();
        // A right press marks row 2 as pressed without changing the selection.
        QTest::mousePress(f.table.viewport(), Qt::RightButton, {}, f.cellCentre(2, 1));
        QCOMPARE(delegate->pressedRow(), 2);
        QVERIFY(f.table.selectionModel()->selectedIndexes().isEmpty());
        QTest::mouseRelease(f.table.viewport(), Qt::RightButton, {}, f.cellCentre(2, 1));
        QCOMPARE(delegate->pressedRow(), -1);

        // With this set, a right-click also selects the row, and the delegate's selected rows
        // follow.
        f.table.setSelectRightClickedRow(true);
        QTest::mousePress(f.table.viewport(), Qt::RightButton, {}, f.cellCentre(3, 1));
        QTest::mouseRelease(f.table.viewport(), Qt::RightButton, {}, f.cellCentre(3, 1));
        QCOMPARE(delegate->selectedRows(), QSet<int>{3});
    }

    void pressedRowEndsOnSelection()
    {
        TableFixture f;
        TableItemDelegate *delegate = f.table.delegate();
        // Qt selects the row before it reports the press: the row looks pressed while held.
        QTest::mousePress(f.table.viewport(), Qt::LeftButton, {}, f.cellCentre(1, 0));
        QCOMPARE(delegate->selectedRows(), QSet<int>{1});
        QCOMPARE(delegate->pressedRow(), 1);
        QTest::mouseRelease(f.table.viewport(), Qt::LeftButton, {}, f.cellCentre(1, 0));
        // Release ends the pressed look while the selection stays.
        QCOMPARE(delegate->pressedRow(), -1);

        // The same again on the row that is already selected.
        QTest::mousePress(f.table.viewport(), Qt::LeftButton, {}, f.cellCentre(1, 1));
        QCOMPARE(delegate->pressedRow(), 1);
        QTest::mouseRelease(f.table.viewport(), Qt::LeftButton, {}, f.cellCentre(1, 1));
        QCOMPARE(delegate->pressedRow(), -1);
        // Pressing the selected row again keeps it the only selected row.
        QCOMPARE(delegate->selectedRows(), QSet<int>{1});

        // Keys move the selection and the delegate follows.
        QTest::keyClick(&f.table, Qt::Key_Down);
        // A selection moved by key still reaches the delegate: Down from row 1 gives row 2.
        QCOMPARE(delegate->selectedRows(), QSet<int>{2});

        f.table.setSelectionMode(QAbstractItemView::NoSelection);
        QTest::mousePress(f.table.viewport(), Qt::LeftButton, {}, f.cellCentre(4, 0));
        // With NoSelection, a press marks no pressed row.
        QCOMPARE(delegate->pressedRow(), -1);
        QTest::mouseRelease(f.table.viewport(), Qt::LeftButton, {}, f.cellCentre(4, 0));
    }

    void hoverAndLeave()
    {
        TableFixture f;
        // The entered signal is emitted directly rather than by moving the mouse; the delegate
        // takes row 3 from its index.
        emit f.table.entered(f.table.model()->index(3, 0));
        QCOMPARE(f.table.delegate()->hoverRow(), 3);
        QEvent leave(QEvent::Leave);
        // A Leave event on the view clears the hover row to -1.
        QApplication::sendEvent(&f.table, &leave);
        QCOMPARE(f.table.delegate()->hoverRow(), -1);
    }

    void verticalHeaderSelectsRow()
    {
        TableFixture f;
        // A clicked signal from vertical header section 4 selects that whole row in the delegate.
        emit f.table.verticalHeader()->sectionClicked(4);
        QCOMPARE(f.table.delegate()->selectedRows(), QSet<int>{4});
    }

    void cellEditorIsFluentLineEdit()
    {
        TableFixture f;
        const QModelIndex index = f.table.model()->index(1, 0);
        // Starts editing; the editor becomes a child of the viewport, which is where findChild
        // looks.
        f.table.edit(index);
        auto *editor = f.table.viewport()->findChild<LineEdit *>();
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("1-0"));
        QCOMPARE(editor->property("transparent").toBool(), false);
        QVERIFY(editor->isClearButtonEnabled());
        const QRect cell = f.table.visualRect(index);
        // The editor sits at least 8 px from the viewport's left and is 8 px narrower than the
        // cell; for column 0 at x 0 it starts at x 8.
        QCOMPARE(editor->x(), qMax(8, cell.x()));
        QCOMPARE(editor->width(), cell.width() - 8);
        editor->setText(QStringLiteral("变送器"));
        QTest::keyClick(editor, Qt::Key_Return);
        // The view commits the editor's text from a queued call.
        QTRY_COMPARE(f.table.item(1, 0)->text(), QStringLiteral("变送器"));
    }

    void sizeHintAndStyleOption()
    {
        QStandardItemModel model(1, 1);
        model.setData(model.index(0, 0), QStringLiteral("x"));
        TableItemDelegate delegate;
        QStyleOptionViewItem option;
        QStyledItemDelegate plain;
        // The delegate asks for 4 px more height than QStyledItemDelegate does for the same option
        // and index.
        QCOMPARE(delegate.sizeHint(option, model.index(0, 0)).height(),
                 plain.sizeHint(option, model.index(0, 0)).height() + 4);
    }

    void backgroundRoleFillsRow()
    {
        TableFixture f;
        f.table.item(0, 1)->setBackground(QColor(255, 0, 0));
        f.table.selectRow(0);
        const QImage image = f.table.viewport()->grab().toImage();
        // 8 px above the cell centre the pixel is still red: the item's own background is painted
        // there even with the row selected.
        QCOMPARE(image.pixelColor(f.cellCentre(0, 1).x(), f.cellCentre(0, 1).y() - 8), QColor(255, 0, 0));
    }

    void selectedRowIndicator()
    {
        TableFixture f;
        f.table.selectRow(2);
        const QRect cell = f.table.visualRect(f.table.model()->index(2, 0));
        const QImage image = f.table.viewport()->grab().toImage();
        // Column 0 of a selected row carries an accent bar at x 5 on the row's middle line.
        QCOMPARE(image.pixelColor(5, cell.center().y()).rgb(), ThemeManager::instance()->accentColor().rgb());
        // 3 px below the row's top the bar is absent, so the bar is shorter than the row.
        QVERIFY(image.pixelColor(5, cell.top() + 3).rgb() != ThemeManager::instance()->accentColor().rgb());
    }

    void checkBoxes()
    {
        TableFixture f;
        f.table.item(0, 0)->setCheckState(Qt::Checked);
        f.table.item(1, 0)->setCheckState(Qt::Unchecked);
        ThemeManager::instance()->setTheme(Theme::Dark);
        // Checked, unchecked and partially checked states are set, the last one while dark, and
        // they feed both snapshots.
        f.table.item(2, 0)->setCheckState(Qt::PartiallyChecked);
        saveSnapshot(&f.table, QStringLiteral("itemviews-table-dark.png"));
        ThemeManager::instance()->setTheme(Theme::Light);
        f.table.selectRow(3);
        saveSnapshot(&f.table, QStringLiteral("itemviews-table-light.png"));
    }

    void treeExpandZone()
    {
        TreeWidget tree;
        auto *root = new QTreeWidgetItem(&tree, QStringList{QStringLiteral("root")});
        new QTreeWidgetItem(root, QStringList{QStringLiteral("child")});
        tree.resize(300, 200);
        tree.show();
        const QRect rect = tree.visualItemRect(root);
        QVERIFY(!root->isExpanded());
        // x 25 and x 29 on the root's line toggle expansion without selecting; x 20 leaves the
        // root as it is.
        QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, QPoint(25, rect.center().y()));
        QVERIFY(root->isExpanded());
        QVERIFY(tree.selectedItems().isEmpty());
        QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, QPoint(20, rect.center().y()));
        QVERIFY(root->isExpanded());
        QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, QPoint(29, rect.center().y()));
        QVERIFY(!root->isExpanded());
        // Released before the click, so the click at x 120 starts with the button up.
        QTest::mouseRelease(tree.viewport(), Qt::LeftButton, {}, QPoint(29, rect.center().y()));
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, QPoint(120, rect.center().y()));
        // The click at x 120, on the text, selects the root.
        QCOMPARE(tree.selectedItems(), QList<QTreeWidgetItem *>{root});

        emit tree.entered(tree.model()->index(0, 0));
        // The tree delegate tracks hover by index rather than by row; entered sets it and Leave
        // clears it.
        QVERIFY(tree.delegate()->hoverIndex().isValid());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&tree, &leave);
        QVERIFY(!tree.delegate()->hoverIndex().isValid());
        saveSnapshot(&tree, QStringLiteral("itemviews-tree-light.png"));
        ThemeManager::instance()->setTheme(Theme::Dark);
        saveSnapshot(&tree, QStringLiteral("itemviews-tree-dark.png"));
        ThemeManager::instance()->setTheme(Theme::Light);
    }

    void listPressedLook()
    {
        ListWidget list;
        list.addItems({QStringLiteral("a"), QStringLiteral("b")});
        list.resize(200, 120);
        list.show();
        const QPoint second = list.visualItemRect(list.item(1)).center();
        // A middle-button press also marks the pressed row.
        QTest::mousePress(list.viewport(), Qt::MiddleButton, {}, second);
        QCOMPARE(list.delegate()->pressedRow(), 1);
        // Released away from the item, at (150, 110), and the pressed row still clears.
        QTest::mouseRelease(list.viewport(), Qt::MiddleButton, {}, QPoint(150, 110));
        QCOMPARE(list.delegate()->pressedRow(), -1);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, second);
        QCOMPARE(list.delegate()->selectedRows(), QSet<int>{1});
    }
};

// Runs TestItemViews under an application object, which the widget tests need.
QTEST_MAIN(TestItemViews)
#include "tst_itemviews.moc"
