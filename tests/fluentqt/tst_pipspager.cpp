/*
 * Qt Test cases for the pips pager. Each test sets page counts, indices, visible counts,
 * orientation or arrow modes through the pager's setters, then checks the emitted signals, which
 * dots show inside the pip container, dot positions and sizes, and painted pixels. The numbers
 * follow from 12-pixel dots laid out from the scroll offset. A dot stands at (index − offset) ×
 * 12, and the container spans the smaller of the visible count and the page count, but never less
 * than one dot. Tests that slide wait with QTRY_COMPARE, because the offset moves through a 500 ms
 * animation.
 */
#include "fluentqt/extra/horizontalpipspager.h"
#include "fluentqt/extra/pipspager.h"
#include "fluentqt/extra/verticalpipspager.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/thememanager.h"
#include "widgetpaintcheck.h"

#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>

using namespace FluentQt;
using namespace WidgetPaintCheck;

namespace {

// Collects the indices of dots that would show inside the pip container. isVisibleTo is relative
// to the container, so this also works on a pager that was never shown.
QList<int> visibleDots(const PipsPager &pager)
{
    QList<int> shown;
    for (int i = 0; i < pager.dots().size(); ++i) {
        if (pager.dots().at(i)->isVisibleTo(pager.pipContainer()))
            shown.append(i);
    }
    return shown;
}

// Builds an inclusive list, so range(0, 4) is {0, 1, 2, 3, 4}. When last is below first, as in
// range(0, -1) for zero pages, the list is empty.
QList<int> range(int first, int last)
{
    QList<int> values;
    for (int i = first; i <= last; ++i)
        values.append(i);
    return values;
}

// Sends a synthetic enter or leave event straight to the widget, so hover state changes without
// moving the real cursor. All enter positions are (1, 1) inside the widget.
void sendEnterLeave(QWidget *widget, bool enter)
{
    if (enter) {
        QEnterEvent event(QPointF(1, 1), QPointF(1, 1), widget->mapToGlobal(QPointF(1, 1)));
        QApplication::sendEvent(widget, &event);
    } else {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(widget, &event);
    }
}

// Counts the wheel events that reach it.
class WheelCatcher : public QWidget
{
public:
    int wheels = 0;

protected:
    // Accepting stops the event here, so each wheel that reaches the catcher is counted once.
    void wheelEvent(QWheelEvent *event) override
    {
        ++wheels;
        event->accept();
    }
};

} // namespace

class TestPipsPager : public QObject
{
    Q_OBJECT

private slots:
    // Every test starts in the light theme, because dotPaint switches themes and the pixel checks
    // depend on the theme.
    void init() { ThemeManager::instance()->setTheme(Theme::Light); }

    void construction()
    {
        PipsPager pager;
        QCOMPARE(pager.orientation(), Qt::Horizontal);
        QCOMPARE(pager.pageNumber(), 0);
        QCOMPARE(pager.visibleNumber(), 5);
        QCOMPARE(pager.currentIndex(), -1);
        QCOMPARE(pager.previousButtonDisplayMode(), PipsScrollButtonDisplayMode::Never);
        QCOMPARE(pager.property("fqw").toString(), QStringLiteral("PipsPager"));
        QCOMPARE(styleSourceOf(&pager), StyleSource(StyleSourceId::PipsPager));
        // Five dots of 12 pixels plus 30 more along the main axis give 90 by 12; the vertical
        // pager below turns this into 12 by 90.
        QCOMPARE(pager.sizeHint(), QSize(5 * 12 + 30, 12));
        QCOMPARE(pager.scrollAnimation()->duration(), 500);
        QCOMPARE(pager.scrollAnimation()->easingCurve().type(), QEasingCurve::OutCubic);
        QCOMPARE(pager.previousButton()->toolTip(), QStringLiteral("Previous Page"));
        QCOMPARE(pager.nextButton()->property("displayMode").toString(), QStringLiteral("Never"));
        // A hidden arrow keeps its space, which is why the dots do not shift in the arrows test.
        QVERIFY(pager.nextButton()->sizePolicy().retainSizeWhenHidden());
        QCOMPARE(pager.property("previousButtonDisplayMode").value<PipsScrollButtonDisplayMode>(),
                 PipsScrollButtonDisplayMode::Never);

        VerticalPipsPager vertical;
        QCOMPARE(QByteArray(QMetaType::fromType<PipsScrollButtonDisplayMode>().name()),
                 QByteArray("FluentQt::PipsScrollButtonDisplayMode"));
        QCOMPARE(vertical.orientation(), Qt::Vertical);
        QCOMPARE(vertical.sizeHint(), QSize(12, 90));
        QCOMPARE(HorizontalPipsPager().orientation(), Qt::Horizontal);
    }

