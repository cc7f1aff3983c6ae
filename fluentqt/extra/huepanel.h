#pragma once

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QWidget>

namespace FluentQt {

// The hue/saturation field of the colour dialog: hue left to right, full saturation at the top;
// a ring marks the picked point. Its colour always has the value 255.
class HuePanel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(QPoint pickerPosition READ pickerPosition)

public:
    explicit HuePanel(const QColor &color = QColor(255, 0, 0), QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    QPoint pickerPosition() const { return m_pickerPosition; }

signals:
    void colorChanged(const QColor &color);

public slots:
    void setColor(const QColor &color);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void pickAt(const QPointF &pos);

    QColor m_color;
    QPoint m_pickerPosition;
    QPixmap m_huePixmap;
};

} // namespace FluentQt
