#pragma once

#include "fluentqt/extra/pickercolumnformatter.h"

namespace FluentQt {

// An hour as "AM" (0 to 11) or "PM" (12 and above); a text that is no number stays as it is.
class AMPMFormatter : public PickerColumnFormatter
{
    Q_OBJECT

public:
    explicit AMPMFormatter(QObject *parent = nullptr);

    static QString amText();
    static QString pmText();

    QString encode(const QVariant &value) override;
};

} // namespace FluentQt
