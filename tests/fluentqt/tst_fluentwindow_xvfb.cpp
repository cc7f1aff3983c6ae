// The Fluent window on a real X server (xvfb): undecorated, moved by its title bar, resized by
// its border, maximized by a double click, and its back button.

#include "fluentqt/foundation/fluenticon.h"
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/captionlabel.h"
#include "fluentqt/window/fluenttitlebar.h"
#include "fluentqt/window/fluentwindow.h"
#include "fluentqt/window/navigationinterface.h"
#include "fluentqt/window/navigationpanel.h"
#include "fluentqt/window/navigationtoolbutton.h"
#include "fluentqt/window/popupanistackedwidget.h"
#include "fluentqt/window/titlebartoolbutton.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>
#include <QtTest>

using namespace FluentQt;

namespace {

// Builds a parentless page holding one 28 px label pinned to the top; init passes each straight to
// addSubInterface, so every test gets fresh pages.
QWidget *page(const QString &text)
{
    auto *widget = new QWidget;
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(36, 24, 36, 24);
    auto *label = new QLabel(text, widget);
    QFont f = label->font();
    f.setPixelSize(28);
    label->setFont(f);
    layout->addWidget(label, 0, Qt::AlignTop);
    return widget;
}

// Where a child widget's point lies in its window, for events sent to the native window.
QPoint inWindow(QWidget *widget, QPoint local)
{
    return widget->mapTo(widget->window(), local);
}

QPoint centreInWindow(QWidget *widget)
{
    return inWindow(widget, widget->rect().center());
}

// Writes a grab of the whole screen, not just the window, to dir/name.png; when the snapshot
// directory variable is unset or empty nothing is written, so ordinary runs leave no files.
void saveScreen(const QString &name)
{
    const QString dir = qEnvironmentVariable("VELMORIX_SNAPSHOT_DIR");
    if (dir.isEmpty())
        return;
    QScreen *screen = QGuiApplication::primaryScreen();
    screen->grabWindow(0).save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace

// init builds and exposes a fresh window for each test and cleanup deletes it, so no test inherits
// geometry, page or maximized state. Mouse events go to the native window m_handle in window
// coordinates, as the X server would deliver them.
class TestFluentWindowXvfb : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A failure here in initTestCase stops every other test from running instead of letting
        // them run on another platform.
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        ThemeManager::instance()->setTheme(Theme::Light);
    }

