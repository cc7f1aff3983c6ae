#include "fluentqt/foundation/acrylicbrush.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace FluentQt {

namespace {

// Running sums over a clamped window along one line of pixels; get(i) reads pixel i. Edge pixels
// repeat, so the first window is summed in closed form: the cost stays linear in the line's
// length whatever the radius, and 64-bit indices keep a huge radius from overflowing.
template<typename Get, typename Set>
void blurLine(int length, int radius, Get get, Set set)
{
    const qint64 r = radius;
    const qint64 last = length - 1;
    const quint64 window = quint64(2 * r + 1);
    quint64 sum[4] = {0, 0, 0, 0};
    auto add = [&sum](QRgb p, quint64 count) {
        sum[0] += count * qAlpha(p);
        sum[1] += count * qRed(p);
        sum[2] += count * qGreen(p);
        sum[3] += count * qBlue(p);
    };
    auto remove = [&sum](QRgb p) {
        sum[0] -= qAlpha(p);
        sum[1] -= qRed(p);
        sum[2] -= qGreen(p);
        sum[3] -= qBlue(p);
    };
    auto at = [&](qint64 i) { return get(int(std::clamp<qint64>(i, 0, last))); };
    // Window of pixel 0: indices -r..r, i.e. r + 1 copies of the first pixel, the pixels 1..r
    // that exist, and the last pixel once for every index beyond the line.
    add(get(0), quint64(r + 1));
    for (qint64 i = 1; i <= std::min(r, last); ++i)
        add(get(int(i)), 1);
    if (r > last)
        add(get(int(last)), quint64(r - last));
    for (int x = 0; x < length; ++x) {
        set(x, qRgba(int(sum[1] / window), int(sum[2] / window), int(sum[3] / window), int(sum[0] / window)));
        remove(at(x - r));
        add(at(x + r + 1), 1);
    }
}

// Decoded once rather than on every paint; a failed read (resources not registered yet) is retried.
const QImage &noiseTexture()
{
    static QImage noise;
    if (noise.isNull())
        noise.load(QStringLiteral(":/fluentqt/images/acrylic/noise.png"));
    return noise;
}

} // namespace

QImage boxBlur(const QImage &image, int radius)
{
    if (image.isNull() || radius <= 0)
        return image;
    QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = source.width();
    const int height = source.height();
    if (width < 2 || height < 2)
        return source;

    QImage temp(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(source.constScanLine(y));
        auto *out = reinterpret_cast<QRgb *>(temp.scanLine(y));
        blurLine(width, radius, [in](int i) { return in[i]; }, [out](int i, QRgb p) { out[i] = p; });
    }
    QImage result(width, height, QImage::Format_ARGB32_Premultiplied);
    result.setDevicePixelRatio(source.devicePixelRatio());
    for (int x = 0; x < width; ++x) {
        blurLine(height, radius,
                 [&temp, x](int i) { return reinterpret_cast<const QRgb *>(temp.constScanLine(i))[x]; },
                 [&result, x](int i, QRgb p) { reinterpret_cast<QRgb *>(result.scanLine(i))[x] = p; });
    }
    return result;
}

AcrylicBrush::AcrylicBrush(QWidget *device, int blurRadius, const QColor &tintColor, const QColor &luminosityColor,
                           double noiseOpacity)
    : m_device(device)
    , m_blurRadius(blurRadius < 1 ? 0 : blurRadius)
    , m_tintColor(tintColor)
    , m_luminosityColor(luminosityColor)
    , m_noiseOpacity(std::clamp(noiseOpacity, 0.0, 1.0))
{
}

void AcrylicBrush::updateDevice()
{
    if (m_device)
        m_device->update();
}

void AcrylicBrush::grabImage(const QRect &globalRect)
{
    QScreen *screen = QGuiApplication::screenAt(globalRect.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen || globalRect.isEmpty())
        return;
    const QRect local = globalRect.translated(-screen->geometry().topLeft());
    // Platforms without screen capture (offscreen) give a null pixmap: no backdrop then.
    const QPixmap pixmap = screen->grabWindow(0, local.x(), local.y(), local.width(), local.height());
    setImage(pixmap.toImage());
}

void AcrylicBrush::setImage(const QImage &image)
{
    m_image = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (m_image.isNull()) {
        m_blurredImage = QImage();
    } else if (m_blurRadius > 0) {
        m_blurredImage = boxBlur(boxBlur(boxBlur(m_image, m_blurRadius), m_blurRadius), m_blurRadius);
    } else {
        m_blurredImage = m_image;
    }
    updateDevice();
}

void AcrylicBrush::paint(QPainter *painter)
{
    if (!m_device)
        return;
    QPainter own;
    if (!painter) {
        if (!own.begin(m_device))
            return;
        painter = &own;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_clipPath.isEmpty())
        painter->setClipPath(m_clipPath);

    const QSize size = m_device->size();
    if (!m_blurredImage.isNull()) {
        // A screen grab carries the screen's pixel ratio; scaled in device pixels with the device's
        // ratio, the backdrop covers the whole device whatever ratio the grab came with.
        const qreal ratio = m_device->devicePixelRatioF();
        const QSize pixels(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio)));
        QImage scaled = m_blurredImage.scaled(pixels, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(ratio);
        painter->drawImage(QPoint(0, 0), scaled);
    }

    QImage tile(64, 64, QImage::Format_ARGB32_Premultiplied);
    tile.fill(m_luminosityColor);
    {
        QPainter tilePainter(&tile);
        tilePainter.fillRect(tile.rect(), m_tintColor);
        const QImage &noise = noiseTexture();
        if (!noise.isNull() && m_noiseOpacity > 0) {
            tilePainter.setOpacity(m_noiseOpacity);
            tilePainter.drawImage(tile.rect(), noise);
        }
    }
    painter->fillRect(QRect(QPoint(0, 0), size), QBrush(tile));
    painter->restore();
}

void AcrylicBrush::setClipPath(const QPainterPath &path)
{
    m_clipPath = path;
    updateDevice();
}

void AcrylicBrush::setTintColor(const QColor &color)
{
    if (color == m_tintColor)
        return;
    m_tintColor = color;
    updateDevice();
}

void AcrylicBrush::setLuminosityColor(const QColor &color)
{
    if (color == m_luminosityColor)
        return;
    m_luminosityColor = color;
    updateDevice();
}

} // namespace FluentQt
