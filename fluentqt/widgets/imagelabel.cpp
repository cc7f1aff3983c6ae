/*
 * Implements the image label. A single QImage is the source for painting; it is filled from a
 * still image, a pixmap, a file, or the frames of a QMovie that the label owns. Loading fixes the
 * widget size to the image, while the scale methods fix it to a chosen size instead. Each paint
 * scales the image to the widget's size in device pixels, and clips it to a rounded-corner path
 * when any radius is positive.
 */
#include "fluentqt/widgets/imagelabel.h"

#include "fluentqt/foundation/stylesheet.h"

#include <QImageReader>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <limits>

namespace FluentQt {

namespace {
// Multiplies a side length by the device pixel ratio, rounds it and clamps it to the int range;
// for example, 101 px at ratio 1.5 gives 152.
int scaledSide(int side, qreal ratio)
{
    const double value = std::round(double(side) * double(ratio));
    if (!(value < double(std::numeric_limits<int>::max())))
        return std::numeric_limits<int>::max();
    return value > double(std::numeric_limits<int>::min()) ? int(value) : std::numeric_limits<int>::min();
}
} // namespace

ImageLabel::ImageLabel(QWidget *parent)
    : QLabel(parent)
{
    // Lets a style sheet background be drawn behind the image.
    setAttribute(Qt::WA_StyledBackground);
    setStyleName(this, QStringLiteral("ImageLabel"));
}

void ImageLabel::fixToImage()
{
    // A null image leaves the widget size as it is.
    if (!m_image.isNull())
        setFixedSize(m_image.size());
    update();
}

void ImageLabel::setImage(const QImage &image)
{
    m_image = image;
    fixToImage();
}

void ImageLabel::setPixmap(const QPixmap &pixmap)
{
    // Kept as an image; the pixmap itself is not stored.
    setImage(pixmap.toImage());
}

void ImageLabel::dropMovie()
{
    if (!m_movie)
        return;
    m_movie->stop();
    // Disconnecting first means no further frames reach updateFrame before deleteLater removes the
    // movie.
    disconnect(m_movie, nullptr, this, nullptr);
    m_movie->deleteLater();
    m_movie = nullptr;
}

bool ImageLabel::setImagePath(const QString &path)
{
    QImageReader reader(path);
    // Animated formats go to a QMovie; all others are read once as a still image.
    if (reader.supportsAnimation()) {
        auto *movie = new QMovie(path, QByteArray(), this);
        // An invalid movie is deleted here, and the current image and movie are left unchanged.
        if (!movie->isValid()) {
            delete movie;
            return false;
        }
        setMovie(movie);
        return true;
    }
    const QImage image = reader.read();
    // A failed read returns false and keeps the previous image.
    if (image.isNull())
        return false;
    m_image = image;
    fixToImage();
    return true;
}

void ImageLabel::setMovie(QMovie *movie)
{
    dropMovie();
    m_movie = movie;
    // Passing null only drops the old movie; the last frame stays on screen.
    if (!movie)
        return;
    // The label takes ownership, so either dropMovie or the label's destruction frees the movie.
    movie->setParent(this);
    connect(movie, &QMovie::frameChanged, this, &ImageLabel::updateFrame);
    movie->start();
    // Takes the current frame right after start, so the size and the paint follow the movie at
    // once.
    m_image = movie->currentImage();
    fixToImage();
}

void ImageLabel::updateFrame()
{
    if (!m_movie)
        return;
    m_image = m_movie->currentImage();
    update();
}

void ImageLabel::setBorderRadius(int radius)
{
    setBorderRadius(radius, radius, radius, radius);
}

void ImageLabel::setBorderRadius(int topLeft, int topRight, int bottomLeft, int bottomRight)
{
    // Negative radii are clamped to 0, which gives a square corner.
    m_topLeftRadius = qMax(0, topLeft);
    m_topRightRadius = qMax(0, topRight);
    m_bottomLeftRadius = qMax(0, bottomLeft);
    m_bottomRightRadius = qMax(0, bottomRight);
    update();
}

void ImageLabel::setTopLeftRadius(int radius)
{
    m_topLeftRadius = qMax(0, radius);
    update();
}

void ImageLabel::setTopRightRadius(int radius)
{
    m_topRightRadius = qMax(0, radius);
    update();
}

void ImageLabel::setBottomLeftRadius(int radius)
{
    m_bottomLeftRadius = qMax(0, radius);
    update();
}

void ImageLabel::setBottomRightRadius(int radius)
{
    m_bottomRightRadius = qMax(0, radius);
    update();
}

void ImageLabel::scaledToWidth(int width)
{
    if (m_image.isNull())
        return;
    // Keeps the aspect ratio and truncates; a 200 x 100 image at width 50 gives a height of 25.
    const int height = int(double(width) / m_image.width() * m_image.height());
    setScaledSize(QSize(width, height));
}

void ImageLabel::scaledToHeight(int height)
{
    if (m_image.isNull())
        return;
    const int width = int(double(height) / m_image.height() * m_image.width());
    setScaledSize(QSize(width, height));
}

void ImageLabel::setScaledSize(const QSize &size)
{
    if (m_image.isNull())
        return;
    // Fixes the widget, not the image; paintEvent stretches m_image to fill it.
    setFixedSize(size);
    // A running movie also produces its frames at this size.
    if (m_movie)
        m_movie->setScaledSize(size);
}

void ImageLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // Emitted on any left-button release the label receives, after QLabel's own handling.
    if (event->button() == Qt::LeftButton)
        emit clicked();
}

