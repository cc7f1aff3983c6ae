/*
 * Exercises the card widgets: plain clickable cards, the simple, elevated, header and group-header
 * variants, and the separator line. Hover and leave are sent as synthetic events straight to the
 * widget, so most checks work on cards that were never shown. Pixel checks render a card over
 * black and sample its centre. ThemeManager is a process-wide singleton, so every test starts from
 * the light theme, and the data-driven background test switches it per row. The elevated card's
 * timing checks need a shown host window so that its position animation can move it.
 */
#include "fluentqt/foundation/themecolor.h"
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/bodylabel.h"
#include "fluentqt/widgets/cardgroupwidget.h"
#include "fluentqt/widgets/cardseparator.h"
#include "fluentqt/widgets/cardwidget.h"
#include "fluentqt/widgets/elevatedcardwidget.h"
#include "fluentqt/widgets/groupheadercardwidget.h"
#include "fluentqt/widgets/headercardwidget.h"
#include "fluentqt/widgets/simplecardwidget.h"
#include "widgetpaintcheck.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

using namespace FluentQt;
using namespace WidgetPaintCheck;

namespace {

void enter(QWidget *widget)
{
    // The local, window and global positions all point 5 px inside the top-left corner. Sending
    // the event directly runs the widget's handler synchronously, so the hover state can be
    // checked on the next line without an event loop or a visible window.
    QEnterEvent event(QPointF(5, 5), QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(widget, &event);
}

void leave(QWidget *widget)
{
    // A bare Leave event carries no position. Like enter(), it is handled before sendEvent
    // returns.
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &event);
}

QColor centreOf(CardWidget *card)
{
    // The card is rendered with black passed as the background and sampled at its centre, (50, 30)
    // for the usual 100 x 60 card. That point is away from the rounded corners, so the result is
    // the fill as it shows on black.
    return renderedPixel(card, Qt::black, card->width() / 2, card->height() / 2);
}

} // namespace

