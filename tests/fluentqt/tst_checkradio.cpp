/*
 * Qt Test cases for the CheckBox and RadioButton widgets: their style markers and cursor, where
 * the indicator sits, which fill and border colours each state and theme gives, what actually gets
 * painted, text colour overrides, and that Qt's own toggle and exclusivity rules still hold.
 * Widgets are rendered with the WidgetPaintCheck helpers and then checked pixel by pixel. The
 * theme lives in the ThemeManager singleton and is shared by every test. So it is reset to Light
 * before each test and again at the end, and a test that switches to Dark cannot leak into the
 * next one.
 */
#include "fluentqt/extra/checkbox.h"
#include "fluentqt/extra/radiobutton.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/themecolor.h"
#include "fluentqt/foundation/thememanager.h"
#include "widgetpaintcheck.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QtTest>

using namespace FluentQt;
using namespace WidgetPaintCheck;

namespace {

// Expected checked colours are read from the live theme rather than hard-coded, so these checks
// follow whatever accent the ThemeManager reports.
QColor accent()
{
    return ThemeManager::instance()->accentColor();
}

// The colour of the text: the most opaque pixel right of fromX, drawn over nothing.
QColor textInk(QWidget *widget, int fromX)
{
    // Rendering over transparency leaves only painted pixels with alpha. The crop drops every
    // column left of fromX so the indicator never competes with the text; for a 140-wide box and
    // fromX 28 the crop is 112 columns wide.
    const QImage image = renderOn(widget, Qt::transparent);
    return inkColor(image.copy(fromX, 0, image.width() - fromX, image.height()));
}

// Counts pixels within tolerance 24 of the colour, so a mark drawn with antialiasing can be
// detected by quantity rather than by one exact pixel.
int countNear(const QImage &image, const QColor &color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += near(image.pixelColor(x, y), color, 24) ? 1 : 0;
    return count;
}

// The first column at or right of fromX holding anything but the background.
int leftmostInk(const QImage &image, const QColor &background, int fromX)
{
    // The outer loop runs over columns, so the first hit is the leftmost inked column. The result
    // is -1 when every column from fromX on is pure background, or when fromX is at or past the
    // width.
    for (int x = fromX; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y) != background)
                return x;
    return -1;
}

} // namespace

class TestCheckRadio : public QObject
{
    Q_OBJECT

private slots:
    // init runs before every test function, so a test that switched to Dark starts the next one
    // back in Light.
    void init() { ThemeManager::instance()->setTheme(Theme::Light); }
    void cleanupTestCase() { ThemeManager::instance()->setTheme(Theme::Light); }

    void checkBoxSetUp()
    {
        CheckBox box;
        // The "fqw" property is the marker that the generated stylesheet selectors match on, for
        // example QCheckBox[fqw="CheckBox"].
        QCOMPARE(box.property("fqw").toString(), QStringLiteral("CheckBox"));
        QCOMPARE(styleSourceOf(&box), int(StyleSourceId::CheckBox));
        QCOMPARE(box.cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(!box.testAttribute(Qt::WA_MacShowFocusRect));
    }

    // The indicator is always 18x18 at x 1 and centred vertically with integer division: (22-18)/2
    // = 2, (23-18)/2 = 2 as well, and (30-18)/2 = 6.
    void indicatorCentred_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("22") << 22 << QRect(1, 2, 18, 18);
        QTest::newRow("23") << 23 << QRect(1, 2, 18, 18);
        QTest::newRow("30") << 30 << QRect(1, 6, 18, 18);
    }

    void indicatorCentred()
    {
        QFETCH(int, height);
        QFETCH(QRect, expected);
        CheckBox box;
        box.resize(120, height);
        QCOMPARE(box.indicatorRect(), expected);
        // The rim lies on the rectangle's edges (antialiased across the boundary pixels), nothing beyond.
        const QImage image = renderOn(&box, Qt::white);
        // left + 9 is the middle column of the 18 px box, x 10 for every row.
        const int x = expected.left() + 9;
        QVERIFY(image.pixelColor(x, expected.top()) != QColor(Qt::white));
        // QRect::bottom() is top + height - 1, so the stroke on the geometric lower edge reaches
        // row top + 18. With height 22 that is row 20.
        QVERIFY(image.pixelColor(x, expected.bottom() + 1) != QColor(Qt::white));
        // Two rows past either edge must stay untouched, so the rim does not spread beyond one
        // antialiased pixel.
        QCOMPARE(image.pixelColor(x, expected.top() - 2), QColor(Qt::white));
        QCOMPARE(image.pixelColor(x, expected.bottom() + 2), QColor(Qt::white));
        QVERIFY(near(image.pixelColor(x, expected.top() + 9), over(QColor(0, 0, 0, 6), Qt::white)));
    }

