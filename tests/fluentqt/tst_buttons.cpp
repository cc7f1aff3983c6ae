/*
 * Checks the Fluent button family: each class's style name, checkability, cursor, font and size
 * defaults, how an icon changes padding and placement, the opacity and tint the icon gets when
 * pressed, disabled, checked or themed, the primary icon engine, the tint helpers on degenerate
 * input, and the URL opening of hyperlink buttons. Most checks render a button onto a solid canvas
 * and read back pixels. The helpers in the anonymous namespace find painted columns and build test
 * icons. init puts the light theme back before every test, because some tests switch to dark and
 * the expected colours depend on the theme.
 */
#include "fluentqt/foundation/fluenticon.h"
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/buttonpainting.h"
#include "fluentqt/widgets/hyperlinkbutton.h"
#include "fluentqt/widgets/hyperlinktoolbutton.h"
#include "fluentqt/widgets/primarybuttoniconengine.h"
#include "fluentqt/widgets/primarypushbutton.h"
#include "fluentqt/widgets/primarytoolbutton.h"
#include "fluentqt/widgets/pushbutton.h"
#include "fluentqt/widgets/togglebutton.h"
#include "fluentqt/widgets/togglepushbutton.h"
#include "fluentqt/widgets/toggletoolbutton.h"
#include "fluentqt/widgets/toolbutton.h"
#include "fluentqt/widgets/transparentpushbutton.h"
#include "fluentqt/widgets/transparenttogglepushbutton.h"
#include "fluentqt/widgets/transparenttoggletoolbutton.h"
#include "fluentqt/widgets/transparenttoolbutton.h"
#include "widgetpaintcheck.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QStyleOptionButton>
#include <QtTest>

#include <functional>
#include <limits>
#include <memory>

using namespace FluentQt;
using namespace WidgetPaintCheck;

// Lets std::function factories be stored in a QTest data column, so one data table can build any
// button class.
Q_DECLARE_METATYPE(std::function<QAbstractButton *()>)

namespace {

// Counts the URLs the system handler would have been asked to open.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    // URLs in the order the handler received them; the hyperlink test expects push first, then
    // tool.
    QList<QUrl> opened;

public slots:
    // Registered with QDesktopServices::setUrlHandler by name, so it must stay a slot for the
    // string-based lookup to find it.
    void open(const QUrl &url) { opened.append(url); }
};

// Leftmost and rightmost columns that hold a pixel of the colour.
QPair<int, int> columnsOf(const QImage &image, const QColor &color)
{
    // Both stay -1 when no pixel matches, so a missing icon reads as {-1, -1}.
    int left = -1;
    int right = -1;
    // Columns are scanned left to right and each column stops at its first match; a 16 px red
    // square at x 22 gives {22, 37}.
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (image.pixelColor(x, y) == color) {
                // Only the first matching column sets left, while every later one moves right.
                if (left < 0)
                    left = x;
                right = x;
                break;
            }
    return {left, right};
}

// A 16 x 16 icon that is solid red in the off state and has only its left half blue in the on state.
QIcon twoStateIcon()
{
    QIcon icon;
    QPixmap off(16, 16);
    off.fill(Qt::red);
    QPixmap on(16, 16);
    on.fill(Qt::transparent);
    // Only columns 0 to 7 become blue and 8 to 15 stay transparent, so a probe at x 4 and one at x
    // 12 tell the On pixmap from the Off one.
    QPainter(&on).fillRect(0, 0, 8, 16, Qt::blue);
    icon.addPixmap(off, QIcon::Normal, QIcon::Off);
    icon.addPixmap(on, QIcon::Normal, QIcon::On);
    // The disabled pixmaps repeat the normal ones, so a disabled button still picks the same On or
    // Off art.
    icon.addPixmap(off, QIcon::Disabled, QIcon::Off);
    icon.addPixmap(on, QIcon::Disabled, QIcon::On);
    return icon;
}

// Left edge of the contents rectangle that the button's style reports, so the left padding set by
// the style sheet can be compared before and after an icon is added.
int contentsLeft(QPushButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    // The text is copied into the option so the style sees the same contents the button would
    // paint.
    option.text = button->text();
    return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).left();
}

} // namespace

