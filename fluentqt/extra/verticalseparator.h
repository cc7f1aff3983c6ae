#pragma once

#include <QWidget>

namespace FluentQt {

// A thin vertical divider line for layouts.
class VerticalSeparator : public QWidget
{
    Q_OBJECT

public:
    explicit VerticalSeparator(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace FluentQt
