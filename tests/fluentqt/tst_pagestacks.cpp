/*
 * Tests four animated page stacks: the pop-up slide, the opacity fade, the drill-in and the
 * entrance transition. Each test fills a stack with pages, switches pages through the stack's
 * overloaded setters, and checks the animation objects the stack exposes (currentAni, aniGroup,
 * opacityAnimation, snapshots) along with the order of aniStart and aniFinished. Pages added or
 * removed through the QStackedWidget base skip the stack's own bookkeeping, which tests the
 * plain-page paths. Most tests wait on aniFinished with the hang-guard timeout, so they need a
 * running event loop and a shown stack.
 */
#include "fluentqt/window/drillintransitionstackedwidget.h"
#include "fluentqt/window/entrancetransitionstackedwidget.h"
#include "fluentqt/window/opacityanistackedwidget.h"
#include "fluentqt/window/pagestackcurves.h"
#include "fluentqt/window/popupanistackedwidget.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QParallelAnimationGroup>
#include <QPauseAnimation>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

using namespace FluentQt;

namespace {

// The signals of a stack in the order they came.
template<typename Stack>
QStringList *logSignals(Stack *stack, QObject *context)
{
    // The list lives on the heap because the lambdas outlive this function. The caller may use the
    // returned pointer only while context is alive.
    auto *lines = new QStringList;
    // Both lambdas read currentIndex when the signal is emitted. A line such as "start 0"
    // therefore shows the index before the switch, and "finished 1" shows it after. Using context
    // as the receiver drops these connections when context is destroyed.
    QObject::connect(stack, &Stack::aniStart, context, [lines, stack] {
        lines->append(QStringLiteral("start %1").arg(stack->currentIndex()));
    });
    QObject::connect(stack, &Stack::aniFinished, context, [lines, stack] {
        lines->append(QStringLiteral("finished %1").arg(stack->currentIndex()));
    });
    // This fires once, when context is destroyed, and frees the list the lambdas wrote to.
    QObject::connect(context, &QObject::destroyed, [lines] { delete lines; });
    return lines;
}

// A shown pop-up stack of 400 x 300 with n sliding pages.
std::unique_ptr<PopUpAniStackedWidget> popUpStack(int pages)
{
    // The unique_ptr owns the top-level stack, so each test ends by destroying it together with
    // its pages.
    auto stack = std::make_unique<PopUpAniStackedWidget>();
    for (int i = 0; i < pages; ++i) {
        auto *page = new QWidget;
        page->setObjectName(QStringLiteral("page%1").arg(i));
        // The last argument, 76, becomes each page's recorded deltaY, as
        // popUpSlidesInFromItsOffset checks.
        stack->addWidget(page, 0, 76);
    }
    // Resizing and showing give the pages real geometry, so positions such as QPoint(0, 76) can be
    // compared.
    stack->resize(400, 300);
    stack->show();
    return stack;
}

} // namespace

// QTest runs the private slots in declaration order. Each slot with a _data suffix supplies rows
// to the test of the same name without the suffix.
class TestPageStacks : public QObject
{
    Q_OBJECT

private slots:
    void curves()
    {
        QCOMPARE(accelerateCurve().type(), QEasingCurve::BezierSpline);
        // At half progress the accelerate curve is still below 0.3 while the decelerate curve is
        // already past 0.9, so they bend in opposite directions.
        QVERIFY(accelerateCurve().valueForProgress(0.5) < 0.3);
        QVERIFY(decelerateCurve().valueForProgress(0.5) > 0.9);
        QCOMPARE(accelerateCurve().valueForProgress(1.0), 1.0);
    }

    void popUpIgnoresInvalidIndices_data()
    {
        QTest::addColumn<int>("index");
        // Three no-op cases: -1, index 3 (one past the last of three pages), and 0 (the page
        // already current).
        QTest::newRow("negative") << -1;
        QTest::newRow("past the end") << 3;
        QTest::newRow("current") << 0;
    }

    void popUpIgnoresInvalidIndices()
    {
        QFETCH(int, index);
        auto stack = popUpStack(3);
        QSignalSpy start(stack.get(), &PopUpAniStackedWidget::aniStart);
        QSignalSpy changed(stack.get(), &QStackedWidget::currentChanged);
        // For every row the call must keep index 0, emit neither aniStart nor currentChanged, and
        // create no animation.
        stack->setCurrentIndex(index);
        QCOMPARE(stack->currentIndex(), 0);
        QCOMPARE(start.count(), 0);
        QCOMPARE(changed.count(), 0);
        QVERIFY(!stack->currentAni());
    }

