/*
 * Shows a frameless pop-up window that hosts one view and animates its entrance. A private
 * FlyoutAnimationManager subclass is picked per FlyoutAnimationType. Its position turns a target
 * widget into a global point, adjustPosition clamps that point to the screen, and exec runs the
 * slide or fade. Each exec replaces the previous manager, then enter grabs the acrylic backdrop at
 * the clamped point, shows the window and starts the animation. While the window is visible, an
 * application-wide event filter closes it on any press outside it. closeEvent handles only the
 * first close per showing; fadeOut ramps the opacity to 0 and then closes.
 */
#include "fluentqt/extra/flyout.h"

#include "fluentqt/extra/acrylicflyoutview.h"
#include "fluentqt/extra/acrylicflyoutviewbase.h"
#include "fluentqt/foundation/acrylicbrush.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/menuactionlistwidget.h"
#include "fluentqt/widgets/painttheme.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

#include <algorithm>

namespace FluentQt {

namespace {

// The entrance time is shared by the position and opacity animations, so both finish together.
constexpr int kEntranceMs = 187;
constexpr int kFadeOutMs = 120;

// Places a flyout for one entrance and runs it; a child of the flyout.
class FlyoutAnimationManager : public QObject
{
public:
    // Parented to the flyout, so the manager and its animations are destroyed with it.
    // addAnimation below hands posAni and opacityAni to the group, which then owns them.
    explicit FlyoutAnimationManager(QWidget *flyout)
        : QObject(flyout)
        , flyout(flyout)
        , posAni(new QPropertyAnimation(flyout, "pos", this))
        , opacityAni(new QPropertyAnimation(flyout, "windowOpacity", this))
        , aniGroup(new QParallelAnimationGroup(this))
    {
        posAni->setDuration(kEntranceMs);
        posAni->setEasingCurve(QEasingCurve::OutQuad);
        opacityAni->setDuration(kEntranceMs);
        opacityAni->setEasingCurve(QEasingCurve::OutQuad);
        opacityAni->setStartValue(0.0);
        opacityAni->setEndValue(1.0);
        aniGroup->addAnimation(posAni);
        aniGroup->addAnimation(opacityAni);
    }

    // The base class has no placement rule; it returns the origin, and create never instantiates
    // it directly.
    virtual QPoint position(QWidget *target) const
    {
        Q_UNUSED(target)
        return QPoint();
    }

    virtual void exec(const QPoint &pos) { Q_UNUSED(pos) }

    // Keeps the whole flyout on the screen at pos and at least 4 px above the requested point.
    QPoint adjustPosition(const QPoint &pos) const
    {
        if (!flyout)
            return pos;
        const QRect a = availableGeometryAt(pos);
        // A null geometry leaves the point as given.
        if (a.isNull())
            return pos;
        const QSize s = flyout->sizeHint();
        // Clamps x to [left, right - width - 5]; the inner max keeps that range from inverting
        // when the flyout is wider than the screen. Example: on a 1920x1080 screen, a 300 px wide
        // flyout asked for at x = 1800 gets min(1800, 1919 - 300 - 5) = 1614, and x = -10 becomes
        // 0. For y, a request of 100 becomes 96. A 200 px tall flyout is capped at 1079 - 200 + 5
        // = 884.
        const int x = std::max(a.left(), std::min(pos.x(), std::max(a.left(), a.right() - s.width() - 5)));
        const int y = std::max(a.top(), std::min(pos.y() - 4, std::max(a.top(), a.bottom() - s.height() + 5)));
        return QPoint(x, y);
    }

    static FlyoutAnimationManager *create(FlyoutAnimationType type, QWidget *flyout);

protected:
    // A flyout built with the parent-only constructor has no layout, so callers pass the margins
    // they would expect.
    QMargins layoutMargins(const QMargins &fallback) const
    {
        return flyout->layout() ? flyout->layout()->contentsMargins() : fallback;
    }

    // Slides from p + offset to p while fading in, p being the clamped point.
    void slideIn(const QPoint &pos, const QPoint &offset)
    {
        if (!flyout)
            return;
        // Clamping before adding the offset means the slide always ends at the same point that
        // enter used for the acrylic grab.
        const QPoint p = adjustPosition(pos);
        posAni->setStartValue(p + offset);
        posAni->setEndValue(p);
        // Opacity is zeroed and the window moved to the start point before the group runs, so the
        // first frame already sits at the offset and is invisible.
        flyout->setWindowOpacity(0.0);
        flyout->move(p + offset);
        // KeepWhenStopped keeps the group and its animations alive for the next exec on this
        // manager.
        aniGroup->start(QAbstractAnimation::KeepWhenStopped);
    }

