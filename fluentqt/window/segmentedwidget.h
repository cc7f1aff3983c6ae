#pragma once

#include "fluentqt/window/pivot.h"

namespace FluentQt {

// A pivot in a box: the current segment is a light box with the sliding accent bar at its foot.
class SegmentedWidget : public Pivot
{
    Q_OBJECT

public:
    explicit SegmentedWidget(QWidget *parent = nullptr);

protected:
    QAbstractButton *createItem(const QString &routeKey, const QString &text) override;
    void paintEvent(QPaintEvent *event) override;
};

} // namespace FluentQt
