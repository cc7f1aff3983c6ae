/*
 * Qt Test cases for the frameless window pieces: the per-stack navigation history, the frame
 * hit-test and resize-geometry helpers, the title bar and its caption buttons, and the Fluent,
 * split and MS windows with their splash screen. Each slot builds its own widgets, on the stack or
 * in a unique_ptr. The shared ThemeManager singleton is reset to the light theme before every
 * slot. Data-driven slots pair a _data table of rows with a body that QFETCHes each column. Checks
 * of laid-out geometry show the window and wait for it to be exposed first.
 */
#include "fluentqt/foundation/fluentconfig.h"
#include "fluentqt/foundation/fluenticon.h"
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/captionlabel.h"
#include "fluentqt/widgets/iconwidget.h"
#include "fluentqt/window/fluenttitlebar.h"
#include "fluentqt/window/fluentwidget.h"
#include "fluentqt/window/fluentwindow.h"
#include "fluentqt/window/framehittest.h"
#include "fluentqt/window/frameresizefilter.h"
#include "fluentqt/window/msfluentwindow.h"
#include "fluentqt/window/nativeframehandler.h"
#include "fluentqt/window/navigationbar.h"
#include "fluentqt/window/navigationbarpushbutton.h"
#include "fluentqt/window/navigationhistory.h"
#include "fluentqt/window/navigationinterface.h"
#include "fluentqt/window/navigationpanel.h"
#include "fluentqt/window/navigationtoolbutton.h"
#include "fluentqt/window/navigationtreewidget.h"
#include "fluentqt/window/popupanistackedwidget.h"
#include "fluentqt/window/splashscreen.h"
#include "fluentqt/window/splitfluentwindow.h"
#include "fluentqt/window/titlebartoolbutton.h"
#include "widgetpaintcheck.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QtTest>

#include <memory>

using namespace FluentQt;
using namespace WidgetPaintCheck;

// Registers both enums with QMetaType so that QTest::addColumn and QFETCH can carry FrameHitArea
// and Theme values in data rows.
Q_DECLARE_METATYPE(FluentQt::FrameHitArea)
Q_DECLARE_METATYPE(FluentQt::Theme)

namespace {

// A stack whose pages are named after their keys, as the history finds them.
struct NamedStack
{
    // Each key gets a new parentless page named after it, and addWidget hands that page to the
    // stack. Pages keep key order, so index i holds keys[i], and the history finds a page by
    // comparing its objectName with a route key.
    explicit NamedStack(const QStringList &keys)
    {
        for (const QString &key : keys) {
            auto *page = new QWidget;
            page->setObjectName(key);
            stack.addWidget(page);
        }
    }
    // Owned by the struct, so the stack and every page added to it are destroyed when the
    // NamedStack goes out of scope.
    QStackedWidget stack;
};

// A Fluent window with three pages a, b and c, shown.
std::unique_ptr<FluentWindow> windowWithPages()
{
    // Each page is a blank QWidget with the menu icon, the upper-cased key as its text ("A") and
    // the key itself as its route key. The first page added, a, becomes the current page and the
    // default route.
    auto window = std::make_unique<FluentWindow>();
    for (const char *key : {"a", "b", "c"})
        window->addSubInterface(new QWidget, fluentIcon(FluentIcon::Menu), QString::fromLatin1(key).toUpper(),
                                QString::fromLatin1(key));
    // This size is above the 900x620 minimum that a FluentWindow enforces.
    window->resize(1000, 700);
    window->show();
    // Returns null when the window is never exposed, so each caller can QVERIFY the pointer
    // instead of driving an unshown window.
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    return window;
}

QWidget *panelItem(FluentWindow *window, const QString &key)
{
    // Looks up the navigation panel's item for a route key, so that tests can click it the way a
    // user would.
    return window->navigationInterface()->panel()->widget(key);
}

} // namespace

