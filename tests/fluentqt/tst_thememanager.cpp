/*
 * Tests the singleton ThemeManager. It covers the order of its signals when the theme mode
 * changes, the reaction to system theme changes only in Auto mode, accent changes reaching the
 * palette and style sheets, the palette table per theme, a full switch on a live window, applyTo
 * edge cases and font family resolution. SignalLog turns every signal into a string so that a
 * whole sequence can be compared at once. initTestCase skips everything unless the platform
 * reports a light system theme, because the Auto rows assume it. init puts the manager back to
 * Light with accent #009faa before each test.
 */
#include "fluentqt/foundation/fluentconfig.h"
#include "fluentqt/foundation/fluenticon.h"
#include "fluentqt/foundation/fontfamilies.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/stylesheetmanager.h"
#include "fluentqt/foundation/systemthemelistener.h"
#include "fluentqt/foundation/thememanager.h"
#include "widgetpaintcheck.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

using namespace FluentQt;
using WidgetPaintCheck::inkColor;

namespace {

// Records the manager's signals in the order they arrive.
class SignalLog : public QObject
{
public:
    // Each connection uses the log as context, so it ends when the log is destroyed. Only signals
    // emitted after construction are recorded, and a theme is logged by its int value, for example
    // "themeChanged(1)" for Dark.
    explicit SignalLog(ThemeManager *manager)
    {
        connect(manager, &ThemeManager::themeChanged, this,
                [this](Theme theme) { entries.append(QStringLiteral("themeChanged(%1)").arg(int(theme))); });
        connect(manager, &ThemeManager::effectiveThemeChanged, this,
                [this](Theme theme) { entries.append(QStringLiteral("effectiveThemeChanged(%1)").arg(int(theme))); });
        connect(manager, &ThemeManager::themeChangedFinished, this,
                [this] { entries.append(QStringLiteral("themeChangedFinished")); });
        connect(manager, &ThemeManager::accentColorChanged, this,
                [this](const QColor &color) { entries.append(QStringLiteral("accentColorChanged(%1)").arg(color.name())); });
    }
    QStringList entries;
};


// Returns the first installed family whose name has an upper-case letter, so a test can pass its
// lower-case spelling as a different entry; it returns an empty string when there is none.
QString installedFamily()
{
    const QStringList families = QFontDatabase::families();
    for (const QString &family : families) {
        if (family != family.toLower())
            return family;
    }
    return QString();
}

} // namespace

class TestThemeManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // QSKIP in initTestCase skips every test function in the class.
        if (ThemeManager::instance()->listener()->systemTheme() != Theme::Light)
            QSKIP("these cases expect a light platform palette");
    }

    void init()
    {
        ThemeManager::instance()->setTheme(Theme::Light);
        ThemeManager::instance()->setAccentColor(QColor(QStringLiteral("#009faa")));
    }

    void initialState()
    {
        ThemeManager *manager = ThemeManager::instance();
        QCOMPARE(manager, ThemeManager::instance());
        QVERIFY(manager->listener());
        QVERIFY(manager->listener()->isRunning());
        // The listener runs from the start and has the manager as its parent.
        QCOMPARE(manager->listener()->parent(), manager);
        QCOMPARE(themeName(Theme::Light), QStringLiteral("light"));
        QCOMPARE(themeName(Theme::Dark), QStringLiteral("dark"));
        QCOMPARE(themeName(Theme::Auto), QStringLiteral("auto"));
        // A value outside the enum is named "light".
        QCOMPARE(themeName(Theme(5)), QStringLiteral("light"));
        QCOMPARE(manager->property("theme").value<Theme>(), Theme::Light);
    }

    void sameModeReappliesOnly()
    {
        ThemeManager *manager = ThemeManager::instance();
        QPalette foreign = QGuiApplication::palette();
        foreign.setColor(QPalette::Window, Qt::red);
        QApplication::setPalette(foreign);
        SignalLog log(manager);
        manager->setTheme(Theme::Light);
        // Setting the mode already in use emits no themeChanged or effectiveThemeChanged, only
        // themeChangedFinished.
        QCOMPARE(log.entries, QStringList{QStringLiteral("themeChangedFinished")});
        QCOMPARE(QGuiApplication::palette().color(QPalette::Window), QColor(249, 249, 249));
    }

    void signalOrder_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("light to dark") << 0 << 1
                                       << QStringList{"themeChanged(1)", "effectiveThemeChanged(1)", "themeChangedFinished"};
        // The platform is light, so going from Light to Auto leaves the effective theme as it was
        // and effectiveThemeChanged does not fire.
        QTest::newRow("light to auto, system light") << 0 << 2 << QStringList{"themeChanged(2)", "themeChangedFinished"};
        // From Dark, Auto resolves to the light system theme, so the effective theme changes to 0.
        QTest::newRow("dark to auto, system light")
            << 1 << 2 << QStringList{"themeChanged(2)", "effectiveThemeChanged(0)", "themeChangedFinished"};
        QTest::newRow("auto to dark") << 2 << 1
                                      << QStringList{"themeChanged(1)", "effectiveThemeChanged(1)", "themeChangedFinished"};
    }

    void signalOrder()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, expected);
        ThemeManager *manager = ThemeManager::instance();
        // The starting mode is set before the log exists, so its signals stay out of the
        // comparison.
        manager->setTheme(Theme(from));
        SignalLog log(manager);
        manager->setTheme(Theme(to));
        QCOMPARE(log.entries, expected);
        QCOMPARE(manager->theme(), Theme(to));
    }

    void systemChangeOnlyCountsInAuto()
    {
        ThemeManager *manager = ThemeManager::instance();
        SystemThemeListener *listener = manager->listener();
        QPalette foreign = QGuiApplication::palette();
        foreign.setColor(QPalette::Window, Qt::red);
        QApplication::setPalette(foreign);
        {
            SignalLog log(manager);
            // In a fixed mode, a system change emits nothing and leaves the spoiled palette alone.
            emit listener->systemThemeChanged(Theme::Dark);
            QVERIFY(log.entries.isEmpty());
            QCOMPARE(QGuiApplication::palette().color(QPalette::Window), QColor(Qt::red));
        }
        manager->setTheme(Theme::Auto);
        // The palette is spoiled again after setTheme(Auto) applied its own, so the check at the
        // end shows the system signal itself reapplied it.
        QApplication::setPalette(foreign);
        SignalLog log(manager);
        // In Auto mode even an unchanged system theme re-emits effectiveThemeChanged(0) and
        // themeChangedFinished.
        emit listener->systemThemeChanged(listener->systemTheme());
        QCOMPARE(log.entries, (QStringList{"effectiveThemeChanged(0)", "themeChangedFinished"}));
        QCOMPARE(QGuiApplication::palette().color(QPalette::Window), QColor(249, 249, 249));
    }

    void accentColor()
    {
        ThemeManager *manager = ThemeManager::instance();
        QPushButton button;
        setStyleName(&button, QStringLiteral("Probe"));
        // The custom sheet uses the @accentColor placeholder, which the manager fills with the
        // current accent.
        setCustomStyleSheet(&button, QStringLiteral("QPushButton{border-color:@accentColor;}"), QString());
        SignalLog log(manager);
        // An invalid colour and the accent already set both change nothing and emit no signal.
        manager->setAccentColor(QColor());
        manager->setAccentColor(QColor(QStringLiteral("#009faa")));
        QVERIFY(log.entries.isEmpty());
        manager->setAccentColor(QColor(QStringLiteral("#e81123")));
        QCOMPARE(log.entries, QStringList{QStringLiteral("accentColorChanged(#e81123)")});
        QCOMPARE(QGuiApplication::palette().color(QPalette::Highlight), QColor(QStringLiteral("#e81123")));
        // The new accent reaches both the Highlight role and the button's composed sheet.
        QVERIFY(button.styleSheet().contains(QStringLiteral("border-color:#e81123;")));
    }

    void paletteTable_data()
    {
        QTest::addColumn<int>("theme");
        QTest::addColumn<int>("role");
        QTest::addColumn<QColor>("color");
        // Highlight equals the accent from init in both themes, and HighlightedText is white in
        // both.
        const struct
        {
            QPalette::ColorRole role;
            QColor dark;
            QColor light;
        } rows[] = {
            {QPalette::Window, QColor(32, 32, 32), QColor(249, 249, 249)},
            {QPalette::WindowText, QColor(243, 243, 243), QColor(32, 32, 32)},
            {QPalette::Base, QColor(28, 28, 28), QColor(255, 255, 255)},
            {QPalette::AlternateBase, QColor(42, 42, 42), QColor(243, 243, 243)},
            {QPalette::Text, QColor(243, 243, 243), QColor(32, 32, 32)},
            {QPalette::Button, QColor(45, 45, 45), QColor(251, 251, 251)},
            {QPalette::ButtonText, QColor(243, 243, 243), QColor(32, 32, 32)},
            {QPalette::Highlight, QColor(QStringLiteral("#009faa")), QColor(QStringLiteral("#009faa"))},
            {QPalette::HighlightedText, QColor(255, 255, 255), QColor(255, 255, 255)},
        };
        for (const auto &row : rows) {
            // Rows are named by theme and numeric role, for example "dark " followed by the role's
            // int.
            const QByteArray name = QByteArray::number(int(row.role));
            QTest::newRow("dark " + name) << 1 << int(row.role) << row.dark;
            QTest::newRow("light " + name) << 0 << int(row.role) << row.light;
        }
    }

    void paletteTable()
    {
        QFETCH(int, theme);
        QFETCH(int, role);
        QFETCH(QColor, color);
        ThemeManager::instance()->setTheme(Theme(theme));
        const QPalette palette = QGuiApplication::palette();
        // All three colour groups must carry the same colour, so disabled and inactive widgets are
        // not left with platform colours.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            QCOMPARE(palette.color(group, QPalette::ColorRole(role)), color);
    }

    // Palette, font, style sheets and icons follow one setTheme call; nothing is re-created.
    void themeSwitchEndToEnd()
    {
        ThemeManager *manager = ThemeManager::instance();
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *button = new QPushButton(QStringLiteral("按钮"), &window);
        setStyleName(button, QStringLiteral("PushButton"));
        button->setIcon(fluentIcon(FluentIcon::Home));
        layout->addWidget(button);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Images are saved only when the snapshot directory is set in the environment; the checks
        // run either way.
        const QString dir = qEnvironmentVariable("VELMORIX_SNAPSHOT_DIR");
        if (!dir.isEmpty())
            window.grab().save(dir + QStringLiteral("/thememanager-light.png"));
        const QString lightSheet = button->styleSheet();
        QCOMPARE(lightSheet, composeStyleSheet(button, StyleSourceId::Button, Theme::Light));
        // The icon's ink is black under Light.
        QCOMPARE(inkColor(button->icon().pixmap(QSize(16, 16)).toImage()).rgb(), qRgb(0, 0, 0));

        bool sheetReadyAtSignal = false;
        // The lambda captures locals by reference and records whether the button's dark sheet is
        // already composed when effectiveThemeChanged fires. It is disconnected right after
        // setTheme, before those locals go out of scope.
        QMetaObject::Connection connection = connect(manager, &ThemeManager::effectiveThemeChanged, this, [&] {
            sheetReadyAtSignal = button->styleSheet() == composeStyleSheet(button, StyleSourceId::Button, Theme::Dark);
        });
        manager->setTheme(Theme::Dark);
        disconnect(connection);

        QVERIFY(sheetReadyAtSignal);
        QVERIFY(button->styleSheet() != lightSheet);
        QCOMPARE(loadStyleSheet(StyleSourceId::Button, Theme::Dark).isEmpty(), false);
        QCOMPARE(QGuiApplication::palette().color(QPalette::Window), QColor(32, 32, 32));
        // QTRY waits because the new palette reaches the window through events and not at once.
        QTRY_COMPARE(window.palette().color(QPalette::Window), QColor(32, 32, 32));
        // The application font uses the resolved form of the configured families.
        QCOMPARE(QApplication::font().families(), resolveFontFamilies(FluentConfig::instance()->fontFamilies()));
        // The same QIcon object now paints white ink, so the icon was not replaced.
        QCOMPARE(inkColor(button->icon().pixmap(QSize(16, 16)).toImage()).rgb(), qRgb(255, 255, 255));
        QVERIFY(window.updatesEnabled());

        // Rendered look for review.
        if (!dir.isEmpty())
            window.grab().save(dir + QStringLiteral("/thememanager-dark.png"));

        manager->setTheme(Theme::Light);
        // Switching back gives exactly the original light sheet.
        QCOMPARE(button->styleSheet(), lightSheet);
        QCOMPARE(inkColor(button->icon().pixmap(QSize(16, 16)).toImage()).rgb(), qRgb(0, 0, 0));
    }

    void applyToEdges()
    {
        ThemeManager *manager = ThemeManager::instance();
        // Null targets of either type are ignored and leave the theme unchanged.
        manager->applyTo(static_cast<QApplication *>(nullptr));
        manager->applyTo(static_cast<QWidget *>(nullptr));
        QWidget widget;
        manager->applyTo(&widget);
        // A plain widget gets the Global style source and is registered with StyleSheetManager.
        QCOMPARE(styleSourceOf(&widget), int(StyleSourceId::Global));
        QVERIFY(StyleSheetManager::instance()->widgets().contains(&widget));
        QCOMPARE(manager->theme(), Theme::Light);
    }

    void defaultFamilies()
    {
        QCOMPARE(defaultFontFamilies(),
                 (QStringList{QStringLiteral("Segoe UI"), QStringLiteral("Microsoft YaHei UI"), QStringLiteral("Microsoft YaHei")}));
    }

    void resolveFamilies()
    {
        const QString family = installedFamily();
        if (family.isEmpty())
            QSKIP("no installed font family with upper-case letters");
        // Input: a blank entry, the lower-case spelling, the exact name and the name with a
        // leading space. The blank is dropped, and the space-prefixed entry trims to the exact
        // name and is dropped as a duplicate. The lower-case spelling is kept as written, so
        // duplicates are found case-sensitively.
        const QStringList resolved = resolveFontFamilies({QStringLiteral("  "), family.toLower(), family, QStringLiteral(" ") + family});
        QCOMPARE(resolved, (QStringList{family.toLower(), family}));
    }

    void resolveFamiliesFallback()
    {
        // The fallback is used only when nothing in the list resolves, so the test cannot run
        // where a default family is installed.
        for (const QString &name : defaultFontFamilies()) {
            if (QFontDatabase::families().contains(name, Qt::CaseInsensitive))
                QSKIP("a default family is installed here");
        }
        const QStringList resolved = resolveFontFamilies({QStringLiteral("No Such Font 123")});
        // Linux: the Simplified Chinese family, so that Chinese texts get their own glyph forms.
        QString expected = QApplication::font().family();
        for (const QString &family : {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Source Han Sans SC"),
                                      QStringLiteral("WenQuanYi Micro Hei")}) {
            if (QFontDatabase::families().contains(family, Qt::CaseInsensitive)) {
                expected = family;
                break;
            }
        }
        QCOMPARE(resolved, QStringList{expected});
        // An empty list still yields a family.
        QVERIFY(!resolveFontFamilies({}).isEmpty());
    }
};

QTEST_MAIN(TestThemeManager)
#include "tst_thememanager.moc"
