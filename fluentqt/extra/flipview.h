/*
 * Declares a pager widget that shows one image from a list at a time. Images are stored as QImage
 * values in one list, and m_currentIndex picks the one painted into targetRect; -1 means there is
 * nothing to show. The setters and the add and clear slots are the public ways to change that
 * state, and currentIndexChanged reports index moves. The class declares mouse, wheel, hover and
 * paint overrides, plus flags for hover, pressed buttons and a wheel lock. Each button's opacity
 * is a Q_PROPERTY, so a QPropertyAnimation can drive it by name.
 */
#pragma once

#include <QImage>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QStringList>
#include <QWidget>

// Only pointers to the animation type are held, so a forward declaration is enough and the header
// need not include it.
class QPropertyAnimation;

namespace FluentQt {

// Shows one image of a list at a time, centred in a rounded clip; previous and next buttons fade
// in while the pointer is over it, and the wheel pages at most once per 500 ms.
class FlipView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QSize itemSize READ itemSize WRITE setItemSize)
    Q_PROPERTY(int borderRadius READ borderRadius WRITE setBorderRadius)
    Q_PROPERTY(int spacing READ spacing WRITE setSpacing)
    Q_PROPERTY(Qt::AspectRatioMode aspectRatioMode READ aspectRatioMode WRITE setAspectRatioMode)
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(qreal previousButtonOpacity READ previousButtonOpacity WRITE setPreviousButtonOpacity)
    Q_PROPERTY(qreal nextButtonOpacity READ nextButtonOpacity WRITE setNextButtonOpacity)

public:
    explicit FlipView(QWidget *parent = nullptr);
    FlipView(Qt::Orientation orientation, QWidget *parent = nullptr);

    Qt::Orientation orientation() const { return m_orientation; }
    QSize itemSize() const { return m_itemSize; }
    int borderRadius() const { return m_borderRadius; }
    int spacing() const { return m_spacing; }
    Qt::AspectRatioMode aspectRatioMode() const { return m_aspectRatioMode; }
    int currentIndex() const { return m_currentIndex; }
    // QList sizes are qsizetype; the cast to int assumes the list never grows past INT_MAX images.
    int count() const { return int(m_images.size()); }
    // QList::value returns a default-constructed, null QImage for an index out of range, so -1 or
    // an index past the end yields an empty image rather than a crash.
    QImage image(int index) const { return m_images.value(index); }
    qreal previousButtonOpacity() const { return m_previousButtonOpacity; }
    qreal nextButtonOpacity() const { return m_nextButtonOpacity; }
    // Writers for the two opacity properties; an animation targets them by property name, so these
    // names must stay in step with the Q_PROPERTY lines.
    void setPreviousButtonOpacity(qreal opacity);
    void setNextButtonOpacity(qreal opacity);
    QRect previousButtonRect() const;
    QRect nextButtonRect() const;
    // Where the current image is drawn: centred, at most itemSize, within the widget.
    QRectF targetRect() const;

    QSize sizeHint() const override;

signals:
    void currentIndexChanged(int index);

public slots:
    void setItemSize(QSize size);
    void setBorderRadius(int radius);
    void setSpacing(int spacing);
    void setAspectRatioMode(Qt::AspectRatioMode mode);
    void setCurrentIndex(int index);
    void scrollPrevious();
    void scrollNext();
    void addImage(const QImage &image);
    void addImage(const QPixmap &pixmap);
    bool addImage(const QString &path);
    void addImages(const QList<QImage> &images);
    void addImages(const QList<QPixmap> &pixmaps);
    void addImages(const QStringList &paths);
    void clear();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool appendImage(const QImage &image);
    void afterAdding();
    void updateButtons(bool animate);
    void updateCursor(const QPoint &pos);
    void updateCursorAtPointer();
    bool hasPrevious() const { return m_currentIndex > 0; }
    // The first test guards the empty case. Example: with 3 images, index 2 gives 2 < 2, which is
    // false. With no images the index is -1, so hasPrevious and hasNext are both false.
    bool hasNext() const { return m_currentIndex >= 0 && m_currentIndex < count() - 1; }
    void paintImage(QPainter *painter);
    void paintButton(QPainter *painter, const QRect &rect, qreal opacity, bool pressed, bool next);

    Qt::Orientation m_orientation = Qt::Horizontal;
    // Default item box of 480 by 270, a 16:9 shape.
    QSize m_itemSize{480, 270};
    int m_borderRadius = 0;
    int m_spacing = 0;
    // The default stretches each image to the box instead of fitting it, following Qt's meaning of
    // IgnoreAspectRatio.
    Qt::AspectRatioMode m_aspectRatioMode = Qt::IgnoreAspectRatio;
    QList<QImage> m_images;
    // -1 stands for no current image; hasPrevious and hasNext both treat it as having no
    // neighbours.
    int m_currentIndex = -1;
    bool m_isHover = false;
    bool m_isPreviousPressed = false;
    bool m_isNextPressed = false;
    bool m_wheelLocked = false;
    // Both opacities start at 0, so the buttons stay invisible until something raises them.
    qreal m_previousButtonOpacity = 0;
    qreal m_nextButtonOpacity = 0;
    QPropertyAnimation *m_previousAnimation = nullptr;
    QPropertyAnimation *m_nextAnimation = nullptr;
};

} // namespace FluentQt
