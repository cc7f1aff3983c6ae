#pragma once

#include <QHash>
#include <QObject>
#include <QString>

namespace FluentQt {

class ConfigItem;

// Announces every value change of every configuration item.
class ConfigItemRegistry : public QObject
{
    Q_OBJECT

public:
    static ConfigItemRegistry *instance();

    QHash<QString, ConfigItem *> items() const { return m_items; }

signals:
    void itemValueChanged(FluentQt::ConfigItem *item);

private:
    ConfigItemRegistry() = default;

    QHash<QString, ConfigItem *> m_items;
};

} // namespace FluentQt
