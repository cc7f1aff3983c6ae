#include "dd/ddkeys.h"

#include <QStringList>

namespace {
}

DdSourceTagNumber parseSourceTagNumber(const QString &tag)
{
    const QStringList parts = tag.split(QLatin1Char('/'), Qt::KeepEmptyParts);
    if (parts.size() != 2)
        return {};
    bool okFirst = false;
    bool okSecond = false;
    const qulonglong first = parts.at(0).toULongLong(&okFirst, 16);
    const qulonglong second = parts.at(1).toULongLong(&okSecond, 16);
    if (!okFirst || !okSecond || first > 0xFFFF || second > 0xFFFF)
        return {};
    return {quint32((first << 16) | second), true};
}

QString normalizeDdDeviceKey(const QString &key)
{
    const DdSourceTagNumber number = parseSourceTagNumber(key);
    if (number.ok)
        return QString::number(number.value, 16);
    return key.trimmed().toCaseFolded();
}

bool isPreferredSourceTag(const QString &a, const QString &b)
{
    const DdSourceTagNumber na = parseSourceTagNumber(a);
    const DdSourceTagNumber nb = parseSourceTagNumber(b);
    if (na.ok != nb.ok)
        return na.ok;
    if (na.ok)
        return na.value > nb.value;
    return QString::compare(a, b, Qt::CaseInsensitive) > 0;
}

QString ddSourceNameKey(const QString &source, const QString &name)
{
    return normalizeDdDeviceKey(source) + kUnitSeparator + name;
}

QString ddSourceItemKey(const QString &source, quint32 itemId)
{
    return normalizeDdDeviceKey(source) + kUnitSeparator + QString::number(itemId);
}
