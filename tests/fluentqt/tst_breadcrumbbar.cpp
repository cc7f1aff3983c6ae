/*
 * Checks how BreadcrumbBar builds and cuts its trail of buttons and separators through setItems,
 * setCurrentIndex, setCurrentItem and clicks. It also checks the order in which itemClicked,
 * currentIndexChanged and currentItemChanged are emitted. Helpers read the bar's horizontal layout
 * back by widget type, so buttons and separator labels come out in layout order. SignalLog records
 * every signal as one text line, so a test can compare the exact sequence. In every case shown,
 * the current entry is the last one kept.
 */
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/transparentpushbutton.h"
#include "fluentqt/window/breadcrumbbar.h"
#include "widgetpaintcheck.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

using namespace FluentQt;

namespace {

QList<BreadcrumbEntry> trail(const QStringList &keys)
{
    // Keys and their upper-cased texts differ, so tests can tell the key property (menu) from the
    // visible text (MENU).
    QList<BreadcrumbEntry> entries;
    for (const QString &key : keys)
        entries.append(BreadcrumbEntry(key, key.toUpper()));
    return entries;
}

QList<QAbstractButton *> buttons(BreadcrumbBar *bar)
{
    QList<QAbstractButton *> list;
    // Spacer items have no widget, and qobject_cast on a null pointer yields null, so the trailing
    // stretch is skipped.
    for (int i = 0; i < bar->hBoxLayout()->count(); ++i)
        if (auto *b = qobject_cast<QAbstractButton *>(bar->hBoxLayout()->itemAt(i)->widget()))
            list.append(b);
    return list;
}

QList<QLabel *> separators(BreadcrumbBar *bar)
{
    QList<QLabel *> list;
    // Only QLabel widgets are taken, which in this layout are the separators.
    for (int i = 0; i < bar->hBoxLayout()->count(); ++i)
        if (auto *l = qobject_cast<QLabel *>(bar->hBoxLayout()->itemAt(i)->widget()))
            list.append(l);
    return list;
}

QStringList keysOf(BreadcrumbBar *bar)
{
    QStringList keys;
    for (const BreadcrumbEntry &e : bar->items())
        keys.append(e.key);
    return keys;
}

// The signals of the bar in the order they came, as short texts.
class SignalLog : public QObject
{
public:
    explicit SignalLog(BreadcrumbBar *bar)
    {
        // Each lambda uses this as its context object, so logging stops when the log is destroyed.
        // The lines keep emission order across all three signals.
        connect(bar, &BreadcrumbBar::itemClicked, this,
                [this](const QString &key, int index) { lines << QStringLiteral("clicked %1 %2").arg(key).arg(index); });
        connect(bar, &BreadcrumbBar::currentIndexChanged, this,
                [this](int index) { lines << QStringLiteral("index %1").arg(index); });
        connect(bar, &BreadcrumbBar::currentItemChanged, this,
                [this](const QString &key) { lines << QStringLiteral("item %1").arg(key); });
    }
    QStringList lines;
};

} // namespace

class TestBreadcrumbBar : public QObject
{
    Q_OBJECT

private slots:
    void init() { ThemeManager::instance()->setTheme(Theme::Light); }

    void newBar()
    {
        BreadcrumbBar bar;
        QCOMPARE(bar.currentIndex(), -1);
        QCOMPARE(bar.currentItem(), QString());
        QCOMPARE(bar.spacing(), 10);
        QCOMPARE(bar.font().pixelSize(), 14);
        QCOMPARE(bar.property("fqw").toString(), QStringLiteral("BreadcrumbBar"));
        QCOMPARE(bar.hBoxLayout()->spacing(), 0);
        SignalLog log(&bar);
        // Setting the default spacing, index 0 on an empty bar, and an empty list on an empty bar
        // must all stay silent.
        bar.setSpacing(10);
        bar.setCurrentIndex(0);
        bar.setItems({});
        QCOMPARE(log.lines, QStringList());
    }

