/*
 * Tests for TeachingTipView, the bubble content with title, content, icon, image and close button,
 * and for TeachingTip, the window that places a view beside a target with a tail. The
 * text-wrapping helpers are checked on their own. Views are checked for margins, visibility and
 * where the image goes for each tail. Tips are shown against a Target window at chosen global
 * points on the primary screen. They are checked for placement, clamping to the available area,
 * tail changes, fading out and popup closing.
 */
#include "fluentqt/extra/popupteachingtip.h"
#include "fluentqt/extra/teachingtip.h"
#include "fluentqt/extra/teachingtipview.h"
#include "fluentqt/foundation/fluenticon.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/iconwidget.h"
#include "fluentqt/widgets/imagelabel.h"
#include "fluentqt/widgets/transparenttoolbutton.h"
#include "widgetpaintcheck.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

using namespace FluentQt;
using namespace WidgetPaintCheck;
using P = TeachingTipTailPosition;

namespace {

// Available geometry of the primary screen; placements and clamping are measured against it.
QRect available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

QImage picture()
{
    // A solid 300 x 150 image, used wherever an image must be present.
    QImage image(300, 150, QImage::Format_RGB32);
    image.fill(QColor(0, 120, 200));
    return image;
}

TeachingTipView *textView(P tail = P::Bottom, const QImage &image = QImage())
{
    // The standard view: title, content, Info icon, an optional image, closable, and the given
    // tail.
    return new TeachingTipView(QStringLiteral("Title"), QStringLiteral("Some content."), fluentIcon(FluentIcon::Info),
                               image, true, tail);
}

// A shown window holding a 100 x 30 target whose top-left corner is at the given global point.
struct Target
{
    // The window starts 10 px up and left of at and holds the button at (10, 10), so the button's
    // top-left lands on at.
    explicit Target(const QPoint &at)
    {
        window.setGeometry(at.x() - 10, at.y() - 10, 120, 50);
        button = new QPushButton(QStringLiteral("目标"), &window);
        button->setGeometry(10, 10, 100, 30);
        window.show();
    }
    // The button's rectangle in global coordinates, against which tip geometry is compared.
    QRect global() const { return QRect(button->mapToGlobal(QPoint(0, 0)), button->size()); }
    QWidget window;
    QPushButton *button = nullptr;
};

} // namespace

class TestTeachingTip : public QObject
{
    Q_OBJECT

private slots:
    void init() { ThemeManager::instance()->setTheme(Theme::Light); }

