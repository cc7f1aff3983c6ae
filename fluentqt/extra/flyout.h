#pragma once

#include "fluentqt/extra/flyoutanimationtype.h"
#include "fluentqt/extra/flyoutviewbase.h"

#include <QFrame>
#include <QPointer>

class QGraphicsDropShadowEffect;
class QHBoxLayout;

namespace FluentQt {

// A frameless pop-up that hosts one view beside a target or at a point, enters with a short
// slide and fade, and closes on a press outside it.
class Flyout : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(FluentQt::FlyoutAnimationType animationType READ animationType WRITE setAnimationType)
    Q_PROPERTY(bool popupMode READ popupMode WRITE setPopupMode)

public:
    explicit Flyout(QWidget *parent = nullptr);
    Flyout(FlyoutViewBase *view, QWidget *parent = nullptr, bool isDeleteOnClose = true);

    // A flyout for the view, shown against the target when there is one.
    static Flyout *make(FlyoutViewBase *view, QWidget *target = nullptr, QWidget *parent = nullptr,
                        FlyoutAnimationType type = FlyoutAnimationType::PullUp, bool isDeleteOnClose = true);

    void exec(const QPoint &pos, FlyoutAnimationType type = FlyoutAnimationType::PullUp);
    void exec(QWidget *target);

    FlyoutAnimationType animationType() const { return m_animationType; }
    void setAnimationType(FluentQt::FlyoutAnimationType type) { m_animationType = type; }
    bool popupMode() const { return m_popupMode; }
    void setPopupMode(bool on);
    bool isDeleteOnClose() const { return m_isDeleteOnClose; }
    void setDeleteOnClose(bool on) { m_isDeleteOnClose = on; }
    bool isAppFilterInstalled() const { return m_appFilterInstalled; }

    FlyoutViewBase *view() const { return m_view; }
    QGraphicsDropShadowEffect *shadowEffect() const { return m_shadowEffect; }
    QHBoxLayout *hBoxLayout() const { return m_hBoxLayout; }

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void fadeOut();

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void setUp();
    // The point where the entrance for type ends, kept on the screen; the previous entrance is
    // dropped, so a kept flyout never collects them.
    QObject *renewAnimationManager(FlyoutAnimationType type);
    void enter(const QPoint &pos);

    FlyoutAnimationType m_animationType = FlyoutAnimationType::DropDown;
    QPointer<FlyoutViewBase> m_view;
    bool m_isDeleteOnClose = true;
    bool m_popupMode = true;
    bool m_appFilterInstalled = false;
    bool m_closeHandled = false;
    QGraphicsDropShadowEffect *m_shadowEffect = nullptr;
    QHBoxLayout *m_hBoxLayout = nullptr;
    QPointer<QObject> m_animationManager;
};

} // namespace FluentQt
