#pragma once

#include "fluentqt/widgets/scrollarea.h"

#include <QEasingCurve>

namespace FluentQt {

// A scroll area whose wheel steps animate its overlay bars instead of the native ones.
class SmoothScrollArea : public ScrollArea
{
    Q_OBJECT
    Q_PROPERTY(FluentQt::SmoothScrollDelegate *delegate READ delegate)

public:
    explicit SmoothScrollArea(QWidget *parent = nullptr);

    SmoothScrollDelegate *delegate() const { return scrollDelegate(); }

public slots:
    void setScrollAnimation(Qt::Orientation orientation, int durationMs,
                            QEasingCurve::Type easing = QEasingCurve::OutCubic);
};

} // namespace FluentQt
