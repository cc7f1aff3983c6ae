/*
 * Round avatar label that shows an image clipped to a circle or, with no image, the first letter
 * of its text on a theme-coloured disc. Its size is fixed at twice the radius. Pictures come from
 * a local file, an animated file played as a movie, or an http(s) download guarded by a size
 * limit. At most one movie and one pending reply are held, and each new source drops them first,
 * so a late result cannot replace a newer one.
 */
#include "fluentqt/widgets/avatarwidget.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/painttheme.h"

#include <QImageReader>
#include <QMovie>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPainterPath>

namespace FluentQt {

AvatarWidget::AvatarWidget(QWidget *parent)
    : ImageLabel(parent)
{
    // Lets a style sheet paint the widget's background.
    setAttribute(Qt::WA_StyledBackground);
    applyRadius();
    emit radiusChanged(m_radius);
    setStyleName(this, QStringLiteral("AvatarWidget"));
}

QSize AvatarWidget::sizeHint() const
{
    return QSize(2 * m_radius, 2 * m_radius);
}

void AvatarWidget::applyRadius()
{
    setFixedSize(sizeHint());
    QFont f = font();
    // The letter's pixel size equals the radius but is never below 10; radius 24 gives a 24 px
    // letter on a 48 px disc.
    f.setPixelSize(qMax(m_radius, 10));
    f.setWeight(QFont::DemiBold);
    setFont(f);
    updateGeometry();
    update();
}

void AvatarWidget::setRadius(int radius)
{
    // Radius is at least 1; the size and font are reapplied even when unchanged, but radiusChanged
    // fires only on a real change.
    const int value = qMax(radius, 1);
    const bool changed = value != m_radius;
    m_radius = value;
    applyRadius();
    if (changed)
        emit radiusChanged(m_radius);
}

void AvatarWidget::setText(const QString &text)
{
    if (text == QLabel::text())
        return;
    QLabel::setText(text);
    update();
}

void AvatarWidget::setBackgroundColor(const QColor &light, const QColor &dark)
{
    m_lightBackgroundColor = light;
    m_darkBackgroundColor = dark;
    update();
}

void AvatarWidget::setImage(const QImage &image)
{
    // Any movie and pending download are dropped first, so a late reply cannot overwrite this
    // image.
    dropAvatarMovie();
    dropPendingReply();
    ImageLabel::setImage(image);
    // Re-pins the widget to the radius square after the base class takes the image.
    setFixedSize(sizeHint());
}

void AvatarWidget::setPixmap(const QPixmap &pixmap)
{
    setImage(pixmap.toImage());
}

bool AvatarWidget::isRemoteUrl(const QUrl &url)
{
    // Only http or https with a non-empty host counts; e.g. "C:/pic.png" parses with scheme "c"
    // and goes to the file path instead.
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host(QUrl::FullyDecoded).isEmpty()
           && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool AvatarWidget::setImagePath(const QString &pathOrUrl)
{
    const QUrl url(pathOrUrl, QUrl::TolerantMode);
    if (isRemoteUrl(url))
        return setImageUrl(url);
    return setMoviePath(pathOrUrl);
}

bool AvatarWidget::setImageUrl(const QUrl &url)
{
    if (!isRemoteUrl(url))
        return false;
    dropAvatarMovie();
    dropPendingReply();
    if (!m_networkManager)
        m_networkManager = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    // Follows a redirect only when it is no less safe, so https to http is refused.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = m_networkManager->get(request);
    // Recorded so onImageReply can ignore replies that a later call replaced.
    m_pendingReply = reply;
    // A picture is small; a reply that announces or delivers more is cut off so that a hostile
    // server cannot fill the memory.
    auto guardSize = [reply] {
        // A missing Content-Length converts to 0 and passes; the bytesAvailable test still catches
        // a body that grows past the limit. Abort ends the reply with an error, reported as
        // imageLoadFailed.
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (announced > maxDownloadBytes || reply->bytesAvailable() > maxDownloadBytes)
            reply->abort();
    };
    connect(reply, &QNetworkReply::metaDataChanged, this, guardSize);
    connect(reply, &QIODevice::readyRead, this, guardSize);
    connect(reply, &QNetworkReply::finished, this, [this, reply, url] { onImageReply(reply, url); });
    return true;
}

void AvatarWidget::onImageReply(QNetworkReply *reply, const QUrl &url)
{
    // A reply that is no longer the pending one is only deleted; its data is never shown.
    if (reply != m_pendingReply) {
        reply->deleteLater();
        return;
    }
    m_pendingReply = nullptr;
    const bool failed = reply->error() != QNetworkReply::NoError;
    // Data is read only on success; a failed or aborted reply leaves an empty array and a null
    // image.
    const QByteArray data = failed ? QByteArray() : reply->readAll();
    reply->deleteLater();
    QImage image;
    // The image format is detected from the data itself.
    if (!failed)
        image.loadFromData(data);
    if (failed || image.isNull()) {
        emit imageLoadFailed(url);
        return;
    }
    dropAvatarMovie();
    m_image = image;
    fixToImage();
    setFixedSize(sizeHint());
    emit imageLoaded(image);
}

bool AvatarWidget::setMoviePath(const QString &path)
{
    dropPendingReply();
    QImageReader reader(path);
    // Animated formats play as a QMovie; anything else goes to the base class's file loader.
    if (reader.supportsAnimation()) {
        dropAvatarMovie();
        auto *movie = new QMovie(path, QByteArray(), this);
        // An invalid movie is deleted and false returned; the previous movie is already gone by
        // then.
        if (!movie->isValid()) {
            movie->deleteLater();
            return false;
        }
        m_avatarMovie = movie;
        connect(movie, &QMovie::frameChanged, this, &AvatarWidget::updateAvatarFrame);
        // Frames are scaled to the widget's current size.
        movie->setScaledSize(size());
        movie->start();
        // The first frame is shown at once instead of waiting for frameChanged.
        m_image = movie->currentImage();
        fixToImage();
        setFixedSize(sizeHint());
        return true;
    }
    dropAvatarMovie();
    const bool result = ImageLabel::setImagePath(path);
    setFixedSize(sizeHint());
    return result;
}

void AvatarWidget::updateAvatarFrame()
{
    if (!m_avatarMovie)
        return;
    m_image = m_avatarMovie->currentImage();
    fixToImage();
}

void AvatarWidget::dropAvatarMovie()
{
    if (!m_avatarMovie)
        return;
    m_avatarMovie->stop();
    // deleteLater defers deletion to the event loop, so this also works when reached from a slot
    // the movie is emitting into.
    m_avatarMovie->deleteLater();
    m_avatarMovie = nullptr;
}

void AvatarWidget::dropPendingReply()
{
    if (!m_pendingReply)
        return;
    QNetworkReply *reply = m_pendingReply;
    m_pendingReply = nullptr;
    // Disconnecting before abort keeps the finished signal that abort raises from reaching
    // onImageReply and reporting a failure for a replaced request.
    disconnect(reply, nullptr, this, nullptr);
    reply->abort();
    reply->deleteLater();
}

void AvatarWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    const bool dark = isDarkThemeNow();
    if (m_image.isNull()) {
        const QString label = text();
        // No image and no text: nothing is drawn beyond the styled background.
        if (label.isEmpty())
            return;
        painter.setPen(Qt::NoPen);
        painter.setBrush(dark ? m_darkBackgroundColor : m_lightBackgroundColor);
        painter.drawEllipse(rect());
        painter.setFont(font());
        painter.setPen(dark ? Qt::white : Qt::black);
        // Only the first character is shown, upper-cased; "alice" draws "A".
        painter.drawText(rect(), Qt::AlignCenter, label.left(1).toUpper());
        return;
    }
    const qreal ratio = devicePixelRatioF();
    // Expanding keeps the aspect ratio while covering both sides; the centre is then cut square in
    // device pixels.
    const QImage scaled = m_image.scaled(scaledTargetSize(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const int side = int(2 * m_radius * ratio);
    // E.g. radius 24 at ratio 2 gives side 96; a 144×96 scaled image is cropped from (24, 0).
    const QImage square = scaled.copy((scaled.width() - side) / 2, (scaled.height() - side) / 2, side, side);
    QPainterPath path;
    path.addEllipse(QRectF(rect()));
    // Clipping to the ellipse turns the square crop into a circle.
    painter.setClipPath(path);
    painter.setPen(Qt::NoPen);
    painter.drawImage(rect(), square);
}

} // namespace FluentQt

#include "moc_avatarwidget.cpp"
