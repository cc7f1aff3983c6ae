/*
 * Implements a thin overlay scroll bar that keeps its own integer range, value and steps and shows
 * them through two child widgets: a groove with arrow buttons, and a handle placed from that
 * state. After bindScrollArea the bar sits on top of the area and mirrors the area's native bar.
 * The native range and value flow in through its signals, and this bar's valueChanged flows back
 * into the native setValue; the equality check in applyValue ends that round trip. Presses and
 * drags are hit-tested here against the arrow zones and the handle rectangle. Hovering expands the
 * groove after a short delay, and colours reach both the children and a light and a dark style
 * sheet.
 */
#include "fluentqt/widgets/scrollbar.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/arrowbutton.h"
#include "fluentqt/widgets/scrollbargroove.h"
#include "fluentqt/widgets/scrollbarhandle.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace FluentQt {

namespace {

QString handleDisplayModeText(ScrollBarHandleDisplayMode mode)
{
    return mode == ScrollBarHandleDisplayMode::OnHover ? QStringLiteral("OnHover") : QStringLiteral("Always");
}

} // namespace

// Example: QColor(0, 0, 0, 114) gives "rgba(0, 0, 0, 0.447)", the alpha being 114/255.
QString rgbaText(const QColor &color)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alphaF(), 0, 'f', 3);
}

// %1, the groove colour, is the background only while the expanded property is true; %2 becomes
// the text colour of plain ScrollBar widgets only.
QString scrollBarQss(const QColor &grooveColor, const QColor &handleColor)
{
    return QStringLiteral("QWidget[fqw=\"ScrollBar\"], QWidget[fqw=\"SmoothScrollBar\"] { background: transparent;}"
                          "QWidget[fqw=\"ScrollBar\"][expanded=\"true\"],QWidget[fqw=\"SmoothScrollBar\"][expanded=\"true\"]"
                          " { background: %1; border-radius: 6px;}QWidget[fqw=\"ScrollBar\"] { color: %2;}")
        .arg(rgbaText(grooveColor), rgbaText(handleColor));
}

ScrollBar::ScrollBar(QWidget *parent)
    : ScrollBar(Qt::Vertical, parent)
{
}

ScrollBar::ScrollBar(Qt::Orientation orientation, QWidget *parent)
    : QWidget(parent)
    , m_orientation(orientation)
{
    setUp();
}

void ScrollBar::setUp()
{
    setProperty("expanded", false);
    setProperty("handleDisplayMode", handleDisplayModeText(m_handleDisplayMode));
    setProperty("lightArrowColor", rgbaText(m_lightArrowColor));
    setProperty("darkArrowColor", rgbaText(m_darkArrowColor));
    setStyleName(this, QStringLiteral("ScrollBar"));

    m_groove = new ScrollBarGroove(m_orientation, this);
    // Both children ignore the mouse, so presses and moves reach this widget, whose own handlers
    // hit-test the arrow zones and the handle.
    m_groove->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_groove->setLightBackgroundColor(m_lightGrooveColor);
    m_groove->setDarkBackgroundColor(m_darkGrooveColor);
    for (ArrowButton *button : {m_groove->upButton(), m_groove->downButton()}) {
        button->setLightColor(m_lightArrowColor);
        button->setDarkColor(m_darkArrowColor);
    }
    // An arrow click moves by a whole page, as a press in an arrow zone does.
    connect(m_groove->upButton(), &QToolButton::clicked, this, [this] { applyValue(clamped(m_value - m_pageStep)); });
    connect(m_groove->downButton(), &QToolButton::clicked, this, [this] { applyValue(clamped(m_value + m_pageStep)); });

    m_handle = new ScrollBarHandle(m_orientation, this);
    m_handle->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_handle->setLightColor(m_lightHandleColor);
    m_handle->setDarkColor(m_darkHandleColor);
    // The handle's thickness follows the groove's opacity, so each opacity step lays out the
    // handle again, growing it from 3 to 6 pixels as the groove fades in.
    connect(m_groove, &ScrollBarGroove::opacityChanged, this, [this] { adjustHandle(); });

    // Animates the paintOpacity property over 150 ms; fadePaintOpacity restarts it.
    m_paintOpacityAnimation = new QPropertyAnimation(this, "paintOpacity", this);
    m_paintOpacityAnimation->setDuration(150);
    updateStyleSheet();
    adjustHandle();
}

