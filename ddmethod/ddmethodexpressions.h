#pragma once

#include "ddmethod/ddmethodstep.h"

#include <QHash>
#include <QRegularExpressionMatch>
#include <QString>

#include <functional>

// The small languages inside METHOD statements: numeric expressions of assignments, the
// comparisons of if and while clauses, number literals of comparisons and case labels, and the
// user-facing texts of ACKNOWLEDGE, SELECT_FROM_LIST and _get_dev_var_value. Values are doubles;
// the bitwise operators work on 64-bit integers. Every function here takes time linear in its
// text, so hostile METHOD text cannot stall the GUI thread.

// The value of an expression over the METHOD's locals. A malformed text, an unassigned local,
// nesting deeper than DdMethodLimits::MaxExpressionDepth, or a non-finite or undefined
// result gives 0 with *ok false.
double evaluateExpression(const QString &text, const QHash<QString, double> &locals, bool *ok);

// local op= value for the compound operators +=, -=, &=, |=, ^=, <<= and >>=, by the rules of
// the binary operators; 0 with *ok false for an undefined or non-finite result or another operator.
double applyCompoundOperator(const QString &operatorText, double left, double right, bool *ok);

// Parse-time check without values: any identifier counts, and the operators that could fail on
// real values give 0. Detects malformed text and non-finite constant results only.
bool validateExpression(const QString &text);

// The comparison of a JumpIfFalse or LoopCondition step over the locals. *ok is false when the
// compared local is not assigned (error stays empty), or when a masked comparison meets a value
// that has no 64-bit pattern (error receives the message for the run).
bool evaluateCondition(const DdMethodStep &step, const QHash<QString, double> &locals, bool *ok,
                       QString *error = nullptr);

// True when the statement is an if statement; step is then filled as a response-code test, a
// comparison, or an Unsupported comparison error.
bool parseIfCondition(const QString &statement, DdMethodStep &step);

// Fills the comparison fields from a match of the plain (local, operator, constant) or masked
// (local, mask, operator, constant) comparison pattern.
bool fillComparison(DdMethodStep &step, const QRegularExpressionMatch &match, bool masked);

// An optionally signed "0x" hexadecimal (unsigned 64-bit) or decimal number; false for anything
// else and for non-finite values.
bool parseNumberLiteral(const QString &text, double *value);

// The text of a quoted literal with its escapes replaced and a leading language tag such as
// |en| removed; empty unless the trimmed text is quoted.
QString decodeStringLiteral(const QString &text);

// The parse-time form of an ACKNOWLEDGE argument: a dictionary number, the number a
// _get_dictionary_string call of the METHOD source gives the argument, a literal_string
// reference, "确认" for no text, else the argument itself.
QString resolveDictionaryString(const QString &argument, const QString &methodSource);

// The run-time form of a prompt, option list or acknowledgement text: enclosing parentheses
// dropped, a quoted literal decoded, a sole literal_string(N) looked up through
// dictionaryString (may be empty) when that gives text; otherwise the text as written.
QString resolveMethodText(const QString &text, const std::function<QString(int)> &dictionaryString);
