/*
 * Declares a bar that paints a double val separate from the integer value(), and exposes val, the
 * animation switch, the per-theme colours and the animation object as Qt properties, so
 * QPropertyAnimation and the meta-object system can read and write them.
 */
#pragma once

#include <QColor>
#include <QProgressBar>
#include <QPropertyAnimation>

namespace FluentQt {

// A thin determinate bar whose painted value follows value(), with paused and error colours.
class ProgressBar : public QProgressBar
{
    Q_OBJECT
    Q_PROPERTY(double val READ val WRITE setVal)
    Q_PROPERTY(bool useAni READ isUseAni WRITE setUseAni)
    Q_PROPERTY(QColor lightBarColor READ lightBarColor WRITE setLightBarColor)
    Q_PROPERTY(QColor darkBarColor READ darkBarColor WRITE setDarkBarColor)
    Q_PROPERTY(QColor lightBackgroundColor READ lightBackgroundColor WRITE setLightBackgroundColor)
    Q_PROPERTY(QColor darkBackgroundColor READ darkBackgroundColor WRITE setDarkBackgroundColor)
    Q_PROPERTY(QPropertyAnimation *ani READ ani)

public:
    // Animation is on by default and can be switched later with setUseAni.
    explicit ProgressBar(QWidget *parent = nullptr, bool useAni = true);

    // The painted position; while an animation runs it trails value().
    double val() const { return m_val; }
    bool isUseAni() const { return m_useAni; }
    bool isPaused() const { return m_isPaused; }
    bool isError() const { return m_isError; }
    // The custom colour when valid, else the accent colour.
    QColor lightBarColor() const;
    QColor darkBarColor() const;
    // Track colours for each theme, by default black and white at alpha 155.
    QColor lightBackgroundColor() const { return m_lightBackgroundColor; }
    QColor darkBackgroundColor() const { return m_darkBackgroundColor; }
    // Owned by the bar; onValueChanged resets its duration and key values on every change.
    QPropertyAnimation *ani() const { return m_ani; }
    // Paused before error before the colour of the effective theme.
    QColor barColor() const;

public slots:
    // Stores the value without clamping and repaints.
    void setVal(double value);
    void setUseAni(bool useAni);
    void setLightBarColor(const QColor &color);
    void setDarkBarColor(const QColor &color);
    void setCustomBarColor(const QColor &light, const QColor &dark);
    void setLightBackgroundColor(const QColor &color);
    void setDarkBackgroundColor(const QColor &color);
    void setCustomBackgroundColor(const QColor &light, const QColor &dark);
    // Sets only the paused flag; resume() clears both paused and error.
    void pause();
    void resume();
    void error();
    void setPaused(bool paused);
    void setError(bool error);

protected:
    void paintEvent(QPaintEvent *event) override;
    // Chooses the light or dark background colour.
    QColor trackColor() const;

private:
    // Connected to valueChanged in the constructor.
    void onValueChanged(int value);

    // Starts at 0, so the first paint shows an empty bar.
    double m_val = 0.0;
    bool m_useAni = true;
    bool m_isPaused = false;
    bool m_isError = false;
    QColor m_lightBackgroundColor = QColor(0, 0, 0, 155);
    QColor m_darkBackgroundColor = QColor(255, 255, 255, 155);
    // Left invalid by default, so the accent colour is used.
    QColor m_customLightBarColor;
    QColor m_customDarkBarColor;
    QPropertyAnimation *m_ani = nullptr;
};

} // namespace FluentQt
