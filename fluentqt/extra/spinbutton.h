#pragma once

#include "fluentqt/extra/spinicontype.h"

#include <QToolButton>

namespace FluentQt {

// One of the two small step buttons at the right end of a spin box.
class SpinButton : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(FluentQt::SpinIconType iconType READ iconType)
    Q_PROPERTY(bool isPressed READ isPressed)

public:
    explicit SpinButton(SpinIconType iconType, QWidget *parent = nullptr);

    SpinIconType iconType() const { return m_iconType; }
    bool isPressed() const { return m_isPressed; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    SpinIconType m_iconType;
    bool m_isPressed = false;
};

} // namespace FluentQt
