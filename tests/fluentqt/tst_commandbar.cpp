/*
 * Tests the command bar family: CommandButton mirroring a bound QAction, the tool-tip filter, the
 * more-actions button, the bar's overflow layout and overflow menu, and CommandBarView hosted in a
 * Flyout. Helpers build numbered actions with a solid icon and count the bar's visible widgets.
 * Layout checks rely on these figures: buttons are 48 px wide (36 when tight) and 34 px high, the
 * default spacing is 4 and the more button is 40 px wide. Data-driven slots pair with a _data slot
 * read through QFETCH, and init resets the global theme before each slot.
 */
#include "fluentqt/extra/commandbar.h"
#include "fluentqt/extra/commandbarview.h"
#include "fluentqt/extra/commandbutton.h"
#include "fluentqt/extra/commandmenu.h"
#include "fluentqt/extra/commandseparator.h"
#include "fluentqt/extra/commandtooltipfilter.h"
#include "fluentqt/extra/commandviewbar.h"
#include "fluentqt/extra/commandviewmenu.h"
#include "fluentqt/extra/flyout.h"
#include "fluentqt/extra/moreactionsbutton.h"
#include "fluentqt/foundation/fluenticon.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/thememanager.h"
#include "widgetpaintcheck.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

using namespace FluentQt;
using namespace WidgetPaintCheck;

namespace {

QAction *makeAction(const QString &text, QObject *parent = nullptr)
{
    // With a parent, the action is deleted with that parent; without one, the caller or a bar's
    // clear() must delete it.
    return new QAction(solidIcon(Qt::red), text, parent);
}

QList<QAction *> makeActions(int n, QObject *parent = nullptr)
{
    QList<QAction *> actions;
    for (int i = 0; i < n; ++i)
        actions.append(makeAction(QStringLiteral("动作%1").arg(i), parent));
    return actions;
}

// isVisibleTo(&bar) ignores whether the bar itself is shown, so the count is already meaningful
// before show().
int visibleWidgets(const CommandBar &bar)
{
    int n = 0;
    for (QWidget *widget : bar.commandWidgets())
        n += widget->isVisibleTo(&bar) ? 1 : 0;
    return n;
}

// The menu the more button opened, if any.
CommandMenu *openMenu(CommandBar *bar)
{
    // findChild finds a menu only while one is parented to the more button, and returns null
    // otherwise.
    return bar->moreButton()->findChild<CommandMenu *>();
}

} // namespace

class TestCommandBar : public QObject
{
    Q_OBJECT

private slots:
    void init() { ThemeManager::instance()->setTheme(Theme::Light); }

    void buttonSizeHints_data()
    {
        QTest::addColumn<Qt::ToolButtonStyle>("style");
        QTest::addColumn<bool>("tight");
        // Rows with -1 expect the fixed icon-only width; the others expect the text's horizontal
        // advance plus extraWidth.
        QTest::addColumn<int>("extraWidth"); // -1: icon only
        QTest::addColumn<int>("height");
        QTest::newRow("icon only") << Qt::ToolButtonIconOnly << false << -1 << 34;
        QTest::newRow("icon only, tight") << Qt::ToolButtonIconOnly << true << -1 << 34;
        // ToolButtonFollowStyle gets the same size and icon-only state as ToolButtonIconOnly.
        QTest::newRow("follow style counts as icon only") << Qt::ToolButtonFollowStyle << false << -1 << 34;
        QTest::newRow("text only") << Qt::ToolButtonTextOnly << false << 32 << 34;
        QTest::newRow("text beside icon") << Qt::ToolButtonTextBesideIcon << true << 47 << 34;
        QTest::newRow("text under icon") << Qt::ToolButtonTextUnderIcon << false << 32 << 50;
    }

    void buttonSizeHints()
    {
        QFETCH(Qt::ToolButtonStyle, style);
        QFETCH(bool, tight);
        QFETCH(int, extraWidth);
        QFETCH(int, height);
        CommandButton button;
        QAction action(QStringLiteral("保存"));
        button.setAction(&action);
        button.setToolButtonStyle(style);
        button.setTight(tight);
        const int t = button.fontMetrics().horizontalAdvance(QStringLiteral("保存"));
        // Example: if the text advance t is 28, text beside icon expects 75 x 34, and text under
        // icon expects 60 x 50.
        const int width = extraWidth < 0 ? (tight ? 36 : 48) : t + extraWidth;
        QCOMPARE(button.sizeHint(), QSize(width, height));
        QCOMPARE(button.isIconOnly(), extraWidth < 0);
        // Without text every style shows the icon alone.
        action.setText(QString());
        QVERIFY(button.isIconOnly());
    }

