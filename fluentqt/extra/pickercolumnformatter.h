#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

namespace FluentQt {

// Turns the values of a picker column into the texts its panel shows, and back.
class PickerColumnFormatter : public QObject
{
    Q_OBJECT

public:
    explicit PickerColumnFormatter(QObject *parent = nullptr);

    Q_INVOKABLE virtual QString encode(const QVariant &value);
    Q_INVOKABLE virtual QVariant decode(const QString &value);
};

} // namespace FluentQt
