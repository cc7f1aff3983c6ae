/*
 * Declares a setting card that chooses between a default and a custom colour. It exposes the
 * effective colour, both colours and the choice as notifying properties, and its child widgets
 * through getters.
 */
#pragma once

#include "fluentqt/extra/expandgroupsettingcard.h"

#include <QColor>

class QLabel;

namespace FluentQt {

class ColorPickerButton;
class RadioButton;

// An expandable card choosing between a default colour and a custom one picked in the colour dialog.
class CustomColorSettingCard : public ExpandGroupSettingCard
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QColor defaultColor READ defaultColor WRITE setDefaultColor NOTIFY defaultColorChanged)
    Q_PROPERTY(QColor customColor READ customColor WRITE setCustomColor NOTIFY customColorChanged)
    Q_PROPERTY(bool customColorEnabled READ isCustomColorEnabled WRITE setCustomColorEnabled NOTIFY
                   customColorEnabledChanged)
    Q_PROPERTY(bool alphaEnabled READ isAlphaEnabled WRITE setAlphaEnabled)

public:
    // defaultColor also seeds the custom colour; enableAlpha is passed on to the colour picker.
    CustomColorSettingCard(const QColor &defaultColor, FluentIcon icon, const QString &title,
                           const QString &content = QString(), QWidget *parent = nullptr, bool enableAlpha = false);

    // Returns the custom colour when customColorEnabled is true, and the default otherwise.
    QColor color() const;
    QColor defaultColor() const { return m_defaultColor; }
    QColor customColor() const { return m_customColor; }
    bool isCustomColorEnabled() const { return m_customColorEnabled; }
    bool isAlphaEnabled() const;

    // The child widgets can be restyled, but refreshWidgets overwrites their checked state, colour
    // and enabled state from the card's fields.
    QLabel *choiceLabel() const { return m_choiceLabel; }
    RadioButton *defaultRadioButton() const { return m_defaultRadioButton; }
    RadioButton *customRadioButton() const { return m_customRadioButton; }
    ColorPickerButton *colorPickerButton() const { return m_colorPickerButton; }

signals:
    // Emitted only when the effective colour changes, not on every setter call.
    void colorChanged(const QColor &color);
    void defaultColorChanged(const QColor &color);
    void customColorChanged(const QColor &color);
    void customColorEnabledChanged(bool enabled);

public slots:
    // Selects custom with this colour if it differs from the default; otherwise switches back to
    // the default.
    void setColor(const QColor &color);
    void setDefaultColor(const QColor &color);
    void setCustomColor(const QColor &color);
    void setCustomColorEnabled(bool enabled);
    // Forwards to the picker; isAlphaEnabled reads the value back from it, and the card stores
    // nothing.
    void setAlphaEnabled(bool enabled);

private:
    void refreshWidgets();

    QColor m_defaultColor;
    // Kept while the default is active, so switching back to custom restores it.
    QColor m_customColor;
    bool m_customColorEnabled = false;
    QLabel *m_choiceLabel = nullptr;
    RadioButton *m_defaultRadioButton = nullptr;
    RadioButton *m_customRadioButton = nullptr;
    ColorPickerButton *m_colorPickerButton = nullptr;
};

} // namespace FluentQt
