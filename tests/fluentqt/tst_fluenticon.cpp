/*
 * Qt Test cases for the icon catalogue. They check that each numeric identifier maps to a name and
 * to a light and a dark SVG path, that the resource folder holds exactly those files, and that
 * each file renders ink of the expected colour. FluentIconEngine is tested directly for pixel-size
 * rounding, invalid scales, empty sizes, tinting and cloning, and through QIcon for painting. Auto
 * icons and paths resolve against ThemeManager's global theme when they are drawn, so init resets
 * that theme to Light before every slot.
 */
#include "fluentqt/foundation/fluenticon.h"
#include "fluentqt/foundation/fluenticonengine.h"
#include "fluentqt/foundation/thememanager.h"
#include "widgetpaintcheck.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QtTest>

#include <limits>

using namespace FluentQt;
using WidgetPaintCheck::inkColor;

namespace {


} // namespace

class TestFluentIcon : public QObject
{
    Q_OBJECT

private slots:
    // Several slots switch the global theme to Dark, so this reset keeps Auto resolving to Light
    // whatever order the slots run in.
    void init() { ThemeManager::instance()->setTheme(Theme::Light); }

    // The rows pin identifiers to names at the edges of the table. 0 and 174 are the first and
    // last identifiers. 175 and -1 lie outside the table and fall back to the name Icon.
    // Identifiers 95 and 123 share the name BookShelf.
    void names_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("name");
        QTest::newRow("0") << 0 << "Up";
        QTest::newRow("20") << 20 << "Home";
        QTest::newRow("83") << 83 << "Connect";
        QTest::newRow("95") << 95 << "BookShelf";
        QTest::newRow("123") << 123 << "BookShelf";
        QTest::newRow("114") << 114 << "Constract";
        QTest::newRow("153") << 153 << "CareUpSolid";
        QTest::newRow("174") << 174 << "ExpressiveInputEntry";
        QTest::newRow("175") << 175 << "Icon";
        QTest::newRow("-1") << -1 << "Icon";
    }

    void names()
    {
        QFETCH(int, id);
        QFETCH(QString, name);
        QCOMPARE(fluentIconName(FluentIcon(id)), name);
    }

    // Checks that enumerator values line up with the name table. BookShelfAlt maps to the shared
    // name BookShelf, and ExpressiveInputEntry, the last one, has the value 174.
    void enumeratorsMatchTable()
    {
        QCOMPARE(fluentIconName(FluentIcon::Home), QStringLiteral("Home"));
        QCOMPARE(fluentIconName(FluentIcon::BookShelfAlt), QStringLiteral("BookShelf"));
        QCOMPARE(int(FluentIcon::ExpressiveInputEntry), 174);
    }

    // Every name has exactly its two files, and the folder holds nothing else.
    void resourceSetIsComplete()
    {
        // Paths are built from names, so the shared name at 95 and 123 turns two identifiers into
        // one entry. 175 identifiers give 174 names, and two themes give 348 paths.
        QSet<QString> expected;
        for (int id = 0; id <= 174; ++id) {
            expected.insert(fluentIconPath(FluentIcon(id), Theme::Light));
            expected.insert(fluentIconPath(FluentIcon(id), Theme::Dark));
        }
        QCOMPARE(expected.size(), 348);
        QSet<QString> present;
        // Set equality fails both when a file is missing and when the folder holds a stray extra
        // file.
        const QDir dir(QStringLiteral(":/fluentqt/images/icons"));
        for (const QString &file : dir.entryList(QDir::Files))
            present.insert(dir.filePath(file));
        QCOMPARE(present, expected);
    }

    // Every file parses and draws ink in its own colour; the sheet of all icons is written for
    // review when a snapshot folder is given.
    void everyIconDraws()
    {
        // When the variable is empty no sheet is saved, but the pixel checks still run.
        const QString dir = qEnvironmentVariable("VELMORIX_SNAPSHOT_DIR");
        const int cell = 32;
        const int columns = 15;
        for (const Theme theme : {Theme::Light, Theme::Dark}) {
            // The row count is rounded up so all 175 icons fit: (175 + 14) / 15 = 12 rows, which
            // gives a 480 by 384 sheet.
            QImage sheet(columns * cell, (175 + columns - 1) / columns * cell, QImage::Format_ARGB32_Premultiplied);
            sheet.fill(theme == Theme::Dark ? QColor(32, 32, 32) : QColor(249, 249, 249));
            QPainter painter(&sheet);
            for (int id = 0; id <= 174; ++id) {
                const QImage image = fluentIcon(FluentIcon(id), theme).pixmap(QSize(24, 24)).toImage();
                // Alpha must be above 128, so a render that is nearly blank fails, and the icon's
                // name becomes the failure message.
                const QColor ink = inkColor(image);
                QVERIFY2(ink.alpha() > 128, qPrintable(fluentIconName(FluentIcon(id))));
                QCOMPARE(ink.rgb(), theme == Theme::Dark ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
                // Each 24-pixel icon sits 4 pixels inside its 32-pixel cell. For example, id 16
                // lands in row 1, column 1, at (36, 36).
                fluentIcon(FluentIcon(id), theme).paint(&painter, QRect(id % columns * cell + 4, id / columns * cell + 4, 24, 24));
            }
            painter.end();
            if (!dir.isEmpty())
                sheet.save(QStringLiteral("%1/icons-%2.png").arg(dir, themeName(theme)));
        }
    }

    // Only a theme that is Dark, or Auto resolving to Dark, gives the white file. The out-of-range
    // Theme(9) gives _black, Auto under the Light global gives _black, and Auto gives _white once
    // the global is Dark.
    void paths()
    {
        QCOMPARE(fluentIconPath(FluentIcon::Home, Theme::Dark), QStringLiteral(":/fluentqt/images/icons/Home_white.svg"));
        QCOMPARE(fluentIconPath(FluentIcon::Home, Theme::Light), QStringLiteral(":/fluentqt/images/icons/Home_black.svg"));
        QCOMPARE(fluentIconPath(FluentIcon::Home, Theme(9)), QStringLiteral(":/fluentqt/images/icons/Home_black.svg"));
        QCOMPARE(fluentIconPath(FluentIcon::Home, Theme::Auto), QStringLiteral(":/fluentqt/images/icons/Home_black.svg"));
        ThemeManager::instance()->setTheme(Theme::Dark);
        QCOMPARE(fluentIconPath(FluentIcon::Home, Theme::Auto), QStringLiteral(":/fluentqt/images/icons/Home_white.svg"));
    }

    // 175 is one past the last identifier. Every rendering route must then draw nothing rather
    // than a placeholder: both pixmap calls return null, and paint leaves the canvas fully
    // transparent.
    void unknownIdentifierDrawsNothing()
    {
        FluentIconEngine engine(FluentIcon(175), Theme::Light, QColor());
        QVERIFY(engine.pixmap(QSize(16, 16), QIcon::Normal, QIcon::Off).isNull());
        QVERIFY(engine.scaledPixmap(QSize(16, 16), QIcon::Normal, QIcon::Off, 2.0).isNull());
        QImage canvas(16, 16, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        engine.paint(&painter, QRect(0, 0, 16, 16), QIcon::Normal, QIcon::Off);
        painter.end();
        QCOMPARE(inkColor(canvas).alpha(), 0);
    }

    // The pixel size is the logical size times the scale, rounded up: 16 × 1.5 = 24, and 15 × 1.25
    // = 18.75 becomes 19. Zero, negative, NaN and infinite scales fall back to ratio 1.0. A small
    // positive scale of 0.1 is kept, and 1 × 0.1 still rounds up to one pixel.
    void pixmapSizes_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("16 at 1.5") << QSize(16, 16) << 1.5 << QSize(24, 24) << 1.5;
        QTest::newRow("15 at 1.25 rounds up") << QSize(15, 15) << 1.25 << QSize(19, 19) << 1.25;
        QTest::newRow("scale 0") << QSize(16, 16) << 0.0 << QSize(16, 16) << 1.0;
        QTest::newRow("negative scale") << QSize(16, 16) << -2.0 << QSize(16, 16) << 1.0;
        QTest::newRow("nan scale") << QSize(16, 16) << std::numeric_limits<qreal>::quiet_NaN() << QSize(16, 16) << 1.0;
        QTest::newRow("infinite scale") << QSize(16, 16) << std::numeric_limits<qreal>::infinity() << QSize(16, 16) << 1.0;
        QTest::newRow("1x1 at 0.1") << QSize(1, 1) << 0.1 << QSize(1, 1) << 0.1;
        QTest::newRow("wide") << QSize(20, 10) << 2.0 << QSize(40, 20) << 2.0;
    }

    void pixmapSizes()
    {
        QFETCH(QSize, size);
        QFETCH(qreal, scale);
        QFETCH(QSize, pixels);
        QFETCH(qreal, ratio);
        FluentIconEngine engine(FluentIcon::Home, Theme::Light, QColor());
        const QPixmap pixmap = engine.scaledPixmap(size, QIcon::Normal, QIcon::Off, scale);
        QCOMPARE(pixmap.size(), pixels);
        QCOMPARE(pixmap.devicePixelRatio(), ratio);
    }

    // A default QSize, or a size with a zero or negative side, gives a null pixmap. A valid size
    // passed without a scale takes its ratio from screenDevicePixelRatio.
    void emptySizesGiveNull()
    {
        FluentIconEngine engine(FluentIcon::Home, Theme::Light, QColor());
        QVERIFY(engine.pixmap(QSize(), QIcon::Normal, QIcon::Off).isNull());
        QVERIFY(engine.pixmap(QSize(0, 16), QIcon::Normal, QIcon::Off).isNull());
        QVERIFY(engine.pixmap(QSize(-3, -3), QIcon::Normal, QIcon::Off).isNull());
        QCOMPARE(engine.pixmap(QSize(16, 16), QIcon::Normal, QIcon::Off).devicePixelRatio(), screenDevicePixelRatio());
    }

    void variantsAndTint()
    {
        const QColor black = inkColor(fluentIcon(FluentIcon::Home, Theme::Light).pixmap(QSize(32, 32)).toImage());
        const QColor white = inkColor(fluentIcon(FluentIcon::Home, Theme::Dark).pixmap(QSize(32, 32)).toImage());
        QCOMPARE(black.rgb(), QColor(Qt::black).rgb());
        QCOMPARE(white.rgb(), QColor(Qt::white).rgb());

        // A tint recolours the ink to exactly the given colour.
        const QImage tinted = fluentIcon(FluentIcon::Home, QColor(255, 0, 0)).pixmap(QSize(32, 32)).toImage();
        QCOMPARE(inkColor(tinted).rgb(), qRgb(255, 0, 0));
        // Tinting keeps the coverage: transparent pixels stay transparent.
        const QImage plain = fluentIcon(FluentIcon::Home, Theme::Light).pixmap(QSize(32, 32)).toImage();
        // Only full transparency is compared, so edge pixels may differ in partial alpha without
        // failing the test.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                QCOMPARE(tinted.pixelColor(x, y).alpha() == 0, plain.pixelColor(x, y).alpha() == 0);
    }

    // A tinted icon is rasterised at the device's ratio; an untinted one goes to the painter as vectors.
    void paintUsesDeviceRatio()
    {
        // A 64-pixel image at ratio 2 is a 32-unit logical canvas, so a 16-unit rect covers 32
        // device pixels. The tinted icon fills device pixels 0 to 31 and the untinted one fills 32
        // to 63.
        QImage canvas(64, 64, QImage::Format_ARGB32_Premultiplied);
        canvas.setDevicePixelRatio(2.0);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        fluentIcon(FluentIcon::Accept, QColor(0, 0, 255)).paint(&painter, QRect(0, 0, 16, 16));
        fluentIcon(FluentIcon::Accept, Theme::Light).paint(&painter, QRect(16, 16, 16, 16));
        painter.end();
        QCOMPARE(inkColor(canvas.copy(0, 0, 32, 32)).rgb(), qRgb(0, 0, 255));
        FluentIconEngine tinted(FluentIcon::Accept, Theme::Light, QColor(0, 0, 255));
        // The reference is the engine's own raster at 16 units and ratio 2, converted to the
        // canvas format so both images compared have the same format.
        QImage raster = tinted.renderPixmap(QSize(16, 16), 2.0).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        // Both images get the same ratio before comparing, so only their sizes and pixels decide
        // the result.
        raster.setDevicePixelRatio(1.0);
        QImage drawn = canvas.copy(0, 0, 32, 32);
        drawn.setDevicePixelRatio(1.0);
        QCOMPARE(drawn, raster);
        QCOMPARE(inkColor(canvas.copy(32, 32, 32, 32)).rgb(), qRgb(0, 0, 0));

        FluentIconEngine engine(FluentIcon::Accept, Theme::Light, Qt::red);
        // A null painter, and an empty rect below, must return without drawing.
        engine.paint(nullptr, QRect(0, 0, 16, 16), QIcon::Normal, QIcon::Off); // ignored
        QPainter again(&canvas);
        engine.paint(&again, QRect(), QIcon::Normal, QIcon::Off); // ignored
    }

    // An icon is resolved when a pixmap is requested, not when the QIcon is made. first was
    // created under Light, yet it draws white after the switch.
    void autoIconsFollowTheTheme()
    {
        const QIcon first = fluentIcon(FluentIcon::Setting, Theme::Auto);
        // With no theme argument the icon behaves as Auto, which the white result below shows.
        const QIcon second = fluentIcon(FluentIcon::Setting);
        QCOMPARE(inkColor(first.pixmap(QSize(24, 24)).toImage()).rgb(), qRgb(0, 0, 0));
        ThemeManager::instance()->setTheme(Theme::Dark);
        QCOMPARE(inkColor(first.pixmap(QSize(24, 24)).toImage()).rgb(), qRgb(255, 255, 255));
        QCOMPARE(inkColor(second.pixmap(QSize(24, 24)).toImage()).rgb(), qRgb(255, 255, 255));
        // A fixed theme stays fixed.
        QCOMPARE(inkColor(fluentIcon(FluentIcon::Setting, Theme::Light).pixmap(QSize(24, 24)).toImage()).rgb(), qRgb(0, 0, 0));
    }

    // The clone must keep Theme::Auto rather than resolving it to the current Light, so that a
    // copied QIcon still follows theme changes. The icon and the tint carry over as well.
    void cloneKeepsAuto()
    {
        FluentIconEngine engine(FluentIcon::Sync, Theme::Auto, QColor(Qt::green));
        std::unique_ptr<QIconEngine> copy(engine.clone());
        auto *clone = dynamic_cast<FluentIconEngine *>(copy.get());
        QVERIFY(clone);
        QCOMPARE(clone->icon(), FluentIcon::Sync);
        QCOMPARE(clone->theme(), Theme::Auto);
        QCOMPARE(clone->tint(), QColor(Qt::green));
    }
};

QTEST_MAIN(TestFluentIcon)
#include "tst_fluenticon.moc"
