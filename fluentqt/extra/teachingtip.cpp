/*
 * Shows a frameless, translucent tool window whose layout holds a private bubble widget; the
 * bubble paints a rounded box with a triangular tail and carries a drop shadow. The tail position
 * sets the bubble's margins, the painted tail, a style property, and, through targetPosition,
 * where the window lands beside the target, clamped to the screen. reposition runs on each show
 * and tail change. A timer or the view's closed signal starts a 167 ms fade ending in close(), and
 * closeEvent emits closed once per show.
 */
#include "fluentqt/extra/teachingtip.h"

#include "fluentqt/extra/teachingtipview.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/menuactionlistwidget.h"
#include "fluentqt/widgets/painttheme.h"

#include <QCloseEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QTimer>

#include <algorithm>

namespace FluentQt {

namespace {

using P = TeachingTipTailPosition;

// Holds the view and paints the bubble with its tail; the tail side gets tailExtent of room.
class TeachingTipBubble : public QWidget
{
public:
    TeachingTipBubble(QWidget *view, TeachingTipTailPosition position, QWidget *parent)
        : QWidget(parent)
        , tailPosition(position)
        , layout(new QHBoxLayout(this))
    {
        layout->setSpacing(0);
        if (view)
            layout->addWidget(view);
        updateTailMargins();
    }

    // Only the tail's side gets a margin of tailExtent, so with the default 8 a Bottom tail gives
    // margins (0, 0, 0, 8); None and unknown values get none.
    void updateTailMargins()
    {
        if (!layout)
            return;
        int left = 0, top = 0, right = 0, bottom = 0;
        switch (tailPosition) {
        case P::Top:
        case P::TopLeft:
        case P::TopRight:
            top = tailExtent;
            break;
        case P::Bottom:
        case P::BottomLeft:
        case P::BottomRight:
            bottom = tailExtent;
            break;
        case P::Left:
        case P::LeftTop:
        case P::LeftBottom:
            left = tailExtent;
            break;
        case P::Right:
        case P::RightTop:
        case P::RightBottom:
            right = tailExtent;
            break;
        default:
            break;
        }
        layout->setContentsMargins(left, top, right, bottom);
    }

    TeachingTipTailPosition tailPosition;
    QHBoxLayout *layout = nullptr;
    // How far the tail's tip sticks out; changing it needs updateTailMargins so the margins and
    // the painted tip stay in step.
    int tailExtent = 8;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = isDarkThemeNow();
        painter.setBrush(dark ? QColor(44, 44, 44) : QColor(249, 249, 249));
        painter.setPen(dark ? QColor(255, 255, 255, 20) : QColor(0, 0, 0, 23));
        const QMargins m = layout->contentsMargins();
        // The body is the rect minus the tail margins, inset by half a pixel so a one-pixel stroke
        // falls on whole pixels.
        const QRectF body = QRectF(rect()).adjusted(m.left() + 0.5, m.top() + 0.5, -m.right() - 0.5, -m.bottom() - 0.5);
        QPainterPath path;
        path.addRoundedRect(body, 8, 8);
        path.addPolygon(tail(body));
        // simplified() merges the overlapping box and triangle into one outline, so no border is
        // drawn across the tail's base.
        painter.drawPath(path.simplified());
    }

private:
    // The tail's triangle, its tip tailExtent outside the body; empty without a tail.
    QPolygonF tail(const QRectF &body) const
    {
        const qreal e = tailExtent;
        const qreal h = e + 1; // half the base, sunk 1 px into the body
        const qreal near = 24;
        // The tail's centre sits 24 px from the start or end of the side, or at its middle: for a
        // body spanning x 0.5 to 200.5, TopLeft gives 24.5, Top 100.5 and TopRight 176.5.
        auto along = [&](qreal start, qreal end, int where) { // 0 start, 1 middle, 2 end
            return where == 0 ? start + near : where == 2 ? end - near : (start + end) / 2;
        };
        QPolygonF triangle;
        switch (tailPosition) {
        case P::Top:
        case P::TopLeft:
        case P::TopRight: {
            const qreal x = along(body.left(), body.right(), tailPosition == P::Top ? 1 : tailPosition == P::TopLeft ? 0 : 2);
            // The base corners sit 1 px inside the body edge and the tip e px outside; with e = 8,
            // h is 9 and the base is 18 px wide.
            triangle << QPointF(x - h, body.top() + 1) << QPointF(x, body.top() - e) << QPointF(x + h, body.top() + 1);
            break;
        }
        case P::Bottom:
        case P::BottomLeft:
        case P::BottomRight: {
            const qreal x =
                along(body.left(), body.right(), tailPosition == P::Bottom ? 1 : tailPosition == P::BottomLeft ? 0 : 2);
            triangle << QPointF(x - h, body.bottom() - 1) << QPointF(x, body.bottom() + e) << QPointF(x + h, body.bottom() - 1);
            break;
        }
        case P::Left:
        case P::LeftTop:
        case P::LeftBottom: {
            const qreal y = along(body.top(), body.bottom(), tailPosition == P::Left ? 1 : tailPosition == P::LeftTop ? 0 : 2);
            triangle << QPointF(body.left() + 1, y - h) << QPointF(body.left() - e, y) << QPointF(body.left() + 1, y + h);
            break;
        }
        case P::Right:
        case P::RightTop:
        case P::RightBottom: {
            const qreal y =
                along(body.top(), body.bottom(), tailPosition == P::Right ? 1 : tailPosition == P::RightTop ? 0 : 2);
            triangle << QPointF(body.right() - 1, y - h) << QPointF(body.right() + e, y) << QPointF(body.right() - 1, y + h);
            break;
        }
        default:
            break;
        }
        return triangle;
    }
};

} // namespace

