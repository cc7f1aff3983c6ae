/*
 * Exercises Flyout and its views: construction defaults, where exec places the flyout against a
 * target or a point and how it is kept inside the primary screen's available area, the entrance
 * animations, closing on outside presses in popup and tool mode, and the acrylic variants'
 * brushes, clipping and painting. The helpers give views of fixed size and windows at known
 * places, so each expected position is arithmetic on the 15, 8, 15, 20 layout margins. init sets
 * Light before each test, and tests that turn to Dark set Light back before ending.
 */
#include "fluentqt/extra/acrylicflyout.h"
#include "fluentqt/extra/acrylicflyoutview.h"
#include "fluentqt/extra/acrylicflyoutviewbase.h"
#include "fluentqt/extra/flyout.h"
#include "fluentqt/extra/flyoutview.h"
#include "fluentqt/foundation/acrylicbrush.h"
#include "fluentqt/foundation/fluenticon.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/imagelabel.h"
#include "fluentqt/widgets/transparenttoolbutton.h"
#include "widgetpaintcheck.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QParallelAnimationGroup>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

using namespace FluentQt;
using namespace WidgetPaintCheck;

namespace {

// screenClamp_data writes its expectations against this area, so they hold whatever the primary
// screen's size.
QRect available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// A view of a known size, so the flyout's size hint is that plus the 15, 8, 15, 20 margins.
FlyoutViewBase *fixedView(const QSize &size)
{
    auto *view = new FlyoutViewBase;
    view->setFixedSize(size);
    return view;
}

// A shown window with an 80 x 30 button whose top-left corner is at (250, 250) on the screen.
struct TargetWindow
{
    TargetWindow()
    {
        // The window at (200, 200) plus the button at (50, 50) puts the button at (250, 250) on
        // screen, which placementAgainstTarget checks before relying on it.
        window.setGeometry(200, 200, 300, 200);
        target = new QPushButton(QStringLiteral("目标"), &window);
        target->setGeometry(50, 50, 80, 30);
        window.show();
    }
    QWidget window;
    QPushButton *target = nullptr;
};

// A second top-level window a press can land on.
struct OtherWindow
{
    OtherWindow()
    {
        // Placed 120 px in from the bottom-right of the available area, clear of flyouts shown
        // near (100, 100), so a press there lands outside them.
        widget.setGeometry(available().right() - 120, available().bottom() - 120, 100, 100);
        widget.show();
    }
    void press()
    {
        // Press and release go to the native window, as a real click on another top-level window
        // would arrive.
        QTest::mousePress(widget.windowHandle(), Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseRelease(widget.windowHandle(), Qt::LeftButton, {}, QPoint(10, 10));
    }
    QWidget widget;
};

} // namespace

class TestFlyout : public QObject
{
    Q_OBJECT

private slots:
    // ThemeManager is a shared singleton; each test starts from Light whatever the one before
    // left.
    void init() { ThemeManager::instance()->setTheme(Theme::Light); }

