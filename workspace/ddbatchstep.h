#pragma once

#include "hart/hartcommanddefinition.h"
#include "hart/hartcommandriskassessment.h"

#include <QByteArray>

// One planned step of a DD menu batch: the command with its request bytes, its risk verdict and
// the independent read-back that proves a write (command number -1 when there is none).
struct DdBatchStep
{
    HartCommandDefinition command;
    QByteArray payload;
    HartCommandRiskAssessment assessment;
    HartCommandDefinition readBackCommand;
};
