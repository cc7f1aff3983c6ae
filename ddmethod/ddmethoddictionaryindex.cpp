/*
 * Indexes each _get_dictionary_string(N, ...) call of a METHOD source in a single pass. The
 * constructor records where each call's second argument starts and the number as written. It then
 * files the call under the text up to the next comma: trimmed (first call only) and as written
 * (every call). numberFor answers an argument without a comma with one hash lookup. For an
 * argument holding a comma, it checks only the calls whose first segment matches, and callNames
 * confirms the whole argument and its closing comma. resolve turns an ACKNOWLEDGE argument into
 * its display form, trying a plain number, an indexed call, then literal_string.
 */
#include "ddmethod/ddmethoddictionaryindex.h"

#include <QRegularExpression>
#include <QStringView>

namespace {

// The blanks a regular expression's \s stands for.
bool isPatternSpace(QChar c)
{
    const char16_t u = c.unicode();
    // Tab, newline, vertical tab, form feed and carriage return are the contiguous range 9..13, so
    // one range test plus the space covers them.
    return u == u' ' || (u >= u'\t' && u <= u'\r');
}

} // namespace

DdMethodDictionaryIndex::DdMethodDictionaryIndex(const QString &methodSource)
    : source(methodSource)
{
    static const QRegularExpression callStart(
        QStringLiteral("_get_dictionary_string\\s*\\(\\s*(\\d+)\\s*,\\s*"));
    // A call's match cannot hold the start of another, so the global matches are every call.
    QRegularExpressionMatchIterator it = callStart.globalMatch(source);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        Call call;
        call.argumentStart = match.capturedEnd(0);
        call.number = match.captured(1);
        const int index = int(calls.size());
        calls.append(call);

        // The search stops at the argument's first comma, so an argument with commas of its own is
        // cut there; byFirstSegment keeps such calls reachable. A call with no later comma is kept
        // in calls but filed under no key.
        const qsizetype comma = source.indexOf(QLatin1Char(','), call.argumentStart);
        if (comma < 0)
            continue;
        const QString segment = source.mid(call.argumentStart, comma - call.argumentStart);
        qsizetype end = segment.size();
        while (end > 0 && isPatternSpace(segment.at(end - 1)))
            --end;
        const QString argument = segment.left(end);
        // The source is searched front to back: the first call that names an argument wins.
        if (!firstByArgument.contains(argument))
            firstByArgument.insert(argument, index);
        // Keyed untrimmed because numberFor looks up argument.left(comma), which keeps whatever
        // stands before the argument's own first comma.
        byFirstSegment[segment].append(index);
    }
}

bool DdMethodDictionaryIndex::callNames(const Call &call, const QString &argument) const
{
    const QStringView rest = QStringView(source).sliced(call.argumentStart);
    // The argument must appear verbatim, then only blanks, then a comma, so a longer argument that
    // merely starts with it is not taken.
    if (!rest.startsWith(argument))
        return false;
    qsizetype p = argument.size();
    while (p < rest.size() && isPatternSpace(rest.at(p)))
        ++p;
    return p < rest.size() && rest.at(p) == QLatin1Char(',');
}

QString DdMethodDictionaryIndex::numberFor(const QString &argument) const
{
    const qsizetype comma = argument.indexOf(QLatin1Char(','));
    if (comma < 0) {
        // A comma-free argument needs no text check: the trimmed key already names the first such
        // call in source order.
        const auto it = firstByArgument.constFind(argument);
        return it == firstByArgument.cend() ? QString() : calls.at(it.value()).number;
    }
    // Calls are tried in source order, so the first call naming the whole argument wins, as in the
    // comma-free case.
    for (const int index : byFirstSegment.value(argument.left(comma))) {
        if (callNames(calls.at(index), argument))
            return calls.at(index).number;
    }
    return QString();
}

QString DdMethodDictionaryIndex::resolve(const QString &argument) const
{
    bool isNumber = false;
    const int number = argument.toInt(&isNumber);
    if (isNumber)
        return QStringLiteral("字典串 #%1").arg(number);
    const QString named = numberFor(argument);
    if (!named.isEmpty())
        return QStringLiteral("字典串 #%1").arg(named);
    static const QRegularExpression literalString(QStringLiteral("literal_string\\s*\\(\\s*(\\d+)\\s*\\)"));
    // The case-insensitive check is only a cheap filter; the pattern itself is case-sensitive, so
    // "LITERAL_STRING(3)" passes the filter and is then returned as written.
    if (argument.contains(QLatin1String("literal_string"), Qt::CaseInsensitive)) {
        const QRegularExpressionMatch match = literalString.match(argument);
        if (match.hasMatch())
            return QStringLiteral("literal_string(%1)").arg(match.captured(1));
    }
    // An empty argument gets a fixed default label instead of an empty text.
    if (argument.isEmpty())
        return QStringLiteral("确认");
    return argument;
}
