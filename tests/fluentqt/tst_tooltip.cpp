/*
 * Tests the tool tip widgets. It covers the ToolTip window's flags, layout and timed fade and
 * hide, the acrylic variant, and ToolTipFilter, which shows a tip on hover at a ToolTipPosition
 * and keeps it on screen. It also covers ItemViewToolTipDelegate for table and tree cells and the
 * StateToolTip progress card with its close button. Hover is driven by enter, leave and help
 * events sent straight to the widgets, so no real pointer is needed, and QTRY waits cover the show
 * delays and fades. init returns to the Light theme before each test because the snapshots test
 * switches to Dark.
 */
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/acrylictooltip.h"
#include "fluentqt/widgets/acrylictooltipfilter.h"
#include "fluentqt/widgets/itemviewtooltipdelegate.h"
#include "fluentqt/widgets/stateclosebutton.h"
#include "fluentqt/widgets/statetooltip.h"
#include "fluentqt/widgets/tooltip.h"
#include "fluentqt/widgets/tooltipfilter.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>
#include <QtTest>

using namespace FluentQt;

namespace {

// The primary screen's available area, used to place windows inside it and to check clamping.
QRect available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The local point (1, 1) and its global position go out together; sendEvent delivers
// synchronously, through the button's installed filter.
void sendEnter(QWidget *widget)
{
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), widget->mapToGlobal(QPointF(1, 1)));
    QApplication::sendEvent(widget, &enter);
}

// Delivers a bare event such as Leave or Hide synchronously.
void sendPlain(QWidget *widget, QEvent::Type type)
{
    QEvent event(type);
    QApplication::sendEvent(widget, &event);
}

// A window with a button in its middle that carries a filter.
struct FilterFixture
{
    QWidget window;
    QPushButton *button = nullptr;
    ToolTipFilter *filter = nullptr;

    // The window sits 100 px inside the available area, so tips placed above or left of the button
    // at (150, 150) still fit on screen. The button is 100×30, and w and h in placement rely on
    // that size.
    FilterFixture(ToolTipPosition position, int delay = 0, QPoint buttonPos = QPoint(150, 150))
    {
        const QRect r = available();
        window.setGeometry(r.left() + 100, r.top() + 100, 400, 400);
        button = new QPushButton(QStringLiteral("按钮"), &window);
        button->setGeometry(QRect(buttonPos, QSize(100, 30)));
        button->setToolTip(QStringLiteral("提示文本"));
        filter = new ToolTipFilter(button, delay, position);
        button->installEventFilter(filter);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
};

// 50 rows by 3 columns; only column 0 has tool-tip text, so the other columns serve as cells
// without a tip.
QStandardItemModel *tipModel(QObject *parent)
{
    auto *model = new QStandardItemModel(50, 3, parent);
    for (int r = 0; r < 50; ++r)
        for (int c = 0; c < 3; ++c) {
            auto *item = new QStandardItem(QStringLiteral("格 %1").arg(r));
            if (c == 0)
                item->setToolTip(QStringLiteral("第 %1 行").arg(r));
            model->setItem(r, c, item);
        }
    return model;
}

// Calls the delegate's helpEvent directly with a ToolTip event at the cell centre, given in
// viewport coordinates and as a global point. It returns whether the delegate took the event.
bool sendHelp(ItemViewToolTipDelegate *delegate, QAbstractItemView *view, const QModelIndex &index)
{
    const QPoint pos = view->visualRect(index).center();
    QHelpEvent help(QEvent::ToolTip, pos, view->viewport()->mapToGlobal(pos));
    QStyleOptionViewItem option;
    return delegate->helpEvent(&help, view, option, index);
}

} // namespace

class TestToolTip : public QObject
{
    Q_OBJECT

private slots:
    void init() { ThemeManager::instance()->setTheme(Theme::Light); }

