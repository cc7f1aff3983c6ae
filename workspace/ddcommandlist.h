#pragma once

#include "dd/ddmethod.h"
#include "hart/hartcommanddefinition.h"

#include <QList>
#include <QString>

// Helpers over the DD command definitions that the workspace lists and looks up.

// The direction column of a command row: "读取" for read, "写入" for write, else "操作"
// (the kind key compared ignoring case).
QString commandDirectionText(const QString &kind);

// One definition per command number (per id for definitions without a number): a sendable one
// beats one that is not, and among equals one with request fields beats one without; otherwise
// the first stays. Sorted sendable first, then by command number, then by title.
QList<HartCommandDefinition> mergeCommandDefinitions(const QList<HartCommandDefinition> &definitions);

// Whether the command carries the variable: a request or response field of that name, or the
// name as a whole token of the DD's request and response item lists (letter case ignored).
bool commandMentionsVariable(const QString &variableName, const HartCommandDefinition &command);

// The command numbers the METHOD sends, joined by ", ".
QString formatCommandList(const DdMethod &method);
