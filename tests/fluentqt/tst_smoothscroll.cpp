/*
 * Tests a wheel-smoothing delegate attached to Qt item views. Each test sends synthetic wheel
 * events to a view's viewport. WheelRecorder filters on the native scroll bars then capture the
 * angle deltas the delegate forwards. From these deltas the tests read how each engine splits one
 * notch into timed steps, which wheels pass through unsmoothed, and which are left unaccepted at a
 * scroll end. They also check how overlapping notches add up. The static step-share and rounding
 * helpers are checked directly, without a view.
 */
#include "fluentqt/widgets/smoothscrollbar.h"
#include "fluentqt/widgets/smoothscrolldelegate.h"
#include "fluentqt/widgets/smoothscrollengine.h"

#include <QListView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

using namespace FluentQt;

namespace {

// Records the wheel events that reach a native scroll bar.
class WheelRecorder : public QObject
{
public:
    // The recorder has no QObject parent, so whoever creates it must delete it. Deleting it also
    // removes the filter from the target.
    explicit WheelRecorder(QObject *target) { target->installEventFilter(this); }
    // One entry per wheel event that reaches the target, in arrival order, holding that event's
    // angleDelta.
    QList<QPoint> deltas;

    // Adds the vertical parts only. For example, recorded deltas (0,-8) and (0,-8) give -16.
    int sumY() const
    {
        int sum = 0;
        for (const QPoint &d : deltas)
            sum += d.y();
        return sum;
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Wheel)
            deltas.append(static_cast<QWheelEvent *>(event)->angleDelta());
        // Returning false lets the scroll bar still handle the wheel, so recording never changes
        // how far the view scrolls.
        return false;
    }
};

// Delivers the wheel synchronously, with an empty pixel delta, no buttons, no modifiers and no
// scroll phase. Only the angle carries the movement.
bool sendWheel(QWidget *target, QPoint angle)
{
    const QPointF pos(10.4, 10.6);
    QWheelEvent event(pos, target->mapToGlobal(pos), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
    // Tells whether the event ended up accepted after delivery. The tests read false as the wheel
    // being left for the enclosing widgets.
    return event.isAccepted();
}

QStandardItemModel *gridModel(QObject *parent, int rows, int columns)
{
    // The model is parented to the given object, so it is destroyed with the view that uses it.
    auto *model = new QStandardItemModel(rows, columns, parent);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            model->setItem(r, c, new QStandardItem(QStringLiteral("格 %1/%2").arg(r).arg(c)));
    return model;
}

// A table with room to scroll both ways, its delegate and a recorder on each native bar.
struct TableFixture
{
    QTableView table;
    SmoothScrollDelegate *delegate = nullptr;
    WheelRecorder *vertical = nullptr;
    WheelRecorder *horizontal = nullptr;

    // Passing false as the second delegate argument gives the mode in which each notch reaches the
    // native bar as a series of wheel events. Passing true instead moves the overlay bar directly
    // (see animatedDelegateMovesOverlayBar).
    TableFixture()
    {
        table.setModel(gridModel(&table, 300, 30));
        table.resize(300, 200);
        delegate = new SmoothScrollDelegate(&table, false);
        table.show();
        // The recorders go on after show(). The start values 500 and 100 put both bars away from
        // their ends, so a wheel in either direction is not treated as blocked.
        vertical = new WheelRecorder(table.verticalScrollBar());
        horizontal = new WheelRecorder(table.horizontalScrollBar());
        table.verticalScrollBar()->setValue(500);
        table.horizontalScrollBar()->setValue(100);
    }
    ~TableFixture()
    {
        // The recorders are deleted here, before the table members are destroyed, so their filters
        // come off while the bars still exist.
        delete vertical;
        delete horizontal;
    }
};

} // namespace

