/*
 * Tests the picker column CycleListWidget, its ScrollButton and the PickerPanel pop-up built from
 * such columns. A column is made from texts and an item size. With nine or fewer texts it pads
 * four blank rows before and after them; with more it holds two copies and wraps around. The tests
 * check row counts, the current row, scroll targets on its smooth scroll bar, and key, wheel,
 * click and held-button input. Panel tests cover columns, values, confirm, cancel and reset
 * closing, placement on screen, the reveal mask and the highlighted middle band. init resets the
 * Light theme before every test.
 */
#include "fluentqt/extra/cyclelistwidget.h"
#include "fluentqt/extra/itemmaskwidget.h"
#include "fluentqt/extra/pickerpanel.h"
#include "fluentqt/extra/scrollbutton.h"
#include "fluentqt/extra/separatorwidget.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/smoothscrollbar.h"
#include "fluentqt/widgets/transparenttoolbutton.h"
#include "widgetpaintcheck.h"

#include <QFrame>
#include <QPropertyAnimation>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

using namespace FluentQt;
using namespace WidgetPaintCheck;

namespace {

QStringList numbers(int count)
{
    // Returns the texts "0" up to count - 1.
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts.append(QString::number(i));
    return texts;
}

QString currentText(const CycleListWidget &column)
{
    // A column with no current item gives an empty string.
    return column.currentItem() ? column.currentItem()->text() : QString();
}

// The scroll value that puts a row into the middle of a nine-row column.
int centredValue(int row)
{
    // Rows are 37 px high and the middle of nine is four rows below the top, so row r is centred
    // at a scroll value of (r - 4) * 37. For example, row 11 gives 259, and rows above 4 give
    // negative values.
    return (row - 4) * 37;
}

void sendKey(QWidget *widget, int key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

void sendWheel(QWidget *widget, int deltaY)
{
    // Each notch is 120 units of angle delta. The event goes to the viewport child, where
    // QAbstractScrollArea receives input.
    QWheelEvent event(QPointF(10, 10), widget->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, deltaY),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget->findChild<QWidget *>(QStringLiteral("qt_scrollarea_viewport")), &event);
}

// The hue of a thin antialiased glyph, whose pixels are never fully opaque.
QColor glyphColour(QWidget *widget)
{
    QColor ink = inkColor(renderOn(widget, Qt::transparent));
    // Alpha is forced to 255, so comparisons look only at the colour of the partly transparent
    // ink.
    ink.setAlpha(255);
    return ink;
}

PickerPanel *panelWithColumns()
{
    auto *panel = new PickerPanel;
    // Both columns have more than nine texts, so both cycle.
    panel->addColumn(numbers(24), 80);
    panel->addColumn(numbers(60), 80);
    return panel;
}

} // namespace

class TestPickerPanel : public QObject
{
    Q_OBJECT

private slots:
    // Running before every test keeps a Dark theme set by one test from reaching the next.
    void init() { ThemeManager::instance()->setTheme(Theme::Light); }
    void cleanupTestCase() { ThemeManager::instance()->setTheme(Theme::Light); }

