/*
 * Checks the placement rules of FlowLayout, AdaptiveFlowLayout and ExpandLayout by giving a host
 * fixed-size child widgets, calling setGeometry directly and comparing positions, sizes and size
 * hints. FlowLayout puts items in rows with 10 px gaps and wraps when the next one does not fit;
 * optionally it animates moves through one QPropertyAnimation per item behind a debounce timer.
 * AdaptiveFlowLayout splits the width into equal columns, and ExpandLayout stacks its widgets and
 * grows its host as they grow. Most tests zero the margins so positions are relative to the host's
 * top left.
 */
#include "fluentqt/widgets/adaptiveflowlayout.h"
#include "fluentqt/widgets/expandlayout.h"
#include "fluentqt/widgets/flowlayout.h"
#include "fluentqt/widgets/pushbutton.h"
#include "fluentqt/widgets/vboxlayout.h"
#include "widgetpaintcheck.h"

#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace FluentQt;

namespace {

// A child with a fixed size hint, as the layouts measure it.
QWidget *box(QWidget *parent, int w, int h)
{
    // A fixed size sets both minimum and maximum, so the layout item measures exactly w x h.
    auto *widget = new QWidget(parent);
    widget->setFixedSize(w, h);
    return widget;
}

} // namespace

class TestFlowLayouts : public QObject
{
    Q_OBJECT

private slots:
    void flowPlacesAndWraps_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QPoint>("third");
        QTest::addColumn<int>("height");
        // Three 100 px boxes with 10 px gaps need 100 + 10 + 100 + 10 + 100 = 320 px; at 320 the
        // third box still wraps while 321 fits it, and a wrapped second row gives a height of 30 +
        // 10 + 30 = 70.
        QTest::newRow("300") << 300 << QPoint(0, 40) << 70;
        QTest::newRow("320") << 320 << QPoint(0, 40) << 70;
        QTest::newRow("321") << 321 << QPoint(220, 0) << 30;
    }

    void flowPlacesAndWraps()
    {
        QFETCH(int, width);
        QFETCH(QPoint, third);
        QFETCH(int, height);
        QWidget host;
        auto *layout = new FlowLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        QList<QWidget *> widgets;
        for (int i = 0; i < 3; ++i) {
            widgets.append(box(&host, 100, 30));
            layout->addWidget(widgets.last());
        }
        host.resize(width, 200);
        host.show();
        QCOMPARE(layout->heightForWidth(width), height);
        layout->setGeometry(QRect(0, 0, width, 200));
        QCOMPARE(widgets.at(0)->pos(), QPoint(0, 0));
        QCOMPARE(widgets.at(1)->pos(), QPoint(110, 0));
        QCOMPARE(widgets.at(2)->pos(), third);
        // The layout asks for no extra space in either direction, and its size hint is a single
        // box.
        QCOMPARE(layout->expandingDirections(), Qt::Orientations());
        QCOMPARE(layout->sizeHint(), QSize(100, 30));
    }

    void firstItemNeverWraps()
    {
        QWidget host;
        auto *layout = new FlowLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        QWidget *wide = box(&host, 500, 20);
        QWidget *next = box(&host, 50, 20);
        layout->addWidget(wide);
        layout->addWidget(next);
        host.show();
        // The 500 px box is wider than the 200 px row yet stays on the first row, and the next box
        // wraps to y = 20 + 10 = 30.
        layout->setGeometry(QRect(0, 0, 200, 100));
        QCOMPARE(wide->pos(), QPoint(0, 0));
        QCOMPARE(next->pos(), QPoint(0, 30));
    }

    void tightLeavesHiddenOut()
    {
        QWidget host;
        auto *layout = new FlowLayout(&host, false, false);
        layout->setContentsMargins(0, 0, 0, 0);
        QWidget *a = box(&host, 100, 30);
        QWidget *b = box(&host, 100, 30);
        QWidget *c = box(&host, 100, 30);
        for (QWidget *w : {a, b, c})
            layout->addWidget(w);
        host.resize(400, 100);
        host.show();
        b->hide();
        layout->setGeometry(QRect(0, 0, 400, 100));
        // A hidden widget measures 0 x 0 but still takes its spacing.
        QCOMPARE(c->pos(), QPoint(120, 0));
        // Tight mode leaves the hidden widget out along with its gap, so c moves up to 100 + 10 =
        // 110.
        layout->setTight(true);
        layout->setGeometry(QRect(0, 0, 400, 100));
        QCOMPARE(c->pos(), QPoint(110, 0));
    }

    void animatedPassIsDebounced()
    {
        QWidget host;
        auto *layout = new FlowLayout(&host, true);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setAnimation(50);
        QWidget *a = box(&host, 100, 30);
        QWidget *b = box(&host, 100, 30);
        layout->addWidget(a);
        layout->addWidget(b);
        // Each item gets its own animation, also stored on its widget as the flowAni property.
        QCOMPARE(layout->animations().size(), 2);
        QVERIFY(b->property("flowAni").value<QPropertyAnimation *>());
        host.resize(300, 100);
        host.show();
        // Waits for the first animated pass to put b beside a at x 110.
        QTRY_COMPARE_WITH_TIMEOUT(b->geometry(), QRect(110, 0, 100, 30), VELMORIX_HANG_GUARD_MS);
        // The resizes to 290, 260, 230, 200 and 170 come faster than the debounce pause, so only
        // the last width leads to a pass.
        for (int w = 290; w > 150; w -= 30)
            host.resize(w, 100);
        // Nothing moves before the 80 ms pause; then one pass animates to the last geometry.
        QCOMPARE(layout->animations().at(1)->endValue().toRect(), QRect(110, 0, 100, 30));
        // At 170 the two boxes need 100 + 10 + 100 = 210, so b wraps to y = 30 + 10 = 40.
        QTRY_COMPARE_WITH_TIMEOUT(layout->animations().at(1)->endValue().toRect(), QRect(0, 40, 100, 30), VELMORIX_HANG_GUARD_MS);
        QTRY_COMPARE_WITH_TIMEOUT(b->geometry(), QRect(0, 40, 100, 30), VELMORIX_HANG_GUARD_MS);

        // An unchanged target does not restart anything.
        QTRY_COMPARE_WITH_TIMEOUT(layout->animations().at(0)->state(), QAbstractAnimation::Stopped, VELMORIX_HANG_GUARD_MS);
        QSignalSpy restarted(layout->animations().at(0), &QAbstractAnimation::stateChanged);
        // a keeps its target at (0, 0), so once the debounce timer has fired its animation has not
        // been restarted.
        host.resize(180, 100);
        QTRY_VERIFY_WITH_TIMEOUT(!layout->findChild<QTimer *>()->isActive(), VELMORIX_HANG_GUARD_MS);
        QCOMPARE(restarted.count(), 0);

        // takeAt removes the item's animation and clears its flowAni property; an index past the
        // end returns null.
        delete layout->takeAt(1);
        QCOMPARE(layout->animations().size(), 1);
        QVERIFY(!b->property("flowAni").value<QPropertyAnimation *>());
        QVERIFY(!layout->takeAt(5));
    }

    void animationSwitchedOnAfterwards()
    {
        QWidget host;
        auto *layout = new FlowLayout(&host);
        layout->addWidget(box(&host, 10, 10));
        layout->addWidget(box(&host, 10, 10));
        QVERIFY(layout->animations().isEmpty());
        // Turning animation on later creates animations for the existing items; turning it off and
        // on again does not duplicate them.
        layout->setAnimationEnabled(true);
        QCOMPARE(layout->animations().size(), 2);
        layout->setAnimationEnabled(false);
        layout->setAnimationEnabled(true);
        QCOMPARE(layout->animations().size(), 2);
        // A negative duration clamps to 0, and the easing curve is applied to the existing
        // animations.
        layout->setAnimation(-20, QEasingCurve::OutQuad);
        QCOMPARE(layout->animations().at(0)->duration(), 0);
        QCOMPARE(layout->animations().at(0)->easingCurve().type(), QEasingCurve::OutQuad);
    }

    void adaptiveColumns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("itemWidth");
        QTest::addColumn<QPoint>("third");
        // With zero margins and 10 px gaps, three columns of (650 - 20) / 3 = 210 put the third at
        // 2 * (210 + 10) = 440; capped at 180 it sits at 2 * (180 + 10) = 380; at 400 a single
        // full-width column stacks items at y 0, 40 and 80.
        QTest::newRow("three columns") << 650 << -1 << 210 << QPoint(440, 0);
        QTest::newRow("capped") << 650 << 180 << 180 << QPoint(380, 0);
        QTest::newRow("one column") << 400 << -1 << 400 << QPoint(0, 80);
    }

    void adaptiveColumns()
    {
        QFETCH(int, width);
        QFETCH(int, maximum);
        QFETCH(int, itemWidth);
        QFETCH(QPoint, third);
        QWidget host;
        auto *layout = new AdaptiveFlowLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setWidgetMaximumWidth(maximum);
        QList<QWidget *> widgets;
        for (int i = 0; i < 3; ++i) {
            auto *w = new QWidget(&host);
            w->setMinimumHeight(30);
            w->setMaximumWidth(1000);
            widgets.append(w);
            layout->addWidget(w);
        }
        host.show();
        layout->setGeometry(QRect(0, 0, width, 300));
        QCOMPARE(widgets.at(0)->width(), itemWidth);
        QCOMPARE(widgets.at(2)->pos(), third);
    }

    void adaptiveSetters()
    {
        AdaptiveFlowLayout layout;
        layout.setWidgetMinimumWidth(0);
        // The minimum width clamps to 1, and a maximum of 0 means no maximum, the same -1 that
        // clearWidgetMaximumWidth restores.
        QCOMPARE(layout.widgetMinimumWidth(), 1);
        layout.setWidgetMaximumWidth(0);
        QCOMPARE(layout.widgetMaximumWidth(), -1);
        layout.setWidgetMaximumWidth(300);
        layout.clearWidgetMaximumWidth();
        QCOMPARE(layout.widgetMaximumWidth(), -1);
    }

    void expandStacksAndGrowsHost()
    {
        QWidget host;
        auto *layout = new ExpandLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(2);
        auto *a = new QWidget;
        a->resize(600, 70);
        auto *b = new QWidget;
        b->resize(600, 48);
        layout->addWidget(a);
        layout->addWidget(b);
        // A widget already in the layout and a null pointer are both ignored, so the count stays
        // 2; adding also reparents the widget to the host.
        layout->addWidget(a);
        layout->addWidget(nullptr);
        QCOMPARE(layout->count(), 2);
        QCOMPARE(a->parentWidget(), &host);
        host.resize(600, 120);
        host.show();
        layout->setGeometry(QRect(0, 0, 600, 120));
        QCOMPARE(a->geometry(), QRect(0, 0, 600, 70));
        // b starts at 70 + 2 = 72, and the stack is 70 + 2 + 48 = 120 high.
        QCOMPARE(b->geometry(), QRect(0, 72, 600, 48));
        QCOMPARE(layout->heightForWidth(600), 120);
        QCOMPARE(layout->expandingDirections(), Qt::Orientations(Qt::Vertical));

        // Resizing a child grows the host to 170 + 2 + 48 = 220 with no further setGeometry call;
        // shrinking a to 100 high does not shrink the host.
        a->resize(600, 170);
        QCOMPARE(host.height(), 220);
        a->resize(500, 100);
        QCOMPARE(host.height(), 220);

        b->hide();
        // A hidden b is left out of heightForWidth along with its gap, leaving a's 100.
        QCOMPARE(layout->heightForWidth(600), 100);
        QVERIFY(!layout->itemAt(2));
        QVERIFY(!layout->takeAt(-1));
    }

    void vboxHasOwnMetaObject()
    {
        VBoxLayout layout;
        // The class name shows that VBoxLayout has its own meta-object rather than reporting its
        // base class.
        QCOMPARE(QString::fromLatin1(layout.metaObject()->className()), QStringLiteral("FluentQt::VBoxLayout"));
    }

    void snapshots()
    {
        QWidget panel;
        panel.resize(260, 160);
        auto *flow = new FlowLayout(&panel);
        for (int i = 0; i < 7; ++i)
            flow->addWidget(new PushButton(QStringLiteral("按钮 %1").arg(i + 1), &panel));
        panel.show();
        WidgetPaintCheck::saveThemeSnapshots(&panel, QStringLiteral("flowlayout"));
        QVERIFY(flow->count() == 7);
    }
};

QTEST_MAIN(TestFlowLayouts)
#include "tst_flowlayouts.moc"