QString teachingTipTailPositionName(TeachingTipTailPosition position)
{
    // The order follows the enum's integer values 0 to 12; a new enum value needs a name here and
    // a larger bound below.
    static const char *const names[] = {"Top",      "Bottom",     "Left",    "Right",      "TopLeft",
                                        "TopRight", "BottomLeft", "BottomRight", "LeftTop", "LeftBottom",
                                        "RightTop", "RightBottom", "None"};
    const int index = int(position);
    if (index < 0 || index > 12)
        return QStringLiteral("Bottom");
    return QString::fromLatin1(names[index]);
}

void registerTeachingTipTailPositionMetaType()
{
    // The function-local static means registration runs only on the first call.
    static const int id = qRegisterMetaType<FluentQt::TeachingTipTailPosition>("FluentQt::TeachingTipTailPosition");
    Q_UNUSED(id);
}

TeachingTip::TeachingTip(QWidget *view, QWidget *target, int duration, TeachingTipTailPosition tailPosition,
                         QWidget *parent, bool isDeleteOnClose)
    : QWidget(parent)
    , m_view(view)
    , m_target(target)
    , m_duration(duration)
    , m_tailPosition(tailPosition)
    , m_isDeleteOnClose(isDeleteOnClose)
{
    registerTeachingTipTailPositionMetaType();
    // Tool and frameless flags make a separate borderless window; the system shadow is off because
    // the bubble's own effect draws one.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleName(this, QStringLiteral("TeachingTip"));
    setProperty("tailPosition", teachingTipTailPositionName(tailPosition));

    auto *layout = new QHBoxLayout(this);
    // Room for the bubble's shadow, which blurs 32 and drops 8 px; targetPosition uses the same
    // values when there is no layout.
    layout->setContentsMargins(15, 8, 15, 20);
    m_bubble = new TeachingTipBubble(view, tailPosition, this);
    layout->addWidget(m_bubble);
    auto *shadow = new QGraphicsDropShadowEffect(m_bubble);
    shadow->setBlurRadius(32);
    shadow->setOffset(0, 8);
    shadow->setColor(QColor(0, 0, 0, isDarkThemeNow() ? 80 : 30));
    m_bubble->setGraphicsEffect(shadow);

    // Only a TeachingTipView learns the tail side and has its closed signal wired to fadeOut;
    // other views get neither.
    if (auto *tipView = qobject_cast<TeachingTipView *>(view)) {
        tipView->setTailPosition(tailPosition);
        connect(tipView, &FlyoutViewBase::closed, this, &TeachingTip::fadeOut);
    }
    m_opacityAni = new QPropertyAnimation(this, "windowOpacity", this);
}

TeachingTip *TeachingTip::make(QWidget *view, QWidget *target, int duration, TeachingTipTailPosition tailPosition,
                               QWidget *parent, bool isDeleteOnClose)
{
    auto *tip = new TeachingTip(view, target, duration, tailPosition, parent, isDeleteOnClose);
    tip->show();
    return tip;
}

void TeachingTip::setDuration(int durationMs)
{
    // A new duration only counts from the next show, because the timer is started in showEvent.
    m_duration = durationMs;
}

void TeachingTip::setTailPosition(TeachingTipTailPosition position)
{
    if (position == m_tailPosition)
        return;
    m_tailPosition = position;
    setProperty("tailPosition", teachingTipTailPositionName(position));
    if (auto *tipView = qobject_cast<TeachingTipView *>(m_view))
        tipView->setTailPosition(position);
    // The bubble's margins, size hint and painting all depend on the tail, so each is refreshed
    // before the window is repositioned.
    if (auto *bubble = dynamic_cast<TeachingTipBubble *>(m_bubble); bubble && bubble->tailPosition != position) {
        bubble->tailPosition = position;
        bubble->updateTailMargins();
        bubble->updateGeometry();
        bubble->update();
    }
    repolishWidget(this);
    reposition();
    update();
}

