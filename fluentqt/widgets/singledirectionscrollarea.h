#pragma once

#include "fluentqt/widgets/scrollarea.h"

namespace FluentQt {

// A scroll area that scrolls in one direction only; a horizontal one turns the wheel sideways.
class SingleDirectionScrollArea : public ScrollArea
{
    Q_OBJECT
    Q_PROPERTY(Qt::Orientation orientation READ orientation WRITE setOrientation)

public:
    explicit SingleDirectionScrollArea(QWidget *parent = nullptr);
    SingleDirectionScrollArea(Qt::Orientation orientation, QWidget *parent = nullptr);

    Qt::Orientation orientation() const { return m_orientation; }

public slots:
    void setOrientation(Qt::Orientation orientation);

protected:
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void applyOrientation();

    Qt::Orientation m_orientation = Qt::Vertical;
};

} // namespace FluentQt