    void buttonMirrorsItsAction()
    {
        CommandButton button;
        QVERIFY(!button.isCheckable());
        QCOMPARE(button.property("fqw").toString(), QStringLiteral("CommandButton"));
        QAction action(solidIcon(Qt::blue), QStringLiteral("加粗"));
        action.setCheckable(true);
        action.setToolTip(QStringLiteral("加粗文字"));
        button.setAction(&action);
        QCOMPARE(button.text(), QStringLiteral("加粗"));
        QCOMPARE(button.toolTip(), QStringLiteral("加粗文字"));
        QVERIFY(button.isCheckable());
        QVERIFY(!button.icon().isNull());

        QSignalSpy triggered(&action, &QAction::triggered);
        // A click triggers the bound action once and toggles checked state on both the action and
        // the button; later action changes reach the button.
        button.click();
        QCOMPARE(triggered.count(), 1);
        QVERIFY(action.isChecked());
        QVERIFY(button.isChecked());
        action.setChecked(false);
        QVERIFY(!button.isChecked());
        action.setEnabled(false);
        QVERIFY(!button.isEnabled());
        action.setText(QStringLiteral("粗体"));
        QCOMPARE(button.text(), QStringLiteral("粗体"));

        // Unbound: nothing left of the action, and its changes no longer arrive.
        button.setAction(nullptr);
        QVERIFY(button.text().isEmpty() && button.toolTip().isEmpty() && button.icon().isNull());
        QVERIFY(button.isEnabled() && !button.isCheckable());
        action.setText(QStringLiteral("又改"));
        QVERIFY(button.text().isEmpty());
        button.click();
        QCOMPARE(triggered.count(), 1);
    }

    // Checked, the button is filled with the accent colour and draws its text in white (light theme).
    void checkedButtonIsAccentFilled()
    {
        // The action is checked before it is bound, so the first paint already uses the checked
        // look.
        CommandButton button;
        QAction action(QStringLiteral("WWWW"));
        action.setCheckable(true);
        action.setChecked(true);
        button.setAction(&action);
        button.setToolButtonStyle(Qt::ToolButtonTextOnly);
        button.setFixedSize(button.sizeHint());
        button.show();
        // x 4 at mid height lies inside the fill but left of the text; a tolerance of 3 allows for
        // anti-aliasing.
        const QImage image = renderOn(&button, Qt::white);
        QVERIFY(near(image.pixelColor(4, button.height() / 2), ThemeManager::instance()->accentColor(), 3));
        int whiteInk = 0;
        // The count skips 8 px at top and bottom and 16 px at the sides, so the white background
        // around the rounded corners is not counted as text.
        for (int y = 8; y < button.height() - 8; ++y)
            for (int x = 16; x < button.width() - 16; ++x)
                whiteInk += qGray(image.pixel(x, y)) > 240 ? 1 : 0;
        QVERIFY(whiteInk > 10);
    }

    void toolTipOnlyWithoutText()
    {
        CommandButton iconOnly;
        QAction action(QStringLiteral("复制"));
        iconOnly.setAction(&action);
        CommandButton withText;
        withText.setAction(&action);
        withText.setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        QLabel label;
        label.setToolTip(QStringLiteral("提示"));
        // The filter allows a tool tip only for an enabled command button that shows its icon
        // alone; a text-beside-icon button and a plain label are refused.
        CommandToolTipFilter filter(&label);
        QVERIFY(filter.canShowToolTip(&iconOnly));
        QVERIFY(!filter.canShowToolTip(&withText));
        QVERIFY(!filter.canShowToolTip(&label));
        // Disabling the shared action makes the icon-only button refuse its tool tip as well.
        action.setEnabled(false);
        QVERIFY(!filter.canShowToolTip(&iconOnly));
        // Every command button carries one, delayed 700 ms, above the button.
        auto *own = iconOnly.findChild<CommandToolTipFilter *>();
        QVERIFY(own);
        QCOMPARE(own->showDelay(), 700);
        QCOMPARE(own->position(), ToolTipPosition::Top);
        MoreActionsButton more;
        QCOMPARE(more.toolTip(), QStringLiteral("More"));
        QCOMPARE(more.size(), QSize(40, 34));
    }

