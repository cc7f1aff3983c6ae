/*
 * Pages through a list of images one at a time, using previous and next buttons, the mouse wheel
 * or setCurrentIndex. Images are stored converted and painted scaled into a centred target rect of
 * the item size, clipped to rounded corners. Hover state decides the buttons' target opacities,
 * and two property animations fade the buttons toward them. Pressed flags make a button fire only
 * when both the press and the release happen inside it. Every index change goes through
 * setCurrentIndex, which checks bounds and refreshes buttons, cursor and paint.
 */
#include "fluentqt/extra/flipview.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/painttheme.h"

#include <QCursor>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QPropertyAnimation>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace FluentQt {

namespace {

constexpr int kButtonFadeMs = 150;
// After a wheel step, further wheel events are ignored for this long, so one gesture flips one
// image.
constexpr int kWheelPauseMs = 500;

QPropertyAnimation *makeOpacityAnimation(QWidget *view, const char *property)
{
    // The animation drives a Qt property by name and is parented to the view, which owns it.
    auto *animation = new QPropertyAnimation(view, property, view);
    animation->setDuration(kButtonFadeMs);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    return animation;
}

} // namespace

FlipView::FlipView(QWidget *parent)
    : FlipView(Qt::Horizontal, parent)
{
}

FlipView::FlipView(Qt::Orientation orientation, QWidget *parent)
    : QWidget(parent)
    , m_orientation(orientation)
{
    setAttribute(Qt::WA_StyledBackground);
    // Tracking delivers move events with no button pressed, which the hand cursor over the buttons
    // needs.
    setAttribute(Qt::WA_MouseTracking);
    setMinimumSize(m_itemSize);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_previousAnimation = makeOpacityAnimation(this, "previousButtonOpacity");
    m_nextAnimation = makeOpacityAnimation(this, "nextButtonOpacity");
    setStyleName(this, QStringLiteral("FlipView"));
}

QSize FlipView::sizeHint() const
{
    return m_itemSize;
}

QRect FlipView::previousButtonRect() const
{
    const int w = width();
    const int h = height();
    // Buttons sit 2 pixels inside the edge and are centred along it. Example: horizontally, with a
    // height of 300, the previous button is 16 by 38 at (2, 131).
    return m_orientation == Qt::Horizontal ? QRect(2, h / 2 - 19, 16, 38) : QRect(w / 2 - 19, 2, 38, 16);
}

QRect FlipView::nextButtonRect() const
{
    const int w = width();
    const int h = height();
    return m_orientation == Qt::Horizontal ? QRect(w - 18, h / 2 - 19, 16, 38) : QRect(w / 2 - 19, h - 18, 38, 16);
}

QRectF FlipView::targetRect() const
{
    const qreal tw = std::min(width(), m_itemSize.width());
    const qreal th = std::min(height(), m_itemSize.height());
    // The item size is capped to the widget and centred. Example: a 500 by 300 widget with a 400
    // by 200 item gives (50, 50, 400, 200).
    return QRectF((width() - tw) * 0.5, (height() - th) * 0.5, tw, th);
}

void FlipView::setPreviousButtonOpacity(qreal opacity)
{
    // Clamped to 0..1, and only the button's rect is repainted.
    m_previousButtonOpacity = qBound<qreal>(0, opacity, 1);
    update(previousButtonRect());
}

void FlipView::setNextButtonOpacity(qreal opacity)
{
    m_nextButtonOpacity = qBound<qreal>(0, opacity, 1);
    update(nextButtonRect());
}

void FlipView::setItemSize(QSize size)
{
    // Sizes are kept at least 1 by 1. The item size is also the minimum size and the size hint.
    size = size.expandedTo(QSize(1, 1));
    if (size == m_itemSize)
        return;
    m_itemSize = size;
    setMinimumSize(size);
    updateGeometry();
    update();
}

void FlipView::setBorderRadius(int radius)
{
    radius = std::max(0, radius);
    if (radius == m_borderRadius)
        return;
    m_borderRadius = radius;
    update();
}

void FlipView::setSpacing(int spacing)
{
    spacing = std::max(0, spacing);
    if (spacing == m_spacing)
        return;
    m_spacing = spacing;
    update();
}

void FlipView::setAspectRatioMode(Qt::AspectRatioMode mode)
{
    if (mode == m_aspectRatioMode)
        return;
    m_aspectRatioMode = mode;
    update();
}

