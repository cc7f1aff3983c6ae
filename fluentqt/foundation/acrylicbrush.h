#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QRect>

class QPainter;
class QWidget;

namespace FluentQt {

// One pass of a box blur; three passes in a row come close to a gaussian blur.
QImage boxBlur(const QImage &image, int radius);

// The acrylic material for a floating widget: a blurred copy of the screen behind it,
// tinted, lightened and sprinkled with noise. Owned by the widget it paints.
class AcrylicBrush
{
public:
    AcrylicBrush(QWidget *device, int blurRadius, const QColor &tintColor, const QColor &luminosityColor,
                 double noiseOpacity);

    void grabImage(const QRect &globalRect);
    void setImage(const QImage &image);
    void paint(QPainter *painter = nullptr);
    void setClipPath(const QPainterPath &path);
    void setTintColor(const QColor &color);
    void setLuminosityColor(const QColor &color);

    QWidget *device() const { return m_device; }
    QImage image() const { return m_image; }
    QImage blurredImage() const { return m_blurredImage; }
    int blurRadius() const { return m_blurRadius; }
    QColor tintColor() const { return m_tintColor; }
    QColor luminosityColor() const { return m_luminosityColor; }
    double noiseOpacity() const { return m_noiseOpacity; }
    QPainterPath clipPath() const { return m_clipPath; }

private:
    void updateDevice();

    QWidget *m_device = nullptr;
    QImage m_image;
    QImage m_blurredImage;
    int m_blurRadius = 0;
    QColor m_tintColor;
    QColor m_luminosityColor;
    double m_noiseOpacity = 0.0;
    QPainterPath m_clipPath;
};

} // namespace FluentQt
