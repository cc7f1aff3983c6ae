/*
 * Declares a setting card that pairs a slider with a label showing its value. The value property
 * reads from the slider and is notified through the slider's changes.
 */
#pragma once

#include "fluentqt/extra/settingcard.h"

class QAbstractSlider;
class QLabel;

namespace FluentQt {

// A setting card with a slider and the slider's value beside it.
class RangeSettingCard : public SettingCard
{
    Q_OBJECT
    Q_PROPERTY(int value READ value WRITE setValue NOTIFY valueChanged)

public:
    RangeSettingCard(int minimum, int maximum, int value, FluentIcon icon, const QString &title,
                     const QString &content = QString(), QWidget *parent = nullptr);

    // Returns 0 while no slider exists.
    int value() const;
    QAbstractSlider *slider() const { return m_slider; }
    QLabel *valueLabel() const { return m_valueLabel; }

signals:
    void valueChanged(int value);

public slots:
    void setValue(int value);
    void setRange(int minimum, int maximum);

private:
    void showValue(int value);

    // Set in the constructor to a Slider that is a child of the card.
    QAbstractSlider *m_slider = nullptr;
    QLabel *m_valueLabel = nullptr;
};

} // namespace FluentQt
