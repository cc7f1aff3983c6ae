/*
 * Paints a slider as a thin groove with an accent-coloured fill up to the value, plus a child
 * SliderHandle that is moved to match the value. This class handles pointer input instead of
 * QSlider. A left press jumps the value to the pointer, starts a drag and emits clicked; moves
 * during a drag set the value and emit sliderMoved. Each value change and resize moves the handle.
 * The handle's own press and release turn the drag flag on and off, so drags that start on the
 * handle work too.
 */
#include "fluentqt/extra/slider.h"

#include "fluentqt/extra/sliderhandle.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/themecolor.h"
#include "fluentqt/widgets/painttheme.h"

#include <QMouseEvent>
#include <QPainter>

namespace FluentQt {

Slider::Slider(QWidget *parent)
    : Slider(Qt::Horizontal, parent)
{
}

Slider::Slider(Qt::Orientation orientation, QWidget *parent)
    : QSlider(orientation, parent)
{
    // The handle must exist before setUpSlider, which connects to it.
    m_handle = new SliderHandle(this);
    setStyleName(this, QStringLiteral("Slider"));
    setUpSlider();
}

void Slider::setUpSlider()
{
    // 22 px matches the handle's fixed size across the slider.
    if (orientation() == Qt::Horizontal)
        setMinimumHeight(22);
    else
        setMinimumWidth(22);
    connect(m_handle, &SliderHandle::pressed, this, &QAbstractSlider::sliderPressed);
    connect(m_handle, &SliderHandle::released, this, &QAbstractSlider::sliderReleased);
    // The handle takes the press when it sits under the pointer; dragging it must still move the value.
    connect(m_handle, &SliderHandle::pressed, this, [this] { m_dragging = true; });
    connect(m_handle, &SliderHandle::released, this, [this] { m_dragging = false; });
    // The handle follows every value change, including ones set from code.
    connect(this, &QAbstractSlider::valueChanged, this, &Slider::placeHandle);
}

int Slider::span() const
{
    return orientation() == Qt::Horizontal ? width() : height();
}

int Slider::grooveLength() const
{
    return span() - m_handle->width();
}

void Slider::placeHandle()
{
    // Free travel is the widget length minus the handle width. For example, 290 px wide with a 22
    // px handle gives 268.
    const int free = span() - m_handle->width();
    int range = maximum() - minimum();
    // Equal minimum and maximum would divide by zero; a range of 1 keeps the handle at offset 0
    // when the value equals the minimum.
    if (range <= 0)
        range = 1;
    // For example, with a range of 0..100, a value of 25 and 268 px free, the offset is 67.
    const int offset = int(double(value() - minimum()) / range * free);
    if (orientation() == Qt::Horizontal)
        m_handle->move(offset, 0);
    else
        m_handle->move(0, offset);
}

void Slider::setValueFromPosition(const QPointF &pos)
{
    // Guards against dividing by zero when the slider is no wider than its handle.
    int free = span() - m_handle->width();
    if (free <= 0)
        free = 1;
    const int coordinate = orientation() == Qt::Horizontal ? qRound(pos.x()) : qRound(pos.y());
    // Half the handle width is subtracted so the handle's centre lands under the pointer. For
    // example, with a range of 0..100 and 268 px free, x = 145 gives (145 − 11) / 268 × 100 = 50.
    const double value =
        minimum() + double(maximum() - minimum()) * (coordinate - m_handle->width() * 0.5) / free;
    // The value is truncated toward zero, and QSlider clamps values out of range, so presses in
    // the end margins give the minimum or maximum.
    setValue(int(value));
}

void Slider::setLightGrooveColor(const QColor &color)
{
    m_lightGrooveColor = color;
    // The handle's dot colour is kept in step with the groove fill.
    m_handle->setLightHandleColor(color);
    update();
}

void Slider::setDarkGrooveColor(const QColor &color)
{
    m_darkGrooveColor = color;
    m_handle->setDarkHandleColor(color);
    update();
}

void Slider::setGrooveColor(const QColor &light, const QColor &dark)
{
    setLightGrooveColor(light);
    setDarkGrooveColor(dark);
}

void Slider::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QSlider::mousePressEvent(event);
        return;
    }
    m_pressedPos = event->position().toPoint();
    setValueFromPosition(event->position());
    m_dragging = true;
    // Emitted after the value is set, so it carries the clamped value.
    emit clicked(value());
    event->accept();
}

void Slider::mouseMoveEvent(QMouseEvent *event)
{
    // Moves are acted on only after a press on the slider or the handle.
    if (m_dragging) {
        setValueFromPosition(event->position());
        m_pressedPos = event->position().toPoint();
        emit sliderMoved(value());
    }
    // Every move is accepted, so QSlider's own drag handling never runs.
    event->accept();
}

void Slider::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QSlider::mouseReleaseEvent(event);
        return;
    }
    m_dragging = false;
    event->accept();
}

void Slider::resizeEvent(QResizeEvent *event)
{
    QSlider::resizeEvent(event);
    // The handle's offset depends on the widget length, so it is placed again after each resize.
    placeHandle();
}

void Slider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const bool dark = isDarkThemeNow();
    painter.setBrush(dark ? QColor(255, 255, 255, 115) : QColor(0, 0, 0, 100));
    // r is half the handle width, 11 for a 22 px handle. The 4 px groove is inset by r at both
    // ends, so it spans the travel of the handle's centre, and it is centred at r across the
    // slider.
    const double r = m_handle->width() * 0.5;
    const bool horizontal = orientation() == Qt::Horizontal;
    if (horizontal)
        painter.drawRoundedRect(QRectF(r, r - 2, width() - 2 * r, 4), 2, 2);
    else
        painter.drawRoundedRect(QRectF(r - 2, r, 4, height() - 2 * r), 2, 2);

    // When the minimum equals the maximum, only the background groove is drawn, which avoids
    // dividing by zero below.
    if (minimum() == maximum())
        return;
    painter.setBrush(customColorOrAccent(m_lightGrooveColor, m_darkGrooveColor));
    // For example, a value of 25 in 0..100 on a 290 px slider fills 0.25 × 268 = 67 px.
    const double fraction = double(value() - minimum()) / (maximum() - minimum());
    if (horizontal)
        painter.drawRoundedRect(QRectF(r, r - 2, fraction * (width() - 2 * r), 4), 2, 2);
    else
        painter.drawRoundedRect(QRectF(r - 2, r, 4, fraction * (height() - 2 * r)), 2, 2);
}

} // namespace FluentQt

#include "moc_slider.cpp"
