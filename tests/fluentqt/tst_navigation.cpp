/*
 * Exercises the navigation widgets. Covered are single items and tree items, the indicator that
 * glides between selected rows, the panel with its compact, menu and expanded modes, the interface
 * that pairs panel items with stacked pages, and the vertical bar. Most tests build widgets off
 * screen and read sizes, signals and pixels drawn by renderOn onto a plain background. Tests that
 * need mouse input, running animations or window resizes show a PanelHost or an interface and poll
 * with QTRY_ macros bounded by VELMORIX_HANG_GUARD_MS. init restores the light theme and the fixed
 * accent before each test, so every pixel compared with accent means the same thing whatever ran
 * before.
 */
#include "fluentqt/foundation/acrylicbrush.h"
#include "fluentqt/foundation/fluenticon.h"
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/avatarwidget.h"
#include "fluentqt/widgets/scrollarea.h"
#include "fluentqt/window/navigationavatarwidget.h"
#include "fluentqt/window/navigationbar.h"
#include "fluentqt/window/navigationbarpushbutton.h"
#include "fluentqt/window/navigationindicator.h"
#include "fluentqt/window/navigationinterface.h"
#include "fluentqt/window/navigationitemheader.h"
#include "fluentqt/window/navigationpanel.h"
#include "fluentqt/window/navigationtoolbutton.h"
#include "fluentqt/window/navigationtreewidget.h"
#include "fluentqt/window/navigationusercard.h"
#include "fluentqt/window/popupanistackedwidget.h"
#include "widgetpaintcheck.h"

#include <QPropertyAnimation>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QAccessible>
#include <QtTest>

#include <functional>
#include <memory>

using namespace FluentQt;
using namespace WidgetPaintCheck;

// Lets a std::function factory be a QTest data column, which unselectableItemsIgnoreSelection_data
// needs so that each row builds a fresh item.
Q_DECLARE_METATYPE(std::function<FluentQt::NavigationWidget *()>)

namespace {

// The accent that init installs. Pixel checks compare selection marks and indicator colours
// against it.
const QColor accent(0, 159, 170);

// A window of a given width holding one panel, the way the navigation interface places it.
struct PanelHost
{
    // The window is always 600 tall and the panel is fixed to that height, so only the window
    // width changes how the panel behaves. With show false nothing is displayed and shown stays
    // false. Tests that need mouse events or animations pass true and check shown.
    explicit PanelHost(int width = 1200, bool show = false)
    {
        window.resize(width, 600);
        panel = new NavigationPanel(&window);
        panel->setFixedHeight(600);
        if (show) {
            window.show();
            shown = QTest::qWaitForWindowExposed(&window);
        }
    }

    QWidget window;
    NavigationPanel *panel = nullptr;
    bool shown = false;
};

QColor pixelOf(QWidget *widget, int x, int y)
{
    // Rendering onto white gives unpainted pixels a known colour, so pixelOf returns white
    // wherever the widget drew nothing.
    return renderOn(widget, Qt::white).pixelColor(x, y);
}

// Leftmost and rightmost column that holds a dark (text) pixel.
QPair<int, int> inkColumns(const QImage &image)
{
    // Both values stay -1 when the image holds no pixel with lightness below 128.
    int left = -1;
    int right = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y).lightness() < 128) {
                if (left < 0)
                    left = x;
                right = x;
                // Leaving the column at its first dark pixel counts each column once, and right
                // ends up at the last column that held any ink.
                break;
            }
    return {left, right};
}

} // namespace

