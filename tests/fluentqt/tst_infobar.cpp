/*
 * Tests the info bar: text limits and wrapping by display width, label visibility for empty texts,
 * timed fading and closing, closing during a fade, the icon widget's colours, the per-position
 * manager registry, placement and slide or drop animations at six positions, restacking on close
 * and resize, staying clear of a frameless window's title bar, and snapshots. The fixedBar helper
 * builds a shown bar of a chosen size that does not time out, so the positions the managers
 * compute can be checked as exact numbers. Placement tests read the slideAni and dropAni
 * animations through dynamic properties and wait for bars to settle with QTRY and the hang-guard
 * timeout.
 */
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/infobar.h"
#include "fluentqt/widgets/infobariconwidget.h"
#include "fluentqt/widgets/infobarmanager.h"
#include "fluentqt/widgets/transparenttoolbutton.h"
#include "fluentqt/window/fluenttitlebar.h"
#include "fluentqt/window/fluentwidget.h"
#include "fluentqt/window/fluentwindow.h"
#include "widgetpaintcheck.h"

#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QElapsedTimer>
#include <QtTest>

#include <memory>

using namespace FluentQt;
using WidgetPaintCheck::saveSnapshot;

namespace {


// A bar of a fixed size on a parent, shown at a position; it never fades by itself.
// True once the spied animation has started running.
bool started(const QSignalSpy &stateChanges)
{
    // Each spy entry holds the arguments of one stateChanged emission; the first argument is the
    // new state.
    for (const QList<QVariant> &args : stateChanges) {
        if (args.at(0).value<QAbstractAnimation::State>() == QAbstractAnimation::Running)
            return true;
    }
    // An empty spy, or one that never saw Running, gives false.
    return false;
}

InfoBar *fixedBar(QWidget *parent, InfoBarPosition position, QSize size, int duration = -1)
{
    // Duration -1 by default, so the bar stays until closed; a closable horizontal Info bar with
    // title "T" and no content.
    auto *bar = new InfoBar(InfoBarIcon::Info, QStringLiteral("T"), QString(), Qt::Horizontal, true, duration,
                            position, parent);
    // The bar's layout would size it to its texts; the placement numbers want a given size.
    bar->layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    // For example, 300 x 50 on a 1000 x 600 parent yields the placement numbers in
    // sixPositions_data.
    bar->setFixedSize(size);
    bar->show();
    return bar;
}

QColor iconDisc(InfoBarIconWidget *widget)
{
    // grab renders the widget afresh, so each call reflects the current theme and accent.
    const QImage image = widget->grab().toImage();
    // The tests read this fixed point of the grab as the colour of the icon's disc.
    return image.pixelColor(12, 17);
}

} // namespace

class TestInfoBar : public QObject
{
    Q_OBJECT

private slots:
    // Resets the theme before each test; infoIconFollowsAccent changes the accent and does not
    // restore it.
    void init() { ThemeManager::instance()->setTheme(Theme::Light); }

    void textLimits_data()
    {
        QTest::addColumn<int>("parentWidth");
        QTest::addColumn<int>("title");
        QTest::addColumn<int>("content");
        // Limits grow with the parent width and stop at 120 from 1250 up; no parent gives 90 /
        // 100, and a 100 px parent gives 30.
        QTest::newRow("1000") << 1000 << 95 << 105;
        QTest::newRow("no parent") << -1 << 90 << 100;
        QTest::newRow("1250") << 1250 << 120 << 120;
        QTest::newRow("wider") << 4000 << 120 << 120;
        QTest::newRow("narrow") << 100 << 30 << 30;
    }

    void textLimits()
    {
        QFETCH(int, parentWidth);
        QFETCH(int, title);
        QFETCH(int, content);
        QCOMPARE(InfoBar::titleLimit(parentWidth), title);
        QCOMPARE(InfoBar::contentLimit(parentWidth), content);
    }

