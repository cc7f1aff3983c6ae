#pragma once

#include "fluentqt/window/transitionstackedwidget.h"

namespace FluentQt {

// Zooms the outgoing picture away and the incoming one into place while they cross-fade.
class DrillInTransitionStackedWidget : public TransitionStackedWidget
{
    Q_OBJECT

public:
    using TransitionStackedWidget::TransitionStackedWidget;

    // The stack's rectangle scaled by the factor around its centre.
    static QRect scaledRect(const QRect &rect, double factor);

protected:
    void startTransition(int index, int duration, bool isBack) override;
};

} // namespace FluentQt
