#include "fluentqt/extra/clickableslider.h"

#include "fluentqt/foundation/stylesheet.h"

#include <QMouseEvent>

namespace FluentQt {

ClickableSlider::ClickableSlider(QWidget *parent)
    : ClickableSlider(Qt::Horizontal, parent)
{
}

ClickableSlider::ClickableSlider(Qt::Orientation orientation, QWidget *parent)
    : QSlider(orientation, parent)
{
    setStyleName(this, QStringLiteral("ClickableSlider"));
}

void ClickableSlider::mousePressEvent(QMouseEvent *event)
{
    QSlider::mousePressEvent(event);
    double ratio = 0;
    if (orientation() == Qt::Horizontal)
        ratio = width() > 0 ? event->position().x() / width() : 0;
    else
        ratio = height() > 0 ? (height() - event->position().y()) / height() : 0;
    // The ratio covers the span from minimum to maximum, so a range not starting at 0 lands
    // where the click was.
    const double value = minimum() + ratio * (double(maximum()) - minimum());
    setValue(int(qBound(double(minimum()), value, double(maximum()))));
    emit clicked(this->value());
}

} // namespace FluentQt

#include "moc_clickableslider.cpp"