    void wrapsByDisplayWidth()
    {
        QWidget parent;
        parent.resize(1000, 600);
        // 200 copies of one CJK character, each counting two display columns.
        const QString title(200, QChar(0x4E2D));
        InfoBar bar(InfoBarIcon::Error, title, QStringLiteral("a\rb\nc"), Qt::Horizontal, true, -1,
                    InfoBarPosition::None, &parent);
        const QStringList lines = bar.titleLabel()->text().split(QLatin1Char('\n'));
        // At parent width 1000 the title limit is 95, so a line takes 47 wide characters (94
        // columns); four lines hold 188, and the fifth holds the remaining 12.
        QCOMPARE(lines.size(), 5);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(lines.at(i).size(), 47);
        QCOMPARE(lines.at(4).size(), 12);
        // The carriage return becomes a space, while the newline survives as a line break.
        QCOMPARE(bar.contentLabel()->text(), QStringLiteral("a b\nc"));
        QCOMPARE(bar.property("type").toString(), QStringLiteral("Error"));
        QCOMPARE(bar.property("fqw").toString(), QStringLiteral("InfoBar"));
        QCOMPARE(bar.closeButton()->property("fqw").toString(), QStringLiteral("InfoBarCloseButton"));
        QCOMPARE(bar.closeButton()->size(), QSize(36, 36));
        // Switching the theme and back must leave the close button at its 36 x 36 minimum.
        ThemeManager::instance()->setTheme(Theme::Dark);
        ThemeManager::instance()->setTheme(Theme::Light);
        QCOMPARE(bar.closeButton()->minimumSize(), QSize(36, 36));

        // The parent's resize re-fits the texts once the bar is shown.
        parent.show();
        bar.show();
        parent.resize(400, 600);
        // After the shown bar's parent shrinks to 400, the title is rewrapped, and its first line
        // holds 17 wide characters.
        QCOMPARE(bar.titleLabel()->text().split(QLatin1Char('\n')).first().size(), 17);
    }

    void emptyTextsHideLabels()
    {
        QWidget parent;
        InfoBar bar(InfoBarIcon::Success, QString(), QStringLiteral("done"), Qt::Vertical, false, -1,
                    InfoBarPosition::None, &parent);
        parent.show();
        bar.show();
        // An empty title hides its label, and passing false for closable hides the close button.
        QVERIFY(!bar.titleLabel()->isVisible());
        QVERIFY(bar.contentLabel()->isVisible());
        QVERIFY(!bar.closeButton()->isVisible());
        // With both texts empty, only the close button remains visible.
        InfoBar bare(InfoBarIcon::Info, QString(), QString(), Qt::Horizontal, true, -1, InfoBarPosition::None, &parent);
        bare.show();
        QVERIFY(!bare.titleLabel()->isVisible());
        QVERIFY(!bare.contentLabel()->isVisible());
        QVERIFY(bare.closeButton()->isVisible());
    }

