/*
 * Tests the FluentQt dialog family: Dialog, MessageBoxBase, MessageBox and MaskDialogBase, plus
 * the free helpers contentWrapWidth, wrapText, textDisplayWidth and drawRoundedShadow. Most slots
 * build a shown Window as the parent, construct a dialog on it and check layout, flags and
 * styling. Clicks and key presses that must happen inside a modal loop are queued with zero-delay
 * timers before exec() is called. Fade timing is read from the QPropertyAnimation children that
 * are running right after the triggering call. The Gated template and RenameBox override
 * validate() so the tests can watch how the yes button is gated, including when validate() opens a
 * nested modal box.
 */
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/bodylabel.h"
#include "fluentqt/widgets/dialog.h"
#include "fluentqt/widgets/dialogsupport.h"
#include "fluentqt/widgets/maskdialogbase.h"
#include "fluentqt/widgets/messagebox.h"
#include "fluentqt/widgets/messageboxbase.h"
#include "fluentqt/widgets/primarypushbutton.h"
#include "fluentqt/widgets/pushbutton.h"
#include "fluentqt/widgets/roundmenu.h"
#include "fluentqt/widgets/subtitlelabel.h"
#include "fluentqt/widgets/textwrap.h"
#include "widgetpaintcheck.h"

#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace FluentQt;
using namespace WidgetPaintCheck;

namespace {

// A yes button that accepts only once the caller allows it.
template <typename Base>
class Gated : public Base
{
public:
    using Base::Base;
    // Counts every call so a test can prove that a yes click consulted validate() before
    // accepting, and returns the current gate.
    bool validate() override
    {
        ++checks;
        return allowed;
    }
    // Starts false, so the first yes click is refused until the test sets it.
    bool allowed = false;
    int checks = 0;
};
using GatedMessageBox = Gated<MessageBoxBase>;
using GatedDialog = Gated<Dialog>;

// Like the device rename dialog: an empty name is refused with a nested information box.
class RenameBox : public MessageBoxBase
{
public:
    // Places the edit inside the centre frame returned by widget(), so it lays out with the title
    // area through viewLayout().
    explicit RenameBox(QWidget *parent)
        : MessageBoxBase(parent)
        , edit(new QLineEdit(widget()))
    {
        viewLayout()->addWidget(edit);
        widget()->setMinimumWidth(380);
    }
    // Accepts only a name with non-blank text, so "  " trims to empty and is refused. A refusal
    // first runs a nested MessageBox with its own modal loop, records that loop's exec() result
    // and then returns false, so the outer dialog stays open.
    bool validate() override
    {
        if (!edit->text().trimmed().isEmpty())
            return true;
        MessageBox refusal(QStringLiteral("名称无效"), QStringLiteral("设备名称不能为空。"), this);
        refusal.hideCancelButton();
        // Queued before exec() so it fires inside the refusal's own event loop. Without it exec()
        // would block waiting for a user click.
        QTimer::singleShot(0, &refusal, [&refusal] { refusal.yesButton()->click(); });
        refusals.append(refusal.exec());
        return false;
    }
    QLineEdit *edit;
    // One entry per refused click; validateRunsANestedBox expects exactly one Accepted here.
    QList<int> refusals;
};

// A shown top-level window that dialogs can cover.
struct Window
{
    // Shown at a fixed position so dialogs that track or cover the parent window work on a real
    // on-screen geometry.
    explicit Window(const QSize &size)
    {
        widget.resize(size);
        widget.move(40, 40);
        widget.show();
    }
    QWidget widget;
};

// The running animation of a property, on the given target when one is named.
QPropertyAnimation *animationOn(QObject *owner, const QByteArray &property, QObject *target = nullptr)
{
    // findChildren searches all descendants, and only a Running animation matches. A finished fade
    // yields nullptr, so callers must ask right after starting it.
    for (QPropertyAnimation *animation : owner->findChildren<QPropertyAnimation *>())
        if (animation->propertyName() == property && (!target || animation->targetObject() == target)
            && animation->state() == QAbstractAnimation::Running)
            return animation;
    return nullptr;
}

// Waits for a 100 ms fade of an unrelated box, so that every fade started before it has run out too.
bool waitOneFadeOut(QWidget *parent)
{
    // The probe gets the same parent as the boxes under test. The spy is created before reject()
    // so the delayed finished signal cannot be missed; the result is false if the hang guard
    // expires first.
    MessageBox probe(QStringLiteral("探针"), QString(), parent);
    probe.show();
    QSignalSpy finished(&probe, &QDialog::finished);
    probe.reject();
    return finished.wait(VELMORIX_HANG_GUARD_MS);
}

// Reads only the alpha channel, which is all the shadow checks compare.
int alphaAt(const QImage &image, int x, int y)
{
    return qAlpha(image.pixel(x, y));
}

} // namespace

