#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One concept that DD identifiers and labels name in English, with the Chinese label that a
// guessed command title shows. `phrases` are written in normalised word form (lower case,
// single blanks); `covers` lists more general concepts that a match makes redundant.
struct SemanticConcept
{
    QString key;
    QString label;
    QStringList phrases;
    QStringList covers;
};

// The fixed concept list in priority order: compound concepts come before the concepts they
// cover. Built once on first use and never changed.
const QList<SemanticConcept> &semanticVocabulary();

// Chinese title of a standard HART command; a null QString for any other number.
QString standardCommandTitle(int command);