    void construction()
    {
        // The more button exists from the start but stays hidden relative to the bar until
        // something overflows or a hidden action is added.
        CommandBar bar;
        QCOMPARE(bar.property("fqw").toString(), QStringLiteral("CommandBar"));
        QCOMPARE(styleSourceOf(&bar), StyleSource(StyleSourceId::Button));
        QCOMPARE(bar.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        QVERIFY(bar.moreButton() && !bar.moreButton()->isVisibleTo(&bar));
        QCOMPARE(bar.moreButton()->property("fqw").toString(), QStringLiteral("MoreActionsButton"));
        QCOMPARE(bar.spacing(), 4);
        QCOMPARE(bar.iconSize(), QSize(16, 16));
        QCOMPARE(bar.menuAnimation(), MenuAnimationType::DropDown);
        QVERIFY(bar.isMenuDropDown());
        // Switching off drop-down turns the animation into PullUp and clears the menuDropDown
        // property; the view bar uses the fading pair instead.
        bar.setMenuDropDown(false);
        QCOMPARE(bar.menuAnimation(), MenuAnimationType::PullUp);
        QVERIFY(!bar.property("menuDropDown").toBool());

        CommandViewBar viewBar;
        QCOMPARE(viewBar.property("fqw").toString(), QStringLiteral("CommandViewBar"));
        QCOMPARE(styleSourceOf(&viewBar), StyleSource(StyleSourceId::Button));
        QCOMPARE(viewBar.menuAnimation(), MenuAnimationType::FadeInDropDown);
        viewBar.setMenuDropDown(false);
        QCOMPARE(viewBar.menuAnimation(), MenuAnimationType::FadeInPullUp);

        CommandSeparator separator;
        QCOMPARE(separator.size(), QSize(9, 34));
        QCOMPARE(separator.property("fqw").toString(), QStringLiteral("CommandSeparator"));
        CommandViewMenu menu;
        QCOMPARE(menu.property("fqw").toString(), QStringLiteral("CommandViewMenu"));
        QCOMPARE(menu.view()->objectName(), QStringLiteral("commandListWidget"));
        QCOMPARE(menu.itemHeight(), 32);
    }

    void settersAndHeight()
    {
        CommandBar bar;
        // An empty bar is 0 px high; its height follows the tallest button style, 34 px, or 50 px
        // with text under the icon.
        QCOMPARE(bar.height(), 0);
        bar.addActions(makeActions(2, &bar));
        QCOMPARE(bar.height(), 34);
        QCOMPARE(bar.commandButtons().at(0)->size(), QSize(48, 34));
        bar.setButtonTight(true);
        QCOMPARE(bar.commandButtons().at(0)->size(), QSize(36, 34));
        bar.setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        QCOMPARE(bar.height(), 50);
        QCOMPARE(bar.commandButtons().at(1)->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        bar.setIconSize(QSize(20, 20));
        QCOMPARE(bar.commandButtons().at(1)->iconSize(), QSize(20, 20));
        // An icon size with a negative side is ignored and the previous size is kept.
        bar.setIconSize(QSize(-1, 5));
        QCOMPARE(bar.iconSize(), QSize(20, 20));
        // A negative spacing is clamped to 0.
        bar.setSpacing(-3);
        QCOMPARE(bar.spacing(), 0);
        // setSpaing is called through the meta-object system, so the call succeeds only if that
        // name is a registered slot or invokable; it sets the value that spacing() reports.
        QVERIFY(QMetaObject::invokeMethod(&bar, "setSpaing", Q_ARG(int, 7)));
        QCOMPARE(bar.spacing(), 7);
        bar.addSeparator();
        QCOMPARE(qobject_cast<CommandSeparator *>(bar.commandWidgets().last()) != nullptr, true);

        // A bar holding only hidden actions is as high as its more button.
        CommandBar hiddenOnly;
        QVERIFY(hiddenOnly.addHiddenAction(makeAction(QStringLiteral("隐藏"), &hiddenOnly)));
        QCOMPARE(hiddenOnly.height(), 34);
    }

    void suitableWidth()
    {
        CommandBar bar;
        bar.addActions(makeActions(5, &bar));
        // Five buttons and four gaps: 5 * 48 + 4 * 4 = 256 px.
        QCOMPARE(bar.suitableWidth(), 5 * 48 + 4 * 4);
        bar.addHiddenAction(makeAction(QStringLiteral("隐藏"), &bar));
        // A hidden action shows the more button, which adds its 40 px width and one more gap: 240
        // + 40 + 20 = 300 px.
        QCOMPARE(bar.suitableWidth(), 5 * 48 + 40 + 5 * 4);
        bar.setContentsMargins(10, 0, 6, 0);
        // Left and right margins of 10 and 6 add 16 px, giving 316 px.
        QCOMPARE(bar.suitableWidth(), 5 * 48 + 40 + 5 * 4 + 16);
        bar.resizeToSuitableWidth();
        QCOMPARE(bar.width(), bar.suitableWidth());
        bar.show();
        QCOMPARE(visibleWidgets(bar), 5);
        // The more button follows the last widget after one spacing.
        QCOMPARE(bar.moreButton()->geometry(), QRect(10 + 5 * 52, 0, 40, 34));
        QVERIFY(bar.moreButton()->isVisible());
    }

    // At every width the more button lies inside the bar, margins included, and no shown widget
    // reaches into it.
    void moreButtonAlwaysInside_data()
    {
        QTest::addColumn<QMargins>("margins");
        QTest::newRow("no margins") << QMargins();
        QTest::newRow("margins") << QMargins(12, 0, 9, 0);
    }

    void moreButtonAlwaysInside()
    {
        // Each width from the narrowest that still fits the more button inside the margins up to
        // one less than suitableWidth hides at least one widget.
        QFETCH(QMargins, margins);
        CommandBar bar;
        bar.setContentsMargins(margins);
        bar.addActions(makeActions(3, &bar));
        bar.addSeparator();
        bar.addActions(makeActions(3, &bar));
        bar.show();
        const int suitable = bar.suitableWidth();
        // With no margins the sweep runs from 40 up to 255 px, one resize per width.
        for (int width = 40 + margins.left() + margins.right(); width < suitable; ++width) {
            bar.resize(width, bar.height());
            const QRect more = bar.moreButton()->geometry();
            QVERIFY2(bar.moreButton()->isVisible(), qPrintable(QString::number(width)));
            QVERIFY2(more.right() < width - margins.right(), qPrintable(QString::number(width)));
            // Every widget not visible is reported as overflowing, so the two lists always add up
            // to the total number of command widgets.
            QCOMPARE(bar.overflowWidgets().size(), bar.commandWidgets().size() - visibleWidgets(bar));
            for (QWidget *widget : bar.commandWidgets()) {
                if (widget->isVisible())
                    QVERIFY2(widget->geometry().right() < more.left(), qPrintable(QString::number(width)));
            }
        }
        // At suitableWidth nothing overflows and, with no hidden actions, the more button hides.
        bar.resize(suitable, bar.height());
        QVERIFY(!bar.moreButton()->isVisible());
        QVERIFY(bar.overflowWidgets().isEmpty());
    }

    // One pixel too narrow: the more button's room is taken first, which can hide several widgets.
    void onePixelShort()
    {
        CommandBar bar;
        bar.addActions(makeActions(5, &bar));
        bar.show();
        // suitableWidth is 256, so the bar is resized to 255 px.
        bar.resize(bar.suitableWidth() - 1, 34);
        // 255 px: the more button and its spacing (44) leave room for four 48 px buttons with spacings.
        QCOMPARE(visibleWidgets(bar), 4);
        // At 246 px, 246 - 44 = 202 is less than the 204 px four buttons need, so three stay and
        // the more button sits at 3 * 52 = 156.
        bar.resize(246, 34);
        QCOMPARE(visibleWidgets(bar), 3);
        QCOMPARE(bar.moreButton()->x(), 3 * 52);
    }

    void addingRefusesHeldActions()
    {
        CommandBar bar;
        QAction *shown = makeAction(QStringLiteral("显示"));
        QAction *hidden = makeAction(QStringLiteral("隐藏"));
        // An action can be held only once across the shown and hidden lists; a repeated or null
        // action is refused with false or null.
        QVERIFY(bar.addAction(shown));
        QVERIFY(!bar.addAction(shown));
        // insertAction returns the new button, or null when it refuses, as it does here because
        // shown is already held.
        QVERIFY(!bar.insertAction(nullptr, shown));
        QVERIFY(!bar.addAction(nullptr));
        QVERIFY(!bar.addHiddenAction(shown));
        QVERIFY(bar.addHiddenAction(hidden));
        QVERIFY(!bar.addHiddenAction(hidden));
        QVERIFY(!bar.addAction(hidden));
        QCOMPARE(bar.commandActions(), QList<QAction *>{shown});
        QCOMPARE(bar.hiddenActions(), QList<QAction *>{hidden});
        QCOMPARE(bar.commandButtons().size(), 1);

        // insertAction goes before the other action's button, separators counted.
        bar.addSeparator();
        QAction *first = makeAction(QStringLiteral("第一"));
        // The new button goes right before shown's button, so it becomes the first widget, ahead
        // of the separator that follows shown.
        CommandButton *firstButton = bar.insertAction(shown, first);
        QCOMPARE(bar.commandActions(), (QList<QAction *>{first, shown}));
        QCOMPARE(bar.commandWidgets().first(), firstButton);

        // clear() deletes every held action once.
        QPointer<QAction> a(shown), b(hidden), c(first);
        // The actions have no parent, so only clear() disposes of them; the guarded pointers show
        // each one is gone.
        bar.clear();
        QVERIFY(a.isNull() && b.isNull() && c.isNull());
        QVERIFY(bar.commandActions().isEmpty() && bar.hiddenActions().isEmpty() && bar.commandWidgets().isEmpty());
        QCOMPARE(bar.height(), 0);
        QVERIFY(!bar.moreButton()->isVisibleTo(&bar));
        // The removed buttons are polled until only the more button is left among the bar's
        // CommandButton children.
        QTRY_VERIFY(bar.findChildren<CommandButton *>().size() == 1); // the more button alone
    }

    void removingAndForeignDeletes()
    {
        CommandBar bar;
        bar.show();
        QList<QAction *> actions = makeActions(3);
        bar.addActions(actions);
        auto *extra = new QLabel(QStringLiteral("标签"));
        // addWidget reparents the widget to the bar.
        bar.addWidget(extra);
        QCOMPARE(extra->parentWidget(), &bar);

        bar.removeAction(actions.at(1));
        QCOMPARE(bar.commandActions(), (QList<QAction *>{actions.at(0), actions.at(2)}));
        // The remaining two buttons and the label make three widgets.
        QCOMPARE(bar.commandWidgets().size(), 3);
        delete actions.at(1); // handed back to the caller

        // An action deleted elsewhere takes its button along; so does a widget deleted elsewhere.
        delete actions.at(0);
        QCOMPARE(bar.commandActions(), QList<QAction *>{actions.at(2)});
        QCOMPARE(bar.commandWidgets().size(), 2);
        delete extra;
        QCOMPARE(bar.commandWidgets().size(), 1);
        // Deleting a hidden action elsewhere drops it from the hidden list; with nothing hidden
        // and nothing overflowing, the more button hides.
        QAction *hidden = makeAction(QStringLiteral("隐藏"));
        bar.addHiddenAction(hidden);
        delete hidden;
        QVERIFY(bar.hiddenActions().isEmpty());
        QVERIFY(!bar.moreButton()->isVisible());
        // clear() deletes the one remaining action, which has no parent of its own.
        bar.clear();
    }

    void destroyingTheBarDeletesNoAction()
    {
        QAction shown(QStringLiteral("显示"));
        QAction hidden(QStringLiteral("隐藏"));
        QSignalSpy triggered(&shown, &QAction::triggered);
        {
            // The bar lives in an inner scope; its destructor leaves both actions alive, unlike
            // clear().
            CommandBar bar;
            bar.addAction(&shown);
            bar.addHiddenAction(&hidden);
        }
        // Triggering and editing the actions after the bar is gone shows that neither was deleted.
        shown.trigger();
        QCOMPARE(triggered.count(), 1);
        hidden.setText(QStringLiteral("仍在"));
    }

    void overflowMenu()
    {
        QWidget window;
        window.setGeometry(50, 50, 400, 200);
        auto *bar = new CommandBar(&window);
        QList<QAction *> actions = makeActions(5, bar);
        bar->addActions(actions);
        auto *separator = new QAction(bar);
        separator->setSeparator(true);
        QAction *hidden = makeAction(QStringLiteral("设置"), bar);
        bar->addHiddenActions({separator, hidden});
        // At 200 px, 200 - 44 = 156 fits three buttons (152 px) but not four (204 px), so two
        // overflow.
        bar->resize(200, 34);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(visibleWidgets(*bar), 3);
        QCOMPARE(bar->overflowWidgets().size(), 2);

        QTest::mouseClick(bar->moreButton(), Qt::LeftButton);
        QPointer<CommandMenu> menu = openMenu(bar);
        QVERIFY(menu);
        QVERIFY(menu->isVisible());
        QVERIFY(menu->testAttribute(Qt::WA_DeleteOnClose));
        // The menu lists the two overflowed actions, then the hidden ones; the separator gets a
        // row but has no text.
        QCOMPARE(actionTexts(menu), (QStringList{QStringLiteral("动作3"), QStringLiteral("动作4"), QStringLiteral("设置")}));
        QCOMPARE(menu->view()->count(), 4); // the separator row as well
        // Opening the menu leaves the more button neither down nor pressed.
        QVERIFY(!bar->moreButton()->isDown());
        QVERIFY(!bar->moreButton()->isPressed());

        // Choosing an overflowed action triggers it.
        QSignalSpy triggered(actions.at(4), &QAction::triggered);
        // Row 1 is the second overflowed action, the fifth one overall; choosing it triggers that
        // action, and the menu then closes and deletes itself.
        emit menu->view()->itemClicked(menu->view()->item(1));
        QCOMPARE(triggered.count(), 1);
        QTRY_VERIFY(menu.isNull());

        // Nothing hidden: the more button opens nothing.
        bar->clear();
        bar->addActions(makeActions(1, bar));
        // With one action that fits and no hidden actions, asking for the menu opens none.
        bar->openMoreActionsMenu();
        QVERIFY(!openMenu(bar));
    }

    void moreButtonClearState()
    {
        MoreActionsButton button;
        button.show();
        // The enter event is sent by hand so the button is hovered before the press.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), button.mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(&button, &enter);
        QTest::mousePress(&button, Qt::LeftButton);
        QVERIFY(button.isPressed() && button.isHover() && button.isDown());
        // clearState resets pressed, hover and down, and also clears WA_UnderMouse, so the next
        // enter starts from a clean state.
        button.clearState();
        QVERIFY(!button.isPressed() && !button.isHover() && !button.isDown());
        QVERIFY(!button.testAttribute(Qt::WA_UnderMouse));
    }

    void viewMenuMergesWithTheView()
    {
        auto *view = new CommandBarView;
        QCOMPARE(view->property("fqw").toString(), QStringLiteral("CommandBarView"));
        // The view wraps its bar in 6 px margins with tight buttons and 14 px icons.
        QCOMPARE(view->hBoxLayout()->contentsMargins(), QMargins(6, 6, 6, 6));
        QVERIFY(view->bar()->isButtonTight());
        QCOMPARE(view->bar()->iconSize(), QSize(14, 14));
        view->addActions(makeActions(2, view));
        view->addHiddenAction(makeAction(QStringLiteral("一个相当长的隐藏动作名称"), view));
        // Adding actions through the view sizes the bar to its suitable width, including the more
        // button for the hidden action.
        QCOMPARE(view->bar()->width(), view->bar()->suitableWidth());
        Flyout flyout(view, nullptr, false);
        // No animation, so the flyout is in place as soon as it is exposed.
        flyout.exec(QPoint(100, 100), FlyoutAnimationType::None);
        QVERIFY(QTest::qWaitForWindowExposed(&flyout));
        QVERIFY(view->bar()->moreButton()->isVisible());

        QSignalSpy closed(view, &FlyoutViewBase::closed);
        QTest::mouseClick(view->bar()->moreButton(), Qt::LeftButton);
        QVERIFY(view->isMenuVisible());
        QPointer<CommandMenu> menu = openMenu(view->bar());
        QVERIFY(qobject_cast<CommandViewMenu *>(menu.data()));
        QCOMPARE(menu->view()->property("dropDown").toBool(), true);
        // The long property is set only when the menu list is more than 5 px wider than the view;
        // the list is never narrower than the view.
        QCOMPARE(menu->view()->property("long").toBool(), menu->view()->width() > view->width() + 5);
        QVERIFY(menu->view()->width() >= view->width());

        menu->close();
        QVERIFY(!view->isMenuVisible());
        QTRY_VERIFY(menu.isNull());

        // A view deleted while its menu is open is left alone when the menu closes.
        QTest::mouseClick(view->bar()->moreButton(), Qt::LeftButton);
        menu = openMenu(view->bar());
        QVERIFY(menu);
        // Making the menu a top-level window with its own flags keeps it alive when the view, its
        // ancestor through the more button, is deleted.
        menu->setParent(nullptr, menu->windowFlags());
        delete view;
        // Closing the menu after the view is gone must not reach the dead view; the closed spy
        // stays at 0.
        menu->close();
        QTRY_VERIFY(menu.isNull());
        QCOMPARE(closed.count(), 0);
        flyout.close();
    }

    // The view squares its corners on the side the menu attaches to, only while the menu is open.
    void viewCornersFollowTheMenu_data()
    {
        QTest::addColumn<bool>("dropDown");
        QTest::addColumn<bool>("dark");
        QTest::newRow("drop down, light") << true << false;
        QTest::newRow("pull up, light") << false << false;
        QTest::newRow("drop down, dark") << true << true;
    }

    void viewCornersFollowTheMenu()
    {
        QFETCH(bool, dropDown);
        QFETCH(bool, dark);
        ThemeManager::instance()->setTheme(dark ? Theme::Dark : Theme::Light);
        CommandBarView view;
        view.addActions(makeActions(3, &view));
        view.setMenuDropDown(dropDown);
        view.adjustSize();
        // Expected background fill of the view for each theme; magenta shows through where the
        // corners are round.
        const QColor fill = dark ? QColor(40, 40, 40) : QColor(248, 248, 248);
        const QColor background(255, 0, 255);
        // Just inside the square corner, outside the round one.
        const QPoint attached(2, dropDown ? view.height() - 3 : 3);
        const QPoint opposite(2, dropDown ? 3 : view.height() - 3);
        QVERIFY(renderedPixel(&view, background, attached.x(), attached.y()) != fill);
        // The middle of the top edge is filled whatever the corner shape.
        QCOMPARE(renderedPixel(&view, background, view.width() / 2, 3), fill);
        // Opening the menu squares only the corner on the side the menu attaches to; the opposite
        // corner stays round.
        view.setMenuVisible(true);
        QCOMPARE(renderedPixel(&view, background, attached.x(), attached.y()), fill);
        QVERIFY(renderedPixel(&view, background, opposite.x(), opposite.y()) != fill);
        // The theme is global, so it is set back to Light before the next data row runs.
        ThemeManager::instance()->setTheme(Theme::Light);
    }

    void snapshots()
    {
        QWidget window;
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, QColor(128, 128, 128));
        window.setPalette(palette);
        // A mid-grey window background keeps both light and dark renderings visible in the
        // snapshots.
        window.setAutoFillBackground(true);
        auto *layout = new QVBoxLayout(&window);
        auto *bar = new CommandBar(&window);
        bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        bar->addAction(new QAction(fluentIcon(FluentIcon::Add), QStringLiteral("Add"), bar));
        bar->addAction(new QAction(fluentIcon(FluentIcon::Edit), QStringLiteral("Edit"), bar));
        bar->addSeparator();
        auto *checked = new QAction(fluentIcon(FluentIcon::Sync), QStringLiteral("Sync"), bar);
        checked->setCheckable(true);
        checked->setChecked(true);
        bar->addAction(checked);
        // The hidden action makes the more button appear in the snapshot.
        bar->addHiddenAction(new QAction(fluentIcon(FluentIcon::Setting), QStringLiteral("Settings"), bar));
        layout->addWidget(bar);
        window.resize(420, 60);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        saveThemeSnapshots(&window, QStringLiteral("command-bar"));

        auto *view = new CommandBarView;
        view->addActions({new QAction(fluentIcon(FluentIcon::Add), QStringLiteral("Add"), view),
                          new QAction(fluentIcon(FluentIcon::Delete), QStringLiteral("Delete"), view)});
        view->addHiddenAction(new QAction(fluentIcon(FluentIcon::Setting), QStringLiteral("Settings"), view));
        Flyout flyout(view, nullptr, false);
        // No animation, so the flyout is already in its final place when the snapshots are taken.
        flyout.exec(QPoint(100, 100), FlyoutAnimationType::None);
        saveThemeSnapshots(&flyout, QStringLiteral("command-bar-view"));
        flyout.close();
    }
};

// QTEST_MAIN creates the application object and runs every private slot; data-driven slots run
// once per row of their _data slot.
QTEST_MAIN(TestCommandBar)

#include "tst_commandbar.moc"