    // custom is the colour passed to setCheckedColor, where an invalid QColor means no override.
    // interaction is the expected interactionState() code, and fill and border are the expected
    // colours.
    void checkBoxColours_data()
    {
        QTest::addColumn<Theme>("theme");
        QTest::addColumn<Qt::CheckState>("state");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("hover");
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<QColor>("custom");
        QTest::addColumn<int>("interaction");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("border");

        const QColor none;
        const QColor a = accent();
        // The table expects these codes: 0, 1 and 2 for unchecked idle, hover and pressed; 3, 4
        // and 5 for the same checked states; 6 and 7 for disabled unchecked and disabled checked
        // or partial.
        QTest::newRow("light idle") << Theme::Light << Qt::Unchecked << true << false << false << none << 0
                                    << QColor(0, 0, 0, 6) << QColor(0, 0, 0, 122);
        QTest::newRow("light hover") << Theme::Light << Qt::Unchecked << true << true << false << none << 1
                                     << QColor(0, 0, 0, 13) << QColor(0, 0, 0, 143);
        QTest::newRow("dark pressed") << Theme::Dark << Qt::Unchecked << true << true << true << none << 2
                                      << QColor(255, 255, 255, 18) << QColor(255, 255, 255, 40);
        QTest::newRow("light checked") << Theme::Light << Qt::Checked << true << false << false << none << 3 << a << a;
        QTest::newRow("light checked hover")
            << Theme::Light << Qt::Checked << true << true << false << none << 4
            << themeColorShade(a, AccentShade::Light1, Theme::Light) << themeColorShade(a, AccentShade::Light1, Theme::Light);
        QTest::newRow("light checked pressed")
            << Theme::Light << Qt::Checked << true << true << true << none << 5
            << themeColorShade(a, AccentShade::Light2, Theme::Light) << themeColorShade(a, AccentShade::Light2, Theme::Light);
        // PartiallyChecked takes the checked codes and colours; in the Dark theme the hover shade
        // is Dark1 rather than Light1.
        QTest::newRow("dark partial hover")
            << Theme::Dark << Qt::PartiallyChecked << true << true << false << none << 4
            << themeColorShade(a, AccentShade::Dark1, Theme::Dark) << themeColorShade(a, AccentShade::Dark1, Theme::Dark);
        // A custom colour replaces the accent shade even while hovered and pressed.
        QTest::newRow("custom stays in every checked state")
            << Theme::Light << Qt::Checked << true << true << true << QColor(10, 20, 30) << 5 << QColor(10, 20, 30)
            << QColor(10, 20, 30);
        QTest::newRow("light disabled") << Theme::Light << Qt::Unchecked << false << false << false << none << 6
                                        << QColor(0, 0, 0, 0) << QColor(0, 0, 0, 56);
        // Disabled outranks hover here: the enter event still sets isHover, yet the code is 7 and
        // the border is fully transparent.
        QTest::newRow("dark checked disabled") << Theme::Dark << Qt::PartiallyChecked << false << true << false << none
                                               << 7 << QColor(255, 255, 255, 41) << QColor(0, 0, 0, 0);
    }

    void checkBoxColours()
    {
        QFETCH(Theme, theme);
        QFETCH(Qt::CheckState, state);
        QFETCH(bool, enabled);
        QFETCH(bool, hover);
        QFETCH(bool, pressed);
        QFETCH(QColor, custom);
        QFETCH(int, interaction);
        QFETCH(QColor, fill);
        QFETCH(QColor, border);

        ThemeManager::instance()->setTheme(theme);
        CheckBox box;
        box.resize(120, 22);
        box.setTristate(true);
        box.setCheckState(state);
        box.setEnabled(enabled);
        // Rows without a custom colour pass an invalid QColor, and their expected colours are the
        // theme's accent shades.
        box.setCheckedColor(custom, custom);
        if (hover)
            sendEnter(&box);
        if (pressed)
            sendMouse(&box, QEvent::MouseButtonPress, QPointF(5, 5));
        QCOMPARE(box.isHover(), hover);
        QCOMPARE(box.interactionState(), interaction);
        QCOMPARE(box.fillColor(), fill);
        QCOMPARE(box.borderColor(), border);
        if (pressed) {
            // The press is released so the widget is left unpressed, and the test confirms that
            // the pressed flag clears.
            sendMouse(&box, QEvent::MouseButtonRelease, QPointF(5, 5));
            QVERIFY(!box.isPressed());
        }
    }

