#pragma once

#include "fluentqt/extra/settingcard.h"

#include <QColor>

namespace FluentQt {

class ColorPickerButton;

// A setting card with a colour swatch that opens the colour dialog.
class ColorSettingCard : public SettingCard
{
    Q_OBJECT

public:
    ColorSettingCard(const QColor &color, FluentIcon icon, const QString &title, const QString &content = QString(),
                     QWidget *parent = nullptr, bool enableAlpha = false);

    ColorPickerButton *colorPicker() const { return m_colorPicker; }

signals:
    void colorChanged(const QColor &color);

public slots:
    void setColor(const QColor &color);

private:
    ColorPickerButton *m_colorPicker = nullptr;
};

} // namespace FluentQt
