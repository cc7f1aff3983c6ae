#pragma once

#include "fluentqt/extra/flyout.h"

namespace FluentQt {

// A flyout for acrylic views; it differs from Flyout only by its style name.
class AcrylicFlyout : public Flyout
{
    Q_OBJECT

public:
    explicit AcrylicFlyout(QWidget *parent = nullptr);
    AcrylicFlyout(FlyoutViewBase *view, QWidget *parent = nullptr, bool isDeleteOnClose = true);
};

} // namespace FluentQt
