/*
 * Tests for TabBar, TabItem and TabWidget. TabBar keeps an ordered list of TabItems with route
 * keys and a current index, and emits change, click, close, add and move signals. TabWidget pairs
 * a bar with a stacked widget and keeps page order and the current page in step with it. The
 * helpers fill bars, read back positions and route keys, and send drag-enter and drop events
 * carrying the bar's own tab drag data. Moves are made by dropping that data at chosen points.
 * Foreign or malformed data must be refused both on entering and on dropping.
 */
#include "fluentqt/extra/tabbar.h"
#include "fluentqt/extra/tabitem.h"
#include "fluentqt/extra/tabwidget.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/transparenttoolbutton.h"
#include "widgetpaintcheck.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QMimeData>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace FluentQt;
using namespace WidgetPaintCheck;

namespace {

// Adds count tabs with route keys tab0, tab1, … and texts Tab 0, Tab 1, …, so routeKeys can later
// show the order.
void fillBar(TabBar &bar, int count)
{
    for (int i = 0; i < count; ++i)
        bar.addTab(QStringLiteral("tab%1").arg(i), QStringLiteral("Tab %1").arg(i));
}

// Sends a drag-enter at a fixed point and reports whether the bar accepted it. Delivery is
// synchronous, so the flag is final when read.
bool dragEnter(TabBar &bar, const QMimeData *data)
{
    QDragEnterEvent event(QPoint(10, 10), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&bar, &event);
    return event.isAccepted();
}

// Delivers a drag as the window system does: it enters the bar with enterData, then drops data at
// pos (bar coordinates). Takes both.
bool dragAndDrop(TabBar &bar, QMimeData *enterData, QMimeData *data, const QPoint &pos)
{
    // Both pointers are wrapped first so they are freed on every return path, including an early
    // refusal.
    std::unique_ptr<QMimeData> ownedEnter(enterData);
    std::unique_ptr<QMimeData> owned(data);
    if (!dragEnter(bar, enterData))
        return false;
    // The drop is sent only after an accepted entry, and its accepted flag is the result.
    QDropEvent event(QPointF(pos), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&bar, &event);
    return event.isAccepted();
}

// Drags one of the bar's own tabs and drops it at pos.
bool drop(TabBar &bar, int index, const QPoint &pos)
{
    // Two separate MIME objects are built because dragAndDrop takes and deletes each one.
    return dragAndDrop(bar, bar.createTabDragData(bar.tabItem(index)), bar.createTabDragData(bar.tabItem(index)), pos);
}

QPoint centreOf(TabBar &bar, int index)
{
    TabItem *item = bar.tabItem(index);
    // Maps the tab's centre from its own coordinates into the bar's, where drop positions are
    // given.
    return item->mapTo(&bar, item->rect().center());
}

QPoint pastTheEnd(TabBar &bar)
{
    TabItem *last = bar.tabItem(bar.count() - 1);
    // A point 4 px right of the last tab and vertically centred, so a drop there lands past every
    // tab.
    return last->mapTo(&bar, QPoint(last->width() + 4, last->height() / 2));
}

QStringList routeKeys(const TabBar &bar)
{
    QStringList keys;
    // Route keys in their current order; moves are checked by comparing these lists.
    for (const TabItem *item : bar.items())
        keys.append(item->routeKey());
    return keys;
}

} // namespace

class TestTabBar : public QObject
{
    Q_OBJECT

private slots:
    void init() { ThemeManager::instance()->setTheme(Theme::Light); }
    // Leaves the shared ThemeManager in light after the last slot, whatever theme that slot ended
    // on.
    void cleanupTestCase() { ThemeManager::instance()->setTheme(Theme::Light); }

