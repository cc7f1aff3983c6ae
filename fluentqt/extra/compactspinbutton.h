#pragma once

#include <QToolButton>

namespace FluentQt {

// The narrow button of a compact spin box, showing both arrows; a click opens the step flyout.
class CompactSpinButton : public QToolButton
{
    Q_OBJECT

public:
    explicit CompactSpinButton(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace FluentQt
