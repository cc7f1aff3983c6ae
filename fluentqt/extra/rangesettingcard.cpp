/*
 * Builds a setting card whose trailing row holds a value label followed by a horizontal slider,
 * and the slider alone holds the value. Each slider change updates the label and is passed on as
 * the card's valueChanged. setValue and setRange write into the slider and then make sure the
 * label matches it.
 */
#include "fluentqt/extra/rangesettingcard.h"

#include "fluentqt/extra/slider.h"
#include "fluentqt/foundation/stylesheet.h"

#include <QHBoxLayout>
#include <QLabel>

namespace FluentQt {

RangeSettingCard::RangeSettingCard(int minimum, int maximum, int value, FluentIcon icon, const QString &title,
                                   const QString &content, QWidget *parent)
    : SettingCard(icon, title, content, parent)
{
    auto *slider = new Slider(Qt::Horizontal, this);
    slider->setMinimumWidth(268);
    slider->setSingleStep(1);
    slider->setRange(minimum, maximum);
    slider->setValue(value);
    m_slider = slider;
    m_valueLabel = new QLabel(this);
    m_valueLabel->setObjectName(QStringLiteral("SettingCardValue"));
    trailingLayout()->addWidget(m_valueLabel, 0, Qt::AlignRight);
    trailingLayout()->addSpacing(6);
    trailingLayout()->addWidget(m_slider, 0, Qt::AlignRight);
    // One handler both refreshes the label and forwards the signal, so every value change reaches
    // listeners, including changes made through setValue or setRange.
    connect(m_slider, &QAbstractSlider::valueChanged, this, [this](int v) {
        showValue(v);
        emit valueChanged(v);
    });
    setStyleName(this, QStringLiteral("RangeSettingCard"));
    // The slider's setValue above ran before this connection existed, so the label is filled here
    // once.
    showValue(m_slider->value());
}

int RangeSettingCard::value() const
{
    return m_slider ? m_slider->value() : 0;
}

void RangeSettingCard::showValue(int value)
{
    m_valueLabel->setNum(value);
    m_valueLabel->adjustSize();
}

void RangeSettingCard::setValue(int value)
{
    if (!m_slider)
        return;
    // The slider emits nothing when the value is unchanged, so the label is refreshed directly.
    // Other values go through the slider, which clamps them and emits valueChanged.
    if (value == m_slider->value())
        showValue(value);
    else
        m_slider->setValue(value);
}

void RangeSettingCard::setRange(int minimum, int maximum)
{
    if (!m_slider)
        return;
    m_slider->setRange(minimum, maximum);
    // If setRange clamped the value, valueChanged has already updated the label; this call covers
    // the case where the value stayed the same.
    showValue(m_slider->value());
}

} // namespace FluentQt

#include "moc_rangesettingcard.cpp"
