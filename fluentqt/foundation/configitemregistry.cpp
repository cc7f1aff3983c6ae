#include "fluentqt/foundation/configitemregistry.h"

namespace FluentQt {

ConfigItemRegistry *ConfigItemRegistry::instance()
{
    static ConfigItemRegistry registry;
    return &registry;
}

} // namespace FluentQt