// Each slot builds its own widgets, so no card state carries over between tests; only the theme
// singleton is shared.
class TestCards : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test, because backgrounds() leaves the dark theme behind after its second
    // row and the colour expectations elsewhere are for light.
    void init() { ThemeManager::instance()->setTheme(Theme::Light); }
    void cleanupTestCase() { ThemeManager::instance()->setTheme(Theme::Light); }

    // A fresh card has radius 5, is not clickable, is not selected, has no frame, and has the
    // hover attribute set so that enter and leave reach it. The simple card comes with its own
    // vertical layout, with 16 px margins and 8 px spacing, which callers fill directly.
    void construction()
    {
        CardWidget card;
        QCOMPARE(card.borderRadius(), 5);
        QVERIFY(!card.isClickEnabled());
        QVERIFY(!card.isSelected());
        QCOMPARE(card.frameShape(), QFrame::NoFrame);
        QVERIFY(card.testAttribute(Qt::WA_Hover));
        QVERIFY(card.testAttribute(Qt::WA_StyledBackground));
        QCOMPARE(card.property("fqw").toString(), QStringLiteral("CardWidget"));

        SimpleCardWidget simple;
        QCOMPARE(simple.property("fqw").toString(), QStringLiteral("SimpleCardWidget"));
        auto *layout = qobject_cast<QVBoxLayout *>(simple.layout());
        QVERIFY(layout);
        QCOMPARE(layout->contentsMargins(), QMargins(16, 16, 16, 16));
        QCOMPARE(layout->spacing(), 8);
    }

    // Without setClickEnabled, a click emits nothing and a press does not even set the pressed
    // state. mouseClick with no position clicks the widget centre.
    void clicksOnlyWhenEnabled()
    {
        CardWidget card;
        card.resize(100, 60);
        QSignalSpy clicked(&card, &CardWidget::clicked);
        QTest::mouseClick(&card, Qt::LeftButton);
        QCOMPARE(clicked.count(), 0);
        QTest::mousePress(&card, Qt::LeftButton);
        QVERIFY(!card.isPressed());
        QTest::mouseRelease(&card, Qt::LeftButton);

        card.setClickEnabled(true);
        QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(50, 30));
        QCOMPARE(clicked.count(), 1);
        // Right button: no click and no state.
        QTest::mousePress(&card, Qt::RightButton);
        QVERIFY(!card.isPressed());
        QTest::mouseRelease(&card, Qt::RightButton);
        QCOMPARE(clicked.count(), 1);
        // A release outside the card is no click.
        QTest::mousePress(&card, Qt::LeftButton, {}, QPoint(50, 30));
        QVERIFY(card.isPressed());
        // x 150 lies beyond the 100 px width, so the release clears the press without a click.
        QTest::mouseRelease(&card, Qt::LeftButton, {}, QPoint(150, 30));
        QVERIFY(!card.isPressed());
        QCOMPARE(clicked.count(), 1);
    }

    // Leaving between press and release drops both pressed and hover. Entering again and releasing
    // inside does not revive the cancelled press, so clicked stays at 0.
    void leavingCancelsPress()
    {
        CardWidget card;
        card.resize(100, 60);
        card.setClickEnabled(true);
        QSignalSpy clicked(&card, &CardWidget::clicked);
        enter(&card);
        QTest::mousePress(&card, Qt::LeftButton, {}, QPoint(50, 30));
        QVERIFY(card.isPressed());
        leave(&card);
        QVERIFY(!card.isPressed());
        QVERIFY(!card.isHover());
        enter(&card);
        QTest::mouseRelease(&card, Qt::LeftButton, {}, QPoint(50, 30));
        QCOMPARE(clicked.count(), 0);
    }

    // The card is shown so that updates become paint events counted by the filter. -4 clamps to 0,
    // which differs from the default 5 and so repaints. Setting 0 again is no change, and once
    // processEvents has flushed any pending update no paint has arrived. The last step goes
    // through the Qt property system.
    void borderRadius()
    {
        CardWidget card;
        card.resize(80, 40);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        PaintCounter counter;
        card.installEventFilter(&counter);
        card.setBorderRadius(-4);
        QCOMPARE(card.borderRadius(), 0);
        QTRY_VERIFY(counter.paints > 0);
        counter.paints = 0;
        card.setBorderRadius(0);
        QCoreApplication::processEvents();
        QCOMPARE(counter.paints, 0);
        card.setProperty("borderRadius", 12);
        QCOMPARE(card.borderRadius(), 12);
    }

    void selection()
    {
        CardWidget card;
        card.resize(100, 60);
        card.setClickEnabled(true);
        QSignalSpy changed(&card, &CardWidget::selectedChanged);
        // Setting the same selection twice emits selectedChanged only once, with the new value as
        // its argument.
        card.setSelected(true);
        card.setSelected(true);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toBool(), true);
        QCOMPARE(card.property("selected").toBool(), true);

        // A selected card is filled with the theme accent. Hovering switches it to the Light1
        // shade and pressing to Dark1, both for the light theme, and the sampled pixel follows
        // each state even though the card is never shown.
        const QColor accent = ThemeManager::instance()->accentColor();
        QCOMPARE(card.selectedBackgroundColor(), accent);
        QVERIFY(near(centreOf(&card), accent));
        enter(&card);
        QCOMPARE(card.selectedBackgroundColor(), themeColorShade(accent, AccentShade::Light1, Theme::Light));
        QVERIFY(near(centreOf(&card), themeColorShade(accent, AccentShade::Light1, Theme::Light)));
        QTest::mousePress(&card, Qt::LeftButton, {}, QPoint(50, 30));
        QVERIFY(near(centreOf(&card), themeColorShade(accent, AccentShade::Dark1, Theme::Light)));
        QTest::mouseRelease(&card, Qt::LeftButton, {}, QPoint(50, 30));
        card.setSelected(false);
        QCOMPARE(changed.count(), 2);
    }

    // Expected translucent white fills for the normal, hover and pressed states in each theme. In
    // light, hover and pressed share alpha 64; in dark, pressed is the faintest at 8.
    void backgrounds_data()
    {
        QTest::addColumn<Theme>("theme");
        QTest::addColumn<QColor>("normal");
        QTest::addColumn<QColor>("hover");
        QTest::addColumn<QColor>("pressed");
        QTest::newRow("light") << Theme::Light << QColor(255, 255, 255, 170) << QColor(255, 255, 255, 64) << QColor(255, 255, 255, 64);
        QTest::newRow("dark") << Theme::Dark << QColor(255, 255, 255, 13) << QColor(255, 255, 255, 21) << QColor(255, 255, 255, 8);
    }

    void backgrounds()
    {
        QFETCH(Theme, theme);
        QFETCH(QColor, normal);
        QFETCH(QColor, hover);
        QFETCH(QColor, pressed);
        // The theme is switched before the card is created; init() restores light for the next
        // test.
        ThemeManager::instance()->setTheme(theme);
        CardWidget card;
        card.resize(100, 60);
        card.setClickEnabled(true);
        // over() places the expected translucent colour on black, the same background centreOf
        // renders against.
        QVERIFY(near(centreOf(&card), over(normal, Qt::black)));
        enter(&card);
        QVERIFY(near(centreOf(&card), over(hover, Qt::black)));
        QTest::mousePress(&card, Qt::LeftButton, {}, QPoint(50, 30));
        QVERIFY(near(centreOf(&card), over(pressed, Qt::black)));
        QTest::mouseRelease(&card, Qt::LeftButton, {}, QPoint(50, 30));

        // The simple card ignores hover and press.
        SimpleCardWidget simple;
        simple.resize(100, 60);
        enter(&simple);
        QVERIFY(near(centreOf(&simple), over(normal, Qt::black)));
    }

    // The elevated card lives in a host so that it can move inside a parent. Hover lifts it 3 px,
    // from y 30 to 27, over a 100 ms animation, and the elapsed check allows 10 ms of slack.
    // Leaving or pressing brings it back to the origin recorded on entering.
    void elevatedCard()
    {
        QWidget host;
        host.resize(200, 120);
        auto *card = new ElevatedCardWidget(&host);
        card->setGeometry(20, 30, 100, 60);
        QCOMPARE(card->borderRadius(), 8);
        QCOMPARE(card->property("fqw").toString(), QStringLiteral("SimpleCardWidget"));
        auto *shadow = qobject_cast<QGraphicsDropShadowEffect *>(card->graphicsEffect());
        QVERIFY(shadow);
        QCOMPARE(shadow, card->shadowEffect());
        QCOMPARE(shadow->offset(), QPointF(0, 5));
        QCOMPARE(shadow->blurRadius(), 38.0);
        QCOMPARE(shadow->color(), QColor(0, 0, 0, 20));
        QCOMPARE(card->posAnimation()->duration(), 100);
        QCOMPARE(card->hoverBackgroundColor(), QColor(255, 255, 255, 255));
        QCOMPARE(card->pressedBackgroundColor(), QColor(255, 255, 255, 118));
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));

        QElapsedTimer clock;
        clock.start();
        enter(card);
        QCOMPARE(card->originPos(), QPoint(20, 30));
        QTRY_COMPARE_WITH_TIMEOUT(card->pos(), QPoint(20, 27), VELMORIX_HANG_GUARD_MS);
        QVERIFY(clock.elapsed() >= 90);
        leave(card);
        QTRY_COMPARE_WITH_TIMEOUT(card->pos(), QPoint(20, 30), VELMORIX_HANG_GUARD_MS);

        enter(card);
        QTRY_COMPARE_WITH_TIMEOUT(card->pos(), QPoint(20, 27), VELMORIX_HANG_GUARD_MS);
        // Pressing while lifted sends the card back down to its origin, even though the pointer is
        // still over it.
        QTest::mousePress(card, Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_COMPARE_WITH_TIMEOUT(card->pos(), QPoint(20, 30), VELMORIX_HANG_GUARD_MS);
        QTest::mouseRelease(card, Qt::LeftButton, {}, QPoint(10, 10));
        // Release does not lift the card again.
        QTRY_COMPARE(card->posAnimation()->state(), QAbstractAnimation::Stopped);
        QCOMPARE(card->pos(), QPoint(20, 30));
    }

    // The header card stacks the header view, the separator and the content view, in that order,
    // in a layout with no margins and no spacing. The header row is fixed at 48 px, and the title
    // label inside it is 15 pt at weight 600.
    void headerCard()
    {
        HeaderCardWidget card(QStringLiteral("设备信息"));
        card.setBorderRadius(8);
        QCOMPARE(card.property("fqw").toString(), QStringLiteral("HeaderCardWidget"));
        QCOMPARE(card.title(), QStringLiteral("设备信息"));
        QCOMPARE(card.property("title").toString(), QStringLiteral("设备信息"));
        QCOMPARE(card.headerView()->objectName(), QStringLiteral("headerView"));
        QCOMPARE(card.headerView()->height(), 48);
        QCOMPARE(card.headerView()->maximumHeight(), 48);
        QCOMPARE(card.separator()->maximumHeight(), 3);
        QCOMPARE(card.view()->objectName(), QStringLiteral("view"));
        QCOMPARE(card.headerLayout()->contentsMargins(), QMargins(24, 0, 16, 0));
        QCOMPARE(card.viewLayout()->contentsMargins(), QMargins(24, 24, 24, 24));
        QCOMPARE(card.layout()->contentsMargins(), QMargins(0, 0, 0, 0));
        QCOMPARE(card.layout()->spacing(), 0);
        QCOMPARE(card.layout()->indexOf(card.headerView()), 0);
        QCOMPARE(card.layout()->indexOf(card.separator()), 1);
        QCOMPARE(card.layout()->indexOf(card.view()), 2);
        auto *label = card.findChild<QLabel *>(QStringLiteral("headerLabel"));
        QVERIFY(label);
        QCOMPARE(label->font().pointSize(), 15);
        QCOMPARE(int(label->font().weight()), 600);
        QCOMPARE(card.headerLayout()->indexOf(label), 0);

        // setTitle writes into the header label. Once that label is deleted, the test expects
        // title() to read back empty.
        card.setTitle(QStringLiteral("量程"));
        QCOMPARE(label->text(), QStringLiteral("量程"));
        delete label;
        card.setTitle(QStringLiteral("无标签"));
        QCOMPARE(card.title(), QString());
    }

    // The group header card reports the header card's fqw value and starts with no groups. Its
    // view layout has zero margins and holds a group layout that also has zero margins and zero
    // spacing.
    void groupHeaderCard()
    {
        GroupHeaderCardWidget card;
        QCOMPARE(card.property("fqw").toString(), QStringLiteral("HeaderCardWidget"));
        QVERIFY(card.groups().isEmpty());
        QCOMPARE(card.viewLayout()->contentsMargins(), QMargins(0, 0, 0, 0));
        QCOMPARE(card.groupLayout()->contentsMargins(), QMargins(0, 0, 0, 0));
        QCOMPARE(card.groupLayout()->spacing(), 0);
        QCOMPARE(card.groupLayout()->parent(), card.viewLayout());

        CardGroupWidget group;
        group.setTitle(QStringLiteral("通信"));
        group.setContent(QStringLiteral("1200 波特"));
        QCOMPARE(group.property("title").toString(), QStringLiteral("通信"));
        QCOMPARE(group.content(), QStringLiteral("1200 波特"));
    }

    // A 40 x 3 separator rendered on white is coloured on row 1 at x 20. Row 2 stays white, and so
    // does column 0, so the line stops short of the left edge.
    void separatorPaint()
    {
        CardSeparator separator;
        separator.resize(40, 3);
        QCOMPARE(separator.height(), 3);
        const QImage light = renderOn(&separator, Qt::white);
        QVERIFY(light.pixelColor(20, 1) != QColor(Qt::white));
        QCOMPARE(light.pixelColor(20, 2), QColor(Qt::white));
        QCOMPARE(light.pixelColor(0, 1), QColor(Qt::white));
    }

    // Lays out one card of each kind side by side, including a selected card and a header card
    // with a long body line, and passes the shown gallery to saveThemeSnapshots under the name
    // cards.
    void snapshots()
    {
        QWidget gallery;
        gallery.setAutoFillBackground(true);
        auto *layout = new QHBoxLayout(&gallery);
        auto *card = new CardWidget(&gallery);
        card->setFixedSize(120, 70);
        auto *selected = new CardWidget(&gallery);
        selected->setFixedSize(120, 70);
        selected->setSelected(true);
        auto *simple = new SimpleCardWidget(&gallery);
        simple->layout()->addWidget(new BodyLabel(QStringLiteral("简单卡片"), simple));
        auto *header = new HeaderCardWidget(QStringLiteral("设备信息"), &gallery);
        header->setBorderRadius(8);
        header->viewLayout()->addWidget(new BodyLabel(QStringLiteral("长地址 1A 2B 3C 4D 5E"), header));
        layout->addWidget(card);
        layout->addWidget(selected);
        layout->addWidget(simple);
        layout->addWidget(new ElevatedCardWidget(&gallery));
        layout->addWidget(header);
        gallery.show();
        QVERIFY(QTest::qWaitForWindowExposed(&gallery));
        saveThemeSnapshots(&gallery, QStringLiteral("cards"));
    }
};

// QTEST_MAIN supplies main() with an application object. The moc include is needed because the
// Q_OBJECT test class is declared in this .cpp file.
QTEST_MAIN(TestCards)
#include "tst_cards.moc"
