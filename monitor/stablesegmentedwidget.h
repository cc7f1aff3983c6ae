#pragma once

#include "fluentqt/window/segmentedwidget.h"

namespace FluentUi {

// A segmented control whose bar always ends up under the current segment after a resize or a
// show, also when a slide of the bar was running or the layout had not settled yet.
class StableSegmentedWidget : public FluentQt::SegmentedWidget
{
public:
    explicit StableSegmentedWidget(QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Now, and once more after the events pending now (deferred layout requests among them).
    void scheduleIndicatorSync();
    void syncIndicator();
};

} // namespace FluentUi
