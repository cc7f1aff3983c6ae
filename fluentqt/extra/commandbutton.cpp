/*
 * Sizes and paints a command bar button and ties it to a QAction. setAction connects both ways: a
 * click triggers the action, toggling the action checks the button, and each change of the action
 * calls refreshFromAction. refreshFromAction copies the icon, text, tool tip, enabled, checkable
 * and checked state, then asks for a new layout and repaint. sizeHint and paintEvent use the same
 * layout for each tool button style, so a constant changed in one must match the other.
 */
#include "fluentqt/extra/commandbutton.h"

#include "fluentqt/extra/commandtooltipfilter.h"
#include "fluentqt/widgets/painttheme.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionToolButton>

namespace FluentQt {

CommandButton::CommandButton(QWidget *parent)
    : TransparentToggleToolButton(parent)
{
    setUpToolButton(QStringLiteral("CommandButton"));
    setCheckable(false);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIconSize(QSize(16, 16));
    // The filter waits 700 ms and shows a tip only when isIconOnly is true, so a button that
    // paints its text gets no tip.
    installEventFilter(new CommandToolTipFilter(this, 700, ToolTipPosition::Top));
}

CommandButton::~CommandButton()
{
    // m_action is a QPointer, so an action that was already deleted reads as null here and is
    // skipped.
    if (m_action)
        disconnect(m_action, nullptr, this, nullptr);
}

bool CommandButton::isIconOnly() const
{
    // FollowStyle counts as icon-only, so sizeHint and paintEvent never lay out text for it even
    // when text is set.
    return text().isEmpty() || toolButtonStyle() == Qt::ToolButtonIconOnly
        || toolButtonStyle() == Qt::ToolButtonFollowStyle;
}

void CommandButton::setTight(bool tight)
{
    if (tight == m_tight)
        return;
    m_tight = tight;
    updateGeometry();
    update();
}

void CommandButton::setAction(QAction *action)
{
    if (action == m_action)
        return;
    // Both directions are cut: the old action's signals into this button, and this button's
    // clicked into the old trigger. Without this, one click would fire both the old and the new
    // action.
    if (m_action) {
        disconnect(m_action, nullptr, this, nullptr);
        disconnect(this, nullptr, m_action, nullptr);
    }
    m_action = action;
    if (action) {
        connect(this, &QAbstractButton::clicked, action, &QAction::trigger);
        connect(action, &QAction::toggled, this, &QAbstractButton::setChecked);
        connect(action, &QAction::changed, this, &CommandButton::refreshFromAction);
    }
    // Also runs for a null action, which resets the button to empty, enabled and unchecked.
    refreshFromAction();
}

void CommandButton::refreshFromAction()
{
    if (m_action) {
        setIcon(m_action->icon());
        setText(m_action->text());
        setToolTip(m_action->toolTip());
        setEnabled(m_action->isEnabled());
        // Checkable is set before checked, because setChecked has no effect on a button that is
        // not checkable.
        setCheckable(m_action->isCheckable());
        setChecked(m_action->isChecked());
    } else {
        setIcon(QIcon());
        setText(QString());
        setToolTip(QString());
        setEnabled(true);
        setChecked(false);
        setCheckable(false);
    }
    updateGeometry();
    update();
}

QSize CommandButton::sizeHint() const
{
    // Icon-only buttons are 48 px wide, or 36 px when tight, and always 34 px high. With text, the
    // width is the text advance plus padding. For text 40 px wide this gives 87×34 beside the
    // icon, 72×50 under it and 72×34 for text alone.
    if (isIconOnly())
        return QSize(m_tight ? 36 : 48, 34);
    const int t = fontMetrics().horizontalAdvance(text());
    switch (toolButtonStyle()) {
    case Qt::ToolButtonTextBesideIcon:
        return QSize(t + 47, 34);
    case Qt::ToolButtonTextUnderIcon:
        return QSize(t + 32, 50);
    default:
        return QSize(t + 32, 34);
    }
}

void CommandButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // Icon and text are cleared so the style draws only the frame and background; both are painted
    // by hand below.
    option.icon = QIcon();
    option.text.clear();
    style()->drawComplexControl(QStyle::CC_ToolButton, &option, &painter, this);

    const bool dark = isDarkThemeNow();
    // The pen is white when exactly one of dark theme and checked holds, that is dark and
    // unchecked or light and checked; otherwise it is black.
    painter.setPen(dark != isChecked() ? Qt::white : Qt::black);
    // The opacity applies to both icon and text: 0.43 when disabled, 0.63 when pressed; disabled
    // wins over pressed.
    if (!isEnabled())
        painter.setOpacity(0.43);
    else if (isDown())
        painter.setOpacity(0.63);

    const int w = width();
    const int h = height();
    const int iw = iconSize().width();
    const int ih = iconSize().height();
    // The icon always paints in Normal/Off mode; the disabled and pressed looks come only from the
    // opacity above.
    const auto paintIcon = [&](const QRect &r) { icon().paint(&painter, r, Qt::AlignCenter, QIcon::Normal, QIcon::Off); };
    if (isIconOnly()) {
        paintIcon(QRect((w - iw) / 2, (h - ih) / 2, iw, ih));
        return;
    }
    switch (toolButtonStyle()) {
    case Qt::ToolButtonTextBesideIcon:
        // The icon sits at x 11 and the text is centred in the area from x 26; sizeHint adds 47 px
        // for this layout.
        paintIcon(QRect(11, (h - ih) / 2, iw, ih));
        painter.drawText(QRect(26, 0, w - 26, h), Qt::AlignCenter, text());
        break;
    case Qt::ToolButtonTextUnderIcon:
        // The icon sits 9 px from the top and the text starts ih + 13 px down, which is 29 px for
        // a 16 px icon, inside the 50 px height from sizeHint.
        paintIcon(QRect((w - iw) / 2, 9, iw, ih));
        painter.drawText(QRect(0, ih + 13, w, h - ih - 13), Qt::AlignHCenter | Qt::AlignTop, text());
        break;
    default:
        painter.drawText(rect(), Qt::AlignCenter, text());
        break;
    }
}

} // namespace FluentQt

#include "moc_commandbutton.cpp"
