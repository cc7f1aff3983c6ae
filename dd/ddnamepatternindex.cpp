#include "dd/ddnamepatternindex.h"

#include <QSet>

DdNamePatternIndex::DdNamePatternIndex(const QByteArray &bytes, const QList<DdSymbol> &symbols,
                                       const EndFilter &accepts)
{
    QSet<QByteArray> wanted;
    for (const DdSymbol &symbol : symbols) {
        const QByteArray name = symbol.name.toLatin1();
        if (!name.isEmpty() && name.size() <= 126)
            wanted.insert(name);
    }
    if (wanted.isEmpty())
        return;
    const qsizetype size = bytes.size();
    for (qsizetype i = bytes.indexOf(char(0x39)); i >= 0 && i + 1 < size; i = bytes.indexOf(char(0x39), i + 1)) {
        const int length = quint8(bytes.at(i + 1));
        if (length < 2 || length > 127 || i + length + 2 > size || bytes.at(i + length + 1) != 0)
            continue;
        if (accepts && !accepts(i + length + 2))
            continue;
        // Looked up without a copy; only a kept name is copied out of the file.
        const QByteArray name = QByteArray::fromRawData(bytes.constData() + i + 2, length - 1);
        if (wanted.contains(name) && !m_first.contains(name))
            m_first.insert(QByteArray(name.constData(), name.size()), i);
    }
}

namespace {

// Latin-1 bytes of a name as toLatin1 makes them ('?' for any other character), written into
// a buffer the lookup borrows instead of a new array per lookup. Names the index cannot hold
// (empty or longer than 126) give an empty array.
QByteArray latin1Name(const QString &name, char (&buffer)[126])
{
    if (name.isEmpty() || name.size() > qsizetype(sizeof buffer))
        return {};
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        buffer[i] = c < 0x100 ? char(c) : '?';
    }
    return QByteArray::fromRawData(buffer, name.size());
}

} // namespace

qsizetype DdNamePatternIndex::firstOf(const QString &name) const
{
    char buffer[126];
    const QByteArray latin1 = latin1Name(name, buffer);
    return latin1.isEmpty() ? -1 : m_first.value(latin1, -1);
}

qsizetype DdNamePatternIndex::endOf(const QString &name) const
{
    char buffer[126];
    const QByteArray latin1 = latin1Name(name, buffer);
    const qsizetype at = latin1.isEmpty() ? -1 : m_first.value(latin1, -1);
    return at < 0 ? -1 : at + latin1.size() + 3;
}
