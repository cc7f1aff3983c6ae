#pragma once

#include "dd/ddbitfield.h"
#include "dd/ddliteralstring.h"
#include "dd/ddmethod.h"

#include <QList>
#include <QMap>
#include <QString>

// Recovers the bit fields a METHOD decodes from a device variable (masks, switch labels,
// comparisons) and the option texts its prompts and choice lists give them.

// No offset between the literal_string numbers of a method and the string indexes was found.
constexpr int NoLiteralOffset = int(0x80000000u);

class DdMethodStringIndex;

QList<DdBitField> extractMethodBitFields(const DdMethod &method, const QList<DdLiteralString> &literalStrings);
// The same with the string tables indexed once, for analysing every method of a catalogue.
QList<DdBitField> extractIndexedMethodBitFields(const DdMethod &method, const DdMethodStringIndex &strings);

QString switchBody(const QString &sourceText, const QString &name);
QList<quint64> switchCaseValues(const QString &sourceText, const QString &name, quint64 mask, int shift);
// "0x" or "0X" hexadecimal, else decimal, unsigned 64-bit.
quint64 parseDdNumber(const QString &text, bool *ok);

void attachSelectOptionTexts(const DdMethod &method, const QList<DdLiteralString> &literalStrings,
                             QList<DdBitField> *bitFields);
int findLiteralStringOffset(const DdMethod &method, const QList<DdLiteralString> &literalStrings,
                            const QList<DdBitField> &bitFields);
QString literalTextForNumber(const DdMethod &method, const QList<DdLiteralString> &literalStrings, int offset,
                             int number);
QString methodEnglishString(const DdMethod &method, const QList<DdLiteralString> &literalStrings, int index);
QMap<quint64, QString> caseBranchTexts(const DdMethod &method, const QList<DdLiteralString> &literalStrings,
                                       int offset, const DdBitField &field);

QString cleanOptionText(QString text);
QString unescapeDdString(QString text);