// Relies on m_minimum <= m_maximum, which setRange keeps; with the default 0..0 range every value
// clamps to 0.
int ScrollBar::clamped(int value) const
{
    return std::max(m_minimum, std::min(value, m_maximum));
}

void ScrollBar::applyValue(int value)
{
    // Besides saving repaints, this ends the loop with the native bar: our valueChanged sets the
    // partner, whose valueChanged comes back here with the same value.
    if (value == m_value)
        return;
    m_value = value;
    emit valueChanged(value);
    adjustHandle();
    update();
}

void ScrollBar::bindScrollArea(QAbstractScrollArea *area, Qt::Orientation orientation)
{
    // m_bound is set before the partner check, so only the first call with a non-null area counts,
    // even if it finds no native bar.
    if (!area || m_bound)
        return;
    m_bound = true;
    m_area = area;
    m_orientation = orientation;
    m_partner = orientation == Qt::Vertical ? area->verticalScrollBar() : area->horizontalScrollBar();
    if (!m_partner)
        return;
    // Reparenting onto the area and raising puts the bar above the viewport; the positions set by
    // fitToArea are in the area's coordinates.
    setParent(area);
    raise();

    QScrollBar *partner = m_partner;
    // Copies the partner's range and its page and single steps, each at least 1; the page step
    // matters because it sets the handle length.
    auto takeRange = [this, partner](int minimum, int maximum) {
        setRange(minimum, maximum);
        m_pageStep = std::max(partner->pageStep(), 1);
        adjustHandle();
        update();
        m_singleStep = std::max(partner->singleStep(), 1);
    };
    connect(partner, &QScrollBar::rangeChanged, this, takeRange);
    connect(partner, &QScrollBar::valueChanged, this, &ScrollBar::onNativeValueChanged);
    // Values set here drive the native bar and so scroll the area.
    connect(this, &ScrollBar::valueChanged, partner, &QScrollBar::setValue);

    // The signals only report later changes, so the current state is copied once now.
    takeRange(partner->minimum(), partner->maximum());
    onNativeValueChanged(partner->value());
    // Watches the area for resizes so the bar keeps to its edge.
    area->installEventFilter(this);
    updateVisibility();
    fitToArea(area->size());
}

void ScrollBar::onNativeValueChanged(int value)
{
    applyValue(clamped(value));
    // fitToArea also re-evaluates visibility and lays out the handle again.
    if (m_area)
        fitToArea(m_area->size());
}

bool ScrollBar::eventFilter(QObject *watched, QEvent *event)
{
    // The type is checked first: an area being destroyed must not be touched through the pointer.
    if (event->type() == QEvent::Resize && m_area && watched == m_area.data())
        fitToArea(static_cast<QResizeEvent *>(event)->size());
    return QWidget::eventFilter(watched, event);
}

void ScrollBar::fitToArea(const QSize &size)
{
    if (!m_bound || !m_area)
        return;
    // Places a 12-pixel strip 1 pixel inside the area's right or bottom edge. Example: a 400×300
    // area gives a vertical bar of 12×298 at (387, 1); areas under 2 pixels long give length 0.
    if (m_orientation == Qt::Vertical) {
        setFixedSize(12, std::max(size.height() - 2, 0));
        move(size.width() - 13, 1);
    } else {
        setFixedSize(std::max(size.width() - 2, 0), 12);
        move(1, size.height() - 13);
    }
    updateVisibility();
    adjustHandle();
}

void ScrollBar::updateVisibility()
{
    // A 0..0 range, the state before binding, keeps the bar hidden.
    setVisible(!m_forceHidden && m_maximum > m_minimum);
}

