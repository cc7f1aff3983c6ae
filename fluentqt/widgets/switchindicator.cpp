/*
 * Paints a 42 x 22 switch: a rounded track and a 12 px knob whose centre sits at sliderX + 6. Each
 * toggle starts a 120 ms animation of the sliderX property toward 25 when checked or 5 when
 * unchecked, and re-emits the state as checkedChanged. The theme and the checked, enabled, pressed
 * and hover states pick the track, border and knob colours. When the switch is checked and
 * enabled, a valid custom checked colour for the current theme replaces the accent. Other code
 * sets the pressed and hover flags through setDown and setHover.
 */
#include "fluentqt/widgets/switchindicator.h"

#include "fluentqt/foundation/themecolor.h"
#include "fluentqt/foundation/thememanager.h"

#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>

namespace FluentQt {

namespace {
bool isDarkTheme()
{
    return ThemeManager::instance()->effectiveTheme() == Theme::Dark;
}
} // namespace

SwitchIndicator::SwitchIndicator(QWidget *parent)
    : QToolButton(parent)
{
    setCheckable(true);
    setFixedSize(42, 22);
    setCursor(Qt::PointingHandCursor);
    // Both connections fire on each toggled signal, so every state change starts the slide and
    // emits checkedChanged.
    connect(this, &QAbstractButton::toggled, this, &SwitchIndicator::startSlide);
    connect(this, &QAbstractButton::toggled, this, &SwitchIndicator::checkedChanged);
}

QSize SwitchIndicator::sizeHint() const
{
    return QSize(42, 22);
}

void SwitchIndicator::startSlide(bool checked)
{
    // Each toggle makes a new animation that deletes itself when it stops. It starts from wherever
    // the knob is now.
    auto *animation = new QPropertyAnimation(this, "sliderX", this);
    animation->setDuration(120);
    animation->setStartValue(m_sliderX);
    // Example: x 25 puts the knob centre at 31 and x 5 at 11, each 11 px from its end of the 42 px
    // widget.
    animation->setEndValue(checked ? 25.0 : 5.0);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void SwitchIndicator::toggleIndicator()
{
    setChecked(!isChecked());
}

void SwitchIndicator::setDown(bool isDown)
{
    // The flag read by trackColor is kept alongside the button's own down state.
    m_isDown = isDown;
    QAbstractButton::setDown(isDown);
    update();
}

void SwitchIndicator::setHover(bool isHover)
{
    m_isHover = isHover;
    update();
}

void SwitchIndicator::setLightCheckedColor(const QColor &color)
{
    m_lightCheckedColor = color;
    update();
}

void SwitchIndicator::setDarkCheckedColor(const QColor &color)
{
    m_darkCheckedColor = color;
    update();
}

void SwitchIndicator::setCheckedColor(const QColor &light, const QColor &dark)
{
    m_lightCheckedColor = light;
    m_darkCheckedColor = dark;
    update();
}

void SwitchIndicator::setSliderX(double x)
{
    // NaN fails the comparison too and ends at the rest position.
    m_sliderX = x > 5.0 ? x : 5.0;
    update();
}

void SwitchIndicator::mouseReleaseEvent(QMouseEvent *event)
{
    QToolButton::mouseReleaseEvent(event);
}

QColor SwitchIndicator::trackColor() const
{
    const bool dark = isDarkTheme();
    if (isChecked()) {
        // A disabled checked track uses a fixed grey and ignores any custom colour.
        if (!isEnabled())
            return dark ? QColor(255, 255, 255, 41) : QColor(0, 0, 0, 56);
        const QColor custom = dark ? m_darkCheckedColor : m_lightCheckedColor;
        // A valid custom colour takes priority over the pressed and hover accent shades.
        if (custom.isValid())
            return custom;
        const Theme theme = dark ? Theme::Dark : Theme::Light;
        const QColor accent = ThemeManager::instance()->accentColor();
        if (m_isDown)
            return themeColorShade(accent, AccentShade::Light2, theme);
        if (m_isHover)
            return themeColorShade(accent, AccentShade::Light1, theme);
        return colorOrAccent(QColor());
    }
    if (isEnabled() && m_isDown)
        return dark ? QColor(255, 255, 255, 18) : QColor(0, 0, 0, 23);
    if (isEnabled() && m_isHover)
        return dark ? QColor(255, 255, 255, 10) : QColor(0, 0, 0, 15);
    // An unchecked track at rest, or a disabled one, is transparent, so only the border shows.
    return Qt::transparent;
}

void SwitchIndicator::paintEvent(QPaintEvent *)
{
    const bool dark = isDarkTheme();
    const bool checked = isChecked();
    const bool enabled = isEnabled();
    const QColor track = trackColor();

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 1 px inset keeps the border inside the widget, and a radius of half the height rounds
    // the ends. Example: 42 x 22 gives a 40 x 20 track with radius 10.
    const QRectF trackRect = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = trackRect.height() / 2;

    QColor border;
    if (checked)
        border = enabled ? track : QColor(Qt::transparent);
    else if (enabled)
        border = dark ? QColor(255, 255, 255, 153) : QColor(0, 0, 0, 133);
    else
        border = dark ? QColor(255, 255, 255, 41) : QColor(0, 0, 0, 56);
    painter.setPen(border);
    painter.setBrush(track);
    painter.drawRoundedRect(trackRect, radius, radius);

    QColor knob;
    if (checked && enabled)
        knob = dark ? QColor(Qt::black) : QColor(Qt::white);
    else if (checked)
        knob = dark ? QColor(255, 255, 255, 77) : QColor(255, 255, 255, 255);
    else if (enabled)
        knob = dark ? QColor(255, 255, 255, 201) : QColor(0, 0, 0, 156);
    else
        knob = dark ? QColor(255, 255, 255, 96) : QColor(0, 0, 0, 91);
    painter.setPen(Qt::NoPen);
    painter.setBrush(knob);
    // The knob is 12 px across and centred at y 11, the vertical middle of the 22 px widget.
    painter.drawEllipse(QPointF(m_sliderX + 6, 11), 6, 6);
}

} // namespace FluentQt

#include "moc_switchindicator.cpp"