class TestButtons : public QObject
{
    Q_OBJECT

private slots:
    // Every test starts in the light theme; disabledPrimaryIcon and toggleIconState switch to
    // dark.
    void init() { ThemeManager::instance()->setTheme(Theme::Light); }
    // Leaves the shared theme manager in the light theme for whatever runs after this test case.
    void cleanupTestCase() { ThemeManager::instance()->setTheme(Theme::Light); }

    // Each row gives a factory, the expected "fqw" property and whether the button is checkable;
    // ToggleButton is expected to report the TogglePushButton style name.
    void styleNames_data()
    {
        QTest::addColumn<std::function<QAbstractButton *()>>("make");
        QTest::addColumn<QString>("styleName");
        QTest::addColumn<bool>("checkable");
        QTest::newRow("push") << std::function<QAbstractButton *()>([] { return new PushButton(); }) << "PushButton" << false;
        QTest::newRow("primary push") << std::function<QAbstractButton *()>([] { return new PrimaryPushButton(); }) << "PrimaryPushButton" << false;
        QTest::newRow("transparent push") << std::function<QAbstractButton *()>([] { return new TransparentPushButton(); }) << "TransparentPushButton" << false;
        QTest::newRow("toggle push") << std::function<QAbstractButton *()>([] { return new TogglePushButton(); }) << "TogglePushButton" << true;
        QTest::newRow("toggle keeps toggle push") << std::function<QAbstractButton *()>([] { return new ToggleButton(); }) << "TogglePushButton" << true;
        QTest::newRow("transparent toggle push") << std::function<QAbstractButton *()>([] { return new TransparentTogglePushButton(); }) << "TransparentTogglePushButton" << true;
        QTest::newRow("hyperlink") << std::function<QAbstractButton *()>([] { return new HyperlinkButton(); }) << "HyperlinkButton" << false;
        QTest::newRow("tool") << std::function<QAbstractButton *()>([] { return new ToolButton(); }) << "ToolButton" << false;
        QTest::newRow("primary tool") << std::function<QAbstractButton *()>([] { return new PrimaryToolButton(); }) << "PrimaryToolButton" << false;
        QTest::newRow("transparent tool") << std::function<QAbstractButton *()>([] { return new TransparentToolButton(); }) << "TransparentToolButton" << false;
        QTest::newRow("toggle tool") << std::function<QAbstractButton *()>([] { return new ToggleToolButton(); }) << "ToggleToolButton" << true;
        QTest::newRow("transparent toggle tool") << std::function<QAbstractButton *()>([] { return new TransparentToggleToolButton(); }) << "TransparentToggleToolButton" << true;
        QTest::newRow("hyperlink tool") << std::function<QAbstractButton *()>([] { return new HyperlinkToolButton(); }) << "HyperlinkToolButton" << false;
    }