    void toolTipWindow()
    {
        ToolTip tip(QStringLiteral("温度"));
        QVERIFY(tip.windowFlags() & Qt::Tool);
        QVERIFY(tip.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(tip.testAttribute(Qt::WA_TransparentForMouseEvents));
        QVERIFY(tip.testAttribute(Qt::WA_TranslucentBackground));
        QCOMPARE(tip.property("fqw").toString(), QStringLiteral("ToolTip"));
        // The outer margins leave room for the drop shadow drawn by the effect set below.
        QCOMPARE(tip.layout()->contentsMargins(), QMargins(12, 8, 12, 12));
        QCOMPARE(tip.containerLayout()->contentsMargins(), QMargins(8, 6, 8, 6));
        QCOMPARE(tip.container()->objectName(), QStringLiteral("container"));
        QCOMPARE(tip.label()->objectName(), QStringLiteral("contentLabel"));
        QVERIFY(tip.label()->wordWrap());
        QCOMPARE(tip.shadowEffect()->blurRadius(), 25.0);
        QCOMPARE(tip.shadowEffect()->color(), QColor(0, 0, 0, 60));
        QCOMPARE(tip.shadowEffect()->offset(), QPointF(0, 5));
        QCOMPARE(tip.duration(), 1000);
        QCOMPARE(tip.opacityAni()->duration(), 150);
        QCOMPARE(tip.property("text").toString(), QStringLiteral("温度"));
        const int narrow = tip.width();
        tip.setText(QStringLiteral("一段更长的提示文本"));
        // The window resizes to its text when the text changes.
        QVERIFY(tip.width() > narrow);
    }

    void showingFadesAndTimesOut()
    {
        ToolTip tip(QStringLiteral("提示"));
        tip.setDuration(100);
        tip.show();
        // The hide timer is the duration plus the 150 ms fade: 100 + 150 = 250, and 2000 gives
        // 2150 further down.
        QCOMPARE(tip.hideTimerInterval(), 250);
        QVERIFY(tip.isHideTimerActive());
        QCOMPARE(tip.opacityAni()->state(), QAbstractAnimation::Running);
        // Showing starts the fade-in from near zero opacity.
        QVERIFY(tip.windowOpacity() < 0.5);
        QTRY_COMPARE(tip.windowOpacity(), 1.0);
        QTRY_VERIFY(!tip.isVisible());

        // A duration of 0 or below starts no hide timer, so the tip stays until hidden.
        tip.setDuration(0);
        tip.show();
        QVERIFY(!tip.isHideTimerActive());
        tip.hide();
        tip.setDuration(-1);
        tip.show();
        QVERIFY(!tip.isHideTimerActive());
    }

    void acrylicVariants()
    {
        AcrylicToolTip tip;
        QCOMPARE(tip.property("fqw").toString(), QStringLiteral("AcrylicToolTip"));
        QCOMPARE(tip.container()->property("transparent").toBool(), true);

        QWidget host;
        AcrylicToolTipFilter filter(&host, 0, ToolTipPosition::Bottom);
        // The caller owns the created tip, and unique_ptr deletes it at the end of the test.
        std::unique_ptr<ToolTip> created(filter.createToolTip(QStringLiteral("文字"), nullptr));
        QVERIFY(qobject_cast<AcrylicToolTip *>(created.get()));
        QCOMPARE(created->text(), QStringLiteral("文字"));
    }

    void placement_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("expectX"); // in terms of g, w, h, s, m
        QTest::addColumn<QString>("expectY");
        QTest::newRow("top") << int(ToolTipPosition::Top) << "centre" << "above";
        QTest::newRow("bottom") << int(ToolTipPosition::Bottom) << "centre" << "below";
        QTest::newRow("left") << int(ToolTipPosition::Left) << "left" << "middle";
        QTest::newRow("right") << int(ToolTipPosition::Right) << "right" << "middle";
        QTest::newRow("top-left") << int(ToolTipPosition::TopLeft) << "leftEdge" << "above";
        QTest::newRow("top-right") << int(ToolTipPosition::TopRight) << "rightEdge" << "above";
        QTest::newRow("bottom-left") << int(ToolTipPosition::BottomLeft) << "leftEdge" << "below";
        QTest::newRow("bottom-right") << int(ToolTipPosition::BottomRight) << "rightEdge" << "below";
    }