bool FlipView::appendImage(const QImage &image)
{
    if (image.isNull())
        return false;
    // Images are stored as premultiplied ARGB32, the format QPainter draws fastest. The first
    // image makes index 0 current without emitting currentIndexChanged.
    m_images.append(image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    if (m_currentIndex < 0)
        m_currentIndex = 0;
    return true;
}

void FlipView::afterAdding()
{
    // Button opacities jump straight to their targets, since a new image can give a hovered view a
    // next button.
    updateButtons(false);
    update();
}

void FlipView::addImage(const QImage &image)
{
    if (appendImage(image))
        afterAdding();
}

void FlipView::addImage(const QPixmap &pixmap)
{
    addImage(pixmap.toImage());
}

bool FlipView::addImage(const QString &path)
{
    QImageReader reader(path);
    // A file that cannot be read gives a null image, and the call returns false.
    if (!appendImage(reader.read()))
        return false;
    afterAdding();
    return true;
}

void FlipView::addImages(const QList<QImage> &images)
{
    bool added = false;
    for (const QImage &image : images)
        added = appendImage(image) || added;
    if (added)
        afterAdding();
}

void FlipView::addImages(const QList<QPixmap> &pixmaps)
{
    bool added = false;
    for (const QPixmap &pixmap : pixmaps)
        added = appendImage(pixmap.toImage()) || added;
    if (added)
        afterAdding();
}

void FlipView::addImages(const QStringList &paths)
{
    bool added = false;
    for (const QString &path : paths) {
        QImageReader reader(path);
        added = appendImage(reader.read()) || added;
    }
    if (added)
        afterAdding();
}

void FlipView::clear()
{
    m_images.clear();
    // Index -1 means no current image, and no signal is emitted.
    m_currentIndex = -1;
    updateButtons(false);
    // The cursor is re-checked because the buttons disappear from under the pointer.
    updateCursorAtPointer();
    update();
}

void FlipView::setCurrentIndex(int index)
{
    // Out-of-range and unchanged indexes are ignored. This also makes scrollPrevious at 0 and
    // scrollNext at the last image do nothing.
    if (index < 0 || index >= count() || index == m_currentIndex)
        return;
    m_currentIndex = index;
    // Buttons fade rather than jump, since reaching either end hides one of them.
    updateButtons(true);
    updateCursorAtPointer();
    update();
    emit currentIndexChanged(m_currentIndex);
}

void FlipView::scrollPrevious()
{
    setCurrentIndex(m_currentIndex - 1);
}

void FlipView::scrollNext()
{
    setCurrentIndex(m_currentIndex + 1);
}

void FlipView::updateButtons(bool animate)
{
    // A button is shown only while hovered, and only if there is an image in its direction.
    const qreal previousTarget = m_isHover && hasPrevious() ? 1.0 : 0.0;
    const qreal nextTarget = m_isHover && hasNext() ? 1.0 : 0.0;
    if (!animate) {
        m_previousAnimation->stop();
        m_nextAnimation->stop();
        setPreviousButtonOpacity(previousTarget);
        setNextButtonOpacity(nextTarget);
        return;
    }
    const struct
    {
        QPropertyAnimation *animation;
        qreal current;
        qreal target;
    } buttons[] = {{m_previousAnimation, m_previousButtonOpacity, previousTarget},
                   {m_nextAnimation, m_nextButtonOpacity, nextTarget}};
    for (const auto &button : buttons) {
        // Both ends can be 0, where qFuzzyCompare alone never matches.
        if (qFuzzyCompare(1.0 + button.current, 1.0 + button.target))
            continue;
        button.animation->stop();
        button.animation->setStartValue(button.current);
        button.animation->setEndValue(button.target);
        button.animation->start();
    }
}

void FlipView::updateCursor(const QPoint &pos)
{
    const bool overButton = (previousButtonRect().contains(pos) && hasPrevious())
        || (nextButtonRect().contains(pos) && hasNext());
    // The hand cursor shows only over a button that is in use.
    if (m_isHover && overButton)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void FlipView::updateCursorAtPointer()
{
    // Used where no mouse event supplies a position, such as after the index changes.
    updateCursor(mapFromGlobal(QCursor::pos()));
}

void FlipView::enterEvent(QEnterEvent *event)
{
    m_isHover = true;
    updateButtons(true);
    updateCursor(event->position().toPoint());
    update();
}

void FlipView::leaveEvent(QEvent *)
{
    m_isHover = false;
    // Pending presses are dropped on leave.
    m_isPreviousPressed = false;
    m_isNextPressed = false;
    updateButtons(true);
    unsetCursor();
    update();
}

void FlipView::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    updateCursor(event->position().toPoint());
}

void FlipView::mousePressEvent(QMouseEvent *event)
{
    // Only a left press while hovered can start a button press. Such a press is accepted and stops
    // here; every other press goes to QWidget.
    if (event->button() == Qt::LeftButton && m_isHover) {
        const QPoint pos = event->position().toPoint();
        m_isPreviousPressed = previousButtonRect().contains(pos) && hasPrevious();
        m_isNextPressed = nextButtonRect().contains(pos) && hasNext();
        if (m_isPreviousPressed || m_isNextPressed) {
            event->accept();
            update();
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

void FlipView::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    // A button fires only if the press began on it and the release lands on it, like a click. Both
    // flags are cleared on every release.
    const bool previousFires = m_isPreviousPressed && previousButtonRect().contains(pos);
    const bool nextFires = m_isNextPressed && nextButtonRect().contains(pos);
    m_isPreviousPressed = false;
    m_isNextPressed = false;
    update();
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    if (previousFires)
        scrollPrevious();
    else if (nextFires)
        scrollNext();
    else {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
}

void FlipView::wheelEvent(QWheelEvent *event)
{
    // Accepted even while locked, so the wheel never scrolls the parent over the view.
    event->accept();
    if (m_wheelLocked)
        return;
    m_wheelLocked = true;
    const QPoint delta = event->angleDelta();
    // A downward or leftward wheel motion goes to the next image. Any other motion, including a
    // zero delta, goes to the previous one.
    if (delta.y() < 0 || delta.x() < 0)
        scrollNext();
    else
        scrollPrevious();
    QTimer::singleShot(kWheelPauseMs, this, [this] { m_wheelLocked = false; });
}

void FlipView::paintImage(QPainter *painter)
{
    if (m_currentIndex < 0 || m_currentIndex >= count())
        return;
    const QRectF target = targetRect();
    if (target.isEmpty())
        return;
    const qreal dpr = devicePixelRatioF();
    // The image is scaled in device pixels so it stays sharp. Example: a 400 by 200 target at a
    // ratio of 1.5 asks for 600 by 300.
    const QSize pixels(int(std::ceil(target.width() * dpr)), int(std::ceil(target.height() * dpr)));
    QImage scaled = m_images.at(m_currentIndex).scaled(pixels, m_aspectRatioMode, Qt::SmoothTransformation);
    QRectF drawn = target;
    if (m_aspectRatioMode == Qt::KeepAspectRatioByExpanding) {
        const int x = std::max(0, (scaled.width() - pixels.width()) / 2);
        const int y = std::max(0, (scaled.height() - pixels.height()) / 2);
        // Expanding overshoots one side, and the centre is cropped out. Example: 1000 by 400
        // scaled to cover 600 by 300 becomes 750 by 300 and is cropped from x = 75.
        scaled = scaled.copy(x, y, std::min(scaled.width(), pixels.width()), std::min(scaled.height(), pixels.height()));
    } else if (m_aspectRatioMode == Qt::KeepAspectRatio) {
        // The fitted image keeps its size, centred; stretching it over the target would undo the fit.
        const QSizeF size(scaled.width() / dpr, scaled.height() / dpr);
        drawn = QRectF(target.center() - QPointF(size.width() / 2, size.height() / 2), size);
    }
    painter->save();
    QPainterPath clip;
    clip.addRoundedRect(drawn, m_borderRadius, m_borderRadius);
    // The clip follows the rect actually drawn, so a fitted image gets rounded corners of its own.
    painter->setClipPath(clip);
    painter->setPen(Qt::NoPen);
    painter->drawImage(drawn, scaled);
    painter->restore();
}

void FlipView::paintButton(QPainter *painter, const QRect &rect, qreal opacity, bool pressed, bool next)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    const bool dark = isDarkThemeNow();
    painter->setOpacity(opacity);
    painter->setBrush(dark ? QColor(44, 44, 44, 245) : QColor(252, 252, 252, 217));
    painter->drawRoundedRect(rect, 4, 4);

    // The arrow's opacity is a fraction of the button's, and the fraction is higher when pressed.
    const qreal factor = dark ? (pressed ? 0.773 : 0.541) : (pressed ? 0.616 : 0.45);
    painter->setOpacity(opacity * factor);
    painter->setBrush(dark ? Qt::white : Qt::black);
    // A pressed arrow shrinks from 8 to 6. Example: s = 8 gives a = 4 and b ≈ 2.67, a triangle 8
    // long along the button's length and about 5.3 deep.
    const qreal s = pressed ? 6 : 8;
    const qreal a = s / 2;
    const qreal b = s / 3;
    const QPointF c = rect.center();
    QPolygonF triangle;
    // Horizontal arrows point left or right and vertical ones up or down, depending on whether the
    // button is the next one.
    if (m_orientation == Qt::Horizontal) {
        if (next)
            triangle << QPointF(c.x() - b, c.y() - a) << QPointF(c.x() + b, c.y()) << QPointF(c.x() - b, c.y() + a);
        else
            triangle << QPointF(c.x() + b, c.y() - a) << QPointF(c.x() - b, c.y()) << QPointF(c.x() + b, c.y() + a);
    } else if (next) {
        triangle << QPointF(c.x() - a, c.y() - b) << QPointF(c.x(), c.y() + b) << QPointF(c.x() + a, c.y() - b);
    } else {
        triangle << QPointF(c.x() - a, c.y() + b) << QPointF(c.x(), c.y() - b) << QPointF(c.x() + a, c.y() + b);
    }
    painter->drawPolygon(triangle);
    painter->restore();
}

void FlipView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    paintImage(&painter);
    // With one image or none, no buttons are drawn.
    if (count() <= 1)
        return;
    if (hasPrevious() && m_previousButtonOpacity > 0)
        paintButton(&painter, previousButtonRect(), m_previousButtonOpacity, m_isPreviousPressed, false);
    if (hasNext() && m_nextButtonOpacity > 0)
        paintButton(&painter, nextButtonRect(), m_nextButtonOpacity, m_isNextPressed, true);
}

} // namespace FluentQt

#include "moc_flipview.cpp"
