#pragma once

#include <QHash>
#include <QList>
#include <QString>

// The _get_dictionary_string(N, argument, ...) calls of one METHOD source, indexed once, so that
// resolving the text of every ACKNOWLEDGE costs a lookup instead of a search of the whole source.
// Internal to the METHOD parser.
class DdMethodDictionaryIndex
{
public:
    explicit DdMethodDictionaryIndex(const QString &methodSource);

    // The number the first call that names argument (exactly, followed by a comma) gives it, as
    // written; empty when no call does.
    QString numberFor(const QString &argument) const;
    // The parse-time form of an ACKNOWLEDGE argument (see resolveDictionaryString).
    QString resolve(const QString &argument) const;

private:
    struct Call
    {
        qsizetype argumentStart = 0;
        QString number;
    };

    bool callNames(const Call &call, const QString &argument) const;

    QString source;
    QList<Call> calls;
    // Text between a call's number and the next comma, without trailing blanks: first call.
    QHash<QString, int> firstByArgument;
    // The same text as written: every call, for arguments that hold a comma themselves.
    QHash<QString, QList<int>> byFirstSegment;
};