    void styleNames()
    {
        QFETCH(std::function<QAbstractButton *()>, make);
        QFETCH(QString, styleName);
        QFETCH(bool, checkable);
        // The factory returns a heap object with no parent, so the unique_ptr owns and deletes it.
        std::unique_ptr<QAbstractButton> button(make());
        QCOMPARE(button->property("fqw").toString(), styleName);
        QCOMPARE(button->isCheckable(), checkable);
        QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(button->iconSize(), QSize(16, 16));
        QCOMPARE(button->font().pixelSize(), 14);
        // Push buttons have a fixed 32 px height and always carry a hasIcon property, false until
        // an icon is set.
        if (qobject_cast<QPushButton *>(button.get())) {
            QCOMPARE(button->minimumHeight(), 32);
            QCOMPARE(button->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
            QCOMPARE(button->property("hasIcon").toBool(), false);
        } else {
            // The template may ask for more (its minimum counts without padding), never for less.
            QVERIFY(button->minimumWidth() >= 32 && button->minimumHeight() >= 32);
            // Tool buttons never get a hasIcon property at all, so the variant is invalid rather
            // than false.
            QVERIFY(!button->property("hasIcon").isValid());
        }
    }

    void pushButtonIconSwitchesPadding()
    {
        // Without an icon the hint must fit the text plus 24 px, which is 12 px of padding on each
        // side.
        PushButton button(QStringLiteral("读取"));
        QVERIFY(!button.property("hasIcon").toBool());
        const int advance = QFontMetrics(button.font()).horizontalAdvance(button.text());
        QVERIFY(button.sizeHint().width() >= advance + 24);
        QVERIFY(button.sizeHint().height() >= 32);
        // Minimum size hint equals size hint, so layouts never shrink the button below its
        // content.
        QCOMPARE(button.minimumSizeHint(), button.sizeHint());
        const int plainLeft = contentsLeft(&button);

        button.setIcon(fluentIcon(FluentIcon::Save));
        QVERIFY(button.property("hasIcon").toBool());
        // The base QPushButton icon stays null, while icon() and the "icon" property below still
        // report the icon that was set.
        QVERIFY(!button.QPushButton::icon().isNull() == false);
        // With an icon the hint must fit the text plus 48 px more: the 16 px icon and 32 px of
        // padding.
        QVERIFY(button.sizeHint().width() >= advance + 16 + 32);
        // The template's left padding follows at once: 12 px without, 36 px with an icon.
        QCOMPARE(contentsLeft(&button) - plainLeft, 24);
        QVERIFY(!button.icon().isNull());
        QCOMPARE(button.property("icon").value<QIcon>().cacheKey(), button.icon().cacheKey());

        // Clearing the icon drops hasIcon and the padding goes back to the plain value at once.
        button.setIcon(QIcon());
        QVERIFY(!button.property("hasIcon").toBool());
        QCOMPARE(contentsLeft(&button), plainLeft);
    }

    void iconFollowsCentredText()
    {
        PushButton button(solidIcon(Qt::red), QStringLiteral("写入"));
        // The minimum hint is the width of icon plus text plus padding; the extra 100 px is split
        // evenly around it.
        const int hint = button.minimumSizeHint().width();
        button.resize(hint + 100, 32);
        // Worked example: a button that is hint + 100 wide leaves 50 px on each side, and the icon
        // starts 12 px of padding later, at 62; y is (32 - 16) / 2 = 8.
        const int x = (button.width() - hint) / 2 + 12;
        QCOMPARE(button.iconRect(), QRect(x, 8, 16, 16));
        QCOMPARE(columnsOf(renderOn(&button, Qt::white), Qt::red), qMakePair(x, x + 15));

        button.setLayoutDirection(Qt::RightToLeft);
        // In right-to-left layout the icon mirrors about the button: with x 62 it starts at width
        // - 62 - 16.
        const int mirrored = button.width() - x - 16;
        QCOMPARE(button.iconRect().x(), mirrored);
        QCOMPARE(columnsOf(renderOn(&button, Qt::white), Qt::red), qMakePair(mirrored, mirrored + 15));
    }

    void iconOpacity()
    {
        PushButton button(solidIcon(Qt::red), QStringLiteral("A"));
        button.resize(120, 32);
        const QPoint centre = button.iconRect().center();
        // The icon's colour in its mode laid at the given opacity over what the face shows without the icon.
        auto check = [&](double opacity, QIcon::Mode mode = QIcon::Normal) {
            const QIcon icon = button.icon();
            // The icon is removed and restored around the face render so the background is sampled
            // at the same centre point.
            button.setIcon(QIcon());
            const QColor face = renderOn(&button, Qt::white).pixelColor(centre);
            button.setIcon(icon);
            QColor ink = icon.pixmap(QSize(16, 16), mode).toImage().pixelColor(8, 8);
            ink.setAlpha(qRound(opacity * 255));
            const QColor expected = over(ink, face);
            const QColor actual = renderOn(&button, Qt::white).pixelColor(centre);
            return near(actual, expected, 3) ? QString() : actual.name() + QStringLiteral(" != ") + expected.name();
        };
        QCOMPARE(check(1.0), QString());
        QTest::mousePress(&button, Qt::LeftButton);
        QVERIFY(button.isPressed());
        QCOMPARE(button.property("isPressed").toBool(), true);
        // While pressed the icon is drawn at 0.786 opacity over the face.
        QCOMPARE(check(0.786), QString());
        QTest::mouseRelease(&button, Qt::LeftButton);
        QVERIFY(!button.isPressed());
        button.setEnabled(false);
        // Disabled uses the Disabled mode pixmap at 0.3628 opacity.
        QCOMPARE(check(0.3628, QIcon::Disabled), QString());
    }

    void toolButtonIconCentred()
    {
        TransparentToolButton button(solidIcon(Qt::red));
        button.resize(60, 50);
        // The tool button keeps its icon outside the base QToolButton icon, which stays null.
        QVERIFY(button.QToolButton::icon().isNull());
        // The 16 px icon is centred: (60 - 16) / 2 = 22 and (50 - 16) / 2 = 17.
        QCOMPARE(button.iconRect(), QRect(22, 17, 16, 16));
        QCOMPARE(columnsOf(renderOn(&button, Qt::white), Qt::red), qMakePair(22, 37));
        // Transparent face: the icon's own alpha shows the painter opacity.
        button.setEnabled(false);
        // On a transparent canvas the centre pixel's alpha is the painter opacity: 0.43 * 255
        // rounds to 110, checked within 1.
        QVERIFY(qAbs(renderOn(&button, Qt::transparent).pixelColor(30, 25).alpha() - qRound(0.43 * 255)) <= 1);
    }

    void hoverBookkeeping()
    {
        ToolButton button;
        // Direct enter and leave events drive the hover flag without a real cursor.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QCoreApplication::sendEvent(&button, &enter);
        QVERIFY(button.isHover());
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&button, &leave);
        QVERIFY(!button.isHover());
    }

