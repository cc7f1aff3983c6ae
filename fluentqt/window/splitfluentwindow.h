#pragma once

#include "fluentqt/window/fluentwindow.h"

namespace FluentQt {

// A Fluent window whose title bar spans the whole width and whose pages start at the top edge.
class SplitFluentWindow : public FluentWindow
{
    Q_OBJECT

public:
    explicit SplitFluentWindow(QWidget *parent = nullptr);
};

} // namespace FluentQt
