#pragma once

#include "fluentqt/extra/pipspager.h"

namespace FluentQt {

// A pips pager fixed to the vertical orientation.
class VerticalPipsPager : public PipsPager
{
    Q_OBJECT

public:
    explicit VerticalPipsPager(QWidget *parent = nullptr);
};

} // namespace FluentQt