    // A QPointer, so each method can detect a flyout that has already been destroyed and return
    // early.
    QPointer<QWidget> flyout;
    QPropertyAnimation *posAni;
    QPropertyAnimation *opacityAni;
    QParallelAnimationGroup *aniGroup;
};

class PullUpFlyoutAnimationManager : public FlyoutAnimationManager
{
public:
    using FlyoutAnimationManager::FlyoutAnimationManager;

    QPoint position(QWidget *target) const override
    {
        if (!flyout || !target)
            return QPoint();
        const QPoint t = target->mapToGlobal(QPoint(0, 0));
        const QSize s = flyout->sizeHint();
        // The bottom margin (20 in the view constructor) is added back, so the transparent margin
        // overlaps the target and the visible content sits just above it. Example: target at (100,
        // 500), 200 wide, hint 300x150: x = 100 + 100 - 150 = 50, y = 500 - 150 + 20 = 370.
        const int bottom = layoutMargins(QMargins(0, 0, 0, 20)).bottom();
        return QPoint(t.x() + target->width() / 2 - s.width() / 2, t.y() - s.height() + bottom);
    }

    void exec(const QPoint &pos) override { slideIn(pos, QPoint(0, 8)); }
};

class DropDownFlyoutAnimationManager : public FlyoutAnimationManager
{
public:
    using FlyoutAnimationManager::FlyoutAnimationManager;

    QPoint position(QWidget *target) const override
    {
        if (!flyout || !target)
            return QPoint();
        const QPoint b = target->mapToGlobal(QPoint(0, target->height()));
        const QSize s = flyout->sizeHint();
        const int top = layoutMargins(QMargins(0, 8, 0, 0)).top();
        // Example: a target bottom at y = 600 with top margin 8 gives y = 600 - 8 + 8 = 600, so
        // the content starts 8 px below the target. It is centred like PullUp.
        return QPoint(b.x() + target->width() / 2 - s.width() / 2, b.y() - top + 8);
    }

    void exec(const QPoint &pos) override { slideIn(pos, QPoint(0, -8)); }
};

// Beside the target, vertically centred, sliding in from the side it opens towards.
class SlideFlyoutAnimationManager : public FlyoutAnimationManager
{
public:
    SlideFlyoutAnimationManager(QWidget *flyout, bool toLeft)
        : FlyoutAnimationManager(flyout)
        , toLeft(toLeft)
    {
    }

    QPoint position(QWidget *target) const override
    {
        if (!flyout || !target)
            return QPoint();
        const QPoint t = target->mapToGlobal(QPoint(0, 0));
        const QSize s = flyout->sizeHint();
        const int top = layoutMargins(QMargins()).top();
        // The flyout overlaps the target's side by 8 px. Opening left, the right edge of a 300 px
        // flyout beside a target at x = 400 ends at 400 - 300 + 8 = 108 plus its width.
        const int x = toLeft ? t.x() - s.width() + 8 : t.x() + target->width() - 8;
        return QPoint(x, t.y() + target->height() / 2 - s.height() / 2 + top);
    }

    // The offset points away from the opening direction, so the flyout moves toward the side it
    // opens on.
    void exec(const QPoint &pos) override { slideIn(pos, QPoint(toLeft ? 8 : -8, 0)); }

private:
    bool toLeft;
};

class SlideLeftFlyoutAnimationManager : public SlideFlyoutAnimationManager
{
public:
    explicit SlideLeftFlyoutAnimationManager(QWidget *flyout)
        : SlideFlyoutAnimationManager(flyout, true)
    {
    }
};

class SlideRightFlyoutAnimationManager : public SlideFlyoutAnimationManager
{
public:
    explicit SlideRightFlyoutAnimationManager(QWidget *flyout)
        : SlideFlyoutAnimationManager(flyout, false)
    {
    }
};

class FadeInFlyoutAnimationManager : public PullUpFlyoutAnimationManager
{
public:
    using PullUpFlyoutAnimationManager::PullUpFlyoutAnimationManager;

    void exec(const QPoint &pos) override
    {
        if (!flyout)
            return;
        flyout->move(adjustPosition(pos));
        // The check makes a second exec on this manager a no-op here; after removal only the
        // opacity animation runs, and the position is set directly.
        if (aniGroup->indexOfAnimation(posAni) >= 0) {
            aniGroup->removeAnimation(posAni);
            posAni->setParent(this); // the group handed it back without an owner
        }
        flyout->setWindowOpacity(0.0);
        aniGroup->start(QAbstractAnimation::KeepWhenStopped);
    }
};

class DummyFlyoutAnimationManager : public FlyoutAnimationManager
{
public:
    using FlyoutAnimationManager::FlyoutAnimationManager;

