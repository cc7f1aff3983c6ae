#pragma once

#include "dd/ddmethod.h"
#include "hart/hartcommanddefinition.h"

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// A Chinese command title guessed from METHODs or a valve curve, where it came from and a
// safety warning; an empty title means no guess.
struct DdCommandSemantics
{
    QString title;
    QString basis;
    QString caution;
};

// The verb of a command title, read from the command's name or access kind.
enum DdCommandVerb : int {
    DdVerbRead = 0,
    DdVerbWrite = 1,
    DdVerbReset = 2,
    DdVerbClear = 3,
    DdVerbRestore = 4,
    DdVerbCalibrate = 5,
    DdVerbTrim = 6,
    DdVerbAdjust = 7,
    DdVerbEnable = 8,
    DdVerbDisable = 9,
    DdVerbStart = 10,
    DdVerbStop = 11,
    DdVerbEnter = 12,
    DdVerbExit = 13,
    DdVerbTest = 14,
    DdVerbOther = 15,
};

struct DdCommandTitleChoice
{
    QString title;
    QString sourceLabel;
};

// The title of a DD command and the label of its source; the first rule that applies wins
// (DD text, standard number, Chinese label, semantics, field labels, English label, first field
// label, vocabulary).
DdCommandTitleChoice chooseDdCommandTitle(int commandNumber, const QString &name, const QString &accessKind,
                                          const QString &requestNames, const QString &responseNames,
                                          const QString &labelZh, const QString &labelEn,
                                          const QString &firstFieldLabel, const QList<HartPayloadField> &fields,
                                          const DdCommandSemantics &semantics);
// Semantics of the index-th of count action commands that a METHOD sends.
DdCommandSemantics methodActionSemantics(const DdMethod &method, int index, int count);
// Title of a command that carries points of a user-defined valve characterization curve.
DdCommandSemantics valveCurveSemantics(const QString &accessKind, const QList<HartPayloadField> &fields,
                                       const QString &methodText);
// Up to six distinct field labels joined by "、", padding fields left out.
QString fieldLabelSummary(const QList<HartPayloadField> &fields);
DdCommandVerb ddCommandVerb(const QString &name, const QString &accessKind);
QString verbTitle(DdCommandVerb verb, const QString &object);
// Up to four Chinese concept labels that the text names, joined by "、".
QString vocabularyPhrase(const QString &text);

bool containsCjk(const QString &text);
// keyword (lower case, simplified) as a whole phrase of the word text.
bool containsKeyword(const QString &words, const QString &keyword);
bool containsAnyKeyword(const QString &words, const QStringList &keywords);

// The point of a valve curve in a field name: group 1 "in" or "out", group 2 the point number.
const QRegularExpression &curvePointPattern();
