#pragma once

#include "hart/hartcommanddefinition.h"

#include <QString>

class QWidget;

// A writable variable of a rendered DD menu: its write command, the request field that carries
// it and the editor holding the value to write (owned by the form's widget tree).
struct DdMenuVariableRow
{
    QString variableName;
    HartCommandDefinition writeCommand;
    HartPayloadField field;
    QWidget *editor = nullptr;
};
