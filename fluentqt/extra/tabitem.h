/*
 * Declares a tab as a QPushButton subclass whose state sits in plain fields read through inline
 * getters: route key, selection, hover, dragging, close-button mode and shadow switch. Selection,
 * close-button mode and shadow are written only through slots, while the route key's inline setter
 * just stores the string. Mouse, hover and resize overrides sit beside a stored press point and a
 * dragging flag, and the tab reports closing, double clicks and drag starts through its three
 * signals.
 */
#pragma once

#include "fluentqt/extra/tabclosebuttondisplaymode.h"

#include <QPoint>
#include <QPushButton>

// Only pointers to these types are held, so forward declarations are enough here.
class QGraphicsDropShadowEffect;
class QPropertyAnimation;

namespace FluentQt {

class TransparentToolButton;

// One tab of a tab bar: a checkable button with a close button; the selected tab casts a shadow.
class TabItem : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(QString routeKey READ routeKey WRITE setRouteKey)
    Q_PROPERTY(bool selected READ isSelected WRITE setSelected)
    Q_PROPERTY(FluentQt::TabCloseButtonDisplayMode closeButtonDisplayMode READ closeButtonDisplayMode WRITE
                   setCloseButtonDisplayMode)

public:
    explicit TabItem(QWidget *parent = nullptr);
    TabItem(const QString &text, QWidget *parent = nullptr, const QIcon &icon = QIcon());

    QString routeKey() const { return m_routeKey; }
    void setRouteKey(const QString &routeKey) { m_routeKey = routeKey; }
    bool isSelected() const { return m_selected; }
    bool isHover() const { return m_hover; }
    bool isShadowEnabled() const { return m_shadowEnabled; }
    bool isDragging() const { return m_isDragging; }
    TabCloseButtonDisplayMode closeButtonDisplayMode() const { return m_closeButtonDisplayMode; }
    TransparentToolButton *closeButton() const { return m_closeButton; }
    QGraphicsDropShadowEffect *shadowEffect() const { return m_shadowEffect; }
    QPropertyAnimation *slideAnimation() const { return m_slideAnimation; }

signals:
    void closed();
    void doubleClicked();
    void dragStarted();

public slots:
    void setSelected(bool selected);
    void setCloseButtonDisplayMode(FluentQt::TabCloseButtonDisplayMode mode);
    void setShadowEnabled(bool enabled);
    // The one-argument overload takes no duration of its own.
    void slideTo(int x, int durationMs);
    void slideTo(int x);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // The bar decides which tab is checked; a click does not toggle it.
    void nextCheckState() override;

private:
    void applyCloseButtonRule();
    void applyShadowRule();

    QString m_routeKey;
    bool m_selected = false;
    bool m_hover = false;
    bool m_shadowEnabled = true;
    bool m_isDragging = false;
    QPoint m_pressPos;
    // A tab starts unselected, with the close-button mode Always and the shadow enabled.
    TabCloseButtonDisplayMode m_closeButtonDisplayMode = TabCloseButtonDisplayMode::Always;
    // These child pointers start as nullptr and are handed out as they are by the getters above.
    TransparentToolButton *m_closeButton = nullptr;
    QGraphicsDropShadowEffect *m_shadowEffect = nullptr;
    QPropertyAnimation *m_slideAnimation = nullptr;
};

} // namespace FluentQt
