/*
 * Ties a 0 to 255 slider to the HSV value of one colour and restyles the groove so it shows that
 * colour's hue and saturation. setColor loads a colour without signals; a user move goes through
 * onValueChanged, which rebuilds the colour with the new value and emits colorChanged. Both paths
 * end in updateStyle, which fills kSliderQss for light and dark themes and installs the pair only
 * when the result changed.
 */
#include "fluentqt/extra/brightnessslider.h"

#include "fluentqt/extra/colorhsv.h"
#include "fluentqt/foundation/stylesheet.h"

#include <QSignalBlocker>

namespace FluentQt {

namespace {

// Appended to the slider's own sheet, after the dialog template's QSlider rules.
const char kSliderQss[] = R"(
QSlider:horizontal {
    min-width: 332px;
    min-height: 24px;
}

QSlider::groove:horizontal {
    height: 12px;
    border-radius: 6px;
    background: qlineargradient(spread:pad, x1:0, y1:0, x2:1, y2:0, stop:0 hsv(%1, %2, 0), stop:1 hsv(%1, %2, 255));
}

QSlider::handle:horizontal {
    border: 1px solid %3;
    width: 16px;
    min-height: 10px;
    margin: -3px 0;
    border-radius: 9px;
    background: qradialgradient(spread:pad, cx:0.5, cy:0.5, radius:0.5, fx:0.5, fy:0.5, %4);
}

QSlider::groove:horizontal:disabled {
    background: rgba(0, 0, 0, 75);
}

QSlider::handle:horizontal:disabled {
    background: #808080;
    border: 6px solid #cccccc;
}
)";

QString sliderStyleSheet(const QColor &color, bool dark)
{
    const QString border = dark ? QStringLiteral("rgb(55, 55, 55)") : QStringLiteral("rgb(222, 222, 222)");
    const QString stops = dark ? QStringLiteral("stop:0 rgb(255, 255, 255), stop:0.55 rgb(255, 255, 255), "
                                                "stop:0.6 rgb(69, 69, 69), stop:1 rgb(69, 69, 69)")
                               : QStringLiteral("stop:0 rgb(0, 0, 0), stop:0.5 rgb(0, 0, 0), "
                                                "stop:0.6 rgb(255, 255, 255), stop:1 rgb(255, 255, 255)");
    // %1 and %2 appear in both gradient stops, so only the value changes along the groove;
    // saturation is clamped to 0..255 for hsv(). The two-string arg then fills %3 with the handle
    // border and %4 with the handle's gradient stops.
    return QString::fromLatin1(kSliderQss)
        .arg(boundedHue(color))
        .arg(qBound(0, color.hsvSaturation(), 255))
        .arg(border, stops);
}

} // namespace

BrightnessSlider::BrightnessSlider(const QColor &color, QWidget *parent)
    : ClickableSlider(Qt::Horizontal, parent)
{
    // The colour dialog's slider rules instead of the accent slider's; the gradient of the
    // current colour is appended for both themes, so a theme change keeps it.
    setStyleSource(this, StyleSourceId::ColorDialog);
    setRange(0, 255);
    setSingleStep(1);
    setColor(color);
    connect(this, &QSlider::valueChanged, this, &BrightnessSlider::onValueChanged);
}

void BrightnessSlider::setColor(const QColor &color)
{
    // Blocked so that loading a colour moves the handle without running onValueChanged and echoing
    // colorChanged back to the caller.
    const QSignalBlocker blocker(this);
    const QColor c = normalizedColor(color);
    // Hue, saturation and alpha come from the given colour and are kept; only the value changes
    // when the slider moves.
    m_color = hsvColor(boundedHue(c), c.hsvSaturation(), c.value(), c.alpha());
    setValue(m_color.value());
    updateStyle();
}

void BrightnessSlider::onValueChanged(int value)
{
    m_color = hsvColor(boundedHue(m_color), m_color.hsvSaturation(), value, m_color.alpha());
    updateStyle();
    emit colorChanged(m_color);
}

void BrightnessSlider::updateStyle()
{
    const QString light = sliderStyleSheet(m_color, false);
    // Comparing the light sheet alone is enough, since both sheets come from the same colour; an
    // unchanged colour skips reinstalling the sheets.
    if (light == m_lightSheet)
        return;
    m_lightSheet = light;
    setCustomStyleSheet(this, light, sliderStyleSheet(m_color, true));
}

} // namespace FluentQt

#include "moc_brightnessslider.cpp"
