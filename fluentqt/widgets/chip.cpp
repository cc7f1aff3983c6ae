/*
 * Implements a checkable chip button that paints its own face in a status colour and may show a
 * close mark. A press on the close mark is kept away from the button logic, so it neither clicks
 * nor toggles the chip. Releasing over the mark emits closedSignal and hides the chip.
 * closeButtonRect serves both hit tests and painting, and the size hint grows while the chip is
 * closable.
 */
#include "fluentqt/widgets/chip.h"

#include "fluentqt/foundation/fluenticon.h"
#include "fluentqt/widgets/buttonpainting.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace FluentQt {

Chip::Chip(QWidget *parent)
    : PushButton(parent)
{
    registerButtonStatusTypes();
    setUpPushButton(QStringLiteral("Chip"));
    setCheckable(true);
}

void Chip::setStatus(ButtonStatus status)
{
    m_status = status;
    applyButtonStatusProperty(this, status);
}

void Chip::setClosable(bool closable)
{
    // An unchanged value returns early, with no relayout or repaint.
    if (closable == m_closable)
        return;
    m_closable = closable;
    // updateGeometry is needed because sizeHint depends on this flag.
    updateGeometry();
    update();
}

QRect Chip::closeButtonRect() const
{
    // The side follows the height: a 32 px chip gives 14, and a 24 px chip gives 6, which is
    // clamped up to 10.
    const int side = std::clamp(height() - 18, 10, 14);
    // Right-to-left puts the mark 10 px from the left; otherwise width 100 and side 14 give x =
    // 100 - 14 - 12 = 74.
    const int x = isRightToLeft() ? 10 : width() - side - 12;
    return QRect(x, (height() - side) / 2, side, side);
}

QSize Chip::sizeHint() const
{
    const QSize hint = PushButton::sizeHint();
    // Adds 18 px of width for the close mark; the hint is unchanged when the chip is not closable.
    return m_closable ? hint + QSize(18, 0) : hint;
}

void Chip::mousePressEvent(QMouseEvent *event)
{
    // The base press is not called here, so the button is not armed for a click or a check toggle.
    if (m_closable && closeButtonRect().contains(event->position().toPoint())) {
        m_closePressed = true;
        update();
        return;
    }
    PushButton::mousePressEvent(event);
}

void Chip::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a release that follows a close-mark press lands here. Moving off the mark before
    // releasing cancels the close, and that release still never reaches the base class.
    if (m_closePressed) {
        m_closePressed = false;
        update();
        if (closeButtonRect().contains(event->position().toPoint())) {
            emit closedSignal();
            hide();
        }
        return;
    }
    PushButton::mouseReleaseEvent(event);
}

void Chip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const bool enabled = isEnabled();
    // Holding the close mark also shows the whole face as pressed.
    const bool pressed = isDown() || m_closePressed;
    const bool hovered = underMouse();
    // Information uses the neutral fill and stroke; every other status fills and strokes with its
    // status colour.
    const bool information = m_status == ButtonStatus::Information;

    const QColor fg = stateAlphaColor(plainForegroundColor(!information), enabled, pressed, 0.36);
    QColor fill;
    QColor pen;
    if (information) {
        fill = neutralFillColor(enabled, hovered, pressed);
        pen = neutralStrokeColor(enabled, pressed);
    } else {
        fill = filledStatusColor(m_status, enabled, pressed, hovered);
        pen = fill;
    }
    drawButtonFace(&painter, buttonFaceRect(this), pen, fill, 5);

    QColor closeColor = fg;
    // A disabled chip keeps the foreground's own alpha for the mark.
    if (enabled)
        closeColor.setAlphaF(m_closePressed ? 0.55f : 0.72f);

    // Keeps 12 px of padding on each side and reserves 34 px on the right for the mark when the
    // chip is closable.
    QRect content = rect().adjusted(12, 0, m_closable ? -34 : -12, 0);
    const bool hasIcon = !icon().isNull();
    if (hasIcon) {
        // Falls back to 16x16 when no valid icon size is set.
        const QSize size = iconSize().isValid() ? iconSize() : QSize(16, 16);
        const QRect iconRect(content.left(), (height() - size.height()) / 2, size.width(), size.height());
        drawTintedIcon(&painter, icon(), iconRect, fg, enabled ? QIcon::Normal : QIcon::Disabled,
                       isChecked() ? QIcon::On : QIcon::Off);
        // Text starts 8 px after the icon.
        content.setLeft(iconRect.right() + 8);
    }
    painter.setPen(fg);
    // A chip narrower than its padding gives a negative width, which is clamped to 0.
    const QString text = painter.fontMetrics().elidedText(this->text(), Qt::ElideRight, std::max(0, content.width()));
    // Text is left-aligned beside an icon and centred without one.
    painter.drawText(content, hasIcon ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter), text);

    if (m_closable)
        drawTintedIcon(&painter, fluentIcon(FluentIcon::Close, Theme::Auto), closeButtonRect(), closeColor,
                       enabled ? QIcon::Normal : QIcon::Disabled, QIcon::Off);
}

} // namespace FluentQt

#include "moc_chip.cpp"
