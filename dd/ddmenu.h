#pragma once

#include "dd/ddmenuitem.h"

#include <QList>
#include <QString>

// One DD menu with its items in file order.
struct DdMenu
{
    QString name;
    quint32 itemId = 0;
    QString source;
    QString fileName;
    QString note;
    int objectOffset = -1;
    int objectLength = 0;
    QList<DdMenuItem> items;
    QString labelEn;
    QString labelZh;
};