    void newBar()
    {
        TabBar bar;
        QCOMPARE(bar.count(), 0);
        // An empty bar reports current index -1.
        QCOMPARE(bar.currentIndex(), -1);
        QCOMPARE(bar.property("fqw").toString(), QStringLiteral("TabBar"));
        QCOMPARE(styleSourceOf(&bar), int(StyleSourceId::TabView));
        QVERIFY(bar.acceptDrops());
        // The bar is shown before the add-button checks, so the button's size includes the applied
        // template.
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QVERIFY(bar.isAddButtonVisible());
        QCOMPARE(bar.addButton()->toolTip(), QStringLiteral("New tab"));
        // The template's minimum (with its 1 px border) may widen the fixed 32 x 28.
        QVERIFY(bar.addButton()->width() >= 32 && bar.addButton()->height() >= 28);
        QCOMPARE(bar.addButton()->property("fqw").toString(), QStringLiteral("TabAddButton"));
        QSignalSpy changed(&bar, &TabBar::currentChanged);
        // Index 0 on an empty bar is out of range and must not emit currentChanged.
        bar.setCurrentIndex(0);
        QCOMPARE(changed.count(), 0);
        QSignalSpy add(&bar, &TabBar::tabAddRequested);
        QTest::mouseClick(bar.addButton(), Qt::LeftButton);
        QCOMPARE(add.count(), 1);
        bar.setAddButtonVisible(false);
        QVERIFY(!bar.isAddButtonVisible());
    }

    void tabItemSetUp()
    {
        TabItem item(QStringLiteral("Device"));
        QVERIFY(item.isCheckable());
        QCOMPARE(item.property("fqw").toString(), QStringLiteral("TabItem"));
        // Tabs are capped at 240 px wide.
        QCOMPARE(item.maximumWidth(), 240);
        // At least 24 x 24; the template's 1 px border may add to it.
        QVERIFY(item.closeButton()->width() >= 24 && item.closeButton()->height() >= 24);
        QCOMPARE(item.closeButton()->toolTip(), QStringLiteral("Close"));
        QCOMPARE(item.closeButton()->property("fqw").toString(), QStringLiteral("TabCloseButton"));
        // The shadow is transparent until the tab is selected, then black at alpha 50. Disabling
        // the shadow makes it transparent again even while the tab is selected.
        QCOMPARE(item.shadowEffect()->color(), QColor(0, 0, 0, 0));
        item.setSelected(true);
        QVERIFY(item.isChecked());
        QCOMPARE(item.shadowEffect()->color(), QColor(0, 0, 0, 50));
        item.setShadowEnabled(false);
        QCOMPARE(item.shadowEffect()->color(), QColor(0, 0, 0, 0));
        item.resize(120, 46);
        item.show();
        QVERIFY(QTest::qWaitForWindowExposed(&item));
        const QSize close = item.closeButton()->size();
        // The close button sits 6 px from the right edge, vertically centred. For a 24 x 24 button
        // in a 120 x 46 tab that is (90, 11).
        QCOMPARE(item.closeButton()->pos(),
                 QPoint(item.width() - close.width() - 6, (item.height() - close.height()) / 2));

        QSignalSpy closed(&item, &TabItem::closed);
        item.closeButton()->click();
        QCOMPARE(closed.count(), 1);
    }

    void currentTab()
    {
        TabBar bar;
        QSignalSpy changed(&bar, &TabBar::currentChanged);
        fillBar(bar, 3);
        // The first tab added becomes current on its own, emitting once.
        QCOMPARE(bar.currentIndex(), 0);
        QCOMPARE(changed.count(), 1);
        QVERIFY(bar.tabItem(0)->isSelected());
        // An unknown route key leaves the current tab as it is.
        bar.setCurrentTab(QStringLiteral("missing"));
        QCOMPARE(bar.currentIndex(), 0);
        // A duplicate route key is allowed. setCurrentTab picks the first match, at index 1, not
        // the twin added at index 3.
        bar.addTab(QStringLiteral("tab1"), QStringLiteral("Twin"));
        bar.setCurrentTab(QStringLiteral("tab1"));
        QCOMPARE(bar.currentIndex(), 1);
        QVERIFY(!bar.tabItem(0)->isSelected());
        QVERIFY(bar.tabItem(1)->isSelected());
        QCOMPARE(changed.count(), 2);
        // Reselecting the current index and the out-of-range index 7 both leave the count at 2.
        bar.setCurrentIndex(1);
        bar.setCurrentIndex(7);
        QCOMPARE(changed.count(), 2);
    }

