/*
 * Checks RoundMenu and the menus built on it through Qt Test: row and list sizing, separators,
 * placement and slide/fade animation, closing, sub-menus, label context menus, indicator
 * delegates, tray and acrylic variants, and shadow painting. The helpers in the anonymous
 * namespace build menus of plain text actions, paint one list row through its delegate onto a
 * white image, and wait for the sub-menu open delay to run out. Placement tests work from the
 * primary screen's available geometry, so the expected positions are computed from that rectangle
 * rather than fixed. init resets the theme before every slot because snapshots leaves the dark
 * theme behind.
 */
#include "fluentqt/foundation/acrylicbrush.h"
#include "fluentqt/foundation/fluenticon.h"
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/acryliccheckablemenu.h"
#include "fluentqt/widgets/acryliccheckablesystemtraymenu.h"
#include "fluentqt/widgets/acrylicmenu.h"
#include "fluentqt/widgets/acrylicmenuactionlistwidget.h"
#include "fluentqt/widgets/acrylicsystemtraymenu.h"
#include "fluentqt/widgets/checkablemenu.h"
#include "fluentqt/widgets/checkindicatormenuitemdelegate.h"
#include "fluentqt/widgets/indicatormenuitemdelegate.h"
#include "fluentqt/widgets/labelcontextmenu.h"
#include "fluentqt/widgets/menuanimationmanager.h"
#include "fluentqt/widgets/radioindicatormenuitemdelegate.h"
#include "fluentqt/widgets/roundmenu.h"
#include "fluentqt/widgets/shortcutmenuitemdelegate.h"
#include "fluentqt/widgets/smoothscrolldelegate.h"
#include "fluentqt/widgets/systemtraymenu.h"
#include "widgetpaintcheck.h"

#include <QAction>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QStandardItemModel>
#include <QtTest>

using namespace FluentQt;

