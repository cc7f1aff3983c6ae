/*
 * Implements the theme-aware label that the typography classes build on: colours, elision with its
 * tool tip, font toggles and a context menu. Text colour lives in two places that must agree: the
 * palette, which applyTextColor rewrites on every theme change, and a per-label style sheet, which
 * is written only once custom colours are set. Elision is worked out on demand from the font
 * metrics and the contents width, and paintEvent and resizeEvent keep the elided tool tip in step
 * with it. setTypography sets the font and puts both colours back to the defaults.
 */
#include "fluentqt/widgets/fluentlabelbase.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/labelcontextmenu.h"
#include "fluentqt/widgets/painttheme.h"

#include <QContextMenuEvent>
#include <QPainter>
#include <QStyle>

namespace FluentQt {

FluentLabelBase::FluentLabelBase(QWidget *parent)
    : QLabel(parent)
{
    // Default body typography, so a plain FluentLabelBase already has a font and colours before
    // any subclass changes them.
    setTypography(QStringLiteral("BodyLabel"), 14, QFont::Normal);
    // Re-applies the palette colour each time the effective theme changes; with this as the
    // context object, the connection ends when the label is destroyed.
    connect(ThemeManager::instance(), &ThemeManager::effectiveThemeChanged, this, &FluentLabelBase::applyTextColor);
}

FluentLabelBase::FluentLabelBase(const QString &text, QWidget *parent)
    : FluentLabelBase(parent)
{
    setText(text);
}

void FluentLabelBase::setTypography(const QString &styleName, int pixelSize, int weight)
{
    QFont f = font();
    f.setPixelSize(pixelSize);
    f.setWeight(QFont::Weight(weight));
    setFont(f);
    setStyleName(this, styleName);
    // Overwrites any colours chosen earlier with the default near-black and near-white.
    m_lightColor = QColor(32, 32, 32);
    m_darkColor = QColor(243, 243, 243);
    applyTextColor();
}

void FluentLabelBase::applyTextColor()
{
    // Picks the colour for the theme in effect now. WindowText and Text are set for every colour
    // group, so the active, inactive and disabled states all share it.
    const QColor color = isDarkThemeNow() ? m_darkColor : m_lightColor;
    QPalette p = palette();
    p.setBrush(QPalette::All, QPalette::WindowText, color);
    p.setBrush(QPalette::All, QPalette::Text, color);
    setPalette(p);
}

void FluentLabelBase::applyCustomColorSheet()
{
    // Same selector as the template's rule, so this later rule wins; its :disabled rule still does.
    const QString rule = QStringLiteral("QLabel[fqw=\"%1\"] { color: %2; }").arg(property("fqw").toString());
    // Writes a colour as a CSS rgba() value with alpha as a 0 to 1 fraction to four decimals; for
    // example, alpha 128 gives 0.5020.
    const auto css = [](const QColor &color) {
        return QStringLiteral("rgba(%1, %2, %3, %4)")
            .arg(color.red())
            .arg(color.green())
            .arg(color.blue())
            .arg(color.alphaF(), 0, 'f', 4);
    };
    // The light and dark rules are passed together; applyTextColor then updates the palette as
    // well, so both paths show the same colour.
    setCustomStyleSheet(this, rule.arg(css(m_lightColor)), rule.arg(css(m_darkColor)));
    applyTextColor();
}

void FluentLabelBase::setLightColor(const QColor &color)
{
    m_lightColor = color;
    applyCustomColorSheet();
}

void FluentLabelBase::setDarkColor(const QColor &color)
{
    m_darkColor = color;
    applyCustomColorSheet();
}

void FluentLabelBase::setTextColor(const QColor &light, const QColor &dark)
{
    m_lightColor = light;
    m_darkColor = dark;
    applyCustomColorSheet();
}

void FluentLabelBase::setElideMode(Qt::TextElideMode mode)
{
    // An unchanged mode returns at once and spares a relayout.
    if (mode == m_elideMode)
        return;
    m_elideMode = mode;
    // minimumSizeHint depends on the mode, so the layout must ask for it again.
    updateGeometry();
    syncElidedToolTip();
    update();
}

int FluentLabelBase::textWidth() const
{
    // Width left for the text: margin() on both sides plus a positive indent counted once. For
    // example, a 100 px contents width with margin 2 and indent 4 gives 92, and the result never
    // goes below 0.
    const int margin = 2 * this->margin() + (indent() > 0 ? indent() : 0);
    return qMax(0, contentsRect().width() - margin);
}

bool FluentLabelBase::isElided() const
{
    // Wrapped text and rich text are never elided, because elidedText works on a single plain
    // line.
    if (m_elideMode == Qt::ElideNone || wordWrap() || textFormat() == Qt::RichText)
        return false;
    // Elided exactly when the full single-line advance is wider than textWidth.
    return fontMetrics().horizontalAdvance(text()) > textWidth();
}

QString FluentLabelBase::displayedText() const
{
    // Uses the same elision call as paintEvent, so the result matches what is on screen.
    return isElided() ? fontMetrics().elidedText(text(), m_elideMode, textWidth()) : text();
}

QSize FluentLabelBase::minimumSizeHint() const
{
    QSize size = QLabel::minimumSizeHint();
    // Without elision, the QLabel hint stands.
    if (m_elideMode == Qt::ElideNone || wordWrap())
        return size;
    // Room for a character and the ellipsis; the layout gives it whatever more there is.
    const QMargins margins = contentsMargins();
    // Only ever lowers the width: a 300 px hint drops to the width of the two glyphs plus margins,
    // while a hint that is already narrower stays as it is.
    const int least = fontMetrics().horizontalAdvance(QStringLiteral("名…")) + margins.left() + margins.right()
        + 2 * margin();
    size.setWidth(qMin(size.width(), least));
    return size;
}

void FluentLabelBase::syncElidedToolTip()
{
    m_elidedToolTip.sync(this, text(), isElided());
}

void FluentLabelBase::paintEvent(QPaintEvent *event)
{
    // The text may have changed since the last resize.
    syncElidedToolTip();
    // Unelided text keeps every QLabel feature, so only the elided case is painted here.
    if (!isElided()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    // Takes the margin off every side and the indent off the left, which matches what textWidth
    // subtracts.
    QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    if (indent() > 0)
        area.adjust(indent(), 0, 0, 0);
    // Mirrors the alignment for right-to-left layouts before drawing.
    const int align = QStyle::visualAlignment(layoutDirection(), alignment());
    // Draws in the foreground role's palette colour set by applyTextColor; isEnabled lets the
    // style draw disabled text.
    style()->drawItemText(&painter, area, align, palette(), isEnabled(),
                          fontMetrics().elidedText(text(), m_elideMode, textWidth()), foregroundRole());
}

void FluentLabelBase::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    // A change of width can start or end elision, so the tool tip is synced after the base resize.
    syncElidedToolTip();
}

void FluentLabelBase::setPixelFontSize(int size)
{
    QFont f = font();
    f.setPixelSize(size);
    setFont(f);
}

void FluentLabelBase::setStrikeOut(bool strikeOut)
{
    QFont f = font();
    f.setStrikeOut(strikeOut);
    setFont(f);
}

void FluentLabelBase::setUnderline(bool underline)
{
    QFont f = font();
    f.setUnderline(underline);
    setFont(f);
}

void FluentLabelBase::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu is a child of the label and deletes itself on close; nothing here keeps it.
    auto *menu = new LabelContextMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->exec(event->globalPos(), true, MenuAnimationType::FadeInDropDown);
}

} // namespace FluentQt

#include "moc_fluentlabelbase.cpp"
