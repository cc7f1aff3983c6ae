#pragma once

#include "dd/ddliteralstring.h"
#include "dd/ddsymbol.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>

// Whole-file read for the readers; false when the file cannot be opened.
bool readDdFileBytes(const QString &path, QByteArray *bytes, QString *error = nullptr);

class DdLiteralTextIndex;
class DdNamePatternIndex;

// The files of one catalogue load, each read once and handed to every reader pass, and the
// indexes those passes would otherwise each build again over the same bytes and tables.
class DdLoadFiles
{
public:
    DdLoadFiles();
    ~DdLoadFiles();
    DdLoadFiles(const DdLoadFiles &) = delete;
    DdLoadFiles &operator=(const DdLoadFiles &) = delete;

    // The whole file as readDdFileBytes reads it, from disk only the first time; false when
    // it cannot be read (then every later ask tries again, as separate reads would).
    bool bytes(const QString &path, QByteArray *bytes, QString *error = nullptr);

    // From here on the symbols and strings of the catalogue no longer change, so indexes over
    // them can be kept; before, every caller builds its own.
    void freezeTables() { m_frozen = true; }
    bool frozen() const { return m_frozen; }

    // The first name pattern of every symbol in the file: the same answer as an index over any
    // subset of the symbols gives for that subset's names.
    const DdNamePatternIndex &symbolNames(const QString &path, const QByteArray &bytes, const QList<DdSymbol> &symbols);
    const DdLiteralTextIndex &literalTexts(const QList<DdLiteralString> &strings);

private:
    bool m_frozen = false;
    QHash<QString, QByteArray> m_bytes;
    QHash<QString, std::shared_ptr<const DdNamePatternIndex>> m_names;
    std::unique_ptr<const DdLiteralTextIndex> m_literals;
};