    void checkedBoxPaintsMark()
    {
        CheckBox box;
        box.resize(120, 22);
        box.setChecked(true);
        const QImage checked = renderOn(&box, Qt::white);
        // Fill in the corner of the box, white mark in its middle (light theme).
        QCOMPARE(checked.pixelColor(3, 4).rgb(), accent().rgb());
        // More than 8 near-white pixels inside the indicator crop show that a mark is drawn. In
        // the Dark theme the mark is expected in black instead.
        QVERIFY(countNear(checked.copy(1, 2, 18, 18), Qt::white) > 8);
        ThemeManager::instance()->setTheme(Theme::Dark);
        QVERIFY(countNear(renderOn(&box, Qt::white).copy(1, 2, 18, 18), Qt::black) > 8);
        ThemeManager::instance()->setTheme(Theme::Light);

        box.setCheckState(Qt::PartiallyChecked);
        const QImage partial = renderOn(&box, Qt::white);
        // The partial mark must differ from the check mark while the corner fill stays the accent.
        QVERIFY(partial.copy(1, 2, 18, 18) != checked.copy(1, 2, 18, 18));
        QCOMPARE(partial.pixelColor(3, 4).rgb(), accent().rgb());

        // Disabled and checked: rgba(0, 0, 0, 56) fill painted at opacity 0.8.
        box.setCheckState(Qt::Checked);
        box.setEnabled(false);
        const QColor corner = renderOn(&box, Qt::white).pixelColor(3, 4);
        // The actual colour name is printed if the comparison fails.
        QVERIFY2(near(corner, over(QColor(0, 0, 0, 56), Qt::white), 3), qPrintable(corner.name()));
    }

    void checkBoxTextColour()
    {
        CheckBox box(QStringLiteral("Remember"));
        box.resize(140, 22);
        // Starting at x 28 skips the indicator, which ends at x 19. Default light-theme text is
        // dark, with lightness below 40.
        QVERIFY(textInk(&box, 28).lightness() < 40);
        box.setLightTextColor(QColor(200, 0, 0));
        // The override is stored per theme as a stylesheet string with the colour in #AARRGGBB
        // form. Only the light one changed; the dark one still holds white.
        QCOMPARE(box.property("fqw-light-qss").toString(), QStringLiteral("QCheckBox[fqw=\"CheckBox\"]{color:#ffc80000;}"));
        QCOMPARE(box.property("fqw-dark-qss").toString(), QStringLiteral("QCheckBox[fqw=\"CheckBox\"]{color:#ffffffff;}"));
        QVERIFY(near(textInk(&box, 28), QColor(200, 0, 0), 8));
        ThemeManager::instance()->setTheme(Theme::Dark);
        QVERIFY(near(textInk(&box, 28), QColor(Qt::white), 8));
        // setTextColor takes the light colour first and the dark one second, and in the Dark theme
        // the second one is visible.
        box.setTextColor(QColor(200, 0, 0), QColor(0, 200, 0));
        QVERIFY(near(textInk(&box, 28), QColor(0, 200, 0), 8));
    }