    void clicksReachTheBar()
    {
        TabBar bar;
        fillBar(bar, 3);
        bar.resize(600, 50);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QSignalSpy clicked(&bar, &TabBar::tabBarClicked);
        QSignalSpy doubleClicked(&bar, &TabBar::tabBarDoubleClicked);
        QSignalSpy closeRequested(&bar, &TabBar::tabCloseRequested);

        // The click at (10, 10) lies inside tab 2 and clear of its close button on the right.
        QTest::mouseClick(bar.tabItem(2), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QCOMPARE(bar.currentIndex(), 2);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.at(0).at(0).toInt(), 2);
        // A second click keeps the current tab checked.
        QTest::mouseClick(bar.tabItem(2), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QVERIFY(bar.tabItem(2)->isChecked());
        // A double-click reports the index of the tab that received it.
        QTest::mouseDClick(bar.tabItem(1), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        QCOMPARE(doubleClicked.count(), 1);
        QCOMPARE(doubleClicked.at(0).at(0).toInt(), 1);
        QTest::mouseClick(bar.tabItem(0)->closeButton(), Qt::LeftButton);
        QCOMPARE(closeRequested.count(), 1);
        QCOMPARE(closeRequested.at(0).at(0).toInt(), 0);
    }

    void closeButtonModes()
    {
        TabItem item(QStringLiteral("Hover"));
        // With OnHover the button is hidden until the pointer enters and hidden again on leave. A
        // selected tab keeps it visible even after a leave.
        item.setCloseButtonDisplayMode(TabCloseButtonDisplayMode::OnHover);
        QVERIFY(item.closeButton()->isHidden());
        sendEnter(&item);
        QVERIFY(!item.closeButton()->isHidden());
        sendLeave(&item);
        QVERIFY(item.closeButton()->isHidden());
        item.setSelected(true);
        QVERIFY(!item.closeButton()->isHidden());
        sendLeave(&item);
        QVERIFY(!item.closeButton()->isHidden());

        TabBar bar;
        fillBar(bar, 3);
        // setTabsClosable hides or shows every existing close button and also sets the mode for
        // later tabs: with it off, a new tab gets Never.
        bar.setTabsClosable(false);
        QVERIFY(!bar.tabsClosable());
        for (TabItem *tab : bar.items())
            QVERIFY(tab->closeButton()->isHidden());
        bar.setTabsClosable(true);
        for (TabItem *tab : bar.items())
            QVERIFY(!tab->closeButton()->isHidden());
        bar.setTabsClosable(false);
        TabItem *added = bar.addTab(QStringLiteral("new"), QStringLiteral("New"));
        QCOMPARE(added->closeButtonDisplayMode(), TabCloseButtonDisplayMode::Never);
    }

    void shadowFollowsBar()
    {
        TabBar bar;
        fillBar(bar, 2);
        // Only the current tab, index 0, starts with the shadow colour. setTabShadowEnabled(false)
        // applies to both existing and later tabs.
        QCOMPARE(bar.tabItem(0)->shadowEffect()->color(), QColor(0, 0, 0, 50));
        QCOMPARE(bar.tabItem(1)->shadowEffect()->color(), QColor(0, 0, 0, 0));
        bar.setTabShadowEnabled(false);
        QCOMPARE(bar.tabItem(0)->shadowEffect()->color(), QColor(0, 0, 0, 0));
        QVERIFY(!bar.addTab(QStringLiteral("x"), QStringLiteral("X"))->isShadowEnabled());
    }

    void dropsMoveTabs()
    {
        TabBar bar;
        bar.setMovable(true);
        fillBar(bar, 4);
        bar.resize(800, 50);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QSignalSpy moved(&bar, &TabBar::tabMoved);

        // Onto its own place: nothing.
        QVERIFY(drop(bar, 1, centreOf(bar, 1) - QPoint(bar.tabItem(1)->width() / 4, 0)));
        // A point a quarter of the tab's width left of its centre still maps back to index 1, so
        // no tabMoved is emitted.
        QCOMPARE(moved.count(), 0);

        // Beyond the last tab: to the end.
        QVERIFY(drop(bar, 1, pastTheEnd(bar)));
        QCOMPARE(moved.count(), 1);
        QCOMPARE(moved.at(0).at(0).toInt(), 1);
        // tabMoved carries (from, to): here from 1 to the last index, 3.
        QCOMPARE(moved.at(0).at(1).toInt(), 3);
        QCOMPARE(routeKeys(bar), (QStringList{"tab0", "tab2", "tab3", "tab1"}));
        // Pending events are processed so the bar has repositioned its tabs before their x order
        // is compared.
        QCoreApplication::processEvents();
        QVERIFY(bar.tabItem(3)->x() > bar.tabItem(2)->x());

        // To the front.
        QVERIFY(drop(bar, 2, QPoint(2, 20)));
        // tab3, at index 2 after the first move, dropped at x = 2 goes to index 0.
        QCOMPARE(routeKeys(bar), (QStringList{"tab3", "tab0", "tab2", "tab1"}));
    }

    void foreignDropsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        // Five refusals: drag data from another bar, a hand-built payload carrying only the index
        // format, an index that is not a number, an index beyond the three tabs, and a bar that is
        // not movable.
        QTest::newRow("other bar") << "other bar";
        QTest::newRow("other program") << "other program";
        QTest::newRow("not a number") << "not a number";
        QTest::newRow("out of range") << "out of range";
        QTest::newRow("not movable") << "not movable";
    }

    void foreignDropsRefused()
    {
        QFETCH(QString, kind);
        TabBar bar;
        TabBar other;
        bar.setMovable(kind != QLatin1String("not movable"));
        other.setMovable(true);
        fillBar(bar, 3);
        fillBar(other, 3);
        bar.resize(600, 50);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));

