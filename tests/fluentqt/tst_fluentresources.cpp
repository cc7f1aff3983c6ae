/*
 * Qt Test cases for the bundled resources, the translations and config items. They check that
 * resource registration can run twice, that every picture, SVG and translation file the widgets
 * use exists and parses, and the sizes and key colours of two PNGs. They also check the order of
 * translation files tried for a locale and what loads for it, and when a ConfigItem with a
 * normalize override emits its change signals. A picture sheet is written only when the snapshot
 * folder variable is set.
 */
#include "fluentqt/foundation/configitem.h"
#include "fluentqt/foundation/configitemregistry.h"
#include "fluentqt/foundation/fluentresources.h"
#include "fluentqt/foundation/fluenttranslator.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QSignalSpy>
#include <QtTest>

using namespace FluentQt;

namespace {

// Rounds every candidate to a whole number, so 2.4 and 2 are the same value.
class RoundedItem : public ConfigItem
{
public:
    using ConfigItem::ConfigItem;
    // qRound turns 7.6 into 8 and 3.2 into 3. A value that is not a number converts to 0.0, so it
    // is stored as 0.
    QVariant normalize(const QVariant &value) const override { return qRound(value.toDouble()); }
};

} // namespace

class TestFluentResources : public QObject
{
    Q_OBJECT

private slots:
    void registrationIsIdempotent()
    {
        // A second call must return the same result as the first. The counts then confirm that the
        // light style folder has 40 files and the icon folder has the 348 the icon tests expect.
        QCOMPARE(initFluentResources(), 1);
        QCOMPARE(initFluentResources(), 1);
        QCOMPARE(QDir(QStringLiteral(":/fluentqt/qss/light")).entryList(QDir::Files).size(), 40);
        QCOMPARE(QDir(QStringLiteral(":/fluentqt/images/icons")).entryList(QDir::Files).size(), 348);
    }

    // Builds 26 rows: four info-bar pictures in light and dark, seven control pictures in black
    // and white, two PNGs and two translation files. The info-bar files use light/dark suffixes
    // and the others use black/white.
    void bundleFiles_data()
    {
        QTest::addColumn<QString>("path");
        for (const char *name : {"Info", "Success", "Warning", "Error"})
            for (const char *theme : {"light", "dark"})
                QTest::newRow(QByteArray(name) + theme) << QStringLiteral(":/fluentqt/images/info_bar/%1_%2.svg").arg(name, theme);
        for (const char *name : {"check_box/Accept", "check_box/PartialAccept", "spin_box/Up", "spin_box/Down",
                                 "tree_view/TreeViewOpen", "tree_view/TreeViewClose", "color_dialog/Clear"})
            for (const char *variant : {"black", "white"})
                QTest::newRow(QByteArray(name) + variant) << QStringLiteral(":/fluentqt/images/%1_%2.svg").arg(name, variant);
        QTest::newRow("hue panel") << QStringLiteral(":/fluentqt/images/color_dialog/HuePanel.png");
        QTest::newRow("noise") << QStringLiteral(":/fluentqt/images/acrylic/noise.png");
        QTest::newRow("zh_CN") << QStringLiteral(":/fluentqt/i18n/fluentqt.zh_CN.qm");
        QTest::newRow("zh_HK") << QStringLiteral(":/fluentqt/i18n/fluentqt.zh_HK.qm");
    }

    void bundleFiles()
    {
        QFETCH(QString, path);
        QVERIFY2(QFile::exists(path), qPrintable(path));
        // Only SVGs get a parse check. For PNG and qm files, existence is all that is asserted.
        if (path.endsWith(QLatin1String(".svg")))
            QVERIFY2(QSvgRenderer(path).isValid(), qPrintable(path));
    }

