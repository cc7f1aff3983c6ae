#pragma once

#include "dd/ddbitfield.h"

#include <QSet>
#include <QString>

// Text helpers for DD labels and enumeration entries.

// The option text stored for exactly this value, trimmed; a few common English entries get a
// bilingual display form.
QString translateEnumerationLabel(const DdBitField &bitField, quint64 value);

// The meaningful lower-case words of a DD name (digits trimmed off the ends of words, stop words
// and one-letter words dropped).
QSet<QString> nameTokens(const QString &name);

// True when a non-Chinese DD label shares no word with the variable name it belongs to.
bool ddLabelConflicts(const QString &name, const QString &label);