int ScrollBar::axisLength() const
{
    return m_orientation == Qt::Vertical ? height() : width();
}

int ScrollBar::handleLength() const
{
    // The handle takes the page's share of the track between the arrow zones. Example: axis 300,
    // arrow zone 14, range 0..950, page 50: available 272, total 1000, length 272*50/1000 = 13.
    // The 64-bit products keep large ranges from overflowing int.
    const qint64 available = std::max(axisLength() - 2 * m_arrowZone, 0);
    const qint64 total = std::max<qint64>(qint64(m_maximum) + m_pageStep - m_minimum, 1);
    return int(available * std::max(m_pageStep, 1) / total);
}

int ScrollBar::slideLength() const
{
    // Room left for the handle to travel, using its drawn length of at least 30; in the example
    // above 272 - 30 = 242.
    return std::max(0, std::max(axisLength() - 2 * m_arrowZone, 0) - std::max(handleLength(), 30));
}

QRect ScrollBar::handleRect() const
{
    const qint64 range = std::max<qint64>(qint64(m_maximum) - m_minimum, 1);
    // Example: value 475 of 0..950 with a slide of 242 gives a travel of 475*242/950 = 121 pixels
    // past the arrow zone.
    const int travel = int((qint64(m_value) - m_minimum) * slideLength() / range);
    // Without a groove the expanded property picks the end of the 3 to 6 pixel thickness range.
    double opacity = m_groove ? m_groove->opacity() : (property("expanded").toBool() ? 1.0 : 0.0);
    const int thickness = std::clamp(int(std::lround(3 + 3 * opacity)), 3, 6);
    const int length = std::max(30, handleLength());
    if (m_orientation == Qt::Vertical)
        return QRect(width() - 3 - thickness, m_arrowZone + travel, thickness, length);
    return QRect(m_arrowZone + travel, height() - 3 - thickness, length, thickness);
}

void ScrollBar::adjustHandle()
{
    if (!m_groove || !m_handle)
        return;
    m_groove->setGeometry(rect());
    m_handle->setGeometry(handleRect());
    // Raised so the handle stays above the groove that now fills the bar.
    m_handle->raise();
}

void ScrollBar::setValue(int value)
{
    applyValue(clamped(value));
}

void ScrollBar::setMinimum(int minimum)
{
    // The maximum is pushed up to keep the range valid: setMinimum(100) with maximum 50 gives
    // 100..100.
    setRange(minimum, std::max(minimum, m_maximum));
}

void ScrollBar::setMaximum(int maximum)
{
    // The minimum is pushed down likewise: setMaximum(-5) with minimum 0 gives -5..-5.
    setRange(std::min(m_minimum, maximum), maximum);
}

void ScrollBar::setRange(int minimum, int maximum)
{
    // An inverted range is ignored without notice, and an unchanged one emits nothing.
    if (maximum < minimum || (minimum == m_minimum && maximum == m_maximum))
        return;
    m_minimum = minimum;
    m_maximum = maximum;
    // The value is clamped again without emitting valueChanged.
    m_value = clamped(m_value);
    emit rangeChanged(minimum, maximum);
    updateVisibility();
    adjustHandle();
    update();
}

void ScrollBar::setPageStep(int step)
{
    // Clamped to at least 1; the page step sets both the handle length and the step of arrow
    // presses.
    m_pageStep = std::max(step, 1);
    adjustHandle();
    update();
}

void ScrollBar::setSingleStep(int step)
{
    m_singleStep = std::max(step, 1);
}

void ScrollBar::setSliderDown(bool down)
{
    if (down == m_isPressed)
        return;
    m_isPressed = down;
    if (down)
        emit sliderPressed();
    else
        emit sliderReleased();
}

void ScrollBar::setHandleDisplayMode(ScrollBarHandleDisplayMode mode)
{
    if (mode == m_handleDisplayMode)
        return;
    m_handleDisplayMode = mode;
    setProperty("handleDisplayMode", handleDisplayModeText(mode));
    // Switching collapses the groove; the paint opacity then fades to 0 only for OnHover with the
    // pointer outside, otherwise to 1.
    setExpanded(false);
    if (mode == ScrollBarHandleDisplayMode::OnHover && !m_isEnter)
        fadePaintOpacity(0);
    else
        fadePaintOpacity(1);
}

