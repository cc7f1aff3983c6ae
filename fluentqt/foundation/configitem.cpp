/*
 * A setting holder. setValue passes each candidate through the virtual normalize, stores only real
 * changes and announces them both on the item and through the global registry. reset takes the
 * same path with the default value, so it also emits only on a change.
 */
#include "fluentqt/foundation/configitem.h"

#include "fluentqt/foundation/configitemregistry.h"

namespace FluentQt {

ConfigItem::ConfigItem(const QVariant &defaultValue, QObject *parent)
    : QObject(parent)
    , m_value(defaultValue)
    , m_defaultValue(defaultValue)
{
}

QVariant ConfigItem::normalize(const QVariant &value) const
{
    // The base version keeps the value unchanged. Subclasses can override it to coerce or limit
    // values.
    return value;
}

void ConfigItem::setValue(QVariant value)
{
    const QVariant normalized = normalize(value);
    // The comparison happens after normalization, so a candidate that normalizes to the current
    // value emits nothing.
    if (normalized == m_value)
        return;
    m_value = normalized;
    emit valueChanged(m_value);
    emit ConfigItemRegistry::instance()->itemValueChanged(this);
}

void ConfigItem::reset()
{
    setValue(m_defaultValue);
}

} // namespace FluentQt

#include "moc_configitem.cpp"
