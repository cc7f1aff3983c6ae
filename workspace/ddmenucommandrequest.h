#pragma once

#include "hart/hartcommanddefinition.h"

#include <QByteArray>

// One command of a DD menu batch: the definition to send and its request data bytes (the default
// request for reads, the encoded request fields for writes).
struct DdMenuCommandRequest
{
    HartCommandDefinition command;
    QByteArray payload;
};
