#pragma once

#include "fluentqt/extra/pickercolumnformatter.h"

#include <QStringList>

namespace FluentQt {

// Months 1 to 12 as their names; reads back the names, the locale's long and short names, or digits.
class MonthFormatter : public PickerColumnFormatter
{
    Q_OBJECT

public:
    explicit MonthFormatter(QObject *parent = nullptr);

    static QStringList monthNames();

    QString encode(const QVariant &value) override;
    QVariant decode(const QString &value) override;
};

} // namespace FluentQt
