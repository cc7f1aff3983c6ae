#include "dd/ddloadfiles.h"

#include "dd/ddbinaryfile.h"
#include "dd/ddliteraltextindex.h"
#include "dd/ddnamepatternindex.h"

DdLoadFiles::DdLoadFiles() = default;
DdLoadFiles::~DdLoadFiles() = default;

bool DdLoadFiles::bytes(const QString &path, QByteArray *bytes, QString *error)
{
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
    auto &index = m_names[path];
    if (!index)
        index = std::make_shared<const DdNamePatternIndex>(bytes, symbols);
    return *index;
}

const DdLiteralTextIndex &DdLoadFiles::literalTexts(const QList<DdLiteralString> &strings)
{
    if (!m_literals)
        m_literals = std::make_unique<const DdLiteralTextIndex>(strings);
    return *m_literals;
}