        QMimeData *data = nullptr;
        if (kind == QLatin1String("other bar")) {
            // The other bar's drag data uses the same format but comes from a different bar.
            data = other.createTabDragData(other.tabItem(0));
        } else if (kind == QLatin1String("other program")) {
            data = new QMimeData;
            data->setData(QStringLiteral("application/x-fluent-tab-index"), "0");
        } else {
            data = bar.createTabDragData(bar.tabItem(0));
            if (kind == QLatin1String("not a number"))
                data->setData(QStringLiteral("application/x-fluent-tab-index"), "first");
            else if (kind == QLatin1String("out of range"))
                data->setData(QStringLiteral("application/x-fluent-tab-index"), "7");
        }
        QVERIFY(data);
        // Refused on entering the bar...
        QVERIFY(!dragEnter(bar, data));
        // ...and on the drop itself, even after an accepted entry.
        bar.setMovable(true);
        // An accepted entry with valid data, with movable forced on, comes first. The drop is then
        // refused on its own merits, not just because the entry failed.
        const std::unique_ptr<QMimeData> own(bar.createTabDragData(bar.tabItem(0)));
        const bool enterAccepted = dragEnter(bar, own.get());
        // Movable is restored before the drop, so the not-movable row is refused at drop time as
        // well.
        bar.setMovable(kind != QLatin1String("not movable"));
        QVERIFY(enterAccepted);

