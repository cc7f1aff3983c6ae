#pragma once

#include "hart/hartcommanddefinition.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Request data of a DD command from one input text per field (a missing text counts as empty).
// A refused field gives an empty payload and one message naming it in error (may be null);
// success clears error.
QByteArray encodeDdRequestPayload(const QList<HartPayloadField> &fields, const QStringList &texts, QString *error);

// The bytes of one value by DD type name (any case). ok becomes false only when a number does
// not convert; text, date and hexadecimal inputs never fail.
QByteArray encodeDdFieldValue(const QString &typeName, const QString &text, int byteLength, bool *ok);
