#pragma once

#include "hart/hartcommanddefinition.h"

#include <QList>

// The universal and common-practice commands that the generic pages offer without a DD, in
// the fixed order of the command selector. Every call builds a new list.
QList<HartCommandDefinition> builtinHartCommands();
