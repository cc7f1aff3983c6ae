#pragma once

#include "hart/hartcommanddefinition.h"

#include <QString>

// Where a command sits in the workspace's command library: one of four fixed groups and a
// subgroup under it.
struct DdCommandCategory
{
    QString group;
    QString subgroup;
};

// Groups "在线参数", "设备设置", "诊断与服务" and "厂商功能", decided by the command's class, kind,
// number and the words of its titles and item names.
DdCommandCategory commandCategory(const HartCommandDefinition &command);