    void placement()
    {
        QFETCH(int, position);
        QFETCH(QString, expectX);
        QFETCH(QString, expectY);
        // With g the button's global top-left, w = 100, h = 30 and s the tip's size, "centre" is
        // g.x + (100 − s.width)/2. For example, a 60 px wide tip gives g.x + 20. "above" puts the
        // tip's bottom at the button's top, and the edge variants overhang the button's edge by 12
        // px.
        FilterFixture f{ToolTipPosition(position)};
        sendEnter(f.button);
        QTRY_VERIFY(f.filter->toolTip() && f.filter->toolTip()->isVisible());
        ToolTip *tip = f.filter->toolTip();
        // The tip is parented to the button's window, not to the button.
        QCOMPARE(tip->parentWidget(), &f.window);
        const QPoint g = f.button->mapToGlobal(QPoint(0, 0));
        const QSize s = tip->sizeHint();
        const int w = 100;
        const int h = 30;
        const QHash<QString, int> xs{{"centre", g.x() + (w - s.width()) / 2}, {"left", g.x() - s.width()},
                                     {"right", g.x() + w}, {"leftEdge", g.x() - 12},
                                     {"rightEdge", g.x() + w - s.width() + 12}};
        const QHash<QString, int> ys{{"above", g.y() - s.height()}, {"below", g.y() + h},
                                     {"middle", g.y() + (h - s.height()) / 2}};
        QCOMPARE(tip->pos(), QPoint(xs.value(expectX), ys.value(expectY)));
        QCOMPARE(tip->text(), QStringLiteral("提示文本"));
    }

    void placementKeptOnScreen()
    {
        const QRect r = available();
        // The button sits at the window's corner, which is moved to the top-left of the available
        // area, so a Top tip would lie off screen. y is clamped to the top, and x is never left of
        // the area's left edge.
        FilterFixture f{ToolTipPosition::Top, 0, QPoint(0, 0)};
        f.window.move(r.topLeft());
        sendEnter(f.button);
        QTRY_VERIFY(f.filter->toolTip() && f.filter->toolTip()->isVisible());
        QCOMPARE(f.filter->toolTip()->y(), r.top());
        const int centred = f.button->mapToGlobal(QPoint(0, 0)).x() + (100 - f.filter->toolTip()->sizeHint().width()) / 2;
        QCOMPARE(f.filter->toolTip()->x(), std::max(r.left(), centred));
    }

    void filterStates()
    {
        FilterFixture f{ToolTipPosition::Bottom, 300};
        // The platform's tool tip is always swallowed.
        QHelpEvent help(QEvent::ToolTip, QPoint(1, 1), f.button->mapToGlobal(QPoint(1, 1)));
        // Returning true swallows the platform's own ToolTip event, even before any hover.
        QVERIFY(f.filter->eventFilter(f.button, &help));

        sendEnter(f.button);
        // Entering arms the filter and builds the tip at once, but it stays hidden until the 300
        // ms delay passes.
        QVERIFY(f.filter->isArmed());
        QVERIFY(f.filter->toolTip());
        QVERIFY(!f.filter->toolTip()->isVisible());
        // The button's tool-tip duration is still the default −1, so the tip has no timeout.
        QCOMPARE(f.filter->toolTip()->duration(), -1);
        QTRY_VERIFY(f.filter->toolTip()->isVisible());
        // Without a duration it stays until the pointer leaves.
        QVERIFY(!f.filter->toolTip()->isHideTimerActive());
        sendPlain(f.button, QEvent::Leave);
        QVERIFY(!f.filter->toolTip()->isVisible());

        // A press while armed disarms.
        sendEnter(f.button);
        // A press during the delay disarms the filter, so the tip does not appear.
        QTest::mousePress(f.button, Qt::LeftButton);
        QVERIFY(!f.filter->isArmed());
        QTest::mouseRelease(f.button, Qt::LeftButton);

        // The window is reused; a changed text shows at the next hover.
        ToolTip *first = f.filter->toolTip();
        f.button->setToolTip(QStringLiteral("新的提示"));
        f.button->setToolTipDuration(2000);
        sendEnter(f.button);
        QTRY_VERIFY(first->isVisible());
        QCOMPARE(f.filter->toolTip(), first);
        QCOMPARE(first->text(), QStringLiteral("新的提示"));
        // The duration is taken when the window is made, so it stays -1 here.
        QCOMPARE(first->duration(), -1);
        // Hiding the button hides its tip too.
        sendPlain(f.button, QEvent::Hide);
        QVERIFY(!first->isVisible());
    }