    void construction()
    {
        Flyout bare;
        // Only these three flags are masked out and compared, so others may be set as well.
        QCOMPARE(bare.windowFlags() & (Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint),
                 Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
        QVERIFY(bare.testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(!bare.testAttribute(Qt::WA_ShowWithoutActivating));
        QCOMPARE(bare.property("fqw").toString(), QStringLiteral("Flyout"));
        QCOMPARE(bare.animationType(), FlyoutAnimationType::DropDown);
        QVERIFY(bare.popupMode());
        QVERIFY(bare.isDeleteOnClose());
        // A flyout built without a view has no layout or shadow either.
        QVERIFY(!bare.view() && !bare.hBoxLayout() && !bare.shadowEffect());
        // animationType is a property whose metatype carries the namespaced name, so it can be
        // read and written through QVariant as well as its setter.
        QCOMPARE(bare.property("animationType").value<FlyoutAnimationType>(), FlyoutAnimationType::DropDown);
        QCOMPARE(QByteArray(QMetaType::fromType<FlyoutAnimationType>().name()), QByteArray("FluentQt::FlyoutAnimationType"));
        QVERIFY(bare.setProperty("animationType", QVariant::fromValue(FlyoutAnimationType::SlideLeft)));
        QCOMPARE(bare.animationType(), FlyoutAnimationType::SlideLeft);

        auto *view = new FlyoutViewBase;
        QCOMPARE(view->property("fqw").toString(), QStringLiteral("FlyoutViewBase"));
        // false as the third argument turns off delete-on-close; the view is reparented into the
        // flyout's layout at index 0.
        Flyout hosting(view, nullptr, false);
        QCOMPARE(view->parentWidget(), &hosting);
        QVERIFY(!hosting.isDeleteOnClose());
        // With these margins a view of w x h gives a flyout size hint of (w + 30) x (h + 28).
        QCOMPARE(hosting.hBoxLayout()->contentsMargins(), QMargins(15, 8, 15, 20));
        QCOMPARE(hosting.hBoxLayout()->spacing(), 0);
        QCOMPARE(hosting.hBoxLayout()->indexOf(view), 0);
        // The drop shadow is installed on the view, not on the flyout.
        QCOMPARE(view->graphicsEffect(), hosting.shadowEffect());
        QCOMPARE(hosting.shadowEffect()->blurRadius(), 35.0);
        QCOMPARE(hosting.shadowEffect()->offset(), QPointF(0, 8));

        AcrylicFlyout acrylic;
        QCOMPARE(acrylic.property("fqw").toString(), QStringLiteral("AcrylicFlyout"));
        QCOMPARE(styleSourceOf(&acrylic), StyleSource(StyleSourceId::Flyout));
        AcrylicFlyoutViewBase acrylicBase;
        AcrylicFlyoutView acrylicView;
        QCOMPARE(acrylicBase.property("fqw").toString(), QStringLiteral("AcrylicFlyoutViewBase"));
        QCOMPARE(acrylicView.property("fqw").toString(), QStringLiteral("AcrylicFlyoutView"));
        // Both acrylic views start with the same brush settings.
        for (AcrylicBrush *brush : {acrylicBase.acrylicBrush(), acrylicView.acrylicBrush()}) {
            QCOMPARE(brush->blurRadius(), 30);
            QCOMPARE(brush->tintColor(), QColor(242, 242, 242, 150));
            QCOMPARE(brush->luminosityColor(), QColor(255, 255, 255, 10));
            QCOMPARE(brush->noiseOpacity(), 0.03);
        }
        acrylicView.resize(100, 60);
        // The clip path is inset 1 px on each side: 100 x 60 gives a bound of (1, 1, 98, 58).
        QCOMPARE(acrylicView.clipPath().boundingRect(), QRectF(1, 1, 98, 58));
    }

    // The shadow takes the theme of the moment the flyout is built.
    void shadowFollowsThemeAtConstruction()
    {
        Flyout light(new FlyoutViewBase);
        ThemeManager::instance()->setTheme(Theme::Dark);
        // The flyout built in Light keeps its alpha-30 shadow after the switch; only one built
        // while Dark gets alpha 80.
        QCOMPARE(light.shadowEffect()->color(), QColor(0, 0, 0, 30));
        Flyout dark(new FlyoutViewBase);
        QCOMPARE(dark.shadowEffect()->color(), QColor(0, 0, 0, 80));
        ThemeManager::instance()->setTheme(Theme::Light);
    }

    void placementAgainstTarget_data()
    {
        QTest::addColumn<FlyoutAnimationType>("type");
        QTest::addColumn<QPoint>("expected");
        // Flyout 130 x 88 (view 100 x 60); target 80 x 30 at (250, 250); y ends 4 px above the request.
        QTest::newRow("drop down: view 8 px under the target") << FlyoutAnimationType::DropDown << QPoint(225, 276);
        QTest::newRow("pull up: view flush above the target") << FlyoutAnimationType::PullUp << QPoint(225, 178);
        QTest::newRow("fade in: placed like pull up") << FlyoutAnimationType::FadeIn << QPoint(225, 178);
        // The side rows mirror each other: 128 + 130 = 258 is 8 px past the target's left edge
        // 250, and 322 is 8 px before its right edge 330.
        QTest::newRow("slide left") << FlyoutAnimationType::SlideLeft << QPoint(128, 225);
        QTest::newRow("slide right") << FlyoutAnimationType::SlideRight << QPoint(322, 225);
        QTest::newRow("none") << FlyoutAnimationType::None << QPoint(225, 284);
        // A value outside the named types is placed as None.
        QTest::newRow("unknown value as none") << FlyoutAnimationType(6) << QPoint(225, 284);
    }

    void placementAgainstTarget()
    {
        QFETCH(FlyoutAnimationType, type);
        QFETCH(QPoint, expected);
        TargetWindow window;
        QVERIFY(QTest::qWaitForWindowExposed(&window.window));
        QCOMPARE(window.target->mapToGlobal(QPoint(0, 0)), QPoint(250, 250));
        QPointer<Flyout> flyout = Flyout::make(fixedView(QSize(100, 60)), window.target, &window.window, type);
        // Given a target, make shows the flyout at once.
        QVERIFY(flyout->isVisible());
        QCOMPARE(flyout->sizeHint(), QSize(130, 88));
        // Polled because the entrance animates position and opacity towards these values.
        QTRY_COMPARE(flyout->pos(), expected);
        QTRY_COMPARE(flyout->windowOpacity(), 1.0);
        flyout->close();
        // make's flyout deletes itself on close, which the QPointer observes.
        QTRY_VERIFY(flyout.isNull());
    }

    // Each entrance starts 8 px off its end point, transparent, and reaches the end opaque.
    void entranceMoves_data()
    {
        QTest::addColumn<FlyoutAnimationType>("type");
        QTest::addColumn<QPoint>("startOffset");
        QTest::newRow("drop down") << FlyoutAnimationType::DropDown << QPoint(0, -8);
        QTest::newRow("pull up") << FlyoutAnimationType::PullUp << QPoint(0, 8);
        QTest::newRow("slide left") << FlyoutAnimationType::SlideLeft << QPoint(8, 0);
        QTest::newRow("slide right") << FlyoutAnimationType::SlideRight << QPoint(-8, 0);
        QTest::newRow("fade in") << FlyoutAnimationType::FadeIn << QPoint(0, 0);
    }

    void entranceMoves()
    {
        QFETCH(FlyoutAnimationType, type);
        QFETCH(QPoint, startOffset);
        Flyout flyout(fixedView(QSize(100, 60)), nullptr, false);
        // The end point is the requested one lifted 4 px.
        const QPoint end(300, 296);
        flyout.exec(QPoint(300, 300), type);
        QCOMPARE(flyout.animationType(), type);
        // Read straight after exec, so exec must apply the start position and zero opacity before
        // returning.
        QCOMPARE(flyout.pos(), end + startOffset);
        QCOMPARE(flyout.windowOpacity(), 0.0);
        QTRY_COMPARE(flyout.windowOpacity(), 1.0);
        QCOMPARE(flyout.pos(), end);
        flyout.close();
    }

    void screenClamp_data()
    {
        QTest::addColumn<QSize>("viewSize");
        QTest::addColumn<QPoint>("request");
        QTest::addColumn<QPoint>("expected");
        const QRect a = available();
        QTest::newRow("inside: 4 px higher") << QSize(100, 60) << QPoint(a.left() + 50, a.top() + 100)
                                             << QPoint(a.left() + 50, a.top() + 96);
        // A 270 px view makes the flyout 300 wide, which would pass the right edge, so x becomes
        // right - 300 - 5 while y keeps the 4 px lift.
        QTest::newRow("right edge: pulled left by width + 5")
            << QSize(270, 60) << QPoint(a.right() - 20, a.top() + 100) << QPoint(a.right() - 300 - 5, a.top() + 96);
        // At the bottom y becomes bottom - 88 + 5 instead of the request minus 4.
        QTest::newRow("bottom edge: pulled up") << QSize(100, 60) << QPoint(a.left() + 50, a.bottom())
                                                << QPoint(a.left() + 50, a.bottom() - 88 + 5);
        // A request above and left of the area snaps to its top-left corner.
        QTest::newRow("above and left of the area") << QSize(100, 60) << QPoint(a.left() - 50, a.top() - 50)
                                                     << a.topLeft();
        // When the flyout is taller than the area its top is kept at the area's top and x stays as
        // requested.
        QTest::newRow("taller than the area: pinned to the top")
            << QSize(100, a.height() + 50) << QPoint(a.left() + 50, a.top() + 200) << QPoint(a.left() + 50, a.top());
    }

    void screenClamp()
    {
        QFETCH(QSize, viewSize);
        QFETCH(QPoint, request);
        QFETCH(QPoint, expected);
        Flyout flyout(fixedView(viewSize), nullptr, false);
        // None has no entrance, so the final position and full opacity hold right after exec.
        flyout.exec(request, FlyoutAnimationType::None);
        QCOMPARE(flyout.pos(), expected);
        QCOMPARE(flyout.windowOpacity(), 1.0);
        flyout.close();
    }

    void withoutTarget()
    {
        // Without a target make does not show the flyout, but it keeps the given type.
        QPointer<Flyout> made = Flyout::make(fixedView(QSize(50, 50)), nullptr, nullptr, FlyoutAnimationType::PullUp);
        QVERIFY(!made->isVisible());
        QCOMPARE(made->animationType(), FlyoutAnimationType::PullUp);
        made->move(120, 130);
        // exec with a null widget shows the flyout where it was moved, already opaque, with no
        // entrance movement.
        made->exec(static_cast<QWidget *>(nullptr));
        QVERIFY(made->isVisible());
        QCOMPARE(made->pos(), QPoint(120, 130));
        QCOMPARE(made->windowOpacity(), 1.0);
        made->close();
        QTRY_VERIFY(made.isNull());
    }

    // A kept flyout opened again and again holds one entrance at a time.
    void keptFlyoutKeepsOneAnimationManager()
    {
        TargetWindow window;
        QVERIFY(QTest::qWaitForWindowExposed(&window.window));
        Flyout flyout(fixedView(QSize(60, 40)), &window.window, false);
        const FlyoutAnimationType types[] = {FlyoutAnimationType::FadeIn, FlyoutAnimationType::DropDown,
                                             FlyoutAnimationType::FadeIn, FlyoutAnimationType::SlideLeft};
        for (const FlyoutAnimationType type : types) {
            flyout.setAnimationType(type);
            flyout.exec(window.target);
            // One animation group after each exec means an earlier entrance is replaced, not added
            // to.
            QCOMPARE(flyout.findChildren<QParallelAnimationGroup *>().size(), 1);
            flyout.close();
            QVERIFY(!flyout.isVisible());
        }
        // Across all four openings exactly two property animations exist in total.
        QCOMPARE(flyout.findChildren<QPropertyAnimation *>(QString(), Qt::FindChildrenRecursively).size(), 2);
    }

    void pressesInsideAndOutside()
    {
        OtherWindow other;
        QVERIFY(QTest::qWaitForWindowExposed(&other.widget));
        auto *view = new FlyoutView(QStringLiteral("标题"), QStringLiteral("内容"));
        auto *button = new QPushButton(QStringLiteral("确定"));
        view->addWidget(button);
        QPointer<Flyout> flyout = new Flyout(view);
        flyout->exec(QPoint(100, 100), FlyoutAnimationType::None);
        QVERIFY(QTest::qWaitForWindowExposed(flyout.data()));
        // While shown, the flyout has its application-wide event filter installed.
        QVERIFY(flyout->isAppFilterInstalled());
        QSignalSpy clicked(button, &QPushButton::clicked);
        QSignalSpy closed(flyout.data(), &Flyout::closed);

        // A click on a child inside the flyout reaches the button and leaves the flyout open.
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
        QVERIFY(flyout->isVisible());

        // A press on another window closes it once; built with delete-on-close on, it is then
        // deleted.
        other.press();
        QCOMPARE(closed.count(), 1);
        QTRY_VERIFY(flyout.isNull());
    }

    // A tool-mode flyout has no Qt popup handling; its own filter closes it on an outside press.
    void toolModeClosesThroughItsFilter()
    {
        OtherWindow other;
        QVERIFY(QTest::qWaitForWindowExposed(&other.widget));
        Flyout flyout(fixedView(QSize(60, 40)), nullptr, false);
        flyout.setPopupMode(false);
        flyout.exec(QPoint(100, 100), FlyoutAnimationType::None);
        QSignalSpy closed(&flyout, &Flyout::closed);
        // The press goes straight to the widget with no release, and the flyout is hidden before
        // mousePress returns.
        QTest::mousePress(&other.widget, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!flyout.isVisible());
        QCOMPARE(closed.count(), 1);
        // Closing removes the filter; the next exec installs it again.
        QVERIFY(!flyout.isAppFilterInstalled());
        // Kept: shown again with exec.
        flyout.exec(QPoint(100, 100), FlyoutAnimationType::None);
        QVERIFY(flyout.isVisible());
        QVERIFY(flyout.isAppFilterInstalled());
        flyout.close();
    }

    void popupModeSwitch()
    {
        Flyout flyout(fixedView(QSize(60, 40)), nullptr, false);
        flyout.exec(QPoint(100, 100), FlyoutAnimationType::None);
        QVERIFY(flyout.isVisible());
        QSignalSpy closed(&flyout, &Flyout::closed);
        // Switching while shown keeps the flyout visible and emits no closed; as a tool window it
        // shows without taking activation.
        flyout.setPopupMode(false);
        QVERIFY(flyout.isVisible());
        QCOMPARE(flyout.windowType(), Qt::Tool);
        QVERIFY(flyout.testAttribute(Qt::WA_ShowWithoutActivating));
        QVERIFY(flyout.testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(!flyout.property("popupMode").toBool());
        flyout.setPopupMode(true);
        QCOMPARE(flyout.windowType(), Qt::Popup);
        QVERIFY(!flyout.testAttribute(Qt::WA_ShowWithoutActivating));
        QVERIFY(flyout.isVisible());
        QCOMPARE(closed.count(), 0);
        flyout.close();
        // After close, changing the mode does not show it again.
        flyout.setPopupMode(false);
        QVERIFY(!flyout.isVisible());
    }

    // A view's closed() fades the flyout out over 120 ms, then it closes and goes.
    void viewAsksForFadeOut()
    {
        // The last argument makes the close button visible.
        auto *view = new FlyoutView(QStringLiteral("标题"), QString(), QIcon(), QImage(), true);
        QPointer<Flyout> flyout = new Flyout(view);
        flyout->exec(QPoint(100, 100), FlyoutAnimationType::None);
        QSignalSpy closed(flyout.data(), &Flyout::closed);
        QVERIFY(view->closeButton()->isVisibleTo(view));
        // The click starts a fade instead of closing at once: still visible, opacity then falls,
        // and finally the flyout is deleted, emitting closed once.
        view->closeButton()->click();
        QVERIFY(flyout->isVisible());
        QTRY_VERIFY(flyout->windowOpacity() < 1.0);
        QTRY_VERIFY(flyout.isNull());
        QCOMPARE(closed.count(), 1);
    }

    void flyoutViewContent()
    {
        FlyoutView empty;
        // A default-built view has no image label or layouts, so addWidget has nowhere to put a
        // widget and leaves it unparented.
        QVERIFY(!empty.imageLabel() && !empty.viewLayout() && !empty.widgetLayout());
        QWidget stranger;
        empty.addWidget(&stranger);
        QCOMPARE(stranger.parentWidget(), nullptr);
        QCOMPARE(empty.property("fqw").toString(), QStringLiteral("FlyoutViewBase"));

        QImage image(200, 100, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        FlyoutView view(QStringLiteral("标题"), QString(), fluentIcon(FluentIcon::Info), image);
        QVERIFY(view.titleLabel()->isVisibleTo(&view));
        // Empty content hides the content label, and without the last argument the close button
        // stays hidden.
        QVERIFY(!view.contentLabel()->isVisibleTo(&view));
        QVERIFY(!view.closeButton()->isVisibleTo(&view));
        const int before = view.widgetLayout()->count();
        // A null widget is ignored and adds no spacing.
        view.addWidget(nullptr);
        QCOMPARE(view.widgetLayout()->count(), before);
        auto *extra = new QPushButton(QStringLiteral("额外"));
        view.addWidget(extra, 0, Qt::AlignRight);
        QCOMPARE(view.widgetLayout()->count(), before + 2); // the 8 px spacing, then the widget
        QCOMPARE(view.widgetLayout()->itemAt(before)->spacerItem()->sizeHint().height(), 8);
        QCOMPARE(view.widgetLayout()->itemAt(before + 1)->alignment(), Qt::AlignRight);
        view.show();
        // The image follows the width of the row under it.
        QCOMPARE(view.imageLabel()->width(), std::max(1, view.viewLayout()->sizeHint().width()));
        QCOMPARE(view.imageLabel()->height(), view.imageLabel()->width() / 2);
    }

    // The acrylic outline and tint follow the theme at every paint.
    void acrylicPaintFollowsTheme()
    {
        AcrylicFlyoutViewBase view;
        view.resize(100, 60);
        // Each pixel is read at the centre over a black backdrop.
        const QColor light = renderedPixel(&view, Qt::black, 50, 30);
        ThemeManager::instance()->setTheme(Theme::Dark);
        const QColor dark = renderedPixel(&view, Qt::black, 50, 30);
        QCOMPARE(view.acrylicBrush()->tintColor(), QColor(32, 32, 32, 200));
        // Light is restored before the comparisons, so a failing check does not leave later tests
        // in Dark.
        ThemeManager::instance()->setTheme(Theme::Light);
        QVERIFY2(qGray(light.rgb()) > 150, qPrintable(light.name()));
        QVERIFY2(qGray(dark.rgb()) < 60, qPrintable(dark.name()));
        // Outside the rounded outline nothing is painted.
        QCOMPARE(renderedPixel(&view, Qt::black, 0, 0), QColor(Qt::black));
    }

    void acrylicFlyoutGrabsItsArea()
    {
        auto *view = new AcrylicFlyoutViewBase;
        view->setFixedSize(100, 60);
        AcrylicFlyout flyout(view, nullptr, false);
        flyout.exec(QPoint(100, 100), FlyoutAnimationType::None);
        // Skips when the brush got no image from the screen.
        if (view->acrylicBrush()->image().isNull())
            QSKIP("this platform hands out no screen content");
        // Divided by the device pixel ratio, the grab matches the flyout's logical size: 100 x 60
        // plus the margins gives 130 x 88.
        QCOMPARE(view->acrylicBrush()->image().size() / view->acrylicBrush()->image().devicePixelRatio(),
                 QSize(130, 88));
        flyout.close();
    }

    void snapshots()
    {
        QImage image(240, 100, QImage::Format_ARGB32);
        image.fill(QColor(0, 120, 200));
        auto *view = new FlyoutView(QStringLiteral("Lesson 4"),
                                    QStringLiteral("A flyout shows a view next to its target."),
                                    fluentIcon(FluentIcon::Info), image, true);
        view->addWidget(new QPushButton(QStringLiteral("Action")));
        Flyout flyout(view, nullptr, false);
        flyout.exec(QPoint(100, 100), FlyoutAnimationType::None);
        saveThemeSnapshots(&flyout, QStringLiteral("flyout-view"));
        flyout.close();
        auto *acrylic = new AcrylicFlyoutView(QStringLiteral("Acrylic"), QStringLiteral("Blurred backdrop."));
        AcrylicFlyout acrylicFlyout(acrylic, nullptr, false);
        acrylicFlyout.exec(QPoint(100, 100), FlyoutAnimationType::None);
        saveThemeSnapshots(&acrylicFlyout, QStringLiteral("flyout-acrylic"));
        acrylicFlyout.close();
    }
};

QTEST_MAIN(TestFlyout)

#include "tst_flyout.moc"