class TestSmoothScroll : public QObject
{
    Q_OBJECT

private slots:
    // Construction with only the view applies several settings. It turns both native bar policies
    // off and switches both axes to per-pixel scrolling. It parents the overlay bars to the view
    // and exposes the vertical bar as a property. setSmoothMode reaches both engines.
    void attaching()
    {
        QTableView table;
        auto *delegate = new SmoothScrollDelegate(&table);
        QCOMPARE(delegate->parent(), &table);
        QCOMPARE(table.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(table.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(table.verticalScrollMode(), QAbstractItemView::ScrollPerPixel);
        QCOMPARE(table.horizontalScrollMode(), QAbstractItemView::ScrollPerPixel);
        QCOMPARE(delegate->vScrollBar()->parentWidget(), &table);
        QCOMPARE(delegate->vScrollBar()->orientation(), Qt::Vertical);
        QCOMPARE(delegate->hScrollBar()->orientation(), Qt::Horizontal);
        QCOMPARE(delegate->property("vScrollBar").value<SmoothScrollBar *>(), delegate->vScrollBar());
        QCOMPARE(delegate->smoothMode(), SmoothMode::Linear);
        delegate->setSmoothMode(SmoothMode::Cosine);
        QCOMPARE(delegate->verticalEngine()->smoothMode(), SmoothMode::Cosine);
        QCOMPARE(delegate->horizontalEngine()->smoothMode(), SmoothMode::Cosine);

        // A list view keeps a horizontal native bar, squeezed to zero height.
        QListView list;
        // Only the list is passed, and the table checks above show the view becomes the delegate's
        // parent, so the list owns this delegate.
        new SmoothScrollDelegate(&list);
        QCOMPARE(list.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(list.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(list.horizontalScrollBar()->styleSheet(), QStringLiteral("QScrollBar:horizontal{height:0px;}"));
    }

    // One -120 notch becomes 24 forwarded vertical steps, and the engine works on -180 in total.
    // In Constant mode, -180/24 = -7.5, which rounds away from zero to -8, so the steps sum to
    // -192. The Linear row sums to -183.
    void notchProfile_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("linear") << int(SmoothMode::Linear)
                                << QList<int>{0,   -1,  -3,  -4,  -5, -6, -8, -9, -10, -11, -13, -14,
                                              -15, -14, -13, -11, -10, -9, -8, -6, -5,  -4,  -3,  -1};
        QTest::newRow("constant") << int(SmoothMode::Constant) << QList<int>(24, -8);
        // An out-of-range mode still runs all 24 steps, but each one carries 0.
        QTest::newRow("unknown mode consumes the notch") << 7 << QList<int>(24, 0);
    }

    void notchProfile()
    {
        QFETCH(int, mode);
        QFETCH(QList<int>, expected);
        TableFixture f;
        f.delegate->setSmoothMode(SmoothMode(mode));
        QVERIFY(sendWheel(f.table.viewport(), QPoint(0, -120)));
        QVERIFY(f.delegate->verticalEngine()->isRunning());
        // Steps are spaced 16 ms apart, so a notch takes about 24 × 16 = 384 ms to play out.
        QCOMPARE(f.delegate->verticalEngine()->frameInterval(), 16);
        QTRY_COMPARE_WITH_TIMEOUT(f.vertical->deltas.size(), 24, VELMORIX_HANG_GUARD_MS);
        QList<int> ys;
        for (const QPoint &d : f.vertical->deltas) {
            QCOMPARE(d.x(), 0);
            ys.append(d.y());
        }
        QCOMPARE(ys, expected);
        QTRY_VERIFY(!f.delegate->verticalEngine()->isRunning());
        QVERIFY(f.horizontal->deltas.isEmpty());
    }

    // stepShare takes the mode, the total, the step count and the steps left. Here the steps left
    // count down from 24 to 1, so left 24 is the first step.
    void stepShares()
    {
        // Cosine starts with two zero steps; every profile but an unknown one sums to the notch.
        QCOMPARE(roundHalfAway(SmoothScrollEngine::stepShare(SmoothMode::Cosine, -180, 24, 24)), 0);
        QCOMPARE(roundHalfAway(SmoothScrollEngine::stepShare(SmoothMode::Cosine, -180, 24, 23)), 0);
        QCOMPARE(roundHalfAway(SmoothScrollEngine::stepShare(SmoothMode::Quadratic, -180, 24, 12)), -11);
        QCOMPARE(roundHalfAway(SmoothScrollEngine::stepShare(SmoothMode::Quadratic, -180, 24, 23)), -2);
        // The shares before rounding must add back to exactly -180. Quadratic is only spot-checked
        // above.
        for (const SmoothMode mode : {SmoothMode::Constant, SmoothMode::Linear, SmoothMode::Cosine}) {
            double sum = 0;
            for (int left = 24; left >= 1; --left)
                sum += SmoothScrollEngine::stepShare(mode, -180, 24, left);
            QVERIFY2(qAbs(sum + 180) < 1e-9, qPrintable(QString::number(sum)));
        }
        // Halves go away from zero for both signs.
        QCOMPARE(roundHalfAway(-7.5), -8);
        QCOMPARE(roundHalfAway(2.5), 3);
    }

    void fineInputGoesStraightThrough()
    {
        TableFixture f;
        // A 36 delta is less than a notch, so it is forwarded once, unchanged, and no engine
        // starts.
        QVERIFY(sendWheel(f.table.viewport(), QPoint(0, 36)));
        QCOMPARE(f.vertical->deltas, QList<QPoint>{QPoint(0, 36)});
        QVERIFY(!f.delegate->verticalEngine()->isRunning());

        // With NoSmooth even a full notch is forwarded as a single unchanged event, so the
        // recorder gets exactly one more delta.
        f.delegate->setSmoothMode(SmoothMode::NoSmooth);
        QVERIFY(sendWheel(f.table.viewport(), QPoint(0, -120)));
        QCOMPARE(f.vertical->deltas.size(), 2);
        QCOMPARE(f.vertical->deltas.last(), QPoint(0, -120));
    }

    void directionChoice()
    {
        TableFixture f;
        // NoSmooth makes each wheel show up as exactly one delta, so the counts below are exact.
        f.delegate->setSmoothMode(SmoothMode::NoSmooth);
        sendWheel(f.table.viewport(), QPoint(-120, 0));
        QCOMPARE(f.horizontal->deltas.size(), 1);
        QVERIFY(f.vertical->deltas.isEmpty());
        // A diagonal wheel goes to the vertical engine only.
        sendWheel(f.table.viewport(), QPoint(-120, -120));
        QCOMPARE(f.vertical->deltas.size(), 1);
        QCOMPARE(f.horizontal->deltas.size(), 1);
    }

    void blockedWheelIsPassedOn()
    {
        QTableView table;
        table.setModel(gridModel(&table, 300, 3));
        table.resize(300, 200);
        // Installed before the delegate, so it only sees what the delegate lets through.
        WheelRecorder passedOn(table.viewport());
        auto *delegate = new SmoothScrollDelegate(&table, false);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        // The view starts at the top, so an upward wheel has nowhere to go.
        QCOMPARE(delegate->vScrollBar()->value(), 0);

        // Up at the top: left unaccepted for the enclosing widgets.
        QVERIFY(!sendWheel(table.viewport(), QPoint(0, 120)));
        // The viewport recorder saw the wheel, so the delegate let it through instead of consuming
        // it.
        QCOMPARE(passedOn.deltas.size(), 1);
        QVERIFY(!delegate->verticalEngine()->isRunning());

        // Down is consumed and smoothed.
        QVERIFY(sendWheel(table.viewport(), QPoint(0, -120)));
        // A consumed notch never reaches the viewport's later filters, so the count stays at 1.
        QCOMPARE(passedOn.deltas.size(), 1);
        QVERIFY(delegate->verticalEngine()->isRunning());
        QTRY_VERIFY(!delegate->verticalEngine()->isRunning());
        QVERIFY(table.verticalScrollBar()->value() > 0);
        // Once the engine stops, the overlay bar shows the same value as the native bar it
        // mirrors.
        QCOMPARE(delegate->vScrollBar()->value(), table.verticalScrollBar()->value());
    }

    void overlappingNotchesAddUp()
    {
        TableFixture f;
        sendWheel(f.table.viewport(), QPoint(0, -120));
        // Wait for at least 6 steps, so the second notch arrives while the first is still running.
        QTRY_VERIFY(f.vertical->deltas.size() >= 6);
        const int before = int(f.vertical->deltas.size());
        sendWheel(f.table.viewport(), QPoint(0, -120));
        QCOMPARE(f.delegate->verticalEngine()->queuedNotches(), 2);
        // The first notch ends first; the second runs its 24 steps.
        QTRY_COMPARE_WITH_TIMEOUT(f.vertical->deltas.size(), before + 24, VELMORIX_HANG_GUARD_MS);
        // Each notch moves 1.5 x 120 before the per-step rounding.
        QVERIFY2(qAbs(f.vertical->sumY() + 360) <= 15, qPrintable(QString::number(f.vertical->sumY())));
    }

    void animatedDelegateMovesOverlayBar()
    {
        QTableView table;
        table.setModel(gridModel(&table, 300, 3));
        table.resize(300, 200);
        // With true, a notch sets the overlay bar's target at once, and that bar animates the
        // view. No engine runs, and no wheel events reach the native bar.
        auto *delegate = new SmoothScrollDelegate(&table, true);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        WheelRecorder recorder(table.verticalScrollBar());
        sendWheel(table.viewport(), QPoint(0, -120));
        // The target is +120 for a -120 angle, because scrolling down raises the bar value.
        QCOMPARE(delegate->vScrollBar()->target(), 120);
        QVERIFY(!delegate->verticalEngine()->isRunning());
        QTRY_COMPARE(table.verticalScrollBar()->value(), 120);
        QVERIFY(recorder.deltas.isEmpty());
    }
};

QTEST_MAIN(TestSmoothScroll)
#include "tst_smoothscroll.moc"