    void filterWithDurationAndRefusals()
    {
        QWidget window;
        auto *button = new QPushButton(QStringLiteral("按钮"), &window);
        button->setToolTip(QStringLiteral("提示"));
        button->setToolTipDuration(2000);
        auto *filter = new ToolTipFilter(button, -50, ToolTipPosition::Top);
        // A negative delay is clamped to 0.
        QCOMPARE(filter->showDelay(), 0);
        button->installEventFilter(filter);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        sendEnter(button);
        QTRY_VERIFY(filter->toolTip() && filter->toolTip()->isVisible());
        QCOMPARE(filter->toolTip()->duration(), 2000);
        // The 2000 ms duration plus the 150 ms fade.
        QCOMPARE(filter->toolTip()->hideTimerInterval(), 2150);

        sendPlain(button, QEvent::Leave);
        // A disabled button does not arm, but its help events are still swallowed.
        button->setEnabled(false);
        sendEnter(button);
        QVERIFY(!filter->isArmed());
        QHelpEvent help(QEvent::ToolTip, QPoint(1, 1), button->mapToGlobal(QPoint(1, 1)));
        QVERIFY(filter->eventFilter(button, &help));

        button->setEnabled(true);
        // Empty tool-tip text does not arm either.
        button->setToolTip(QString());
        sendEnter(button);
        QVERIFY(!filter->isArmed());
        QObject plain;
        // Help events are swallowed even for an object that is not a widget, while other events
        // such as Enter pass through (false).
        QVERIFY(filter->eventFilter(&plain, &help));
        QEvent enter(QEvent::Enter);
        QVERIFY(!filter->eventFilter(&plain, &enter));
    }

    void itemViewTableCells()
    {
        QTableView table;
        table.setModel(tipModel(&table));
        table.resize(300, 200);
        auto *delegate = new ItemViewToolTipDelegate(&table, 100, 1);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        sendEnter(&table);

        const QModelIndex cell = table.model()->index(2, 0);
        QVERIFY(sendHelp(delegate, &table, cell));
        QVERIFY(delegate->isArmed());
        QTRY_VERIFY(delegate->toolTip() && delegate->toolTip()->isVisible());
        ToolTip *tip = delegate->toolTip();
        QCOMPARE(tip->text(), QStringLiteral("第 2 行"));
        QCOMPARE(tip->duration(), -1);
        const QPoint g = table.mapToGlobal(table.visualRect(cell).topLeft());
        // visualRect is in viewport coordinates but is mapped from the table, so the expected
        // point adds the header sizes to reach the cell. The tip's bottom then overlaps the cell's
        // top by 10 px.
        QCOMPARE(tip->pos(), QPoint(g.x() + table.verticalHeader()->width(),
                                    g.y() - tip->height() + 10 + table.horizontalHeader()->height()));

        // A cell without tool-tip text hides it.
        QVERIFY(!sendHelp(delegate, &table, table.model()->index(2, 1)));
        QVERIFY(!tip->isVisible());

        // Scrolling hides at once.
        QVERIFY(sendHelp(delegate, &table, cell));
        QTRY_VERIFY(tip->isVisible());
        // A scroll hides the tip at once and disarms the delegate, with no wait.
        table.verticalScrollBar()->setValue(table.verticalScrollBar()->value() + 30);
        QVERIFY(!tip->isVisible());
        QVERIFY(!delegate->isArmed());

        // So does a press in the viewport; other events are left to the view.
        QVERIFY(sendHelp(delegate, &table, cell));
        QTRY_VERIFY(tip->isVisible());
        // The press goes to the viewport, where the delegate hides the tip.
        QTest::mousePress(table.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!tip->isVisible());
        QTest::mouseRelease(table.viewport(), Qt::LeftButton, {}, QPoint(5, 5));

        QHelpEvent other(QEvent::WhatsThis, QPoint(), QPoint());
        QStyleOptionViewItem option;
        // A help event of another type, or a null one, is not handled.
        QVERIFY(!delegate->helpEvent(&other, &table, option, cell));
        QVERIFY(!delegate->helpEvent(nullptr, &table, option, cell));
    }

