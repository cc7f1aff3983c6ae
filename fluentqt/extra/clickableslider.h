#pragma once

#include <QSlider>

namespace FluentQt {

// A style-sheet drawn slider that jumps to the clicked position.
class ClickableSlider : public QSlider
{
    Q_OBJECT

public:
    explicit ClickableSlider(QWidget *parent = nullptr);
    ClickableSlider(Qt::Orientation orientation, QWidget *parent = nullptr);

signals:
    void clicked(int value);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

} // namespace FluentQt
