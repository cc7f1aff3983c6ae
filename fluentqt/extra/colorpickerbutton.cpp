/*
 * Keeps a colour and paints it as a rounded swatch. A click runs a modal colour dialog whose
 * colorChanged is connected to setColor, so a colour the dialog reports updates the swatch and is
 * re-emitted as the button's own colorChanged.
 */
#include "fluentqt/extra/colorpickerbutton.h"

#include "fluentqt/extra/colordialog.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/themecolor.h"
#include "fluentqt/widgets/painttheme.h"

#include <QPainter>
#include <QPointer>

namespace FluentQt {

ColorPickerButton::ColorPickerButton(const QColor &color, QWidget *parent)
    : QToolButton(parent)
    , m_color(colorOrAccent(color))
{
    setFixedSize(96, 32);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setStyleName(this, QStringLiteral("ColorPickerButton"));
    connect(this, &QToolButton::clicked, this, &ColorPickerButton::showColorDialog);
}

void ColorPickerButton::setColor(const QColor &color)
{
    const QColor value = colorOrAccent(color);
    // The early return keeps colorChanged silent when nothing changed, for example when the dialog
    // reports the colour already shown.
    if (value == m_color)
        return;
    m_color = value;
    update();
    emit colorChanged(value);
}

void ColorPickerButton::setTitle(const QString &title)
{
    m_title = title;
    setToolTip(title.isEmpty() ? QString() : tr("Choose %1").arg(title));
}

void ColorPickerButton::setAlphaEnabled(bool enabled)
{
    m_alphaEnabled = enabled;
}

void ColorPickerButton::showColorDialog()
{
    // Lives for this call only; the guard covers a window closed while the dialog runs.
    QPointer<ColorDialog> dialog =
        new ColorDialog(m_color, m_title.isEmpty() ? tr("Choose color") : m_title, window(), m_alphaEnabled);
    connect(dialog.data(), &ColorDialog::colorChanged, this, &ColorPickerButton::setColor);
    dialog->exec();
    // Deleting a null pointer does nothing, so this line is harmless when the guard has already
    // been cleared by the dialog's destruction.
    delete dialog.data();
}

void ColorPickerButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing);
    // A disabled button paints the whole swatch, border included, at 36 % opacity.
    if (!isEnabled())
        painter.setOpacity(0.36);
    painter.setPen(QPen(themedColor(QColor(214, 214, 214), QColor(80, 80, 80)), 1));
    QColor fill = m_color;
    // Without alpha the swatch is painted opaque. The stored colour keeps its own alpha.
    if (!m_alphaEnabled)
        fill.setAlpha(255);
    painter.setBrush(fill);
    // The one-pixel inset keeps the 1-pixel border inside the widget instead of clipped at its
    // edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 5, 5);
}

} // namespace FluentQt

#include "moc_colorpickerbutton.cpp"