void ScrollBar::setForceHidden(bool hidden)
{
    if (hidden == m_forceHidden)
        return;
    m_forceHidden = hidden;
    updateVisibility();
    repolishWidget(this);
}

void ScrollBar::setPaintOpacity(double opacity)
{
    // Adding 1 before qFuzzyCompare keeps the comparison usable near 0, where a relative
    // comparison of 0 with a tiny value would fail.
    opacity = std::clamp(opacity, 0.0, 1.0);
    if (qFuzzyCompare(opacity + 1.0, m_paintOpacity + 1.0))
        return;
    m_paintOpacity = opacity;
    if (m_groove)
        m_groove->update();
    if (m_handle)
        m_handle->update();
    update();
}

void ScrollBar::setHandleColor(const QColor &light, const QColor &dark)
{
    if (light == m_lightHandleColor && dark == m_darkHandleColor)
        return;
    m_lightHandleColor = light;
    m_darkHandleColor = dark;
    m_handle->setLightColor(light);
    m_handle->setDarkColor(dark);
    updateStyleSheet();
}

void ScrollBar::setArrowColor(const QColor &light, const QColor &dark)
{
    m_lightArrowColor = light;
    m_darkArrowColor = dark;
    for (ArrowButton *button : {m_groove->upButton(), m_groove->downButton()}) {
        button->setLightColor(light);
        button->setDarkColor(dark);
    }
    // Kept as text properties as well, in the same rgba form used at setup.
    setProperty("lightArrowColor", rgbaText(light));
    setProperty("darkArrowColor", rgbaText(dark));
    update();
}

void ScrollBar::setGrooveColor(const QColor &light, const QColor &dark)
{
    if (light == m_lightGrooveColor && dark == m_darkGrooveColor)
        return;
    m_lightGrooveColor = light;
    m_darkGrooveColor = dark;
    m_groove->setLightBackgroundColor(light);
    m_groove->setDarkBackgroundColor(dark);
    updateStyleSheet();
}

void ScrollBar::updateStyleSheet()
{
    // The two sheets differ only in the colours passed in: the groove colour becomes the expanded
    // background, the handle colour the text colour.
    setCustomStyleSheet(this, scrollBarQss(m_lightGrooveColor, m_lightHandleColor),
                        scrollBarQss(m_darkGrooveColor, m_darkHandleColor));
}

void ScrollBar::expand()
{
    setExpanded(true);
}

void ScrollBar::collapse()
{
    setExpanded(false);
}

void ScrollBar::setExpanded(bool expanded)
{
    // The expanded dynamic property is the only record of this state, so repeating a call does
    // nothing.
    if (property("expanded").toBool() == expanded)
        return;
    setProperty("expanded", expanded);
    if (expanded)
        m_groove->fadeIn();
    else
        m_groove->fadeOut();
    // In Always mode the handle stays faded in even while the groove collapses.
    if (expanded || m_handleDisplayMode == ScrollBarHandleDisplayMode::Always)
        m_handle->fadeIn();
    else
        m_handle->fadeOut();
    // Repolished so that style-sheet rules on expanded take effect.
    repolishWidget(this);
    adjustHandle();
    update();
}

void ScrollBar::fadePaintOpacity(double opacity)
{
    // Starting from the current opacity lets a fade reverse midway without a jump.
    m_paintOpacityAnimation->stop();
    m_paintOpacityAnimation->setStartValue(m_paintOpacity);
    m_paintOpacityAnimation->setEndValue(opacity);
    m_paintOpacityAnimation->start();
}

