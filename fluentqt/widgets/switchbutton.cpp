/*
 * Pairs a SwitchIndicator with a label in a horizontal layout. The indicator holds the checked
 * state, and after each toggle the label shows the on or off text. The widget filters its own
 * mouse and hover events and passes them to the indicator, so presses, releases and hovering on
 * the widget drive the switch. Text colours are applied as custom light and dark style sheets on
 * the label. setIndicatorPosition rebuilds the layout to put the indicator before or after the
 * label.
 */
#include "fluentqt/widgets/switchbutton.h"

#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/switchindicator.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace FluentQt {

SwitchButton::SwitchButton(QWidget *parent, IndicatorPosition indicatorPosition)
    : QWidget(parent)
    , m_indicatorPosition(indicatorPosition)
    , m_onText(tr("On"))
    , m_offText(tr("Off"))
{
    m_indicator = new SwitchIndicator(this);
    // Starts with the off text to match the indicator's unchecked state.
    m_label = new QLabel(m_offText, this);
    m_hBox = new QHBoxLayout(this);
    setAttribute(Qt::WA_StyledBackground);
    // Filtering its own events lets the whole widget act as the switch; see eventFilter.
    installEventFilter(this);
    setFixedHeight(22);
    m_hBox->setContentsMargins(2, 0, 0, 0);
    m_hBox->setSpacing(12);
    setStyleName(this, QStringLiteral("SwitchButton"));
    setStyleSource(m_label, StyleSourceId::SwitchButton);
    connect(m_indicator, &SwitchIndicator::checkedChanged, this, &SwitchButton::checkedChanged);
    // Each toggle, whether from setChecked, toggle or a click, rewrites the label and resizes the
    // widget.
    connect(m_indicator, &QAbstractButton::toggled, this, &SwitchButton::refreshLabel);
    setIndicatorPosition(indicatorPosition);
}

bool SwitchButton::isChecked() const
{
    return m_indicator->isChecked();
}

QString SwitchButton::text() const
{
    return m_label->text();
}

int SwitchButton::spacing() const
{
    return m_hBox->spacing();
}

void SwitchButton::setChecked(bool checked)
{
    // Setting the current value again emits no toggled signal, so the label and size stay as they
    // are.
    m_indicator->setChecked(checked);
}

void SwitchButton::toggle()
{
    m_indicator->setChecked(!m_indicator->isChecked());
}

void SwitchButton::toggleChecked()
{
    toggle();
}

void SwitchButton::refreshLabel()
{
    m_label->setText(isChecked() ? m_onText : m_offText);
    adjustSize();
}

void SwitchButton::setText(const QString &text)
{
    // The on or off text replaces this at the next toggle.
    m_label->setText(text);
    adjustSize();
}

void SwitchButton::setOnText(const QString &text)
{
    m_onText = text;
    refreshLabel();
}

void SwitchButton::setOffText(const QString &text)
{
    m_offText = text;
    refreshLabel();
}

void SwitchButton::setSpacing(int spacing)
{
    m_hBox->setSpacing(spacing);
    update();
}

void SwitchButton::setLightTextColor(const QColor &color)
{
    setTextColor(color, m_darkTextColor);
}

void SwitchButton::setDarkTextColor(const QColor &color)
{
    setTextColor(m_lightTextColor, color);
}

void SwitchButton::setTextColor(const QColor &light, const QColor &dark)
{
    m_lightTextColor = light;
    m_darkTextColor = dark;
    // The same rule is filled with each theme's colour in #AARRGGBB form, which keeps alpha.
    // Example: opaque red gives QLabel{color:#ffff0000;}.
    const QString rule = QStringLiteral("QLabel{color:%1;}");
    setCustomStyleSheet(m_label, rule.arg(light.name(QColor::HexArgb)), rule.arg(dark.name(QColor::HexArgb)));
}

void SwitchButton::setCheckedIndicatorColor(const QColor &light, const QColor &dark)
{
    m_indicator->setCheckedColor(light, dark);
}

void SwitchButton::setIndicatorPosition(IndicatorPosition pos)
{
    m_indicatorPosition = pos;
    // Deleting the taken items removes only layout entries. The indicator and label remain
    // children and are added again below.
    while (m_hBox->count() > 0)
        delete m_hBox->takeAt(0);
    if (pos == Left) {
        m_hBox->addWidget(m_indicator);
        m_hBox->addWidget(m_label);
        m_hBox->setAlignment(Qt::AlignLeft);
    } else {
        // With the indicator on the right, both parts are right-aligned so the pair sits at the
        // widget's right edge.
        m_hBox->addWidget(m_label, 0, Qt::AlignRight);
        m_hBox->addWidget(m_indicator, 0, Qt::AlignRight);
        m_hBox->setAlignment(Qt::AlignRight);
    }
    update();
}

void SwitchButton::setIndicatorPos(IndicatorPosition pos)
{
    setIndicatorPosition(pos);
}

bool SwitchButton::eventFilter(QObject *watched, QEvent *event)
{
    // A disabled widget ignores these events. The base filter's result is returned, so each event
    // still reaches the widget.
    if (watched == this && isEnabled()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            m_indicator->setDown(true);
            break;
        case QEvent::MouseButtonRelease:
            m_indicator->setDown(false);
            // Toggling the indicator emits toggled, which refreshes the label.
            m_indicator->toggleIndicator();
            break;
        case QEvent::Enter:
        case QEvent::Leave:
            m_indicator->setHover(event->type() == QEvent::Enter);
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace FluentQt

#include "moc_switchbutton.cpp"