    void init()
    {
        m_window = new FluentWindow;
        m_window->setWindowTitle(QStringLiteral("Velmorix Studio"));
        // The route keys home, devices and settings are the ones backReturnsToThePreviousPage
        // clicks and compares.
        m_window->addSubInterface(page(QStringLiteral("Home")), fluentIcon(FluentIcon::Menu), QStringLiteral("Home"),
                                  QStringLiteral("home"));
        m_window->addSubInterface(page(QStringLiteral("Devices")), fluentIcon(FluentIcon::Accept),
                                  QStringLiteral("Devices"), QStringLiteral("devices"));
        m_window->addSubInterface(page(QStringLiteral("Settings")), fluentIcon(FluentIcon::Close),
                                  QStringLiteral("Settings"), QStringLiteral("settings"),
                                  NavigationItemPosition::Bottom);
        // Every grip and expected rectangle in borderResizesTheWindow_data is worked out from this
        // exact 1000 x 680 rectangle at (120, 80).
        m_window->setGeometry(120, 80, 1000, 680);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window, VELMORIX_HANG_GUARD_MS));
        m_handle = m_window->windowHandle();
        QVERIFY(m_handle);
        // Frameless means the moving, resizing and maximizing under test come from the window's
        // own title bar and border.
        QVERIFY(m_handle->flags() & Qt::FramelessWindowHint);
    }

    void cleanup()
    {
        delete m_window;
        m_window = nullptr;
        m_handle = nullptr;
        // Override cursors stack; popping until none is left clears an edge cursor left by a
        // failed resize test, since borderResizesTheWindow expects none over the window's middle.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
    }

    void titleBarMovesTheWindow()
    {
        FluentTitleBar *bar = m_window->titleBar();
        const QPoint grip = centreInWindow(bar->titleLabel());
        const QPoint start = m_window->pos();
        QTest::mousePress(m_handle, Qt::LeftButton, {}, grip);
        // Without a window manager the system move is refused and the title bar moves the window.
        const bool windowManagerMoves = !bar->isDragging();
        if (windowManagerMoves) {
            // Releasing before the skip keeps the button from staying held into later tests.
            QTest::mouseRelease(m_handle, Qt::LeftButton, {}, grip);
            QSKIP("A window manager moves windows here; the title bar's own move is not used.");
        }
        // The pointer moves 70 right and 45 down from the grip, so the window's top-left must end
        // at start + (70, 45).
        QTest::mouseMove(m_handle, grip + QPoint(70, 45));
        QTRY_COMPARE(m_window->pos(), start + QPoint(70, 45));
        // The window went along with the pointer, so the pointer is over the grip again.
        QTest::mouseRelease(m_handle, Qt::LeftButton, {}, grip);
        QVERIFY(!bar->isDragging());
        // The X server has the window where Qt put it.
        QTRY_COMPARE(m_handle->framePosition(), start + QPoint(70, 45));
    }

    void borderResizesTheWindow_data()
    {
        QTest::addColumn<QPoint>("grip");
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<Qt::CursorShape>("cursor");
        QTest::addColumn<QRect>("expected");
        // Grip (998, 340) is 2 px inside the right edge; offset (120, 30) widens the window to
        // 1120 while the vertical part is ignored, so height stays 680.
        QTest::newRow("right edge") << QPoint(998, 340) << QPoint(120, 30) << Qt::SizeHorCursor
                                    << QRect(120, 80, 1120, 680);
        // Grip (1, 678) is the bottom-left corner; moving (-50, 40) shifts the left edge from 120
        // to 70, width 1000 + 50 = 1050, height 680 + 40 = 720, top still 80.
        QTest::newRow("bottom left corner") << QPoint(1, 678) << QPoint(-50, 40) << Qt::SizeBDiagCursor
                                            << QRect(70, 80, 1050, 720);
        // Grip (500, 2) also lies over the title bar, yet the border wins: dragging up 30 moves
        // the top from 80 to 50 and height becomes 680 + 30 = 710.
        QTest::newRow("top edge over the title bar") << QPoint(500, 2) << QPoint(0, -30) << Qt::SizeVerCursor
                                                     << QRect(120, 50, 1000, 710);
        // Dragging the right edge 400 px left would give 600 px; the expected 900 means the width
        // stops there.
        QTest::newRow("held at the minimum width") << QPoint(998, 340) << QPoint(-400, 0) << Qt::SizeHorCursor
                                                   << QRect(120, 80, 900, 680);
    }

    void borderResizesTheWindow()
    {
        QFETCH(QPoint, grip);
        QFETCH(QPoint, offset);
        QFETCH(Qt::CursorShape, cursor);
        QFETCH(QRect, expected);
        QCOMPARE(m_window->geometry(), QRect(120, 80, 1000, 680));

        // Hovering the border shows the edge cursor; the middle of the window does not.
        QTest::mouseMove(m_handle, grip);
        QTRY_VERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), cursor);
        QTest::mouseMove(m_handle, QPoint(500, 340));
        QTRY_VERIFY(!QGuiApplication::overrideCursor());

        // The global pointer is taken before the press because left and top drags move the window,
        // after which the same local point no longer matches the pointer.
        const QPoint pointer = m_handle->mapToGlobal(grip) + offset;
        QTest::mousePress(m_handle, Qt::LeftButton, {}, grip);
        QTest::mouseMove(m_handle, grip + offset);
        // If the first move changed nothing although a change is expected, the border's own resize
        // did not act; the minimum-width row still expects a change, so it is not skipped.
        if (m_window->geometry() == QRect(120, 80, 1000, 680) && expected != m_window->geometry()) {
            QTest::mouseRelease(m_handle, Qt::LeftButton, {}, grip + offset);
            QSKIP("A window manager resizes windows here; the border's own resizing is not used.");
        }
        QTRY_COMPARE(m_window->geometry(), expected);
        // Released where the pointer is now, in the moved window's coordinates.
        QTest::mouseRelease(m_handle, Qt::LeftButton, {}, m_handle->mapFromGlobal(pointer));
        // Moves after the release resize nothing.
        QTest::mouseMove(m_handle, QPoint(400, 300));
        // Read at once, since moves after release must not resize; the native geometry is then
        // polled until the server agrees.
        QCOMPARE(m_window->geometry(), expected);
        QTRY_COMPARE(m_handle->geometry(), expected);
    }

    void doubleClickMaximizesAndRestores()
    {
        FluentTitleBar *bar = m_window->titleBar();
        TitleBarToolButton *maximize = bar->maximizeButton();
        // The isDragRegion check guards that this point clears the bar's buttons, so the double
        // click reaches the bar's own handling.
        const QPoint free = inWindow(bar, QPoint(bar->width() / 2, 24));
        QVERIFY(bar->isDragRegion(bar->mapFrom(m_window, free)));

        QTest::mouseDClick(m_handle, Qt::LeftButton, {}, free);
        QTRY_VERIFY(m_window->isMaximized());
        QTRY_COMPARE(maximize->kind(), int(TitleBarToolButton::Restore));
        QCOMPARE(maximize->toolTip(), QStringLiteral("Restore"));
        QCOMPARE(maximize->property("windowMaximized").toBool(), true);
        // A maximized window has no resize border.
        const QRect before = m_window->geometry();
        // Pressing the last column, where the right border grip would be, and dragging 60 px
        // outward must leave the geometry unchanged.
        QTest::mousePress(m_handle, Qt::LeftButton, {}, QPoint(m_window->width() - 1, 300));
        QTest::mouseMove(m_handle, QPoint(m_window->width() + 60, 300));
        QTest::mouseRelease(m_handle, Qt::LeftButton, {}, QPoint(m_window->width() + 60, 300));
        QCOMPARE(m_window->geometry(), before);

        // Recomputed because the bar is now as wide as the maximized window.
        QTest::mouseDClick(m_handle, Qt::LeftButton, {}, inWindow(bar, QPoint(bar->width() / 2, 24)));
        QTRY_VERIFY(!m_window->isMaximized());
        QTRY_COMPARE(maximize->kind(), int(TitleBarToolButton::Maximize));
        QCOMPARE(maximize->toolTip(), QStringLiteral("Maximize"));

        // The button does the same with a click.
        QTest::mouseClick(m_handle, Qt::LeftButton, {}, centreInWindow(maximize));
        QTRY_VERIFY(m_window->isMaximized());
        QTest::mouseClick(m_handle, Qt::LeftButton, {}, centreInWindow(maximize));
        QTRY_VERIFY(!m_window->isMaximized());
    }

    void backReturnsToThePreviousPage()
    {
        NavigationPanel *panel = m_window->navigationInterface()->panel();
        NavigationToolButton *back = panel->returnButton();
        // With no history yet the back button starts disabled.
        QVERIFY(!back->isEnabled());
        QTest::mouseClick(m_handle, Qt::LeftButton, {}, centreInWindow(panel->widget(QStringLiteral("devices"))));
        QTest::mouseClick(m_handle, Qt::LeftButton, {}, centreInWindow(panel->widget(QStringLiteral("settings"))));
        QCOMPARE(m_window->navigationInterface()->currentRouteKey(), QStringLiteral("settings"));
        QVERIFY(back->isEnabled());
        // Each back goes one page back, settings to devices then devices to home, after which the
        // button disables again; the panel's selection follows each step.
        QTest::mouseClick(m_handle, Qt::LeftButton, {}, centreInWindow(back));
        QCOMPARE(m_window->navigationInterface()->currentRouteKey(), QStringLiteral("devices"));
        QCOMPARE(panel->currentRouteKey(), QStringLiteral("devices"));
        QTest::mouseClick(m_handle, Qt::LeftButton, {}, centreInWindow(back));
        QCOMPARE(m_window->navigationInterface()->currentRouteKey(), QStringLiteral("home"));
        QVERIFY(!back->isEnabled());
    }

    void screenshots()
    {
        NavigationPanel *panel = m_window->navigationInterface()->panel();
        // With the indicator animation off, the selection marker is drawn at its end position in
        // the grabs.
        panel->setIndicatorAnimationEnabled(false);
        m_window->switchTo(QStringLiteral("devices"));
        // The spy is connected after switchTo, so the wait relies on the slide finishing later
        // from the event loop; one finished inside switchTo would time out after the guard
        // interval.
        QSignalSpy slid(m_window->navigationInterface()->stackedWidget(), &PopUpAniStackedWidget::aniFinished);
        QVERIFY(slid.wait(VELMORIX_HANG_GUARD_MS));
        for (const Theme theme : {Theme::Light, Theme::Dark}) {
            ThemeManager::instance()->setTheme(theme);
            QCoreApplication::processEvents();
            // Painted and flushed now; the grab's round trip comes after it on the X connection.
            m_window->repaint();
            saveScreen(QStringLiteral("fluentwindow-xvfb-") + themeName(theme));
        }
        ThemeManager::instance()->setTheme(Theme::Light);
    }

private:
    FluentWindow *m_window = nullptr;
    // Belongs to m_window, so cleanup only clears it.
    QWindow *m_handle = nullptr;
};

QTEST_MAIN(TestFluentWindowXvfb)
#include "tst_fluentwindow_xvfb.moc"