void ScrollBar::enterEvent(QEnterEvent *)
{
    m_isEnter = true;
    // The 200 ms delay with the m_isEnter check drops a hover that leaves before it expires;
    // binding the timer to this keeps it from firing after destruction.
    QTimer::singleShot(200, this, [this] {
        if (!m_isEnter)
            return;
        setExpanded(true);
        fadePaintOpacity(1);
    });
}

void ScrollBar::leaveEvent(QEvent *)
{
    m_isEnter = false;
    // The same check on leave keeps a quick return from collapsing the bar.
    QTimer::singleShot(200, this, [this] {
        if (m_isEnter)
            return;
        setExpanded(false);
        fadePaintOpacity(m_handleDisplayMode == ScrollBarHandleDisplayMode::OnHover ? 0 : 1);
    });
}

void ScrollBar::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // Any left press counts as a slider press, even one outside the handle.
    if (!m_isPressed) {
        m_isPressed = true;
        emit sliderPressed();
    }
    const QPoint pos = event->position().toPoint();
    m_dragPos = pos;
    const bool vertical = m_orientation == Qt::Vertical;
    const QRect startZone = vertical ? QRect(0, 0, width(), m_arrowZone) : QRect(0, 0, m_arrowZone, height());
    const QRect endZone = vertical ? QRect(0, height() - m_arrowZone, width(), m_arrowZone)
                                   : QRect(width() - m_arrowZone, 0, m_arrowZone, height());
    const QRect handle = handleRect();
    // A press in an arrow zone steps one page, one on the handle only starts a drag, and one in
    // the track jumps.
    if (startZone.contains(pos)) {
        applyValue(clamped(m_value - m_pageStep));
    } else if (endZone.contains(pos)) {
        setValue(m_value + m_pageStep);
    } else if (handle.contains(pos)) {
        return;
    } else {
        const int p = vertical ? pos.y() : pos.x();
        if (p < m_arrowZone || p > axisLength() - m_arrowZone)
            return;
        const int farEdge = vertical ? handle.bottom() : handle.right();
        const int handleSize = vertical ? handle.height() : handle.width();
        // A click before the handle brings its leading edge to the click, a click after it its
        // trailing edge. Example: range 0..950, slide 242, a 30-pixel handle ending at y 150,
        // click at y 200: d = 200 - 14 - 30 = 156, value 156*950/242 = 612.
        const qint64 d = p > farEdge ? p - m_arrowZone - handleSize : p - m_arrowZone;
        const qint64 range = std::max<qint64>(qint64(m_maximum) - m_minimum, 1);
        setValue(int(std::clamp<qint64>(m_minimum + d * range / std::max(slideLength(), 1), INT_MIN, INT_MAX)));
    }
}

void ScrollBar::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_isPressed) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    // Drags work in relative steps, turning the pixel delta since the last event into range units.
    // Example: 10 pixels with range 950 and slide 242 move 10*950/242 = 39.
    const qint64 delta = m_orientation == Qt::Vertical ? pos.y() - m_dragPos.y() : pos.x() - m_dragPos.x();
    if (delta == 0)
        return;
    const qint64 range = std::max<qint64>(qint64(m_maximum) - m_minimum, 1);
    const qint64 target = m_value + delta * range / std::max(slideLength(), 1);
    // Limited to int first, then clamped to the range.
    applyValue(clamped(int(std::clamp<qint64>(target, INT_MIN, INT_MAX))));
    m_dragPos = pos;
    emit sliderMoved();
}

void ScrollBar::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && m_isPressed) {
        m_isPressed = false;
        emit sliderReleased();
    }
}

void ScrollBar::wheelEvent(QWheelEvent *event)
{
    if (m_area && m_area->viewport()) {
        // Wheel events over the bar go to the area's viewport, so they scroll the content as a
        // wheel over the content would.
        QCoreApplication::sendEvent(m_area->viewport(), event);
        return;
    }
    QWidget::wheelEvent(event);
}

void ScrollBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The handle's position depends on the bar's size, so each resize lays it out again.
    adjustHandle();
}

void ScrollBar::paintEvent(QPaintEvent *)
{
}

} // namespace FluentQt

#include "moc_scrollbar.cpp"
