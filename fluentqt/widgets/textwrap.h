#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

namespace FluentQt {

// Columns one UTF-16 unit takes on screen: 2 for East Asian wide units, else 1.
int charDisplayWidth(QChar ch);
int textDisplayWidth(const QString &text);

// Maximal runs of narrow units; every blank and every wide unit is a token of its own.
QStringList splitWrapTokens(const QString &line);
// One line broken into lines of at most width columns (a wide unit is never split).
QString wrapLine(const QString &line, int width);
// Each line of text with its blanks collapsed and, when too wide, wrapped.
QString wrapText(const QString &text, int width);

} // namespace FluentQt
