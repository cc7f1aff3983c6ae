#pragma once

#include "ddmethod/ddmethoddictionaryindex.h"
#include "ddmethod/ddmethodstep.h"

#include <QList>
#include <QString>

#include <optional>

// Turns METHOD source into the flat step list the interpreter runs: statement split, one step per
// statement, and the block structure (if / else if / else, do ... while, switch) as jumps.
// Internal to the METHOD interpreter; parse errors become Unsupported steps, never exceptions.
class DdMethodParser
{
public:
    using Step = DdMethodStep;

    static QList<Step> parse(const QString &source);

    static QList<QString> splitStatements(const QString &text);
    // The text without one brace pair that encloses all of it.
    static QString unwrapOuterBraces(QString text);
    static QList<QString> splitArguments(const QString &text);

private:
    explicit DdMethodParser(const QString &source);

    bool parseBlock(int &position, bool insideBlock, bool stopAtLabel, int depth);
    bool parseDoWhile(int &position, int depth);
    bool parseSwitch(int &position, const QString &statement, const QString &variable, int depth);
    bool parseIf(int &position, const QString &statement, Step condition, int depth);
    void parseStatement(const QString &statement);
    // Consumes the statement at position when it is exactly "{".
    bool takeBrace(int &position) const;
    void appendUnsupported(const QString &source, const QString &text);
    void markUnsupported(int index, const QString &text);

    QString methodSource;
    QList<QString> statements;
    QList<Step> steps;
    QList<QList<int> *> switchBreaks; // break lists of the open switches, innermost last
    std::optional<DdMethodDictionaryIndex> dictionary;
    // Set when the blocks nest too deep: every open body then ends without marking its own
    // step, so the nesting message is the one the METHOD is refused with.
    bool nestingExceeded = false;
};
