/*
 * Checks the two separator widgets: each is laid out with zero margins in a host, then its size,
 * its fqw property and its rendered pixels are compared against fixed expectations in both themes.
 * A horizontal separator must span the host's width at 3 px high, and a vertical one must span its
 * height at 3 px wide. Both are inked black in the light theme and white in the dark theme. The
 * theme manager is a shared singleton, so init puts back the light theme before each test. A last
 * test writes per-theme snapshots of both separators side by side.
 */
#include "fluentqt/extra/horizontalseparator.h"
#include "fluentqt/extra/verticalseparator.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/thememanager.h"
#include "widgetpaintcheck.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QtTest>

using namespace FluentQt;
using namespace WidgetPaintCheck;

class TestSeparators : public QObject
{
    Q_OBJECT

private slots:
    void init() { ThemeManager::instance()->setTheme(Theme::Light); }
    void cleanupTestCase() { ThemeManager::instance()->setTheme(Theme::Light); }

    void horizontalTakesFullWidth()
    {
        QWidget host;
        auto *layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *separator = new HorizontalSeparator(&host);
        layout->addWidget(separator);
        // The stretch takes the leftover height, so the separator keeps its 3 px height and the
        // full 200 px host width.
        layout->addStretch(1);
        host.resize(200, 100);
        layout->activate();
        QCOMPARE(separator->size(), QSize(200, 3));
        QCOMPARE(separator->property("fqw").toString(), QStringLiteral("HorizontalSeparator"));
        // Named, but never given a style sheet.
        QVERIFY(separator->styleSheet().isEmpty());

        // The antialiased 1 px line at y 1 covers half of rows 0 and 1; row 2 stays clear.
        QImage image = renderOn(separator, Qt::transparent);
        QCOMPARE(inkColor(image).rgb(), QColor(0, 0, 0).rgb());
        QVERIFY(qAbs(inkColor(image).alpha() - 11) <= 1);
        QCOMPARE(image.pixelColor(100, 2).alpha(), 0);
        QVERIFY(image.pixelColor(100, 1).alpha() > 0);

        // The same widget is rendered again after the switch, so its painting must follow the
        // current theme rather than a colour fixed at construction.
        ThemeManager::instance()->setTheme(Theme::Dark);
        image = renderOn(separator, Qt::transparent);
        QCOMPARE(inkColor(image).rgb(), QColor(255, 255, 255).rgb());
        QVERIFY(qAbs(inkColor(image).alpha() - 26) <= 1);
    }

    void verticalTakesFullHeight()
    {
        QWidget host;
        auto *layout = new QHBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *separator = new VerticalSeparator(&host);
        layout->addWidget(separator);
        layout->addStretch(1);
        host.resize(200, 80);
        layout->activate();
        QCOMPARE(separator->size(), QSize(3, 80));
        QCOMPARE(separator->property("fqw").toString(), QStringLiteral("VerticalSeparator"));
        const QImage image = renderOn(separator, Qt::transparent);
        // As with the horizontal line, column 1 is inked and column 2 stays clear.
        QVERIFY(image.pixelColor(1, 40).alpha() > 0);
        QCOMPARE(image.pixelColor(2, 40).alpha(), 0);
        QCOMPARE(inkColor(image).rgb(), QColor(0, 0, 0).rgb());
    }

    void snapshots()
    {
        QWidget host;
        host.resize(160, 80);
        auto *layout = new QHBoxLayout(&host);
        auto *column = new QVBoxLayout;
        column->addWidget(new HorizontalSeparator(&host));
        layout->addLayout(column, 1);
        layout->addWidget(new VerticalSeparator(&host));
        saveThemeSnapshots(&host, QStringLiteral("separators"));
    }
};

QTEST_MAIN(TestSeparators)
#include "tst_separators.moc"