QPoint TeachingTip::targetPosition() const
{
    if (!m_target)
        return QPoint();
    const QPoint t = m_target->mapToGlobal(QPoint(0, 0));
    const int tw = m_target->width();
    const int th = m_target->height();
    const QSize h = sizeHint();
    // h is the whole window's size hint, margins included; v is the view's alone and centres Left
    // and Right tips vertically.
    const QSize v = m_view ? m_view->sizeHint() : h;
    const QMargins m = layout() ? layout()->contentsMargins() : QMargins(15, 8, 15, 20);
    int x = 0;
    int y = 0;
    switch (m_tailPosition) {
    case P::Top:
        // For Top, a 100x30 target at (400, 300) and a 300-wide tip give x = 400 + 50 - 150 = 300
        // and y = 330 - 8 = 322, so the bubble starts at 330 and the tail's tip touches the
        // target's bottom edge.
        x = t.x() + tw / 2 - h.width() / 2;
        y = t.y() + th - m.top();
        break;
    case P::Bottom:
        x = t.x() + tw / 2 - h.width() / 2;
        y = t.y() - h.height() + m.bottom();
        break;
    case P::Left:
        x = t.x() + tw - m.left();
        y = t.y() + th / 2 - v.height() / 2 - m.top();
        break;
    case P::Right:
        x = t.x() - h.width() + m.right();
        y = t.y() + th / 2 - v.height() / 2 - m.top();
        break;
    case P::TopLeft:
        x = t.x() - m.left();
        y = t.y() + th - m.top();
        break;
    case P::TopRight:
        x = t.x() + tw - h.width() + m.left();
        y = t.y() + th - m.top();
        break;
    case P::BottomLeft:
        x = t.x() - m.left();
        y = t.y() - h.height() + m.bottom();
        break;
    case P::BottomRight:
        x = t.x() + tw - h.width() + m.left();
        y = t.y() - h.height() + m.bottom();
        break;
    case P::LeftTop:
        x = t.x() + tw - m.left();
        y = t.y() - m.top();
        break;
    case P::LeftBottom:
        x = t.x() + tw - m.left();
        y = t.y() + th - h.height() + m.bottom();
        break;
    case P::RightTop:
        x = t.x() - h.width() + m.right();
        y = t.y() - m.top();
        break;
    case P::RightBottom:
        x = t.x() - h.width() + m.right();
        y = t.y() + th - h.height() + m.bottom();
        break;
    default:
        // None and unknown values centre the tip below the target with an 8 px gap.
        x = t.x() + (tw - h.width()) / 2;
        y = t.y() + th + 8;
        break;
    }
    const QRect a = availableGeometryAt(t);
    if (a.isNull())
        return QPoint(x, y);
    // The tip is clamped into the available area of the target's screen: an area spanning 0 to
    // 1920 and a width of 300 limit x to 0..1620, and a tip wider than the area is pinned to its
    // left edge.
    x = std::max(a.left(), std::min(x, std::max(a.left(), a.left() + a.width() - h.width())));
    y = std::max(a.top(), std::min(y, std::max(a.top(), a.top() + a.height() - h.height())));
    return QPoint(x, y);
}

void TeachingTip::reposition()
{
    // Activating the layout first makes sizeHint reflect the current view and tail margins.
    if (layout())
        layout()->activate();
    const QSize s = sizeHint().expandedTo(minimumSizeHint());
    if (s.isValid())
        resize(s.boundedTo(maximumSize()).expandedTo(minimumSize()));
    move(targetPosition());
}

void TeachingTip::fadeOut()
{
    m_opacityAni->stop();
    // Each call restarts the fade from full opacity; UniqueConnection keeps repeated calls from
    // stacking more close connections.
    m_opacityAni->setDuration(167);
    m_opacityAni->setStartValue(1.0);
    m_opacityAni->setEndValue(0.0);
    connect(m_opacityAni, &QPropertyAnimation::finished, this, &QWidget::close, Qt::UniqueConnection);
    m_opacityAni->start();
}

void TeachingTip::showEvent(QShowEvent *event)
{
    m_closeHandled = false;
    reposition();
    QWidget::showEvent(event);
    // Zero still fades, as soon as the event loop turns; the timer is tied to this object, so it
    // is dropped if the tip is deleted first.
    if (m_duration >= 0)
        QTimer::singleShot(m_duration, this, &TeachingTip::fadeOut);
}

void TeachingTip::closeEvent(QCloseEvent *event)
{
    // The guard keeps closed and deleteLater to one run per show, even if close events repeat;
    // showEvent clears it.
    if (!m_closeHandled) {
        m_closeHandled = true;
        if (m_isDeleteOnClose)
            deleteLater();
        emit closed();
    }
    QWidget::closeEvent(event);
}

} // namespace FluentQt

#include "moc_teachingtip.cpp"