    void disabledPrimaryIcon_data()
    {
        QTest::addColumn<Theme>("theme");
        QTest::addColumn<QRgb>("rgb");
        QTest::addColumn<double>("alpha");
        // The expected alpha is the product of two opacities: 0.81 * 255 is about 207 in light,
        // 0.338 * 255 is about 86 in dark.
        QTest::newRow("light: white, 0.9 of 0.9") << Theme::Light << qRgb(255, 255, 255) << 0.9 * 0.9;
        QTest::newRow("dark: black, 0.786 of 0.43") << Theme::Dark << qRgb(0, 0, 0) << 0.786 * 0.43;
    }

    void disabledPrimaryIcon()
    {
        QFETCH(Theme, theme);
        QFETCH(QRgb, rgb);
        QFETCH(double, alpha);
        // The theme is set before the button is built, and the icon is drawn straight through
        // drawIcon on a transparent canvas so only the icon's own colour and alpha are read.
        ThemeManager::instance()->setTheme(theme);
        PrimaryPushButton button(solidIcon(Qt::red), QStringLiteral("确定"));
        button.resize(120, 32);
        button.setEnabled(false);
        QImage canvas(button.size(), QImage::Format_ARGB32);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        button.drawIcon(&painter, button.iconRect());
        painter.end();
        const QColor pixel = canvas.pixelColor(button.iconRect().center());
        QCOMPARE(pixel.rgb(), rgb);
        // Alpha is allowed 2 units of rounding, and the printed value shows what was drawn.
        QVERIFY2(qAbs(pixel.alpha() - alpha * 255) <= 2, qPrintable(QString::number(pixel.alpha())));
    }

    void toggleIconState_data()
    {
        QTest::addColumn<bool>("tool");
        QTest::newRow("push") << false;
        QTest::newRow("tool") << true;
    }

    void toggleIconState()
    {
        QFETCH(bool, tool);
        std::unique_ptr<QAbstractButton> button;
        if (tool)
            button.reset(new ToggleToolButton());
        else
            button.reset(new TogglePushButton());
        // The icon is set again before every draw, so each draw uses the current checked state and
        // theme.
        auto draw = [&] {
            QImage canvas(16, 16, QImage::Format_ARGB32);
            canvas.fill(Qt::transparent);
            QPainter painter(&canvas);
            if (tool) {
                auto *b = static_cast<ToggleToolButton *>(button.get());
                b->setIcon(twoStateIcon());
                b->drawIcon(&painter, QRectF(0, 0, 16, 16));
            } else {
                auto *b = static_cast<TogglePushButton *>(button.get());
                b->setIcon(twoStateIcon());
                b->drawIcon(&painter, QRectF(0, 0, 16, 16));
            }
            return canvas;
        };
        // Unchecked: the icon as it draws itself.
        QCOMPARE(draw().pixelColor(12, 8), QColor(Qt::red));
        // Checked: the On state, recoloured white in the light theme and black in the dark theme.
        button->setChecked(true);
        QImage checked = draw();
        // Checked picks the On pixmap: its blue left half becomes white in light, and its empty
        // right half stays transparent.
        QCOMPARE(checked.pixelColor(4, 8), QColor(Qt::white));
        QCOMPARE(checked.pixelColor(12, 8).alpha(), 0);
        ThemeManager::instance()->setTheme(Theme::Dark);
        checked = draw();
        // In dark theme the same On pixmap is recoloured black.
        QCOMPARE(checked.pixelColor(4, 8), QColor(Qt::black));
    }