class TestFluentWindow : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every slot, so a slot that switched to the dark theme cannot leave the singleton
    // dark for the next one.
    void init() { ThemeManager::instance()->setTheme(Theme::Light); }

    // ---- history

    void historyPushesChanges()
    {
        NamedStack pages({"h", "a"});
        NavigationHistory history;
        // emptyChanged carries whether there is nothing left to go back to, and the spy counts
        // each change.
        QSignalSpy empty(&history, &NavigationHistory::emptyChanged);
        // Setting the default seeds the list with that key alone and emits emptyChanged(true)
        // once, because nothing lies behind it.
        history.setDefaultRouteKey(&pages.stack, QStringLiteral("h"));
        QCOMPARE(empty.count(), 1);
        QCOMPARE(empty.last().at(0).toBool(), true);
        // The first real push makes going back possible, so the signal flips to false.
        history.push(&pages.stack, QStringLiteral("a"));
        QCOMPARE(empty.last().at(0).toBool(), false);
        // A key equal to the last one and an empty key are both dropped. The list stays {h, a} and
        // no signal fires, so the count is still 2.
        history.push(&pages.stack, QStringLiteral("a"));
        history.push(&pages.stack, QString());
        QCOMPARE(empty.count(), 2);
        QCOMPARE(history.routeKeys(&pages.stack), (QStringList{"h", "a"}));
        QVERIFY(history.canGoBack(&pages.stack));

        // The stack is moved to page a by hand so the pop has something to change. Pop drops a and
        // shows the page whose objectName matches the new last key, h.
        pages.stack.setCurrentIndex(1);
        history.pop(&pages.stack);
        QCOMPARE(empty.last().at(0).toBool(), true);
        QCOMPARE(pages.stack.currentWidget()->objectName(), QStringLiteral("h"));
        QCOMPARE(history.currentRouteKey(&pages.stack), QStringLiteral("h"));

        // One key: neither pop nor remove touch it.
        history.pop(&pages.stack);
        history.remove(&pages.stack, QStringLiteral("h"));
        QCOMPARE(history.routeKeys(&pages.stack), QStringList{"h"});
        QVERIFY(!history.canGoBack(&pages.stack));
        // Three emits in all: the seed, the first push and the pop back to a single key.
        QCOMPARE(empty.count(), 3);

        // With one key in the list, setting a new default replaces that key instead of adding a
        // second one.
        history.setDefaultRouteKey(&pages.stack, QStringLiteral("a"));
        QCOMPARE(history.routeKeys(&pages.stack), QStringList{"a"});
        QCOMPARE(history.defaultRouteKey(&pages.stack), QStringLiteral("a"));
    }

    // Each row pairs a full history with one removed key. Every copy of the key after the first
    // entry is taken out, and equal neighbours brought together by the removal are merged, except
    // the leading default. For example, H,A,B,A minus B leaves H,A,A, which collapses to H,A.
    void historyRemove_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("removed");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("first key stays") << QStringList{"H", "A", "H", "B"} << "H" << QStringList{"H", "A", "B"};
        QTest::newRow("neighbours collapse") << QStringList{"H", "A", "B", "A"} << "B" << QStringList{"H", "A"};
        QTest::newRow("default never merged") << QStringList{"H", "H", "A"} << "A" << QStringList{"H", "H"};
        QTest::newRow("unknown key") << QStringList{"H", "A"} << "Z" << QStringList{"H", "A"};
    }

    void historyRemove()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, removed);
        QFETCH(QStringList, after);
        NamedStack pages({"H", "A", "B"});
        NavigationHistory history;
        // Any list: the later keys pushed behind a stand-in default, then the default set.
        history.setDefaultRouteKey(&pages.stack, QStringLiteral("stand-in"));
        // The seed key appears in no row, so the first pushed key may equal before.first(). For
        // H,H,A the pushes give seed,H,A, and replacing the first entry gives H,H,A. Pushes alone
        // could not build that list, because a repeat of the last key is dropped.
        for (qsizetype i = 1; i < before.size(); ++i)
            history.push(&pages.stack, before.at(i));
        // setDefaultRouteKey replaces only the first entry and keeps the pushed tail, so the list
        // equals before.
        history.setDefaultRouteKey(&pages.stack, before.first());
        QCOMPARE(history.routeKeys(&pages.stack), before);

        QSignalSpy empty(&history, &NavigationHistory::emptyChanged);
        history.remove(&pages.stack, removed);
        QCOMPARE(history.routeKeys(&pages.stack), after);
        // Every row, the unknown key included, is expected to emit emptyChanged exactly once.
        QCOMPARE(empty.count(), 1);
        // The page of the new last key is shown.
        QCOMPARE(pages.stack.currentWidget()->objectName(), after.last());
    }

    void historyIgnoresNullStack()
    {
        NavigationHistory history;
        QSignalSpy empty(&history, &NavigationHistory::emptyChanged);
        // Each call with a null stack does nothing. Nothing is stored, the queries return false or
        // an empty string, and no signal fires.
        history.push(nullptr, QStringLiteral("a"));
        history.pop(nullptr);
        history.remove(nullptr, QStringLiteral("a"));
        history.setDefaultRouteKey(nullptr, QStringLiteral("a"));
        QVERIFY(!history.canGoBack(nullptr));
        QCOMPARE(history.currentRouteKey(nullptr), QString());
        QCOMPARE(empty.count(), 0);
    }

    void historyKeepsThePageWhenNoneIsNamed()
    {
        NamedStack pages({"h"});
        auto *stranger = new QWidget;
        stranger->setObjectName(QStringLiteral("not-a"));
        pages.stack.addWidget(stranger);
        NavigationHistory history;
        // The default key a names no page in this stack. After the pop, the history's current key
        // is a but there is no widget to show, so the stack stays on whatever page it was showing,
        // here the stranger.
        history.setDefaultRouteKey(&pages.stack, QStringLiteral("a"));
        history.push(&pages.stack, QStringLiteral("h"));
        pages.stack.setCurrentWidget(stranger);
        history.pop(&pages.stack);
        QCOMPARE(history.currentRouteKey(&pages.stack), QStringLiteral("a"));
        QCOMPARE(pages.stack.currentWidget(), stranger);
    }

    // ---- frame hit test

    void hitTest_data()
    {
        // The rows use a 400x300 window with a 48 px bar and a 46x32 button at (340, 8). On the
        // left, x = 4 still counts as Left and x = 5 as Client. On the right, x = 396 counts as
        // Right and x = 395 as Client. At the top, y = 2 is Top, while y = 5 over the bare bar is
        // Caption.
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<bool>("maximized");
        QTest::addColumn<FrameHitArea>("area");
        QTest::newRow("top left corner") << QPoint(0, 0) << false << FrameHitArea::TopLeft;
        QTest::newRow("top right corner") << QPoint(399, 4) << false << FrameHitArea::TopRight;
        QTest::newRow("bottom left") << QPoint(4, 299) << false << FrameHitArea::BottomLeft;
        QTest::newRow("bottom right") << QPoint(396, 296) << false << FrameHitArea::BottomRight;
        QTest::newRow("left") << QPoint(4, 150) << false << FrameHitArea::Left;
        QTest::newRow("right") << QPoint(396, 150) << false << FrameHitArea::Right;
        QTest::newRow("top over the title bar") << QPoint(200, 2) << false << FrameHitArea::Top;
        QTest::newRow("bottom") << QPoint(200, 299) << false << FrameHitArea::Bottom;
        QTest::newRow("5 px in: bare title bar") << QPoint(200, 5) << false << FrameHitArea::Caption;
        QTest::newRow("5 px in: left of the content") << QPoint(5, 150) << false << FrameHitArea::Client;
        QTest::newRow("right edge 5 px in") << QPoint(395, 150) << false << FrameHitArea::Client;
        // (360, 20) falls inside the child button, so the bar does not treat it as caption.
        QTest::newRow("title bar button") << QPoint(360, 20) << false << FrameHitArea::Client;
        // When maximized there is no resize band at all: x = 0 is Client, and the bar is Caption
        // from its very top row.
        QTest::newRow("maximized: no border") << QPoint(0, 150) << true << FrameHitArea::Client;
        QTest::newRow("maximized: title bar") << QPoint(200, 1) << true << FrameHitArea::Caption;
        QTest::newRow("outside") << QPoint(500, 150) << false << FrameHitArea::None;
    }

    void hitTest()
    {
        QFETCH(QPoint, pos);
        QFETCH(bool, maximized);
        QFETCH(FrameHitArea, area);
        QWidget window;
        window.resize(400, 300);
        auto *bar = new QWidget(&window);
        bar->setGeometry(0, 0, 400, 48);
        auto *button = new QWidget(bar);
        button->setGeometry(340, 8, 46, 32);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // QTRY_COMPARE waits until the window system has applied the state. In the rows that are
        // not maximized it only confirms that the window stayed normal.
        if (maximized)
            window.showMaximized();
        QTRY_COMPARE(window.isMaximized(), maximized);
        QCOMPARE(frameHitTest(&window, bar, pos), area);
        // With the last argument true, every row yields MaxButton, even the point outside the
        // window, so that flag overrides every edge and bar check.
        QCOMPARE(frameHitTest(&window, bar, pos, true), FrameHitArea::MaxButton);
    }

    void edgesAndCursors()
    {
        // A corner maps to two edges and a non-border area maps to none. Left and Right use the
        // horizontal size cursor, BottomRight uses SizeFDiagCursor, TopRight uses SizeBDiagCursor,
        // and Client uses the arrow.
        QCOMPARE(frameEdges(FrameHitArea::TopLeft), Qt::TopEdge | Qt::LeftEdge);
        QCOMPARE(frameEdges(FrameHitArea::Caption), Qt::Edges());
        QCOMPARE(frameCursor(FrameHitArea::Right), Qt::SizeHorCursor);
        QCOMPARE(frameCursor(FrameHitArea::BottomRight), Qt::SizeFDiagCursor);
        QCOMPARE(frameCursor(FrameHitArea::TopRight), Qt::SizeBDiagCursor);
        QCOMPARE(frameCursor(FrameHitArea::Client), Qt::ArrowCursor);
    }

    void resizedGeometry_data()
    {
        QTest::addColumn<Qt::Edges>("edges");
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<QRect>("expected");
        // The rows start from (100,100,400,300) with a minimum of 200x150 and a maximum of
        // 800x600. Only the dragged edges use the offset, so the y of 9 is ignored for a right
        // drag. Moving the left edge by +350 would leave 50 px, so the width is held at 200 and x
        // becomes 500 - 200 = 300. A bottom drag of +900 is capped at a height of 600.
        QTest::newRow("right grows") << Qt::Edges(Qt::RightEdge) << QPoint(50, 9) << QRect(100, 100, 450, 300);
        QTest::newRow("left keeps the right side") << Qt::Edges(Qt::LeftEdge) << QPoint(-30, 0)
                                                   << QRect(70, 100, 430, 300);
        QTest::newRow("left held at the minimum") << Qt::Edges(Qt::LeftEdge) << QPoint(350, 0)
                                                  << QRect(300, 100, 200, 300);
        QTest::newRow("top left") << (Qt::TopEdge | Qt::LeftEdge) << QPoint(10, 20) << QRect(110, 120, 390, 280);
        QTest::newRow("bottom held at the maximum") << Qt::Edges(Qt::BottomEdge) << QPoint(0, 900)
                                                    << QRect(100, 100, 400, 600);
    }

    void resizedGeometry()
    {
        QFETCH(Qt::Edges, edges);
        QFETCH(QPoint, offset);
        QFETCH(QRect, expected);
        // The arguments are the start geometry, the dragged edges, the mouse offset since the
        // press, and then the minimum and maximum size.
        QCOMPARE(FrameResizeFilter::resizedGeometry(QRect(100, 100, 400, 300), edges, offset, QSize(200, 150),
                                                    QSize(800, 600)),
                 expected);
    }

    // ---- title bar

    void titleBarParts()
    {
        QWidget window;
        window.setWindowTitle(QStringLiteral("Probe"));
        // A bar built on a parent takes the parent's title at once, and it later follows the
        // parent's title and icon changes.
        auto *bar = new FluentTitleBar(&window);
        QCOMPARE(bar->height(), 48);
        QCOMPARE(bar->property("fqw").toString(), QStringLiteral("FluentTitleBar"));
        QCOMPARE(bar->titleLabel()->text(), QStringLiteral("Probe"));
        QCOMPARE(bar->titleLabel()->objectName(), QStringLiteral("titleLabel"));
        QCOMPARE(bar->iconLabel()->size(), QSize(18, 18));
        const QList<TitleBarToolButton *> buttons{bar->minimizeButton(), bar->maximizeButton(), bar->closeButton()};
        const QStringList names{"MinimizeButton", "MaximizeButton", "CloseButton"};
        const QStringList tips{"Minimize", "Maximize", "Close"};
        // The three caption buttons share the 46x32 size, the 10x10 glyph, no focus and the
        // TitleBarButton marker. Only their names and tooltips differ.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(buttons[i]->objectName(), names[i]);
            QCOMPARE(buttons[i]->toolTip(), tips[i]);
            QCOMPARE(buttons[i]->size(), QSize(46, 32));
            QCOMPARE(buttons[i]->sizeHint(), QSize(46, 32));
            QCOMPARE(buttons[i]->property("fqw").toString(), QStringLiteral("TitleBarButton"));
            QCOMPARE(buttons[i]->focusPolicy(), Qt::NoFocus);
            QCOMPARE(buttons[i]->iconSize(), QSize(10, 10));
        }
        QCOMPARE(bar->closeButton()->kind(), int(TitleBarToolButton::Close));
        window.setWindowTitle(QStringLiteral("Renamed"));
        QCOMPARE(bar->titleLabel()->text(), QStringLiteral("Renamed"));
        window.setWindowIcon(solidIcon(Qt::red));
        // The 18x18 icon label is sampled at its centre, (9, 9).
        QCOMPARE(bar->iconLabel()->pixmap().toImage().pixelColor(9, 9), QColor(Qt::red));
    }

    void titleBarDragsTheWindow()
    {
        QWidget window;
        // The bar is frameless, so moving the window comes from the bar's own drag handling.
        window.setWindowFlag(Qt::FramelessWindowHint);
        auto *bar = new FluentTitleBar(&window);
        bar->resize(600, 48);
        window.resize(600, 400);
        window.move(100, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPoint start = window.pos();

        // A caption button never starts a drag.
        QTest::mousePress(bar->closeButton(), Qt::LeftButton);
        QVERIFY(!bar->isDragging());
        // The release lands at (-5, -5), outside the button, and the window must still be visible
        // afterwards.
        QTest::mouseRelease(bar->closeButton(), Qt::LeftButton, {}, QPoint(-5, -5));
        QVERIFY(window.isVisible());

        // The title label is part of the drag region; this platform moves no windows itself.
        QTest::mousePress(bar, Qt::LeftButton, {}, bar->titleLabel()->geometry().center());
        QVERIFY(bar->isDragging());
        QTest::mouseMove(bar, bar->titleLabel()->geometry().center() + QPoint(40, 25));
        // The window moves by the same (40, 25) as the mouse. QTRY waits for the move to land.
        QTRY_COMPARE(window.pos(), start + QPoint(40, 25));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, bar->titleLabel()->geometry().center() + QPoint(40, 25));
        QVERIFY(!bar->isDragging());

        // A maximized window starts no drag, even from a press on the bare bar.
        window.showMaximized();
        QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(300, 20));
        QVERIFY(!bar->isDragging());
        QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(300, 20));
    }

    void doubleClickToggles()
    {
        QWidget window;
        auto *bar = new FluentTitleBar(&window);
        bar->resize(600, 48);
        window.resize(600, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        TitleBarToolButton *maximize = bar->maximizeButton();

        // (300, 24) is on the bare bar, clear of the buttons. After maximizing, the maximize
        // button turns into a restore button, with a new tooltip and the windowMaximized property
        // set.
        QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(300, 24));
        QTRY_VERIFY(window.isMaximized());
        QTRY_COMPARE(maximize->kind(), int(TitleBarToolButton::Restore));
        QCOMPARE(maximize->toolTip(), QStringLiteral("Restore"));
        QCOMPARE(maximize->property("windowMaximized").toBool(), true);

        // A double click on a caption button is no toggle.
        QTest::mouseDClick(bar->minimizeButton(), Qt::LeftButton);
        QVERIFY(window.isMaximized());

        // A single click on the same button restores the window and turns the button back to
        // Maximize.
        QTest::mouseClick(maximize, Qt::LeftButton);
        QTRY_VERIFY(!window.isMaximized());
        QTRY_COMPARE(maximize->kind(), int(TitleBarToolButton::Maximize));
        QCOMPARE(maximize->toolTip(), QStringLiteral("Maximize"));

        // A state change made elsewhere reaches the button too.
        window.showFullScreen();
        QTRY_COMPARE(maximize->kind(), int(TitleBarToolButton::Restore));
        // A double click also leaves full screen, so the toggle acts on any enlarged state, not
        // only on maximized.
        QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(300, 24));
        QTRY_VERIFY(!window.isFullScreen());
    }

    void captionButtonColours_data()
    {
        QTest::addColumn<Theme>("theme");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("glyph");
        // The close button has the same opaque background and white glyph in both themes. The
        // maximize backgrounds come from over() with a white base, which matches the white that
        // the test body renders on.
        QTest::newRow("close, light") << Theme::Light << int(TitleBarToolButton::Close) << QColor(232, 17, 35)
                                      << QColor(Qt::white);
        QTest::newRow("close, dark") << Theme::Dark << int(TitleBarToolButton::Close) << QColor(232, 17, 35)
                                     << QColor(Qt::white);
        QTest::newRow("maximize, light") << Theme::Light << int(TitleBarToolButton::Maximize)
                                         << over(QColor(0, 0, 0, 26), Qt::white) << QColor(Qt::black);
        QTest::newRow("maximize, dark") << Theme::Dark << int(TitleBarToolButton::Maximize)
                                        << over(QColor(255, 255, 255, 26), Qt::white) << QColor(Qt::white);
    }

    void captionButtonColours()
    {
        QFETCH(Theme, theme);
        QFETCH(int, kind);
        QFETCH(QColor, background);
        QFETCH(QColor, glyph);
        ThemeManager::instance()->setTheme(theme);
        TitleBarToolButton button(kind);
        button.resize(46, 32);
        // WA_UnderMouse marks the button as hovered without a real cursor. The hover colour is
        // compared with near, while the glyph colour is compared exactly.
        button.setAttribute(Qt::WA_UnderMouse);
        const QImage image = renderOn(&button, Qt::white);
        QVERIFY(near(image.pixelColor(3, 3), background));
        QCOMPARE(button.iconColor(), glyph);
        // Once the hover flag is cleared, the white backdrop must show at (3, 3), so an idle
        // button paints no background there.
        button.setAttribute(Qt::WA_UnderMouse, false);
        QCOMPARE(renderOn(&button, Qt::white).pixelColor(3, 3), QColor(Qt::white));
    }

    void titleBarFollowsItsNewWindow()
    {
        FluentWidget widget;
        widget.setWindowTitle(QStringLiteral("Host"));
        // A bar with no parent is its own window until setTitleBar adopts it.
        auto *bar = new FluentTitleBar;
        QCOMPARE(bar->window(), bar);
        QPointer<QWidget> old = widget.titleBar();
        // The new bar becomes both the widget's title bar and the frame handler's title bar, and
        // it takes the host's current title.
        widget.setTitleBar(bar);
        QCOMPARE(widget.titleBar(), bar);
        QCOMPARE(widget.frameHandler()->titleBar(), bar);
        QCOMPARE(bar->titleLabel()->text(), QStringLiteral("Host"));
        widget.setWindowTitle(QStringLiteral("Renamed"));
        QCOMPARE(bar->titleLabel()->text(), QStringLiteral("Renamed"));
        widget.resize(500, 300);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        // The bar spans the full 500 px width at a height of 48, and it tracks the window state
        // afterwards, as the Restore glyph shows.
        QCOMPARE(bar->geometry(), QRect(0, 0, 500, 48));
        widget.showMaximized();
        QTRY_COMPARE(bar->maximizeButton()->kind(), int(TitleBarToolButton::Restore));
        // The replaced default bar must be destroyed. QTRY allows for a deferred deletion.
        QTRY_VERIFY(!old);

        // Passing null and then the same bar again must leave that bar installed.
        widget.setTitleBar(nullptr);
        widget.setTitleBar(bar);
        QCOMPARE(widget.titleBar(), bar);
    }

    // ---- windows

    void fluentWindowConstruction()
    {
        FluentWindow window;
        QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(window.minimumSize(), QSize(900, 620));
        QCOMPARE(window.property("fqw").toString(), QStringLiteral("FluentWindow"));
        QCOMPARE(window.centralWidget()->objectName(), QStringLiteral("FluentWindowContent"));
        QCOMPARE(window.titleBar()->property("navigationBackground").toBool(), true);
        // The content top margin of 48 matches the title bar's height.
        QCOMPARE(window.navigationInterface()->contentTopMargin(), 48);
        QCOMPARE(window.stackedWidget(), window.navigationInterface()->stackedWidget());
        // The return button is shown but disabled, because a fresh window has no history to go
        // back to.
        QVERIFY(!window.navigationInterface()->panel()->returnButton()->isHidden());
        QVERIFY(!window.navigationInterface()->panel()->returnButton()->isEnabled());
        window.resize(1000, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The bar starts at the title-bar offset of 48 and fills the rest of the width: 1000 - 48
        // = 952.
        QCOMPARE(window.titleBar()->geometry(), QRect(48, 0, 952, 48));
        QVERIFY(!window.micaEffectEnabled());

    }

    void titleBarNeverGetsANegativeWidth()
    {
        // The layout keeps the window wider than the panel, so the offset is moved past the edge.
        struct OffsetWindow : FluentWindow
        {
            using FluentWindow::setTitleBarOffset;
        } window;
        window.resize(1000, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // An offset of 1200 in a 1000 px window would give a width of -200. The width is held at
        // 0, while x keeps 1200.
        window.setTitleBarOffset(1200);
        QCOMPARE(window.titleBar()->width(), 0);
        QCOMPARE(window.titleBar()->x(), 1200);
        // A negative offset restores the geometry seen after construction.
        window.setTitleBarOffset(-1);
        QCOMPARE(window.titleBar()->geometry(), QRect(48, 0, 952, 48));
    }

    void fluentWindowPages()
    {
        FluentWindow window;
        // A null page is refused with -1 and leaves the history untouched.
        QCOMPARE(window.addSubInterface(nullptr, QIcon(), QStringLiteral("none"), QStringLiteral("none")), -1);
        QVERIFY(window.history()->routeKeys(window.stackedWidget()).isEmpty());
        auto *home = new QWidget;
        // The first page gets index 0, becomes the default route and is the first item in the
        // panel's scroll layout.
        QCOMPARE(window.addSubInterface(home, QIcon(), QStringLiteral("Home"), QStringLiteral("home")), 0);
        QCOMPARE(window.history()->routeKeys(window.stackedWidget()), QStringList{"home"});
        QCOMPARE(window.navigationInterface()->panel()->scrollLayout()->indexOf(panelItem(&window, "home")), 0);
        auto *twin = new QWidget;
        // A duplicate route key is refused with -1, and the page is not adopted, so the test
        // deletes it.
        QCOMPARE(window.addSubInterface(twin, QIcon(), QStringLiteral("Twin"), QStringLiteral("home")), -1);
        delete twin;
        QCOMPARE(window.history()->routeKeys(window.stackedWidget()), QStringList{"home"});

        auto *glass = new QWidget;
        // The last argument marks the page as transparent by setting isStackedTransparent on it.
        // Bottom places its item in the bottom section, with no parent key.
        window.addSubInterface(glass, QIcon(), QStringLiteral("Glass"), QStringLiteral("glass"),
                               NavigationItemPosition::Bottom, QString(), true);
        QCOMPARE(glass->property("isStackedTransparent").toBool(), true);
        QCOMPARE(home->property("isStackedTransparent").toBool(), false);
        QCOMPARE(window.currentInterface(), home);
        QVERIFY(!window.switchTo(QStringLiteral("unknown")));
        QCOMPARE(window.currentInterface(), home);
        QVERIFY(window.switchTo(QStringLiteral("glass")));
        QCOMPARE(window.currentInterface(), glass);
        // The stack's isTransparent property follows the flag of whichever page is current.
        QCOMPARE(window.stackedWidget()->property("isTransparent").toBool(), true);
        QVERIFY(window.switchTo(QStringLiteral("home")));
        QCOMPARE(window.stackedWidget()->property("isTransparent").toBool(), false);
        // Each switch pushes its key, so home, glass, home is recorded.
        QCOMPARE(window.history()->routeKeys(window.stackedWidget()), (QStringList{"home", "glass", "home"}));

        QVERIFY(window.removeInterface(QStringLiteral("glass"), true));
        // The default page is never merged with its neighbour.
        QCOMPARE(window.history()->routeKeys(window.stackedWidget()), (QStringList{"home", "home"}));
        // A second removal of the same key finds nothing and returns false.
        QVERIFY(!window.removeInterface(QStringLiteral("glass"), true));
    }

    void backButtonWalksTheHistory()
    {
        auto window = windowWithPages();
        QVERIFY(window);
        NavigationToolButton *back = window->navigationInterface()->panel()->returnButton();
        QVERIFY(!back->isEnabled());
        // Going back with only the default page does nothing.
        back->setEnabled(true);
        // With only the default key, going back leaves the route on a.
        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(window->navigationInterface()->currentRouteKey(), QStringLiteral("a"));

        // Each click on a panel item pushes a route, so the history becomes a, b, c.
        QTest::mouseClick(panelItem(window.get(), "b"), Qt::LeftButton);
        QTest::mouseClick(panelItem(window.get(), "c"), Qt::LeftButton);
        QVERIFY(back->isEnabled());
        QTest::mouseClick(back, Qt::LeftButton);
        // addSubInterface named each blank page after its route key, which is how the history and
        // this check find it.
        QCOMPARE(window->currentInterface()->objectName(), QStringLiteral("b"));
        QCOMPARE(window->navigationInterface()->panel()->currentRouteKey(), QStringLiteral("b"));
        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(window->currentInterface()->objectName(), QStringLiteral("a"));
        // Back at a single key, the button disables itself again.
        QVERIFY(!back->isEnabled());
        QCOMPARE(window->history()->routeKeys(window->stackedWidget()), QStringList{"a"});
    }

    void backDuringASlideStaysBack()
    {
        auto window = windowWithPages();
        QVERIFY(window);
        PopUpAniStackedWidget *stack = window->navigationInterface()->stackedWidget();
        QSignalSpy finished(stack, &PopUpAniStackedWidget::aniFinished);
        QTest::mouseClick(panelItem(window.get(), "c"), Qt::LeftButton);
        // The click on c starts a slide animation that is still running.
        QVERIFY(stack->currentAni());
        // Back before the 300 ms slide to c is over.
        QTest::mouseClick(window->navigationInterface()->panel()->returnButton(), Qt::LeftButton);
        // Going back takes effect at once, even though the slide to c has not finished.
        QCOMPARE(window->currentInterface()->objectName(), QStringLiteral("a"));
        // Waiting for aniFinished shows that the end of the slide does not put c back, either on
        // the stack or in the panel.
        QVERIFY(finished.wait(VELMORIX_HANG_GUARD_MS));
        QCOMPARE(window->currentInterface()->objectName(), QStringLiteral("a"));
        QCOMPARE(window->navigationInterface()->panel()->currentRouteKey(), QStringLiteral("a"));
    }

    void micaNeedsWindows11_data()
    {
        QTest::addColumn<Theme>("theme");
        QTest::addColumn<QColor>("fill");
        QTest::newRow("light") << Theme::Light << QColor(249, 249, 249);
        QTest::newRow("dark") << Theme::Dark << QColor(32, 32, 32);
    }

    void micaNeedsWindows11()
    {
        QFETCH(Theme, theme);
        QFETCH(QColor, fill);
        ThemeManager::instance()->setTheme(theme);
        FluentWindow window;
        // The request takes effect only on Windows 11 or later, and the property mirrors the
        // result.
        window.setMicaEffectEnabled(true);
        QCOMPARE(window.micaEffectEnabled(), isWindows11OrLater());
        QCOMPARE(window.property("micaEffectEnabled").toBool(), isWindows11OrLater());
        window.resize(1000, 700);
        if (!isWindows11OrLater()) {
            // The window's own fill, without the pages and panel over it.
            QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
            // Red is painted first, so any pixel the window background leaves unpainted would show
            // red.
            image.fill(Qt::red);
            window.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
            QCOMPARE(image.pixelColor(600, 300), fill);
        }

        MSFluentWindow ms;
        ms.setMicaEffectEnabled(true);
        QCOMPARE(ms.micaEffectEnabled(), isWindows11OrLater());
        FluentWidget plain;
        // A plain FluentWidget has the effect on by default wherever it is available.
        QCOMPARE(plain.micaEffectEnabled(), isWindows11OrLater());
        // The first colour is for light and the second for dark. Without the effect,
        // backgroundColor picks the one for the current theme.
        plain.setCustomBackgroundColor(QColor(1, 2, 3), QColor(4, 5, 6));
        if (!isWindows11OrLater())
            QCOMPARE(plain.backgroundColor(), theme == Theme::Dark ? QColor(4, 5, 6) : QColor(1, 2, 3));
    }

    void splashScreenCoversTheWindow()
    {
        FluentWindow window;
        window.resize(1000, 700);
        auto *splash = new SplashScreen(solidIcon(Qt::red));
        QCOMPARE(splash->iconSize(), QSize(96, 96));
        window.setSplashScreen(splash);
        // Setting the splash parents it to the window and sizes it to the window.
        QCOMPARE(splash->parentWidget(), &window);
        QCOMPARE(splash->size(), QSize(1000, 700));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The 96 px icon is centred: (1000 - 96) / 2 = 452 and (700 - 96) / 2 = 302.
        QCOMPARE(splash->iconWidget()->geometry(), QRect(452, 302, 96, 96));
        window.resize(1100, 720);
        QCOMPARE(splash->size(), QSize(1100, 720));
        splash->setIconSize(QSize(64, 64));
        // A 64 px icon in 1100x720 is centred at (1100 - 64) / 2 = 518 and (720 - 64) / 2 = 328.
        QCOMPARE(splash->iconWidget()->geometry(), QRect(518, 328, 64, 64));
        QCOMPARE(splash->property("iconSize").toSize(), QSize(64, 64));

        // The same splash again does nothing; none hides the old one and keeps none.
        window.setSplashScreen(splash);
        QVERIFY(splash->isVisible());
        window.setSplashScreen(nullptr);
        QVERIFY(!splash->isVisible());
        QVERIFY(!window.splashScreen());
        // The window forgets the splash, but the splash still has a parent, so it is not left
        // without an owner.
        QVERIFY(splash->parent());
    }

    void splashScreenSlots()
    {
        SplashScreen splash;
        splash.resize(300, 200);
        splash.setIcon(solidIcon(Qt::blue));
        QCOMPARE(splash.iconWidget()->icon().pixmap(8, 8).toImage().pixelColor(4, 4), QColor(Qt::blue));
        auto *first = new QWidget;
        first->resize(10, 32);
        // The splash adopts the title bar, stretches it to its own 300 px width while keeping the
        // height of 32, and keeps it hidden.
        splash.setTitleBar(first);
        QCOMPARE(first->parentWidget(), &splash);
        QCOMPARE(first->size(), QSize(300, 32));
        QVERIFY(first->isHidden());
        QPointer<QWidget> released = first;
        // Replacing the title bar destroys the previous one. QTRY allows for a deferred deletion.
        splash.setTitleBar(new QWidget);
        QTRY_VERIFY(!released);
        splash.show();
        QVERIFY(QTest::qWaitForWindowExposed(&splash));
        // finish hides the splash.
        splash.finish();
        QVERIFY(!splash.isVisible());
    }

    void splitWindowStartsAtTheEdges()
    {
        SplitFluentWindow window;
        window.resize(1000, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Unlike FluentWindow, the split window's bar starts at x = 0, draws no navigation
        // background, and its content has no top margin.
        QCOMPARE(window.titleBar()->geometry(), QRect(0, 0, 1000, 48));
        QCOMPARE(window.titleBar()->property("navigationBackground").toBool(), false);
        QCOMPARE(window.navigationInterface()->contentTopMargin(), 0);
        QCOMPARE(window.titleBarOffset(), 0);
    }

    void msWindowSwitchesByTheBar()
    {
        MSFluentWindow window;
        QCOMPARE(window.property("fqw").toString(), QStringLiteral("MSFluentWindow"));
        QCOMPARE(window.stackedWidget()->objectName(), QStringLiteral("NavigationStack"));
        auto *home = new QWidget;
        auto *glass = new QWidget;
        // This page marks itself transparent before it is added, because this addSubInterface call
        // has no transparency argument.
        glass->setProperty("isStackedTransparent", true);
        QCOMPARE(window.addSubInterface(home, QIcon(), QStringLiteral("Home"), QStringLiteral("home")), 0);
        QCOMPARE(window.addSubInterface(glass, QIcon(), QStringLiteral("Glass"), QStringLiteral("glass")), 1);
        // A duplicate key is refused. This widget already has the window as its parent, so it is
        // freed with the window.
        QCOMPARE(window.addSubInterface(new QWidget(&window), QIcon(), QStringLiteral("x"), QStringLiteral("home")),
                 -1);
        QCOMPARE(window.navigationBar()->currentRouteKey(), QStringLiteral("home"));
        // The item is added to the bar directly, so no page stands behind its key.
        NavigationBarPushButton *stranger =
            window.navigationBar()->addItem(QStringLiteral("stranger"), QIcon(), QStringLiteral("S"));
        window.resize(1000, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QTest::mouseClick(window.navigationBar()->widget(QStringLiteral("glass")), Qt::LeftButton);
        QCOMPARE(window.stackedWidget()->currentWidget(), glass);
        QCOMPARE(window.stackedWidget()->property("isTransparent").toBool(), true);
        // A key the window holds no page for changes no page.
        QTest::mouseClick(stranger, Qt::LeftButton);
        QCOMPARE(window.stackedWidget()->currentWidget(), glass);

        // Changing the stack directly also updates the bar's selection and the transparency, so
        // the sync follows the stack and not only clicks on the bar.
        window.stackedWidget()->setCurrentIndex(0);
        QCOMPARE(window.navigationBar()->currentRouteKey(), QStringLiteral("home"));
        QCOMPARE(window.stackedWidget()->property("isTransparent").toBool(), false);
        // The MS window's title bar spans the full width from x = 0.
        QCOMPARE(window.titleBar()->geometry(), QRect(0, 0, 1000, 48));
    }
};

// QTEST_MAIN creates the QApplication that the widgets need and runs every private slot, calling
// init before each.
QTEST_MAIN(TestFluentWindow)
#include "tst_fluentwindow.moc"