namespace {

// Placement and sizing expectations are all measured against the primary screen's available area,
// not the whole screen.
QRect available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The 14 x 14 size matches the view's icon size checked in construction, so the icon is drawn at
// its own size.
QIcon redIcon()
{
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

// A menu of n plain text actions.
RoundMenu *textMenu(int n, QWidget *parent = nullptr)
{
    // The menu is heap-allocated and owned by the caller or by parent; callers without a parent
    // wrap it in std::unique_ptr or delete it themselves.
    auto *menu = new RoundMenu(QStringLiteral("菜单"), parent);
    for (int i = 0; i < n; ++i)
        menu->addTextAction(QStringLiteral("动作 %1").arg(i));
    return menu;
}

// Renders one row of a view through its delegate on a white image.
QImage renderRow(QListWidget *view, int row, QStyle::State extraState = {})
{
    // The image is 40 px tall while the row rect is 28 px, so ink that spills below the row lands
    // on white and can still be inspected. initFrom copies the view's palette, font and direction,
    // so the delegate paints as it would inside the list.
    QImage image(view->width(), 40, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.rect = QRect(0, 0, view->width(), 28);
    option.state |= QStyle::State_Enabled | extraState;
    // The delegate is called directly with a hand-made option, bypassing the view's own paint
    // cycle; extraState lets a caller simulate hover or selection.
    view->itemDelegate()->paint(&painter, option, view->model()->index(row, 0));
    painter.end();
    return image;
}

bool darkPixel(const QImage &image, int x, int y)
{
    // Any pixel whose gray value is below 160 on the white background counts as ink.
    return qGray(image.pixel(x, y)) < 160;
}

// Lets the menu's sub-menu delay run out once.
bool waitSubMenuDelay(RoundMenu *menu)
{
    // The delay timer is found by shape alone: a direct child that is single-shot with a 400 ms
    // interval. If several match, the last one found is used.
    QTimer *timer = nullptr;
    for (QTimer *t : menu->findChildren<QTimer *>(Qt::FindDirectChildrenOnly))
        if (t->interval() == 400 && t->isSingleShot())
            timer = t;
    // Returns false when no such timer exists or it is not running, so a test can tell "no pending
    // open" apart from "open delay ran out".
    if (!timer || !timer->isActive())
        return false;
    QSignalSpy timeout(timer, &QTimer::timeout);
    // Blocks until the timer fires once or the hang guard expires; the result is true only if
    // timeout was actually emitted.
    return timeout.wait(VELMORIX_HANG_GUARD_MS);
}

} // namespace

class TestRoundMenu : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every slot, so each test starts in the light theme even after snapshots has
    // switched to dark.
    void init() { ThemeManager::instance()->setTheme(Theme::Light); }

    void construction()
    {
        // Checks the defaults a fresh menu must have: a frameless translucent popup, margins
        // 12/8/12/20 around the list, 28 px rows, drop-down animation, and a shadow with blur 30
        // offset 8 px down.
        RoundMenu menu(QStringLiteral("标题"));
        QCOMPARE(menu.title(), QStringLiteral("标题"));
        QVERIFY(menu.windowFlags() & Qt::Popup);
        QVERIFY(menu.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(menu.testAttribute(Qt::WA_TranslucentBackground));
        QCOMPARE(menu.property("fqw").toString(), QStringLiteral("RoundMenu"));
        QCOMPARE(menu.menuLayout()->contentsMargins(), QMargins(12, 8, 12, 20));
        QCOMPARE(menu.itemHeight(), 28);
        QCOMPARE(menu.animationType(), MenuAnimationType::DropDown);
        QCOMPARE(menu.shadowBlurRadius(), 30);
        QCOMPARE(menu.shadowOffset(), QPoint(0, 8));
        MenuActionListWidget *view = menu.view();
        QVERIFY(view);
        QCOMPARE(view->property("fqw").toString(), QStringLiteral("MenuActionListWidget"));
        // The list is expected to carry 6 px viewport margins top and bottom, a shortcut-aware
        // delegate, no vertical scroll bar, and a smooth-scroll helper with animation turned off.
        QCOMPARE(view->viewportMargins(), QMargins(0, 6, 0, 6));
        QCOMPARE(view->iconSize(), QSize(14, 14));
        QCOMPARE(view->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QVERIFY(qobject_cast<ShortcutMenuItemDelegate *>(view->itemDelegate()));
        QVERIFY(view->findChild<SmoothScrollDelegate *>());
        QVERIFY(!view->scrollDelegate()->useAni());
        // The animation type must also be readable through the Qt property system, not only
        // through the getter.
        menu.setAnimationType(MenuAnimationType::PullUp);
        QCOMPARE(menu.property("animationType").value<MenuAnimationType>(), MenuAnimationType::PullUp);
    }

    void viewAndMenuSize_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("one") << 1;
        QTest::newRow("five") << 5;
    }

    void viewAndMenuSize()
    {
        // For five rows the list is expected to be 28 * 5 + 14 = 154 px tall; of the 14 extra
        // pixels, 12 match the 6 px top and bottom viewport margins.
        QFETCH(int, count);
        std::unique_ptr<RoundMenu> menu(textMenu(count));
        MenuActionListWidget *view = menu->view();
        QCOMPARE(view->height(), 28 * count + 14);
        // The list is 2 px wider than its widest row, and the menu adds the layout margins: 12 +
        // 12 = 24 in width and 8 + 20 = 28 in height.
        int widest = -1;
        for (int i = 0; i < view->count(); ++i)
            widest = std::max(widest, view->item(i)->sizeHint().width());
        QCOMPARE(view->width(), widest + 2);
        QCOMPARE(menu->size(), QSize(view->width() + 24, view->height() + 28));
    }

    void itemWidthRules()
    {
        RoundMenu menu;
        const QFontMetrics fm = menu.view()->fontMetrics();
        QAction *plain = menu.addTextAction(QStringLiteral("打开"));
        QListWidgetItem *plainItem = menu.itemOfAction(plain);
        QCOMPARE(plainItem->text(), QStringLiteral("打开"));
        // A plain row is the text's advance plus 40 px wide and one item height (28) tall.
        QCOMPARE(plainItem->sizeHint(), QSize(fm.horizontalAdvance(QStringLiteral("打开")) + 40, 28));
        QVERIFY(plainItem->icon().isNull());

        // From now on the menu has icons; the earlier row keeps its text and empty icon.
        QAction *withIcon = menu.addAction(redIcon(), QStringLiteral("保存"));
        QListWidgetItem *iconItem = menu.itemOfAction(withIcon);
        QCOMPARE(iconItem->text(), QStringLiteral(" 保存"));
        // An icon row's text gets a leading space, but its width counts only the real text's
        // advance plus 64, so an icon adds 24 px over a plain row.
        QCOMPARE(iconItem->sizeHint().width(), fm.horizontalAdvance(QStringLiteral(" 保存")) - fm.horizontalAdvance(QLatin1Char(' ')) + 64);
        QCOMPARE(plainItem->text(), QStringLiteral("打开"));
        QVERIFY(plainItem->icon().isNull());
        // A later action without icon gets a transparent one so texts line up.
        QAction *late = menu.addTextAction(QStringLiteral("关闭"));
        QVERIFY(!menu.itemOfAction(late)->icon().isNull());
        QAction *iconAction = menu.addIconAction(redIcon(), QStringLiteral("另存为"));
        // addIconAction appends to menuActions and parents the action to the menu, so the menu
        // owns it.
        QCOMPARE(menu.menuActions().constLast(), iconAction);
        QCOMPARE(iconAction->parent(), &menu);
        menu.setDefaultAction(iconAction);
        QCOMPARE(menu.view()->currentItem(), menu.itemOfAction(iconAction));
        // An action that was never added to this menu must leave the current row unchanged.
        QAction foreign(QStringLiteral("外部"));
        menu.setDefaultAction(&foreign);
        QCOMPARE(menu.view()->currentItem(), menu.itemOfAction(iconAction));

        // A shortcut widens every row added afterwards by its text width + 22.
        QAction *cut = menu.addTextAction(QStringLiteral("剪切"));
        // The width is taken before the shortcut is set, so the comparison shows that setting a
        // shortcut later resizes an existing row.
        const int before = menu.itemOfAction(cut)->sizeHint().width();
        cut->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
        QTextLayout layout;
        layoutShortcutText(layout, cut);
        // The shortcut's width is measured with the same text layout helper the menu uses, rounded
        // up, plus 22 px of spacing.
        const int shortcutWidth = int(std::ceil(layout.boundingRect().width())) + 22;
        QCOMPARE(menu.itemOfAction(cut)->sizeHint().width(), before + shortcutWidth);
        QAction *next = menu.addTextAction(QStringLiteral("剪切"));
        // A second row with the same text and no shortcut of its own is expected to be as wide as
        // the first, so the shortcut width stays counted for later rows.
        QCOMPARE(menu.itemOfAction(next)->sizeHint().width(), before + shortcutWidth);

        CheckableMenu checkable;
        QAction *checked = checkable.addCheckableAction(QStringLiteral("显示网格"), true);
        QVERIFY(checked->isCheckable() && checked->isChecked());
        // A checkable row is 26 px wider than a plain one, leaving room for the check mark.
        QCOMPARE(checkable.itemOfAction(checked)->sizeHint().width(), fm.horizontalAdvance(QStringLiteral("显示网格")) + 40 + 26);
    }

    void actionItemsFollowTheirActions()
    {
        RoundMenu menu;
        QAction action(QStringLiteral("导出"));
        // Adding the same action twice must not create a second row.
        menu.addAction(&action);
        menu.addAction(&action);
        QCOMPARE(menu.view()->count(), 1);
        QCOMPARE(menu.menuActions(), QList<QAction *>{&action});
        QListWidgetItem *item = menu.itemOfAction(&action);
        // The link between action and row runs both ways: the action's "item" property holds the
        // row, and the row stores the action under Qt::UserRole.
        QCOMPARE(action.property("item").value<QListWidgetItem *>(), item);
        QCOMPARE(item->data(Qt::UserRole).value<QAction *>(), &action);

        // Changes to the action must show up on its row: a disabled action leaves the row with no
        // item flags at all, and tooltip and text follow the action.
        action.setEnabled(false);
        QCOMPARE(item->flags(), Qt::NoItemFlags);
        action.setToolTip(QStringLiteral("导出为文件"));
        QCOMPARE(item->toolTip(), QStringLiteral("导出为文件"));
        action.setText(QStringLiteral("导出全部数据"));
        QCOMPARE(item->text(), QStringLiteral("导出全部数据"));
        action.setEnabled(true);
        QVERIFY(item->flags() & Qt::ItemIsEnabled);

        // The same action in a second menu: "item" points at the newer row; leaving the
        // first menu does not reset it.
        {
            RoundMenu other;
            other.addAction(&action);
            QListWidgetItem *otherItem = other.itemOfAction(&action);
            QCOMPARE(action.property("item").value<QListWidgetItem *>(), otherItem);
            menu.removeAction(&action);
            QCOMPARE(action.property("item").value<QListWidgetItem *>(), otherItem);
            QCOMPARE(menu.view()->count(), 0);
        }
        // The second menu's destructor detached it.
        QVERIFY(!action.property("item").isValid());

        // Removing a row resizes the view; deleting an action takes its row along.
        std::unique_ptr<RoundMenu> three(textMenu(3));
        three->removeAction(three->menuActions().first());
        // With one of three rows removed, the list shrinks to 28 * 2 + 14 = 70 and the menu to 70
        // + 28 = 98.
        QCOMPARE(three->view()->height(), 28 * 2 + 14);
        QCOMPARE(three->height(), 28 * 2 + 14 + 28);
        // Deleting the QAction itself is expected to remove its row and its entry in menuActions.
        delete three->menuActions().first();
        QCOMPARE(three->view()->count(), 1);
        QCOMPARE(three->menuActions().size(), 1);
    }

    void separatorsAndItemHeight()
    {
        std::unique_ptr<RoundMenu> menu(textMenu(2));
        const int viewWidth = menu->view()->width();
        menu->addSeparator();
        QListWidgetItem *separator = menu->view()->item(2);
        // A separator is as wide as the list minus its contents margins and 9 px tall, and it has
        // no flags, so it cannot be selected or clicked.
        QCOMPARE(separator->sizeHint(), QSize(viewWidth - menu->view()->contentsMargins().left() - menu->view()->contentsMargins().right(), 9));
        QCOMPARE(separator->flags(), Qt::NoItemFlags);
        QVERIFY(isSeparatorItem(menu->view()->model()->index(2, 0)));
        // Two 28 px rows plus a 9 px separator plus the 14 px of list padding give 79.
        QCOMPARE(menu->view()->height(), 56 + 9 + 14);

        auto *sub = new RoundMenu(QStringLiteral("子菜单"), menu.get());
        menu->addMenu(sub);
        QListWidgetItem *subItem = sub->menuItem();
        // The new height applies to action rows and separators alike, while the sub-menu row is
        // expected to keep 28.
        menu->setItemHeight(40);
        QCOMPARE(menu->view()->item(0)->sizeHint().height(), 40);
        QCOMPARE(separator->sizeHint().height(), 40);
        QCOMPARE(subItem->sizeHint().height(), 28);
        // Setting the same height a second time must still leave the menu sized as the list plus
        // the 24 by 28 margins.
        menu->setItemHeight(40);
        QCOMPARE(menu->size(), QSize(menu->view()->width() + 24, menu->view()->height() + 28));

        // clear drops actions and sub-menu rows, separators stay.
        menu->clear();
        // The separator is the only row left. The sub-menu row is also detached, so the sub-menu's
        // menuItem becomes null.
        QCOMPARE(menu->view()->count(), 1);
        QVERIFY(isSeparatorItem(menu->view()->model()->index(0, 0)));
        QVERIFY(menu->menuActions().isEmpty());
        QVERIFY(menu->subMenus().isEmpty());
        QCOMPARE(sub->menuItem(), nullptr);
        QVERIFY(menu->actions().isEmpty());
    }

    void separatorPainting()
    {
        std::unique_ptr<RoundMenu> menu(textMenu(1));
        menu->addSeparator();
        MenuActionListWidget *view = menu->view();
        // Row 1 is the separator, painted directly through the delegate onto white.
        const QImage image = renderRow(view, 1);
        // A faint line 4 px below the row's top from x 0 on.
        QVERIFY(image.pixel(2, 4) != qRgb(255, 255, 255));
        QCOMPARE(image.pixel(2, 3), qRgb(255, 255, 255));
        QCOMPARE(image.pixel(2, 6), qRgb(255, 255, 255));
    }

    void viewSizingAgainstScreen()
    {
        // The row height and list padding are fixed, so the numbers below depend only on the
        // distance from the point to the available area's edges.
        const QRect r = available();
        std::unique_ptr<RoundMenu> menu(textMenu(30));
        MenuActionListWidget *view = menu->view();
        // Thirty rows would be far taller than the 30 px left below the point, so a drop-down list
        // is expected to be cut to 20 px, which is 10 px less than the room below.
        view->adjustSizeAt(QPoint(50, r.bottom() - 30), MenuAnimationType::DropDown);
        QCOMPARE(view->height(), 20);
        // For a pull-up, 100 px above the point gives 72, i.e. 28 px less; at 2 px from the top
        // the result would be negative and is expected to floor at 1.
        QCOMPARE(view->availableSizeAt(QPoint(50, r.top() + 100), MenuAnimationType::PullUp).height(), 72);
        // With no animation the available size is the available area minus 100 px in each
        // direction, regardless of the point.
        QCOMPARE(view->availableSizeAt(QPoint(50, 50), MenuAnimationType::None), QSize(r.width() - 100, r.height() - 100));
        QCOMPARE(view->availableSizeAt(QPoint(50, r.top() + 2), MenuAnimationType::FadeInPullUp).height(), 1);
        // The animation managers allow a menu the same room as its list does.
        for (const MenuAnimationType type : {MenuAnimationType::DropDown, MenuAnimationType::PullUp,
                                             MenuAnimationType::FadeInDropDown, MenuAnimationType::FadeInPullUp}) {
            // Each animation manager is built for the same menu and must report the same available
            // size as the list, at each of three points near the top, near the bottom and at the
            // very top.
            std::unique_ptr<MenuAnimationManager> manager(MenuAnimationManager::create(type, menu.get()));
            QVERIFY(manager);
            for (const QPoint &at : {QPoint(50, r.top() + 100), QPoint(50, r.bottom() - 30), QPoint(50, r.top() + 2)})
                QCOMPARE(manager->availableViewSize(at), view->availableSizeAt(at, type));
        }

        // A fixed width is never undercut by later sizing.
        const int width = view->width();
        // Sizing at the screen's origin with no animation must not shrink the width the list
        // already has.
        view->adjustSizeAt(QPoint(0, 0), MenuAnimationType::None);
        QCOMPARE(view->width(), width);

        view->adjustSize(QPoint(50, r.bottom() - 40), MenuAnimationType::FadeInDropDown);
        // Same rule as drop-down: 40 px of room below gives 30. For a pull-up, 60 px above gives
        // 60 - 28 = 32.
        QCOMPARE(view->height(), 30);
        QCOMPARE(view->heightForAnimation(QPoint(50, r.top() + 60), MenuAnimationType::PullUp), 32);

        // With zero visible items, the visible height is only the 6 + 6 px viewport margins.
        menu->setMaxVisibleItems(0);
        QCOMPARE(view->visibleHeightAt(QPoint(0, 0), MenuAnimationType::None), 12);
        menu->setMaxVisibleItems(3);
        // Three visible rows make the list 3 * 28 + 15 = 99 px tall, while the visible height
        // counts only rows plus the 12 px of margins.
        QCOMPARE(view->height(), 3 * 28 + 15);
        QCOMPARE(view->visibleHeightAt(QPoint(0, 0), MenuAnimationType::None), 3 * 28 + 12);
        view->setViewportMargins(0, 2, 0, 2);
        // Cutting the viewport margins from 6 to 2 on each side takes 8 px off, so 99 becomes 91.
        QCOMPARE(view->height(), 3 * 28 + 7);
    }

    void execWithoutAnimation()
    {
        std::unique_ptr<RoundMenu> menu(textMenu(3));
        const QRect r = available();
        // Not kept on the screen when there is no animation.
        const QPoint pos(r.right() - 10, r.bottom() - 10);
        // With the animation flag false, the test expects the requested type to be stored and the
        // menu to be shown at exactly the requested point, even this close to the bottom-right
        // corner.
        menu->exec(pos, false, MenuAnimationType::PullUp);
        QCOMPARE(menu->animationType(), MenuAnimationType::PullUp);
        QVERIFY(menu->isVisible());
        QCOMPARE(menu->pos(), pos);
        // No animation, so no manager was made.
        QVERIFY(menu->findChildren<QParallelAnimationGroup *>().isEmpty());
        menu->close();
    }

    void execPlacement_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("yFromTop");  // requested y, from the available top; -1 for the bottom edge
        QTest::addColumn<int>("startShift"); // start y minus end y; 0 = half the height
        QTest::addColumn<bool>("atRightEdge");
        QTest::newRow("drop-down") << int(MenuAnimationType::DropDown) << 100 << 0 << false;
        QTest::newRow("drop-down at the bottom") << int(MenuAnimationType::DropDown) << -1 << 0 << false;
        QTest::newRow("drop-down at the right edge") << int(MenuAnimationType::DropDown) << 100 << 0 << true;
        QTest::newRow("pull-up") << int(MenuAnimationType::PullUp) << 400 << 0 << false;
        QTest::newRow("pull-up near the top") << int(MenuAnimationType::PullUp) << 20 << 0 << false;
        QTest::newRow("pull-up at the right edge") << int(MenuAnimationType::PullUp) << 400 << 0 << true;
        QTest::newRow("fade-in drop-down") << int(MenuAnimationType::FadeInDropDown) << 100 << -8 << false;
        QTest::newRow("fade-in pull-up") << int(MenuAnimationType::FadeInPullUp) << 400 << 8 << false;
    }

    void execPlacement()
    {
        QFETCH(int, type);
        QFETCH(int, yFromTop);
        QFETCH(int, startShift);
        QFETCH(bool, atRightEdge);
        const auto aniType = MenuAnimationType(type);
        const QRect r = available();
        std::unique_ptr<RoundMenu> menu(textMenu(4));
        const int w = menu->width();
        const int h = menu->height();
        // A y of -1 in the data selects the bottom edge of the available area; otherwise y is
        // counted down from its top. x is either 200 px in from the left or 20 px from the right
        // edge.
        const QPoint pos(atRightEdge ? r.right() - 20 : r.left() + 200, yFromTop < 0 ? r.bottom() : r.top() + yFromTop);
        const bool pullUp = aniType == MenuAnimationType::PullUp || aniType == MenuAnimationType::FadeInPullUp;
        // The final x sits 12 px left of the point but at least 5 px inside the right edge, so
        // near the right edge it is clamped to r.right() - w - 5.
        const int x = std::min(pos.x() - 12, r.right() - w - 5);
        // A drop-down ends 4 px above the point but no lower than r.bottom() - h + 10. A pull-up
        // ends h - 13 px above the point but no higher than r.top() + 4. With four rows h = 154,
        // so a pull-up requested at top + 20 is clamped to top + 4.
        const int y = pullUp ? std::max(pos.y() - h + 13, r.top() + 4) : std::min(pos.y() - 4, r.bottom() - h + 10);
        // Unless the data gives a shift, the slide starts half of h + 5 away: with h = 154 that is
        // 79 px, above the final position for drop-down and below it for pull-up. Fade-in types
        // use the fixed -8 or +8 from the data.
        const int shift = startShift ? startShift : (pullUp ? (h + 5) / 2 : -((h + 5) / 2));

        if (atRightEdge)
            QCOMPARE(x, r.right() - w - 5); // kept 5 px inside the right edge
        menu->exec(pos, true, aniType);
        QVERIFY(menu->isVisible());
        if (aniType == MenuAnimationType::FadeInDropDown || aniType == MenuAnimationType::FadeInPullUp)
            QVERIFY(menu->windowOpacity() < 0.5); // invisible first frame
        else
            QCOMPARE(menu->windowOpacity(), 1.0);
        // Right after exec the menu sits at its start position, which is the final position plus
        // the shift.
        QCOMPARE(menu->pos(), QPoint(x, y + shift));

        // The slide runs 250 ms (fade-in types: 150 ms down, 200 ms up), the fade 150 ms.
        const bool fadeIn = aniType == MenuAnimationType::FadeInDropDown || aniType == MenuAnimationType::FadeInPullUp;
        QPropertyAnimation *slide = nullptr;
        QPropertyAnimation *fade = nullptr;
        for (QPropertyAnimation *animation : menu->findChildren<QPropertyAnimation *>())
            (animation->propertyName() == "pos" ? slide : fade) = animation;
        QVERIFY(slide && fade);
        QCOMPARE(slide->duration(), fadeIn ? (pullUp ? 200 : 150) : 250);
        QCOMPARE(slide->easingCurve().type(), QEasingCurve::OutQuad);
        QCOMPARE(fade->propertyName(), QByteArray("windowOpacity"));
        QCOMPARE(fade->duration(), 150);
        // Only the fade-in types are expected to run the opacity animation; the other types show
        // the menu fully opaque at once.
        QCOMPARE(fade->state() == QAbstractAnimation::Running, fadeIn);
        // While it slides, the mask hides what lies above the final top edge (drop-down), cuts
        // 28 px off the bottom (pull-up) or covers the whole menu (fade-in types).
        const int maskWidth = w + 120;
        const int maskHeight = h + 20;
        QRect mask(0, 0, maskWidth, maskHeight);
        if (!fadeIn && !pullUp)
            mask = QRect(0, -shift, maskWidth, maskHeight);
        else if (!fadeIn)
            mask = QRect(0, 0, maskWidth, maskHeight - 28);
        QCOMPARE(menu->mask().boundingRect(), mask);

        // QTRY_* polls until the animation has moved the menu to its final place and opacity.
        QTRY_COMPARE(menu->pos(), QPoint(x, y));
        QTRY_COMPARE(menu->windowOpacity(), 1.0);
        // The manager is gone once its animation ended, and the mask with it.
        QTRY_VERIFY(menu->findChildren<QParallelAnimationGroup *>().isEmpty());
        // An empty mask means no clipping is left once the animation is over.
        QVERIFY(menu->mask().isEmpty());
        menu->close();
    }

    void dropDownOnTallMenuSlidesHalfItsHeight()
    {
        const QRect r = available();
        std::unique_ptr<RoundMenu> menu(textMenu(4));
        // With a fixed height of 200 the shift is (200 + 5) / 2 = 102, and the final y is the
        // requested 300 minus 4.
        menu->setFixedSize(150, 200);
        menu->exec(QPoint(r.left() + 100, r.top() + 300), true, MenuAnimationType::DropDown);
        QCOMPARE(menu->pos().y(), r.top() + 296 - 102);
        QTRY_COMPARE(menu->pos().y(), r.top() + 296);
        menu->close();
    }

    void choosingTriggersAndCloses()
    {
        std::unique_ptr<RoundMenu> menu(textMenu(3));
        QSignalSpy closed(menu.get(), &RoundMenu::closedSignal);
        QAction *second = menu->menuActions().at(1);
        QSignalSpy triggered(second, &QAction::triggered);
        // No animation is used, so the menu is visible at once and clicks act immediately.
        menu->exec(QPoint(100, 100), false, MenuAnimationType::None);

        // Disabled rows and separators do nothing and leave the menu open.
        menu->menuActions().at(0)->setEnabled(false);
        emit menu->view()->itemClicked(menu->view()->item(0));
        QVERIFY(menu->isVisible());
        QCOMPARE(closed.count(), 0);

        // A real mouse click on the second row goes through the list's own event handling, not
        // just the signal.
        QTest::mouseClick(menu->view()->viewport(), Qt::LeftButton, {},
                          menu->view()->visualItemRect(menu->view()->item(1)).center());
        QCOMPARE(triggered.count(), 1);
        QVERIFY(!menu->isVisible());
        QCOMPARE(closed.count(), 1);
    }

    void handlerThatDestroysTheMenu()
    {
        QPointer<RoundMenu> menu = textMenu(2);
        // The handler deletes the menu from inside its own trigger, while the list is still
        // handling the click.
        connect(menu->menuActions().at(0), &QAction::triggered, menu.data(), [&menu] { delete menu.data(); });
        menu->exec(QPoint(100, 100), false, MenuAnimationType::None);
        // The view pointer is taken before the click, so the test can see that the list is also
        // destroyed afterwards, with the parent menu.
        QPointer<MenuActionListWidget> view = menu->view();
        // A real click: the list's own mouse handling goes on after the menu is gone.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(view->item(0)).center());
        QVERIFY(menu.isNull());
        // The view may be deleted after a delay rather than at once, so the check polls.
        QTRY_VERIFY(view.isNull());
    }

    void deleteOnCloseHeldByQPointer()
    {
        QWidget owner;
        // The owner keeps the menu as a child; with WA_DeleteOnClose the QPointer must still
        // become null once the menu closes, before the owner is destroyed.
        QPointer<RoundMenu> menu = textMenu(2, &owner);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        QAction *action = menu->menuActions().at(1);
        QSignalSpy triggered(action, &QAction::triggered);
        menu->exec(QPoint(50, 50), true, MenuAnimationType::FadeInDropDown);
        emit menu->view()->itemClicked(menu->view()->item(1));
        QCOMPARE(triggered.count(), 1);
        QTRY_VERIFY(menu.isNull());

        // Dismissed by a press outside the list.
        menu = textMenu(1, &owner);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->exec(QPoint(50, 50), true, MenuAnimationType::DropDown);
        // Point (2, 2) lies in the 12 px left and 8 px top margins around the list, so the press
        // hits the menu but not a row.
        QTest::mousePress(menu.data(), Qt::LeftButton, {}, QPoint(2, 2));
        QTRY_VERIFY(menu.isNull());
    }

    void subMenus()
    {
        QWidget owner;
        auto *menu = textMenu(2, &owner);
        // The sub-menu is parented to the owner, not to the menu, so addMenu alone has to make it
        // a sub-menu and record its parent.
        auto *sub = new RoundMenu(QStringLiteral("更多"), &owner);
        QAction *deep = sub->addTextAction(QStringLiteral("深层动作"));
        menu->addMenu(sub);
        QVERIFY(sub->isSubMenu());
        QCOMPARE(sub->parentMenu(), menu);
        QListWidgetItem *subItem = sub->menuItem();
        QCOMPARE(subItem->data(Qt::UserRole).value<RoundMenu *>(), sub);
        // The sub-menu row is a widget set on the list item; it must be exactly the size of the
        // item's hint, which is the title's advance plus 60 by 28.
        auto *widget = qobject_cast<SubMenuItemWidget *>(menu->view()->itemWidget(subItem));
        QVERIFY(widget);
        QCOMPARE(widget->size(), subItem->sizeHint());
        QCOMPARE(subItem->sizeHint(), QSize(menu->view()->fontMetrics().horizontalAdvance(QStringLiteral("更多")) + 60, 28));

        menu->exec(QPoint(100, 100), false, MenuAnimationType::None);
        QSignalSpy parentClosed(menu, &RoundMenu::closedSignal);

        // Moving on within 400 ms opens nothing.
        emit menu->view()->itemEntered(subItem);
        emit menu->view()->itemEntered(menu->view()->item(0));
        QVERIFY(waitSubMenuDelay(menu));
        QVERIFY(!sub->isVisible());

        // Resting on the row opens the sub-menu to its right.
        emit widget->showMenuSignal(subItem);
        QTRY_VERIFY(sub->isVisible());
        QCOMPARE(sub->animationType(), MenuAnimationType::DropDown);
        QVERIFY(subItem->isSelected());

        // Choosing in the sub-menu closes it and its parents.
        QSignalSpy triggered(deep, &QAction::triggered);
        emit sub->view()->itemClicked(sub->view()->item(0));
        QCOMPARE(triggered.count(), 1);
        QVERIFY(!sub->isVisible());
        QVERIFY(!menu->isVisible());
        QCOMPARE(parentClosed.count(), 1);

        // A press on the sub-menu's shadow margin takes the parents along.
        menu->exec(QPoint(100, 100), false, MenuAnimationType::None);
        // Both menus are opened by hand with no animation, so the press lands on a sub-menu
        // already on screen.
        sub->exec(QPoint(300, 100), false, MenuAnimationType::None);
        QTest::mousePress(sub, Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(!sub->isVisible());
        QVERIFY(!menu->isVisible());

        // The pointer going back to another row of the parent hides the sub-menu alone.
        menu->exec(QPoint(100, 100), false, MenuAnimationType::None);
        // The sub-menu is placed 20 px right of the parent so that the parent's first row lies
        // outside it.
        sub->exec(QPoint(menu->geometry().right() + 20, 100), false, MenuAnimationType::None);
        const QRect rowRect = menu->view()->visualItemRect(menu->view()->item(0));
        const QPoint global = menu->view()->viewport()->mapToGlobal(rowRect.center());
        // The move event is sent to the sub-menu with the coordinates of the parent row's center;
        // the sub-menu must close while the parent stays open.
        QMouseEvent move(QEvent::MouseMove, sub->mapFromGlobal(QPointF(global)), QPointF(global), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(sub, &move);
        QVERIFY(!sub->isVisible());
        QVERIFY(menu->isVisible());
        menu->close();
    }

    // Resting on a sub-menu row opens the sub-menu 5 px right of the row and 5 px above it,
    // or to its left when it would pass the available area's right edge.
    void subMenuPlacement_data()
    {
        QTest::addColumn<bool>("atRightEdge");
        QTest::newRow("room on the right") << false;
        QTest::newRow("at the right edge") << true;
    }

    void subMenuPlacement()
    {
        QFETCH(bool, atRightEdge);
        const QRect r = available();
        QWidget owner;
        auto *menu = textMenu(1, &owner);
        auto *sub = new RoundMenu(QStringLiteral("更多"), &owner);
        sub->addTextAction(QStringLiteral("深层动作"));
        menu->addMenu(sub);
        // Opening the menu one menu-width (minus 12) from the right edge leaves no room for a
        // sub-menu on the right.
        const QPoint at(atRightEdge ? r.right() - menu->width() + 12 : r.left() + 100, r.top() + 100);
        menu->exec(at, false, MenuAnimationType::None);
        QListWidgetItem *subItem = sub->menuItem();
        auto *widget = qobject_cast<SubMenuItemWidget *>(menu->view()->itemWidget(subItem));
        emit widget->showMenuSignal(subItem);
        QTRY_VERIFY(sub->isVisible());
        // The expected placement is computed from the row widget's global top-left and the
        // sub-menu's size hint.
        const QPoint g = widget->mapToGlobal(QPoint(0, 0));
        const QSize s = sub->sizeHint();
        // On the right edge the sub-menu goes 5 px left of the row but no further left than the
        // available area, otherwise 5 px past the row's right edge.
        const int x = atRightEdge ? std::max(r.left(), g.x() - s.width() - 5) : g.x() + widget->width() + 5;
        // The sub-menu drops down from (x, y): its final top-left is (x - 12, y - 4).
        QTRY_COMPARE(sub->pos(), QPoint(std::min(x - 12, r.right() - sub->width() - 5), g.y() - 5 - 4));
        if (atRightEdge)
            QVERIFY(sub->geometry().right() < g.x());
        else
            QVERIFY(sub->geometry().left() > g.x());
        menu->close();
    }

    void subMenuDestroyedFirst()
    {
        // Neither menu has a parent, so both must be deleted by hand.
        auto *menu = textMenu(1);
        auto *sub = new RoundMenu(QStringLiteral("临时"));
        menu->addMenu(sub);
        QListWidgetItem *subItem = sub->menuItem();
        auto *widget = qobject_cast<SubMenuItemWidget *>(menu->view()->itemWidget(subItem));
        menu->exec(QPoint(100, 100), false, MenuAnimationType::None);
        // An open is requested and then the sub-menu is deleted before the delay runs out.
        emit widget->showMenuSignal(subItem);
        delete sub;
        // Destroying the sub-menu must clear the row's stored menu and drop it from subMenus.
        QVERIFY(!subItem->data(Qt::UserRole).isValid());
        QVERIFY(menu->subMenus().isEmpty());
        QVERIFY(waitSubMenuDelay(menu)); // the pending opening finds no menu
        // Clicking the now orphaned row must neither crash nor close the menu.
        emit menu->view()->itemClicked(subItem);
        QVERIFY(menu->isVisible());
        menu->clear();
        delete menu;
    }

    void labelContextMenu()
    {
        QLabel label(QStringLiteral("示例文本 sample"));
        label.setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Parented to the label, so it is found through the label and is also cleaned up with it.
        QPointer<LabelContextMenu> menu = new LabelContextMenu(&label);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        QCOMPARE(menu->parent(), &label);
        menu->exec(QPoint(80, 80), true, MenuAnimationType::FadeInDropDown);
        // With nothing selected, only "Select all" is offered; choosing it selects the whole label
        // text.
        QCOMPARE(menu->menuActions(), QList<QAction *>{menu->selectAllAction()});
        QCOMPARE(menu->view()->item(0)->text(), QStringLiteral("Select all"));
        QCOMPARE(menu->selectAllAction()->shortcut(), QKeySequence(QKeySequence::SelectAll));
        emit menu->view()->itemClicked(menu->view()->item(0));
        QCOMPARE(label.selectedText(), label.text());
        QTRY_VERIFY(menu.isNull());

        // With the first four characters selected, "Copy" is offered first.
        label.setSelection(0, 4);
        menu = new LabelContextMenu(&label);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->exec(QPoint(80, 80), true, MenuAnimationType::FadeInDropDown);
        QCOMPARE(menu->menuActions(), (QList<QAction *>{menu->copyAction(), menu->selectAllAction()}));
        QCOMPARE(menu->view()->item(0)->text(), QStringLiteral("Copy"));
        // Copy takes the selection of the moment the menu opened.
        label.setSelection(0, 2);
        emit menu->view()->itemClicked(menu->view()->item(0));
        // The clipboard may be unavailable on some platforms; the check runs only when there is
        // one.
        if (QGuiApplication::clipboard())
            QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("示例文本"));
        QTRY_VERIFY(menu.isNull());

        // Without a label there is nothing to offer: it closes instead of opening.
        QPointer<LabelContextMenu> orphan = new LabelContextMenu(nullptr);
        orphan->setAttribute(Qt::WA_DeleteOnClose);
        orphan->exec(QPoint(10, 10));
        QVERIFY(!orphan.isNull() && !orphan->isVisible());
        QTRY_VERIFY(orphan.isNull());
    }

    void indicatorDelegates()
    {
        // The third constructor argument chooses the indicator: 1 gives a radio dot, and the other
        // values tried (0, 2, 9) give a check mark.
        CheckableMenu radio(QStringLiteral("单选"), nullptr, 1);
        QVERIFY(qobject_cast<RadioIndicatorMenuItemDelegate *>(radio.view()->itemDelegate()));
        QCOMPARE(radio.view()->objectName(), QStringLiteral("checkableListWidget"));
        QCOMPARE(radio.property("fqw").toString(), QStringLiteral("CheckableMenu"));
        for (int type : {0, 2, 9}) {
            CheckableMenu check(QString(), nullptr, type);
            QVERIFY(qobject_cast<CheckIndicatorMenuItemDelegate *>(check.view()->itemDelegate()));
        }

        radio.addCheckableAction(QStringLiteral("选中"), true);
        radio.addCheckableAction(QStringLiteral("未选"), false);
        radio.view()->setFixedWidth(160);
        // The dot: 5 x 5 at (x + 22, cy - 2.5); only for checked actions.
        QVERIFY(darkPixel(renderRow(radio.view(), 0, QStyle::State_MouseOver), 24, 13));
        QVERIFY(!darkPixel(renderRow(radio.view(), 1, QStyle::State_MouseOver), 24, 13));
        // Away from the pointer it is lighter.
        QVERIFY(qGray(renderRow(radio.view(), 0).pixel(24, 13)) > qGray(renderRow(radio.view(), 0, QStyle::State_MouseOver).pixel(24, 13)));

        CheckableMenu check;
        check.addCheckableAction(QStringLiteral("选中"), true);
        check.view()->setFixedWidth(160);
        const QImage checked = renderRow(check.view(), 0, QStyle::State_MouseOver);
        // The check mark's exact shape is not fixed, so any dark pixel in an 11 x 11 box around
        // the indicator counts.
        bool inked = false;
        for (int x = 19; x < 30; ++x)
            for (int y = 8; y < 19; ++y)
                inked = inked || darkPixel(checked, x, y);
        QVERIFY(inked);

        // The accent bar of the selected row.
        RoundMenu combo;
        // The plain indicator delegate is installed by hand on an ordinary RoundMenu.
        combo.view()->setItemDelegate(new IndicatorMenuItemDelegate(combo.view()));
        combo.addTextAction(QStringLiteral("项"));
        combo.view()->setFixedWidth(120);
        const QColor accent = ThemeManager::instance()->accentColor();
        // (7, 18) falls on the accent bar of a selected row; without State_Selected the same pixel
        // must not be the accent color.
        QCOMPARE(QColor(renderRow(combo.view(), 0, QStyle::State_Selected).pixel(7, 18)).rgb(), accent.rgb());
        QVERIFY(QColor(renderRow(combo.view(), 0).pixel(7, 18)).rgb() != accent.rgb());
        // setCurrentAction must make the action's row the list's current row.
        combo.setCurrentAction(combo.menuActions().first());
        QCOMPARE(combo.view()->currentRow(), 0);
    }

    void trayAndAcrylicVariants()
    {
        SystemTrayMenu tray;
        tray.addTextAction(QStringLiteral("退出"));
        const QSize s = tray.layout()->sizeHint();
        // A tray menu's size hint is its layout's hint made 12 px narrower, then 5 px wider again,
        // and 20 px shorter; the acrylic tray follows the same rule.
        QCOMPARE(tray.sizeHint(), QSize(s.width() - 12 + 5, s.height() - 20));
        QCOMPARE(tray.property("fqw").toString(), QStringLiteral("SystemTrayMenu"));

        AcrylicSystemTrayMenu acrylicTray;
        acrylicTray.addTextAction(QStringLiteral("退出"));
        const QSize as = acrylicTray.layout()->sizeHint();
        QCOMPARE(acrylicTray.sizeHint(), QSize(as.width() - 12 + 5, as.height() - 20));

        AcrylicCheckableSystemTrayMenu checkableTray;
        checkableTray.addTextAction(QStringLiteral("退出"));
        // The checkable acrylic tray must fall back to QMenu's own size hint instead.
        QCOMPARE(checkableTray.sizeHint(), checkableTray.QMenu::sizeHint());
        QCOMPARE(checkableTray.property("fqw").toString(), QStringLiteral("AcrylicCheckableSystemTrayMenu"));
        QVERIFY(qobject_cast<AcrylicMenuActionListWidget *>(checkableTray.view()));
        QVERIFY(qobject_cast<CheckIndicatorMenuItemDelegate *>(checkableTray.view()->itemDelegate()));
        QCOMPARE(checkableTray.view()->objectName(), QStringLiteral("checkableListWidget"));

        AcrylicMenu acrylic;
        QCOMPARE(acrylic.property("fqw").toString(), QStringLiteral("AcrylicMenu"));
        auto *list = qobject_cast<AcrylicMenuActionListWidget *>(acrylic.view());
        QVERIFY(list);
        // The acrylic list has no viewport margins and a transparent background painted by an
        // acrylic brush with blur 35 and a light translucent tint.
        QCOMPARE(list->viewportMargins(), QMargins(0, 0, 0, 0));
        QCOMPARE(list->property("transparent").toBool(), true);
        QCOMPARE(list->acrylicBrush()->blurRadius(), 35);
        QCOMPARE(list->acrylicBrush()->tintColor(), QColor(242, 242, 242, 150));
        // The first row starts at the list's top edge.
        acrylic.addTextAction(QStringLiteral("复制"));
        // One 28 px row plus 2 px, with no viewport margins added.
        QCOMPARE(list->height(), 28 + 2);
        acrylic.exec(QPoint(60, 60), false, MenuAnimationType::None);
        QVERIFY(acrylic.isVisible());
        acrylic.close();
    }

    // Painting the acrylic list sets its clip path; that must not ask for yet another paint.
    void acrylicListPaintsOnce()
    {
        QWidget host; // outlives the menu: the list moves into it
        host.resize(300, 200);
        AcrylicMenu acrylic;
        acrylic.addTextAction(QStringLiteral("复制"));
        auto *list = qobject_cast<AcrylicMenuActionListWidget *>(acrylic.view());
        // The list is moved out of its menu into host so it can be painted inside an ordinary
        // window.
        list->setParent(&host);
        auto *marker = new QWidget(&host);
        marker->setGeometry(250, 150, 20, 20);
        // Paint counters are installed as event filters on the list's viewport and on the marker
        // widget, so each Paint event on them is counted.
        WidgetPaintCheck::PaintCounter listPaints;
        WidgetPaintCheck::PaintCounter markerPaints;
        list->viewport()->installEventFilter(&listPaints);
        marker->installEventFilter(&markerPaints);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QTRY_VERIFY(listPaints.paints > 0);
        // Every later repaint of the window would repaint a list that keeps marking itself dirty;
        // the first round lets the view's own delayed layout settle.
        for (int round = 0; round < 4; ++round) {
            listPaints.paints = 0;
            const int before = markerPaints.paints;
            // Updating an unrelated widget in the same window forces the window to repaint; the
            // marker counter proves the repaint happened.
            marker->update();
            QTRY_VERIFY(markerPaints.paints > before);
            if (round > 0)
                QCOMPARE(listPaints.paints, 0);
        }
    }

    void setViewReplacesTheList()
    {
        RoundMenu menu;
        QPointer<MenuActionListWidget> old = menu.view();
        auto *replacement = new MenuActionListWidget;
        // The menu must adopt the new list as its child and dispose of the old one, possibly after
        // a delay.
        menu.setView(replacement);
        QCOMPARE(menu.view(), replacement);
        QCOMPARE(replacement->parent(), &menu);
        QTRY_VERIFY(old.isNull());
        // Clearing the view and setting the same list again must leave it in use and able to
        // trigger actions.
        menu.setView(nullptr);
        menu.setView(replacement);
        QCOMPARE(menu.view(), replacement);
        QAction *action = menu.addTextAction(QStringLiteral("新"));
        QSignalSpy triggered(action, &QAction::triggered);
        menu.exec(QPoint(20, 20), false);
        emit replacement->itemClicked(replacement->item(0));
        QCOMPARE(triggered.count(), 1);
    }

    void shadowPainting()
    {
        std::unique_ptr<RoundMenu> menu(textMenu(2));
        // Activating the layout places the list inside the menu without showing the menu, so its
        // geometry is final before rendering.
        menu->layout()->activate();
        const QRect viewRect = menu->view()->geometry();
        auto render = [&] {
            QImage image(menu->size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            // The menu is rendered into a transparent image with its window background, so only
            // the painted shadow and list have alpha.
            menu->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
            return image;
        };
        QImage image = render();
        // Below the list the shadow is darkest right under its edge and fades outward.
        const int x = viewRect.center().x();
        const int near = qAlpha(image.pixel(x, viewRect.bottom() + 3));
        const int far = qAlpha(image.pixel(x, viewRect.bottom() + 15));
        QVERIFY2(near > far, qPrintable(QStringLiteral("%1 %2 %3").arg(near).arg(far).arg(viewRect.bottom())));
        QVERIFY(qAlpha(image.pixel(x, viewRect.bottom() + 15)) > 0);
        // Seven layers moved 8 px down: above the list only the widest (spread 15) reaches
        // 13.5 px out, with alpha 2; under the list all of them (alphas 2, 3, 4, 8, 12, 17, 24)
        // add up to about 63.
        const int shadowTop = viewRect.y() + 8;
        QCOMPARE(qAlpha(image.pixel(x, shadowTop - 14)), 2);
        QCOMPARE(qAlpha(image.pixel(x, shadowTop - 16)), 0);
        const int shadowBottom = viewRect.y() + viewRect.height() + 8;
        QVERIFY(qAbs(qAlpha(image.pixel(x, shadowBottom + 1)) - 63) <= 2);
        // With the shadow's blur at 0, no shadow alpha is expected 5 px below the list.
        menu->setShadowEffect(0, 0, 0);
        QCOMPARE(menu->shadowBlurRadius(), 0);
        image = render();
        QCOMPARE(qAlpha(image.pixel(x, viewRect.bottom() + 5)), 0);
        // A negative blur radius is expected to leave the stored radius at 0.
        menu->setShadowEffect(-4, 1, 2);
        QCOMPARE(menu->shadowBlurRadius(), 0);
    }

    void snapshots()
    {
        // Snapshots are written only when this environment variable names a directory; otherwise
        // the test is skipped.
        const QString dir = qEnvironmentVariable("VELMORIX_SNAPSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("VELMORIX_SNAPSHOT_DIR not set");
        for (const Theme theme : {Theme::Light, Theme::Dark}) {
            ThemeManager::instance()->setTheme(theme);
            RoundMenu menu;
            // One menu covers the cases that look different: icons, a shortcut, a separator, a
            // sub-menu row and a disabled row; the check and radio menus cover both indicator
            // states.
            menu.addAction(fluentIcon(FluentIcon::Copy), QStringLiteral("复制"))->setShortcut(QKeySequence::Copy);
            menu.addAction(fluentIcon(FluentIcon::Cut), QStringLiteral("剪切"));
            menu.addSeparator();
            auto *sub = new RoundMenu(QStringLiteral("更多选项"), &menu);
            sub->addTextAction(QStringLiteral("子项"));
            menu.addMenu(sub);
            menu.addTextAction(QStringLiteral("禁用项"))->setEnabled(false);
            CheckableMenu check(QStringLiteral("视图"), nullptr, 0);
            check.addCheckableAction(QStringLiteral("显示网格"), true);
            check.addCheckableAction(QStringLiteral("显示图例"), false);
            CheckableMenu radio(QStringLiteral("模式"), nullptr, 1);
            radio.addCheckableAction(QStringLiteral("线性"), true);
            radio.addCheckableAction(QStringLiteral("对数"), false);
            for (auto [m, name] : {std::pair<RoundMenu *, const char *>{&menu, "menu"}, {&check, "checkable-menu"},
                                   {&radio, "radio-menu"}}) {
                m->exec(QPoint(100, 100), false, MenuAnimationType::None);
                // Each menu is grabbed while shown and saved as "<dir>/<name>-<theme>.png", one
                // file per theme and menu.
                m->grab().save(QStringLiteral("%1/%2-%3.png").arg(dir, QLatin1String(name), themeName(theme)));
                m->close();
            }
        }
    }
};

QTEST_MAIN(TestRoundMenu)
#include "tst_roundmenu.moc"