    void durationFadesAndCloses()
    {
        QWidget parent;
        parent.resize(600, 400);
        parent.show();
        QPointer<InfoBar> lasting = fixedBar(&parent, InfoBarPosition::None, QSize(200, 50), -1);
        // Duration 0 makes the bar start fading right away, and then it closes and deletes itself.
        QPointer<InfoBar> bar = InfoBar::create(InfoBarIcon::Warning, QStringLiteral("t"), QStringLiteral("c"),
                                                Qt::Horizontal, true, 0, InfoBarPosition::None, &parent);
        QSignalSpy closed(bar.data(), &InfoBar::closedSignal);
        // The fade is seen by its start, not sampled: on a busy machine it may be over between samples.
        QSignalSpy fade(bar->opacityAni(), &QAbstractAnimation::stateChanged);
        // Waits for the fade to start, then for closedSignal, then for the QPointer to turn null
        // when the bar is deleted.
        QTRY_VERIFY(started(fade));
        QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, VELMORIX_HANG_GUARD_MS);
        QTRY_VERIFY_WITH_TIMEOUT(bar.isNull(), VELMORIX_HANG_GUARD_MS);
        // The bar with duration -1 on the same parent stays fully opaque, and its fade never runs.
        QVERIFY(lasting);
        QCOMPARE(lasting->opacityEffect()->opacity(), 1.0);
        QCOMPARE(lasting->opacityAni()->state(), QAbstractAnimation::Stopped);
    }

    void positiveDurationWaitsBeforeFading()
    {
        QWidget parent;
        parent.resize(600, 400);
        parent.show();
        QElapsedTimer clock;
        clock.start();
        QPointer<InfoBar> bar = InfoBar::success(QStringLiteral("DD 设备管理"), QStringLiteral("已导入"),
                                                 Qt::Horizontal, true, 300, InfoBarPosition::TopRight, &parent);
        QSignalSpy closed(bar.data(), &InfoBar::closedSignal);
        QSignalSpy fade(bar->opacityAni(), &QAbstractAnimation::stateChanged);
        // One pass of the event loop is not enough: the 300 ms wait keeps the fade stopped.
        QCoreApplication::processEvents();
        QCOMPARE(bar->opacityAni()->state(), QAbstractAnimation::Stopped);
        QTRY_VERIFY(started(fade));
        // Qt's precise timers never fire early.
        QVERIFY(clock.elapsed() >= 300);
        // The fade takes 200 ms from opacity 1 to 0.
        QCOMPARE(bar->opacityAni()->duration(), 200);
        QCOMPARE(bar->opacityAni()->startValue().toDouble(), 1.0);
        QCOMPARE(bar->opacityAni()->endValue().toDouble(), 0.0);
        QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 1, VELMORIX_HANG_GUARD_MS);
        QTRY_VERIFY_WITH_TIMEOUT(bar.isNull(), VELMORIX_HANG_GUARD_MS);
        // Once closed, the bar is gone from the TopRight manager's list for this parent.
        QVERIFY(InfoBarManager::instance(InfoBarPosition::TopRight)->infoBars(&parent).isEmpty());
    }

    void closeButtonDuringFade()
    {
        QWidget parent;
        parent.show();
        QPointer<InfoBar> bar = InfoBar::create(InfoBarIcon::Info, QStringLiteral("t"), QString(), Qt::Horizontal,
                                                true, 0, InfoBarPosition::None, &parent);
        QSignalSpy closed(bar.data(), &InfoBar::closedSignal);
        // Clicked on the first pass after the fade starts: posted events run before the animation's
        // next timer, so the click lands during the fade however slow the machine.
        bool clicked = false;
        bool fadingAtClick = false;
        connect(bar->opacityAni(), &QAbstractAnimation::stateChanged, bar.data(),
                [&](QAbstractAnimation::State state) {
                    if (state != QAbstractAnimation::Running)
                        return;
                    QMetaObject::invokeMethod(
                        bar.data(),
                        [&] {
                            fadingAtClick = bar->opacityAni()->state() == QAbstractAnimation::Running;
                            bar->closeButton()->click();
                            clicked = true;
                        },
                        Qt::QueuedConnection);
                });
        // The click happened while the fade ran, and it emitted closedSignal once.
        QTRY_VERIFY(clicked);
        QVERIFY(fadingAtClick);
        QCOMPARE(closed.count(), 1);
        QTRY_VERIFY(bar.isNull());
        // Checked again after deletion: the fade finishing does not emit a second closedSignal.
        QCOMPARE(closed.count(), 1);
    }

    void infoIconFollowsAccent()
    {
        InfoBarIconWidget icon(InfoBarIcon::Info);
        // The Info disc uses the current accent and follows a new accent set after the widget was
        // built.
        QCOMPARE(iconDisc(&icon).rgb(), ThemeManager::instance()->accentColor().rgb());
        ThemeManager::instance()->setAccentColor(QColor(200, 30, 120));
        QCOMPARE(iconDisc(&icon).rgb(), QColor(200, 30, 120).rgb());
        ThemeManager::instance()->setAccentColor(QColor(QStringLiteral("#009faa")));
        ThemeManager::instance()->setTheme(Theme::Dark);
        // In the Dark theme, accent #009faa is drawn as #29f7ff.
        QCOMPARE(iconDisc(&icon).rgb(), QColor(QStringLiteral("#29f7ff")).rgb());
        ThemeManager::instance()->setTheme(Theme::Light);

        // An out-of-range icon value is drawn in #00b7c3 and named "Info".
        InfoBarIconWidget unknown(static_cast<InfoBarIcon>(7));
        QCOMPARE(iconDisc(&unknown).rgb(), QColor(QStringLiteral("#00b7c3")).rgb());
        QCOMPARE(infoBarIconName(static_cast<InfoBarIcon>(7)), QStringLiteral("Info"));

        InfoBarIconWidget error(InfoBarIcon::Error);
        QCOMPARE(iconDisc(&error).rgb(), QColor(QStringLiteral("#C42B1C")).rgb());
        // setIcon also takes a severity, which maps to the matching icon; the out-of-range
        // severity 9 gives Info.
        error.setIcon(InfoBarSeverity::Success);
        QCOMPARE(error.icon(), InfoBarIcon::Success);
        error.setIcon(static_cast<InfoBarSeverity>(9));
        QCOMPARE(error.icon(), InfoBarIcon::Info);
        QPixmap red(16, 16);
        red.fill(Qt::red);
        error.setIcon(QIcon(red));
        // A custom QIcon replaces the disc drawing, so the sampled pixel is the icon's red.
        QCOMPARE(iconDisc(&error), QColor(Qt::red));
        error.setIcon(InfoBarIcon::Info);
        // Switching to Info keeps the custom icon, while switching to Warning clears it.
        QVERIFY(!error.customIcon().isNull());
        error.setIcon(InfoBarIcon::Warning);
        QVERIFY(error.customIcon().isNull());
    }

    void managerRegistry()
    {
        // Managers exist only for real positions: None, 9 and -1 give null.
        QVERIFY(!InfoBarManager::instance(InfoBarPosition::None));
        QVERIFY(!InfoBarManager::instance(static_cast<InfoBarPosition>(9)));
        QVERIFY(!InfoBarManager::instance(static_cast<InfoBarPosition>(-1)));
        InfoBarManager *topRight = InfoBarManager::instance(InfoBarPosition::TopRight);
        // Repeated lookups return the same instance, whose class name and spacing 16 and margin 24
        // the placement numbers rely on.
        QCOMPARE(InfoBarManager::instance(InfoBarPosition::TopRight), topRight);
        QCOMPARE(QString::fromLatin1(topRight->metaObject()->className()),
                 QStringLiteral("FluentQt::TopRightInfoBarManager"));
        QCOMPARE(topRight->spacing(), 16);
        QCOMPARE(topRight->margin(), 24);
    }

    void sixPositions_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QPoint>("first");
        QTest::addColumn<QPoint>("second");
        QTest::addColumn<QPoint>("secondStart");
        // Parent 1000 x 600, bars 300 x 50.
        QTest::newRow("Top") << 0 << QPoint(350, 24) << QPoint(350, 90) << QPoint(350, 74);
        // TopRight: x = 1000 - 300 - 24 = 676; the second bar starts at x 1000, just past the
        // right edge. TopLeft mirrors this from x -300.
        QTest::newRow("TopRight") << 1 << QPoint(676, 24) << QPoint(676, 90) << QPoint(1000, 90);
        QTest::newRow("TopLeft") << 2 << QPoint(24, 24) << QPoint(24, 90) << QPoint(-300, 90);
        // Bottom: y = 600 - 50 - 24 = 526; the second bar sits at 526 - 66 = 460 and slides up
        // from 460 + 16 = 476.
        QTest::newRow("Bottom") << 3 << QPoint(350, 526) << QPoint(350, 460) << QPoint(350, 476);
        QTest::newRow("BottomRight") << 4 << QPoint(676, 526) << QPoint(676, 460) << QPoint(1000, 460);
        QTest::newRow("BottomLeft") << 5 << QPoint(24, 526) << QPoint(24, 460) << QPoint(-300, 460);
    }

    void sixPositions()
    {
        QFETCH(int, position);
        QFETCH(QPoint, first);
        QFETCH(QPoint, second);
        QFETCH(QPoint, secondStart);
        QWidget parent;
        parent.resize(1000, 600);
        parent.show();
        InfoBar *a = fixedBar(&parent, InfoBarPosition(position), QSize(300, 50));
        InfoBar *b = fixedBar(&parent, InfoBarPosition(position), QSize(300, 50));
        // The slide animation is reached through a dynamic property holding a QPropertyAnimation
        // pointer.
        auto *slide = b->property("slideAni").value<QPropertyAnimation *>();
        QVERIFY(slide);
        QCOMPARE(slide->startValue().toPoint(), secondStart);
        QCOMPARE(slide->duration(), 200);
        QCOMPARE(slide->easingCurve().type(), QEasingCurve::OutQuad);
        QTRY_COMPARE_WITH_TIMEOUT(a->pos(), first, VELMORIX_HANG_GUARD_MS);
        QTRY_COMPARE_WITH_TIMEOUT(b->pos(), second, VELMORIX_HANG_GUARD_MS);
        // The first bar has no drop animation, while the second one has one.
        QVERIFY(!a->property("dropAni").value<QPropertyAnimation *>());
        QVERIFY(b->property("dropAni").value<QPropertyAnimation *>());
    }

    void topRightStackAndClose()
    {
        QWidget window;
        window.resize(1320, 880);
        window.show();
        InfoBarManager *manager = InfoBarManager::instance(InfoBarPosition::TopRight);
        InfoBar *first = fixedBar(&window, InfoBarPosition::TopRight, QSize(400, 52));
        auto *slide = first->property("slideAni").value<QPropertyAnimation *>();
        // x = 1320 - 400 - 24 = 896; the bar slides in from x 1320, just outside the window.
        QCOMPARE(slide->startValue().toPoint(), QPoint(1320, 24));
        QCOMPARE(slide->endValue().toPoint(), QPoint(896, 24));
        InfoBar *second = fixedBar(&window, InfoBarPosition::TopRight, QSize(400, 52));
        InfoBar *third = fixedBar(&window, InfoBarPosition::TopRight, QSize(400, 52));
        // Each bar sits 52 + 16 = 68 below the one above it: 24, 92, 160.
        QTRY_COMPARE_WITH_TIMEOUT(third->pos(), QPoint(896, 160), VELMORIX_HANG_GUARD_MS);
        QCOMPARE(second->pos(), QPoint(896, 92));

        // Showing again does not stack the bar twice.
        second->hide();
        second->show();
        // A bar hidden and shown again keeps its single entry in the list of three.
        QCOMPARE(manager->infoBars(&window).size(), 3);

        const qsizetype slides = manager->slideAnis().size();
        QPointer<InfoBar> closed = first;
        first->close();
        // Closing drops the bar from the list and its slide animation from the manager's set.
        QCOMPARE(manager->infoBars(&window), (QList<InfoBar *>{second, third}));
        QCOMPARE(manager->slideAnis().size(), slides - 1);
        auto *drop = second->property("dropAni").value<QPropertyAnimation *>();
        // The bars below drop by one slot; the second one's drop targets the freed top position,
        // and its group is already running.
        QCOMPARE(drop->endValue().toPoint(), QPoint(896, 24));
        QCOMPARE(drop->group()->state(), QAbstractAnimation::Running);
        QTRY_COMPARE_WITH_TIMEOUT(second->pos(), QPoint(896, 24), VELMORIX_HANG_GUARD_MS);
        // Read without waiting: the third bar moves in the same drop group, so it has landed at 92
        // once the second reaches 24.
        QCOMPARE(third->pos(), QPoint(896, 92));
        QTRY_VERIFY(closed.isNull());

        // A resize moves every bar at once.
        window.resize(1000, 700);
        QCOMPARE(second->pos(), QPoint(576, 24));
        QCOMPARE(third->pos(), QPoint(576, 92));
        saveSnapshot(&window, QStringLiteral("infobar-stack-light"));
    }

    // A bar at the top of a frameless window stays below its title bar: a long message over the
    // window's width must leave the window buttons visible and clickable.
    void titleBarButtonsStayFree_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("host"); // the window, or a page of it that starts under the title bar
        QTest::addColumn<bool>("fluentWindow"); // else the plain frameless widget
        QTest::newRow("Top on the window") << 0 << "window" << true;
        QTest::newRow("TopRight on the window") << 1 << "window" << true;
        QTest::newRow("TopLeft on the window") << 2 << "window" << true;
        QTest::newRow("TopRight on a page") << 1 << "page" << true;
        QTest::newRow("TopRight on a plain frameless widget") << 1 << "window" << false;
        QTest::newRow("Top on a plain frameless widget") << 0 << "window" << false;
    }

    void titleBarButtonsStayFree()
    {
        QFETCH(int, position);
        QFETCH(QString, host);
        QFETCH(bool, fluentWindow);
        std::unique_ptr<QWidget> window;
        if (fluentWindow)
            window = std::make_unique<FluentWindow>();
        else
            window = std::make_unique<FluentWidget>();
        window->resize(1320, 880);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QWidget *parent = window.get();
        // A page is a child covering the whole window, so its top lies under the title bar rather
        // than below it.
        if (host == QLatin1String("page")) {
            parent = new QWidget(window.get());
            parent->setGeometry(window->rect());
            parent->show();
        }
        QWidget *titleBar = fluentWindow ? static_cast<FluentWindow *>(window.get())->titleBar()
                                         : static_cast<FluentWidget *>(window.get())->titleBar();
        // Over the page, as the windows keep it.
        titleBar->raise();

        // 1240 px bars almost span the 1320 px window, so any bar at title-bar height would cover
        // the window buttons.
        InfoBar *first = fixedBar(parent, InfoBarPosition(position), QSize(1240, 52));
        InfoBar *second = fixedBar(parent, InfoBarPosition(position), QSize(1240, 52));
        InfoBarManager *manager = InfoBarManager::instance(InfoBarPosition(position));
        // Waits until both bars reach the positions the manager computes for them.
        QTRY_VERIFY_WITH_TIMEOUT(first->pos() == manager->infoBarPosition(first)
                                     && second->pos() == manager->infoBarPosition(second),
                                 VELMORIX_HANG_GUARD_MS);
        for (const char *name : {"MinimizeButton", "MaximizeButton", "CloseButton"}) {
            // The window buttons are found by these object names; each must exist.
            const auto *button = titleBar->findChild<QAbstractButton *>(QLatin1String(name));
            QVERIFY(button);
            const QRect buttonRect(button->mapTo(window.get(), QPoint()), button->size());
            for (InfoBar *bar : {first, second}) {
                const QRect barRect(bar->mapTo(window.get(), QPoint()), bar->size());
                QVERIFY2(!buttonRect.intersects(barRect),
                         qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 under a bar at %6,%7 %8x%9")
                                        .arg(name).arg(buttonRect.x()).arg(buttonRect.y()).arg(buttonRect.width())
                                        .arg(buttonRect.height()).arg(barRect.x()).arg(barRect.y())
                                        .arg(barRect.width()).arg(barRect.height())));
            }
            // Every point of the button reaches it, its lower half included.
            for (const QPoint &point : {buttonRect.center(), buttonRect.bottomLeft() + QPoint(2, -1),
                                        buttonRect.bottomRight() - QPoint(2, 1)})
                QCOMPARE(window->childAt(point), button);
        }
        // The bars keep their usual margin from the title bar and from each other.
        const int below = titleBar->geometry().bottom() + 1;
        QCOMPARE(first->mapTo(window.get(), QPoint()).y(), below + manager->margin());
        // The second bar follows after the bar's height, 52, plus the manager's spacing, 16.
        QCOMPARE(second->mapTo(window.get(), QPoint()).y(), first->mapTo(window.get(), QPoint()).y() + 52 + 16);
    }

    void bottomSlidesUp()
    {
        QWidget parent;
        parent.resize(800, 600);
        parent.show();
        InfoBar *bar = fixedBar(&parent, InfoBarPosition::Bottom, QSize(300, 50));
        auto *slide = bar->property("slideAni").value<QPropertyAnimation *>();
        // x = (800 - 300) / 2 = 250; the bar ends at 600 - 50 - 24 = 526 and slides up from 526 +
        // 16 = 542.
        QCOMPARE(slide->startValue().toPoint(), QPoint(250, 542));
        QTRY_COMPARE_WITH_TIMEOUT(bar->pos(), QPoint(250, 526), VELMORIX_HANG_GUARD_MS);
    }

    void noneIsNotPlaced()
    {
        QWidget parent;
        parent.resize(800, 600);
        parent.show();
        InfoBar *bar = fixedBar(&parent, InfoBarPosition::None, QSize(300, 50));
        bar->move(5, 7);
        // A bar at position None is left where it was moved on resize, and it has no slide
        // animation.
        parent.resize(900, 600);
        QCOMPARE(bar->pos(), QPoint(5, 7));
        QVERIFY(!bar->property("slideAni").isValid());
    }

    void parentlessBarIsIgnored()
    {
        QPointer<InfoBar> bar = InfoBar::create(InfoBarIcon::Info, QStringLiteral("t"), QStringLiteral("c"),
                                                Qt::Horizontal, true, -1, InfoBarPosition::TopRight, nullptr);
        // Without a parent, no slide animation is created, and close still deletes the bar.
        QVERIFY(!bar->property("slideAni").isValid());
        bar->close();
        QTRY_VERIFY(bar.isNull());
    }

    void parentDestroyedWithBars()
    {
        InfoBarManager *manager = InfoBarManager::instance(InfoBarPosition::TopLeft);
        auto *parent = new QWidget;
        parent->resize(500, 400);
        parent->show();
        fixedBar(parent, InfoBarPosition::TopLeft, QSize(100, 40));
        fixedBar(parent, InfoBarPosition::TopLeft, QSize(100, 40));
        const qsizetype slides = manager->slideAnis().size();
        // Deleting the parent removes both bars' slide animations and the parent's entry from the
        // manager.
        delete parent;
        QCOMPARE(manager->slideAnis().size(), slides - 2);
        QVERIFY(manager->infoBars(parent).isEmpty());
    }

    void snapshots()
    {
        for (Theme theme : {Theme::Light, Theme::Dark}) {
            ThemeManager::instance()->setTheme(theme);
            QWidget host;
            // The style applies by object name only to the host, so the bars keep their own
            // background.
            host.setStyleSheet(theme == Theme::Dark ? QStringLiteral("QWidget#host{background:#202020}")
                                                    : QStringLiteral("QWidget#host{background:#f3f3f3}"));
            host.setObjectName(QStringLiteral("host"));
            auto *layout = new QVBoxLayout(&host);
            // Info, Success, Warning and Error bars are stacked in both themes.
            const InfoBarIcon types[] = {InfoBarIcon::Info, InfoBarIcon::Success, InfoBarIcon::Warning, InfoBarIcon::Error};
            for (InfoBarIcon type : types) {
                auto *bar = new InfoBar(type, QStringLiteral("DD 设备管理"), QStringLiteral("已导入设备包"),
                                        Qt::Horizontal, true, -1, InfoBarPosition::None, &host);
                layout->addWidget(bar);
            }
            host.resize(520, 260);
            host.show();
            saveSnapshot(&host, theme == Theme::Dark ? QStringLiteral("infobar-dark")
                                                     : QStringLiteral("infobar-light"));
        }
    }
};

QTEST_MAIN(TestInfoBar)
#include "tst_infobar.moc"