// Each private slot is one Qt Test function; the _data slots feed rows to the slot of the same
// name.
class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function, so the Dark theme set in maskColours cannot leak into later
    // tests.
    void init() { ThemeManager::instance()->setTheme(Theme::Light); }
    void cleanupTestCase() { ThemeManager::instance()->setTheme(Theme::Light); }

    // Checks the static construction of Dialog without showing it. No fade runs yet, so every
    // value is the one the constructor set.
    void dialogConstruction()
    {
        Window window(QSize(800, 600));
        Dialog dialog(QStringLiteral("删除文件夹"), QStringLiteral("确定要移除这个文件夹吗？"), &window.widget);
        QVERIFY(dialog.isModal());
        QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(dialog.windowFlags() & Qt::NoDropShadowWindowHint);
        QVERIFY(dialog.testAttribute(Qt::WA_TranslucentBackground));
        // Opacity starts at zero so the first show can fade in from fully transparent.
        QCOMPARE(dialog.windowOpacity(), 0.0);
        QCOMPARE(dialog.property("fqw").toString(), QStringLiteral("DialogPopup"));
        // For Dialog, widget() and view() return the same frame.
        QCOMPARE(dialog.widget(), dialog.view());
        QCOMPARE(dialog.widget()->property("fqw").toString(), QStringLiteral("Dialog"));
        QCOMPARE(dialog.layout()->contentsMargins(), QMargins(12, 8, 12, 20));
        QCOMPARE(dialog.layout()->spacing(), 12);
        QCOMPARE(dialog.layout()->sizeConstraint(), QLayout::SetMinimumSize);
        auto *shadow = qobject_cast<QGraphicsDropShadowEffect *>(dialog.widget()->graphicsEffect());
        QVERIFY(shadow);
        QCOMPARE(shadow->blurRadius(), 30.0);
        QCOMPARE(shadow->offset(), QPointF(0, 8));
        QCOMPARE(shadow->color(), QColor(0, 0, 0, 30));

        QCOMPARE(dialog.windowTitle(), QStringLiteral("删除文件夹"));
        QCOMPARE(dialog.windowTitleLabel()->objectName(), QStringLiteral("windowTitleLabel"));
        QCOMPARE(dialog.windowTitleLabel()->text(), QStringLiteral("删除文件夹"));
        QVERIFY(qobject_cast<SubtitleLabel *>(dialog.titleLabel()));
        QCOMPARE(dialog.titleLabel()->objectName(), QStringLiteral("titleLabel"));
        QCOMPARE(dialog.titleLabel()->text(), QStringLiteral("删除文件夹"));
        QVERIFY(qobject_cast<BodyLabel *>(dialog.contentLabel()));
        QCOMPARE(dialog.contentLabel()->objectName(), QStringLiteral("contentLabel"));
        QVERIFY(!dialog.contentLabel()->wordWrap());
        QCOMPARE(dialog.contentLabel()->contextMenuPolicy(), Qt::CustomContextMenu);
        QCOMPARE(dialog.textLayout(), dialog.viewLayout());
        QCOMPARE(dialog.textLayout()->contentsMargins(), QMargins(24, 24, 24, 24));
        QCOMPARE(dialog.textLayout()->spacing(), 12);
        QCOMPARE(dialog.vBoxLayout()->contentsMargins(), QMargins());
        QCOMPARE(dialog.vBoxLayout()->spacing(), 0);

        QCOMPARE(dialog.buttonGroup()->objectName(), QStringLiteral("buttonGroup"));
        // The button group is fixed at 81 px, so its height and minimum height agree.
        QCOMPARE(dialog.buttonGroup()->height(), 81);
        QCOMPARE(dialog.buttonGroup()->minimumHeight(), 81);
        QCOMPARE(dialog.buttonLayout()->contentsMargins(), QMargins(24, 24, 24, 24));
        QCOMPARE(dialog.buttonLayout()->spacing(), 12);
        QVERIFY(qobject_cast<PrimaryPushButton *>(dialog.yesButton()));
        QVERIFY(qobject_cast<PushButton *>(dialog.cancelButton()));
        QVERIFY(!qobject_cast<PrimaryPushButton *>(dialog.cancelButton()));
        QCOMPARE(dialog.yesButton()->text(), QStringLiteral("OK"));
        QCOMPARE(dialog.cancelButton()->text(), QStringLiteral("Cancel"));
        QCOMPARE(dialog.cancelButton()->objectName(), QStringLiteral("cancelButton"));
        // The yes button stands first in the row; both share it equally.
        QCOMPARE(dialog.buttonLayout()->indexOf(dialog.yesButton()), 0);
        QCOMPARE(dialog.buttonLayout()->indexOf(dialog.cancelButton()), 1);
        // Both buttons have the same width floor, no default-button behaviour and stretch 1. This
        // means Enter cannot silently trigger either one.
        for (QPushButton *button : {dialog.yesButton(), dialog.cancelButton()}) {
            QCOMPARE(button->minimumWidth(), 96);
            QVERIFY(!button->autoDefault());
            QVERIFY(!button->isDefault());
            QVERIFY(button->testAttribute(Qt::WA_LayoutUsesWidgetRect));
            QCOMPARE(dialog.buttonLayout()->stretch(dialog.buttonLayout()->indexOf(button)), 1);
        }
        QVERIFY(!dialog.yesButton()->testAttribute(Qt::WA_MacShowFocusRect));
        // Dialog makes the cancel button first, so Tab goes from it to the yes button.
        QCOMPARE(dialog.cancelButton()->nextInFocusChain(), dialog.yesButton());
        // A MessageBoxBase, by contrast, keeps yes before cancel in the focus chain.
        MessageBoxBase box;
        QCOMPARE(box.yesButton()->nextInFocusChain(), box.cancelButton());
    }

    // Checks the fade-in parameters and that the frame ends up centred on the parent window.
    void dialogFadesInCentredOnParent()
    {
        Window window(QSize(900, 640));
        Dialog dialog(QStringLiteral("确认"), QStringLiteral("继续吗？"), &window.widget);
        dialog.show();
        // Asked immediately after show(), while the 150 ms fade is still running.
        QPropertyAnimation *fade = animationOn(&dialog, "windowOpacity");
        QVERIFY(fade);
        QCOMPARE(fade->duration(), 150);
        QCOMPARE(fade->easingCurve().type(), QEasingCurve::OutCubic);
        QCOMPARE(fade->startValue().toDouble(), 0.0);
        QCOMPARE(fade->endValue().toDouble(), 1.0);
        QTRY_COMPARE(dialog.windowOpacity(), 1.0);

        // The frame's centre is local to the dialog, so the dialog's top-left is added to compare
        // it in the parent's coordinates.
        const QPoint frameCentre = dialog.geometry().topLeft() + dialog.widget()->geometry().center();
        QCOMPARE(frameCentre, window.widget.frameGeometry().center());

        // Accepting closes at once: Dialog has no fade-out.
        QSignalSpy finished(&dialog, &QDialog::finished);
        // accept() is synchronous for Dialog, so finished is already counted on the next line.
        dialog.accept();
        QCOMPARE(finished.count(), 1);
        QVERIFY(!dialog.isVisible());
    }

    // Runs the same gating test once per dialog family.
    void validateGatesTheYesButton_data()
    {
        QTest::addColumn<bool>("maskFamily");
        QTest::newRow("Dialog") << false;
        QTest::newRow("MessageBoxBase") << true;
    }

    // Only one of the two unique_ptrs is filled. The lambdas capture the pointer itself by
    // reference, so allow and checks act on whichever dialog was built. Inside exec(), the first
    // click is refused: one check, no yesSignal, still visible. The gate is then opened and the
    // second click accepts, so exec() returns Accepted after two checks.
    void validateGatesTheYesButton()
    {
        QFETCH(bool, maskFamily);
        Window window(QSize(700, 500));
        std::unique_ptr<GatedMessageBox> box;
        std::unique_ptr<GatedDialog> plain;
        QDialog *dialog = nullptr;
        QPushButton *yes = nullptr;
        std::function<void(bool)> allow;
        std::function<int()> checks;
        if (maskFamily) {
            box = std::make_unique<GatedMessageBox>(&window.widget);
            dialog = box.get();
            yes = box->yesButton();
            allow = [&box](bool a) { box->allowed = a; };
            checks = [&box] { return box->checks; };
        } else {
            plain = std::make_unique<GatedDialog>(QStringLiteral("标题"), QStringLiteral("内容"), &window.widget);
            dialog = plain.get();
            yes = plain->yesButton();
            allow = [&plain](bool a) { plain->allowed = a; };
            checks = [&plain] { return plain->checks; };
        }
        // The string-based SIGNAL macro is used because dialog is typed as QDialog*, which has no
        // yesSignal member to point at.
        QSignalSpy yesSignal(dialog, SIGNAL(yesSignal()));
        QSignalSpy accepted(dialog, &QDialog::accepted);
        int checksAfterRefusal = -1;
        int yesAfterRefusal = -1;
        bool openAfterRefusal = false;
        // Using the dialog as the timer's context drops the call if the dialog is destroyed first.
        QTimer::singleShot(0, dialog, [&] {
            yes->click();
            checksAfterRefusal = checks();
            yesAfterRefusal = int(yesSignal.count());
            openAfterRefusal = dialog->isVisible() && accepted.isEmpty();
            allow(true);
            yes->click();
        });
        QCOMPARE(dialog->exec(), int(QDialog::Accepted));
        QCOMPARE(checksAfterRefusal, 1);
        QCOMPARE(yesAfterRefusal, 0);
        QVERIFY(openAfterRefusal);
        QCOMPARE(checks(), 2);
        QCOMPARE(yesSignal.count(), 1);
        QCOMPARE(accepted.count(), 1);
    }

    // Three scoped cases, so each box is destroyed before the next one opens: yes click, cancel
    // click, Escape.
    void messageBoxExecResults()
    {
        Window window(QSize(800, 600));
        {
            MessageBox box(QStringLiteral("写入确认"), QStringLiteral("将写入主变量量程。"), &window.widget);
            box.setObjectName(QStringLiteral("ddMethodAcknowledgementDialog"));
            box.yesButton()->setText(QStringLiteral("写入"));
            box.cancelButton()->setText(QStringLiteral("取消"));
            QSignalSpy yesSignal(&box, &MessageBox::yesSignal);
            // The yes button's text was replaced, yet the click still yields Accepted and one
            // yesSignal.
            QTimer::singleShot(0, &box, [&box] { box.yesButton()->click(); });
            QCOMPARE(box.exec(), int(QDialog::Accepted));
            QCOMPARE(yesSignal.count(), 1);
            QVERIFY(!box.isVisible());
        }
        {
            MessageBox box(QStringLiteral("写入确认"), QStringLiteral("将写入主变量量程。"), &window.widget);
            QSignalSpy cancelSignal(&box, &MessageBox::cancelSignal);
            QTimer::singleShot(0, &box, [&box] { box.cancelButton()->click(); });
            QCOMPARE(box.exec(), int(QDialog::Rejected));
            QCOMPARE(cancelSignal.count(), 1);
        }
        {
            // Escape fades out for 100 ms before exec returns, and emits no cancelSignal.
            MessageBox box(QStringLiteral("写入确认"), QStringLiteral("将写入主变量量程。"), &window.widget);
            QSignalSpy cancelSignal(&box, &MessageBox::cancelSignal);
            QSignalSpy finished(&box, &QDialog::finished);
            bool closingSeen = false;
            int fadeDuration = -1;
            QEasingCurve::Type fadeEasing = QEasingCurve::Custom;
            double fadeEnd = -1;
            // The state is sampled straight after Escape, while closing, visible and no finished
            // together prove the fade-out is under way.
            QTimer::singleShot(0, &box, [&] {
                QTest::keyClick(&box, Qt::Key_Escape);
                closingSeen = box.isClosing() && box.isVisible() && finished.isEmpty();
                // The fade animates the opacity of the box's graphics effect rather than
                // windowOpacity, so the effect is the target that has to match.
                if (QPropertyAnimation *fade = animationOn(&box, "opacity", box.graphicsEffect())) {
                    fadeDuration = fade->duration();
                    fadeEasing = fade->easingCurve().type();
                    fadeEnd = fade->endValue().toDouble();
                }
            });
            QCOMPARE(box.exec(), int(QDialog::Rejected));
            QVERIFY(closingSeen);
            QCOMPARE(fadeDuration, 100);
            QCOMPARE(fadeEasing, QEasingCurve::Linear);
            QCOMPARE(fadeEnd, 0.0);
            QCOMPARE(finished.count(), 1);
            QCOMPARE(cancelSignal.count(), 0);
            // Once finished, the closing flag is cleared, the graphics effect is removed and
            // windowOpacity is still 1.0.
            QVERIFY(!box.isClosing());
            QCOMPARE(box.windowOpacity(), 1.0);
            QVERIFY(!box.graphicsEffect());
        }
    }

    // Boxes opened from inside other boxes, each with its own event loop, unwind in order.
    void nestedModalLoops()
    {
        // Each timer is queued on the box that is about to call exec(), so it fires inside that
        // box's loop. The innermost loop returns 1, then inner's cancel makes inner return 0, then
        // outer's yes makes outer return 1. The list therefore records the loops unwinding from
        // the innermost out.
        Window window(QSize(800, 600));
        QStringList order;
        MessageBox outer(QStringLiteral("外层"), QStringLiteral("外层内容"), &window.widget);
        QTimer::singleShot(0, &outer, [&] {
            MessageBox inner(QStringLiteral("内层"), QStringLiteral("内层内容"), &outer);
            QTimer::singleShot(0, &inner, [&] {
                MessageBox innermost(QStringLiteral("最内层"), QString(), &inner);
                innermost.hideCancelButton();
                QTimer::singleShot(0, &innermost, [&innermost] { innermost.yesButton()->click(); });
                order << QStringLiteral("innermost %1").arg(innermost.exec());
                // Clicked only after innermost.exec() has returned, so inner's loop outlives its
                // child's loop.
                inner.cancelButton()->click();
            });
            order << QStringLiteral("inner %1").arg(inner.exec());
            outer.yesButton()->click();
        });
        order << QStringLiteral("outer %1").arg(outer.exec());
        QCOMPARE(order, (QStringList{QStringLiteral("innermost 1"), QStringLiteral("inner 0"), QStringLiteral("outer 1")}));
    }

    // validate() may itself run a modal box; the refused click keeps the dialog open.
    void validateRunsANestedBox()
    {
        // The first click finds the edit empty, so the refusal box runs and the dialog stays
        // visible. The second click, made after a name is set, accepts.
        Window window(QSize(800, 600));
        RenameBox box(&window.widget);
        QSignalSpy yesSignal(&box, &MessageBoxBase::yesSignal);
        QTimer::singleShot(0, &box, [&box] {
            box.yesButton()->click();
            QVERIFY(box.isVisible());
            box.edit->setText(QStringLiteral("TT-101"));
            box.yesButton()->click();
        });
        QCOMPARE(box.exec(), int(QDialog::Accepted));
        // Exactly one refusal ran, and its own yes click made it Accepted.
        QCOMPARE(box.refusals, QList<int>{int(QDialog::Accepted)});
        QCOMPARE(yesSignal.count(), 1);
    }

    // A context menu whose action asks for confirmation: the box's loop runs inside the menu's
    // click handling, and the menu deletes itself afterwards while its owner only watches it.
    void menuActionRunsAModalBox_data()
    {
        QTest::addColumn<bool>("ownerGoesAway");
        QTest::newRow("owner stays") << false;
        QTest::newRow("owner destroyed by the handler") << true;
    }

    void menuActionRunsAModalBox()
    {
        // The owner is the menu's parent. In the second row it is deleted from inside the handler,
        // while the menu is still handling the click that started it.
        QFETCH(bool, ownerGoesAway);
        Window window(QSize(800, 600));
        auto *owner = new QWidget(&window.widget);
        QPointer<QWidget> ownerWatch = owner;
        QPointer<RoundMenu> menu = new RoundMenu(owner);
        // With this attribute, closing the menu schedules it for deletion; the QPointers below
        // track that.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        QAction *remove = menu->addTextAction(QStringLiteral("移除设备"));
        menu->addTextAction(QStringLiteral("重命名"));
        int answer = -1;
        // The handler uses window.widget as its context rather than the owner, so deleting the
        // owner does not disconnect it mid-call.
        connect(remove, &QAction::triggered, &window.widget, [&] {
            MessageBox confirm(QStringLiteral("移除设备"), QStringLiteral("确定要移除这台设备吗？"), &window.widget);
            QTimer::singleShot(0, &confirm, [&confirm] { confirm.yesButton()->click(); });
            answer = confirm.exec();
            // The owner is deleted after confirm's loop has returned but before the menu has
            // finished its click handling.
            if (ownerGoesAway)
                delete ownerWatch.data();
        });
        // The click below is only sent after this call returns.
        menu->exec(QPoint(100, 100), true, MenuAnimationType::DropDown);
        QPointer<MenuActionListWidget> view = menu->view();
        // Clicks the centre of item 0, the "remove" action added first. This runs the handler and
        // confirm's modal loop within the click.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualItemRect(view->item(0)).center());
        QCOMPARE(answer, int(QDialog::Accepted));
        QCOMPARE(ownerWatch.isNull(), ownerGoesAway);
        // QTRY waits because deletion on close goes through deleteLater and happens on a later
        // event pass.
        QTRY_VERIFY(menu.isNull());
        QTRY_VERIFY(view.isNull());
    }

    // reject() starts a fade without finishing. An accept() during the fade ends the dialog at
    // once with Accepted, and the pending fade must not finish it again.
    void secondDoneDuringFadeEndsAtOnce()
    {
        Window window(QSize(600, 400));
        MessageBox box(QStringLiteral("标题"), QStringLiteral("内容"), &window.widget);
        box.show();
        QSignalSpy finished(&box, &QDialog::finished);
        box.reject();
        QVERIFY(box.isClosing());
        QCOMPARE(finished.count(), 0);
        box.accept();
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Accepted));
        QVERIFY(!box.isClosing());
        // The first fade must not end the dialog a second time.
        QVERIFY(waitOneFadeOut(&window.widget));
        QCOMPARE(finished.count(), 1);
        // Not visible: done completes at once.
        box.reject();
        QCOMPARE(finished.count(), 2);
    }

    // Deletes one box mid-fade, and removes another along with its parent. The pending fades must
    // then run out without touching either box.
    void destroyedWhileFading()
    {
        Window window(QSize(600, 400));
        QPointer<MessageBox> box = new MessageBox(QStringLiteral("标题"), QStringLiteral("内容"), &window.widget);
        box->show();
        box->reject();
        delete box.data();
        // A box whose parent goes away while it fades takes its pending fade along.
        auto *host = new QWidget(&window.widget);
        QPointer<MessageBox> child = new MessageBox(QStringLiteral("标题"), QStringLiteral("内容"), host);
        child->show();
        child->accept();
        // Deleting the host deletes the child box through Qt parent ownership, which the null
        // QPointer confirms.
        delete host;
        QVERIFY(child.isNull());
        QVERIFY(waitOneFadeOut(&window.widget));
        // The window the boxes filtered still moves and resizes without them.
        window.widget.resize(640, 420);
        window.widget.move(60, 60);
        // Delivers the move and resize to whatever the boxes had installed on the window. The test
        // passes if this does not crash.
        QCoreApplication::processEvents();
    }

    void maskDialogGeometryFollowsTheWindow()
    {
        // Without a parent an empty dialog opens at 600 x 400; a sized one keeps its size.
        MaskDialogBase lone;
        // A zero size stands for "not sized", so show() applies the 600 x 400 default. An explicit
        // 500 x 300 is kept.
        lone.resize(0, 0);
        lone.show();
        QCOMPARE(lone.size(), QSize(600, 400));
        QCOMPARE(lone.windowMask()->size(), QSize(600, 400));
        lone.hide();
        lone.resize(500, 300);
        lone.show();
        QCOMPARE(lone.size(), QSize(500, 300));
        lone.hide();
        QCOMPARE(lone.windowMask()->objectName(), QStringLiteral("windowMask"));
        QCOMPARE(lone.widget()->objectName(), QStringLiteral("centerWidget"));
        // The window-type bits are masked off both sides, so only the hint flags are compared.
        QCOMPARE(lone.windowFlags() & ~Qt::WindowType_Mask,
                 (Qt::Dialog | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint) & ~Qt::WindowType_Mask);
        QVERIFY(lone.testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(lone.isModal());
        QCOMPARE(lone.shadowBlurRadius(), 60);
        QCOMPARE(lone.shadowOffset(), QPoint(0, 10));
        QCOMPARE(lone.shadowColor(), QColor(0, 0, 0, 100));
        // The shadow values are stored, but no graphics effect sits on the centre widget.
        QVERIFY(!lone.widget()->graphicsEffect());
        QCOMPARE(lone.hBoxLayout()->contentsMargins(), QMargins());
        QVERIFY(!lone.isClosableOnMaskClicked());
        QVERIFY(!lone.isDraggable());

        Window window(QSize(820, 560));
        auto *inner = new QWidget(&window.widget);
        // Parented to a child widget, the dialog still copies the top-level window's geometry.
        MaskDialogBase dialog(inner);
        QCOMPARE(dialog.geometry(), window.widget.geometry());
        QCOMPARE(dialog.windowMask()->size(), dialog.size());
        window.widget.move(120, 90);
        // QTRY waits because the geometry follows the window only after its move and resize events
        // are delivered.
        QTRY_COMPARE(dialog.geometry(), window.widget.geometry());
        window.widget.resize(700, 480);
        QTRY_COMPARE(dialog.geometry(), window.widget.geometry());
        QCOMPARE(dialog.windowMask()->size(), QSize(700, 480));
        dialog.show();
        QCOMPARE(dialog.geometry(), window.widget.geometry());
        // The fade-in runs 200 ms with InSine. Once it ends, the opacity effect is removed.
        QPropertyAnimation *fadeIn = animationOn(&dialog, "opacity", dialog.graphicsEffect());
        QVERIFY(fadeIn);
        QCOMPARE(fadeIn->duration(), 200);
        QCOMPARE(fadeIn->easingCurve().type(), QEasingCurve::InSine);
        QTRY_VERIFY(!dialog.graphicsEffect());
        QCOMPARE(dialog.windowOpacity(), 1.0);
    }

    void maskColours()
    {
        MaskDialogBase light;
        QCOMPARE(light.maskColor(), QColor(255, 255, 255, 153));
        QCOMPARE(light.windowMask()->styleSheet(), QStringLiteral("background: rgba(255, 255, 255, 153); border: none;"));
        // init() restores Light before the next test.
        ThemeManager::instance()->setTheme(Theme::Dark);
        MaskDialogBase dark;
        QCOMPARE(dark.maskColor(), QColor(0, 0, 0, 153));
        // A theme change leaves an existing mask alone.
        QCOMPARE(light.maskColor(), QColor(255, 255, 255, 153));
        dark.setMaskColor(QColor(10, 20, 30, 40));
        QCOMPARE(dark.windowMask()->styleSheet(), QStringLiteral("background: rgba(10, 20, 30, 40); border: none;"));

        // MessageBoxBase overrides the base mask and shadow colours and the style names.
        MessageBoxBase box;
        QCOMPARE(box.maskColor(), QColor(0, 0, 0, 76));
        QCOMPARE(box.shadowColor(), QColor(0, 0, 0, 50));
        QCOMPARE(box.property("fqw").toString(), QStringLiteral("MessageBoxPopup"));
        QCOMPARE(box.view()->property("fqw").toString(), QStringLiteral("MessageBox"));
        box.setCenterWidgetStyleName(QStringLiteral("ColorDialog"));
        QCOMPARE(box.view()->property("fqw").toString(), QStringLiteral("ColorDialog"));
        // A negative blur is clamped, so -5 becomes 0, while the offset is taken as given.
        box.setShadowEffect(-5, QPoint(1, 2), QColor(1, 2, 3, 4));
        QCOMPARE(box.shadowBlurRadius(), 0);
        QCOMPARE(box.shadowOffset(), QPoint(1, 2));
    }

    // A mask click closes the box only when closing on mask clicks is enabled and the button is
    // the left one. It then rejects after the fade.
    void maskClicks()
    {
        Window window(QSize(600, 400));
        MessageBox box(QStringLiteral("标题"), QStringLiteral("内容"), &window.widget);
        box.show();
        QSignalSpy finished(&box, &QDialog::finished);
        QWidget *mask = box.windowMask();
        QTest::mouseClick(mask, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!box.isClosing());
        box.setClosableOnMaskClicked(true);
        QTest::mouseClick(mask, Qt::RightButton, {}, QPoint(5, 5));
        QVERIFY(!box.isClosing());
        QTest::mouseClick(mask, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(box.isClosing());
        // finished arrives only after the fade-out, so the test waits for it instead of checking
        // at once.
        QVERIFY(finished.wait(VELMORIX_HANG_GUARD_MS));
        QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Rejected));
    }

    // Dragging is off by default. Once it is on, the frame follows the pointer and is clamped
    // inside the dialog, a release ends the drag, and a press on a button never starts one.
    void draggingTheFrame()
    {
        Window window(QSize(800, 600));
        MessageBox box(QStringLiteral("可拖动"), QStringLiteral("内容"), &window.widget);
        box.show();
        QFrame *frame = box.widget();
        const QPoint start = frame->pos();
        // Nothing moves while dragging is off.
        QTest::mousePress(frame, Qt::LeftButton, {}, QPoint(3, 3));
        QTest::mouseMove(frame, QPoint(40, 40));
        QTest::mouseRelease(frame, Qt::LeftButton, {}, QPoint(40, 40));
        QCOMPARE(frame->pos(), start);

        box.setDraggable(true);
        // Raw events with explicit global positions are sent so the press, move and release arrive
        // in this order. The move from (3,3) to (23,13) gives the expected (20,10) shift.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), frame->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(frame, &press);
        QMouseEvent move(QEvent::MouseMove, QPointF(23, 13), frame->mapToGlobal(QPointF(23, 13)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(frame, &move);
        QCOMPARE(frame->pos(), start + QPoint(20, 10));
        // Far beyond the edges: the frame stops at the dialog's corner.
        QMouseEvent far(QEvent::MouseMove, QPointF(-5000, -5000), frame->mapToGlobal(QPointF(-5000, -5000)), Qt::NoButton,
                        Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(frame, &far);
        // A move far past the top-left pins the frame at (0,0).
        QCOMPARE(frame->pos(), QPoint(0, 0));
        QMouseEvent farOut(QEvent::MouseMove, QPointF(9000, 9000), frame->mapToGlobal(QPointF(9000, 9000)), Qt::NoButton,
                           Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(frame, &farOut);
        // A move far past the bottom-right pins the frame where it just fits: the box size minus
        // the frame size.
        QCOMPARE(frame->pos(), QPoint(box.width() - frame->width(), box.height() - frame->height()));
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(0, 0), frame->mapToGlobal(QPointF(0, 0)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(frame, &release);
        const QPoint parked = frame->pos();
        // The same move event is sent again after the release and must no longer move the frame.
        QApplication::sendEvent(frame, &move);
        QCOMPARE(frame->pos(), parked);

        // A press on a button inside the frame starts no drag.
        const QPoint onButton = box.yesButton()->mapTo(frame, QPoint(5, 5));
        // The press point is mapped from the yes button into frame coordinates. The event goes to
        // the frame itself, so the frame must notice a button under the point.
        QMouseEvent buttonPress(QEvent::MouseButtonPress, QPointF(onButton), frame->mapToGlobal(QPointF(onButton)),
                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(frame, &buttonPress);
        QMouseEvent buttonMove(QEvent::MouseMove, QPointF(onButton) - QPointF(30, 30),
                               frame->mapToGlobal(QPointF(onButton) - QPointF(30, 30)), Qt::NoButton, Qt::LeftButton,
                               Qt::NoModifier);
        QApplication::sendEvent(frame, &buttonMove);
        QCOMPARE(frame->pos(), parked);
    }

    // Hiding the cancel button twice adds only one stretch spacer. The count goes from 2 to 3, not
    // 4, and the yes button moves to index 1 at the right.
    void hideCancelButtonOnce()
    {
        MessageBoxBase box;
        QCOMPARE(box.buttonLayout()->count(), 2);
        QCOMPARE(box.buttonGroup()->height(), 81);
        QCOMPARE(box.viewLayout()->contentsMargins(), QMargins(24, 24, 24, 24));
        QCOMPARE(box.viewLayout()->spacing(), 12);
        QCOMPARE(box.buttonLayout()->indexOf(box.yesButton()), 0);
        box.hideCancelButton();
        box.hideCancelButton();
        QVERIFY(box.cancelButton()->isHidden());
        QCOMPARE(box.buttonLayout()->count(), 3);
        QVERIFY(box.buttonLayout()->itemAt(0)->spacerItem());
        QCOMPARE(box.buttonLayout()->stretch(0), 1);
        QCOMPARE(box.buttonLayout()->indexOf(box.yesButton()), 1);
    }

    // Checks that the frame width is at least the button row's 280 px and follows the widest
    // label, and that the height equals the content label's bottom plus a fixed 105 px.
    void messageBoxLayout()
    {
        Window window(QSize(800, 600));
        MessageBox box(QStringLiteral("完成"), QStringLiteral("好。"), &window.widget);
        QCOMPARE(box.content(), QStringLiteral("好。"));
        QCOMPARE(box.windowTitle(), QStringLiteral("完成"));
        QVERIFY(qobject_cast<SubtitleLabel *>(box.titleLabel()));
        QVERIFY(qobject_cast<BodyLabel *>(box.contentLabel()));
        QCOMPARE(box.viewLayout()->indexOf(box.titleLabel()), 0);
        QCOMPARE(box.viewLayout()->indexOf(box.contentLabel()), 1);
        QVERIFY(!box.contentLabel()->wordWrap());
        QCOMPARE(box.contentLabel()->contextMenuPolicy(), Qt::CustomContextMenu);
        QCOMPARE(box.buttonGroup()->minimumWidth(), 280);
        // A short content still gets the button row's width.
        QCOMPARE(box.widget()->width(), 280);
        QCOMPARE(box.widget()->height(), box.contentLabel()->y() + box.contentLabel()->height() + 105);

        const QString longText = QStringLiteral("设备响应了命令，但返回的数据长度与模板不一致，请检查 DD 文件的版本是否与设备匹配。");
        MessageBox wide(QStringLiteral("数据长度不一致"), longText, &window.widget);
        // Adds the 24 px left and right margins of the view layout to the wider label hint.
        const int labelWidth = std::max(wide.contentLabel()->sizeHint().width(), wide.titleLabel()->sizeHint().width()) + 48;
        QVERIFY(labelWidth > 280);
        QCOMPARE(wide.widget()->width(), labelWidth);

        // The content label can be toggled between mouse selection and no interaction.
        box.setContentCopyable(true);
        QCOMPARE(box.contentLabel()->textInteractionFlags(), Qt::TextSelectableByMouse);
        box.setContentCopyable(false);
        QCOMPARE(box.contentLabel()->textInteractionFlags(), Qt::NoTextInteraction);
    }

    // The expected counts equal the parent width divided by 9, rounded down, kept within 30..140.
    // For example, 200 gives 22, raised to 30; 630 gives 70; and 2400 gives 266, capped at 140.
    void contentWrapColumns_data()
    {
        QTest::addColumn<int>("parentWidth"); // 0: no parent
        QTest::addColumn<int>("columns");
        QTest::newRow("no parent") << 0 << 100;
        QTest::newRow("narrow window") << 200 << 30;
        QTest::newRow("middle window") << 630 << 70;
        QTest::newRow("wide window") << 1200 << 133;
        QTest::newRow("very wide window") << 2400 << 140;
    }

    // Both dialog families wrap their content at the same column count.
    void contentWrapColumns()
    {
        QFETCH(int, parentWidth);
        QFETCH(int, columns);
        // Twenty repeats make the text long enough to wrap at every column count in the table.
        const QString content = QString(QStringLiteral("命令已发送到设备。")).repeated(20);
        std::unique_ptr<QWidget> window;
        // Width 0 leaves window null, so both dialogs are built without a parent.
        if (parentWidth > 0) {
            window = std::make_unique<QWidget>();
            window->resize(parentWidth, 400);
        }
        MessageBox box(QStringLiteral("标题"), content, window.get());
        QCOMPARE(contentWrapWidth(&box, box.titleLabel()), columns);
        QCOMPARE(box.contentLabel()->text(), wrapText(content, columns));
        Dialog dialog(QStringLiteral("标题"), content, window.get());
        // Dialog is checked against its own computed count, which proves the two families share
        // the wrap logic.
        QCOMPARE(dialog.contentLabel()->text(), wrapText(content, contentWrapWidth(&dialog, dialog.titleLabel())));
        // Every wrapped line, measured by textDisplayWidth rather than by character count, must
        // fit the columns.
        for (const QString &line : box.contentLabel()->text().split(QLatin1Char('\n')))
            QVERIFY(textDisplayWidth(line) <= columns);
    }

    void contentWrapWidthRules()
    {
        // With no widget at all, the default of 100 columns applies.
        QCOMPARE(contentWrapWidth(nullptr, nullptr), 100);
        // A wide title widens the wrap of a window with a parent.
        QWidget parent;
        parent.resize(300, 200);
        QDialog dialog(&parent);
        QLabel title;
        title.resize(990, 20);
        // For a dialog with a parent, a 300 px parent gives 300 / 9 = 33. A 990 px title widens
        // this to 990 / 9 = 110.
        QCOMPARE(contentWrapWidth(&dialog, nullptr), 33);
        QCOMPARE(contentWrapWidth(&dialog, &title), 110);
        // Embedded (not a window): the window's width, clamped to 30..100.
        QWidget host;
        host.resize(2000, 300);
        QWidget embedded(&host);
        // An embedded widget uses its window's width over 9, clamped to 30..100. So 2000 gives
        // 100, 450 gives 50, and 100 gives 30.
        QCOMPARE(contentWrapWidth(&embedded, nullptr), 100);
        host.resize(450, 300);
        QCOMPARE(contentWrapWidth(&embedded, nullptr), 50);
        host.resize(100, 300);
        QCOMPARE(contentWrapWidth(&embedded, nullptr), 30);
    }

    void messageBoxRewrapsOnParentResize()
    {
        // At 1800 px the count hits the 140 cap. Narrowing the window to 450 px must rewrap the
        // text to 50 columns and shrink the frame.
        Window window(QSize(1800, 700));
        const QString content = QString(QStringLiteral("校准完成后请复核回路电流。")).repeated(12);
        MessageBox box(QStringLiteral("提示"), content, &window.widget);
        QCOMPARE(box.contentLabel()->text(), wrapText(content, 140));
        const int wideFrame = box.widget()->width();
        window.widget.resize(450, 700);
        // QTRY waits because the rewrap happens only after the parent's resize event is delivered.
        QTRY_COMPARE(box.contentLabel()->text(), wrapText(content, 50));
        QVERIFY(box.widget()->width() < wideFrame);
        QCOMPARE(box.widget()->height(), box.contentLabel()->y() + box.contentLabel()->height() + 105);
    }

    void roundedShadowLayers()
    {
        const QRect rect(60, 60, 100, 60);
        // Paints onto a fresh transparent premultiplied image with offset (0,10) and radius 9, so
        // every non-zero alpha comes from the shadow.
        auto paint = [](int blur, const QColor &color, const QRect &target) {
            QImage image(280, 240, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            drawRoundedShadow(&painter, target, blur, QPoint(0, 10), color, 9.0);
            painter.end();
            return image;
        };
        const QImage image = paint(60, QColor(0, 0, 0, 100), rect);
        const int cx = rect.center().x();
        const int bottom = rect.bottom() + 10; // the offset moves the layers down
        // 14 layers, the widest reaching 30 px out with alpha 1; denser towards the rectangle.
        QCOMPARE(alphaAt(image, cx, bottom + 29), 1);
        QCOMPARE(alphaAt(image, cx, bottom + 32), 0);
        QVERIFY(alphaAt(image, cx, bottom + 15) > alphaAt(image, cx, bottom + 25));
        QVERIFY(alphaAt(image, cx, bottom + 1) > alphaAt(image, cx, bottom + 15));
        // Under the top edge the offset leaves only the outer layers above it.
        QVERIFY(alphaAt(image, cx, rect.top() - 15) < alphaAt(image, cx, bottom + 5));

        // A zero blur, a fully transparent colour and an empty rectangle must each leave every
        // pixel untouched.
        for (const QImage &blank : {paint(0, QColor(0, 0, 0, 100), rect), paint(60, QColor(0, 0, 0, 0), rect),
                                    paint(60, QColor(0, 0, 0, 100), QRect())}) {
            bool untouched = true;
            for (int y = 0; y < blank.height() && untouched; ++y)
                for (int x = 0; x < blank.width() && untouched; ++x)
                    untouched = qAlpha(blank.pixel(x, y)) == 0;
            QVERIFY(untouched);
        }
    }

    // Runs only when VELMORIX_SNAPSHOT_DIR is set. Each capture waits until the fade-in has ended,
    // so the images show the final state.
    void snapshots()
    {
        if (qEnvironmentVariableIsEmpty("VELMORIX_SNAPSHOT_DIR"))
            QSKIP("VELMORIX_SNAPSHOT_DIR not set");
        Window window(QSize(760, 520));
        Dialog dialog(QStringLiteral("移除文件夹"), QStringLiteral("确定要从库中移除“C:/DD/Rosemount”吗？\n文件本身不会被删除。"),
                      &window.widget);
        dialog.show();
        QTRY_COMPARE(dialog.windowOpacity(), 1.0);
        saveThemeSnapshots(&dialog, QStringLiteral("dialog"));
        dialog.close();

        MessageBox box(QStringLiteral("确认写入"),
                       QStringLiteral("即将向设备写入命令 35（设置主变量量程值）。写入前请确认回路已切换到手动控制，"
                                      "否则输出电流的变化可能影响控制系统。"),
                       &window.widget);
        box.yesButton()->setText(QStringLiteral("写入"));
        box.cancelButton()->setText(QStringLiteral("取消"));
        box.show();
        QTRY_VERIFY(!box.graphicsEffect());
        saveThemeSnapshots(&box, QStringLiteral("message-box"));
        MessageBox info(QStringLiteral("已保存"), QStringLiteral("设备配置已保存。"), &window.widget);
        info.hideCancelButton();
        info.show();
        QTRY_VERIFY(!info.graphicsEffect());
        saveThemeSnapshots(&info, QStringLiteral("message-box-info"));
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because TestDialogs declares Q_OBJECT
// inside this .cpp file.
QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
