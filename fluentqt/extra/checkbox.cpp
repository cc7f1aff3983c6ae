/*
 * Paints a QCheckBox with a rounded 18 px indicator, a check or partial mark icon and the label
 * text, all picked per light or dark theme. The mouse press, release, enter and leave handlers
 * keep two flags, pressed and hover, and request a repaint. interactionState combines these flags
 * with the enabled and check state into one of eight states. fillColor and borderColor switch on
 * that state. Text colour setters also rebuild a per-theme style sheet, while checked-colour
 * setters only repaint.
 */
#include "fluentqt/extra/checkbox.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/themecolor.h"
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/painttheme.h"

#include <QIcon>
#include <QPainter>

namespace FluentQt {

namespace {

// interactionState returns these values as ints and the colour switches compare them back, so the
// order fixes the 0..7 numbering and must not change.
enum State { Normal, Hover, Pressed, Checked, CheckedHover, CheckedPressed, Disabled, CheckedDisabled };

} // namespace

CheckBox::CheckBox(QWidget *parent)
    : QCheckBox(parent)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setStyleName(this, QStringLiteral("CheckBox"));
}

CheckBox::CheckBox(const QString &text, QWidget *parent)
    : CheckBox(parent)
{
    setText(text);
}

int CheckBox::interactionState() const
{
    // A partially checked box counts as checked, so tristate boxes use the checked colours too.
    const bool checked = checkState() != Qt::Unchecked;
    // Disabled wins over everything; after that, pressed wins over hover. For example, an enabled,
    // checked box that is both hovered and pressed gives CheckedPressed (5).
    if (!isEnabled())
        return checked ? CheckedDisabled : Disabled;
    if (checked)
        return m_isPressed ? CheckedPressed : m_isHover ? CheckedHover : Checked;
    return m_isPressed ? Pressed : m_isHover ? Hover : Normal;
}

QColor CheckBox::fillColor() const
{
    const bool dark = isDarkThemeNow();
    const Theme theme = dark ? Theme::Dark : Theme::Light;
    const QColor checked = dark ? m_darkCheckedColor : m_lightCheckedColor;
    const QColor accent = ThemeManager::instance()->accentColor();
    switch (interactionState()) {
    case Normal:
        return dark ? QColor(0, 0, 0, 26) : QColor(0, 0, 0, 6);
    case Hover:
        return dark ? QColor(255, 255, 255, 11) : QColor(0, 0, 0, 13);
    case Pressed:
        return dark ? QColor(255, 255, 255, 18) : QColor(0, 0, 0, 31);
    case Checked:
        // The user colour goes to validColorOr along with the accent; the checked-colour members
        // start as default QColor values, which Qt treats as invalid.
        return validColorOr(checked, accent);
    case CheckedHover:
        return validColorOr(checked, themeColorShade(accent, dark ? AccentShade::Dark1 : AccentShade::Light1, theme));
    case CheckedPressed:
        return validColorOr(checked, themeColorShade(accent, dark ? AccentShade::Dark2 : AccentShade::Light2, theme));
    case Disabled:
        // An unchecked disabled box has no fill at all, so only its border from borderColor shows.
        return QColor(0, 0, 0, 0);
    case CheckedDisabled:
        return dark ? QColor(255, 255, 255, 41) : QColor(0, 0, 0, 56);
    // Not reached for the eight enum values; it only guards against an out-of-range state.
    default:
        return QColor(Qt::transparent);
    }
}

QColor CheckBox::borderColor() const
{
    const bool dark = isDarkThemeNow();
    switch (interactionState()) {
    case Normal:
    case Hover:
        if (dark)
            return QColor(255, 255, 255, 141);
        // In the light theme, hover only darkens the border (alpha 122 to 143); in the dark theme
        // both states share one border.
        return interactionState() == Normal ? QColor(0, 0, 0, 122) : QColor(0, 0, 0, 143);
    case Pressed:
        return dark ? QColor(255, 255, 255, 40) : QColor(0, 0, 0, 69);
    case Checked:
    case CheckedHover:
    case CheckedPressed:
        // Checked borders reuse the fill colour, so the checked box reads as one solid shape.
        return fillColor();
    case Disabled:
        return dark ? QColor(255, 255, 255, 41) : QColor(0, 0, 0, 56);
    case CheckedDisabled:
        return QColor(0, 0, 0, 0);
    default:
        return QColor(Qt::transparent);
    }
}