    // The widgets' pictures on a light and a dark ground, for review only.
    void pictureSheet()
    {
        const QString dir = qEnvironmentVariable("VELMORIX_SNAPSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("no snapshot folder");
        QStringList light;
        QStringList dark;
        for (const char *name : {"Info", "Success", "Warning", "Error"}) {
            light << QStringLiteral(":/fluentqt/images/info_bar/%1_light.svg").arg(name);
            dark << QStringLiteral(":/fluentqt/images/info_bar/%1_dark.svg").arg(name);
        }
        for (const char *name : {"check_box/Accept", "check_box/PartialAccept", "spin_box/Up", "spin_box/Down",
                                 "tree_view/TreeViewOpen", "tree_view/TreeViewClose", "color_dialog/Clear"}) {
            light << QStringLiteral(":/fluentqt/images/%1_black.svg").arg(name);
            dark << QStringLiteral(":/fluentqt/images/%1_white.svg").arg(name);
        }
        // Eleven pictures give a 352 by 64 sheet. The top 32-pixel band has the light ground and
        // the bottom band has the dark ground.
        QImage sheet(light.size() * 32, 64, QImage::Format_ARGB32_Premultiplied);
        sheet.fill(Qt::transparent);
        QPainter painter(&sheet);
        painter.fillRect(0, 0, sheet.width(), 32, QColor(249, 249, 249));
        painter.fillRect(0, 32, sheet.width(), 32, QColor(32, 32, 32));
        for (int i = 0; i < light.size(); ++i) {
            // Each 16-pixel picture is centred in its 32-pixel cell, at y 8 in the light band and
            // y 40 in the dark band.
            QSvgRenderer(light.at(i)).render(&painter, QRectF(i * 32 + 8, 8, 16, 16));
            QSvgRenderer(dark.at(i)).render(&painter, QRectF(i * 32 + 8, 40, 16, 16));
        }
        painter.end();
        sheet.save(dir + QStringLiteral("/bundle-pictures.png"));
    }

    void pictureSizes()
    {
        QCOMPARE(QImage(QStringLiteral(":/fluentqt/images/acrylic/noise.png")).size(), QSize(800, 600));
        const QImage hue(QStringLiteral(":/fluentqt/images/color_dialog/HuePanel.png"));
        QCOMPARE(hue.size(), QSize(256, 256));
        QCOMPARE(hue.pixelColor(0, 0).rgb(), qRgb(255, 0, 0));            // hue 0, full saturation
        QCOMPARE(hue.pixelColor(128, 255).rgb(), qRgb(255, 255, 255));    // saturation 0
        // The pixel at x 85 on the top row should be near 119 degrees, about 85 / 256 × 360 ≈
        // 119.5. Two degrees of slack absorb rounding in the picture.
        QVERIFY(qAbs(hue.pixelColor(85, 0).hsvHue() - 119) <= 2);
    }

    // Candidates run from most to least specific. A Taiwan locale in traditional script tries
    // zh_TW, then zh_HK, then bare zh, and zh_CN last. Mainland Chinese and German add only the
    // bare language after the full locale.
    void translatorCandidates_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QStringList>("expected");
        const QString p = QStringLiteral(":/fluentqt/i18n/fluentqt.%1.qm");
        QTest::newRow("zh_TW") << QLocale(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::Taiwan)
                               << QStringList{p.arg("zh_TW"), p.arg("zh_HK"), p.arg("zh"), p.arg("zh_CN")};
        QTest::newRow("zh_HK") << QLocale(QLocale::Chinese, QLocale::HongKong)
                               << QStringList{p.arg("zh_HK"), p.arg("zh"), p.arg("zh_CN")};
        QTest::newRow("zh_CN") << QLocale(QLocale::Chinese, QLocale::China) << QStringList{p.arg("zh_CN"), p.arg("zh")};
        QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << QStringList{p.arg("de_DE"), p.arg("de")};
    }

    void translatorCandidates()
    {
        QFETCH(QLocale, locale);
        QFETCH(QStringList, expected);
        QCOMPARE(FluentTranslator::candidateFiles(locale), expected);
    }

    // Each translator is built after its default locale is set and lives in its own block, so it
    // is destroyed before the next locale is set. For German no candidate loads, so the translator
    // is empty. The saved default is put back at the end.
    void translatorLoads()
    {
        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::Taiwan));
        {
            FluentTranslator translator;
            QVERIFY(!translator.isEmpty());
            QCOMPARE(translator.translate("FluentQt::Dialog", "Cancel"), QStringLiteral("取消"));
            QCOMPARE(translator.translate("FluentQt::LabelContextMenu", "Copy"), QStringLiteral("複製"));
        }
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
        {
            FluentTranslator translator;
            QCOMPARE(translator.translate("FluentQt::LabelContextMenu", "Copy"), QStringLiteral("复制"));
            QCOMPARE(translator.translate("FluentQt::SwitchButton", "On"), QStringLiteral("开"));
        }
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        {
            FluentTranslator translator;
            QVERIFY(translator.isEmpty());
        }
        QLocale::setDefault(saved);
    }

    void configItems()
    {
        // The default value is 3. The two spies count the item's own change signal and the
        // registry-wide one.
        RoundedItem item(3);
        QSignalSpy changed(&item, &ConfigItem::valueChanged);
        QSignalSpy registry(ConfigItemRegistry::instance(), &ConfigItemRegistry::itemValueChanged);
        item.setValue(3.2); // normalises to the stored value
        // Equality is judged after normalization, so neither spy records a signal.
        QCOMPARE(changed.count(), 0);
        QCOMPARE(registry.count(), 0);
        item.setValue(7.6);
        QCOMPARE(item.value(), QVariant(8));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(registry.count(), 1);
        // The registry signal carries the changed item as its first argument.
        QCOMPARE(registry.at(0).at(0).value<ConfigItem *>(), &item);
        // reset returns to the constructor's default of 3, and that counts as a change because 8
        // differs from 3.
        item.reset();
        QCOMPARE(item.value(), QVariant(3));
        QCOMPARE(changed.count(), 2);
        // The registry's item list is empty even though it relayed this item's change.
        QVERIFY(ConfigItemRegistry::instance()->items().isEmpty());
    }
};

QTEST_MAIN(TestFluentResources)
#include "tst_fluentresources.moc"