    void pageNumber()
    {
        PipsPager pager;
        QSignalSpy pages(&pager, &PipsPager::pageNumberChanged);
        QSignalSpy current(&pager, &PipsPager::currentIndexChanged);
        // Going from zero pages to ten moves the index from -1 to the first page, so each signal
        // fires once.
        pager.setPageNumber(10);
        QCOMPARE(pages.count(), 1);
        QCOMPARE(pages.at(0).at(0).toInt(), 10);
        QCOMPARE(current.count(), 1);
        QCOMPARE(current.at(0).at(0).toInt(), 0);
        QCOMPARE(pager.currentIndex(), 0);
        QCOMPARE(pager.dots().size(), 10);
        QCOMPARE(visibleDots(pager), range(0, 4));
        QCOMPARE(pager.pipContainer()->size(), QSize(60, 12));
        QVERIFY(pager.dots().at(0)->isChecked());
        QCOMPARE(pager.dots().at(0)->property("current").toBool(), true);
        QCOMPARE(pager.dots().at(3)->toolTip(), QStringLiteral("Page 4"));
        QCOMPARE(pager.dots().at(3)->property("pageIndex").toInt(), 3);
        // Dot 3 stands at 3 × 12 = 36 with offset 0.
        QCOMPARE(pager.dots().at(3)->pos(), QPoint(36, 0));

        // The index is kept within the new pages; an unchanged index is announced all the same.
        pager.setCurrentIndex(8);
        // With index 8 and only four pages, the index is clamped to the last page, 3.
        pager.setPageNumber(4);
        QCOMPARE(pager.currentIndex(), 3);
        pager.setPageNumber(6);
        QCOMPARE(current.last().at(0).toInt(), 3);
        // Setting the same count again emits no pageNumberChanged, so the spy holds only 10, 4 and
        // 6.
        pager.setPageNumber(6);
        QCOMPARE(pages.count(), 3);
        // A negative count is taken as zero and the index returns to -1. The container still keeps
        // one dot's length, 12 by 12.
        pager.setPageNumber(-4);
        QCOMPARE(pager.pageNumber(), 0);
        QCOMPARE(pager.currentIndex(), -1);
        QCOMPARE(pager.pipContainer()->size(), QSize(12, 12));
    }