    void primaryEngine()
    {
        PrimaryButtonIconEngine engine(solidIcon(Qt::red));
        // Any opaque pixel of the source icon comes out white in Normal mode.
        QCOMPARE(engine.pixmap(QSize(8, 8), QIcon::Normal, QIcon::Off).toImage().pixelColor(4, 4), QColor(Qt::white));
        // Selected mode keeps white but at 0.63 opacity, alpha 161.
        QCOMPARE(engine.pixmap(QSize(8, 8), QIcon::Selected, QIcon::Off).toImage().pixelColor(4, 4).alpha(), qRound(0.63 * 255));
        // A NaN scale still yields an 8 x 8 pixmap at device pixel ratio 1.
        const QPixmap scaled = engine.scaledPixmap(QSize(8, 8), QIcon::Normal, QIcon::Off, std::numeric_limits<qreal>::quiet_NaN());
        QCOMPARE(scaled.size(), QSize(8, 8));
        QCOMPARE(scaled.devicePixelRatio(), 1.0);
        // A negative width gives a null pixmap.
        QVERIFY(engine.scaledPixmap(QSize(-1, 4), QIcon::Normal, QIcon::Off, 1).isNull());
        std::unique_ptr<QIconEngine> copy(engine.clone());
        QCOMPARE(copy->pixmap(QSize(8, 8), QIcon::Normal, QIcon::Off).toImage().pixelColor(4, 4), QColor(Qt::white));
        // An engine over an empty icon yields null pixmaps, and paint with a null painter is
        // expected to return without drawing.
        PrimaryButtonIconEngine empty{QIcon()};
        QVERIFY(empty.pixmap(QSize(8, 8), QIcon::Normal, QIcon::Off).isNull());
        empty.paint(nullptr, QRect(0, 0, 8, 8), QIcon::Normal, QIcon::Off);
    }

    void tintedIconEdges()
    {
        // A null painter counts as a device pixel ratio of 1.
        QCOMPARE(painterDevicePixelRatio(nullptr), 1.0);
        QImage canvas(16, 16, QImage::Format_ARGB32);
        canvas.fill(Qt::white);
        const QImage before = canvas;
        QPainter painter(&canvas);
        // Each call in this block has one degenerate input (empty rect, null icon, null painter,
        // null widget), and the canvas must come out unchanged.
        drawTintedIcon(&painter, solidIcon(Qt::red), QRectF(), Qt::green);
        drawTintedIcon(&painter, QIcon(), QRectF(0, 0, 16, 16), Qt::green);
        drawTintedIcon(nullptr, solidIcon(Qt::red), QRectF(0, 0, 16, 16), Qt::green);
        drawCenteredTintedIcon(&painter, nullptr, solidIcon(Qt::red), Qt::green);
        drawTextButtonBackground(&painter, nullptr);
        QCOMPARE(canvas, before);
        // A valid call tints only the 8 x 8 target: the centre turns green and (2, 2) stays white.
        drawTintedIcon(&painter, solidIcon(Qt::red), QRectF(4, 4, 8, 8), Qt::green);
        painter.end();
        QCOMPARE(canvas.pixelColor(8, 8), QColor(Qt::green));
        QCOMPARE(canvas.pixelColor(2, 2), QColor(Qt::white));
    }

