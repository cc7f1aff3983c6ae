#pragma once

#include <QWidget>

namespace FluentQt {

// A thin horizontal divider line for layouts.
class HorizontalSeparator : public QWidget
{
    Q_OBJECT

public:
    explicit HorizontalSeparator(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace FluentQt
