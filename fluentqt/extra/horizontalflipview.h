#pragma once

#include "fluentqt/extra/flipview.h"

namespace FluentQt {

// A flip view with its buttons at the left and right edges.
class HorizontalFlipView : public FlipView
{
    Q_OBJECT

public:
    explicit HorizontalFlipView(QWidget *parent = nullptr);
};

} // namespace FluentQt