    void checkBoxKeepsQtLogic()
    {
        CheckBox box(QStringLiteral("Tri"));
        box.setTristate(true);
        box.resize(120, 22);
        // (10, 11) falls inside the indicator. A tristate box cycles Unchecked, PartiallyChecked,
        // Checked on clicks, as QCheckBox does.
        QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(10, 11));
        QCOMPARE(box.checkState(), Qt::PartiallyChecked);
        QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(10, 11));
        QCOMPARE(box.checkState(), Qt::Checked);
        QVERIFY(!box.isPressed());
    }

    void radioButtonRings()
    {
        RadioButton radio(QStringLiteral("Option"));
        QCOMPARE(radio.property("fqw").toString(), QStringLiteral("RadioButton"));
        // A RadioButton reuses the Button style source instead of having its own, unlike CheckBox.
        QCOMPARE(styleSourceOf(&radio), int(StyleSourceId::Button));
        radio.resize(120, 24);
        // At height 24 the indicator centre lies at y 24 / 2 = 12.
        QCOMPARE(radio.indicatorPos(), QPoint(11, 12));

        // Idle: a 1 px rgba(0, 0, 0, 153) ring around an rgba(0, 0, 0, 6) inside.
        QImage image = renderOn(&radio, Qt::white);
        QVERIFY(near(image.pixelColor(11, 12), over(QColor(0, 0, 0, 6), Qt::white)));
        // Row 2 is 10 px above the centre, on the ring; row 5 is 7 px above, inside it, so the
        // ring reads darker.
        QVERIFY(image.pixelColor(11, 2).lightness() < image.pixelColor(11, 5).lightness());

        // Checked: accent ring 5 px wide, white dot of radius 5; under the pointer the dot grows to 6.
        radio.setChecked(true);
        image = renderOn(&radio, Qt::white);
        // Pixel (11, y) has its centre 0.5 px beside the circle's centre (11, 12): row 6 lies 5.5 px out.
        QCOMPARE(image.pixelColor(11, 12), QColor(Qt::white));
        // Row 4 is 8 px from the centre, inside the accent ring. Row 6 is 5.5 px out, just past
        // the resting dot of radius 5.
        QCOMPARE(image.pixelColor(11, 4).rgb(), accent().rgb());
        QCOMPARE(image.pixelColor(11, 6).rgb(), accent().rgb());
        sendEnter(&radio);
        image = renderOn(&radio, Qt::white);
        // On hover the dot radius becomes 6, so row 6 sits 0.5 px inside the dot's edge; a
        // tolerance of 10 absorbs the antialiasing there.
        QVERIFY(near(image.pixelColor(11, 6), Qt::white, 10));
        QCOMPARE(image.pixelColor(11, 4).rgb(), accent().rgb());
        sendLeave(&radio);
        QVERIFY(!radio.isHover());

        // The first colour is used in the Light theme and the second in the Dark theme, where the
        // dot is painted black.
        radio.setIndicatorColor(QColor(200, 0, 0), QColor(0, 0, 200));
        QCOMPARE(renderOn(&radio, Qt::white).pixelColor(11, 4), QColor(200, 0, 0));
        ThemeManager::instance()->setTheme(Theme::Dark);
        image = renderOn(&radio, Qt::white);
        QCOMPARE(image.pixelColor(11, 4), QColor(0, 0, 200));
        QCOMPARE(image.pixelColor(11, 12), QColor(Qt::black));
    }

    void radioIndicatorPosition()
    {
        RadioButton radio(QStringLiteral("Moved"));
        radio.resize(140, 40);
        // The widget is shown and exposed so real paint events arrive for the PaintCounter filter
        // to count.
        radio.show();
        QVERIFY(QTest::qWaitForWindowExposed(&radio));
        QCoreApplication::processEvents();
        PaintCounter counter;
        radio.installEventFilter(&counter);
        // Setting the position it already has must not schedule a repaint. processEvents flushes
        // anything pending before the count is checked.
        radio.setIndicatorPos(QPoint(11, 12));
        QCoreApplication::processEvents();
        QCOMPARE(counter.paints, 0);
        radio.setIndicatorPos(QPoint(11, 20));
        // A real move must repaint; QTRY_VERIFY waits for the asynchronous paint event.
        QTRY_VERIFY(counter.paints > 0);
        radio.setChecked(true);
        const QImage image = renderOn(&radio, Qt::white);
        QCOMPARE(image.pixelColor(11, 20), QColor(Qt::white));
        // The dot now sits at (11, 20), so the old centre (11, 12), 8 px above it, shows the
        // accent ring.
        QCOMPARE(image.pixelColor(11, 12).rgb(), accent().rgb());
        // The text stays at x 29 whatever the indicator does.
        const int textLeft = leftmostInk(image, Qt::white, 22);
        QVERIFY2(textLeft >= 29 && textLeft <= 32, qPrintable(QString::number(textLeft)));
    }

    void radioGroupStaysExclusive()
    {
        QWidget host;
        // QRadioButton is auto-exclusive by default among siblings, so two buttons sharing a
        // parent form a group without a QButtonGroup.
        auto *a = new RadioButton(QStringLiteral("A"), &host);
        auto *b = new RadioButton(QStringLiteral("B"), &host);
        a->setGeometry(0, 0, 100, 24);
        b->setGeometry(0, 30, 100, 24);
        a->setChecked(true);
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(10, 12));
        QVERIFY(b->isChecked());
        QVERIFY(!a->isChecked());
    }

    void snapshots()
    {
        QWidget host;
        host.resize(220, 170);
        auto *layout = new QVBoxLayout(&host);
        auto *plain = new CheckBox(QStringLiteral("Unchecked"), &host);
        auto *checked = new CheckBox(QStringLiteral("Checked"), &host);
        checked->setChecked(true);
        auto *partial = new CheckBox(QStringLiteral("Partial"), &host);
        partial->setTristate(true);
        partial->setCheckState(Qt::PartiallyChecked);
        auto *radioA = new RadioButton(QStringLiteral("Option A"), &host);
        auto *radioB = new RadioButton(QStringLiteral("Option B"), &host);
        radioB->setChecked(true);
        // Each pointer is cast to QWidget * so the braced list has one element type.
        for (QWidget *w : {static_cast<QWidget *>(plain), static_cast<QWidget *>(checked),
                           static_cast<QWidget *>(partial), static_cast<QWidget *>(radioA),
                           static_cast<QWidget *>(radioB)})
            layout->addWidget(w);
        saveThemeSnapshots(&host, QStringLiteral("checkradio"));
    }
};

// QTEST_MAIN supplies main() and the application object. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestCheckRadio)
#include "tst_checkradio.moc"