class TestNavigation : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        ThemeManager::instance()->setTheme(Theme::Light);
        // A fixed accent makes colour comparisons independent of the platform's accent.
        ThemeManager::instance()->setAccentColor(accent);
    }

    // ---- items

    void itemSizesAndCursor()
    {
        NavigationWidget selectable(true);
        // A compact item is 40 by 36, and an uncompacted one widens to 312 while keeping its
        // height. The pointing-hand cursor marks only items that can be chosen.
        QCOMPARE(selectable.size(), QSize(40, 36));
        QCOMPARE(selectable.cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(selectable.testAttribute(Qt::WA_Hover));
        selectable.setCompacted(false);
        QCOMPARE(selectable.size(), QSize(312, 36));
        QCOMPARE(NavigationWidget(false).cursor().shape(), Qt::ArrowCursor);

        NavigationTreeWidget tree(QIcon(), QStringLiteral("t"), false);
        QCOMPARE(tree.cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(tree.size(), QSize(40, 36));
        NavigationToolButton tool{QIcon()};
        tool.setCompacted(false);
        // A tool button keeps its 40-pixel width even when it is not compacted.
        QCOMPARE(tool.size(), QSize(40, 36));
    }

    void unselectableItemsIgnoreSelection_data()
    {
        // Each row builds an item that cannot be selected: a tool button, a header, a plain item
        // created with false, and a tree item created with false.
        QTest::addColumn<std::function<NavigationWidget *()>>("make");
        QTest::newRow("tool button") << std::function<NavigationWidget *()>([] { return new NavigationToolButton(QIcon()); });
        QTest::newRow("header") << std::function<NavigationWidget *()>([] { return new NavigationItemHeader("h"); });
        QTest::newRow("plain") << std::function<NavigationWidget *()>([] { return new NavigationWidget(false); });
        QTest::newRow("tree") << std::function<NavigationWidget *()>(
            [] { return new NavigationTreeWidget(QIcon(), "t", false); });
    }

    void unselectableItemsIgnoreSelection()
    {
        QFETCH(std::function<NavigationWidget *()>, make);
        // The item has no parent, so the unique_ptr is what deletes it.
        std::unique_ptr<NavigationWidget> item(make());
        QSignalSpy changed(item.get(), &NavigationWidget::selectedChanged);
        // Asking such an item to be selected changes nothing and emits no selectedChanged.
        item->setSelected(true);
        QVERIFY(!item->isSelected());
        QCOMPARE(changed.count(), 0);
    }

    void selectingTheSameValueOnlyClearsAboutSelected()
    {
        NavigationWidget item(true);
        QSignalSpy changed(&item, &NavigationWidget::selectedChanged);
        // The first real change emits once. Repeating the same value emits nothing but still
        // clears the about-selected flag.
        item.setSelected(true);
        QCOMPARE(changed.count(), 1);
        item.setAboutSelected(true);
        item.setSelected(true);
        QCOMPARE(changed.count(), 1);
        QVERIFY(!item.isAboutSelected());
        item.setAboutSelected(true);
        // A real change back to false emits again and clears the flag too.
        item.setSelected(false);
        QCOMPARE(changed.count(), 2);
        QVERIFY(!item.isAboutSelected());
    }

    void mouseOnItems()
    {
        QWidget host;
        auto *item = new NavigationWidget(true, &host);
        auto *tool = new NavigationToolButton(QIcon(), &host);
        tool->move(0, 40);
        host.resize(100, 100);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QSignalSpy clicked(item, qOverload<bool>(&NavigationWidget::clicked));
        // The pressed state lasts from press to release, and the release of a left press emits
        // clicked carrying true.
        QTest::mousePress(item, Qt::LeftButton);
        QVERIFY(item->isPressed());
        QTest::mouseRelease(item, Qt::LeftButton);
        QVERIFY(!item->isPressed());
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.at(0).at(0).toBool(), true);
        // A right-button click emits no clicked.
        QTest::mouseClick(item, Qt::RightButton);
        QCOMPARE(clicked.count(), 1);

        // A tool button clicks although it is not selectable.
        QSignalSpy toolClicked(tool, qOverload<bool>(&NavigationWidget::clicked));
        QTest::mouseClick(tool, Qt::LeftButton);
        QCOMPARE(toolClicked.count(), 1);
    }

    void treeChildren()
    {
        NavigationTreeWidget parent(QIcon(), QStringLiteral("p"), true);
        QList<NavigationTreeWidget *> kids;
        for (int i = 0; i < 3; ++i) {
            kids.append(new NavigationTreeWidget(QIcon(), QString::number(i), true));
            // addChild makes the parent the child's tree parent and its QObject parent, and keeps
            // the child hidden while the parent is folded.
            parent.addChild(kids.last());
        }
        QCOMPARE(kids[0]->treeParent(), &parent);
        QCOMPARE(kids[0]->parentWidget(), &parent);
        QVERIFY(kids[0]->isHidden());
        // kids[2] is already a child, so inserting it at 0 leaves the order [0, 1, 2] unchanged.
        parent.insertChild(0, kids[2]);
        QCOMPARE(parent.treeChildren(), kids);
        auto *late = new NavigationTreeWidget(QIcon(), QStringLiteral("late"), true);
        // An index past the end appends. The fourth child sits at x = 8 and y = 40 + 3 × 40 = 160,
        // below the parent's row and three earlier children.
        parent.insertChild(99, late);
        QCOMPARE(parent.treeChildren().last(), late);
        QCOMPARE(late->pos(), QPoint(8, 40 + 3 * 40));

        // The item itself and its ancestors would make a loop: refused.
        parent.insertChild(0, &parent);
        auto *grandchild = new NavigationTreeWidget(QIcon(), QStringLiteral("g"), true);
        kids[0]->addChild(grandchild);
        grandchild->addChild(&parent);
        grandchild->addChild(kids[0]);
        QVERIFY(grandchild->treeChildren().isEmpty());
        QVERIFY(!parent.treeParent());

        // removeChild clears both the tree parent and the QObject parent, so the caller owns the
        // detached item and deletes it.
        parent.removeChild(late);
        QVERIFY(!late->treeParent());
        QVERIFY(!late->parent());
        QCOMPARE(parent.treeChildren().size(), 3);
        delete late;
    }

    void treeFoldsWithAnimation()
    {
        QWidget host;
        auto *parent = new NavigationTreeWidget(QIcon(), QStringLiteral("p"), true, &host);
        auto *child = new NavigationTreeWidget(QIcon(), QStringLiteral("c"), true);
        parent->addChild(child);
        host.resize(400, 300);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QSignalSpy clicked(parent, qOverload<bool>(&NavigationWidget::clicked));

        // Compact: a click does not unfold.
        QTest::mouseClick(parent, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
        QVERIFY(!parent->isExpanded());

        parent->setCompacted(false);
        QCOMPARE(child->size().width(), 312);
        QTest::mouseClick(parent, Qt::LeftButton);
        QVERIFY(parent->isExpanded());
        // The unfolded height is known at once: 36 for the parent row, 36 for the child and 4 of
        // gap, 76 in all. The child appears only once the animation has run.
        QCOMPARE(parent->sizeHint().height(), 36 + 36 + 4);
        QVERIFY(child->isHidden());
        QTRY_VERIFY_WITH_TIMEOUT(child->isVisible(), VELMORIX_HANG_GUARD_MS);
        QCOMPARE(parent->height(), 76);
        // The arrow turns to 180 degrees as part of the unfold animation.
        QTRY_COMPARE_WITH_TIMEOUT(parent->arrowAngle(), 180.0, VELMORIX_HANG_GUARD_MS);

        // A right click neither folds nor emits clicked; the count stays at the 2 from the earlier
        // left clicks.
        QTest::mouseClick(parent, Qt::RightButton);
        QVERIFY(parent->isExpanded());
        QCOMPARE(clicked.count(), 2);

        // Folding hides the child at once, while the height animates back down to one row of 36.
        parent->setExpanded(false);
        QVERIFY(child->isHidden());
        QTRY_COMPARE_WITH_TIMEOUT(parent->height(), 36, VELMORIX_HANG_GUARD_MS);
    }

    void nestedUnfoldingMakesRoomBelow()
    {
        QWidget host;
        auto *top = new NavigationTreeWidget(QIcon(), QStringLiteral("top"), true, &host);
        auto *middle = new NavigationTreeWidget(QIcon(), QStringLiteral("middle"), true);
        auto *below = new NavigationTreeWidget(QIcon(), QStringLiteral("below"), true);
        auto *leaf = new NavigationTreeWidget(QIcon(), QStringLiteral("leaf"), true);
        top->addChild(middle);
        top->addChild(below);
        middle->addChild(leaf);
        top->setCompacted(false);
        host.resize(400, 400);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        top->setExpanded(true);
        QTRY_VERIFY_WITH_TIMEOUT(below->isVisible(), VELMORIX_HANG_GUARD_MS);
        // Each folded row takes 36 plus 4 of gap. middle starts at 40 and below at 80.
        QCOMPARE(below->y(), 80);

        // The inner item grows; the item after it and the outer item follow.
        middle->setExpanded(true);
        QTRY_VERIFY_WITH_TIMEOUT(leaf->isVisible(), VELMORIX_HANG_GUARD_MS);
        // Unfolding middle grows it to 76. below moves down to 40 + 76 + 4 = 120, and top grows to
        // 36 + 76 + 4 + 36 + 4 = 156.
        QCOMPARE(middle->height(), 76);
        QCOMPARE(below->y(), 40 + 76 + 4);
        QCOMPARE(top->height(), 36 + 76 + 4 + 36 + 4);
    }

    void foldedParentCarriesTheSelection()
    {
        NavigationTreeWidget parent(QIcon(), QStringLiteral("p"), true);
        auto *child = new NavigationTreeWidget(QIcon(), QStringLiteral("c"), true);
        parent.addChild(child);
        child->setSelected(true);
        // A folded parent whose child is selected shows the selected look. Its mark is drawn at x
        // = 1, halfway down the 36-pixel row, in the accent.
        QVERIFY(parent.hasSelectedLook());
        const QImage image = renderOn(&parent, Qt::white);
        QCOMPARE(image.pixelColor(1, 18), accent);
        NavigationTreeWidget lonely(QIcon(), QStringLiteral("l"), true);
        // A tree item with no selected descendant leaves that pixel white.
        QCOMPARE(pixelOf(&lonely, 1, 18), QColor(Qt::white));
    }

    void treeTextPlacement_data()
    {
        // Text begins at 16 without an icon and at 44 with one. Its ink must stop by 312 − 8 = 304
        // without children, and by 312 − 28 = 284 with children, where the fold arrow takes the
        // space beyond.
        QTest::addColumn<bool>("withIcon");
        QTest::addColumn<bool>("withChild");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("rightLimit");
        QTest::newRow("no icon, no children") << false << false << 16 << 312 - 8;
        QTest::newRow("icon and children") << true << true << 44 << 312 - 28;
    }

    void treeTextPlacement()
    {
        QFETCH(bool, withIcon);
        QFETCH(bool, withChild);
        QFETCH(int, left);
        QFETCH(int, rightLimit);
        // Eighty W's are far wider than the row, so the text is always clipped near its right
        // limit.
        NavigationTreeWidget item(QIcon(), QString(80, QLatin1Char('W')), true);
        if (withChild)
            item.addChild(new NavigationTreeWidget(QIcon(), QStringLiteral("c"), true));
        item.setCompacted(false);
        QImage image = renderOn(&item, Qt::white);
        if (withIcon) {
            item.setIcon(solidIcon(Qt::white));
            image = renderOn(&item, Qt::white);
        }
        // The tinted icon ends at x = 27; the text is looked for right of it.
        const int from = withIcon ? 28 : 0;
        // The crop runs from the icon's end to the right limit inclusive. The columns it finds are
        // then shifted back by from into the item's coordinates.
        auto columns = inkColumns(image.copy(from, 0, rightLimit + 1 - from, 36));
        columns.first += from;
        columns.second += from;
        QVERIFY2(qAbs(columns.first - left) <= 2, qPrintable(QString::number(columns.first)));
        // Long text is clipped before the limit; with children the arrow lies beyond it.
        QVERIFY(columns.second <= rightLimit);
        // Clipped text must reach within 20 pixels of the limit. This shows it uses the room it
        // has rather than stopping early.
        QVERIFY(columns.second > rightLimit - 20);
    }

    void treeTextElidesWithItsWholeTextAsToolTip()
    {
        // Sixty copies of one character are too wide for the row, so the shown text is elided with
        // a trailing ellipsis (U+2026).
        const QString name = QString(60, QChar(0x538b));
        NavigationTreeWidget item(solidIcon(Qt::red), name, true);
        item.setCompacted(false);
        QCOMPARE(item.text(), name);
        QVERIFY(item.displayedText().endsWith(QChar(0x2026)));
        // The elided text fits in 312 − 44 − 8 = 260 pixels, the width between the text's start
        // and the right margin.
        QVERIFY(item.fontMetrics().horizontalAdvance(item.displayedText()) <= 312 - 44 - 8);
        // When the text is elided, the tool tip and the accessible name both carry the whole name.
        QCOMPARE(item.toolTip(), name);
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(&item);
        QVERIFY(face);
        QCOMPARE(face->text(QAccessible::Name), name);

        // A name that fits is painted whole and takes the tool tip back; a long one brings it again.
        item.setText(QStringLiteral("压力"));
        QCOMPARE(item.displayedText(), QStringLiteral("压力"));
        // Text that fits clears the tool tip again.
        QCOMPARE(item.toolTip(), QString());
        item.setText(name + QStringLiteral("B"));
        QCOMPARE(item.toolTip(), name + QStringLiteral("B"));
        // Compacted, no text is shown and nothing is elided.
        item.setCompacted(true);
        QCOMPARE(item.toolTip(), QString());
    }

    void treeIconIsTinted()
    {
        NavigationTreeWidget item(solidIcon(Qt::red), QStringLiteral("t"), true);
        // The red source icon is repainted in the theme's ink: black at the icon's centre in the
        // light theme, white in the dark one.
        QCOMPARE(pixelOf(&item, 19, 18), QColor(Qt::black));
        ThemeManager::instance()->setTheme(Theme::Dark);
        QCOMPARE(renderOn(&item, Qt::black).pixelColor(19, 18), QColor(Qt::white));
    }

    void headerFollowsCompactState()
    {
        NavigationItemHeader header(QStringLiteral("Devices"));
        QCOMPARE(header.font().pixelSize(), 12);
        // A compact header has zero height and is hidden. Uncompacted it becomes 312 by 30 and is
        // shown.
        QCOMPARE(header.size(), QSize(40, 0));
        QVERIFY(header.isHidden());
        header.setCompacted(false);
        QCOMPARE(header.size(), QSize(312, 30));
        QVERIFY(!header.isHidden());
        header.setCompacted(true);
        QVERIFY(header.isHidden());
    }

    void avatarItems()
    {
        NavigationAvatarWidget avatar(QStringLiteral("Zed"));
        // Compact, the avatar has radius 12 and sits at (8, 6) inside the 40 by 36 item.
        QCOMPARE(avatar.avatar()->radius(), 12);
        QCOMPARE(avatar.avatar()->pos(), QPoint(8, 6));
        QCOMPARE(avatar.size(), QSize(40, 36));
        QVERIFY(avatar.isSelectable());
        avatar.setCompacted(false);
        QCOMPARE(avatar.size(), QSize(312, 36));

        NavigationUserCard card;
        card.setTitle(QStringLiteral("Operator"));
        QCOMPARE(card.name(), QStringLiteral("Operator"));
        // Font sizes below 1 are raised to 1.
        card.setTitleFontSize(0);
        QCOMPARE(card.titleFontSize(), 1);
        card.setSubtitleFontSize(-3);
        QCOMPARE(card.subtitleFontSize(), 1);
        card.setCompacted(false);
        // An uncompacted user card is 312 by 80 with a radius-32 avatar at (16, 8). Compacting
        // returns it to the item size and the small avatar.
        QCOMPARE(card.size(), QSize(312, 80));
        QCOMPARE(card.avatar()->radius(), 32);
        QCOMPARE(card.avatar()->pos(), QPoint(16, 8));
        card.setCompacted(true);
        QCOMPARE(card.size(), QSize(40, 36));
        QCOMPARE(card.avatar()->radius(), 12);
    }

    // ---- indicator

    void indicatorJourney_data()
    {
        // geometryAt takes the start and end rectangles and a progress value t. Rows start at y =
        // 10 and y = 110, each 16 high.
        QTest::addColumn<QRectF>("start");
        QTest::addColumn<QRectF>("end");
        QTest::addColumn<double>("t");
        QTest::addColumn<QRectF>("expected");
        const QRectF top(0, 10, 3, 16);
        const QRectF below(0, 110, 3, 16);
        QTest::newRow("start") << top << below << 0.0 << top;
        // At t = 1/3 the bar stretches over both rows, from y = 10 to 110 + 16 = 126, a height of
        // 116, in either direction.
        QTest::newRow("third covers both") << top << below << 1.0 / 3.0 << QRectF(0, 10, 3, 116);
        QTest::newRow("end") << top << below << 1.0 << below;
        QTest::newRow("upward third") << below << top << 1.0 / 3.0 << QRectF(0, 10, 3, 116);
        QTest::newRow("upward end") << below << top << 1.0 << top;
        // Progress past 1 stays at the end rectangle.
        QTest::newRow("past the end") << top << below << 3.0 << below;
        // When the columns differ, the result at t = 1 takes the end rectangle's x.
        QTest::newRow("other column grows at target") << top << QRectF(8, 110, 3, 16) << 1.0
                                                      << QRectF(8, 110, 3, 16);
        QTest::newRow("same place") << top << top << 0.5 << top;
    }

    void indicatorJourney()
    {
        QFETCH(QRectF, start);
        QFETCH(QRectF, end);
        QFETCH(double, t);
        QFETCH(QRectF, expected);
        const QRectF got = NavigationIndicator::geometryAt(start, end, t);
        // y and height are compared with a tolerance because they are computed in floating point.
        // x must match exactly.
        QVERIFY2(qAbs(got.y() - expected.y()) < 1e-6 && qAbs(got.height() - expected.height()) < 1e-6
                     && got.x() == expected.x(),
                 qPrintable(QStringLiteral("%1 %2 %3").arg(got.x()).arg(got.y()).arg(got.height())));
    }

    // ---- panel

    void panelConstruction()
    {
        PanelHost host;
        NavigationPanel *panel = host.panel;
        // A compact panel is 48 wide. It starts hidden-indicator, with its return button hidden
        // and disabled.
        QCOMPARE(panel->width(), 48);
        QCOMPARE(panel->property("fqw").toString(), QStringLiteral("NavigationPanel"));
        QCOMPARE(panel->property("menu").toBool(), false);
        QCOMPARE(panel->property("transparent").toBool(), false);
        QVERIFY(panel->returnButton()->isHidden());
        QVERIFY(!panel->returnButton()->isEnabled());
        QCOMPARE(panel->returnButton()->toolTip(), QStringLiteral("Back"));
        QCOMPARE(panel->menuButton()->toolTip(), QStringLiteral("Open Navigation"));
        QVERIFY(panel->indicator()->isHidden());
        QCOMPARE(panel->widthAnimation()->duration(), 150);
        QCOMPARE(panel->acrylicBrush()->blurRadius(), 30);
        QCOMPARE(panel->scrollArea()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        panel->setExpandWidth(48);
        panel->setMinimumExpandWidth(10);
        // Values below the defaults are not taken: the expand width stays 322 and the minimum
        // window width for expanding stays 1008.
        QCOMPARE(panel->expandWidth(), 322);
        QCOMPARE(panel->minimumExpandWidth(), 1008);
    }

    void panelRefusesBadItems()
    {
        PanelHost host;
        QVERIFY(host.panel->addItem(QStringLiteral("a"), QIcon(), QStringLiteral("A")));
        // A second item with the same route key and an item with an empty key are both refused, as
        // is inserting a null widget.
        QVERIFY(!host.panel->addItem(QStringLiteral("a"), QIcon(), QStringLiteral("again")));
        QVERIFY(!host.panel->addItem(QString(), QIcon(), QStringLiteral("none")));
        QVERIFY(!host.panel->insertWidget(0, QStringLiteral("n"), nullptr));
        QCOMPARE(host.panel->routeKeys(), QStringList{"a"});
        QVERIFY(!host.panel->treeWidget(QStringLiteral("missing")));
    }

    void expandChoosesTheMode_data()
    {
        // With the default expand width 322, a window of 1008 or more expands beside the pages; a
        // narrower one opens the panel as a menu. A 400-wide panel moves the threshold by 400 −
        // 322 = 78, to 1086.
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("expandWidth");
        QTest::addColumn<NavigationDisplayMode>("mode");
        QTest::newRow("1007 is narrow") << 1007 << 322 << NavigationDisplayMode::Menu;
        QTest::newRow("1008 is wide") << 1008 << 322 << NavigationDisplayMode::Expand;
        QTest::newRow("wider panel, 1085") << 1085 << 400 << NavigationDisplayMode::Menu;
        QTest::newRow("wider panel, 1086") << 1086 << 400 << NavigationDisplayMode::Expand;
    }

    void expandChoosesTheMode()
    {
        QFETCH(int, windowWidth);
        QFETCH(int, expandWidth);
        QFETCH(NavigationDisplayMode, mode);
        PanelHost host(windowWidth);
        host.panel->setExpandWidth(expandWidth);
        QSignalSpy modes(host.panel, &NavigationPanel::displayModeChanged);
        // expand(false) switches without animation, so the mode, width and menu property can be
        // read right away. The panel takes its expand width in both Menu and Expand mode.
        host.panel->expand(false);
        QCOMPARE(host.panel->displayMode(), mode);
        QCOMPARE(host.panel->isMenu(), mode == NavigationDisplayMode::Menu);
        QCOMPARE(host.panel->property("menu").toBool(), mode == NavigationDisplayMode::Menu);
        QCOMPARE(host.panel->width(), expandWidth);
        QCOMPARE(modes.count(), 1);
        QCOMPARE(host.panel->menuButton()->toolTip(), QStringLiteral("Close Navigation"));

        host.panel->collapse(false);
        // Collapsing returns the panel to compact mode at 48, and the menu button's tool tip
        // switches back.
        QCOMPARE(host.panel->displayMode(), NavigationDisplayMode::Compact);
        QCOMPARE(host.panel->width(), 48);
        QVERIFY(!host.panel->isMenu());
        QCOMPARE(host.panel->menuButton()->toolTip(), QStringLiteral("Open Navigation"));
    }

    void itemsFollowTheMode()
    {
        PanelHost host;
        NavigationTreeWidget *first = host.panel->addItem(QStringLiteral("a"), QIcon(), QStringLiteral("A"));
        QVERIFY(first->isCompacted());
        host.panel->expand(false);
        QVERIFY(!first->isCompacted());
        // An item added while the panel is expanded starts uncompacted.
        // NavigationItemPosition::Bottom places it in the bottom layout.
        NavigationTreeWidget *later =
            host.panel->addItem(QStringLiteral("b"), QIcon(), QStringLiteral("B"), NavigationItemPosition::Bottom);
        QVERIFY(!later->isCompacted());
        QCOMPARE(host.panel->bottomLayout()->indexOf(later), 0);
        host.panel->collapse(false);
        QVERIFY(later->isCompacted() && first->isCompacted());
    }

    void animatedExpandAndCollapse()
    {
        PanelHost host(1200, true);
        QVERIFY(host.shown);
        NavigationPanel *panel = host.panel;
        QSignalSpy modes(panel, &NavigationPanel::displayModeChanged);
        QTest::mouseClick(panel->menuButton(), Qt::LeftButton);
        // The mode is announced when the widening starts.
        QCOMPARE(modes.count(), 1);
        QCOMPARE(modes.at(0).at(0).value<NavigationDisplayMode>(), NavigationDisplayMode::Expand);
        QVERIFY(panel->isExpanding());
        // A collapse while the panel widens is dropped.
        panel->collapse();
        QTRY_COMPARE_WITH_TIMEOUT(panel->width(), 322, VELMORIX_HANG_GUARD_MS);
        QCOMPARE(panel->displayMode(), NavigationDisplayMode::Expand);

        QTest::mouseClick(panel->menuButton(), Qt::LeftButton);
        // The narrowing keeps Expand as the mode until it ends. The next displayModeChanged then
        // carries Compact with the width back at 48.
        QCOMPARE(panel->displayMode(), NavigationDisplayMode::Expand);
        QVERIFY(modes.wait(VELMORIX_HANG_GUARD_MS));
        QCOMPARE(panel->displayMode(), NavigationDisplayMode::Compact);
        QCOMPARE(panel->width(), 48);
    }

    void menuModeClicksAndPresses()
    {
        // An 800-wide window is below the 1008 threshold, so expanding opens the panel as a menu.
        PanelHost host(800, true);
        QVERIFY(host.shown);
        NavigationPanel *panel = host.panel;
        NavigationTreeWidget *plain =
            panel->addItem(QStringLiteral("plain"), QIcon(), QStringLiteral("Plain"), NavigationItemPosition::Top,
                           QString(), false);
        NavigationTreeWidget *page = panel->addItem(QStringLiteral("page"), QIcon(), QStringLiteral("Page"));
        panel->expand(false);
        QCOMPARE(panel->displayMode(), NavigationDisplayMode::Menu);
        QSignalSpy clicked(panel, &NavigationPanel::itemClicked);

        // The item added with false as its last argument reports itemClicked. It does not become
        // current and does not start closing the panel.
        QTest::mouseClick(plain, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(panel->currentRouteKey(), QString());
        QCOMPARE(panel->widthAnimation()->state(), QAbstractAnimation::Stopped);

        // A press inside the panel leaves it open; one beside it closes it.
        QTest::mouseClick(&host.window, Qt::LeftButton, {}, QPoint(100, 300));
        QCOMPARE(panel->widthAnimation()->state(), QAbstractAnimation::Stopped);
        QTest::mouseClick(&host.window, Qt::LeftButton, {}, QPoint(600, 300));
        QCOMPARE(panel->widthAnimation()->state(), QAbstractAnimation::Running);
        QTRY_COMPARE_WITH_TIMEOUT(panel->displayMode(), NavigationDisplayMode::Compact, VELMORIX_HANG_GUARD_MS);

        panel->expand(false);
        // Clicking an item with a route makes it current and closes the menu.
        QTest::mouseClick(page, Qt::LeftButton);
        QCOMPARE(panel->currentRouteKey(), QStringLiteral("page"));
        QTRY_COMPARE_WITH_TIMEOUT(panel->displayMode(), NavigationDisplayMode::Compact, VELMORIX_HANG_GUARD_MS);
    }

    void windowResizeFollowsTheMinimum()
    {
        PanelHost host(1200, true);
        QVERIFY(host.shown);
        NavigationPanel *panel = host.panel;
        panel->expand(false);
        QCOMPARE(panel->displayMode(), NavigationDisplayMode::Expand);
        // Shrinking the window below 1008 collapses an expanded panel.
        host.window.resize(900, 600);
        QTRY_COMPARE_WITH_TIMEOUT(panel->displayMode(), NavigationDisplayMode::Compact, VELMORIX_HANG_GUARD_MS);

        host.window.resize(1100, 600);
        // Growing the window back does not reopen the panel by itself.
        QCOMPARE(panel->widthAnimation()->state(), QAbstractAnimation::Stopped);
        // With the menu button hidden, widening the window past the threshold starts expanding the
        // panel on its own.
        panel->setMenuButtonVisible(false);
        host.window.resize(1150, 600);
        QCOMPARE(panel->isExpanding(), true);
        QTRY_COMPARE_WITH_TIMEOUT(panel->width(), 322, VELMORIX_HANG_GUARD_MS);
    }

    void indicatorGlidesToTheNewItem()
    {
        PanelHost host(1200, true);
        QVERIFY(host.shown);
        NavigationPanel *panel = host.panel;
        NavigationTreeWidget *a = panel->addItem(QStringLiteral("a"), QIcon(), QStringLiteral("A"));
        NavigationTreeWidget *b = panel->addItem(QStringLiteral("b"), QIcon(), QStringLiteral("B"));
        // Nothing was current before, so a is selected directly and the indicator never shows.
        panel->setCurrentItem(QStringLiteral("a"));
        // Nothing was current: no journey.
        QVERIFY(a->isSelected());
        QVERIFY(panel->indicator()->isHidden());

        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(panel->currentRouteKey(), QStringLiteral("b"));
        QVERIFY(!a->isSelected());
        // During the glide, neither item counts as selected and the target only carries the
        // about-selected flag. The indicator's end rectangle is the target's 3 by 16 mark at y =
        // 10 within its row, in panel coordinates.
        QVERIFY(!b->isSelected());
        QVERIFY(b->isAboutSelected());
        QVERIFY(panel->indicator()->isVisible());
        QCOMPARE(panel->indicator()->endRect(), QRectF(b->mapTo(panel, QPoint(0, 10)), QSizeF(3, 16)));
        QCOMPARE(panel->indicator()->lightColor(), accent);

        // A new choice ends the running journey first; its target becomes selected.
        panel->setCurrentItem(QStringLiteral("a"));
        // A new choice while b's glide is running completes it first, so the next glide starts
        // from b's mark. When it ends, a is selected and the indicator hides.
        QCOMPARE(panel->indicator()->startRect(), QRectF(b->mapTo(panel, QPoint(0, 10)), QSizeF(3, 16)));
        QTRY_VERIFY_WITH_TIMEOUT(a->isSelected(), VELMORIX_HANG_GUARD_MS);
        QVERIFY(!b->isSelected());
        QVERIFY(!a->isAboutSelected());
        QVERIFY(panel->indicator()->isHidden());

        // With the indicator animation off, the choice takes effect at once and the indicator
        // stays hidden.
        panel->setIndicatorAnimationEnabled(false);
        panel->setCurrentItem(QStringLiteral("b"));
        QVERIFY(b->isSelected());
        QVERIFY(panel->indicator()->isHidden());
    }

    void indicatorStopsAtAFoldedParent()
    {
        PanelHost host(1200, true);
        QVERIFY(host.shown);
        NavigationPanel *panel = host.panel;
        NavigationTreeWidget *home = panel->addItem(QStringLiteral("home"), QIcon(), QStringLiteral("Home"));
        NavigationTreeWidget *group = panel->addItem(QStringLiteral("group"), QIcon(), QStringLiteral("Group"));
        // The last argument names the parent route key, so child goes under group.
        NavigationTreeWidget *child = panel->addItem(QStringLiteral("child"), QIcon(), QStringLiteral("Child"),
                                                     NavigationItemPosition::Top, QStringLiteral("group"));
        QCOMPARE(child->treeParent(), group);
        panel->setCurrentItem(QStringLiteral("home"));
        panel->setCurrentItem(QStringLiteral("child"));
        // group is folded, so the indicator travels to group's row and group is the one marked
        // about-selected.
        QVERIFY(group->isAboutSelected());
        QCOMPARE(panel->indicator()->endRect().topLeft(), QPointF(group->mapTo(panel, QPoint(0, 10))));
        QTRY_VERIFY_WITH_TIMEOUT(panel->indicator()->isHidden(), VELMORIX_HANG_GUARD_MS);
        QVERIFY(child->isSelected());
        QVERIFY(!home->isSelected());
        QVERIFY(!group->isSelected());
        // After the glide, child holds the selection and group only shows the selected look, with
        // its accent mark at (1, 18).
        QVERIFY(group->hasSelectedLook());
        QCOMPARE(pixelOf(group, 1, 18), accent);
    }

    void removingTheCurrentItem()
    {
        PanelHost host(1200, true);
        QVERIFY(host.shown);
        NavigationPanel *panel = host.panel;
        panel->addItem(QStringLiteral("a"), QIcon(), QStringLiteral("A"));
        NavigationTreeWidget *b = panel->addItem(QStringLiteral("b"), QIcon(), QStringLiteral("B"));
        panel->setCurrentItem(QStringLiteral("a"));
        panel->removeWidget(QStringLiteral("a"));
        // Removing the current item leaves no current route key, and removing an unknown key does
        // nothing.
        QCOMPARE(panel->currentRouteKey(), QString());
        QVERIFY(!panel->widget(QStringLiteral("a")));
        panel->setCurrentItem(QStringLiteral("b"));
        QVERIFY(b->isSelected());
        QVERIFY(panel->indicator()->isHidden());
        panel->removeWidget(QStringLiteral("never"));
    }

    void itemNamingItselfAsParentHasNoParent()
    {
        PanelHost host;
        // An item naming its own route key as parent is placed with no tree parent, first in the
        // scroll layout.
        NavigationTreeWidget *item = host.panel->addItem(QStringLiteral("dd-root"), QIcon(), QStringLiteral("DD"),
                                                         NavigationItemPosition::Scroll, QStringLiteral("dd-root"));
        QVERIFY(item);
        QVERIFY(!item->treeParent());
        QVERIFY(item->treeChildren().isEmpty());
        QCOMPARE(host.panel->scrollLayout()->indexOf(item), 0);
        host.panel->expand(false);
        host.panel->removeWidget(QStringLiteral("dd-root"));
        QVERIFY(host.panel->routeKeys().isEmpty());
    }

    void removingAParentRemovesItsChildrenRecords()
    {
        PanelHost host;
        NavigationPanel *panel = host.panel;
        panel->addItem(QStringLiteral("root"), QIcon(), QStringLiteral("Root"));
        panel->addItem(QStringLiteral("kid"), QIcon(), QStringLiteral("Kid"), NavigationItemPosition::Top,
                       QStringLiteral("root"));
        panel->addItem(QStringLiteral("grandkid"), QIcon(), QStringLiteral("Grandkid"), NavigationItemPosition::Top,
                       QStringLiteral("kid"));
        panel->addItem(QStringLiteral("other"), QIcon(), QStringLiteral("Other"));
        panel->setCurrentItem(QStringLiteral("grandkid"));
        QPointer<NavigationWidget> kid = panel->widget(QStringLiteral("kid"));

        // Removing root also drops the records of kid and grandkid. Because grandkid was current,
        // the current key is cleared as well.
        panel->removeWidget(QStringLiteral("root"));
        QCOMPARE(panel->routeKeys(), QStringList{"other"});
        QCOMPARE(panel->currentRouteKey(), QString());
        // The children are deleted only once events are processed, hence QTRY_VERIFY.
        QTRY_VERIFY(!kid);
        // Nothing below touches the deleted children.
        panel->expand(false);
        panel->collapse(false);
        panel->removeWidget(QStringLiteral("kid"));
        panel->setCurrentItem(QStringLiteral("other"));
        QVERIFY(panel->widget(QStringLiteral("other"))->isSelected());
    }

    void itemDeletedByItsOwnerLeavesNoRecord()
    {
        PanelHost host;
        // Deleting an item directly drops its record, so its route key can be used again.
        delete host.panel->addItem(QStringLiteral("a"), QIcon(), QStringLiteral("A"));
        QVERIFY(host.panel->routeKeys().isEmpty());
        QVERIFY(host.panel->addItem(QStringLiteral("a"), QIcon(), QStringLiteral("A again")));
        host.panel->expand(false);
    }

    void acrylicOnlyOverThePages()
    {
        // An 800-wide window makes expand open the panel as a menu. Acrylic is used only in that
        // mode, as the panel then lies over the pages.
        PanelHost host(800);
        host.panel->setAcrylicEnabled(true);
        QVERIFY(!host.panel->isAcrylicInUse());
        QCOMPARE(host.panel->property("transparent").toBool(), false);
        host.panel->expand(false);
        QVERIFY(host.panel->isAcrylicInUse());
        QCOMPARE(host.panel->property("transparent").toBool(), true);
        renderOn(host.panel, Qt::white);
        // In the light theme the acrylic tint is white at alpha 180, read after a render.
        QCOMPARE(host.panel->acrylicBrush()->tintColor(), QColor(255, 255, 255, 180));
        host.panel->collapse(false);
        QCOMPARE(host.panel->property("transparent").toBool(), false);
    }

    void returnButtonAsksToGoBack()
    {
        PanelHost host(1200, true);
        QVERIFY(host.shown);
        host.panel->setReturnButtonVisible(true);
        QVERIFY(host.panel->returnButton()->isVisible());
        QSignalSpy back(host.panel, &NavigationPanel::returnRequested);
        // The return button starts disabled and must be enabled before a click emits
        // returnRequested.
        host.panel->returnButton()->setEnabled(true);
        QTest::mouseClick(host.panel->returnButton(), Qt::LeftButton);
        QCOMPARE(back.count(), 1);
    }

    // ---- interface

    void interfaceAddsPages()
    {
        // Passing true as the second argument shows the panel's return button. The spacer starts
        // at the compact panel's width of 48.
        NavigationInterface nav(nullptr, true);
        nav.resize(1200, 700);
        QVERIFY(nav.panel()->returnButton()->isVisibleTo(&nav));
        QCOMPARE(nav.stackedWidget()->objectName(), QStringLiteral("NavigationStack"));
        QCOMPARE(nav.spacer()->width(), 48);
        QSignalSpy index(&nav, &NavigationInterface::currentIndexChanged);

        // A null page is refused with -1. Otherwise the index of the new page is returned, and the
        // page's objectName becomes its route key, also stored in its routeKey property.
        QCOMPARE(nav.addSubInterface(nullptr, QStringLiteral("x"), QIcon()), -1);
        auto *named = new QWidget;
        named->setObjectName(QStringLiteral("named"));
        QCOMPARE(nav.addSubInterface(named, QStringLiteral("Named"), QIcon()), 0);
        QCOMPARE(nav.routeKeyAt(0), QStringLiteral("named"));
        QCOMPARE(named->property("routeKey").toString(), QStringLiteral("named"));
        // The first page is shown already: its item is selected, nothing slides or signals.
        QCOMPARE(nav.panel()->currentRouteKey(), QStringLiteral("named"));
        QCOMPARE(index.count(), 0);

        auto *anonymous = new QWidget;
        QCOMPARE(nav.addSubInterface(anonymous, QStringLiteral("Anon"), QIcon()), 1);
        const QString key = nav.routeKeyAt(1);
        // A page without an objectName gets a UUID as its key, written without braces and also set
        // as its objectName.
        QVERIFY(!QUuid::fromString(key).isNull());
        QVERIFY(!key.startsWith(QLatin1Char('{')));
        QCOMPARE(anonymous->objectName(), key);
        QCOMPARE(nav.widget(key), anonymous);

        auto *twin = new QWidget;
        // A page whose key is already taken is refused with -1, and the caller keeps and deletes
        // it.
        QCOMPARE(nav.addSubInterface(twin, QStringLiteral("Twin"), QIcon(), QStringLiteral("named")), -1);
        delete twin;
        QVERIFY(!nav.widget(QStringLiteral("nope")));
        QCOMPARE(nav.routeKeyAt(7), QString());
        // A negative top margin is raised to 0.
        nav.setContentTopMargin(-5);
        QCOMPARE(nav.contentTopMargin(), 0);
        nav.setContentTopMargin(48);
        QCOMPARE(nav.contentTopMargin(), 48);
    }

    void interfaceSwitchesWithASlide()
    {
        NavigationInterface nav;
        nav.resize(1200, 700);
        nav.show();
        QVERIFY(QTest::qWaitForWindowExposed(&nav));
        nav.addSubInterface(new QWidget, QStringLiteral("Home"), QIcon(), QStringLiteral("home"));
        auto *log = new QTextEdit;
        // Four hundred empty lines make the text edit scrollable, so the scroll position can be
        // checked after the switch.
        log->setPlainText(QString(400, QLatin1Char('\n')));
        nav.addSubInterface(log, QStringLiteral("Log"), QIcon(), QStringLiteral("log"));
        log->verticalScrollBar()->setValue(100);
        QStringList order;
        connect(&nav, &NavigationInterface::currentIndexChanged, this, [&](int i) { order << QString::number(i); });
        connect(&nav, &NavigationInterface::currentRouteKeyChanged, this, [&](const QString &k) { order << k; });

        // Choosing the page that is already current emits nothing.
        nav.setCurrentIndex(0);
        QVERIFY(order.isEmpty());
        QTest::mouseClick(nav.panel()->widget(QStringLiteral("log")), Qt::LeftButton);
        // A click on an item emits the index change before the route-key change. The newly shown
        // page is scrolled back to the top.
        QCOMPARE(order, (QStringList{"1", "log"}));
        QCOMPARE(log->verticalScrollBar()->value(), 0);
        QPropertyAnimation *slide = nav.stackedWidget()->currentAni();
        QVERIFY(slide);
        QCOMPARE(slide->duration(), 300);
        // The slide lasts 300 ms and moves the page 76 pixels vertically from start to end.
        QCOMPARE(slide->startValue().toPoint().y() - slide->endValue().toPoint().y(), 76);
        QCOMPARE(nav.currentRouteKey(), QStringLiteral("log"));
        QCOMPARE(nav.panel()->currentRouteKey(), QStringLiteral("log"));

        // An unknown route key leaves the current page unchanged.
        nav.setCurrentRouteKey(QStringLiteral("unknown"));
        QCOMPARE(nav.currentIndex(), 1);
    }

    void interfaceReportsForeignItems()
    {
        NavigationInterface nav;
        nav.resize(1200, 700);
        nav.show();
        QVERIFY(QTest::qWaitForWindowExposed(&nav));
        nav.addSubInterface(new QWidget, QStringLiteral("Home"), QIcon(), QStringLiteral("home"));
        NavigationTreeWidget *extra = nav.panel()->addItem(QStringLiteral("settings"), QIcon(), QStringLiteral("S"));
        QSignalSpy clicked(&nav, &NavigationInterface::navigationItemClicked);
        QSignalSpy index(&nav, &NavigationInterface::currentIndexChanged);
        QTest::mouseClick(extra, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
        // An item added straight to the panel has no page. Its click is reported with index -1 and
        // its key, and no page switch happens.
        QCOMPARE(clicked.at(0).at(0).toInt(), -1);
        QCOMPARE(clicked.at(0).at(1).toString(), QStringLiteral("settings"));
        QCOMPARE(index.count(), 0);
    }

    void interfaceRemovesPages_data()
    {
        // Pages a, b and c are indexes 0 to 2. Removing current page 2 moves to b and emits "1"
        // then "b". Removing page 0 before current c shifts c to index 1, so only the index
        // changes. Removing a page after the current one emits nothing. Removing current page 0
        // leaves the index at 0 and only the key changes to b.
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("removed");
        QTest::addColumn<QStringList>("signalsSeen");
        QTest::addColumn<QString>("nowCurrent");
        QTest::newRow("current last of three") << 2 << 2 << QStringList{"1", "b"} << "b";
        QTest::newRow("before the current") << 2 << 0 << QStringList{"1"} << "c";
        QTest::newRow("after the current") << 0 << 2 << QStringList{} << "a";
        QTest::newRow("current first") << 0 << 0 << QStringList{"b"} << "b";
    }

    void interfaceRemovesPages()
    {
        QFETCH(int, current);
        QFETCH(int, removed);
        QFETCH(QStringList, signalsSeen);
        QFETCH(QString, nowCurrent);
        NavigationInterface nav;
        // With the slide off, each switch completes within the call.
        nav.stackedWidget()->setAnimationEnabled(false);
        QList<QPointer<QWidget>> pages;
        for (const char *key : {"a", "b", "c"}) {
            pages.append(new QWidget);
            nav.addSubInterface(pages.last(), QString::fromLatin1(key), QIcon(), QString::fromLatin1(key));
        }
        nav.setCurrentIndex(current);
        QStringList order;
        connect(&nav, &NavigationInterface::currentIndexChanged, this, [&](int i) { order << QString::number(i); });
        connect(&nav, &NavigationInterface::currentRouteKeyChanged, this, [&](const QString &k) { order << k; });

        QVERIFY(nav.removeInterfaceAt(removed));
        QCOMPARE(order, signalsSeen);
        QCOMPARE(nav.currentRouteKey(), nowCurrent);
        QCOMPARE(nav.panel()->currentRouteKey(), nowCurrent);
        QCOMPARE(nav.routeKeys().size(), 2);
        // "abc".mid(removed, 1) is the route key of the removed page, and its panel item must be
        // gone.
        QVERIFY(!nav.panel()->widget(QString::fromLatin1("abc").mid(removed, 1)));
        // The removed page is deleted once events are processed.
        QTRY_VERIFY(!pages.at(removed));
        QVERIFY(!nav.removeInterfaceAt(5));
    }

    void interfaceRemovesTheLastPage()
    {
        NavigationInterface nav;
        auto *page = new QWidget;
        nav.addSubInterface(page, QStringLiteral("Only"), QIcon(), QStringLiteral("only"));
        QStringList order;
        connect(&nav, &NavigationInterface::currentIndexChanged, this, [&](int i) { order << QString::number(i); });
        connect(&nav, &NavigationInterface::currentRouteKeyChanged, this,
                [&](const QString &k) { order << QStringLiteral("key '%1'").arg(k); });
        // With false, the last page is removed without being deleted. The signals report index -1
        // and an empty key, and the page is left without a parent for the caller to delete.
        QVERIFY(nav.removeInterface(QStringLiteral("only"), false));
        QCOMPARE(order, (QStringList{"-1", "key ''"}));
        QVERIFY(!page->parent());
        delete page;
        QVERIFY(!nav.removeInterface(QStringLiteral("only")));
    }

    void spacerFollowsTheMode()
    {
        QWidget window;
        window.resize(1300, 700);
        auto *nav = new NavigationInterface(&window);
        (new QVBoxLayout(&window))->addWidget(nav);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The panel takes the interface's full height.
        QCOMPARE(nav->panel()->height(), nav->height());
        nav->panel()->expand(false);
        QCOMPARE(nav->panel()->displayMode(), NavigationDisplayMode::Expand);
        // In Expand mode the spacer matches the panel's 322 so pages sit beside it. In Menu mode
        // it stays at 48 because the panel lies over the pages.
        QCOMPARE(nav->spacer()->width(), 322);
        nav->panel()->collapse(false);
        QCOMPARE(nav->spacer()->width(), 48);

        window.resize(950, 700);
        nav->panel()->expand(false);
        QCOMPARE(nav->panel()->displayMode(), NavigationDisplayMode::Menu);
        QCOMPARE(nav->spacer()->width(), 48);
    }

    void interfaceRefusesSelfParent()
    {
        NavigationInterface nav;
        // A page naming itself as parent is added at the top level. A later page can still name it
        // as parent.
        QCOMPARE(nav.addSubInterface(new QWidget, QStringLiteral("DD"), QIcon(), QStringLiteral("dd-root"),
                                     NavigationItemPosition::Scroll, QStringLiteral("dd-root")),
                 0);
        QCOMPARE(nav.addSubInterface(new QWidget, QStringLiteral("Dev"), QIcon(), QStringLiteral("dd-x"),
                                     NavigationItemPosition::Scroll, QStringLiteral("dd-root")),
                 1);
        QVERIFY(!nav.panel()->treeWidget(QStringLiteral("dd-root"))->treeParent());
        QCOMPARE(nav.panel()->treeWidget(QStringLiteral("dd-x"))->treeParent(),
                 nav.panel()->treeWidget(QStringLiteral("dd-root")));
        nav.panel()->treeWidget(QStringLiteral("dd-root"))->setText(QStringLiteral("renamed"));
        QCOMPARE(nav.panel()->treeWidget(QStringLiteral("dd-root"))->text(), QStringLiteral("renamed"));
    }

    // ---- bar

    void barItems()
    {
        NavigationBar bar;
        // The bar is 72 wide. Duplicate and empty route keys are refused as in the panel.
        QCOMPARE(bar.width(), 72);
        QCOMPARE(bar.property("fqw").toString(), QStringLiteral("NavigationBar"));
        NavigationBarPushButton *home = bar.addItem(QStringLiteral("home"), solidIcon(Qt::red), QStringLiteral("Home"));
        QVERIFY(home);
        QVERIFY(!bar.addItem(QStringLiteral("home"), QIcon(), QStringLiteral("again")));
        QVERIFY(!bar.addItem(QString(), QIcon(), QStringLiteral("none")));
        auto *help = new NavigationToolButton(QIcon());
        // addWidget returns the widget it was given. Bottom puts it first in the bottom layout,
        // and insertItem at 0 puts an item first in the top layout.
        QCOMPARE(bar.addWidget(QStringLiteral("help"), help, NavigationItemPosition::Bottom), help);
        QCOMPARE(bar.bottomLayout()->indexOf(help), 0);
        NavigationBarPushButton *first =
            bar.insertItem(0, QStringLiteral("first"), QIcon(), QStringLiteral("First"));
        QCOMPARE(bar.topLayout()->indexOf(first), 0);

        QSignalSpy changed(&bar, &NavigationBar::currentItemChanged);
        bar.setCurrentItem(QStringLiteral("home"));
        QCOMPARE(changed.count(), 1);
        QVERIFY(home->isSelected());
        // Choosing the current key again, an empty key or an unknown key emits no
        // currentItemChanged.
        bar.setCurrentItem(QStringLiteral("home"));
        bar.setCurrentItem(QString());
        bar.setCurrentItem(QStringLiteral("nope"));
        QCOMPARE(changed.count(), 1);

        // Removing the current item clears the bar's current key.
        bar.removeWidget(QStringLiteral("home"));
        QVERIFY(!bar.widget(QStringLiteral("home")));
        QCOMPARE(bar.currentRouteKey(), QString());
    }

    void barClicksSelectAndReport()
    {
        NavigationBar bar;
        NavigationBarPushButton *a = bar.addItem(QStringLiteral("a"), QIcon(), QStringLiteral("A"));
        NavigationBarPushButton *b = bar.addItem(QStringLiteral("b"), QIcon(), QStringLiteral("B"));
        auto *tool = new NavigationToolButton(QIcon());
        bar.addWidget(QStringLiteral("tool"), tool);
        bar.resize(72, 400);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QSignalSpy clicked(&bar, &NavigationBar::itemClicked);
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(bar.currentRouteKey(), QStringLiteral("b"));
        QVERIFY(b->isSelected() && !a->isSelected());
        QTest::mouseClick(tool, Qt::LeftButton);
        // Both clicks are reported, the tool button's with its key "tool". Only the push button
        // became current.
        QCOMPARE(clicked.count(), 2);
        QCOMPARE(clicked.at(1).at(0).toString(), QStringLiteral("tool"));
        QCOMPARE(bar.currentRouteKey(), QStringLiteral("b"));
    }

    void barSelectedColourReachesOnlyPushButtons()
    {
        NavigationBar bar;
        NavigationBarPushButton *button = bar.addItem(QStringLiteral("a"), solidIcon(Qt::red), QStringLiteral("A"));
        auto *tree = new NavigationTreeWidget(solidIcon(Qt::red), QStringLiteral("t"), true);
        bar.addWidget(QStringLiteral("t"), tree);
        // The first colour is for the light theme and the second for the dark one. Only push
        // buttons take them; the tree item added here does not.
        bar.setSelectedColor(QColor(200, 0, 0), QColor(0, 200, 0));
        QCOMPARE(button->lightSelectedColor(), QColor(200, 0, 0));
        bar.setCurrentItem(QStringLiteral("a"));
        // The selected icon takes the selected colour of the theme; unselected, the theme's ink.
        const QRectF icon = button->iconRect();
        QCOMPARE(pixelOf(button, int(icon.center().x()), int(icon.center().y())), QColor(200, 0, 0));
        ThemeManager::instance()->setTheme(Theme::Dark);
        QCOMPARE(renderOn(button, Qt::black).pixelColor(icon.center().toPoint()), QColor(0, 200, 0));
        bar.setCurrentItem(QStringLiteral("t"));
        // Once the button is no longer current, its icon is drawn in the theme's ink, white on the
        // dark theme.
        QCOMPARE(renderOn(button, Qt::black).pixelColor(button->iconRect().center().toPoint()), QColor(Qt::white));

        // The caption of a selected button shows only when asked to; the icon moves down then.
        bar.setCurrentItem(QStringLiteral("a"));
        const QRectF withText = button->iconRect();
        bar.setSelectedTextVisible(false);
        QVERIFY(!button->isSelectedTextVisible());
        // Hiding the caption of the selected button moves its icon down.
        QVERIFY(button->iconRect().y() > withText.y());
    }

    void snapshots()
    {
        QWidget window;
        window.resize(720, 420);
        auto *nav = new NavigationInterface(&window, true);
        (new QVBoxLayout(&window))->addWidget(nav);
        nav->addSubInterface(new QWidget, QStringLiteral("Home"), fluentIcon(FluentIcon::Menu), QStringLiteral("home"));
        nav->addSubInterface(new QWidget, QStringLiteral("Devices"), fluentIcon(FluentIcon::Accept),
                             QStringLiteral("devices"), NavigationItemPosition::Scroll);
        nav->addSubInterface(new QWidget, QStringLiteral("A device"), fluentIcon(FluentIcon::Accept),
                             QStringLiteral("device"), NavigationItemPosition::Scroll, QStringLiteral("devices"));
        nav->addSubInterface(new QWidget, QStringLiteral("Settings"), fluentIcon(FluentIcon::Close),
                             QStringLiteral("settings"), NavigationItemPosition::Bottom);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The indicator animation is turned off and the panel expanded without animation, so the
        // snapshot shows the settled state: a is unfolded, and the device item is selected.
        nav->panel()->setIndicatorAnimationEnabled(false);
        nav->panel()->expand(false);
        nav->panel()->treeWidget(QStringLiteral("devices"))->setExpanded(true);
        QTRY_VERIFY(nav->panel()->treeWidget(QStringLiteral("device"))->isVisible());
        nav->setCurrentRouteKey(QStringLiteral("device"));
        saveThemeSnapshots(&window, QStringLiteral("navigation-panel"));
    }
};

QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
