#pragma once

#include <QIcon>
#include <QString>
#include <QVariant>

namespace FluentQt {

// One entry of a combo box's item list.
struct ComboItem
{
    QString text;
    QIcon icon;
    QVariant userData;
    bool isEnabled = true;
};

} // namespace FluentQt
