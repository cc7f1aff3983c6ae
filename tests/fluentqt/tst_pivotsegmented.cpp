/*
 * Qt Test cases for the pivot tab bar, the segmented widget and the segmented toggle tool widget,
 * whose items are all keyed by route key. Tests add items by key and drive selection by mouse
 * clicks or setCurrentItem. They then check the button group, the currentItemChanged and
 * itemClicked signals, and where the sliding indicator or selection box stands. Pixel checks
 * render onto a known ground colour and compare against the accent colour set in init, so the
 * theme and accent are reset before every test. shownWith supplies shown widgets whose layout has
 * already given the items their geometry.
 */
#include "fluentqt/foundation/fluenticon.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/window/pivot.h"
#include "fluentqt/window/pivotitem.h"
#include "fluentqt/window/segmenteditem.h"
#include "fluentqt/window/segmentedtoggletoolwidget.h"
#include "fluentqt/window/segmentedwidget.h"
#include "widgetpaintcheck.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace FluentQt;
using namespace WidgetPaintCheck;

// Registers Theme with the meta-type system so it can serve as a data column in
// segmentedBoxColours.
Q_DECLARE_METATYPE(FluentQt::Theme)

namespace {

// Collects the route keys of the layout's widgets in layout order, skipping layout items that hold
// no widget.
QStringList layoutKeys(QHBoxLayout *layout)
{
    QStringList keys;
    for (int i = 0; i < layout->count(); ++i)
        if (QWidget *w = layout->itemAt(i)->widget())
            keys.append(w->property("routeKey").toString());
    return keys;
}

// Collects the sorted keys of buttons that are checked or have isSelected set. A button with only
// one of the two gets "(half)" appended, so a mismatch between check state and selected flag fails
// the comparison.
QStringList selectedKeys(const QList<QAbstractButton *> &buttons)
{
    QStringList keys;
    for (QAbstractButton *b : buttons)
        if (b->isChecked() || b->property("isSelected").toBool())
            keys.append(b->property("routeKey").toString() + (b->isChecked() && b->property("isSelected").toBool()
                                                                  ? QString()
                                                                  : QStringLiteral("(half)")));
    keys.sort();
    return keys;
}

// Whether every pixel of the image has this colour: nothing was painted over the ground.
bool isPlain(const QImage &image, const QColor &ground)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != ground)
                return false;
    return true;
}

// A shown widget of a known size, so the layout has placed its items.
template<typename W>
std::unique_ptr<W> shownWith(const QStringList &keys, QSize size = QSize(300, 40))
{
    // Each item's text is its key in upper case.
    auto widget = std::make_unique<W>();
    for (const QString &key : keys)
        widget->addItem(key, key.toUpper());
    widget->resize(size);
    widget->show();
    // Returns null when the window is never exposed; callers QVERIFY the result and stop there.
    if (!QTest::qWaitForWindowExposed(widget.get()))
        return nullptr;
    return widget;
}

} // namespace