    void setItemsBuildsTheTrail()
    {
        BreadcrumbBar bar;
        SignalLog log(&bar);
        // A new trail makes its last entry current and emits the index before the key.
        bar.setItems(trail({"root", "menu", "leaf"}));
        QCOMPARE(log.lines, (QStringList{"index 2", "item leaf"}));
        const QList<QAbstractButton *> list = buttons(&bar);
        QCOMPARE(list.size(), 3);
        QCOMPARE(separators(&bar).size(), 2);
        for (int i = 0; i < 3; ++i) {
            QVERIFY(qobject_cast<TransparentPushButton *>(list.at(i)));
            // Only the current, last button has selected set to true.
            QCOMPARE(list.at(i)->property("selected").toBool(), i == 2);
            QCOMPARE(list.at(i)->property("fqw").toString(), QStringLiteral("BreadcrumbItem"));
            QCOMPARE(list.at(i)->font().pixelSize(), 14);
        }
        QCOMPARE(list.at(1)->text(), QStringLiteral("MENU"));
        QCOMPARE(list.at(1)->property("breadcrumbKey").toString(), QStringLiteral("menu"));
        QLabel *separator = separators(&bar).first();
        // A separator label sits between each pair of buttons, and its width is twice the spacing:
        // 2 × 10 = 20.
        QCOMPARE(separator->text(), QStringLiteral("›"));
        QCOMPARE(separator->width(), 20);
        QCOMPARE(separator->property("fqw").toString(), QStringLiteral("BreadcrumbSeparator"));
        // The stretch at the end keeps the trail left-aligned.
        QVERIFY(bar.hBoxLayout()->itemAt(bar.hBoxLayout()->count() - 1)->spacerItem());

        // The same trail again: the last entry was current already, yet both signals come again.
        log.lines.clear();
        bar.setItems(trail({"root", "menu", "leaf"}));
        QCOMPARE(log.lines, (QStringList{"index 2", "item leaf"}));
        // Rebuilding replaces the buttons rather than adding to them, so there are still three.
        QCOMPARE(buttons(&bar).size(), 3);
    }

