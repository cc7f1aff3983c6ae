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

qsizetype DdNamePatternIndex::firstOf(const QString &name) const
{
    return m_first.value(name.toLatin1(), -1);
}

qsizetype DdNamePatternIndex::endOf(const QString &name) const
{
    const QByteArray latin1 = name.toLatin1();
    const qsizetype at = m_first.value(latin1, -1);
    return at < 0 ? -1 : at + latin1.size() + 3;
}
