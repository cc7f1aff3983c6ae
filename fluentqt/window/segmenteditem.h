#pragma once

#include "fluentqt/window/pivotitem.h"

namespace FluentQt {

// A pivot tab drawn as one segment of a boxed selector.
class SegmentedItem : public PivotItem
{
    Q_OBJECT

public:
    explicit SegmentedItem(QWidget *parent = nullptr);
};

} // namespace FluentQt
