/*
 * Tests IconWidget. iconChanged fires only on a real change, and the icon size is clamped to at
 * least 1×1 and drives sizeHint. Painting is measured by rendering into a transparent image and
 * taking the bounding box of non-transparent pixels. This shows the icon shrinking to the widget
 * when it is larger and centred when it is smaller.
 */
#include "fluentqt/foundation/fluenticon.h"
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/iconwidget.h"
#include "widgetpaintcheck.h"

#include <QHBoxLayout>

#include <QSignalSpy>
#include <QtTest>

using namespace FluentQt;

namespace {

// Unites a 1×1 rect for every pixel with non-zero alpha; a fully transparent image leaves the
// QRect null.
QRect inkBounds(const QImage &image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// A solid square, so every pixel the icon covers counts as ink.
QIcon squareIcon(int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

} // namespace

class TestIconWidget : public QObject
{
    Q_OBJECT

private slots:
    void setIconSignalsOnChangeOnly()
    {
        IconWidget widget;
        QSignalSpy spy(&widget, &IconWidget::iconChanged);
        // A null icon on a widget that has none counts as no change.
        widget.setIcon(QIcon());
        QCOMPARE(spy.count(), 0);
        const QIcon icon = squareIcon(8);
        widget.setIcon(icon);
        // Setting the same icon twice emits only once.
        widget.setIcon(icon);
        QCOMPARE(spy.count(), 1);
        widget.setIcon(FluentIcon::Close);
        QCOMPARE(spy.count(), 2);
        QVERIFY(!widget.icon().isNull());
        QCOMPARE(widget.property("fqw").toString(), QStringLiteral("IconWidget"));
    }

    void iconSizeBounds()
    {
        IconWidget widget;
        // (0, -5) clamps to 1×1. A 1×1 icon still gives a 20×20 size hint, while 32×24 gives
        // exactly 32×24.
        widget.setIconSize(QSize(0, -5));
        QCOMPARE(widget.iconSize(), QSize(1, 1));
        QCOMPARE(widget.sizeHint(), QSize(20, 20));
        widget.setIconSize(QSize(32, 24));
        QCOMPARE(widget.sizeHint(), QSize(32, 24));
    }

    void paintedAtMostWidgetSize()
    {
        IconWidget widget;
        // Translucent background keeps unpainted pixels transparent, so only the icon adds alpha.
        widget.setAttribute(Qt::WA_TranslucentBackground);
        widget.setIcon(squareIcon(64));
        widget.setIconSize(QSize(48, 48));
        widget.resize(20, 20);
        QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        // A 48×48 icon in a 20×20 widget is drawn at the widget's size, filling it completely.
        QCOMPARE(inkBounds(image), QRect(0, 0, 20, 20));

        widget.resize(40, 30);
        widget.setIconSize(QSize(10, 10));
        QImage larger(40, 30, QImage::Format_ARGB32_Premultiplied);
        larger.fill(Qt::transparent);
        widget.render(&larger, QPoint(), QRegion(), QWidget::DrawChildren);
        // A 10×10 icon is centred in 40×30: x = (40 - 10) / 2 = 15, y = (30 - 10) / 2 = 10.
        QCOMPARE(inkBounds(larger), QRect(15, 10, 10, 10));
    }

    void nullIconPaintsNothing()
    {
        IconWidget widget;
        widget.resize(20, 20);
        QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        QVERIFY(inkBounds(image).isNull());
    }

    void snapshots()
    {
        QWidget panel;
        auto *layout = new QHBoxLayout(&panel);
        for (const FluentIcon icon : {FluentIcon::Close, FluentIcon::ChevronDown, FluentIcon::Tag}) {
            auto *widget = new IconWidget(&panel);
            widget->setFixedSize(24, 24);
            widget->setIcon(fluentIcon(icon));
            layout->addWidget(widget);
        }
        panel.show();
        WidgetPaintCheck::saveThemeSnapshots(&panel, QStringLiteral("iconwidget"));
        // The light theme is still in effect after the snapshots are saved.
        QCOMPARE(ThemeManager::instance()->effectiveTheme(), Theme::Light);
    }
};

QTEST_MAIN(TestIconWidget)
#include "tst_iconwidget.moc"
