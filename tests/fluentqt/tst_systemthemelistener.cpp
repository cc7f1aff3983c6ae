/*
 * Tests for SystemThemeListener, which turns the platform's light or dark state into a Theme. The
 * slots check the palette lightness threshold, refresh emitting only on a change, and start and
 * stop managing a single 2-second timer. They also check that polling notices palette changes and
 * that ThemeManager's own palette is not read back as the system's state.
 */
#include "fluentqt/foundation/systemthemelistener.h"
#include "fluentqt/foundation/thememanager.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

using namespace FluentQt;

namespace {

// Copies the current application palette and replaces only the Window role, the role whose
// lightness these tests vary.
QPalette paletteWithWindow(const QColor &window)
{
    QPalette palette = QGuiApplication::palette();
    palette.setColor(QPalette::Window, window);
    return palette;
}

// Counts the timers the event dispatcher holds for object; shows that start and stop register and
// free exactly one.
int timersOf(QObject *object)
{
    return int(QAbstractEventDispatcher::instance()->registeredTimers(object).size());
}

} // namespace

// The order of these slots matters: the palette cases run before the theme manager has
// replaced the application palette for the first time.
class TestSystemThemeListener : public QObject
{
    Q_OBJECT

private slots:
    void paletteLightness_data()
    {
        QTest::addColumn<QColor>("window");
        QTest::addColumn<int>("expected");
        // The threshold lies between greys 127 and 128: 127 counts as dark and 128 as light.
        QTest::newRow("127 is dark") << QColor(127, 127, 127) << int(Theme::Dark);
        QTest::newRow("128 is light") << QColor(128, 128, 128) << int(Theme::Light);
        QTest::newRow("black") << QColor(0, 0, 0) << int(Theme::Dark);
        QTest::newRow("white") << QColor(255, 255, 255) << int(Theme::Light);
    }

    void paletteLightness()
    {
        QFETCH(QColor, window);
        QFETCH(int, expected);
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
        // From Qt 6.5 a platform that reports its colour scheme decides the theme before the
        // palette is consulted, so these rows are skipped there.
        if (QGuiApplication::styleHints()->colorScheme() != Qt::ColorScheme::Unknown)
            QSKIP("the platform reports a colour scheme; the palette step is not reached");
#endif
        QApplication::setPalette(paletteWithWindow(window));
        QCOMPARE(int(SystemThemeListener::detectSystemTheme()), expected);
        SystemThemeListener listener;
        QCOMPARE(int(listener.systemTheme()), expected);
    }

    void refreshFollowsPlatform()
    {
        QApplication::setPalette(paletteWithWindow(Qt::white));
        SystemThemeListener listener;
        QSignalSpy changed(&listener, &SystemThemeListener::systemThemeChanged);
        // A refresh on an unchanged light palette emits nothing. After the window turns dark, a
        // refresh emits once with Dark.
        listener.refresh();
        QCOMPARE(changed.count(), 0);
        QApplication::setPalette(paletteWithWindow(QColor(20, 20, 20)));
        listener.refresh();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).value<Theme>(), Theme::Dark);
        QCOMPARE(listener.systemTheme(), Theme::Dark);
    }

    void startAndStop()
    {
        SystemThemeListener listener;
        QSignalSpy running(&listener, &SystemThemeListener::runningChanged);
        listener.start();
        // The second start and the second stop are no-ops: runningChanged fires once each way and
        // only one timer ever exists. A start after stop registers a fresh one.
        listener.start();
        QVERIFY(listener.isRunning());
        QCOMPARE(running.count(), 1);
        QCOMPARE(timersOf(&listener), 1);
        QCOMPARE(QAbstractEventDispatcher::instance()->registeredTimers(&listener).first().interval, 2000);
        listener.stop();
        listener.stop();
        QVERIFY(!listener.isRunning());
        QCOMPARE(running.count(), 2);
        QCOMPARE(running.at(1).at(0).toBool(), false);
        QCOMPARE(timersOf(&listener), 0);
        listener.start();
        QCOMPARE(timersOf(&listener), 1);
    }

    void pollPicksUpChanges()
    {
        QApplication::setPalette(paletteWithWindow(Qt::white));
        SystemThemeListener listener;
        listener.start();
        QSignalSpy changed(&listener, &SystemThemeListener::systemThemeChanged);
        QApplication::setPalette(paletteWithWindow(Qt::black));
        // No refresh call here: the change must arrive through the listener's own poll timer.
        QVERIFY(changed.wait(VELMORIX_HANG_GUARD_MS));
        QCOMPARE(listener.systemTheme(), Theme::Dark);
    }

    // Once the theme manager has set its own palette, the detection keeps reading the
    // platform's palette from before: a dark theme of ours must not look like a dark system.
    void ownPaletteDoesNotFeedBack()
    {
        QApplication::setPalette(paletteWithWindow(QColor(240, 240, 240)));
        ThemeManager *manager = ThemeManager::instance();
        // Refreshing first makes the listener record the light platform palette before the manager
        // installs its own.
        manager->listener()->refresh();
        manager->setTheme(Theme::Light);
        manager->setTheme(Theme::Dark);
        QCOMPARE(QGuiApplication::palette().color(QPalette::Window), QColor(32, 32, 32));
        QCOMPARE(SystemThemeListener::detectSystemTheme(), Theme::Light);
        manager->listener()->refresh();
        QCOMPARE(manager->listener()->systemTheme(), Theme::Light);

        QSignalSpy effective(manager, &ThemeManager::effectiveThemeChanged);
        // Auto resolves to the system's Light. It emits effectiveThemeChanged once and installs
        // the light window colour, and a later refresh keeps it Light.
        manager->setTheme(Theme::Auto);
        QCOMPARE(manager->effectiveTheme(), Theme::Light);
        QCOMPARE(effective.count(), 1);
        QCOMPARE(QGuiApplication::palette().color(QPalette::Window), QColor(249, 249, 249));
        manager->listener()->refresh();
        QCOMPARE(manager->effectiveTheme(), Theme::Light);
    }
};

QTEST_MAIN(TestSystemThemeListener)
#include "tst_systemthemelistener.moc"
