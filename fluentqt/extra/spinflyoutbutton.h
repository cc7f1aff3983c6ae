#pragma once

#include "fluentqt/extra/spinicontype.h"
#include "fluentqt/widgets/transparenttoolbutton.h"

namespace FluentQt {

// A step button inside the flyout of a compact spin box.
class SpinFlyoutButton : public TransparentToolButton
{
    Q_OBJECT

public:
    explicit SpinFlyoutButton(SpinIconType iconType, QWidget *parent = nullptr);

    SpinIconType iconType() const { return m_iconType; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SpinIconType m_iconType;
};

} // namespace FluentQt
