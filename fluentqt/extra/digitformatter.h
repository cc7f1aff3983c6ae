#pragma once

#include "fluentqt/extra/pickercolumnformatter.h"

namespace FluentQt {

// Whole numbers as decimal texts; a text that is no number reads as 0.
class DigitFormatter : public PickerColumnFormatter
{
    Q_OBJECT

public:
    explicit DigitFormatter(QObject *parent = nullptr);

    QString encode(const QVariant &value) override;
    QVariant decode(const QString &value) override;
};

} // namespace FluentQt