    void wrapping_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("expected");
        QTest::newRow("short text unchanged") << QStringLiteral("short") << 10 << QStringLiteral("short");
        // n is the wrap width in characters, and 0 turns wrapping off.
        QTest::newRow("no width: unchanged") << QStringLiteral("a long line of text") << 0 << QStringLiteral("a long line of text");
        QTest::newRow("a long word is cut at the limit") << QStringLiteral("abcdefghijklmnop") << 10
                                                         << QStringLiteral("abcdefghij\nklmnop");
        // A break uses a blank only if the blank lies past half the limit; otherwise the line is
        // cut at n. Broken lines are trimmed. For n = 9, "one two three four five six" yields "one
        // two", "three", "four five" and "six".
        QTest::newRow("a blank past half the limit") << QStringLiteral("abcdef ghijklmn") << 10
                                                     << QStringLiteral("abcdef\nghijklmn");
        QTest::newRow("a blank before half is not used") << QStringLiteral("abcd efghijklmnop") << 10
                                                         << QStringLiteral("abcd efghi\njklmnop");
        QTest::newRow("several lines, trimmed") << QStringLiteral("one two three four five six") << 9
                                                << QStringLiteral("one two\nthree\nfour five\nsix");
    }

    void wrapping()
    {
        QFETCH(QString, text);
        QFETCH(int, n);
        QFETCH(QString, expected);
        QCOMPARE(wrapTeachingTipText(text, n), expected);
    }

    void wrapWidths_data()
    {
        QTest::addColumn<int>("screenWidth");
        QTest::addColumn<int>("title");
        QTest::addColumn<int>("content");
        // Wrap widths grow with screen width and never fall below 30: 1920 gives 90 and 100, 1000
        // gives 80 and 88, and 300 hits the floor for both.
        QTest::newRow("1920") << 1920 << 90 << 100;
        QTest::newRow("1000") << 1000 << 80 << 88;
        QTest::newRow("narrow: at least 30") << 300 << 30 << 30;
    }

    void wrapWidths()
    {
        QFETCH(int, screenWidth);
        QFETCH(int, title);
        QFETCH(int, content);
        QCOMPARE(teachingTipTitleWrap(screenWidth), title);
        QCOMPARE(teachingTipContentWrap(screenWidth), content);
    }

    void viewTexts()
    {
        const QString longTitle = QString(QStringLiteral("word ")).repeated(40).trimmed();
        TeachingTipView view(longTitle, QString(), fluentIcon(FluentIcon::Info), QImage(), false);
        QCOMPARE(view.property("fqw").toString(), QStringLiteral("TeachingTipView"));
        // The title is wrapped at the width derived from the primary screen's available width.
        QCOMPARE(view.titleLabel()->text(), wrapTeachingTipText(longTitle, teachingTipTitleWrap(available().width())));
        QVERIFY(view.titleLabel()->text().contains(QLatin1Char('\n')));
        // With no content and no close button, the content label is hidden, the icon is 36 tall
        // and the right margin is 20. Content grows the icon to 54, and closable brings the right
        // margin down to 6.
        QVERIFY(!view.contentLabel()->isVisibleTo(&view));
        QCOMPARE(view.iconWidget()->height(), 36);
        QCOMPARE(view.viewLayout()->contentsMargins(), QMargins(5, 5, 20, 5));
        QVERIFY(!view.closeButton()->isVisibleTo(&view));

        view.setContent(QStringLiteral("Content"));
        QVERIFY(view.contentLabel()->isVisibleTo(&view));
        QCOMPARE(view.iconWidget()->height(), 54);
        view.setClosable(true);
        QVERIFY(view.closeButton()->isVisibleTo(&view));
        QCOMPARE(view.viewLayout()->contentsMargins(), QMargins(5, 5, 6, 5));
        // title is a Qt property; setting it empty hides the title label.
        QVERIFY(view.setProperty("title", QString()));
        QVERIFY(!view.titleLabel()->isVisibleTo(&view));

        // Without an icon the left margin is 20 instead of 5. Without an image the outer box holds
        // only the text layout.
        TeachingTipView plain(QStringLiteral("T"), QStringLiteral("C"), QIcon(), QImage(), false);
        QCOMPARE(plain.viewLayout()->contentsMargins(), QMargins(20, 5, 20, 5));
        QVERIFY(!plain.imageLabel()->isVisibleTo(&plain));
        QCOMPARE(plain.vBoxLayout()->count(), 1);
        QCOMPARE(plain.vBoxLayout()->itemAt(0)->layout(), plain.viewLayout());
    }

    // The image goes where the tail does not: below for top tails, beside for side tails.
    void imagePlacement_data()
    {
        QTest::addColumn<P>("tail");
        QTest::addColumn<QString>("arrangement");
        QTest::addColumn<QList<int>>("radii");
        QTest::newRow("top: below") << P::Top << QStringLiteral("text,image") << QList<int>{0, 0, 8, 8};
        QTest::newRow("left top: below") << P::LeftTop << QStringLiteral("text,image") << QList<int>{0, 0, 8, 8};
        QTest::newRow("bottom: above") << P::Bottom << QStringLiteral("image,text") << QList<int>{8, 8, 0, 0};
        QTest::newRow("none: above") << P::None << QStringLiteral("image,text") << QList<int>{8, 8, 0, 0};
        QTest::newRow("left: right of the texts") << P::Left << QStringLiteral("side:text,image") << QList<int>{0, 8, 0, 8};
        QTest::newRow("right: left of the texts") << P::Right << QStringLiteral("side:image,text") << QList<int>{8, 0, 8, 0};
    }

    void imagePlacement()
    {
        QFETCH(P, tail);
        QFETCH(QString, arrangement);
        QFETCH(QList<int>, radii);
        TeachingTipView view(QStringLiteral("Title"), QStringLiteral("Content"), QIcon(), picture(), true, P::Top);
        view.setTailPosition(tail);
        // Toggling back and forth must leave one consistent arrangement.
        view.setTailPosition(P::Right);
        view.setTailPosition(tail);
        ImageLabel *image = view.imageLabel();
        QVERIFY(image->isVisibleTo(&view));
        // Radii are listed top-left, top-right, bottom-left, bottom-right. Only the image corners
        // on the bubble's outer edge are rounded, so an image above rounds its top two.
        QCOMPARE((QList<int>{image->topLeftRadius(), image->topRightRadius(), image->bottomLeftRadius(),
                             image->bottomRightRadius()}),
                 radii);
        QBoxLayout *outer = view.vBoxLayout();
        // Stacked arrangements keep image and texts as two items in the outer box; side ones nest
        // both in sideLayout, leaving one outer item.
        QCOMPARE(outer->count(), 1 + (arrangement.startsWith(QStringLiteral("side")) ? 0 : 1));
        QBoxLayout *holder = outer;
        QString order = arrangement;
        if (arrangement.startsWith(QStringLiteral("side:"))) {
            QCOMPARE(outer->itemAt(0)->layout(), view.sideLayout());
            holder = view.sideLayout();
            order = arrangement.mid(5);
        }
        const int imageIndex = holder->indexOf(image);
        const int textIndex = holder->indexOf(view.viewLayout());
        QVERIFY(imageIndex >= 0 && textIndex >= 0);
        QCOMPARE(imageIndex < textIndex, order == QStringLiteral("image,text"));
        // A side image is no taller than the texts. A stacked image spans the text layout's width
        // less 2, and is at least 1.
        if (arrangement.startsWith(QStringLiteral("side")))
            QVERIFY(image->height() >= 1 && image->height() <= view.viewLayout()->sizeHint().height());
        else
            QCOMPARE(image->width(), std::max(1, view.viewLayout()->sizeHint().width() - 2));
    }

    // Each tail puts the bubble's body against the right side of the target.
    void placement_data()
    {
        QTest::addColumn<P>("tail");
        QTest::newRow("top") << P::Top;
        QTest::newRow("bottom") << P::Bottom;
        QTest::newRow("left") << P::Left;
        QTest::newRow("right") << P::Right;
        QTest::newRow("top left") << P::TopLeft;
        QTest::newRow("bottom left") << P::BottomLeft;
        QTest::newRow("left top") << P::LeftTop;
        QTest::newRow("left bottom") << P::LeftBottom;
        QTest::newRow("right top") << P::RightTop;
        QTest::newRow("right bottom") << P::RightBottom;
        QTest::newRow("none") << P::None;
        // 20 matches no tail. It must be placed like None and report its name as Bottom.
        QTest::newRow("unknown value as none") << P(20);
    }

    void placement()
    {
        QFETCH(P, tail);
        const QRect a = available();
        // The target is centred in the available area, so no tail pushes the tip against an edge.
        Target target(a.center() - QPoint(50, 15));
        QVERIFY(QTest::qWaitForWindowExposed(&target.window));
        TeachingTip tip(textView(), target.button, -1, tail);
        tip.show();
        const QRect t = target.global();
        const QRect g = tip.geometry();
        // Margins between the tip window and its bubble: 15 left and right, 8 top, 20 bottom. The
        // bubble's edge, not the window's, is compared with the target.
        const QMargins m(15, 8, 15, 20);
        QCOMPARE(g.size(), tip.sizeHint());
        switch (tail) {
        case P::Top:
        case P::TopLeft:
            // QRect::bottom() is top + height - 1, hence the +1 when an edge is compared with the
            // next row.
            QCOMPARE(g.top() + m.top(), t.bottom() + 1);
            break;
        case P::Bottom:
        case P::BottomLeft:
            QCOMPARE(g.bottom() + 1 - m.bottom(), t.top());
            break;
        case P::Left:
        case P::LeftTop:
        case P::LeftBottom:
            QCOMPARE(g.left() + m.left(), t.right() + 1);
            break;
        case P::Right:
        case P::RightTop:
        case P::RightBottom:
            QCOMPARE(g.right() + 1 - m.right(), t.left());
            break;
        default:
            // None and unknown values sit 8 px below the target.
            QCOMPARE(g.top(), t.bottom() + 1 + 8);
            break;
        }
        if (tail == P::Top || tail == P::Bottom || tail == P::None || int(tail) == 20)
            QVERIFY(qAbs(g.center().x() - t.center().x()) <= 1);
        // Corner tails also line up one edge with the target. TopLeft and BottomLeft share its
        // left edge, LeftTop and RightTop its top edge, and LeftBottom and RightBottom its bottom
        // edge.
        if (tail == P::TopLeft || tail == P::BottomLeft)
            QCOMPARE(g.left() + m.left(), t.left());
        if (tail == P::LeftTop || tail == P::RightTop)
            QCOMPARE(g.top() + m.top(), t.top());
        if (tail == P::LeftBottom || tail == P::RightBottom)
            QCOMPARE(g.bottom() + 1 - m.bottom(), t.bottom() + 1);
        QCOMPARE(tip.property("tailPosition").toString(),
                 int(tail) == 20 ? QStringLiteral("Bottom") : teachingTipTailPositionName(tail));
    }

    // Near the edges the tip is pulled back until all of it lies in the available area.
    void keptOnScreen_data()
    {
        QTest::addColumn<QString>("edge");
        QTest::addColumn<P>("tail");
        QTest::newRow("right edge, top right tail") << QStringLiteral("right") << P::TopRight;
        QTest::newRow("left edge, right tail") << QStringLiteral("left") << P::Right;
        QTest::newRow("top edge, bottom tail") << QStringLiteral("top") << P::Bottom;
        QTest::newRow("bottom edge, top tail") << QStringLiteral("bottom") << P::Top;
    }

    void keptOnScreen()
    {
        QFETCH(QString, edge);
        QFETCH(P, tail);
        const QRect a = available();
        // The target is placed near one edge, so the plain placement would spill over it.
        QPoint at = a.center();
        if (edge == QStringLiteral("right"))
            at.setX(a.right() - 100);
        else if (edge == QStringLiteral("left"))
            at.setX(a.left() + 10);
        else if (edge == QStringLiteral("top"))
            at.setY(a.top() + 10);
        else
            at.setY(a.bottom() - 40);
        Target target(at);
        TeachingTip tip(textView(), target.button, -1, tail);
        tip.show();
        QVERIFY2(a.contains(tip.geometry()), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(tip.x()).arg(tip.y())
                                                            .arg(tip.width()).arg(tip.height())));
        // On the right edge the tip is pulled back only until it touches the edge.
        if (edge == QStringLiteral("right"))
            QCOMPARE(tip.geometry().right(), a.right());
    }

    void tailChanges()
    {
        Target target(available().center());
        auto *view = textView(P::Bottom, picture());
        TeachingTip tip(view, target.button, -1, P::Bottom);
        tip.show();
        QHBoxLayout *bubbleLayout = tip.bubble()->findChild<QHBoxLayout *>();
        // A Bottom tail leaves 8 px at the bottom of the bubble layout. LeftTop moves it to the
        // left side, and an unknown value clears it.
        QCOMPARE(bubbleLayout->contentsMargins(), QMargins(0, 0, 0, 8));
        PaintCounter repaints;
        tip.installEventFilter(&repaints);
        const QPoint before = tip.pos();
        // Setting the same tail again leaves the position untouched.
        tip.setTailPosition(P::Bottom);
        QCOMPARE(tip.pos(), before);
        tip.setTailPosition(P::LeftTop);
        QCOMPARE(tip.tailPosition(), P::LeftTop);
        QCOMPARE(view->tailPosition(), P::LeftTop);
        QCOMPARE(tip.property("tailPosition").toString(), QStringLiteral("LeftTop"));
        // The tail enum's meta-type name includes its namespace.
        QCOMPARE(QByteArray(QMetaType::fromType<P>().name()), QByteArray("FluentQt::TeachingTipTailPosition"));
        QCOMPARE(bubbleLayout->contentsMargins(), QMargins(8, 0, 0, 0));
        // After a change the tip moves to the position computed for the new tail.
        QCOMPARE(tip.pos(), tip.targetPosition());
        tip.setTailPosition(P(20));
        QCOMPARE(tip.property("tailPosition").toString(), QStringLiteral("Bottom"));
        QCOMPARE(bubbleLayout->contentsMargins(), QMargins());
    }

    void fadingOut()
    {
        Target target(available().center());
        QPointer<TeachingTip> tip = new TeachingTip(textView(), target.button, -1);
        tip->show();
        QSignalSpy closed(tip.data(), &TeachingTip::closed);
        // A second fadeOut during the fade must not emit closed twice. The 167 ms fade ends with
        // the tip deleting itself, which the QPointer observes.
        tip->fadeOut();
        tip->fadeOut();
        QCOMPARE(tip->opacityAnimation()->duration(), 167);
        QTRY_VERIFY(tip.isNull());
        QCOMPARE(closed.count(), 1);

        // The close button fades the tip out; a duration closes it by itself.
        auto *view = textView();
        // make shows the tip; clicking the view's close button fades it out and deletes it.
        tip = TeachingTip::make(view, target.button, -1);
        view->closeButton()->click();
        QTRY_VERIFY(tip.isNull());
        // A 50 ms duration makes the tip close and delete itself.
        tip = TeachingTip::make(textView(), target.button, 50);
        QVERIFY(tip->isVisible());
        QTRY_VERIFY(tip.isNull());
        // A negative duration keeps it.
        QPointer<TeachingTip> kept = TeachingTip::make(textView(), target.button, -1, P::Top, nullptr, false);
        kept->setDuration(-5);
        QCOMPARE(kept->property("duration").toInt(), -5);
        // qWait(0) runs pending events, so an expired duration would already have closed the tip.
        QTest::qWait(0);
        QVERIFY(kept->isVisible());
        kept->close();
        QVERIFY(kept);
        delete kept;
    }

    void popupClosesOnAPressElsewhere()
    {
        Target target(available().center());
        QWidget other;
        other.setGeometry(available().left() + 5, available().top() + 5, 40, 40);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        // As a Popup window, the tip is closed by a press outside it. closed is emitted by the
        // time the release returns, and deletion follows later.
        QPointer<TeachingTip> tip = new PopupTeachingTip(textView(), target.button, -1, P::Top);
        tip->show();
        QCOMPARE(tip->windowType(), Qt::Popup);
        QSignalSpy closed(tip.data(), &TeachingTip::closed);
        QTest::mousePress(other.windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(other.windowHandle(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(closed.count(), 1);
        QTRY_VERIFY(tip.isNull());
    }

    void snapshots()
    {
        Target target(available().center());
        for (const P tail : {P::Top, P::Right}) {
            TeachingTip tip(new TeachingTipView(QStringLiteral("Teaching tip"),
                                                QStringLiteral("A bubble with a tail that explains its target."),
                                                fluentIcon(FluentIcon::Info), picture(), true, tail),
                            target.button, -1, tail, nullptr, false);
            tip.show();
            saveThemeSnapshots(&tip, QStringLiteral("teaching-tip-%1").arg(teachingTipTailPositionName(tail).toLower()));
        }
    }
};

QTEST_MAIN(TestTeachingTip)

#include "tst_teachingtip.moc"
