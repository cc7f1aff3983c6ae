#pragma once

#include <QString>

// Source tags and composite keys on which every DD reader and lookup agrees.
// Parts of composite keys are joined by U+001F, which no DD name contains.

inline constexpr QChar kUnitSeparator(0x1F);

struct DdSourceTagNumber
{
    quint32 value = 0;
    bool ok = false;
};

QString normalizeDdDeviceKey(const QString &key);
DdSourceTagNumber parseSourceTagNumber(const QString &tag);
bool isPreferredSourceTag(const QString &a, const QString &b);
QString ddSourceNameKey(const QString &source, const QString &name);
QString ddSourceItemKey(const QString &source, quint32 itemId);
