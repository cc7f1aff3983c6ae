#pragma once

#include "fluentqt/extra/flyoutviewbase.h"

class QVBoxLayout;

namespace FluentQt {

class SpinFlyoutButton;

// The flyout content of a compact spin box: an up and a down step button.
class SpinFlyoutView : public FlyoutViewBase
{
    Q_OBJECT

public:
    explicit SpinFlyoutView(QWidget *parent = nullptr);

    SpinFlyoutButton *upButton() const { return m_upButton; }
    SpinFlyoutButton *downButton() const { return m_downButton; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SpinFlyoutButton *m_upButton = nullptr;
    SpinFlyoutButton *m_downButton = nullptr;
    QVBoxLayout *m_vBoxLayout = nullptr;
};

} // namespace FluentQt
