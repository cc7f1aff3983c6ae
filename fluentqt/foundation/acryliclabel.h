/*
 * Declares AcrylicLabel. All setters are slots. blurRadius and tintColor notify their changes,
 * while aspectRatioMode emits nothing. The cache fields record the inputs the last rendered image
 * was made from.
 */
#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

namespace FluentQt {

// A picture widget that shows its picture blurred, with a tint on top.
class AcrylicLabel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int blurRadius READ blurRadius WRITE setBlurRadius NOTIFY blurRadiusChanged)
    Q_PROPERTY(QColor tintColor READ tintColor WRITE setTintColor NOTIFY tintColorChanged)
    Q_PROPERTY(Qt::AspectRatioMode aspectRatioMode READ aspectRatioMode WRITE setAspectRatioMode)

public:
    explicit AcrylicLabel(QWidget *parent = nullptr);

    int blurRadius() const { return m_blurRadius; }
    QColor tintColor() const { return m_tintColor; }
    Qt::AspectRatioMode aspectRatioMode() const { return m_aspectRatioMode; }
    // Returned in premultiplied ARGB form, as converted by setImage.
    QImage sourceImage() const { return m_sourceImage; }

    // The picture as painted for the current size and ratio (cached).
    QImage renderedImage();

    QSize sizeHint() const override;

public slots:
    void setBlurRadius(int radius);
    void setTintColor(QColor color);
    void setAspectRatioMode(Qt::AspectRatioMode mode);
    void setImage(QImage image);
    // Works like setImagePath but drops its success result.
    void setImage(QString path);
    void setPixmap(QPixmap pixmap);
    bool setImagePath(QString path);

signals:
    void blurRadiusChanged(int radius);
    void tintColorChanged(QColor color);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void dropCache();

    QImage m_sourceImage;
    QImage m_cachedImage;
    QSize m_cachedSize;
    // The pixel ratio the cached image was rendered for.
    double m_cachedPixelRatio = 1.0;
    // The radius of the cached image. -1 marks an empty cache.
    int m_cachedBlurRadius = -1;
    // The default tint is translucent, with alpha 102 of 255.
    int m_blurRadius = 15;
    QColor m_tintColor = QColor(105, 114, 168, 102);
    // By default the picture fills the whole widget and any overflow is cropped.
    Qt::AspectRatioMode m_aspectRatioMode = Qt::KeepAspectRatioByExpanding;
};

} // namespace FluentQt
