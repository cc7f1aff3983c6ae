/*
 * Qt Test suite for the library's drop-down, split and primary button widgets. Each slot builds
 * widgets on the stack or under a parent window, then drives them with simulated mouse events or
 * direct setters. It checks style properties, chevron animation state, layout sizes, menu
 * placement and rendered pixels. init resets the shared theme to Light before every slot, so a
 * slot that switches to Dark does not affect the slots after it. The anonymous-namespace helpers
 * provide a widget with a chosen height hint, self-deleting menus, alpha stripping and lookup of
 * the chevron animation.
 */
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/dropdownarrow.h"
#include "fluentqt/widgets/dropdownpushbutton.h"
#include "fluentqt/widgets/dropdowntoolbutton.h"
#include "fluentqt/widgets/menuactionlistwidget.h"
#include "fluentqt/widgets/primarydropdownpushbutton.h"
#include "fluentqt/widgets/primarydropdowntoolbutton.h"
#include "fluentqt/widgets/primarysplitdropbutton.h"
#include "fluentqt/widgets/primarysplitpushbutton.h"
#include "fluentqt/widgets/primarysplittoolbutton.h"
#include "fluentqt/widgets/roundmenu.h"
#include "fluentqt/widgets/splitdropbutton.h"
#include "fluentqt/widgets/splitpushbutton.h"
#include "fluentqt/widgets/splittoolbutton.h"
#include "fluentqt/widgets/transparentdropdownpushbutton.h"
#include "fluentqt/widgets/transparentdropdowntoolbutton.h"
#include "widgetpaintcheck.h"

#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QScreen>
#include <QtTest>

#include <memory>

using namespace FluentQt;
using namespace WidgetPaintCheck;

namespace {

// A main widget with a chosen size hint, for the height synchronisation of split buttons.
class HintWidget : public QWidget
{
public:
    explicit HintWidget(int hintHeight)
        : m_hintHeight(hintHeight)
    {
    }
    // The width is fixed at 60, so only the height varies: HintWidget(28) reports 60x28 to the
    // split widget that adopts it.
    QSize sizeHint() const override { return QSize(60, m_hintHeight); }

private:
    int m_hintHeight;
};

// A menu of n text rows that deletes itself on close, as the library's menus do.
RoundMenu *menuWithRows(int rows)
{
    // The menu has no parent. Because of WA_DeleteOnClose, callers watch it through a QPointer to
    // confirm that closing deletes it.
    auto *menu = new RoundMenu(QStringLiteral("menu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // One numbered text row per iteration, so rows 12 gives twelve actions and rows 0 gives an
    // empty menu.
    for (int i = 0; i < rows; ++i)
        menu->addTextAction(QStringLiteral("选项 %1").arg(i));
    return menu;
}

// The colour of an antialiased stroke without its coverage.
QColor opaque(QColor color)
{
    // Keeps only the RGB of a partly covered edge pixel so it can be compared with the expected
    // ink, e.g. (100,100,100,128) becomes (100,100,100,255).
    color.setAlpha(255);
    return color;
}

// Searches only direct children, so animations owned by nested widgets are skipped. Returns the
// first child animating "arrowOffset", or null when the button has none.
QPropertyAnimation *arrowAnimationOf(QObject *button)
{
    const auto animations = button->findChildren<QPropertyAnimation *>(QString(), Qt::FindDirectChildrenOnly);
    for (QPropertyAnimation *animation : animations)
        if (animation->propertyName() == "arrowOffset")
            return animation;
    return nullptr;
}

} // namespace

class TestDropDownButtons : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and every data row, so a theme change made in one slot never
    // reaches the next.
    void init() { ThemeManager::instance()->setTheme(Theme::Light); }

    // Columns are the class to build, the expected "fqw" style value, and a lower bound for
    // minimumWidth. The bound is 0 for push variants, which means no bound.
    void styleNamesAndSizes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("styleName");
        QTest::addColumn<int>("minimumWidth");
        QTest::newRow("push") << "DropDownPushButton" << "DropDownPushButton" << 0;
        QTest::newRow("transparent push") << "TransparentDropDownPushButton" << "TransparentDropDownPushButton" << 0;
        QTest::newRow("primary push") << "PrimaryDropDownPushButton" << "PrimaryDropDownPushButton" << 0;
        QTest::newRow("tool") << "DropDownToolButton" << "DropDownToolButton" << 56;
        QTest::newRow("transparent tool") << "TransparentDropDownToolButton" << "TransparentDropDownToolButton" << 56;
        QTest::newRow("primary tool") << "PrimaryDropDownToolButton" << "PrimaryDropDownToolButton" << 56;
        QTest::newRow("split drop") << "SplitDropButton" << "SplitDropButton" << 32;
        QTest::newRow("primary split drop") << "PrimarySplitDropButton" << "PrimarySplitDropButton" << 32;
    }

