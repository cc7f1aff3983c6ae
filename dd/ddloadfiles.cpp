/*
 * Reads DD files whole and caches, for one catalogue load, the bytes of each path and the indexes
 * built over them. bytes keeps only successful reads, keyed by the path exactly as given.
 * symbolNames builds one name index per path, and literalTexts builds one string index for the
 * whole load. Each is built from the arguments of its first call and returned unchanged
 * afterwards.
 */
#include "dd/ddloadfiles.h"

#include "dd/ddfileset.h"
#include "dd/ddliteraltextindex.h"
#include "dd/ddnamepatternindex.h"

#include <QFile>
#include <QFileInfo>

#include <limits>

bool readDdFileBytes(const QString &path, QByteArray *bytes, QString *error)
{
    if (refuseSpecialFile(path, error))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // Offsets in the records are ints; a larger file is no DD file (the input limits stop
    // far below this), and refusing it keeps every offset representable.
    if (file.size() > std::numeric_limits<int>::max() / 2) {
        if (error)
            *error = QStringLiteral("%1 过大，无法读取").arg(QFileInfo(path).fileName());
        return false;
    }
    *bytes = file.readAll();
    return true;
}

DdLoadFiles::DdLoadFiles() = default;
DdLoadFiles::~DdLoadFiles() = default;

bool DdLoadFiles::bytes(const QString &path, QByteArray *bytes, QString *error)
{
    // Paths are compared as given, so two spellings of one file are read and held twice.
    const auto held = m_bytes.constFind(path);
    if (held != m_bytes.constEnd()) {
        *bytes = held.value();
        return true;
    }
    if (!readDdFileBytes(path, bytes, error))
        return false;
    m_bytes.insert(path, *bytes);
    return true;
}

const DdNamePatternIndex &DdLoadFiles::symbolNames(const QString &path, const QByteArray &bytes,
                                                   const QList<DdSymbol> &symbols)
{
    // operator[] inserts an empty pointer on first use; later calls for this path ignore the bytes
    // and symbols they pass.
    auto &index = m_names[path];
    if (!index)
        index = std::make_shared<const DdNamePatternIndex>(bytes, symbols);
    return *index;
}

const DdLiteralTextIndex &DdLoadFiles::literalTexts(const QList<DdLiteralString> &strings)
{
    // The strings passed after the first call are ignored.
    if (!m_literals)
        m_literals = std::make_unique<const DdLiteralTextIndex>(strings);
    return *m_literals;
}
