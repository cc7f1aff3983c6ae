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

// The decimal digits of a value, written into the caller's buffer: keys that hold an item id
// are then made in one allocation.
QStringView ddDecimalDigits(quint32 value, char16_t (&buffer)[10]);

// normalizeDdDeviceKey and the composite keys for records that come in long runs of one
// source: a catalogue has a handful of tags and thousands of records, so the tag of the last
// source asked for is kept and each key is made in one allocation.
class DdSourceKeys
{
public:
    const QString &normalized(const QString &source);
    bool matches(const QString &source, const QString &normalizedKey) { return normalized(source) == normalizedKey; }
    QString nameKey(const QString &source, const QString &name); // ddSourceNameKey
    QString itemKey(const QString &source, quint32 itemId);      // ddSourceItemKey

private:
    QString keyOf(const QString &source, QStringView tail);

    bool m_hasLast = false;
    QString m_lastSource;
    QString m_lastKey;
};
