#pragma once

#include "fluentqt/foundation/configitem.h"

namespace FluentQt {

// A configuration item kind that adds nothing the library uses.
class OptionsConfigItem : public ConfigItem
{
    Q_OBJECT

public:
    using ConfigItem::ConfigItem;
};

} // namespace FluentQt
