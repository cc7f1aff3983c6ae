#pragma once

#include "fluentqt/extra/pipspager.h"

namespace FluentQt {

// A pips pager fixed to the horizontal orientation.
class HorizontalPipsPager : public PipsPager
{
    Q_OBJECT

public:
    explicit HorizontalPipsPager(QWidget *parent = nullptr);
};

} // namespace FluentQt