    void itemViewTreeHasNoHeaderOffset()
    {
        QTreeView tree;
        tree.setModel(tipModel(&tree));
        tree.resize(300, 200);
        auto *delegate = new ItemViewToolTipDelegate(&tree, 100, 2);
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        QVERIFY(tree.header()->isVisible());
        const QModelIndex cell = tree.model()->index(1, 0);
        QVERIFY(sendHelp(delegate, &tree, cell));
        QTRY_VERIFY(delegate->toolTip() && delegate->toolTip()->isVisible());
        const QPoint g = tree.mapToGlobal(tree.visualRect(cell).topLeft());
        // Here the expected point adds no header size, even though the tree's header is visible;
        // only the tip height and the 10 px overlap apply.
        QCOMPARE(delegate->toolTip()->pos(), QPoint(g.x(), g.y() - delegate->toolTip()->height() + 10));
        // Leaving the view hides it.
        sendPlain(&tree, QEvent::Leave);
        QVERIFY(!delegate->toolTip()->isVisible());
        // A view that dies first takes the delegate along without trouble.
    }

    void stateToolTipLayoutAndStates()
    {
        QWidget window;
        // QPointer turns null when the card deletes itself after its fade-out.
        QPointer<StateToolTip> card = new StateToolTip(QStringLiteral("正在导出"), QStringLiteral("请稍候"), &window);
        QCOMPARE(card->property("fqw").toString(), QStringLiteral("StateToolTip"));
        QCOMPARE(card->titleLabel()->objectName(), QStringLiteral("titleLabel"));
        QCOMPARE(card->contentLabel()->objectName(), QStringLiteral("contentLabel"));
        QCOMPARE(card->closeButton()->size(), QSize(12, 12));
        QVERIFY(card->isRotating());

        card->titleLabel()->setFixedWidth(200);
        card->contentLabel()->setFixedWidth(150);
        card->setTitle(QStringLiteral("正在导出数据"));
        // The fixed label widths set the layout. The title starts at x = 32 and ends at 232, where
        // the 12 px close button starts, and 232 + 12 + 12 gives the width of 256. The content
        // label starts at x = 12.
        QCOMPARE(card->size(), QSize(256, 51));
        QCOMPARE(card->closeButton()->pos(), QPoint(232, 19));
        QCOMPARE(card->titleLabel()->pos(), QPoint(32, 9));
        QCOMPARE(card->contentLabel()->pos(), QPoint(12, 27));
        QCOMPARE(card->property("title").toString(), QStringLiteral("正在导出数据"));
        card->setContent(QStringLiteral("已完成一半"));
        QCOMPARE(card->content(), QStringLiteral("已完成一半"));

        card->setRotateAngle(-30);
        // Angles are wrapped into 0–359: −30 becomes 330 and 725 becomes 5.
        QCOMPARE(card->rotateAngle(), 330);
        card->setRotateAngle(725);
        QCOMPARE(card->rotateAngle(), 5);
        card->setDeltaAngle(7);
        QCOMPARE(card->deltaAngle(), 7);

        QSignalSpy done(card.data(), &StateToolTip::doneChanged);
        // Reporting "not done" while the card is already running emits nothing.
        card->setState(false);
        QCOMPARE(done.count(), 0);
        card->setDone();
        // setDone followed by setState(true) emits doneChanged exactly once in total.
        card->setState(true);
        QCOMPARE(done.count(), 1);
        QVERIFY(card->isDone());
        // With no argument, setState returns the card to running, which emits again and restarts
        // the rotation.
        card->setState();
        QCOMPARE(done.count(), 2);
        QVERIFY(card->isRotating());
        // Running again does not cancel the pending fade-out: a second later it fades for 200 ms.
        auto *fade = card->findChild<QPropertyAnimation *>();
        QVERIFY(fade);
        QElapsedTimer sinceDone;
        sinceDone.start();
        QSignalSpy started(fade, &QAbstractAnimation::stateChanged);
        // The pending fade-out started by the done state still fires about a second later,
        // allowing 100 ms of timer slack. It is waited for no longer than the hang guard.
        QVERIFY(started.wait(VELMORIX_HANG_GUARD_MS));
        QCOMPARE(started.first().first().value<QAbstractAnimation::State>(), QAbstractAnimation::Running);
        QVERIFY(sinceDone.elapsed() >= 900);
        QVERIFY(!card->isRotating());
        QCOMPARE(fade->duration(), 200);
        QCOMPARE(fade->startValue().toDouble(), 1.0);
        QCOMPARE(fade->endValue().toDouble(), 0.0);
        // When the fade ends, the card deletes itself.
        QTRY_VERIFY_WITH_TIMEOUT(card.isNull(), VELMORIX_HANG_GUARD_MS);
    }