    QPoint position(QWidget *target) const override
    {
        if (!flyout || !target)
            return QPoint();
        const QPoint t = target->mapToGlobal(QPoint(0, 0));
        const QSize s = flyout->sizeHint();
        // No layout margins are used: the hint is centred horizontally 8 px below the target.
        return QPoint(t.x() + (target->width() - s.width()) / 2, t.y() + target->height() + 8);
    }

    void exec(const QPoint &pos) override
    {
        if (!flyout)
            return;
        flyout->move(adjustPosition(pos));
        // The window appears fully opaque at once, with no animation.
        flyout->setWindowOpacity(1.0);
    }
};

FlyoutAnimationManager *FlyoutAnimationManager::create(FlyoutAnimationType type, QWidget *flyout)
{
    switch (type) {
    case FlyoutAnimationType::PullUp:
        return new PullUpFlyoutAnimationManager(flyout);
    case FlyoutAnimationType::DropDown:
        return new DropDownFlyoutAnimationManager(flyout);
    case FlyoutAnimationType::SlideLeft:
        return new SlideLeftFlyoutAnimationManager(flyout);
    case FlyoutAnimationType::SlideRight:
        return new SlideRightFlyoutAnimationManager(flyout);
    case FlyoutAnimationType::FadeIn:
        return new FadeInFlyoutAnimationManager(flyout);
    // None and any value outside the enum all fall here.
    default:
        return new DummyFlyoutAnimationManager(flyout);
    }
}

// Lets an acrylic view blur the screen area the flyout is about to cover.
void grabAcrylicBackground(Flyout *flyout, const QPoint &pos)
{
    if (!flyout || !flyout->view())
        return;
    // The layout's hint excludes nothing the frame adds. Without a layout, the frame's own hint
    // sizes the area to grab.
    const QSize size = flyout->layout() ? flyout->layout()->sizeHint() : flyout->sizeHint();
    const QRect rect(pos, size);
    // Only the two acrylic view types have a brush to feed; any other view leaves this a no-op.
    if (auto *view = qobject_cast<AcrylicFlyoutView *>(flyout->view()))
        view->acrylicBrush()->grabImage(rect);
    else if (auto *base = qobject_cast<AcrylicFlyoutViewBase *>(flyout->view()))
        base->acrylicBrush()->grabImage(rect);
}

// Popup mode takes input focus like a menu; tool mode (kToolFlags) is paired in setPopupMode with
// showing without activation.
constexpr Qt::WindowFlags kPopupFlags = Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint;
constexpr Qt::WindowFlags kToolFlags = Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint;

} // namespace

// Builds no layout, view or shadow; only window flags and style are set.
Flyout::Flyout(QWidget *parent)
    : QFrame(parent)
{
    setUp();
}

Flyout::Flyout(FlyoutViewBase *view, QWidget *parent, bool isDeleteOnClose)
    : QFrame(parent)
    , m_view(view)
    , m_isDeleteOnClose(isDeleteOnClose)
{
    setUp();
    m_hBoxLayout = new QHBoxLayout(this);
    // The margins leave room for the shadow (blur 35, offset 8 down) drawn outside the view, and
    // the position rules read them back.
    m_hBoxLayout->setContentsMargins(15, 8, 15, 20);
    m_hBoxLayout->setSpacing(0);
    if (view) {
        view->setParent(this);
        m_hBoxLayout->addWidget(view);
        // The view's closed signal starts the fade rather than closing at once.
        connect(view, &FlyoutViewBase::closed, this, &Flyout::fadeOut);
    }
    m_shadowEffect = new QGraphicsDropShadowEffect(this);
    m_shadowEffect->setBlurRadius(35);
    m_shadowEffect->setOffset(0, 8);
    // The shadow alpha follows the theme only at construction; a later theme switch does not
    // update it.
    m_shadowEffect->setColor(QColor(0, 0, 0, isDarkThemeNow() ? 80 : 30));
    if (view) {
        // Clearing first makes Qt delete any effect the view already carried before the shadow is
        // installed.
        view->setGraphicsEffect(nullptr);
        view->setGraphicsEffect(m_shadowEffect);
    }
}

void registerFlyoutAnimationTypeMetaType()
{
    // A function-local static, so the registration runs once however often setUp is called.
    static const int id = qRegisterMetaType<FluentQt::FlyoutAnimationType>("FluentQt::FlyoutAnimationType");
    Q_UNUSED(id);
}

void Flyout::setUp()
{
    registerFlyoutAnimationTypeMetaType();
    setWindowFlags(kPopupFlags);
    // Popups are meant to take activation; setPopupMode flips this for tool mode.
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleName(this, QStringLiteral("Flyout"));
}

Flyout *Flyout::make(FlyoutViewBase *view, QWidget *target, QWidget *parent, FlyoutAnimationType type,
                     bool isDeleteOnClose)
{
    // Without a target the flyout is created but not shown; the caller must exec it.
    auto *flyout = new Flyout(view, parent, isDeleteOnClose);
    flyout->setAnimationType(type);
    if (target)
        flyout->exec(target);
    return flyout;
}

QObject *Flyout::renewAnimationManager(FlyoutAnimationType type)
{
    // Deleting the old manager stops its animations. The QPointer is null on first use, which
    // makes the delete a no-op.
    delete m_animationManager.data();
    m_animationManager = FlyoutAnimationManager::create(type, this);
    return m_animationManager;
}

void Flyout::enter(const QPoint &pos)
{
    // The static_cast holds because both exec paths call renewAnimationManager first, which stores
    // a FlyoutAnimationManager from create.
    auto *manager = static_cast<FlyoutAnimationManager *>(m_animationManager.data());
    // The grab uses the clamped point, where every manager's exec leaves the window.
    grabAcrylicBackground(this, manager->adjustPosition(pos));
    show();
    raise();
    // exec runs after show, so the managers set opacity and position on a window that already
    // exists.
    manager->exec(pos);
}

void Flyout::exec(const QPoint &pos, FlyoutAnimationType type)
{
    // The type is stored, so a later exec(target) replays the same entrance.
    m_animationType = type;
    // Resizing to the hint first keeps the window size equal to the sizeHint the position and
    // clamp maths use.
    adjustSize();
    renewAnimationManager(type);
    enter(pos);
}

void Flyout::exec(QWidget *target)
{
    // With no target the window shows where it is, with no manager and no acrylic grab.
    if (!target) {
        show();
        return;
    }
    adjustSize();
    auto *manager = static_cast<FlyoutAnimationManager *>(renewAnimationManager(m_animationType));
    enter(manager->position(target));
}

void Flyout::setPopupMode(bool on)
{
    if (on == m_popupMode)
        return;
    // Changing window flags hides a visible widget in Qt, so visibility is captured and restored
    // around the change.
    const bool wasVisible = isVisible();
    if (wasVisible)
        hide();
    m_popupMode = on;
    setWindowFlags(on ? kPopupFlags : kToolFlags);
    setAttribute(Qt::WA_ShowWithoutActivating, !on);
    setAttribute(Qt::WA_TranslucentBackground);
    if (wasVisible)
        show();
}

void Flyout::fadeOut()
{
    // Parented to the flyout and deleted when stopped, so each call owns its own short-lived
    // animation. It starts from the current opacity, so a fade during the entrance has no jump.
    auto *ani = new QPropertyAnimation(this, "windowOpacity", this);
    ani->setDuration(kFadeOutMs);
    ani->setEasingCurve(QEasingCurve::Linear);
    ani->setStartValue(windowOpacity());
    ani->setEndValue(0.0);
    // close runs only when the fade ends, which then goes through closeEvent.
    connect(ani, &QPropertyAnimation::finished, this, &QWidget::close);
    ani->start(QAbstractAnimation::DeleteWhenStopped);
}

bool Flyout::eventFilter(QObject *watched, QEvent *event)
{
    // The filter is installed on qApp, so it sees presses aimed at every widget, not just this
    // one.
    if (event->type() == QEvent::MouseButtonPress && isVisible()) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint local = mapFromGlobal(mouse->globalPosition().toPoint());
        // Presses inside the flyout pass through untouched. The event is never consumed, so the
        // outside widget still receives it.
        if (!rect().contains(local))
            close();
    }
    return QFrame::eventFilter(watched, event);
}

void Flyout::showEvent(QShowEvent *event)
{
    // Reset on each showing, so the next close is handled once again.
    m_closeHandled = false;
    // The flag prevents the filter from being installed twice when show is called repeatedly.
    if (!m_appFilterInstalled && qApp) {
        qApp->installEventFilter(this);
        m_appFilterInstalled = true;
    }
    activateWindow();
    QFrame::showEvent(event);
}

void Flyout::closeEvent(QCloseEvent *event)
{
    // An outside press closes a popup twice (this filter, then Qt's popup handling): one closing.
    if (m_closeHandled) {
        // Later closes in the same showing only run the base handler: no second signal and no
        // second deleteLater.
        QFrame::closeEvent(event);
        return;
    }
    m_closeHandled = true;
    if (m_appFilterInstalled && qApp)
        qApp->removeEventFilter(this);
    m_appFilterInstalled = false;
    // deleteLater defers destruction, so emitting closed and finishing the base handler below
    // still run on a live object.
    if (m_isDeleteOnClose)
        deleteLater();
    emit closed();
    QFrame::closeEvent(event);
}

} // namespace FluentQt

#include "moc_flyout.cpp"