    void clicks_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<int>("clicked");
        QTest::addColumn<QStringList>("signalsSeen");
        QTest::addColumn<QStringList>("remaining");
        QTest::newRow("first of three cuts the trail")
            << QStringList{"a", "b", "c"} << 0 << QStringList{"clicked a 0", "index 0", "item a"} << QStringList{"a"};
        QTest::newRow("middle") << QStringList{"a", "b", "c"} << 1 << QStringList{"clicked b 1", "index 1", "item b"}
                                << QStringList{"a", "b"};
        QTest::newRow("current last only reports")
            << QStringList{"a", "b", "c"} << 2 << QStringList{"clicked c 2"} << QStringList{"a", "b", "c"};
        QTest::newRow("same key twice selects the first")
            << QStringList{"x", "y", "x"} << 2 << QStringList{"clicked x 2", "index 0", "item x"} << QStringList{"x"};
    }

    void clicks()
    {
        QFETCH(QStringList, keys);
        QFETCH(int, clicked);
        QFETCH(QStringList, signalsSeen);
        QFETCH(QStringList, remaining);
        BreadcrumbBar bar;
        bar.setItems(trail(keys));
        bar.resize(400, 40);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        SignalLog log(&bar);
        // Buttons are looked up afresh after setItems, and the click goes through the button
        // widget rather than the bar's API.
        QTest::mouseClick(buttons(&bar).at(clicked), Qt::LeftButton);
        QCOMPARE(log.lines, signalsSeen);
        QCOMPARE(keysOf(&bar), remaining);
        QCOMPARE(bar.currentIndex(), int(remaining.size()) - 1);
        QCOMPARE(buttons(&bar).size(), remaining.size());
        QCOMPARE(buttons(&bar).last()->property("selected").toBool(), true);
        // The replaced buttons are gone once the event loop ran, not left over the new trail.
        QTRY_COMPARE(bar.findChildren<QAbstractButton *>().size(), remaining.size());
    }

    void currentIndexBounds_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("signalsSeen");
        QTest::addColumn<int>("entriesLeft");
        // -1 clears the trail and reports an empty key. Below -1 or equal to the count, the call
        // is ignored. Selecting the current index emits nothing.
        QTest::newRow("minus one empties") << -1 << QStringList{"index -1", "item "} << 0;
        QTest::newRow("below minus one") << -2 << QStringList{} << 3;
        QTest::newRow("equal to count") << 3 << QStringList{} << 3;
        QTest::newRow("current") << 2 << QStringList{} << 3;
        // An earlier index drops the entries after it.
        QTest::newRow("earlier") << 1 << QStringList{"index 1", "item b"} << 2;
    }

    void currentIndexBounds()
    {
        QFETCH(int, index);
        QFETCH(QStringList, signalsSeen);
        QFETCH(int, entriesLeft);
        BreadcrumbBar bar;
        bar.setItems(trail({"a", "b", "c"}));
        SignalLog log(&bar);
        bar.setCurrentIndex(index);
        QCOMPARE(log.lines, signalsSeen);
        QCOMPARE(bar.items().size(), entriesLeft);
        QCOMPARE(buttons(&bar).size(), entriesLeft);
    }

    void setCurrentItemMatchesExactly()
    {
        BreadcrumbBar bar;
        bar.setItems(trail({"Root", "b", "c"}));
        // Keys match case-sensitively: root finds nothing, and the current index stays at 2.
        bar.setCurrentItem(QStringLiteral("root"));
        QCOMPARE(bar.currentIndex(), 2);
        bar.setCurrentItem(QStringLiteral("Root"));
        QCOMPARE(bar.currentIndex(), 0);
        QCOMPARE(bar.currentItem(), QStringLiteral("Root"));
    }

    void emptyItemsClearOnlyWhenSomethingWasCurrent()
    {
        BreadcrumbBar bar;
        bar.setItems(trail({"a"}));
        SignalLog log(&bar);
        // Emptying emits -1 and an empty key only because an entry was current.
        bar.setItems({});
        QCOMPARE(log.lines, (QStringList{"index -1", "item "}));
        log.lines.clear();
        // On an already empty bar, both setItems with no entries and clear are silent.
        bar.setItems({});
        bar.clear();
        QCOMPARE(log.lines, QStringList());
        QCOMPARE(buttons(&bar).size(), 0);
    }

    void spacingWidensSeparators()
    {
        BreadcrumbBar bar;
        bar.setItems(trail({"a", "b", "c"}));
        // Spacing is applied as separator width (2 × 6 = 12) while the layout's own spacing stays
        // 0. The trail and current index are kept.
        bar.setSpacing(6);
        QCOMPARE(bar.spacing(), 6);
        QCOMPARE(separators(&bar).size(), 2);
        for (QLabel *separator : separators(&bar))
            QCOMPARE(separator->width(), 12);
        QCOMPARE(bar.hBoxLayout()->spacing(), 0);
        QCOMPARE(bar.currentIndex(), 2);
    }

    void snapshots()
    {
        // The bar is transparent; a plain window behind it takes the theme's background.
        QWidget host;
        // The bar is a child of host, so host owns and deletes it.
        auto *bar = new BreadcrumbBar(&host);
        bar->setItems({BreadcrumbEntry("root", "Device"), BreadcrumbEntry("cfg", "Configure"),
                       BreadcrumbEntry("out", "Output condition")});
        (new QHBoxLayout(&host))->addWidget(bar);
        host.resize(420, 48);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        WidgetPaintCheck::saveThemeSnapshots(&host, QStringLiteral("breadcrumb"));
    }
};

QTEST_MAIN(TestBreadcrumbBar)
#include "tst_breadcrumbbar.moc"
