#pragma once

#include "fluentqt/widgets/imagelabel.h"

#include <QColor>
#include <QUrl>

class QMovie;
class QNetworkAccessManager;
class QNetworkReply;

namespace FluentQt {

// A round avatar: the picture cropped to a circle, or the first letter of its text on a disc.
// The picture may come from a file, an animation or an http(s) address.
class AvatarWidget : public ImageLabel
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(int radius READ radius WRITE setRadius NOTIFY radiusChanged)

public:
    // Downloads larger than this are aborted; the picture stays as it was.
    static constexpr qint64 maxDownloadBytes = 20 * 1024 * 1024;

    explicit AvatarWidget(QWidget *parent = nullptr);

    int radius() const { return m_radius; }
    QColor lightBackgroundColor() const { return m_lightBackgroundColor; }
    QColor darkBackgroundColor() const { return m_darkBackgroundColor; }
    QMovie *movie() const { return m_avatarMovie; }
    QSize sizeHint() const override;

    bool setImageUrl(const QUrl &url);
    bool setMoviePath(const QString &path);
    bool setGif(const QString &path) { return setMoviePath(path); }

    static bool isRemoteUrl(const QUrl &url);

signals:
    void radiusChanged(int radius);
    void imageLoaded(const QImage &image);
    void imageLoadFailed(const QUrl &url);

public slots:
    void setRadius(int radius);
    void setText(const QString &text);
    void setBackgroundColor(const QColor &light, const QColor &dark);
    void setImage(const QImage &image);
    void setPixmap(const QPixmap &pixmap);
    bool setImagePath(const QString &pathOrUrl);
    void setImage(const QString &pathOrUrl) { setImagePath(pathOrUrl); }

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void updateAvatarFrame();

private:
    void applyRadius();
    void dropAvatarMovie();
    void dropPendingReply();
    void onImageReply(QNetworkReply *reply, const QUrl &url);

    int m_radius = 48;
    QColor m_lightBackgroundColor{0, 0, 0, 50};
    QColor m_darkBackgroundColor{255, 255, 255, 50};
    QMovie *m_avatarMovie = nullptr;
    QNetworkAccessManager *m_networkManager = nullptr;
    QNetworkReply *m_pendingReply = nullptr;
};

} // namespace FluentQt