    void rowsPerMode_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<bool>("cycle");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("current");
        // An empty list gives 8 blank rows with row 4 current. Nine texts stay in normal mode with
        // 9 + 8 rows. Ten texts exceed nine and cycle as two copies, with the current row at 10,
        // the first row of the second copy.
        QTest::newRow("empty") << 0 << false << 8 << 4;
        QTest::newRow("visible number") << 9 << false << 17 << 4;
        QTest::newRow("one more") << 10 << true << 20 << 10;
        QTest::newRow("years") << 201 << true << 402 << 201;
    }

    void rowsPerMode()
    {
        QFETCH(int, items);
        QFETCH(bool, cycle);
        QFETCH(int, rows);
        QFETCH(int, current);
        CycleListWidget column(numbers(items), QSize(80, 37));
        QCOMPARE(column.isCycle(), cycle);
        QCOMPARE(column.count(), rows);
        QCOMPARE(column.currentIndex(), current);
        // The column is 8 px wider than an item, and 333 px is nine rows of 37.
        QCOMPARE(column.size(), QSize(88, 333));
        QCOMPARE(column.property("fqw").toString(), QStringLiteral("CycleListWidget"));
        QCOMPARE(styleSourceOf(&column), int(StyleSourceId::TimePicker));
        QVERIFY(column.vScrollBar()->isForceHidden());
        for (int row = 0; row < column.count(); ++row) {
            const QListWidgetItem *item = column.item(row);
            QCOMPARE(item->sizeHint(), QSize(80, 37));
            // In normal mode rows 0 to 3 and rows from 4 + items onward are blank and disabled.
            // With nine texts these are rows 0 to 3 and 13 to 16.
            const bool blank = !cycle && (row < 4 || row >= 4 + items);
            QCOMPARE(bool(item->flags() & Qt::ItemIsEnabled), !blank);
        }
        if (cycle)
            QCOMPARE(column.verticalScrollBar()->value(), centredValue(items));
    }

    void normalModeStepsStopAtEnds()
    {
        CycleListWidget column(numbers(3), QSize(80, 37));
        column.show();
        QVERIFY(QTest::qWaitForWindowExposed(&column));
        QSignalSpy cycleSpy(&column, &CycleListWidget::cycleCurrentItemChanged);
        QSignalSpy spy(&column, qOverload<QListWidgetItem *>(&CycleListWidget::currentItemChanged));
        // At the top of normal mode, scrollUp stays on "0" but still emits both signals once.
        column.scrollUp();
        QCOMPARE(currentText(column), QStringLiteral("0"));
        QCOMPARE(cycleSpy.count(), 1);
        QCOMPARE(spy.count(), 1);
        column.scrollDown();
        column.scrollDown();
        column.scrollDown();
        QCOMPARE(currentText(column), QStringLiteral("2"));
        // Three steps down from "0" reach "2" and stop there, yet each step emits, which makes 1 +
        // 3 signals.
        QCOMPARE(spy.count(), 4);
        QCOMPARE(spy.last().at(0).value<QListWidgetItem *>(), column.currentItem());
        // Text "2" sits at row 6 behind the four blanks, so the target centres row 6.
        QCOMPARE(column.vScrollBar()->target(), centredValue(6));

        CycleListWidget empty({}, QSize(80, 37));
        // An empty column keeps the first blank row, 4, in both directions.
        empty.scrollDown();
        QCOMPARE(empty.currentIndex(), 4);
        empty.scrollUp();
        QCOMPARE(empty.currentIndex(), 4);
    }

    void cycleModeWraps()
    {
        CycleListWidget column(numbers(12), QSize(80, 37));
        column.show();
        QVERIFY(QTest::qWaitForWindowExposed(&column));
        QCOMPARE(currentText(column), QStringLiteral("0"));
        // Going up from "0" at row 12 wraps to "11" in the first copy, at row 11.
        column.scrollUp();
        QCOMPARE(currentText(column), QStringLiteral("11"));
        // One row of travel: from the row above to this one.
        QCOMPARE(column.vScrollBar()->target(), centredValue(column.currentIndex()));
        QTRY_COMPARE(column.verticalScrollBar()->value(), centredValue(11));
        column.scrollDown();
        QCOMPARE(currentText(column), QStringLiteral("0"));

        // Running down into the last rows jumps back to the first copy, keeping the texts.
        for (int i = 0; i < 7; ++i)
            column.scrollDown();
        // From "0" at row 12, seven steps would reach row 19. The column instead lands on row 7
        // with the same text.
        QCOMPARE(currentText(column), QStringLiteral("7"));
        QCOMPARE(column.currentIndex(), 7);
        QTRY_COMPARE(column.verticalScrollBar()->value(), centredValue(7));
    }

    void cycleIndexBoundToRows()
    {
        CycleListWidget column(numbers(10), QSize(80, 37));
        // Index 100 is clamped to the last row, 19 ("9"), and the next step wraps to "0". Index
        // -40 is clamped to row 0.
        column.setCurrentIndex(100);
        QVERIFY(column.currentIndex() >= 0 && column.currentIndex() < column.count());
        QVERIFY(column.currentItem());
        QCOMPARE(currentText(column), QStringLiteral("9"));
        column.scrollDown();
        QCOMPARE(currentText(column), QStringLiteral("0"));
        column.setCurrentIndex(-40);
        QVERIFY(column.currentItem());
        QCOMPARE(currentText(column), QStringLiteral("0"));
    }

    void heldButtonRepeatsFast()
    {
        CycleListWidget column(numbers(30), QSize(80, 37));
        column.show();
        QVERIFY(QTest::qWaitForWindowExposed(&column));
        sendEnter(&column);
        QVERIFY(column.downButton()->isVisible());
        // Both buttons span the full 88 px width and are 34 px high, one at the top and one at the
        // bottom of the 333 px column.
        QCOMPARE(column.downButton()->geometry(), QRect(0, 333 - 34, 88, 34));
        QCOMPARE(column.upButton()->geometry(), QRect(0, 0, 88, 34));
        QVERIFY(column.downButton()->autoRepeat());
        QCOMPARE(column.downButton()->autoRepeatDelay(), 500);
        QCOMPARE(column.downButton()->autoRepeatInterval(), 50);

        // A single click: the ordinary animation.
        QTest::mouseClick(column.downButton(), Qt::LeftButton);
        QCOMPARE(currentText(column), QStringLiteral("1"));
        // A single click scrolls with the ordinary 250 ms OutQuad animation.
        QCOMPARE(column.vScrollBar()->duration(), 250);
        QCOMPARE(column.vScrollBar()->easing(), QEasingCurve::OutQuad);

        // Held: steps every 50 ms after 500 ms, each one quick and linear. Read at each step: on
        // a busy machine a step can come late and rightly get the ordinary animation, and the
        // last step's setting is all that is left once the value has moved on.
        int fastSteps = 0;
        int mixedSteps = 0;
        // At each step, the scroll bar's settings are sorted as fast, ordinary or neither.
        connect(&column, &CycleListWidget::cycleCurrentItemChanged, &column, [&] {
            const int duration = column.vScrollBar()->duration();
            const QEasingCurve::Type easing = column.vScrollBar()->easing();
            if (duration == 100 && easing == QEasingCurve::Linear)
                ++fastSteps;
            else if (duration != 250 || easing != QEasingCurve::OutQuad)
                ++mixedSteps;
        });
        QTest::mousePress(column.downButton(), Qt::LeftButton);
        // Holds the button until at least five steps have passed and at least one of them was
        // fast.
        QTRY_VERIFY_WITH_TIMEOUT(currentText(column).toInt() >= 5 && fastSteps >= 1, VELMORIX_HANG_GUARD_MS);
        QTest::mouseRelease(column.downButton(), Qt::LeftButton);
        // No step may have used a setting other than the fast one or the ordinary one.
        QCOMPARE(mixedSteps, 0);

        sendLeave(&column);
        QVERIFY(!column.downButton()->isVisible());
    }

    void settersBound()
    {
        CycleListWidget column(numbers(5), QSize(80, 37));
        // A visible number of 0 is raised to 1. Five texts then exceed it, so the column cycles
        // and is one row high.
        column.setVisibleNumber(0);
        QCOMPARE(column.visibleNumber(), 1);
        QCOMPARE(column.isCycle(), true);
        QCOMPARE(column.height(), 37);
        // A negative duration is clamped to 0 and passed on to the scroll bar.
        column.setScrollDuration(-5);
        QCOMPARE(column.scrollDuration(), 0);
        QCOMPARE(column.vScrollBar()->duration(), 0);

        CycleListWidget other(numbers(5), QSize(80, 37));
        QListWidgetItem *first = other.item(0);
        // The same size keeps the existing items. A new size reaches every item and widens the
        // column to 100 + 8.
        other.setItemSize(QSize(80, 37));
        QCOMPARE(other.item(0), first);
        other.setItemSize(QSize(100, 40));
        QCOMPARE(other.item(0)->sizeHint(), QSize(100, 40));
        QCOMPARE(other.width(), 108);
        other.setAlignment(Qt::AlignLeft);
        // Row 5 holds the text "1". Horizontal alignment is combined with vertical centring.
        QCOMPARE(Qt::Alignment(other.item(5)->data(Qt::TextAlignmentRole).toInt()), Qt::AlignLeft | Qt::AlignVCenter);
        other.setScrollButtonRepeatEnabled(false);
        QVERIFY(!other.upButton()->autoRepeat());
    }

    void selectedItemPresets()
    {
        CycleListWidget column(numbers(5), QSize(80, 37));
        QSignalSpy spy(&column, qOverload<QListWidgetItem *>(&CycleListWidget::currentItemChanged));
        // Presetting a row emits no currentItemChanged, as the final count of 0 checks.
        column.setSelectedItem(QStringLiteral("3"));
        QCOMPARE(currentText(column), QStringLiteral("3"));
        // An unknown text and a null string leave "3" current.
        column.setSelectedItem(QStringLiteral("none"));
        column.setSelectedItem(QString());
        QCOMPARE(currentText(column), QStringLiteral("3"));
        // An empty text finds the blank rows; the current row is clamped into the items.
        column.setSelectedItem(QStringLiteral(""));
        QCOMPARE(currentText(column), QStringLiteral("0"));
        QCOMPARE(spy.count(), 0);

        CycleListWidget cycle(numbers(12), QSize(80, 37));
        // In cycle mode the text is chosen in the second copy, at row 12 + 5. The scroll value
        // jumps at once to centredValue(17), which is 481.
        cycle.setSelectedItem(QStringLiteral("5"));
        QCOMPARE(cycle.currentIndex(), 17);
        QCOMPARE(cycle.verticalScrollBar()->value(), centredValue(17));
    }

    void keysWheelAndClicks()
    {
        CycleListWidget column(numbers(12), QSize(80, 37));
        column.show();
        QVERIFY(QTest::qWaitForWindowExposed(&column));
        // Down steps one row, and two presses of Up wrap from "1" to "11". A negative wheel delta
        // steps down and a positive one steps up.
        sendKey(&column, Qt::Key_Down);
        QCOMPARE(currentText(column), QStringLiteral("1"));
        sendKey(&column, Qt::Key_Up);
        sendKey(&column, Qt::Key_Up);
        QCOMPARE(currentText(column), QStringLiteral("11"));
        sendWheel(&column, -120);
        QCOMPARE(currentText(column), QStringLiteral("0"));
        sendWheel(&column, 120);
        QCOMPARE(currentText(column), QStringLiteral("11"));
        QTRY_COMPARE(column.verticalScrollBar()->value(), centredValue(column.currentIndex()));

        // A click on the row under the middle one makes it current.
        QWidget *viewport = column.viewport();
        // y = 5 * 37 + 18 is the middle of row 5, just under the middle row. From "11" that row
        // shows "0".
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(40, 5 * 37 + 18));
        QCOMPARE(currentText(column), QStringLiteral("0"));

        // Blank rows of a short column take no clicks.
        CycleListWidget shortColumn(numbers(2), QSize(80, 37));
        shortColumn.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shortColumn));
        // y = 18 falls in row 0, a disabled blank in a two-text column, so "0" stays current.
        QTest::mouseClick(shortColumn.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 18));
        QCOMPARE(currentText(shortColumn), QStringLiteral("0"));
    }

    void scrollButtonGlyph()
    {
        // The arrow is painted rather than set as a QIcon. In the Light theme it is near (94, 94,
        // 94) within 12; in the Dark theme it is near white.
        ScrollButton button(FluentIcon::Up);
        button.resize(88, 34);
        QCOMPARE(button.property("fqw").toString(), QStringLiteral("ScrollButton"));
        QVERIFY(button.property("pickerOperation").toBool());
        QVERIFY(button.icon().isNull());
        QVERIFY(near(glyphColour(&button), QColor(94, 94, 94), 12));
        ThemeManager::instance()->setTheme(Theme::Dark);
        QVERIFY(near(glyphColour(&button), QColor(255, 255, 255), 12));
        sendMouse(&button, QEvent::MouseButtonPress, QPointF(10, 10));
        QVERIFY(button.isPressed());
        sendMouse(&button, QEvent::MouseButtonRelease, QPointF(10, 10));
        QVERIFY(!button.isPressed());
        button.setFluentIcon(FluentIcon::ChevronDown);
        QCOMPARE(button.fluentIcon(), FluentIcon::ChevronDown);
    }

    void panelBuildsColumns()
    {
        PickerPanel panel;
        // The panel is a translucent pop-up, and its view defaults to the TimePickerPanel role.
        QVERIFY(panel.windowFlags() & Qt::Popup);
        QVERIFY(panel.testAttribute(Qt::WA_TranslucentBackground));
        QCOMPARE(panel.property("fqw").toString(), QStringLiteral("PickerPanel"));
        QCOMPARE(panel.view()->property("fqw").toString(), QStringLiteral("TimePickerPanel"));
        QVERIFY(!panel.isResetEnabled());
        QCOMPARE(panel.confirmButton()->objectName(), QStringLiteral("pickerConfirmButton"));
        QCOMPARE(panel.cancelButton()->iconSize(), QSize(13, 13));
        panel.addColumn(numbers(24), 80);
        panel.addColumn(numbers(60), 100, Qt::AlignLeft);
        QCOMPARE(panel.columns().size(), 2);
        // The mask band tracks the same column list as the panel.
        QCOMPARE(panel.itemMaskWidget()->listWidgets(), panel.columns());
        QCOMPARE(panel.findChildren<SeparatorWidget *>().size(), 2); // under the columns and between them
        QCOMPARE(panel.columns().at(1)->itemSize(), QSize(100, 37));
        // Cycling columns have no current row until one is chosen.
        QCOMPARE(panel.value(), (QStringList{QString(), QString()}));

        panel.setResetEnabled(true);
        QVERIFY(panel.isResetEnabled());
        // The setter reaches each column.
        panel.setScrollButtonRepeatEnabled(false);
        QVERIFY(!panel.columns().at(0)->isScrollButtonRepeatEnabled());
        // Changing the view role switches its style source.
        panel.setViewRole(QStringLiteral("DatePickerPanel"));
        QCOMPARE(styleSourceOf(panel.view()), int(StyleSourceId::DatePicker));
    }

    void panelValues()
    {
        PickerPanel panel;
        panel.addColumn(numbers(24), 80);
        panel.addColumn(numbers(60), 80);
        // A value list whose length differs from the column count is ignored.
        panel.setValue({QStringLiteral("5")});
        QCOMPARE(panel.value(), (QStringList{QString(), QString()}));
        panel.setValue({QStringLiteral("5"), QStringLiteral("30")});
        QCOMPARE(panel.value(), (QStringList{QStringLiteral("5"), QStringLiteral("30")}));
        panel.setColumnValue(1, QStringLiteral("45"));
        // Column indices 2 and -1 are ignored, and a missing column reads as an empty string.
        panel.setColumnValue(2, QStringLiteral("1"));
        panel.setColumnValue(-1, QStringLiteral("1"));
        QCOMPARE(panel.columnValue(1), QStringLiteral("45"));
        QCOMPARE(panel.columnValue(2), QString());

        QSignalSpy changed(&panel, &PickerPanel::columnValueChanged);
        // One step on column 1 from "45" reports the column index and the new text "46".
        panel.columns().at(1)->scrollDown();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toInt(), 1);
        QCOMPARE(changed.at(0).at(1).toString(), QStringLiteral("46"));

        // New items without the current text: the last one is chosen.
        panel.setColumnItems(1, numbers(30));
        // Thirty texts lack "46", so the last one, "29", is chosen. Forty texts contain "29", so
        // it stays.
        QCOMPARE(panel.columnValue(1), QStringLiteral("29"));
        panel.setColumnItems(1, numbers(40));
        QCOMPARE(panel.columnValue(1), QStringLiteral("29"));
        // Column 5 does not exist and is ignored. An empty list leaves column 1 without a value.
        panel.setColumnItems(5, numbers(3));
        panel.setColumnItems(1, {});
        QCOMPARE(panel.columnValue(1), QString());
    }

    void confirmCancelReset()
    {
        QPointer<PickerPanel> panel = panelWithColumns();
        panel->setValue({QStringLiteral("7"), QStringLiteral("15")});
        QSignalSpy confirmed(panel.data(), &PickerPanel::confirmed);
        // Confirm emits the current values once and starts closing. The panel then deletes itself,
        // which clears the QPointer.
        panel->exec(QPoint(100, 100));
        QVERIFY(QTest::qWaitForWindowExposed(panel.data()));
        QTest::mouseClick(panel->confirmButton(), Qt::LeftButton);
        QCOMPARE(confirmed.count(), 1);
        QCOMPARE(confirmed.at(0).at(0).toStringList(), (QStringList{QStringLiteral("7"), QStringLiteral("15")}));
        QVERIFY(panel->isClosing());
        QTRY_VERIFY(panel.isNull());

        panel = panelWithColumns();
        QSignalSpy cancelConfirmed(panel.data(), &PickerPanel::confirmed);
        QSignalSpy resetted(panel.data(), &PickerPanel::resetted);
        panel->exec(QPoint(100, 100), false);
        // Cancel closes and deletes the panel without emitting confirmed or resetted.
        QTest::mouseClick(panel->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(panel.isNull());
        QCOMPARE(cancelConfirmed.count(), 0);
        QCOMPARE(resetted.count(), 0);

        panel = panelWithColumns();
        QSignalSpy reset(panel.data(), &PickerPanel::resetted);
        panel->setResetEnabled(true);
        panel->exec(QPoint(100, 100), false);
        // Reset emits resetted once and also closes the panel.
        QTest::mouseClick(panel->resetButton(), Qt::LeftButton);
        QCOMPARE(reset.count(), 1);
        QTRY_VERIFY(panel.isNull());
    }

    void execStaysOnScreen()
    {
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QScopedPointer<PickerPanel> panel(panelWithColumns());
        // Near the bottom-right corner the panel is moved so that its frame ends at the available
        // area's right() and bottom(). Above the top-left it is clamped to topLeft, and inside the
        // area it stays where asked.
        panel->exec(available.bottomRight() - QPoint(5, 5), false);
        QCOMPARE(panel->pos(), QPoint(available.right() - panel->width(), available.bottom() - panel->height()));
        panel->exec(available.topLeft() - QPoint(40, 40), false);
        QCOMPARE(panel->pos(), available.topLeft());
        panel->exec(available.topLeft() + QPoint(10, 20), false);
        QCOMPARE(panel->pos(), available.topLeft() + QPoint(10, 20));
    }

    void revealMaskOpensFromMiddle()
    {
        QScopedPointer<PickerPanel> panel(panelWithColumns());
        panel->exec(QPoint(50, 50), true);
        QVERIFY(QTest::qWaitForWindowExposed(panel.data()));
        const QMargins m(12, 8, 12, 20);
        // Full height is the 8 + 20 margins, the view's height and a further 12 px. The mask grows
        // to it and stays anchored at y = 0.
        const int fullHeight = m.top() + m.bottom() + panel->view()->height() + 12;
        QTRY_COMPARE(panel->mask().boundingRect().height(), fullHeight);
        QCOMPARE(panel->mask().boundingRect().top(), 0);
        QTRY_COMPARE(panel->windowOpacity(), 1.0);
    }

    void bandMarksMiddleRow()
    {
        QScopedPointer<PickerPanel> panel(panelWithColumns());
        panel->setValue({QStringLiteral("7"), QStringLiteral("15")});
        panel->exec(QPoint(50, 50), false);
        QVERIFY(QTest::qWaitForWindowExposed(panel.data()));
        ItemMaskWidget *band = panel->itemMaskWidget();
        // The band sits 148 px (four rows of 37) into the view, marking the middle row. It is one
        // row high and 3 px narrower than the view, and it lets mouse events through to the
        // columns.
        QCOMPARE(band->geometry(), QRect(14, 8 + 148, panel->view()->width() - 3, 37));
        QVERIFY(band->testAttribute(Qt::WA_TransparentForMouseEvents));

        QImage image = renderOn(band, Qt::transparent);
        // In the Light theme the band is filled with the accent colour, and its text has white
        // pixels along y = 18.
        QCOMPARE(image.pixelColor(8, 18).rgb(), ThemeManager::instance()->accentColor().rgb());
        int whiteText = 0;
        for (int x = 0; x < image.width(); ++x)
            whiteText += near(image.pixelColor(x, 18), Qt::white, 30) ? 1 : 0;
        QVERIFY(whiteText > 0);

        ThemeManager::instance()->setTheme(Theme::Dark);
        // In the Dark theme the second colour, (0, 0, 200), is used, and the text turns black.
        panel->setSelectedBackgroundColor(QColor(200, 0, 0), QColor(0, 0, 200));
        image = renderOn(band, Qt::transparent);
        QCOMPARE(image.pixelColor(8, 18), QColor(0, 0, 200));
        int blackText = 0;
        for (int x = 0; x < image.width(); ++x)
            blackText += near(image.pixelColor(x, 18), Qt::black, 30) ? 1 : 0;
        QVERIFY(blackText > 0);
    }

    void snapshots()
    {
        QScopedPointer<PickerPanel> panel(panelWithColumns());
        panel->setValue({QStringLiteral("9"), QStringLiteral("30")});
        panel->setResetEnabled(true);
        panel->exec(QPoint(40, 40), false);
        QVERIFY(QTest::qWaitForWindowExposed(panel.data()));
        saveThemeSnapshots(panel.data(), QStringLiteral("pickerpanel"));
    }
};

QTEST_MAIN(TestPickerPanel)
#include "tst_pickerpanel.moc"