    void popUpSlidesInFromItsOffset()
    {
        auto stack = popUpStack(2);
        QWidget *page = stack->widget(1);
        QCOMPARE(stack->aniInfo(page)->deltaY, 76);
        QSignalSpy finished(stack.get(), &PopUpAniStackedWidget::aniFinished);
        QSignalSpy start(stack.get(), &PopUpAniStackedWidget::aniStart);
        // The second argument false picks a slide-in of the new page instead of a slide-out of the
        // old one. The third shows the page at once, and 300 is the duration in milliseconds.
        stack->setCurrentIndex(1, false, true, 300);
        // The page is current at once and travels up from 76 px below.
        QCOMPARE(stack->currentIndex(), 1);
        QCOMPARE(start.count(), 1);
        // The animation is parented to the stack and moves the page's pos from (0, deltaY) up to
        // the origin.
        QPropertyAnimation *ani = stack->currentAni();
        QVERIFY(ani);
        QCOMPARE(ani->targetObject(), page);
        QCOMPARE(ani->parent(), stack.get());
        QCOMPARE(ani->duration(), 300);
        QCOMPARE(ani->startValue().toPoint(), QPoint(0, 76));
        QCOMPARE(ani->endValue().toPoint(), QPoint(0, 0));
        // nextIndex holds the target only while the slide runs and returns to -1 once it finishes.
        QCOMPARE(stack->nextIndex(), 1);
        QVERIFY(finished.wait(VELMORIX_HANG_GUARD_MS));
        QCOMPARE(page->pos(), QPoint(0, 0));
        QCOMPARE(stack->nextIndex(), -1);
        QVERIFY(!stack->currentAni());
    }

    void popUpWithoutAnimationSwitchesSilently()
    {
        auto stack = popUpStack(2);
        stack->setAnimationEnabled(false);
        // The setter is tied to the animationEnabled Qt property, so the two must agree.
        QVERIFY(!stack->property("animationEnabled").toBool());
        QSignalSpy start(stack.get(), &PopUpAniStackedWidget::aniStart);
        QSignalSpy finished(stack.get(), &PopUpAniStackedWidget::aniFinished);
        stack->setCurrentWidget(stack->widget(1));
        QCOMPARE(stack->currentIndex(), 1);
        QCOMPARE(start.count() + finished.count(), 0);
    }

    void popUpSecondRequestCompletesTheFirst()
    {
        auto stack = popUpStack(3);
        QObject context;
        QStringList *lines = logSignals(stack.get(), &context);
        // A pop-out lasting 5000 ms keeps index 0 until its end, so the next call arrives in the
        // middle of it.
        stack->setCurrentIndex(1, true, true, 5000);
        QCOMPARE(stack->currentIndex(), 0);
        stack->setCurrentIndex(2);
        // The first slide is completed and reported at index 1 before the second starts, so a
        // pending switch is finished rather than dropped.
        QCOMPARE(*lines, (QStringList{"start 0", "finished 1", "start 2"}));
        QCOMPARE(stack->currentIndex(), 2);
    }

    void popOutShowsTheNextPageAsAsked_data()
    {
        QTest::addColumn<bool>("showDirectly");
        QTest::newRow("shown at once") << true;
        QTest::newRow("hidden until the end") << false;
    }

    void popOutShowsTheNextPageAsAsked()
    {
        QFETCH(bool, showDirectly);
        auto stack = popUpStack(2);
        QWidget *outgoing = stack->widget(0);
        QWidget *incoming = stack->widget(1);
        QSignalSpy finished(stack.get(), &PopUpAniStackedWidget::aniFinished);
        // A pop-out animates the outgoing page down to (0, deltaY) and changes the index only at
        // the end. Whether the incoming page shows early depends on showDirectly.
        stack->setCurrentIndex(1, true, showDirectly, 200);
        QCOMPARE(stack->currentAni()->targetObject(), outgoing);
        QCOMPARE(stack->currentAni()->endValue().toPoint(), QPoint(0, 76));
        QCOMPARE(stack->currentIndex(), 0);
        QCOMPARE(incoming->isVisible(), showDirectly);
        QVERIFY(finished.wait(VELMORIX_HANG_GUARD_MS));
        QCOMPARE(stack->currentIndex(), 1);
        QVERIFY(incoming->isVisible());
        // The page that slid out keeps its place; its next slide-in starts from there.
        QCOMPARE(outgoing->pos(), QPoint(0, 76));
        stack->setCurrentIndex(0, false, true, 100);
        // The slide-in starts deltaY below where the page now sits: its y of 76 plus a deltaY of
        // 76 gives 152.
        QCOMPARE(stack->currentAni()->startValue().toPoint(), QPoint(0, 152));
        QVERIFY(finished.wait(VELMORIX_HANG_GUARD_MS));
        QCOMPARE(outgoing->pos(), QPoint(0, 0));
    }

