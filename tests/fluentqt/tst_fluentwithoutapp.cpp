/*
 * Runs with no application object, checking that font, screen and system-theme lookups fall back
 * to fixed answers and that a theme switch still works. Slots run in declaration order and share
 * the ThemeManager singleton, so fallbacks sees the untouched state.
 */
#include "fluentqt/foundation/fluenticon.h"
#include "fluentqt/foundation/fontfamilies.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/systemthemelistener.h"
#include "fluentqt/foundation/thememanager.h"

#include <QSignalSpy>
#include <QtTest>

using namespace FluentQt;

// The foundation before (or without) an application object: nothing may crash or read the
// font database, and restyling is lazy.
class TestFluentWithoutApp : public QObject
{
    Q_OBJECT

private slots:
    void fallbacks()
    {
        QVERIFY(!QCoreApplication::instance());
        // With no font database to read, a named family resolves to the generic sans-serif family.
        QCOMPARE(resolveFontFamilies({QStringLiteral("Segoe UI")}), QStringList{QStringLiteral("sans-serif")});
        QCOMPARE(screenDevicePixelRatio(), 1.0);
        QCOMPARE(SystemThemeListener::detectSystemTheme(), Theme::Light);
    }

    void themeSwitchWithoutApplication()
    {
        ThemeManager *manager = ThemeManager::instance();
        QCOMPARE(manager->effectiveTheme(), Theme::Light);
        QSignalSpy effective(manager, &ThemeManager::effectiveThemeChanged);
        QSignalSpy finished(manager, &ThemeManager::themeChangedFinished);
        manager->setTheme(Theme::Dark);
        // The counts are read straight after setTheme with no event loop, so both signals must be
        // emitted synchronously, once each.
        QCOMPARE(effective.count(), 1);
        QCOMPARE(finished.count(), 1);
        // Auto now resolves to Dark, so the icon path takes the white variant.
        QCOMPARE(fluentIconPath(FluentIcon::Home, Theme::Auto), QStringLiteral(":/fluentqt/images/icons/Home_white.svg"));
        QVERIFY(loadStyleSheet(StyleSourceId::Global, Theme::Auto).contains(QStringLiteral("#f3f3f3")));
        QVERIFY(applyThemeVariables(QStringLiteral("--FontFamilies"), Theme::Auto) == QStringLiteral("\"sans-serif\""));
        manager->setTheme(Theme::Light);
    }
};

QTEST_APPLESS_MAIN(TestFluentWithoutApp)
#include "tst_fluentwithoutapp.moc"