    // The expected length is pages × 12 pixels, but at least 12 even with no pages.
    void fewerPagesThanVisible_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("length");
        QTest::newRow("three") << 3 << 36;
        QTest::newRow("one") << 1 << 12;
        QTest::newRow("none: one dot length") << 0 << 12;
    }

    void fewerPagesThanVisible()
    {
        QFETCH(int, pages);
        QFETCH(int, length);
        PipsPager pager;
        pager.setPageNumber(pages);
        QCOMPARE(visibleDots(pager), range(0, pages - 1));
        QCOMPARE(pager.pipContainer()->size(), QSize(length, 12));
        // Switching orientation swaps the container's width and height.
        pager.setOrientation(Qt::Vertical);
        QCOMPARE(pager.pipContainer()->size(), QSize(12, length));
    }

    // The window of dots slides to keep the current page near its middle.
    void windowSlides_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("offset");
        QTest::newRow("page 7: first dot 5") << 7 << 5;
        QTest::newRow("page 9: held at the end") << 9 << 5;
        QTest::newRow("page 4: centred") << 4 << 2;
        QTest::newRow("page 2: back to 0") << 2 << 0;
    }

    // The offset follows clamp(index − visible / 2, 0, pages − visible) with integer halving. From
    // index 6 it is 6 − 2 = 4. Index 7 gives 5, index 9 gives 7 clamped to 10 − 5 = 5, index 4
    // gives 2, and index 2 gives 0.
    void windowSlides()
    {
        QFETCH(int, index);
        QFETCH(int, offset);
        PipsPager pager;
        pager.setPageNumber(10);
        pager.setCurrentIndex(6);
        // Waits for the slide started by setCurrentIndex(6) to finish before the row's index is
        // set.
        QTRY_COMPARE(pager.pipScrollOffset(), 4.0);
        QSignalSpy current(&pager, &PipsPager::currentIndexChanged);
        pager.setCurrentIndex(index);
        // No row uses index 6, so every row expects exactly one change.
        QCOMPARE(current.count(), index == 6 ? 0 : 1);
        QCOMPARE(pager.currentIndex(), index);
        QVERIFY(pager.dots().at(index)->isChecked());
        // A new index starts the slide at once; the offset only reaches its target later.
        QCOMPARE(pager.scrollAnimation()->state(), QAbstractAnimation::Running);
        QTRY_COMPARE(pager.pipScrollOffset(), qreal(offset));
        QCOMPARE(visibleDots(pager), range(offset, offset + 4));
        // After the slide, the first dot of the window sits at the container's origin.
        QCOMPARE(pager.dots().at(offset)->pos(), QPoint(0, 0));
    }

    // Fewer visible dots re-centre the window at once, so the current dot stays in it.
    void visibleNumberRecentres()
    {
        // Ten pages with index 7 give offset 7 − 2 = 5 before the visible count changes.
        PipsPager pager;
        pager.setPageNumber(10);
        pager.setCurrentIndex(7);
        QTRY_COMPARE(pager.pipScrollOffset(), 5.0);
        QSignalSpy visible(&pager, &PipsPager::visibleNumberChanged);
        // Two visible dots give 7 − 1 = 6, within 0..8. The new offset is applied without
        // animation, so the current dot never falls outside the window.
        pager.setVisibleNumber(2);
        QCOMPARE(visible.count(), 1);
        QCOMPARE(pager.pipScrollOffset(), 6.0);
        QCOMPARE(pager.scrollAnimation()->state(), QAbstractAnimation::Stopped);
        QCOMPARE(visibleDots(pager), (QList<int>{6, 7}));
        // The container is 2 × 12 = 24 long and the size hint 24 + 30 = 54.
        QCOMPARE(pager.pipContainer()->size(), QSize(24, 12));
        QCOMPARE(pager.sizeHint(), QSize(54, 12));
        // Zero is raised to one visible dot. The offset becomes 7 − 0 = 7, so only the current dot
        // shows.
        pager.setVisibleNumber(0);
        QCOMPARE(pager.visibleNumber(), 1);
        QCOMPARE(visibleDots(pager), QList<int>{7});
        // With more visible dots than pages, the offset clamps to 0 and the container spans the
        // ten pages, 120 pixels, not twenty dots.
        pager.setVisibleNumber(20);
        QCOMPARE(pager.pipScrollOffset(), 0.0);
        QCOMPARE(visibleDots(pager), range(0, 9));
        QCOMPARE(pager.pipContainer()->size(), QSize(120, 12));
    }

    void clickingDots()
    {
        PipsPager pager;
        pager.setPageNumber(5);
        // The pager is shown so that mouse clicks reach the dot buttons.
        pager.show();
        QSignalSpy current(&pager, &PipsPager::currentIndexChanged);
        QTest::mouseClick(pager.dots().at(3), Qt::LeftButton);
        QCOMPARE(pager.currentIndex(), 3);
        QCOMPARE(current.count(), 1);
        // The current dot stays checked when clicked again.
        QTest::mouseClick(pager.dots().at(3), Qt::LeftButton);
        QVERIFY(pager.dots().at(3)->isChecked());
        // Clicking the current dot again emits nothing.
        QCOMPARE(current.count(), 1);
        QCOMPARE(pager.dots().at(0)->isChecked(), false);
    }

    void arrows()
    {
        PipsPager pager;
        pager.setPageNumber(3);
        pager.show();
        // Both arrows default to Never.
        QVERIFY(!pager.previousButton()->isVisible() && !pager.nextButton()->isVisible());
        // Stored so the end of the test can show the dots did not move while arrows appeared and
        // disappeared.
        const QPoint containerAt = pager.pipContainer()->pos();

        pager.setNextButtonDisplayMode(PipsScrollButtonDisplayMode::Always);
        pager.setPreviousButtonDisplayMode(PipsScrollButtonDisplayMode::Always);
        QCOMPARE(pager.nextButton()->property("displayMode").toString(), QStringLiteral("Always"));
        QVERIFY(pager.nextButton()->isVisible());
        QVERIFY(!pager.previousButton()->isVisible()); // never on the first page
        QTest::mouseClick(pager.nextButton(), Qt::LeftButton);
        QCOMPARE(pager.currentIndex(), 1);
        QVERIFY(pager.previousButton()->isVisible());
        // scrollNext moves to page 2, the last of three.
        pager.scrollNext();
        QVERIFY(!pager.nextButton()->isVisible()); // never on the last page
        QTest::mouseClick(pager.previousButton(), Qt::LeftButton);
        QCOMPARE(pager.currentIndex(), 1);
        // Hidden arrows keep their room, so the dots never shift.
        QCOMPARE(pager.pipContainer()->pos(), containerAt);

        pager.setPreviousButtonDisplayMode(PipsScrollButtonDisplayMode::OnHover);
        pager.setNextButtonDisplayMode(PipsScrollButtonDisplayMode::OnHover);
        QCOMPARE(pager.previousButton()->property("displayMode").toString(), QStringLiteral("OnHover"));
        QVERIFY(!pager.previousButton()->isVisible() && !pager.nextButton()->isVisible());
        // In OnHover mode the arrows follow the pager's hover state. The synthetic enter sets that
        // state and the leave clears it.
        sendEnterLeave(&pager, true);
        QVERIFY(pager.isHover());
        QVERIFY(pager.previousButton()->isVisible() && pager.nextButton()->isVisible());
        sendEnterLeave(&pager, false);
        QVERIFY(!pager.previousButton()->isVisible() && !pager.nextButton()->isVisible());
    }

    void orientationAndPlacement()
    {
        PipsPager pager;
        pager.setPageNumber(8);
        QSignalSpy changed(&pager, &PipsPager::orientationChanged);
        pager.setOrientation(Qt::Vertical);
        // Setting the same orientation a second time emits nothing.
        pager.setOrientation(Qt::Vertical);
        QCOMPARE(changed.count(), 1);
        // Vertical placement uses y: dot 2 stands at 2 × 12 = 24.
        QCOMPARE(pager.dots().at(2)->pos(), QPoint(0, 24));
        QCOMPARE(pager.pipContainer()->size(), QSize(12, 60));
        // The sizes swap: the container is 12 by 5 × 12 and the hint is 12 by 90.
        QCOMPARE(pager.sizeHint(), QSize(12, 90));
        // A fractional offset moves dots by a fraction: dot 2 stands at (2 − 1.5) × 12 = 6. The
        // window of shown dots starts at the rounded offset.
        pager.setPipScrollOffset(1.5);
        QCOMPARE(pager.dots().at(2)->pos(), QPoint(0, 6));
        QCOMPARE(visibleDots(pager), range(2, 6)); // qRound(1.5) is 2
    }

    void wheelGoesToTheParent()
    {
        WheelCatcher parent;
        // The parent owns the pager, so no delete is needed.
        auto *pager = new PipsPager(&parent);
        pager->setPageNumber(5);
        parent.show();
        const QPointF pos(30, 6);
        // One wheel notch down (angle delta −120) at a point inside the pager.
        QWheelEvent event(pos, pager->mapToGlobal(pos), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // As from the window system: an ignored wheel event travels on to the parent.
        QSpontaneKeyEvent::setSpontaneous(&event);
        // Delivered through notify, the path on which Qt passes an ignored spontaneous wheel event
        // on to the parent.
        qApp->notify(pager, &event);
        QCOMPARE(parent.wheels, 1);
        // The wheel did not change the pager's page.
        QCOMPARE(pager->currentIndex(), 0);
    }

    void dotPaint()
    {
        PipsPager pager;
        pager.setPageNumber(3);
        QToolButton *current = pager.dots().at(0);
        QToolButton *other = pager.dots().at(1);
        // The current dot has radius 3, the others 2: only the current one reaches (3, 6).
        QCOMPARE(renderedPixel(current, Qt::white, 6, 6), over(QColor(0, 0, 0, 114), Qt::white));
        QVERIFY(renderedPixel(current, Qt::white, 3, 6) != QColor(Qt::white));
        QCOMPARE(renderedPixel(other, Qt::white, 3, 6), QColor(Qt::white));
        ThemeManager::instance()->setTheme(Theme::Dark);
        // In the dark theme, the centre of a non-current dot is translucent white over black. The
        // theme is set back to light afterwards.
        QCOMPARE(renderedPixel(other, Qt::black, 6, 6), over(QColor(255, 255, 255, 138), Qt::black));
        ThemeManager::instance()->setTheme(Theme::Light);
    }

    void snapshots()
    {
        PipsPager pager;
        // Nine pages with index 4 give offset 4 − 2 = 2, within 0..4. The snapshot waits for that
        // offset so the window has settled.
        pager.setPageNumber(9);
        pager.setPreviousButtonDisplayMode(PipsScrollButtonDisplayMode::Always);
        pager.setNextButtonDisplayMode(PipsScrollButtonDisplayMode::Always);
        pager.setCurrentIndex(4);
        pager.show();
        QTRY_COMPARE(pager.pipScrollOffset(), 2.0);
        saveThemeSnapshots(&pager, QStringLiteral("pips-pager"));
    }
};

QTEST_MAIN(TestPipsPager)

#include "tst_pipspager.moc"
