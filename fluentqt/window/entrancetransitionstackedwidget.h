#pragma once

#include "fluentqt/window/transitionstackedwidget.h"

namespace FluentQt {

// Fades the outgoing page out; then the incoming page rises 140 px into place (or, going back,
// appears in place while the old picture sinks).
class EntranceTransitionStackedWidget : public TransitionStackedWidget
{
    Q_OBJECT

public:
    using TransitionStackedWidget::TransitionStackedWidget;

protected:
    void startTransition(int index, int duration, bool isBack) override;
};

} // namespace FluentQt
