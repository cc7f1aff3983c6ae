/*
 * Paints a small tool button whose icon is drawn by hand, centred at icon size and dimmed while
 * pressed. Library icons are re-coloured for the current theme on every paint. Binding a QAction
 * switches the button to the action's icon, and the action's changed signal keeps the tool tip,
 * enabled state and checked state in step.
 */
#include "fluentqt/widgets/lineeditbutton.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/painttheme.h"
#include "fluentqt/widgets/tooltip.h"
#include "fluentqt/widgets/tooltipfilter.h"

#include <QAction>
#include <QPainter>

namespace FluentQt {

LineEditButton::LineEditButton(FluentIcon icon, QWidget *parent)
    : QToolButton(parent)
    , m_icon(fluentIcon(icon, Theme::Auto))
    , m_iconId(icon)
{
    setFixedSize(31, 23);
    setIconSize(QSize(10, 10));
    setCursor(Qt::PointingHandCursor);
    setObjectName(QStringLiteral("lineEditButton"));
    setStyleName(this, QStringLiteral("LineEdit"));
    installEventFilter(new ToolTipFilter(this, 300, ToolTipPosition::Top));
}

void LineEditButton::mousePressEvent(QMouseEvent *event)
{
    m_isPressed = true;
    QToolButton::mousePressEvent(event);
}

void LineEditButton::mouseReleaseEvent(QMouseEvent *event)
{
    m_isPressed = false;
    QToolButton::mouseReleaseEvent(event);
}

void LineEditButton::paintEvent(QPaintEvent *event)
{
    QToolButton::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QSize size = iconSize();
    // Centres the icon: at 31 x 23 with a 10 x 10 icon the rect is (10, 6, 10, 10), since integer
    // division drops the half pixel.
    const QRect rect((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
    if (m_isPressed)
        painter.setOpacity(0.7);
    QIcon icon = m_icon;
    if (m_usesFluentIcon) {
        // Fetched again on each paint so a theme switch shows at once; the light variant uses a
        // fixed grey.
        icon = isDarkThemeNow()
                   ? fluentIcon(m_iconId, Theme::Dark)
                   : fluentIcon(m_iconId, Theme::Light, QColor(QStringLiteral("#656565")));
    }
    icon.paint(&painter, rect, Qt::AlignCenter, QIcon::Normal, QIcon::Off);
}

void LineEditButton::setAction(QAction *action)
{
    if (m_action)
        disconnect(m_action, nullptr, this, nullptr);
    m_action = action;
    syncFromAction();
    if (!action)
        return;
    // UniqueConnection keeps repeated calls with the same action from triggering it twice per
    // click.
    connect(this, &QAbstractButton::clicked, action, &QAction::trigger, Qt::UniqueConnection);
    connect(action, &QAction::toggled, this, &QAbstractButton::setChecked);
    connect(action, &QAction::changed, this, &LineEditButton::syncFromAction);
}

void LineEditButton::syncFromAction()
{
    if (!m_action)
        return;
    m_icon = m_action->icon();
    m_usesFluentIcon = false;
    // Clears the base icon so the base paint draws none and the action's icon is drawn only by
    // paintEvent.
    QToolButton::setIcon(QIcon());
    update();
    setToolTip(m_action->toolTip());
    setEnabled(m_action->isEnabled());
    setCheckable(m_action->isCheckable());
    setChecked(m_action->isChecked());
}

} // namespace FluentQt

#include "moc_lineeditbutton.cpp"