        QSignalSpy moved(&bar, &TabBar::tabMoved);
        QSignalSpy changed(&bar, &TabBar::currentChanged);
        QDropEvent event(QPointF(pastTheEnd(bar)), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&bar, &event);
        // The data is deleted right after delivery; only the event's accepted flag is read
        // afterwards.
        delete data;
        // A refused drop leaves the order, the current tab and both signals untouched.
        QVERIFY(!event.isAccepted());
        QCOMPARE(moved.count(), 0);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(routeKeys(bar), (QStringList{"tab0", "tab1", "tab2"}));
    }

    void dragDataUsesPlaceInList()
    {
        TabBar bar;
        bar.setMovable(true);
        // The tabs have empty route keys, yet the drag data still holds the tab's place in the
        // list: 1 for B.
        bar.addTab(QString(), QStringLiteral("A"));
        bar.addTab(QString(), QStringLiteral("B"));
        TabBar other;
        std::unique_ptr<QMimeData> data(bar.createTabDragData(bar.tabItem(1)));
        QCOMPARE(data->data(QStringLiteral("application/x-fluent-tab-index")), QByteArray("1"));
        QVERIFY(dragEnter(bar, data.get()));
        // The leave event ends the accepted drag before the bar is used again.
        QDragLeaveEvent leaveEvent;
        QCoreApplication::sendEvent(&bar, &leaveEvent);
        // Another bar builds no drag data for a tab it does not hold and returns nullptr.
        QCOMPARE(other.createTabDragData(bar.tabItem(0)), nullptr);
    }

    void moveKeepsCurrentTab()
    {
        TabBar bar;
        bar.setMovable(true);
        fillBar(bar, 3);
        bar.setCurrentIndex(1);
        bar.resize(600, 50);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QSignalSpy changed(&bar, &TabBar::currentChanged);
        // tab1 is current at index 1. Moving tab0 to the end shifts it to index 0, so the current
        // tab is kept by identity and currentChanged reports the new index once.
        QVERIFY(drop(bar, 0, pastTheEnd(bar)));
        QCOMPARE(routeKeys(bar), (QStringList{"tab1", "tab2", "tab0"}));
        QCOMPARE(bar.currentIndex(), 0);
        QCOMPARE(bar.currentTab()->routeKey(), QStringLiteral("tab1"));
        QCOMPARE(changed.count(), 1);
    }

    void tabWidgetFollowsMove()
    {
        TabWidget widget;
        QCOMPARE(widget.property("fqw").toString(), QStringLiteral("TabWidget"));
        widget.setMovable(true);
        // TabWidget passes setMovable through to its bar.
        QVERIFY(widget.tabBar()->isMovable());
        QList<QLabel *> pages;
        for (int i = 0; i < 3; ++i) {
            pages.append(new QLabel(QStringLiteral("Page %1").arg(i)));
            widget.addTab(pages.last(), QStringLiteral("Tab %1").arg(i));
        }
        QCOMPARE(widget.count(), 3);
        QCOMPARE(widget.currentIndex(), 0);
        QSignalSpy changed(&widget, &TabWidget::currentChanged);
        widget.setCurrentIndex(1);
        QCOMPARE(widget.currentIndex(), 1);
        QCOMPARE(widget.tabBar()->currentIndex(), 1);
        QCOMPARE(changed.count(), 1);
        // Out-of-range index 5 is ignored.
        widget.setCurrentIndex(5);
        QCOMPARE(widget.currentIndex(), 1);

        widget.resize(600, 300);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        TabBar &bar = *widget.tabBar();
        // Moving page 0's tab to the end also moves its page to stack position 2 and keeps it
        // current, so the widget's index follows to 2.
        QVERIFY(drop(bar, 0, pastTheEnd(bar)));
        QCOMPARE(widget.currentIndex(), 2);
        QCOMPARE(bar.currentIndex(), 2);
        QCOMPARE(widget.widget(2), pages.at(0));
        QCOMPARE(widget.stackedWidget()->currentWidget(), pages.at(0));

        // Clicking a tab shows its page.
        QTest::mouseClick(bar.tabItem(0), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
        // After the move, index 0 holds the old tab 1, whose page is pages[1].
        QCOMPARE(widget.stackedWidget()->currentWidget(), pages.at(1));

        QSignalSpy closeRequested(&widget, &TabWidget::tabCloseRequested);
        // The close button only requests the close; removeTab does the removal, and both the
        // widget and the bar counts drop.
        bar.tabItem(1)->closeButton()->click();
        QCOMPARE(closeRequested.count(), 1);
        QCOMPARE(closeRequested.at(0).at(0).toInt(), 1);
        widget.removeTab(1);
        QCOMPARE(widget.count(), 2);
        QCOMPARE(bar.count(), 2);
    }

    void removingTabsMovesCurrent()
    {
        TabBar bar;
        fillBar(bar, 3);
        bar.setCurrentIndex(2);
        // Removing a tab before the current one moves current from 2 to 1, still on tab2. Removing
        // the current last tab then selects the one before it. Removing the final tab leaves -1,
        // and removeTab on the empty bar must be tolerated.
        bar.removeTab(0);
        QCOMPARE(bar.currentIndex(), 1);
        QCOMPARE(bar.currentTab()->routeKey(), QStringLiteral("tab2"));
        bar.removeTab(1);
        QCOMPARE(bar.currentIndex(), 0);
        QVERIFY(bar.tabItem(0)->isSelected());
        bar.removeTab(0);
        QCOMPARE(bar.currentIndex(), -1);
        bar.removeTab(0);
    }

    void wheelScrollsWhenScrollable()
    {
        TabBar bar;
        fillBar(bar, 8);
        bar.resize(400, 50);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QScrollBar *scroll = bar.scrollArea()->horizontalScrollBar();
        auto wheel = [&bar](const QPoint &delta) {
            QWheelEvent event(QPointF(50, 20), bar.mapToGlobal(QPointF(50, 20)), QPoint(), delta, Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(&bar, &event);
        };
        // While the bar is not scrollable, a wheel leaves the scroll value at 0.
        wheel(QPoint(0, -120));
        QCOMPARE(scroll->value(), 0);

        // Scrollable fixes each tab's minimum width at 240, so eight tabs overflow the 400 px bar.
        bar.setScrollable(true);
        QCOMPARE(bar.tabItem(0)->minimumWidth(), 240);
        // Re-styling a tab on selection or on a theme change keeps the width the bar gave it.
        bar.setCurrentIndex(3);
        ThemeManager::instance()->setTheme(Theme::Dark);
        QCOMPARE(bar.tabItem(0)->minimumWidth(), 240);
        QCOMPARE(bar.tabItem(3)->minimumWidth(), 240);
        // Waits until relayout has given the scroll bar its new range.
        QTRY_VERIFY(scroll->maximum() > 200);
        // A vertical delta of -120 scrolls right by 120; a horizontal +60 then scrolls back to 60.
        // The value moves by the raw delta either way.
        wheel(QPoint(0, -120));
        QCOMPARE(scroll->value(), 120);
        wheel(QPoint(60, 0));
        QCOMPARE(scroll->value(), 60);
        // Turning scrolling off restores the 64 px minimum.
        bar.setScrollable(false);
        QCOMPARE(bar.tabItem(0)->minimumWidth(), 64);
    }

    void viewWidthCoversTabs()
    {
        TabBar bar;
        fillBar(bar, 3);
        // Expected view width: 10, plus for each tab the larger of its size-hint width and its
        // minimum width.
        int sum = 10;
        for (TabItem *item : bar.items())
            sum += qMax(item->sizeHint().width(), item->minimumWidth());
        QCOMPARE(bar.view()->minimumWidth(), sum);
    }

    void tabSlides()
    {
        TabItem item(QStringLiteral("Slide"));
        item.move(0, 4);
        // slideTo keeps y and animates x over 250 ms with an InOutQuad curve.
        item.slideTo(80);
        QCOMPARE(item.slideAnimation()->duration(), 250);
        QCOMPARE(item.slideAnimation()->easingCurve().type(), QEasingCurve::InOutQuad);
        QCOMPARE(item.slideAnimation()->endValue().toPoint(), QPoint(80, 4));
        QTRY_COMPARE(item.pos(), QPoint(80, 4));
        // The second argument -3 gives a zero-length animation.
        item.slideTo(10, -3);
        QCOMPARE(item.slideAnimation()->duration(), 0);
    }

    void snapshots()
    {
        // The tab widget is transparent; the host paints the theme's window colour behind it.
        QWidget host;
        auto *layout = new QVBoxLayout(&host);
        auto *widget = new TabWidget(&host);
        for (int i = 0; i < 3; ++i)
            widget->addTab(new QLabel(QStringLiteral("Page %1").arg(i)), QStringLiteral("Device %1").arg(i));
        // Page 1 is current, so the snapshot shows a selected tab between two unselected ones.
        widget->setCurrentIndex(1);
        layout->addWidget(widget);
        host.resize(540, 180);
        saveThemeSnapshots(&host, QStringLiteral("tabwidget"));
    }
};

QTEST_MAIN(TestTabBar)
#include "tst_tabbar.moc"
