/*
 * Declares a label widget that holds either a still image in m_image or a pointer to a QMovie,
 * plus four corner radii that are exposed as Qt properties and can be set together or one by one.
 * It overrides painting and mouse release and declares clicked() as its only signal. Scaling
 * requests come in through scaledToWidth, scaledToHeight and setScaledSize.
 */
#pragma once

#include <QImage>
#include <QLabel>

class QMovie;

namespace FluentQt {

// Paints a still image or the current frame of an animation, scaled to its size and clipped
// to rounded corners.
class ImageLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(int borderRadius READ borderRadius WRITE setBorderRadius)
    Q_PROPERTY(int topLeftRadius READ topLeftRadius WRITE setTopLeftRadius)
    Q_PROPERTY(int topRightRadius READ topRightRadius WRITE setTopRightRadius)
    Q_PROPERTY(int bottomLeftRadius READ bottomLeftRadius WRITE setBottomLeftRadius)
    Q_PROPERTY(int bottomRightRadius READ bottomRightRadius WRITE setBottomRightRadius)

public:
    explicit ImageLabel(QWidget *parent = nullptr);

    bool isNull() const { return m_image.isNull(); }
    QImage image() const { return m_image; }
    QMovie *labelMovie() const { return m_movie; }
    // Reports only the top-left radius, so after the corners are set separately this value says
    // nothing about the other three.
    int borderRadius() const { return m_topLeftRadius; }
    int topLeftRadius() const { return m_topLeftRadius; }
    int topRightRadius() const { return m_topRightRadius; }
    int bottomLeftRadius() const { return m_bottomLeftRadius; }
    int bottomRightRadius() const { return m_bottomRightRadius; }

    void scaledToWidth(int width);
    void scaledToHeight(int height);
    void setScaledSize(const QSize &size);

signals:
    void clicked();

public slots:
    void setImage(const QImage &image);
    void setPixmap(const QPixmap &pixmap);
    bool setImagePath(const QString &path);
    void setMovie(QMovie *movie);
    void setBorderRadius(int radius);
    // Sets all four corners in one call, where the one-argument overload takes a single radius.
    void setBorderRadius(int topLeft, int topRight, int bottomLeft, int bottomRight);
    void setTopLeftRadius(int radius);
    void setTopRightRadius(int radius);
    void setBottomLeftRadius(int radius);
    void setBottomRightRadius(int radius);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    // The image scaled to the widget size times the device pixel ratio.
    QSize scaledTargetSize() const;
    void fixToImage();

    // Protected, so subclasses can reach the stored image directly; isNull and image() both read
    // this member.
    QImage m_image;

private slots:
    void updateFrame();

private:
    void dropMovie();

    // All four radii start at 0 until one of the setters changes them.
    int m_topLeftRadius = 0;
    int m_topRightRadius = 0;
    int m_bottomLeftRadius = 0;
    int m_bottomRightRadius = 0;
    // Null until a movie is set; labelMovie hands back this pointer as it stands.
    QMovie *m_movie = nullptr;
};

} // namespace FluentQt
