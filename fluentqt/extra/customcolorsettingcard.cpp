/*
 * Builds an expandable setting card whose effective colour is either a default or a custom colour.
 * The state is held in m_defaultColor, m_customColor and m_customColorEnabled. A colour setter
 * updates these fields and calls refreshWidgets, which pushes the state into the choice label,
 * radio buttons and colour picker with their signals blocked. It then emits its own change signal,
 * and colorChanged only if color() actually changed. The widgets feed back through the radio
 * clicks and the picker's colorChanged, which call the same setters.
 */
#include "fluentqt/extra/customcolorsettingcard.h"

#include "fluentqt/extra/colorpickerbutton.h"
#include "fluentqt/extra/radiobutton.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/themecolor.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace FluentQt {

CustomColorSettingCard::CustomColorSettingCard(const QColor &defaultColor, FluentIcon icon, const QString &title,
                                               const QString &content, QWidget *parent, bool enableAlpha)
    : ExpandGroupSettingCard(icon, title, content, parent)
    , m_defaultColor(colorOrAccent(defaultColor))
    , m_customColor(m_defaultColor)
{
    m_choiceLabel = new QLabel(this);
    m_choiceLabel->setObjectName(QStringLiteral("SettingCardChoice"));
    addWidget(m_choiceLabel);

    // radioWidget and customWidget are created without a parent and handed to addGroupWidget
    // below.
    auto *radioWidget = new QWidget;
    auto *radioLayout = new QVBoxLayout(radioWidget);
    radioLayout->setContentsMargins(48, 18, 0, 18);
    radioLayout->setSpacing(19);
    m_defaultRadioButton = new RadioButton(tr("Default color"), radioWidget);
    m_customRadioButton = new RadioButton(tr("Custom color"), radioWidget);
    // The button group keeps the two radio buttons exclusive.
    auto *group = new QButtonGroup(radioWidget);
    group->addButton(m_defaultRadioButton);
    group->addButton(m_customRadioButton);
    radioLayout->addWidget(m_defaultRadioButton);
    radioLayout->addWidget(m_customRadioButton);

    auto *customWidget = new QWidget;
    auto *customLayout = new QHBoxLayout(customWidget);
    customLayout->setContentsMargins(48, 12, 48, 12);
    auto *customLabel = new QLabel(tr("Custom color"), customWidget);
    customLabel->setObjectName(QStringLiteral("titleLabel"));
    m_colorPickerButton = new ColorPickerButton(m_customColor, customWidget);
    m_colorPickerButton->setObjectName(QStringLiteral("chooseColorButton"));
    m_colorPickerButton->setTitle(tr("Custom color"));
    m_colorPickerButton->setAlphaEnabled(enableAlpha);
    customLayout->addWidget(customLabel, 0, Qt::AlignLeft);
    customLayout->addStretch(1);
    customLayout->addWidget(m_colorPickerButton, 0, Qt::AlignRight);

    addGroupWidget(radioWidget);
    addGroupWidget(customWidget);

    connect(m_defaultRadioButton, &QAbstractButton::clicked, this, [this] { setCustomColorEnabled(false); });
    connect(m_customRadioButton, &QAbstractButton::clicked, this, [this] { setCustomColorEnabled(true); });
    // A colour picked in the dialog becomes the custom colour; it does not switch the card to
    // custom by itself.
    connect(m_colorPickerButton, &ColorPickerButton::colorChanged, this, &CustomColorSettingCard::setCustomColor);

    setStyleName(this, QStringLiteral("CustomColorSettingCard"));
    // Syncs the widgets with the starting state: default chosen and picker disabled.
    refreshWidgets();
}

QColor CustomColorSettingCard::color() const
{
    return m_customColorEnabled ? m_customColor : m_defaultColor;
}

bool CustomColorSettingCard::isAlphaEnabled() const
{
    return m_colorPickerButton && m_colorPickerButton->isAlphaEnabled();
}

// Blocking stops the picker's setColor from re-entering setCustomColor, and keeps the radio
// toggles from reaching other listeners.
void CustomColorSettingCard::refreshWidgets()
{
    if (m_choiceLabel) {
        m_choiceLabel->setText(m_customColorEnabled ? tr("Custom color") : tr("Default color"));
        m_choiceLabel->adjustSize();
    }
    if (m_defaultRadioButton) {
        const QSignalBlocker blocker(m_defaultRadioButton);
        m_defaultRadioButton->setChecked(!m_customColorEnabled);
    }
    if (m_customRadioButton) {
        const QSignalBlocker blocker(m_customRadioButton);
        m_customRadioButton->setChecked(m_customColorEnabled);
    }
    if (m_colorPickerButton) {
        const QSignalBlocker blocker(m_colorPickerButton);
        m_colorPickerButton->setColor(m_customColor);
        m_colorPickerButton->setEnabled(m_customColorEnabled);
    }
}

void CustomColorSettingCard::setDefaultColor(const QColor &color)
{
    // Each argument passes through colorOrAccent first, so the comparison and the stored value use
    // the mapped colour.
    const QColor value = colorOrAccent(color);
    if (value == m_defaultColor)
        return;
    const QColor before = this->color();
    m_defaultColor = value;
    // The custom colour follows the new default only when it is invalid; otherwise it is kept.
    if (!m_customColor.isValid())
        m_customColor = value;
    refreshWidgets();
    emit defaultColorChanged(m_defaultColor);
    // With custom off, a new default changes color(), so colorChanged is emitted. With custom on,
    // color() stays the custom colour and only defaultColorChanged is emitted.
    if (this->color() != before)
        emit colorChanged(this->color());
}

void CustomColorSettingCard::setCustomColor(const QColor &color)
{
    const QColor value = colorOrAccent(color);
    if (value == m_customColor)
        return;
    const QColor before = this->color();
    m_customColor = value;
    refreshWidgets();
    emit customColorChanged(m_customColor);
    // With custom off, color() is the default, so only customColorChanged fires.
    if (m_customColorEnabled && this->color() != before)
        emit colorChanged(this->color());
}

void CustomColorSettingCard::setCustomColorEnabled(bool enabled)
{
    // An unchanged value still refreshes the widgets, so a click re-syncs them with the state.
    if (enabled == m_customColorEnabled) {
        refreshWidgets();
        return;
    }
    const QColor before = color();
    m_customColorEnabled = enabled;
    refreshWidgets();
    emit customColorEnabledChanged(enabled);
    if (color() != before)
        emit colorChanged(color());
}

void CustomColorSettingCard::setColor(const QColor &color)
{
    const QColor value = colorOrAccent(color);
    // A colour equal to the default selects the default instead of storing a custom copy, and
    // m_customColor is left as it was.
    if (value != m_defaultColor) {
        // The custom colour is stored before custom is enabled, so colorChanged fires once. If
        // custom was off, setCustomColor does not emit it and setCustomColorEnabled does. If
        // custom was on, setCustomColor emits it and the enable call changes nothing.
        setCustomColor(value);
        setCustomColorEnabled(true);
    } else {
        setCustomColorEnabled(false);
    }
}

void CustomColorSettingCard::setAlphaEnabled(bool enabled)
{
    if (m_colorPickerButton)
        m_colorPickerButton->setAlphaEnabled(enabled);
}

} // namespace FluentQt

#include "moc_customcolorsettingcard.cpp"
