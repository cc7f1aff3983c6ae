/*
 * Declares Slider. The groove colours are read-write properties, while grooveLength and pressedPos
 * are read-only ones. A child SliderHandle shows the value.
 */
#pragma once

#include <QColor>
#include <QPoint>
#include <QSlider>

namespace FluentQt {

class SliderHandle;

// A self-painted slider: thin groove, filled part in the accent colour and a round handle;
// a press anywhere on it sets the value there and starts a drag.
class Slider : public QSlider
{
    Q_OBJECT
    Q_PROPERTY(QColor lightGrooveColor READ lightGrooveColor WRITE setLightGrooveColor)
    Q_PROPERTY(QColor darkGrooveColor READ darkGrooveColor WRITE setDarkGrooveColor)
    Q_PROPERTY(int grooveLength READ grooveLength)
    Q_PROPERTY(QPoint pressedPos READ pressedPos)

public:
    explicit Slider(QWidget *parent = nullptr);
    Slider(Qt::Orientation orientation, QWidget *parent = nullptr);

    QColor lightGrooveColor() const { return m_lightGrooveColor; }
    QColor darkGrooveColor() const { return m_darkGrooveColor; }
    // The widget length minus the handle width: the distance the handle can travel.
    int grooveLength() const;
    // The last pointer position from a left press or a drag, in slider coordinates, rounded to
    // whole pixels.
    QPoint pressedPos() const { return m_pressedPos; }
    // True from a press on the slider or the handle until the release.
    bool isDragging() const { return m_dragging; }
    SliderHandle *handle() const { return m_handle; }

    void setLightGrooveColor(const QColor &color);
    void setDarkGrooveColor(const QColor &color);
    void setGrooveColor(const QColor &light, const QColor &dark);

signals:
    // Emitted on a left press, with the value already moved to the pointer.
    void clicked(int value);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setUpSlider();
    void placeHandle();
    void setValueFromPosition(const QPointF &pos);
    int span() const;

    SliderHandle *m_handle = nullptr;
    // Passed to customColorOrAccent together with the dark colour when the fill is painted. Both
    // are default-constructed until set.
    QColor m_lightGrooveColor;
    QColor m_darkGrooveColor;
    QPoint m_pressedPos;
    bool m_dragging = false;
};

} // namespace FluentQt