QRect CheckBox::indicatorRect() const
{
    // The box is centred vertically with integer division. With a height of 22, y = (22-18)/2 = 2;
    // with a height of 23, y is also 2, so the extra pixel goes below the box.
    return QRect(1, (height() - 18) / 2, 18, 18);
}

void CheckBox::setLightTextColor(const QColor &color)
{
    m_lightTextColor = color;
    applyTextColorSheets();
}

void CheckBox::setDarkTextColor(const QColor &color)
{
    m_darkTextColor = color;
    applyTextColorSheets();
}

void CheckBox::setTextColor(const QColor &light, const QColor &dark)
{
    m_lightTextColor = light;
    m_darkTextColor = dark;
    applyTextColorSheets();
}

void CheckBox::applyTextColorSheets()
{
    // The selector uses the same "CheckBox" value the constructor gives setStyleName; HexArgb
    // keeps the alpha channel in the generated colour.
    const QString rule = QStringLiteral("QCheckBox[fqw=\"CheckBox\"]{color:%1;}");
    // One rule is built per theme, light first and dark second, so both variants change together
    // whenever either colour changes.
    setCustomStyleSheet(this, rule.arg(m_lightTextColor.name(QColor::HexArgb)),
                        rule.arg(m_darkTextColor.name(QColor::HexArgb)));
    update();
}

void CheckBox::setLightCheckedColor(const QColor &color)
{
    m_lightCheckedColor = color;
    update();
}

void CheckBox::setDarkCheckedColor(const QColor &color)
{
    m_darkCheckedColor = color;
    update();
}

void CheckBox::setCheckedColor(const QColor &light, const QColor &dark)
{
    m_lightCheckedColor = light;
    m_darkCheckedColor = dark;
    update();
}

void CheckBox::mousePressEvent(QMouseEvent *event)
{
    // The flag is set before the base handler runs, so any slot reacting to the press already sees
    // isPressed() as true.
    m_isPressed = true;
    QCheckBox::mousePressEvent(event);
    update();
}

void CheckBox::mouseReleaseEvent(QMouseEvent *event)
{
    // The flag is cleared before the base handler, which may toggle the check state, so the
    // repaint shows the new checked or unchecked state without the pressed shade.
    m_isPressed = false;
    QCheckBox::mouseReleaseEvent(event);
    update();
}

void CheckBox::enterEvent(QEnterEvent *event)
{
    m_isHover = true;
    QCheckBox::enterEvent(event);
    update();
}

void CheckBox::leaveEvent(QEvent *event)
{
    m_isHover = false;
    QCheckBox::leaveEvent(event);
    update();
}

void CheckBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    const QRect box = indicatorRect();
    painter.setPen(borderColor());
    painter.setBrush(fillColor());
    painter.drawRoundedRect(box, 4.5, 4.5);

    const bool dark = isDarkThemeNow();
    // The reduced opacity only dims the check mark; it is reset to 1 before the text, which gets
    // its own disabled alpha further down.
    if (!isEnabled())
        painter.setOpacity(0.8);
    if (checkState() != Qt::Unchecked) {
        // Qt::Checked draws the full mark and PartiallyChecked draws the partial one; both icons
        // are fitted into the indicator box.
        const QString mark = checkState() == Qt::Checked ? QStringLiteral("Accept") : QStringLiteral("PartialAccept");
        const QIcon icon(QStringLiteral(":/fluentqt/images/check_box/%1_%2.svg")
                             .arg(mark, dark ? QStringLiteral("black") : QStringLiteral("white")));
        icon.paint(&painter, box, Qt::AlignCenter, QIcon::Normal, QIcon::Off);
    }
    painter.setOpacity(1);

    QColor text = dark ? m_darkTextColor : m_lightTextColor;
    if (!isEnabled())
        text.setAlphaF(dark ? 0.3628 : 0.36);
    painter.setPen(text);
    painter.setFont(font());
    // Text starts at x = 28, about 9 px right of the box, which ends at x = 19. qMax keeps the
    // width from going negative when the widget is narrower than 28 px.
    painter.drawText(QRect(28, 0, qMax(0, width() - 28), height()), Qt::AlignLeft | Qt::AlignVCenter, this->text());
}

} // namespace FluentQt

#include "moc_checkbox.cpp"