    void styleNamesAndSizes()
    {
        QFETCH(QString, kind);
        QFETCH(QString, styleName);
        QFETCH(int, minimumWidth);
        // The button is held as QAbstractButton so one set of checks covers all eight classes.
        std::unique_ptr<QAbstractButton> button;
        // Maps the kind string to a concrete class. Any unmatched string falls through to
        // PrimarySplitDropButton, which is also the last data row.
        if (kind == QLatin1String("DropDownPushButton"))
            button = std::make_unique<DropDownPushButton>();
        else if (kind == QLatin1String("TransparentDropDownPushButton"))
            button = std::make_unique<TransparentDropDownPushButton>();
        else if (kind == QLatin1String("PrimaryDropDownPushButton"))
            button = std::make_unique<PrimaryDropDownPushButton>();
        else if (kind == QLatin1String("DropDownToolButton"))
            button = std::make_unique<DropDownToolButton>();
        else if (kind == QLatin1String("TransparentDropDownToolButton"))
            button = std::make_unique<TransparentDropDownToolButton>();
        else if (kind == QLatin1String("PrimaryDropDownToolButton"))
            button = std::make_unique<PrimaryDropDownToolButton>();
        else if (kind == QLatin1String("SplitDropButton"))
            button = std::make_unique<SplitDropButton>();
        else
            button = std::make_unique<PrimarySplitDropButton>();
        // The "fqw" style property must equal the class name.
        QCOMPARE(button->property("fqw").toString(), styleName);
        QVERIFY(button->minimumWidth() >= minimumWidth);
        // The chevron must start at rest with offset 0, and a child animation must already exist
        // to move it.
        QCOMPARE(button->property("arrowOffset").toDouble(), 0.0);
        QVERIFY(arrowAnimationOf(button.get()));
        QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
        // Only for buttons that qobject_cast to SplitDropButton: the width is pinned to exactly
        // 32, the policy is Fixed and the icon is 10x10.
        if (auto *split = qobject_cast<SplitDropButton *>(button.get())) {
            QCOMPARE(split->minimumWidth(), 32);
            QCOMPARE(split->maximumWidth(), 32);
            QCOMPARE(split->iconSize(), QSize(10, 10));
            QCOMPARE(split->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        }
    }

    // Plain and primary drop parts differ in arrow style and per-state opacity. The plain one
    // brightens from 0.63 to 1.0 on hover, while the primary one dims from 1.0 to 0.9 on hover and
    // to 0.7 when pressed.
    void splitDropOpacities()
    {
        SplitDropButton plain;
        PrimarySplitDropButton primary;
        QCOMPARE(plain.usesPrimaryArrow(), false);
        QCOMPARE(plain.normalOpacity(), 0.63);
        QCOMPARE(plain.hoverOpacity(), 1.0);
        QCOMPARE(plain.pressedOpacity(), 0.5);
        QCOMPARE(primary.usesPrimaryArrow(), true);
        QCOMPARE(primary.normalOpacity(), 1.0);
        QCOMPARE(primary.hoverOpacity(), 0.9);
        QCOMPARE(primary.pressedOpacity(), 0.7);
    }

    // With no menu set, a press and release still animates the chevron and emits clicked once.
    void chevronBouncesWithoutMenu()
    {
        DropDownPushButton button;
        button.setText(QStringLiteral("操作"));
        button.show();
        QPropertyAnimation *animation = arrowAnimationOf(&button);
        QSignalSpy clicked(&button, &QAbstractButton::clicked);

        // A press retargets the animation to offset 2 over 150 ms with OutQuad. QTRY spins the
        // event loop until the offset gets there.
        QTest::mousePress(&button, Qt::LeftButton);
        QVERIFY(button.isPressed());
        QCOMPARE(animation->endValue().toInt(), 2);
        QCOMPARE(animation->duration(), 150);
        QCOMPARE(animation->easingCurve().type(), QEasingCurve::OutQuad);
        QTRY_COMPARE(button.arrowOffset(), 2);

        // A release reuses the same animation object, now heading back to 0 over 500 ms with
        // OutElastic, which produces the bounce.
        QTest::mouseRelease(&button, Qt::LeftButton);
        QVERIFY(!button.isPressed());
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(animation->endValue().toInt(), 0);
        QCOMPARE(animation->duration(), 500);
        QCOMPARE(animation->easingCurve().type(), QEasingCurve::OutElastic);
        QVERIFY(!button.menu());
        // Once the return animation has stopped, the offset rests exactly on its end value of 0.
        QTRY_COMPARE(animation->state(), QAbstractAnimation::Stopped);
        QCOMPARE(button.arrowOffset(), 0);
    }

    void pressDuringReturnRestartsFromCurrentOffset()
    {
        DropDownToolButton button;
        button.show();
        QPropertyAnimation *animation = arrowAnimationOf(&button);
        // An offset of 1 stands for a chevron caught part-way back. The next press must start from
        // 1 rather than snap to 0 first.
        button.setArrowOffset(1);
        QTest::mousePress(&button, Qt::LeftButton);
        QCOMPARE(animation->startValue().toInt(), 1);
        // Releases the button so the press does not stay open at destruction.
        QTest::mouseRelease(&button, Qt::LeftButton);
    }

    void menuOpensBelowWithEqualRoomAndAboveNearTheBottom()
    {
        // The window fills the available screen area and the button sits at its centre, so the
        // room above and below is about equal.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget window;
        window.setGeometry(screen);
        auto *button = new DropDownPushButton(&window);
        button->setText(QStringLiteral("更多"));
        button->resize(120, 32);
        button->move(screen.width() / 2 - 60, screen.height() / 2 - 16);
        window.show();

        // A short menu fits both ways: equal room opens downwards, at least as wide as the button.
        QPointer<RoundMenu> below = menuWithRows(2);
        button->setMenu(below);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(below->isVisible());
        QCOMPARE(below->animationType(), MenuAnimationType::DropDown);
        QVERIFY(below->view()->width() >= button->width());
        // Global coordinates are used. The menu top may sit up to 5 pixels above the button's
        // bottom edge and still count as opening below. QTRY retries while the position settles.
        QTRY_VERIFY(below->y() >= button->mapToGlobal(QPoint(0, button->height())).y() - 5);
        below->close();
        // WA_DeleteOnClose makes close delete the menu, which the QPointer shows by becoming null.
        QTRY_VERIFY(below.isNull());

        // Near the bottom edge less of a long menu fits below: it opens upwards at the top edge.
        button->move(button->x(), screen.height() - 40);
        // Twelve rows make the menu taller than the room below the button.
        QPointer<RoundMenu> above = menuWithRows(12);
        button->setMenu(above);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(above->isVisible());
        // PullUp marks that the menu opened upwards.
        QCOMPARE(above->animationType(), MenuAnimationType::PullUp);
        // The menu's bottom edge may reach at most 13 pixels below the button's top edge.
        QTRY_VERIFY(above->geometry().bottom() <= button->mapToGlobal(QPoint(0, 0)).y() + 13);
        above->close();
        QTRY_VERIFY(above.isNull());

        // The menu deleted itself: the button holds no dangling pointer and opens nothing.
        QVERIFY(!button->menu());
        // A click after the menu was deleted must not touch it.
        QTest::mouseClick(button, Qt::LeftButton);
    }

    void showDropDownMenuIgnoresNulls()
    {
        DropDownPushButton button;
        // A null menu or a null button makes showDropDownMenu return without showing anything.
        showDropDownMenu(&button, nullptr);
        std::unique_ptr<RoundMenu> menu(menuWithRows(1));
        // unique_ptr owns this menu, so delete-on-close is switched off to keep the menu from
        // being deleted twice.
        menu->setAttribute(Qt::WA_DeleteOnClose, false);
        showDropDownMenu(nullptr, menu.get());
        QVERIFY(!menu->isVisible());
    }

    void customDropIconStopsTheChevron()
    {
        SplitDropButton button;
        button.show();
        QPropertyAnimation *animation = arrowAnimationOf(&button);
        // A press starts the chevron animation. QTRY waits until the offset has left 0.
        QTest::mousePress(&button, Qt::LeftButton);
        QCOMPARE(animation->state(), QAbstractAnimation::Running);
        QTRY_VERIFY(button.arrowOffset() > 0.0);

        // Setting a custom icon mid-animation must stop the animation at once and zero the offset,
        // without waiting for release.
        button.setDropIcon(solidIcon(Qt::red));
        QVERIFY(button.customDropIcon());
        QCOMPARE(animation->state(), QAbstractAnimation::Stopped);
        QCOMPARE(button.arrowOffset(), 0.0);
        QTest::mouseRelease(&button, Qt::LeftButton);
        // Later presses must not restart the bounce while the custom icon is set.
        QTest::mousePress(&button, Qt::LeftButton);
        QCOMPARE(animation->state(), QAbstractAnimation::Stopped);
        QCOMPARE(button.arrowOffset(), 0.0);
        QTest::mouseRelease(&button, Qt::LeftButton);

        // The custom icon is painted centred in place of the chevron.
        button.resize(32, 32);
        button.setDropIconSize(QSize(8, 8));
        const QImage image = renderOn(&button, Qt::white);
        QVERIFY(image.pixelColor(16, 16).red() > 200 && image.pixelColor(16, 16).green() < 150);
        QVERIFY(image.pixelColor(16, 10).green() > 150);

        // An empty QIcon clears the custom flag, which brings the chevron back.
        button.setDropIcon(QIcon());
        QVERIFY(!button.customDropIcon());
    }

    void splitDropArrowOffsetIgnoresFuzzyEqualValues()
    {
        SplitDropButton button;
        button.setArrowOffset(1.5);
        QCOMPARE(button.arrowOffset(), 1.5);
        // 1.5 + 1e-14 differs from 1.5 only in the last digits, so the fuzzy check ignores it and
        // the stored value stays exactly 1.5.
        button.setArrowOffset(1.5 + 1e-14);
        QCOMPARE(button.arrowOffset(), 1.5);
        // A real change is still stored.
        button.setArrowOffset(0.0);
        QCOMPARE(button.arrowOffset(), 0.0);
    }

    void setWidgetAndDropButtonReplacement()
    {
        // The base is used directly. It starts with no main widget, a SplitDropButton as drop
        // part, zero spacing, a Fixed horizontal policy and a translucent background.
        SplitWidgetBase split;
        QVERIFY(split.widget() == nullptr);
        QVERIFY(qobject_cast<SplitDropButton *>(split.dropButton()));
        QCOMPARE(split.hBoxLayout()->spacing(), 0);
        QCOMPARE(split.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        QVERIFY(split.testAttribute(Qt::WA_TranslucentBackground));

        // A null widget is ignored.
        split.setWidget(nullptr);
        QVERIFY(!split.widget());

        auto *first = new HintWidget(20);
        split.setWidget(first);
        QCOMPARE(split.widget(), first);
        // The main widget takes index 0, left of the drop button.
        QCOMPARE(split.hBoxLayout()->indexOf(first), 0);
        auto *second = new HintWidget(20);
        // The replaced widget is not deleted. It stays a hidden child of split but leaves the
        // layout, so the count stays 2 (main plus drop).
        split.setWidget(second);
        QCOMPARE(split.widget(), second);
        QCOMPARE(first->parentWidget(), &split);
        QVERIFY(first->isHidden());
        QCOMPARE(split.hBoxLayout()->indexOf(first), -1);
        QCOMPARE(split.hBoxLayout()->count(), 2);

        // A QPointer watches the old drop button so its deletion can be observed.
        QPointer<QToolButton> oldDrop = split.dropButton();
        auto *drop = new QToolButton;
        split.setDropButton(drop);
        QCOMPARE(split.dropButton(), drop);
        QCOMPARE(drop->parentWidget(), &split);
        // The old drop button goes away through a deferred delete, so posted DeferredDelete events
        // are flushed before the QPointer is read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(oldDrop.isNull());
        // Setting the same drop button again must not add a second layout item.
        split.setDropButton(drop);
        QCOMPARE(split.hBoxLayout()->count(), 2);

        // The new drop button emits dropDownClicked too.
        QSignalSpy dropDown(&split, &SplitWidgetBase::dropDownClicked);
        // Clicking the replacement reaches dropDownClicked, so the signal connection follows each
        // button passed to setDropButton.
        drop->click();
        QCOMPARE(dropDown.count(), 1);

        // Without its layout the widget ignores new parts.
        delete split.hBoxLayout();
        auto *third = new HintWidget(20);
        // With no layout, setWidget keeps second as the widget. The test deletes third itself
        // because split did not adopt it.
        split.setWidget(third);
        QCOMPARE(split.widget(), second);
        delete third;
        // This button is refused. Since it is parented to split, it is freed with split's
        // children.
        split.setDropButton(new QToolButton(&split));
        QCOMPARE(split.dropButton(), drop);
    }

    // The rows show the synced height as the largest of 32, the hint and the minimum: 28 and 0
    // give 32, 28 and 40 give 40, 36 and 0 give 36.
    void heightsFollowTheMainWidget_data()
    {
        QTest::addColumn<int>("hintHeight");
        QTest::addColumn<int>("minimumHeight");
        QTest::addColumn<int>("expected");
        QTest::newRow("short hint stretched") << 28 << 0 << 32;
        QTest::newRow("tall minimum") << 28 << 40 << 40;
        QTest::newRow("tall hint") << 36 << 0 << 36;
    }

    void heightsFollowTheMainWidget()
    {
        QFETCH(int, hintHeight);
        QFETCH(int, minimumHeight);
        QFETCH(int, expected);
        SplitWidgetBase split;
        auto *main = new HintWidget(hintHeight);
        main->setMinimumHeight(minimumHeight);
        // Adopting the widget fixes both the main widget and the drop button to the expected
        // height, e.g. hint 28 with minimum 40 pins height, minimum and maximum to 40. The drop
        // width stays capped at 32.
        split.setWidget(main);
        QCOMPARE(main->height(), expected);
        QCOMPARE(main->minimumHeight(), expected);
        QCOMPARE(main->maximumHeight(), expected);
        QCOMPARE(split.dropButton()->minimumHeight(), expected);
        QCOMPARE(split.dropButton()->maximumHeight(), expected);
        QCOMPARE(split.dropButton()->maximumWidth(), 32);
    }

    void dropClickWithoutFlyoutOnlySignals()
    {
        SplitPushButton split;
        split.show();
        QSignalSpy dropDown(&split, &SplitWidgetBase::dropDownClicked);
        QSignalSpy clicked(&split, &SplitPushButton::clicked);
        // With no flyout, a drop click only emits dropDownClicked. The main clicked signal stays
        // silent and no flyout appears.
        QTest::mouseClick(split.dropButton(), Qt::LeftButton);
        QCOMPARE(dropDown.count(), 1);
        QCOMPARE(clicked.count(), 0);
        QVERIFY(!split.flyout());

        // The drop icon and its size reach the split drop button.
        auto *drop = qobject_cast<SplitDropButton *>(split.dropButton());
        // The split forwards setDropIcon and setDropIconSize to its SplitDropButton. The icon size
        // changes while the width stays 32.
        split.setDropIcon(solidIcon(Qt::red));
        QVERIFY(drop->customDropIcon());
        split.setDropIconSize(QSize(12, 12));
        QCOMPARE(drop->iconSize(), QSize(12, 12));
        QCOMPARE(drop->maximumWidth(), 32);
    }

    void splitButtonsForwardAndOpenTheirFlyout()
    {
        QWidget window;
        window.resize(400, 300);
        auto *split = new SplitPushButton(&window);
        split->move(40, 40);
        window.show();
        QAbstractButton *inner = split->button();
        // The inner push button carries its own object name and the "PushButton" style, and it
        // doubles as the split's main widget.
        QCOMPARE(inner->objectName(), QStringLiteral("splitPushButton"));
        QCOMPARE(inner->property("fqw").toString(), QStringLiteral("PushButton"));
        QCOMPARE(split->widget(), inner);

        split->setText(QStringLiteral("保存"));
        QCOMPARE(split->text(), QStringLiteral("保存"));
        // The text reads the same through the accessor and through the "text" Q_PROPERTY.
        QCOMPARE(split->property("text").toString(), QStringLiteral("保存"));
        const QIcon icon = solidIcon(Qt::blue);
        split->setIcon(icon);
        // The split returns the very icon it was given (same cacheKey). The inner button only sets
        // "hasIcon" and leaves its QAbstractButton icon null.
        QCOMPARE(split->icon().cacheKey(), icon.cacheKey());
        QVERIFY(inner->property("hasIcon").toBool());
        QVERIFY(inner->QAbstractButton::icon().isNull());
        split->setIconSize(QSize(20, 20));
        QCOMPARE(split->iconSize(), QSize(20, 20));

        QSignalSpy clicked(split, &SplitPushButton::clicked);
        // A click on the inner button is re-emitted as the split's clicked.
        QTest::mouseClick(inner, Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);

        QPointer<RoundMenu> flyout = menuWithRows(3);
        split->setFlyout(flyout);
        QCOMPARE(split->flyout(), flyout.data());
        QTest::mouseClick(split->dropButton(), Qt::LeftButton);
        QVERIFY(flyout->isVisible());
        // The flyout opens below the whole split, and its view is at least as wide as the split.
        QVERIFY(flyout->view()->minimumWidth() >= split->width());
        QTRY_VERIFY(flyout->y() >= split->mapToGlobal(QPoint(0, split->height())).y() - 5);
        flyout->close();
        QTRY_VERIFY(flyout.isNull());
        // Once the flyout deletes itself on close, the split no longer reports it.
        QVERIFY(!split->flyout());
    }

    void primaryAndToolVariantsBuildTheirParts()
    {
        PrimarySplitPushButton primaryPush;
        // Primary variants pair a PrimarySplitDropButton with a primary-styled inner button, and
        // each has its own object name.
        QVERIFY(qobject_cast<PrimarySplitDropButton *>(primaryPush.dropButton()));
        QCOMPARE(primaryPush.button()->objectName(), QStringLiteral("primarySplitPushButton"));
        QCOMPARE(primaryPush.button()->property("fqw").toString(), QStringLiteral("PrimaryPushButton"));
        QCOMPARE(primaryPush.hBoxLayout()->count(), 2);

        PrimarySplitToolButton primaryTool;
        QVERIFY(qobject_cast<PrimarySplitDropButton *>(primaryTool.dropButton()));
        QCOMPARE(primaryTool.button()->objectName(), QStringLiteral("primarySplitToolButton"));
        QCOMPARE(primaryTool.button()->property("fqw").toString(), QStringLiteral("PrimaryToolButton"));

        SplitToolButton tool;
        QCOMPARE(tool.button()->objectName(), QStringLiteral("splitToolButton"));
        const QIcon icon = solidIcon(Qt::green);
        tool.setIcon(icon);
        QCOMPARE(tool.icon().cacheKey(), icon.cacheKey());
        // -1 means no "text" property anywhere in SplitToolButton's meta-object chain, while
        // "icon" is exposed.
        QCOMPARE(tool.metaObject()->indexOfProperty("text"), -1);
        QVERIFY(tool.metaObject()->indexOfProperty("icon") >= 0);
    }

    void toolVariantsDrawTheirIconAtTheLeft()
    {
        DropDownToolButton button;
        button.setIcon(solidIcon(QColor(255, 0, 0)));
        button.resize(64, 32);
        const QImage image = renderOn(&button, Qt::white);
        // Icon from x 12 to 27, chevron from width - 22.
        QVERIFY(image.pixelColor(14, 16).red() > 200 && image.pixelColor(14, 16).green() < 80);
        // With a 64-wide button the chevron starts at x 42, so x 30 falls in the white gap between
        // icon and chevron.
        QVERIFY(image.pixelColor(30, 16).green() > 150);
    }

    void chevronColours()
    {
        // Light theme: grey #646464 chevron on a plain button, white on an accent fill.
        QImage plain(20, 20, QImage::Format_ARGB32_Premultiplied);
        plain.fill(Qt::transparent);
        {
            QPainter painter(&plain);
            // Each render happens inside its own scope so the QPainter ends before the image is
            // read.
            drawDropDownArrow(&painter, QRectF(5, 5, 10, 10), false);
        }
        QVERIFY(near(opaque(inkColor(plain)), QColor(100, 100, 100), 10));
        QImage primary(20, 20, QImage::Format_ARGB32_Premultiplied);
        primary.fill(Qt::transparent);
        {
            QPainter painter(&primary);
            drawDropDownArrow(&painter, QRectF(5, 5, 10, 10), true);
        }
        QVERIFY(near(opaque(inkColor(primary)), QColor(255, 255, 255), 10));
        // A null painter must return without drawing or crashing.
        drawDropDownArrow(nullptr, QRectF(0, 0, 10, 10), true);

        // Dark theme: a white chevron on a plain button, black on an accent fill.
        ThemeManager::instance()->setTheme(Theme::Dark);
        // Both fill cases are checked under the Dark theme.
        for (const bool onAccent : {false, true}) {
            QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            {
                QPainter painter(&image);
                drawDropDownArrow(&painter, QRectF(5, 5, 10, 10), onAccent);
            }
            QVERIFY(near(opaque(inkColor(image)), onAccent ? QColor(Qt::black) : QColor(Qt::white), 10));
        }
    }

    void snapshots()
    {
        QWidget panel;
        auto *layout = new QHBoxLayout(&panel);
        auto *push = new DropDownPushButton(&panel);
        push->setText(QStringLiteral("下拉"));
        auto *primary = new PrimaryDropDownPushButton(&panel);
        primary->setText(QStringLiteral("主要"));
        auto *transparent = new TransparentDropDownPushButton(&panel);
        transparent->setText(QStringLiteral("透明"));
        auto *tool = new DropDownToolButton(&panel);
        tool->setIcon(solidIcon(Qt::darkCyan));
        auto *split = new SplitPushButton(&panel);
        split->setText(QStringLiteral("拆分"));
        auto *primarySplit = new PrimarySplitPushButton(&panel);
        primarySplit->setText(QStringLiteral("主拆分"));
        // The six kinds share one horizontal row so a single snapshot per theme covers them all.
        for (QWidget *w : {static_cast<QWidget *>(push), static_cast<QWidget *>(primary),
                           static_cast<QWidget *>(transparent), static_cast<QWidget *>(tool),
                           static_cast<QWidget *>(split), static_cast<QWidget *>(primarySplit)})
            layout->addWidget(w);
        panel.show();
        // After saving, the effective theme must be Light again, so taking snapshots leaves no
        // other theme behind for later tests.
        saveThemeSnapshots(&panel, QStringLiteral("dropdownbuttons"));
        QCOMPARE(ThemeManager::instance()->effectiveTheme(), Theme::Light);
    }
};

// Creates the application object and runs every private slot. The .moc include supplies the
// meta-object, since Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(TestDropDownButtons)
#include "tst_dropdownbuttons.moc"
