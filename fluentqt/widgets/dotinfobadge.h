#pragma once

#include "fluentqt/widgets/infobadge.h"

namespace FluentQt {

// A 4 x 4 dot in the level colour.
class DotInfoBadge : public InfoBadge
{
    Q_OBJECT

public:
    explicit DotInfoBadge(FluentQt::InfoLevel level = InfoLevel::Attention, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace FluentQt