    void removingTheSlidingPageStopsSilently()
    {
        auto stack = popUpStack(3);
        QSignalSpy finished(stack.get(), &PopUpAniStackedWidget::aniFinished);
        QWidget *page = stack->widget(2);
        // The 5000 ms duration keeps the slide running while its page is removed.
        stack->setCurrentIndex(2, false, true, 5000);
        // Removing the animated page stops the slide without aniFinished, clears nextIndex and
        // drops that page's record, leaving two of the three.
        stack->removeWidget(page);
        QVERIFY(!stack->currentAni());
        QCOMPARE(stack->nextIndex(), -1);
        QCOMPARE(stack->aniInfoCount(), 2);
        QCOMPARE(finished.count(), 0);
        QCOMPARE(stack->indexOf(page), -1);
        // removeWidget gives the page up, and the test deletes it.
        delete page;
    }

    void removingAnEarlierPageMovesThePendingTarget()
    {
        auto stack = popUpStack(3);
        // The pop-out aims at the last page, "page2", and runs for 400 ms.
        stack->setCurrentIndex(2, true, true, 400);
        QCOMPARE(stack->nextIndex(), 2);
        QWidget *middle = stack->widget(1);
        // Removing the page before the target shifts the pending index from 2 to 1, so the slide
        // still ends on "page2".
        stack->removeWidget(middle);
        delete middle;
        QCOMPARE(stack->nextIndex(), 1);
        QSignalSpy finished(stack.get(), &PopUpAniStackedWidget::aniFinished);
        QVERIFY(finished.wait(VELMORIX_HANG_GUARD_MS));
        QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("page2"));
    }

    void plainPagesSwitchAtOnceAndLoseTheirRecords()
    {
        auto stack = popUpStack(2);
        auto *plain = new QWidget;
        // The base addWidget skips the stack's record, so this page has no aniInfo and switching
        // to it runs no animation.
        const int index = stack->QStackedWidget::addWidget(plain);
        QVERIFY(!stack->aniInfo(plain));
        QSignalSpy start(stack.get(), &PopUpAniStackedWidget::aniStart);
        stack->setCurrentIndex(index);
        QCOMPARE(stack->currentIndex(), index);
        QCOMPARE(start.count(), 0);

        // A page removed or deleted behind the stack's back takes its record with it.
        QWidget *first = stack->widget(0);
        // The base removeWidget skips the override, yet the record count drops from 2 to 1, so a
        // record follows its page out of the stack.
        stack->QStackedWidget::removeWidget(first);
        QCOMPARE(stack->aniInfoCount(), 1);
        // After the removal widget(0) is "page1". Deleting it takes the last record and leaves
        // only the plain page in the stack.
        delete stack->widget(0);
        QCOMPARE(stack->aniInfoCount(), 0);
        delete first;
        stack->setCurrentIndex(0);
        QCOMPARE(stack->currentWidget(), plain);
    }

    void slideEndKeepsAPageChosenMeanwhile()
    {
        auto stack = popUpStack(3);
        QSignalSpy finished(stack.get(), &PopUpAniStackedWidget::aniFinished);
        stack->setCurrentIndex(1, false, true, 200);
        // Other code switches the stack directly while the slide runs (as going back does).
        QStackedWidget *plain = stack.get();
        // This call goes through the QStackedWidget pointer and so uses the base setter. When the
        // slide ends, it must keep page 2 instead of forcing index 1.
        plain->setCurrentWidget(stack->widget(2));
        QVERIFY(finished.wait(VELMORIX_HANG_GUARD_MS));
        QCOMPARE(stack->currentIndex(), 2);

        // A pop-out would switch to index 0 at its end, but index 1, chosen while it runs, must
        // survive.
        stack->setCurrentIndex(0, true, true, 200);
        plain->setCurrentIndex(1);
        QVERIFY(finished.wait(VELMORIX_HANG_GUARD_MS));
        QCOMPARE(stack->currentIndex(), 1);
    }

    void opacityFadesForwardAtOnce()
    {
        OpacityAniStackedWidget stack;
        auto *first = new QWidget;
        auto *second = new QWidget;
        QCOMPARE(stack.addWidget(first), 0);
        // addWidget returns the page's index, and its second argument, 120, becomes the fade
        // duration. The page also receives the stack's opacity effect.
        QCOMPARE(stack.addWidget(second, 120), 1);
        QCOMPARE(second->graphicsEffect(), stack.opacityEffect(second));
        QCOMPARE(stack.opacityAnimation(second)->duration(), 120);
        stack.resize(200, 100);
        stack.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stack));

        QSignalSpy fade(stack.opacityAnimation(second), &QAbstractAnimation::finished);
        // Going forward, the index changes at once. The new page fades in over the old one, which
        // stays visible until the fade ends and is then hidden.
        stack.setCurrentIndex(1);
        QCOMPARE(stack.currentIndex(), 1);
        QCOMPARE(stack.nextIndex(), 1);
        QVERIFY(stack.opacityEffect(second)->opacity() < 0.5);
        QVERIFY(first->isVisible());
        QVERIFY(fade.wait(VELMORIX_HANG_GUARD_MS));
        QCOMPARE(stack.opacityEffect(second)->opacity(), 1.0);
        // The page left under the fade is hidden again.
        QVERIFY(!first->isVisible());
    }

    void opacityFadesBackwardBeforeSwitching()
    {
        OpacityAniStackedWidget stack;
        QList<QWidget *> pages;
        for (int i = 0; i < 3; ++i) {
            pages.append(new QWidget);
            stack.addWidget(pages.last(), 80);
        }
        stack.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stack));
        QSignalSpy fadeIn(stack.opacityAnimation(pages[2]), &QAbstractAnimation::finished);
        stack.setCurrentIndex(2);
        QVERIFY(fadeIn.wait(VELMORIX_HANG_GUARD_MS));

        QSignalSpy fadeOut(stack.opacityAnimation(pages[2]), &QAbstractAnimation::finished);
        // Going to a lower index, the current page first fades out, and the index changes only
        // when that fade finishes.
        stack.setCurrentIndex(1);
        QCOMPARE(stack.currentIndex(), 2);
        QVERIFY(fadeOut.wait(VELMORIX_HANG_GUARD_MS));
        QCOMPARE(stack.currentIndex(), 1);
        // The faded page must not stay invisible for its next appearance.
        QCOMPARE(stack.opacityEffect(pages[2])->opacity(), 1.0);
        QSignalSpy fadeOutAgain(stack.opacityAnimation(pages[1]), &QAbstractAnimation::finished);
        // The same happens from index 1 to 0. After both steps the two higher pages are hidden,
        // with their opacity restored to 1.0.
        stack.setCurrentIndex(0);
        QVERIFY(fadeOutAgain.wait(VELMORIX_HANG_GUARD_MS));
        QCOMPARE(stack.opacityEffect(pages[1])->opacity(), 1.0);
        QVERIFY(!pages[1]->isVisible() && !pages[2]->isVisible());
    }

    void opacityPageWithoutEffectSwitchesAtOnce()
    {
        OpacityAniStackedWidget stack;
        stack.addWidget(new QWidget);
        auto *plain = new QWidget;
        // The base addWidget leaves this page without an effect or an animation, so switching to
        // it is immediate.
        stack.QStackedWidget::addWidget(plain);
        QVERIFY(!stack.opacityAnimation(plain));
        stack.setCurrentIndex(1);
        QCOMPARE(stack.currentWidget(), plain);
        QVERIFY(!plain->graphicsEffect());
        // Out-of-range indices 5 and -1 are ignored.
        stack.setCurrentIndex(5);
        stack.setCurrentIndex(-1);
        QCOMPARE(stack.currentIndex(), 1);
        // A removed page gives its effect back.
        QWidget *first = stack.widget(0);
        // The override removeWidget takes the page's opacity effect and animation back.
        stack.removeWidget(first);
        QVERIFY(!first->graphicsEffect());
        QVERIFY(!stack.opacityAnimation(first));
        delete first;
    }

    void drillInRectangles_data()
    {
        QTest::addColumn<double>("factor");
        QTest::addColumn<QRect>("expected");
        // Scaling keeps the centre. With a factor of 1.04, 1000x600 becomes 1040x624, x = (1000 -
        // 1040) / 2 = -20 and y = (600 - 624) / 2 = -12.
        QTest::newRow("forward outgoing") << 1.04 << QRect(-20, -12, 1040, 624);
        QTest::newRow("forward incoming") << 0.94 << QRect(30, 18, 940, 564);
        QTest::newRow("back outgoing") << 0.96 << QRect(20, 12, 960, 576);
        QTest::newRow("back incoming") << 1.06 << QRect(-30, -18, 1060, 636);
    }

    void drillInRectangles()
    {
        QFETCH(double, factor);
        QFETCH(QRect, expected);
        // scaledRect is static, so no widget is needed.
        QCOMPARE(DrillInTransitionStackedWidget::scaledRect(QRect(0, 0, 1000, 600), factor), expected);
    }

    void drillInRunsOnPictures_data()
    {
        QTest::addColumn<int>("duration");
        QTest::addColumn<bool>("isBack");
        QTest::addColumn<int>("incoming");
        QTest::addColumn<QRect>("outgoingEnd");
        QTest::addColumn<QRect>("incomingStart");
        // Durations of -1 and 0 both give the incoming animations the 333 ms default. Going back
        // swaps the factors: the outgoing picture shrinks to 0.96 and the incoming one starts at
        // 1.06.
        QTest::newRow("default length") << -1 << false << 333 << QRect(-20, -12, 1040, 624) << QRect(30, 18, 940, 564);
        QTest::newRow("zero means default") << 0 << false << 333 << QRect(-20, -12, 1040, 624)
                                            << QRect(30, 18, 940, 564);
        QTest::newRow("back") << 120 << true << 120 << QRect(20, 12, 960, 576) << QRect(-30, -18, 1060, 636);
    }

    void drillInRunsOnPictures()
    {
        QFETCH(int, duration);
        QFETCH(bool, isBack);
        QFETCH(int, incoming);
        QFETCH(QRect, outgoingEnd);
        QFETCH(QRect, incomingStart);
        DrillInTransitionStackedWidget stack;
        auto *first = new QLabel(QStringLiteral("first"));
        auto *second = new QLabel(QStringLiteral("second"));
        stack.addWidget(first);
        stack.addWidget(second);
        stack.resize(1000, 600);
        stack.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stack));
        QObject context;
        QStringList *lines = logSignals(&stack, &context);

        // The arguments are the index, the duration and isBack. During the transition the index
        // stays 0, the real page is hidden, and two snapshot pictures are animated instead.
        stack.setCurrentIndex(1, duration, isBack);
        QCOMPARE(stack.currentIndex(), 0);
        QVERIFY(!first->isVisible());
        QVERIFY(stack.currentSnapshot()->isVisible());
        QVERIFY(stack.nextSnapshot()->isVisible());
        QVERIFY(!stack.currentSnapshot()->pixmap().isNull());
        // The group holds four property animations in this order: the outgoing snapshot's
        // geometry, its opacity effect, the incoming geometry, and the incoming opacity starting
        // from 0.
        QList<QPropertyAnimation *> anis;
        for (int i = 0; i < stack.aniGroup()->animationCount(); ++i)
            anis.append(qobject_cast<QPropertyAnimation *>(stack.aniGroup()->animationAt(i)));
        // The outgoing geometry animation runs 100 ms in every row; only the incoming pair takes
        // the chosen duration.
        QCOMPARE(anis.size(), 4);
        QCOMPARE(anis[0]->propertyName(), QByteArray("geometry"));
        QCOMPARE(anis[0]->duration(), 100);
        QCOMPARE(anis[0]->endValue().toRect(), outgoingEnd);
        QCOMPARE(anis[1]->targetObject(), stack.currentSnapshot()->graphicsEffect());
        QCOMPARE(anis[2]->startValue().toRect(), incomingStart);
        QCOMPARE(anis[2]->endValue().toRect(), QRect(0, 0, 1000, 600));
        QCOMPARE(anis[2]->duration(), incoming);
        QCOMPARE(anis[3]->duration(), incoming);
        QCOMPARE(anis[3]->startValue().toDouble(), 0.0);

        QSignalSpy finished(&stack, &TransitionStackedWidget::aniFinished);
        // After the finish, the real page is shown at full size, the snapshot is hidden and the
        // group is emptied.
        QVERIFY(finished.wait(VELMORIX_HANG_GUARD_MS));
        QCOMPARE(*lines, (QStringList{"start 0", "finished 1"}));
        QVERIFY(second->isVisible());
        QCOMPARE(second->geometry(), QRect(0, 0, 1000, 600));
        QVERIFY(!stack.currentSnapshot()->isVisible());
        QCOMPARE(stack.aniGroup()->animationCount(), 0);
    }

    void entranceRisesAfterThePause()
    {
        EntranceTransitionStackedWidget stack;
        auto *first = new QWidget;
        auto *second = new QWidget;
        stack.addWidget(first);
        stack.addWidget(second);
        stack.resize(400, 300);
        stack.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stack));

        // The group holds two children. The second is a sequence of a 150 ms pause followed by a
        // 200 ms rise of the page's pos from (0, 140).
        stack.setCurrentWidget(second, 200);
        QCOMPARE(stack.aniGroup()->animationCount(), 2);
        auto *sequence = qobject_cast<QSequentialAnimationGroup *>(stack.aniGroup()->animationAt(1));
        QVERIFY(sequence);
        QCOMPARE(qobject_cast<QPauseAnimation *>(sequence->animationAt(0))->duration(), 150);
        auto *rise = qobject_cast<QPropertyAnimation *>(sequence->animationAt(1));
        QCOMPARE(rise->targetObject(), second);
        QCOMPARE(rise->duration(), 200);
        QCOMPARE(rise->startValue().toPoint(), QPoint(0, 140));
        // Until the pause ends, the page is hidden and already placed 140 px down.
        QVERIFY(!second->isVisible());
        QCOMPARE(second->geometry().topLeft(), QPoint(0, 140));
        QTRY_VERIFY_WITH_TIMEOUT(second->isVisible(), VELMORIX_HANG_GUARD_MS);
        QSignalSpy finished(&stack, &TransitionStackedWidget::aniFinished);
        QVERIFY(finished.wait(VELMORIX_HANG_GUARD_MS));
        QCOMPARE(stack.currentWidget(), second);
        QCOMPARE(second->pos(), QPoint(0, 0));

        // Going back lowers the old picture and shows the page in place.
        stack.setCurrentIndex(0, -1, true);
        // Going back, the group's third child is a sequence with only one animation, and the page
        // already sits at its full rectangle.
        QCOMPARE(stack.aniGroup()->animationCount(), 3);
        QCOMPARE(qobject_cast<QSequentialAnimationGroup *>(stack.aniGroup()->animationAt(2))->animationCount(), 1);
        QCOMPARE(first->geometry(), QRect(0, 0, 400, 300));
        QVERIFY(finished.wait(VELMORIX_HANG_GUARD_MS));
        QCOMPARE(stack.currentWidget(), first);
    }

    void transitionSwitchesAtOnceWhenItCannotAnimate()
    {
        // With a single page, switching to the current index emits no aniStart.
        EntranceTransitionStackedWidget single;
        single.addWidget(new QWidget);
        QSignalSpy start(&single, &TransitionStackedWidget::aniStart);
        single.setCurrentIndex(0);
        QCOMPARE(start.count(), 0);

        DrillInTransitionStackedWidget stack;
        stack.addWidget(new QWidget);
        stack.addWidget(new QWidget);
        // With animation off the switch is silent, and index 7, which is past the end, is ignored.
        stack.setAnimationEnabled(false);
        QSignalSpy drillStart(&stack, &TransitionStackedWidget::aniStart);
        QSignalSpy drillEnd(&stack, &TransitionStackedWidget::aniFinished);
        stack.setCurrentIndex(1);
        QCOMPARE(stack.currentIndex(), 1);
        QCOMPARE(drillStart.count() + drillEnd.count(), 0);
        stack.setCurrentIndex(7);
        QCOMPARE(stack.currentIndex(), 1);
    }

    void transitionSecondRequestCompletesTheFirst()
    {
        DrillInTransitionStackedWidget stack;
        for (int i = 0; i < 3; ++i)
            stack.addWidget(new QWidget);
        stack.resize(300, 200);
        stack.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stack));
        QObject context;
        QStringList *lines = logSignals(&stack, &context);
        // A second request during a 5000 ms transition completes the first at index 1. A new
        // transition then starts from 1 and aims at 2.
        stack.setCurrentIndex(1, 5000);
        stack.setCurrentIndex(2, 5000);
        QCOMPARE(*lines, (QStringList{"start 0", "finished 1", "start 1"}));
        QCOMPARE(stack.nextIndex(), 2);
    }
};

QTEST_MAIN(TestPageStacks)
#include "tst_pagestacks.moc"
