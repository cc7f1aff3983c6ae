/*
 * Animation starting at zero that stores each new value as the arrow offset and re-emits it as
 * yChanged, so painters can read y.
 */
#include "fluentqt/widgets/arrowanimation.h"

namespace FluentQt {

ArrowAnimation::ArrowAnimation(QObject *parent)
    : QVariantAnimation(parent)
{
    setStartValue(0.0);
    connect(this, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_y = value.toDouble();
        emit yChanged(m_y);
    });
}

} // namespace FluentQt

#include "moc_arrowanimation.cpp"
