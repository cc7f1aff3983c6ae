#pragma once

#include <QObject>
#include <QVariant>

namespace FluentQt {

// An observable setting with a default value.
class ConfigItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariant value READ value WRITE setValue NOTIFY valueChanged)

public:
    explicit ConfigItem(const QVariant &defaultValue = QVariant(), QObject *parent = nullptr);

    QVariant value() const { return m_value; }
    QVariant defaultValue() const { return m_defaultValue; }

    // Turns a candidate into the value to store.
    virtual QVariant normalize(const QVariant &value) const;

public slots:
    void setValue(QVariant value);
    void reset();

signals:
    void valueChanged(QVariant value);

private:
    QVariant m_value;
    QVariant m_defaultValue;
};

} // namespace FluentQt
