/*
 * Builds the colour setting card. A picker button, titled like the card and with the requested
 * alpha setting, is placed right-aligned in the card's trailing layout.
 */
#include "fluentqt/extra/colorsettingcard.h"

#include "fluentqt/extra/colorpickerbutton.h"
#include "fluentqt/foundation/stylesheet.h"

#include <QHBoxLayout>

namespace FluentQt {

ColorSettingCard::ColorSettingCard(const QColor &color, FluentIcon icon, const QString &title, const QString &content,
                                   QWidget *parent, bool enableAlpha)
    : SettingCard(icon, title, content, parent)
{
    m_colorPicker = new ColorPickerButton(color, this);
    m_colorPicker->setTitle(title);
    m_colorPicker->setAlphaEnabled(enableAlpha);
    trailingLayout()->addWidget(m_colorPicker, 0, Qt::AlignRight);
    // Signal-to-signal relay: the card re-emits each colour the button reports without filtering,
    // so repeated colours are already held back by the button's setColor.
    connect(m_colorPicker, &ColorPickerButton::colorChanged, this, &ColorSettingCard::colorChanged);
    setStyleName(this, QStringLiteral("ColorSettingCard"));
}

void ColorSettingCard::setColor(const QColor &color)
{
    if (m_colorPicker)
        m_colorPicker->setColor(color);
}

} // namespace FluentQt

#include "moc_colorsettingcard.cpp"
