/*
 * Groups a catalogue's literal strings by lower-cased file base name and suffix, then builds
 * tables of English strings for methods on demand. The constructor records the string positions
 * under each file key. tableFor reads the method's own file, or the aot file of the same base name
 * when that file holds a string the method's source accepts. It keeps only English strings of a
 * compatible source and caches each table under base name, suffix and source key. The cache is
 * mutable, so the const tableFor can fill it.
 */
#include "dd/ddmethodstringindex.h"

#include "dd/ddkeys.h"
#include "dd/ddliteralstrings.h"

#include <algorithm>

namespace {


// Both parts are lower-cased, so names that differ only in case share one key; hasAotOfSource and
// tableFor build the same shape of key by hand.
QString fileKey(const QString &baseName, const QString &suffix)
{
    return baseName.toLower() + kUnitSeparator + suffix.toLower();
}

// The method's source takes strings of the same normalised tag, and strings without one.
class SourceFilter
{
public:
    explicit SourceFilter(const QString &source)
        : m_any(source.isEmpty())
        , m_source(source)
        , m_key(normalizeDdDeviceKey(source))
    {
    }

    bool accepts(const DdLiteralString &entry) const
    {
        // An empty method source accepts every string; otherwise a string passes with no source,
        // the identical raw source, or the same normalised key.
        return m_any || entry.source.isEmpty() || entry.source == m_source || normalizeDdDeviceKey(entry.source) == m_key;
    }

    // A lone separator stands for the accept-all filter in the cache key, apart from every real
    // normalised key part.
    QString key() const { return m_any ? QString(kUnitSeparator) : m_key; }

private:
    bool m_any;
    QString m_source;
    QString m_key;
};

} // namespace

DdMethodStringIndex::DdMethodStringIndex(const QList<DdLiteralString> &strings)
    : m_strings(strings)
{
    // Strings come in runs of one file; its key is made once per run.
    QString lastFileName;
    QList<int> *lastList = nullptr;
    for (qsizetype i = 0; i < m_strings.size(); ++i) {
        const QString &fileName = m_strings.at(i).fileName;
        // lastList is null only on the first string, so the first file always gets its key looked
        // up.
        if (!lastList || fileName != lastFileName) {
            lastFileName = fileName;
            lastList = &m_byFile[fileKey(ddFileBaseName(fileName), ddFileSuffix(fileName))];
        }
        lastList->append(int(i));
    }
}

bool DdMethodStringIndex::hasAotOfSource(const QString &baseKey, const DdMethod &method) const
{
    const SourceFilter filter(method.source);
    // Stops at the first aot string the filter accepts.
    for (int i : m_byFile.value(baseKey + kUnitSeparator + QStringLiteral("aot"))) {
        if (filter.accepts(m_strings.at(i)))
            return true;
    }
    return false;
}

DdMethodStringIndex::Table DdMethodStringIndex::tableFor(const DdMethod &method) const
{
    const SourceFilter filter(method.source);
    const QString baseKey = ddFileBaseName(method.fileName).toLower();
    const QString methodSuffix = ddFileSuffix(method.fileName).toLower();
    const QString cacheKey = baseKey + kUnitSeparator + methodSuffix + kUnitSeparator + filter.key();
    const auto cached = m_tables.constFind(cacheKey);
    if (cached != m_tables.constEnd())
        return cached.value();

    // A method whose base name has an accepted aot string reads only that aot file's strings, even
    // when its own file has strings too.
    const QString suffix = hasAotOfSource(baseKey, method) ? QStringLiteral("aot") : methodSuffix;
    Table table;
    for (int i : m_byFile.value(baseKey + kUnitSeparator + suffix)) {
        const DdLiteralString &entry = m_strings.at(i);
        if (entry.language.compare(QLatin1String("en"), Qt::CaseInsensitive) != 0 || !filter.accepts(entry))
            continue;
        const QString text = entry.text.trimmed();
        // For number 5 seen as "a" and then "b", first keeps "a" and last keeps "b".
        if (!table.first.contains(entry.index))
            table.first.insert(entry.index, text);
        table.last.insert(entry.index, text);
    }
    for (auto it = table.last.cbegin(); it != table.last.cend(); ++it) {
        if (it.value().contains(QLatin1Char(';')))
            table.listNumbers.append(it.key());
    }
    std::sort(table.listNumbers.begin(), table.listNumbers.end());
    // Stored under the method's own suffix, so a later method with the same base name, suffix and
    // source gets this table without a rebuild.
    m_tables.insert(cacheKey, table);
    return table;
}
