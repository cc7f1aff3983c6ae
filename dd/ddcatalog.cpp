/*
 * Answers lookups over a DdCatalog's loaded lists, each returning a copy of the first or preferred
 * match, or a default-constructed record when nothing matches. Source-qualified lookups compare
 * normalizeDdDeviceKey of both sides; name-only lookups of methods and objects settle duplicates
 * with isPreferredSourceTag, and menuByName goes through the m_menuIndex hash built by
 * buildMenuIndex.
 */
#include "dd/ddcatalog.h"

#include "dd/ddkeys.h"

namespace {

// First record of the list whose name matches exactly and whose source agrees after normalisation.
template<typename Record>
Record firstInSource(const QList<Record> &records, const QString &name, const QString &source)
{
    // The key is normalised once; each record's source is normalised per comparison. Names must
    // match exactly.
    const QString key = normalizeDdDeviceKey(source);
    for (const Record &record : records) {
        if (record.name == name && normalizeDdDeviceKey(record.source) == key)
            return record;
    }
    // A default record stands for "not found"; callers tell it apart by its empty fields.
    return Record();
}

template<typename Record>
Record firstNamed(const QList<Record> &records, const QString &name)
{
    for (const Record &record : records) {
        if (record.name == name)
            return record;
    }
    return Record();
}

} // namespace

DdCollection DdCatalog::collection(const QString &name) const
{
    return firstNamed(m_collections, name);
}

DdEditDisplay DdCatalog::editDisplay(const QString &name) const
{
    return firstNamed(m_editDisplays, name);
}

QList<DdObject> DdCatalog::commandObjects() const
{
    QList<DdObject> result;
    for (const DdObject &object : m_objects) {
        // Exact, case-sensitive comparison with "command".
        if (object.kind == QLatin1String("command"))
            result.append(object);
    }
    return result;
}

DdMenu DdCatalog::menuInSource(const QString &name, const QString &source) const
{
    return firstInSource(m_menus, name, source);
}

DdMenu DdCatalog::menuByName(const QString &name) const
{
    const auto it = m_menuIndex.constFind(name);
    // The stored index is range-checked, so an index that no longer fits m_menus gives an empty
    // menu instead of an out-of-range access.
    if (it == m_menuIndex.constEnd() || it.value() < 0 || it.value() >= m_menus.size())
        return DdMenu();
    return m_menus.at(it.value());
}

DdMethod DdCatalog::methodInSource(const QString &name, const QString &source) const
{
    return firstInSource(m_methods, name, source);
}

// Among same-named methods the longest sourceText wins, and a tie goes to the preferred source
// tag. Example: lengths 10, 30, 30 pick the second unless the third's source is preferred over the
// second's.
DdMethod DdCatalog::methodByName(const QString &name) const
{
    const DdMethod *chosen = nullptr;
    for (const DdMethod &method : m_methods) {
        if (method.name != name)
            continue;
        if (!chosen) {
            chosen = &method;
            continue;
        }
        const qsizetype length = method.sourceText.size();
        const qsizetype chosenLength = chosen->sourceText.size();
        if (length > chosenLength
            || (length == chosenLength && isPreferredSourceTag(method.source, chosen->source)))
            chosen = &method;
    }
    return chosen ? *chosen : DdMethod();
}

// Both item id and normalised source must agree; the first such object wins.
DdObject DdCatalog::objectById(quint32 itemId, const QString &source) const
{
    const QString key = normalizeDdDeviceKey(source);
    for (const DdObject &object : m_objects) {
        if (object.itemId == itemId && normalizeDdDeviceKey(object.source) == key)
            return object;
    }
    return DdObject();
}

DdObject DdCatalog::objectInSource(const QString &name, const QString &source) const
{
    return firstInSource(m_objects, name, source);
}

DdObject DdCatalog::objectByName(const QString &name) const
{
    const DdObject *chosen = nullptr;
    for (const DdObject &object : m_objects) {
        if (object.name != name)
            continue;
        // No length criterion here: a later object replaces the choice only when its source tag is
        // preferred.
        if (!chosen || isPreferredSourceTag(object.source, chosen->source))
            chosen = &object;
    }
    return chosen ? *chosen : DdObject();
}