QSize ImageLabel::scaledTargetSize() const
{
    // For example, a 100 x 50 widget at ratio 2 gives 200 x 100, so the image is scaled once,
    // straight to physical pixels.
    const qreal ratio = devicePixelRatioF();
    return QSize(scaledSide(width(), ratio), scaledSide(height(), ratio));
}

void ImageLabel::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // IgnoreAspectRatio stretches the image to fill the widget exactly.
    const QImage scaled = m_image.scaled(scaledTargetSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    const int tl = m_topLeftRadius, tr = m_topRightRadius, bl = m_bottomLeftRadius, br = m_bottomRightRadius;
    // With no positive radius there is no clip, and the full rectangle is drawn.
    if (tl > 0 || tr > 0 || bl > 0 || br > 0) {
        const int w = width(), h = height();
        QPainterPath path;
        // Traced clockwise from the end of the top-left arc. Angles run counterclockwise from 3
        // o'clock, and each negative sweep turns clockwise; for example, a top-right radius of 8
        // on a 100 px width curves from (92, 0) to (100, 8).
        path.moveTo(tl, 0);
        path.lineTo(w - tr, 0);
        if (tr > 0)
            path.arcTo(w - 2 * tr, 0, 2 * tr, 2 * tr, 90, -90);
        else
            path.lineTo(w, 0);
        path.lineTo(w, h - br);
        if (br > 0)
            path.arcTo(w - 2 * br, h - 2 * br, 2 * br, 2 * br, 0, -90);
        else
            path.lineTo(w, h);
        path.lineTo(bl, h);
        if (bl > 0)
            path.arcTo(0, h - 2 * bl, 2 * bl, 2 * bl, -90, -90);
        else
            path.lineTo(0, h);
        path.lineTo(0, tl);
        if (tl > 0)
            path.arcTo(0, 0, 2 * tl, 2 * tl, -180, -90);
        else
            path.lineTo(0, 0);
        path.closeSubpath();
        painter.setClipPath(path, Qt::ReplaceClip);
    }
    painter.setPen(Qt::NoPen);
    // Draws the device-pixel image into the logical rect, so it shows at full resolution on
    // high-DPI screens.
    painter.drawImage(rect(), scaled);
}

} // namespace FluentQt

#include "moc_imagelabel.cpp"
