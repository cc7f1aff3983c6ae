#pragma once

#include "fluentqt/extra/flipview.h"

namespace FluentQt {

// A flip view with its buttons at the top and bottom edges.
class VerticalFlipView : public FlipView
{
    Q_OBJECT

public:
    explicit VerticalFlipView(QWidget *parent = nullptr);
};

} // namespace FluentQt
