#pragma once

#include "fluentqt/extra/pickercolumnformatter.h"

namespace FluentQt {

// Numbers followed by a suffix; reading strips a trailing suffix and takes the number.
class ZhFormatter : public PickerColumnFormatter
{
    Q_OBJECT

public:
    explicit ZhFormatter(QObject *parent = nullptr);

    QString suffix() const { return m_suffix; }

    QString encode(const QVariant &value) override;
    QVariant decode(const QString &value) override;

protected:
    void setSuffix(const QString &suffix) { m_suffix = suffix; }

private:
    QString m_suffix;
};

} // namespace FluentQt