class TestPivotSegmented : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        ThemeManager::instance()->setTheme(Theme::Light);
        // Every indicator and selection pixel check below compares against this accent colour.
        ThemeManager::instance()->setAccentColor(QColor(0, 159, 170));
    }

    void pivotItemLooksLikeATab()
    {
        Pivot pivot;
        // addItem returns the new button; the cast confirms it is a PivotItem.
        auto *item = qobject_cast<PivotItem *>(pivot.addItem(QStringLiteral("a"), QStringLiteral("Alpha")));
        QVERIFY(item);
        QCOMPARE(item->routeKey(), QStringLiteral("a"));
        QCOMPARE(item->text(), QStringLiteral("Alpha"));
        QCOMPARE(item->parentWidget(), &pivot);
        QVERIFY(item->isCheckable());
        QVERIFY(item->isFlat());
        QCOMPARE(item->font().pixelSize(), 18);
        QCOMPARE(item->property("fqw").toString(), QStringLiteral("PivotItem"));
        QCOMPARE(item->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(pivot.property("fqw").toString(), QStringLiteral("Pivot"));
        // The single item sits in one exclusive group.
        QCOMPARE(pivot.buttonGroup()->buttons(), QList<QAbstractButton *>{item});
        QVERIFY(pivot.buttonGroup()->exclusive());
        QCOMPARE(pivot.hBoxLayout()->stretch(0), 1);
        QCOMPARE(pivot.slideAnimation()->duration(), 100);
    }

    void addingRefusesEmptyAndDuplicateKeys()
    {
        Pivot pivot;
        QSignalSpy changed(&pivot, &Pivot::currentItemChanged);
        // An empty key is refused with null and leaves the layout, the signals and the current
        // item untouched.
        QVERIFY(!pivot.addItem(QString(), QStringLiteral("nothing")));
        QCOMPARE(pivot.hBoxLayout()->count(), 0);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(pivot.currentItem(), QString());

        // The first item added becomes current, and the change is announced with its key.
        QAbstractButton *first = pivot.addItem(QStringLiteral("a"), QStringLiteral("first"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("a"));
        // A duplicate key is refused; the first item and its text stay.
        QVERIFY(!pivot.addItem(QStringLiteral("a"), QStringLiteral("second")));
        QCOMPARE(pivot.item(QStringLiteral("a")), first);
        QCOMPARE(first->text(), QStringLiteral("first"));

        // Items added later do not change the current item.
        pivot.addItem(QStringLiteral("b"), QStringLiteral("b"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(pivot.currentItem(), QStringLiteral("a"));
        QCOMPARE(pivot.hBoxLayout()->count(), 2);
    }

    void insertIndexIsClamped_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("negative goes first") << -3 << QStringList{"x", "a", "b", "c"};
        QTest::newRow("middle") << 1 << QStringList{"a", "x", "b", "c"};
        QTest::newRow("past the end appends") << 99 << QStringList{"a", "b", "c", "x"};
    }

    // Each row inserts x among a, b and c: index −3 puts it first, 1 puts it between a and b, and
    // 99 appends it.
    void insertIndexIsClamped()
    {
        QFETCH(int, index);
        QFETCH(QStringList, order);
        Pivot pivot;
        for (const char *key : {"a", "b", "c"})
            pivot.addItem(QString::fromLatin1(key), QString::fromLatin1(key));
        QVERIFY(pivot.insertItem(index, QStringLiteral("x"), QStringLiteral("x")));
        QCOMPARE(layoutKeys(pivot.hBoxLayout()), order);
    }

    void clickingSelectsAndReports()
    {
        auto pivot = shownWith<Pivot>({"a", "b", "c"});
        QVERIFY(pivot);
        QSignalSpy changed(pivot.get(), &Pivot::currentItemChanged);
        QSignalSpy clicked(pivot.get(), &Pivot::itemClicked);
        QStringList order;
        // Records the order in which the two signals arrive, to show that currentItemChanged comes
        // before itemClicked.
        connect(pivot.get(), &Pivot::currentItemChanged, this, [&] { order << QStringLiteral("changed"); });
        connect(pivot.get(), &Pivot::itemClicked, this, [&] { order << QStringLiteral("clicked"); });

        QTest::mouseClick(pivot->item(QStringLiteral("c")), Qt::LeftButton);
        QCOMPARE(pivot->currentItem(), QStringLiteral("c"));
        QCOMPARE(order, (QStringList{"changed", "clicked"}));
        QCOMPARE(clicked.at(0).at(0).toString(), QStringLiteral("c"));
        // Only c is both checked and selected; no other button is left half selected.
        QCOMPARE(selectedKeys(pivot->buttonGroup()->buttons()), QStringList{"c"});

        // The current tab again: reported, but nothing changes.
        QTest::mouseClick(pivot->item(QStringLiteral("c")), Qt::LeftButton);
        QCOMPARE(clicked.count(), 2);
        QCOMPARE(changed.count(), 1);

        // An unknown key and the already current key both emit nothing.
        pivot->setCurrentItem(QStringLiteral("missing"));
        pivot->setCurrentItem(QStringLiteral("c"));
        QCOMPARE(changed.count(), 1);
        pivot->setCurrentItem(QStringLiteral("a"));
        QCOMPARE(selectedKeys(pivot->buttonGroup()->buttons()), QStringList{"a"});
        // Programmatic selection does not emit itemClicked.
        QCOMPARE(clicked.count(), 2);
    }

    void indicatorSlidesUnderTheCurrentTab()
    {
        auto pivot = shownWith<Pivot>({"a", "b"}, QSize(300, 44));
        QVERIFY(pivot);
        QAbstractButton *b = pivot->item(QStringLiteral("b"));
        const QRect under = pivot->currentIndicatorRect();
        const QAbstractButton *a = pivot->item(QStringLiteral("a"));
        // The bar is 16 by 3, centred under its tab at the bottom edge, so with height 44 its y is
        // 44 − 3 = 41.
        QCOMPARE(under, QRect(a->x() + (a->width() - 16) / 2, 41, 16, 3));
        QCOMPARE(pivot->indicatorGeometry(), under);

        // currentIndicatorRect gives the target at once, while indicatorGeometry moves there over
        // the 100 ms slide.
        pivot->setCurrentItem(QStringLiteral("b"));
        QCOMPARE(pivot->slideAnimation()->state(), QAbstractAnimation::Running);
        const QRect target(b->x() + (b->width() - 16) / 2, 41, 16, 3);
        QCOMPARE(pivot->currentIndicatorRect(), target);
        QTRY_COMPARE_WITH_TIMEOUT(pivot->indicatorGeometry(), target, VELMORIX_HANG_GUARD_MS);

        // After the slide, the accent stands at the target centre and the old place shows the
        // white ground.
        const QImage image = renderOn(pivot.get(), Qt::white);
        QCOMPARE(image.pixelColor(target.center()), QColor(0, 159, 170));
        QCOMPARE(image.pixelColor(under.center()), QColor(Qt::white));

        // A resize puts the bar under its tab at once.
        pivot->resize(400, 50);
        QCOMPARE(pivot->indicatorGeometry(), pivot->currentIndicatorRect());
        // The new height gives 50 − 3 = 47.
        QCOMPARE(pivot->indicatorGeometry().y(), 47);
    }

    // The bar must end under the tab where the tab is when the slide ends, even when the widget
    // is laid out anew while it slides (as on a first show right after the first item).
    void resizeDuringASlideEndsUnderTheTab()
    {
        auto pivot = shownWith<Pivot>({"a", "b"}, QSize(300, 44));
        QVERIFY(pivot);
        pivot->setCurrentItem(QStringLiteral("b"));
        QCOMPARE(pivot->slideAnimation()->state(), QAbstractAnimation::Running);
        // The resize arrives while the slide toward b is still running.
        pivot->resize(400, 50);
        // No slide is left to write its old target afterwards.
        QCOMPARE(pivot->slideAnimation()->state(), QAbstractAnimation::Stopped);
        // The bar sits where the tab is after the resize, at y = 50 − 3 = 47.
        QCOMPARE(pivot->indicatorGeometry(), pivot->currentIndicatorRect());
        QCOMPARE(pivot->indicatorGeometry().y(), 47);
    }

    void nullIndicatorIsNotPainted()
    {
        auto pivot = shownWith<Pivot>({"a"});
        QVERIFY(pivot);
        const QRect bar = pivot->indicatorGeometry();
        QCOMPARE(renderOn(pivot.get(), Qt::white).pixelColor(bar.center()), QColor(0, 159, 170));
        // A zero-sized indicator is not painted, so the accent is gone from the old centre.
        pivot->setIndicatorGeometry(QRect(0, 0, 0, 0));
        QCOMPARE(renderOn(pivot.get(), Qt::white).pixelColor(bar.center()), QColor(Qt::white));
        // With no items, the target rect is zero-sized and only the ground is painted.
        Pivot empty;
        empty.resize(100, 40);
        QCOMPARE(empty.currentIndicatorRect(), QRect(0, 0, 0, 0));
        QVERIFY(isPlain(renderOn(&empty, Qt::white), Qt::white));
    }

    void deletedItemsAreSkipped()
    {
        auto pivot = shownWith<Pivot>({"a", "b", "c"});
        QVERIFY(pivot);
        // Deleting the button removes it from the key lookup and from the layout.
        delete pivot->item(QStringLiteral("b"));
        QVERIFY(!pivot->item(QStringLiteral("b")));
        QCOMPARE(pivot->hBoxLayout()->count(), 2);
        QSignalSpy changed(pivot.get(), &Pivot::currentItemChanged);
        // A key whose item was deleted is ignored like an unknown one.
        pivot->setCurrentItem(QStringLiteral("b"));
        QCOMPARE(changed.count(), 0);
        pivot->setCurrentItem(QStringLiteral("c"));
        QCOMPARE(selectedKeys(pivot->buttonGroup()->buttons()), QStringList{"c"});

        // The current tab deleted: its key is free again and the next tab added becomes current.
        delete pivot->item(QStringLiteral("c"));
        // With the current item gone, the target rect is zero-sized; the render that follows must
        // still complete.
        QCOMPARE(pivot->currentIndicatorRect(), QRect(0, 0, 0, 0));
        renderOn(pivot.get(), Qt::white);
        QVERIFY(pivot->addItem(QStringLiteral("c"), QStringLiteral("again")));
        QCOMPARE(pivot->currentItem(), QStringLiteral("c"));
        // The spy counts the switch to c and then the re-added c.
        QCOMPARE(changed.count(), 2);
        QVERIFY(pivot->item(QStringLiteral("c"))->isChecked());
    }

    void segmentedWidgetMakesSegments()
    {
        SegmentedWidget widget;
        QCOMPARE(widget.property("fqw").toString(), QStringLiteral("SegmentedWidget"));
        QVERIFY(widget.testAttribute(Qt::WA_StyledBackground));
        // The segmented widget uses the pivot's style source.
        QCOMPARE(styleSourceOf(&widget), int(StyleSourceId::Pivot));
        auto *item = qobject_cast<SegmentedItem *>(widget.addItem(QStringLiteral("k"), QStringLiteral("Kay")));
        QVERIFY(item);
        QCOMPARE(item->routeKey(), QStringLiteral("k"));
        QCOMPARE(item->text(), QStringLiteral("Kay"));
        // Segments use a 14-pixel font, against the pivot's 18.
        QCOMPARE(item->font().pixelSize(), 14);
        QCOMPARE(item->property("fqw").toString(), QStringLiteral("SegmentedItem"));
        QVERIFY(item->isCheckable());
        QCOMPARE(widget.currentItem(), QStringLiteral("k"));
    }

    void segmentedBoxColours_data()
    {
        QTest::addColumn<Theme>("theme");
        QTest::addColumn<QColor>("fill");
        // Each row gives the box fill of the selected segment, a translucent white composited over
        // the ground.
        QTest::newRow("light") << Theme::Light << QColor(255, 255, 255, 179);
        QTest::newRow("dark") << Theme::Dark << QColor(255, 255, 255, 15);
    }

    void segmentedBoxColours()
    {
        QFETCH(Theme, theme);
        QFETCH(QColor, fill);
        auto widget = shownWith<SegmentedWidget>({"a", "b"});
        QVERIFY(widget);
        // The theme changes after the widget is shown, so the box colours must follow that change.
        ThemeManager::instance()->setTheme(theme);
        // Plain widget painting only: the template's own background would hide the box colours.
        widget->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
        // A coloured ground keeps the translucent white fill apart from the background.
        const QColor ground(40, 90, 160);
        const QImage image = renderOn(widget.get(), ground);
        const QAbstractButton *a = widget->item(QStringLiteral("a"));
        // Ten and six pixels into item a lie inside its box, where the fill covers the ground.
        QVERIFY(near(image.pixelColor(a->x() + 10, a->y() + 6), over(fill, ground)));
        // The indicator may still be sliding in on a busy machine.
        QTRY_COMPARE(renderOn(widget.get(), ground).pixelColor(a->x() + a->width() / 2, widget->height() - 2),
                     QColor(0, 159, 170));
        const QAbstractButton *b = widget->item(QStringLiteral("b"));
        // b is not selected, so its box area shows the bare ground.
        QCOMPARE(image.pixelColor(b->x() + 10, b->y() + 6), ground);
    }

    void segmentedBoxFollowsTheIndicator()
    {
        auto widget = shownWith<SegmentedWidget>({"a", "b"});
        QVERIFY(widget);
        widget->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
        const QAbstractButton *b = widget->item(QStringLiteral("b"));
        // Mid-slide the indicator already stands under b while a is still current.
        widget->setIndicatorGeometry(QRect(b->x() + (b->width() - 16) / 2, widget->height() - 3, 16, 3));
        const QColor ground(40, 90, 160);
        const QImage image = renderOn(widget.get(), ground);
        QVERIFY(image.pixelColor(b->x() + 10, b->y() + 6) != ground);
        const QAbstractButton *a = widget->item(QStringLiteral("a"));
        QCOMPARE(image.pixelColor(a->x() + 10, a->y() + 6), ground);
    }

    void emptySegmentedWidgetPaintsOnlyItsBackground()
    {
        SegmentedWidget widget;
        widget.resize(120, 36);
        widget.setStyleSheet(QStringLiteral("background: transparent; border: none;"));
        // With no items there is neither box nor indicator, so every pixel is the ground.
        QVERIFY(isPlain(renderOn(&widget, QColor(40, 90, 160)), QColor(40, 90, 160)));
    }

    void toggleWidgetItems()
    {
        SegmentedToggleToolWidget widget;
        // The fqw name differs from the class name.
        QCOMPARE(widget.property("fqw").toString(), QStringLiteral("SegmentedToolWidget"));
        QVERIFY(widget.testAttribute(Qt::WA_StyledBackground));
        QSignalSpy changed(&widget, &SegmentedToggleToolWidget::currentItemChanged);
        QAbstractButton *a = widget.addItem(QStringLiteral("a"), solidIcon(Qt::red));
        QVERIFY(a);
        // Duplicate and empty keys are refused, as in Pivot.
        QVERIFY(!widget.addItem(QStringLiteral("a"), QIcon()));
        QVERIFY(!widget.addItem(QString(), QIcon()));
        // Index −1 puts the item first, but the new item does not take the selection from a.
        QAbstractButton *first = widget.insertItem(-1, QStringLiteral("first"), QIcon());
        QCOMPARE(widget.hBoxLayout()->itemAt(0)->widget(), first);
        QCOMPARE(a->property("routeKey").toString(), QStringLiteral("a"));
        QCOMPARE(a->property("fqw").toString(), QStringLiteral("SegmentedToolItem"));
        QVERIFY(a->isCheckable());
        QCOMPARE(widget.buttonGroup()->buttons().size(), 2);
        // Only the first added item, a, caused a change.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(widget.currentItem(), QStringLiteral("a"));
        QCOMPARE(widget.item(QStringLiteral("first")), first);
    }

    void toggleSelectionJumpsFirstThenSlides()
    {
        SegmentedToggleToolWidget widget;
        QAbstractButton *a = widget.addItem(QStringLiteral("a"), solidIcon(Qt::red));
        QAbstractButton *b = widget.addItem(QStringLiteral("b"), solidIcon(Qt::red));
        widget.resize(200, 40);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        // Before any click the box stands on a, placed without a slide.
        QCOMPARE(widget.selectionGeometry(), a->geometry());
        QCOMPARE(widget.slideAnimation()->state(), QAbstractAnimation::Stopped);

        QSignalSpy changed(&widget, &SegmentedToggleToolWidget::currentItemChanged);
        QSignalSpy clicked(&widget, &SegmentedToggleToolWidget::itemClicked);
        QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(selectedKeys(widget.buttonGroup()->buttons()), QStringList{"b"});
        // A click moves the box to b through a 100 ms slide.
        QCOMPARE(widget.slideAnimation()->state(), QAbstractAnimation::Running);
        QCOMPARE(widget.slideAnimation()->duration(), 100);
        QTRY_COMPARE_WITH_TIMEOUT(widget.selectionGeometry(), b->geometry(), VELMORIX_HANG_GUARD_MS);
        const QImage image = renderOn(&widget, Qt::white);
        // Three pixels into b at its vertical middle, the box is painted in the accent.
        QCOMPARE(image.pixelColor(b->x() + 3, b->geometry().center().y()), QColor(0, 159, 170));

        // The current key and an unknown key both emit nothing.
        widget.setCurrentItem(QStringLiteral("b"));
        widget.setCurrentItem(QStringLiteral("nope"));
        QCOMPARE(changed.count(), 1);
    }

    void toggleFirstSelectionWithoutGeometryJumps()
    {
        SegmentedToggleToolWidget widget;
        widget.addItem(QStringLiteral("a"), QIcon());
        // The first item places the box without a slide, even before the widget is shown.
        QCOMPARE(widget.slideAnimation()->state(), QAbstractAnimation::Stopped);
        QVERIFY(!widget.selectionGeometry().isNull());
        // Deleting the only item leaves the widget empty.
        delete widget.item(QStringLiteral("a"));
        widget.resize(100, 30);
        // Qt keeps the parse of a replaced sheet of a widget it has not polished yet when a child
        // already read it; the template is only replaced here to look at the plain painting.
        widget.ensurePolished();
        widget.setStyleSheet(QStringLiteral("background: transparent; border: none;"));
        // No box is left where the deleted item stood.
        QVERIFY(isPlain(renderOn(&widget, Qt::white), Qt::white));
        // An item added to the empty widget becomes current.
        widget.addItem(QStringLiteral("b"), QIcon());
        QCOMPARE(widget.currentItem(), QStringLiteral("b"));
    }

    void snapshots()
    {
        QWidget gallery;
        auto *layout = new QVBoxLayout(&gallery);
        auto *pivot = new Pivot(&gallery);
        auto *segmented = new SegmentedWidget(&gallery);
        for (const char *key : {"Calibration", "Parameters", "Trends"}) {
            pivot->addItem(QString::fromLatin1(key), QString::fromLatin1(key));
            segmented->addItem(QString::fromLatin1(key), QString::fromLatin1(key));
        }
        auto *toggles = new SegmentedToggleToolWidget(&gallery);
        toggles->addItem(QStringLiteral("list"), fluentIcon(FluentIcon::Menu));
        toggles->addItem(QStringLiteral("accept"), fluentIcon(FluentIcon::Accept));
        toggles->addItem(QStringLiteral("close"), fluentIcon(FluentIcon::Close));
        layout->addWidget(pivot);
        layout->addWidget(segmented);
        // Aligned left so the toggle widget keeps its own width instead of stretching across the
        // gallery.
        layout->addWidget(toggles, 0, Qt::AlignLeft);
        gallery.resize(420, 160);
        gallery.show();
        QVERIFY(QTest::qWaitForWindowExposed(&gallery));
        // Selecting Parameters starts a slide. Waiting for the indicator to reach its target keeps
        // the snapshot from catching it mid-slide.
        segmented->setCurrentItem(QStringLiteral("Parameters"));
        QTRY_COMPARE_WITH_TIMEOUT(segmented->indicatorGeometry(), segmented->currentIndicatorRect(), VELMORIX_HANG_GUARD_MS);
        saveThemeSnapshots(&gallery, QStringLiteral("pivot-segmented"));
    }
};

QTEST_MAIN(TestPivotSegmented)
#include "tst_pivotsegmented.moc"
