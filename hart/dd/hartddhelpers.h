#pragma once

#include "dd/ddbitfield.h"

#include <QList>
#include <QSet>
#include <QString>

struct HartFrame;

// Small text and key helpers for DD data, shared by the command model and the pages.

// True for the two status bytes at the head of every response ("response_code", "device_status").
bool isStatusFieldName(const QString &name);

// "Name=part（label）" per bit field, joined by "；"; "（METHOD 未列出该码）" marks a part that the
// method's option list does not hold.
QString enumerationValueText(const QList<DdBitField> &fields, quint64 value);
// The method's option codes, each as "code=label" or the bare code, joined by ", ".
QString enumerationOptionsText(const DdBitField &field);

// The meaningful lower-case words of a DD name or label (the words of nameTokens).
QSet<QString> labelWordSet(const QString &text);
// True when a non-Chinese label shares no word with the name it belongs to (ddLabelConflicts).
bool labelsConflict(const QString &name, const QString &label);

// "hhhh/hhhh" (lower-case, zero-filled) for a device/DD revision key, else the key trimmed and
// case-folded; DD revision keys written 12/3 and 0012/0003 agree.
QString canonicalDdDeviceKey(const QString &key);
// canonicalDdDeviceKey, U+001F, the number in decimal.
QString ddScopedKey(const QString &deviceKey, int number);
QString ddScopedKey(const QString &deviceKey, uint number);

// Lower-case words of an identifier: PVUpperRange2Value -> "pv upper range 2 value"; letters of
// every script are kept.
QString splitIdentifierWords(const QString &text);
// ASCII-only variant: PVUpperRange2Value -> "pvupper range2 value".
QString splitAsciiIdentifierWords(const QString &text);

// A burst (BACK) frame of command 1, 2, 3 or 33 with a good check byte and both status bytes:
// the generic page takes process values from it.
bool isBurstVariableFrame(const HartFrame &frame);
