/*
 * A widget that shows a source picture scaled to its size, blurred by three box-blur passes and
 * covered by a tint. renderedImage builds the picture in device pixels and caches it together with
 * the size, pixel ratio and radius it was made for. dropCache empties that cache on resize and
 * when the picture, radius or aspect mode changes, so the next paint rebuilds it. The tint is only
 * the final fill, so changing it never needs a rebuild.
 */
#include "fluentqt/foundation/acryliclabel.h"

#include "fluentqt/foundation/acrylicbrush.h"
#include "fluentqt/foundation/stylesheet.h"

#include <QImageReader>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace FluentQt {

AcrylicLabel::AcrylicLabel(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setStyleName(this, QStringLiteral("AcrylicLabel"));
}

QSize AcrylicLabel::sizeHint() const
{
    // Without a picture the hint is 320x180; with one it is the picture's own pixel size.
    return m_sourceImage.isNull() ? QSize(320, 180) : m_sourceImage.size();
}

void AcrylicLabel::dropCache()
{
    m_cachedImage = QImage();
    m_cachedSize = QSize();
    m_cachedPixelRatio = 1.0;
    // -1 never equals a radius, which is clamped to 0 or more, so the cache cannot match after a
    // drop.
    m_cachedBlurRadius = -1;
}

QImage AcrylicLabel::renderedImage()
{
    const double ratio = devicePixelRatioF();
    // The target is in device pixels, rounded up. For example, a 100x50 widget at ratio 1.5 gives
    // 150x75.
    const QSize target(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio)));
    // Pixel ratios are compared with a relative tolerance rather than with exact equality.
    if (!m_cachedImage.isNull() && m_cachedSize == target
        && std::abs(m_cachedPixelRatio - ratio) <= 1e-12 * std::max(std::abs(m_cachedPixelRatio), std::abs(ratio))
        && m_cachedBlurRadius == m_blurRadius)
        return m_cachedImage;
    // An empty widget or a missing picture returns a null image, and nothing is cached.
    if (target.isEmpty() || m_sourceImage.isNull())
        return QImage();

    QImage picture = m_sourceImage.scaled(target, m_aspectRatioMode, Qt::SmoothTransformation);
    // Expanding scaling overshoots on one side, so the centre is cut out. For example, a 400x300
    // picture for a 200x100 target scales to 200x150 and is cropped from y = 25.
    if (m_aspectRatioMode == Qt::KeepAspectRatioByExpanding
        && (picture.width() > target.width() || picture.height() > target.height())) {
        const int x = std::max(0, (picture.width() - target.width()) / 2);
        const int y = std::max(0, (picture.height() - target.height()) / 2);
        picture = picture.copy(x, y, target.width(), target.height());
    }
    // The keep-ratio mode can leave the picture smaller than the target. It is then centred on a
    // transparent canvas, so the result always matches the target size.
    if (picture.size() != target) {
        QImage canvas(target, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        painter.drawImage(QPoint((target.width() - picture.width()) / 2, (target.height() - picture.height()) / 2), picture);
        painter.end();
        picture = canvas;
    }
    // The blur runs after padding, so transparent borders blend into the picture's edges.
    if (m_blurRadius > 0)
        picture = boxBlur(boxBlur(boxBlur(picture, m_blurRadius), m_blurRadius), m_blurRadius);
    // The pixel ratio lets drawImage(rect(), ...) map the device pixels back onto the logical
    // rectangle.
    picture.setDevicePixelRatio(ratio);

    m_cachedImage = picture;
    m_cachedSize = target;
    m_cachedPixelRatio = ratio;
    m_cachedBlurRadius = m_blurRadius;
    return m_cachedImage;
}

void AcrylicLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_sourceImage.isNull()) {
        const QImage picture = renderedImage();
        if (!picture.isNull())
            painter.drawImage(rect(), picture);
    }
    // The tint is painted over the picture, or on its own when there is no picture.
    painter.fillRect(rect(), m_tintColor);
}

void AcrylicLabel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Any change of size invalidates the cached picture.
    dropCache();
}

void AcrylicLabel::setBlurRadius(int radius)
{
    // Negative radii become 0, which switches blurring off.
    radius = std::max(radius, 0);
    if (radius == m_blurRadius)
        return;
    m_blurRadius = radius;
    dropCache();
    update();
    emit blurRadiusChanged(m_blurRadius);
}

void AcrylicLabel::setTintColor(QColor color)
{
    if (color == m_tintColor)
        return;
    m_tintColor = color;
    // No dropCache here, because the tint is not part of the cached image.
    update();
    emit tintColorChanged(m_tintColor);
}

void AcrylicLabel::setAspectRatioMode(Qt::AspectRatioMode mode)
{
    if (mode == m_aspectRatioMode)
        return;
    m_aspectRatioMode = mode;
    dropCache();
    update();
}

void AcrylicLabel::setImage(QImage image)
{
    // The picture is converted once to premultiplied ARGB, the format boxBlur works in.
    m_sourceImage = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    dropCache();
    // The size hint follows the picture's size, so layouts are told to ask again.
    updateGeometry();
    update();
}

void AcrylicLabel::setImage(QString path)
{
    setImagePath(path);
}

void AcrylicLabel::setPixmap(QPixmap pixmap)
{
    setImage(pixmap.toImage());
}

bool AcrylicLabel::setImagePath(QString path)
{
    QImageReader reader(path);
    const QImage image = reader.read();
    // A failed read leaves the current picture as it is and returns false.
    if (image.isNull())
        return false;
    setImage(image);
    return true;
}

} // namespace FluentQt

#include "moc_acryliclabel.cpp"
