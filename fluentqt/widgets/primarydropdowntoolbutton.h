#pragma once

#include "fluentqt/widgets/primarytoolbutton.h"
#include "fluentqt/widgets/roundmenu.h"

#include <QEasingCurve>
#include <QPointer>

class QPropertyAnimation;

namespace FluentQt {

// A button with a chevron at its right end that bounces while pressed and opens its menu on release.
class PrimaryDropDownToolButton : public PrimaryToolButton
{
    Q_OBJECT
    Q_PROPERTY(int arrowOffset READ arrowOffset WRITE setArrowOffset)

public:
    explicit PrimaryDropDownToolButton(QWidget *parent = nullptr);

    // The menu opened on release; not owned.
    void setMenu(RoundMenu *menu) { m_menu = menu; }
    RoundMenu *menu() const { return m_menu; }

    int arrowOffset() const { return m_arrowOffset; }
    void setArrowOffset(int offset);
    void animateArrowOffset(int target, int durationMs, QEasingCurve::Type easing);

    // The icon sits at the left so the chevron has the right end.
    void drawIcon(QPainter *painter, const QRectF &rect) override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<RoundMenu> m_menu;
    QPropertyAnimation *m_arrowAnimation = nullptr;
    int m_arrowOffset = 0;
};

} // namespace FluentQt
