#pragma once

#include "fluentqt/widgets/lineeditmenu.h"

namespace FluentQt {

// A line-edit context menu painted on an acrylic background.
class AcrylicLineEditMenu : public LineEditMenu
{
    Q_OBJECT

public:
    explicit AcrylicLineEditMenu(QLineEdit *parent);
};

} // namespace FluentQt
