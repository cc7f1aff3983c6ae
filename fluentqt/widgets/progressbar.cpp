/*
 * Implements a thin bar that paints a double val kept apart from QProgressBar's integer value.
 * Each valueChanged reaches onValueChanged, which either copies the value into val or runs a 150
 * ms QPropertyAnimation on the "val" property from the currently painted val. Every step goes
 * through setVal, which stores the value and repaints. paintEvent draws a track line through the
 * middle, then a rounded bar scaled by val. The bar colour comes from the paused and error flags
 * first, and otherwise from the current theme.
 */
#include "fluentqt/widgets/progressbar.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/themecolor.h"
#include "fluentqt/widgets/painttheme.h"

#include <QPainter>
#include <QPropertyAnimation>

#include <cmath>

namespace FluentQt {

ProgressBar::ProgressBar(QWidget *parent, bool useAni)
    : QProgressBar(parent)
    , m_useAni(useAni)
{
    setTextVisible(false);
    // With a height of 4 the radius in paintEvent is 2, so both ends of the bar are fully round.
    setFixedHeight(4);
    // The animation writes the "val" Q_PROPERTY, so each frame goes through setVal; the bar owns
    // it.
    m_ani = new QPropertyAnimation(this, "val", this);
    setStyleName(this, QStringLiteral("ProgressBar"));
    connect(this, &QProgressBar::valueChanged, this, &ProgressBar::onValueChanged);
    setValue(0);
}

QColor ProgressBar::lightBarColor() const
{
    return colorOrAccent(m_customLightBarColor);
}

QColor ProgressBar::darkBarColor() const
{
    return colorOrAccent(m_customDarkBarColor);
}

QColor ProgressBar::barColor() const
{
    // With both flags set the Caution colour is shown; only resume() clears both.
    if (m_isPaused)
        return semanticColor(SemanticColor::Caution, Theme::Auto);
    if (m_isError)
        return semanticColor(SemanticColor::Critical, Theme::Auto);
    return isDarkThemeNow() ? darkBarColor() : lightBarColor();
}

QColor ProgressBar::trackColor() const
{
    return themedColor(m_lightBackgroundColor, m_darkBackgroundColor);
}

void ProgressBar::onValueChanged(int value)
{
    // Without animation the painted value jumps straight to the new value.
    if (!m_useAni) {
        setVal(value);
        return;
    }
    // Changing the key values of a stopped animation re-interpolates at its old time and writes
    // val; keep that hidden so the next run starts exactly where the interrupted one was.
    const double current = m_val;
    {
        const QSignalBlocker blocker(m_ani);
        m_ani->stop();
        m_ani->setStartValue(current);
        m_ani->setEndValue(double(value));
        // Every change starts a fresh 150 ms run from the currently painted position, so rapid
        // updates chain on from each other without snapping back.
        m_ani->setDuration(150);
    }
    m_val = current;
    m_ani->start();
}

void ProgressBar::setVal(double value)
{
    m_val = value;
    update();
}

void ProgressBar::setUseAni(bool useAni)
{
    // Only later value changes are affected; a run already in progress finishes.
    m_useAni = useAni;
}

void ProgressBar::setLightBarColor(const QColor &color)
{
    m_customLightBarColor = color;
    update();
}

void ProgressBar::setDarkBarColor(const QColor &color)
{
    m_customDarkBarColor = color;
    update();
}

void ProgressBar::setCustomBarColor(const QColor &light, const QColor &dark)
{
    m_customLightBarColor = light;
    m_customDarkBarColor = dark;
    update();
}

void ProgressBar::setLightBackgroundColor(const QColor &color)
{
    m_lightBackgroundColor = color;
    update();
}

void ProgressBar::setDarkBackgroundColor(const QColor &color)
{
    m_darkBackgroundColor = color;
    update();
}

void ProgressBar::setCustomBackgroundColor(const QColor &light, const QColor &dark)
{
    m_lightBackgroundColor = light;
    m_darkBackgroundColor = dark;
    update();
}

void ProgressBar::pause()
{
    m_isPaused = true;
    update();
}

void ProgressBar::resume()
{
    m_isPaused = false;
    m_isError = false;
    update();
}

void ProgressBar::error()
{
    m_isError = true;
    update();
}

void ProgressBar::setPaused(bool paused)
{
    m_isPaused = paused;
    update();
}

void ProgressBar::setError(bool error)
{
    // Clearing the error goes through resume(), so it clears the paused flag too.
    if (error)
        this->error();
    else
        resume();
}

void ProgressBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(trackColor());
    // For the fixed height of 4 the track runs along y = 2.
    const int y = int(std::floor(height() / 2.0));
    painter.drawLine(0, y, width(), y);
    // With an empty or inverted range only the track is drawn, which also avoids dividing by zero
    // below.
    if (minimum() >= maximum())
        return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(barColor());
    // Example: range 0..100, val 50, width 200 gives w = 100.
    const int w = int(m_val / (double(maximum()) - minimum()) * width());
    const qreal radius = height() / 2.0;
    painter.drawRoundedRect(QRectF(0, 0, w, height()), radius, radius);
}

} // namespace FluentQt

#include "moc_progressbar.cpp"
