#pragma once

#include "dd/ddbitfield.h"
#include "hart/hartcommanddefinition.h"

#include <QList>
#include <QString>

// Texts that describe the request and response fields of a DD command in the workspace.

// Placeholder of a field's line edit, by its DD type: a range or "0.0" for reals, a hint for
// codes and strings, else "0".
QString requestFieldHint(const HartPayloadField &field);

// True when there are fields and every one has a known length, so editors can build the payload.
bool hasStructuredRequestFields(const QList<HartPayloadField> &fields);

// "Name bitH:L {values}" per bit group, joined by "；"; empty for no groups.
QString fieldPackingText(const QList<DdBitField> &groups);

// A range bound in at most 8 significant digits, "?" when the bound is not known.
QString ddBoundText(bool known, double value);

// The top bit of a bit group: shift + width - 1 for the width of (mask >> shift), else shift.
int ddMaskHighBit(quint64 mask, int shift);
