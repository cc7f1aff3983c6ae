#pragma once

#include "dd/ddcatalog.h"
#include "hart/dd/dddecodedfield.h"
#include "hart/hartcommanddefinition.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The fields of a response, decoded against the DD template of its command. data is the data
// part of the frame including the two status bytes (and the command number bytes of an extended
// command). sourceTag limits the search to one DD source; empty means any, and then a command
// defined by more than one source gives an empty list. Never reads outside data.
QList<DdDecodedField> decodeResponseFields(const DdCatalog &catalog, int commandNumber, const QByteArray &data,
                                           const QString &sourceTag);

// Display text of count bytes at start by DD type; decoded (may be null) is set true on entry and
// false when the type is not recognised or its bytes are not all there (then the hex text).
QString formatDdValue(const QString &typeName, const QByteArray &bytes, int start, int count, bool *decoded,
                      const QList<HartPayloadOption> &options);

// One or two lines per field, joined by "\n".
QString formatDecodedResponse(const QList<DdDecodedField> &fields);
// The value with units and bit meaning.
QString decodedFieldValueText(const DdDecodedField &field);
// How values of the type are encoded, one sentence.
QString describeDdValueType(const QString &typeName);
