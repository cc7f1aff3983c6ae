#include "fluentqt/foundation/configitemregistry.h"

// The moc code below registers the signal's argument type, which needs the complete class.
#include "fluentqt/foundation/configitem.h"

namespace FluentQt {

ConfigItemRegistry *ConfigItemRegistry::instance()
{
    static ConfigItemRegistry registry;
    return &registry;
}

} // namespace FluentQt

#include "moc_configitemregistry.cpp"