    void closeButton()
    {
        QWidget window;
        QPointer<StateToolTip> card = new StateToolTip(QStringLiteral("任务"), QStringLiteral("内容"), &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        StateCloseButton *button = card->closeButton();
        // Paint opacity is 1.0 at rest, 0.8 while hovered and 0.6 while pressed, and Leave clears
        // both the hover and the pressed state.
        QCOMPARE(button->paintOpacity(), 1.0);
        sendEnter(button);
        QVERIFY(button->isEnter());
        QCOMPARE(button->paintOpacity(), 0.8);
        QTest::mousePress(button, Qt::LeftButton);
        QVERIFY(button->isPressed());
        QCOMPARE(button->paintOpacity(), 0.6);
        sendPlain(button, QEvent::Leave);
        QVERIFY(!button->isPressed() && !button->isEnter());
        QSignalSpy closed(card.data(), &StateToolTip::closedSignal);
        // A full click emits closedSignal once, and the card then deletes itself.
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(closed.count(), 1);
        QTRY_VERIFY(card.isNull());
    }

    void snapshots()
    {
        const QString dir = qEnvironmentVariable("VELMORIX_SNAPSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("VELMORIX_SNAPSHOT_DIR not set");
        // Each theme saves a free tool tip and a StateToolTip card inside a host, with the file
        // name taken from themeName.
        for (const Theme theme : {Theme::Light, Theme::Dark}) {
            ThemeManager::instance()->setTheme(theme);
            ToolTip tip(QStringLiteral("连接串口后可读取设备信息"));
            // A duration of −1 keeps the tip up while the test waits for the fade-in and grabs it.
            tip.setDuration(-1);
            tip.show();
            QVERIFY(QTest::qWaitForWindowExposed(&tip));
            QTRY_COMPARE(tip.windowOpacity(), 1.0);
            tip.grab().save(QStringLiteral("%1/tooltip-%2.png").arg(dir, themeName(theme)));

            QWidget host;
            host.resize(320, 80);
            auto *card = new StateToolTip(QStringLiteral("正在导出"), QStringLiteral("请稍候……"), &host);
            card->move(10, 10);
            host.show();
            QVERIFY(QTest::qWaitForWindowExposed(&host));
            host.grab().save(QStringLiteral("%1/statetooltip-%2.png").arg(dir, themeName(theme)));
        }
    }
};

QTEST_MAIN(TestToolTip)
#include "tst_tooltip.moc"