    void hyperlinksOpenOnlyValidUrls()
    {
        UrlCatcher catcher;
        // A custom scheme is routed to the catcher, so clicks are recorded instead of reaching the
        // system.
        QDesktopServices::setUrlHandler(QStringLiteral("velmorix-test"), &catcher, "open");
        HyperlinkButton push;
        HyperlinkToolButton tool;
        QVERIFY(push.isFlat());
        // With no URL set, neither button opens anything.
        push.click();
        tool.click();
        QVERIFY(catcher.opened.isEmpty());

        // The push button takes a string and the tool button a QUrl; both end up at the handler in
        // click order.
        push.setUrl(QStringLiteral("velmorix-test://push"));
        tool.setUrl(QUrl(QStringLiteral("velmorix-test://tool")));
        push.click();
        tool.click();
        QCOMPARE(catcher.opened, (QList<QUrl>{QUrl("velmorix-test://push"), QUrl("velmorix-test://tool")}));
        QCOMPARE(push.property("url").toUrl(), QUrl("velmorix-test://push"));
        // The handler is removed before the catcher on the stack is destroyed.
        QDesktopServices::unsetUrlHandler(QStringLiteral("velmorix-test"));
    }

    void hyperlinkIconsInAccent()
    {
        const QColor accent = ThemeManager::instance()->accentColor();
        HyperlinkToolButton tool;
        tool.setIcon(solidIcon(Qt::red));
        tool.resize(32, 32);
        // The red source icon is drawn in the theme's accent colour; disabled it keeps the 0.43
        // opacity.
        QCOMPARE(renderOn(&tool, Qt::white).pixelColor(16, 16), accent);
        tool.setEnabled(false);
        QCOMPARE(renderOn(&tool, Qt::transparent).pixelColor(16, 16).alpha(), qRound(0.43 * 255));

        HyperlinkButton push;
        push.setIcon(solidIcon(Qt::red));
        QVERIFY(push.property("hasIcon").toBool());
        QImage canvas(16, 16, QImage::Format_ARGB32);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        // The push variant also tints its icon to the accent when drawn straight through drawIcon.
        push.drawIcon(&painter, QRectF(0, 0, 16, 16));
        painter.end();
        QCOMPARE(canvas.pixelColor(8, 8), accent);
    }

    void snapshots()
    {
        // The gallery owns every button through parent pointers and the grid layout, so nothing
        // leaks when it goes out of scope.
        QWidget gallery;
        gallery.setAutoFillBackground(true);
        auto *grid = new QGridLayout(&gallery);
        grid->addWidget(new PushButton(fluentIcon(FluentIcon::Save), QStringLiteral("保存"), &gallery), 0, 0);
        grid->addWidget(new PrimaryPushButton(fluentIcon(FluentIcon::Send), QStringLiteral("发送"), &gallery), 0, 1);
        grid->addWidget(new TransparentPushButton(QStringLiteral("取消"), &gallery), 0, 2);
        auto *toggle = new TogglePushButton(&gallery);
        toggle->setText(QStringLiteral("轮询"));
        toggle->setIcon(fluentIcon(FluentIcon::Sync));
        toggle->setChecked(true);
        grid->addWidget(toggle, 0, 3);
        auto *disabled = new PrimaryPushButton(fluentIcon(FluentIcon::Accept), QStringLiteral("禁用"), &gallery);
        disabled->setEnabled(false);
        grid->addWidget(disabled, 1, 0);
        auto *link = new HyperlinkButton(&gallery);
        link->setText(QStringLiteral("帮助"));
        link->setIcon(fluentIcon(FluentIcon::Link));
        grid->addWidget(link, 1, 1);
        grid->addWidget(new ToolButton(fluentIcon(FluentIcon::Setting), &gallery), 1, 2);
        grid->addWidget(new TransparentToolButton(fluentIcon(FluentIcon::Delete), &gallery), 1, 3);
        auto *primaryTool = new PrimaryToolButton(&gallery);
        primaryTool->setIcon(fluentIcon(FluentIcon::Add));
        grid->addWidget(primaryTool, 1, 4);
        gallery.show();
        // The gallery must be exposed before saving so the buttons have real geometry.
        QVERIFY(QTest::qWaitForWindowExposed(&gallery));
        saveThemeSnapshots(&gallery, QStringLiteral("buttons"));
    }
};


QTEST_MAIN(TestButtons)
#include "tst_buttons.moc"
