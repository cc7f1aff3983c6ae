#include "fluentqt/widgets/fluentlabelbase.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/labelcontextmenu.h"
#include "fluentqt/widgets/painttheme.h"

#include <QContextMenuEvent>

namespace FluentQt {

FluentLabelBase::FluentLabelBase(QWidget *parent)
    : QLabel(parent)
{
    setTypography(QStringLiteral("BodyLabel"), 14, QFont::Normal);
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
    m_lightColor = QColor(32, 32, 32);
    m_darkColor = QColor(243, 243, 243);
    applyTextColor();
}

void FluentLabelBase::applyTextColor()
{
    const QColor color = isDarkThemeNow() ? m_darkColor : m_lightColor;
    QPalette p = palette();
    p.setBrush(QPalette::All, QPalette::WindowText, color);
    p.setBrush(QPalette::All, QPalette::Text, color);
    setPalette(p);
}

void FluentLabelBase::setLightColor(const QColor &color)
{
    m_lightColor = color;
    applyTextColor();
}

void FluentLabelBase::setDarkColor(const QColor &color)
{
    m_darkColor = color;
    applyTextColor();
}

void FluentLabelBase::setTextColor(const QColor &light, const QColor &dark)
{
    m_lightColor = light;
    m_darkColor = dark;
    applyTextColor();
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
