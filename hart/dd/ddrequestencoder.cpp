/*
 * Encodes user-entered texts into a HART request payload according to the DD types of its fields.
 * encodeDdFieldValue turns one text into bytes according to its type. encodeDdRequestPayload first
 * sizes the payload from field offsets and lengths, then encodes the fields in order. Each field
 * is placed at its declared offset or after the previous one, bit fields are merged into a shared
 * byte, and the payload can grow when a value is longer than declared.
 */
#include "hart/dd/ddrequestencoder.h"

#include "hart/hartbytes.h"
#include "hart/hartpayloadencoder.h"

#include <cstring>

namespace {

QByteArray floatBytes(float value)
{
    quint32 bits = 0;
    // memcpy copies the raw IEEE bit pattern into an integer without breaking aliasing rules.
    std::memcpy(&bits, &value, sizeof bits);
    return bigEndianBytes(bits, 4);
}

QByteArray doubleBytes(double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bigEndianBytes(bits, 8);
}

QByteArray fitted(QByteArray bytes, int byteLength, char fill)
{
    // A negative length counts as zero. Longer input is cut, and shorter input is padded with
    // fill.
    const int length = qMax(byteLength, 0);
    if (bytes.size() > length)
        bytes.truncate(length);
    else if (bytes.size() < length)
        bytes.append(QByteArray(length - bytes.size(), fill));
    return bytes;
}

QByteArray dateBytes(const QString &text)
{
    // The text is read as year-month-day and written as day, month, year minus 1900; year 2000
    // becomes 100.
    const QStringList parts = text.split(QLatin1Char('-'));
    if (parts.size() != 3)
        return QByteArray(3, '\0');
    // An unreadable part reads as 0 (toInt gives 0 on failure).
    QByteArray bytes(3, '\0');
    bytes[0] = char(quint8(parts.at(2).toInt()));
    bytes[1] = char(quint8(parts.at(1).toInt()));
    // The quint8 cast wraps years before 1900 or after 2155 modulo 256.
    bytes[2] = char(quint8(parts.at(0).toInt() - 1900));
    return bytes;
}

QByteArray hexDigitBytes(const QString &text)
{
    QByteArray digits;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Characters that are not hex digits, such as spaces or colons, are dropped, so "0A:1b"
        // gives the bytes 0A 1B.
        if ((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F'))
            digits.append(char(u));
    }
    return QByteArray::fromHex(digits);
}

} // namespace

QByteArray encodeDdFieldValue(const QString &typeName, const QString &text, int byteLength, bool *ok)
{
    bool converted = true;
    // ok starts out true, and only the failed lambda clears it.
    if (ok)
        *ok = true;
    const auto failed = [&]() {
        if (ok)
            *ok = false;
        return QByteArray();
    };

    // Type names are matched without regard to case.
    const QString type = typeName.toUpper();
    const QString trimmed = text.trimmed();

    if (type == QLatin1String("FLOAT")) {
        // For the numeric types, empty text encodes as zero instead of failing.
        const float value = trimmed.isEmpty() ? 0.0f : trimmed.toFloat(&converted);
        return converted ? floatBytes(value) : failed();
    }
    if (type == QLatin1String("DOUBLE")) {
        const double value = trimmed.isEmpty() ? 0.0 : trimmed.toDouble(&converted);
        return converted ? doubleBytes(value) : failed();
    }
    if (type == QLatin1String("INTEGER")) {
        const qint64 value = trimmed.isEmpty() ? 0 : trimmed.toLongLong(&converted, 10);
        // A negative integer is passed as its two's-complement quint64 and written at byteLength
        // bytes.
        return converted ? bigEndianBytes(quint64(value), byteLength) : failed();
    }
    if (type == QLatin1String("UNSIGNED") || type == QLatin1String("INDEX") || type == QLatin1String("ENUMERATED")
        || type == QLatin1String("BIT_ENUMERATED")) {
        quint64 value = 0;
        // A "0x" prefix selects hex, otherwise decimal; a negative text such as "-1" fails for
        // these unsigned types.
        if (trimmed.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
            value = trimmed.mid(2).toULongLong(&converted, 16);
        else if (!trimmed.isEmpty())
            value = trimmed.toULongLong(&converted, 10);
        return converted ? bigEndianBytes(value, byteLength) : failed();
    }
    if (type == QLatin1String("PACKED_ASCII"))
        return packHartPackedAscii(text, byteLength);
    if (type == QLatin1String("ASCII") || type == QLatin1String("PASSWORD"))
        return fitted(text.toLatin1(), byteLength, '\0'); // toLatin1 writes '?' (0x3F) for wider characters
    if (type == QLatin1String("DATE") || type == QLatin1String("HART_DATE"))
        return trimmed.isEmpty() ? QByteArray(3, '\0') : dateBytes(trimmed);
    // Any other type takes its text as hex digits.
    return fitted(hexDigitBytes(trimmed), byteLength, '\0');
}

QByteArray encodeDdRequestPayload(const QList<HartPayloadField> &fields, const QStringList &texts, QString *error)
{
    const auto refuse = [error](const QString &message) {
        if (error)
            *error = message;
        return QByteArray();
    };

    // Sizes and offsets come from the DD file: absurd ones are refused, naming the field, before
    // anything is allocated for them.
    constexpr qint64 kLargestPayload = 0xFFFF;
    const auto tooLarge = [&refuse](const HartPayloadField &field) {
        return refuse(QStringLiteral("字段 %1 超出请求载荷上限 %2 字节，无法按结构编码。")
                          .arg(field.name, QString::number(kLargestPayload)));
    };
    // The first pass finds the furthest end of any field. A field without an offset follows the
    // running length, and a zero length still counts as one byte. With lengths 2 and 4 and no
    // offsets, the length is 6; a later field at offset 0 keeps it at 6.
    qint64 length = 0;
    qsizetype firstTooLarge = fields.size();
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const HartPayloadField &field = fields.at(i);
        const qint64 start = field.byteOffset >= 0 ? field.byteOffset : length;
        const qint64 end = qMax(length, start + qMax(field.byteLength, 1));
        if (end > kLargestPayload) {
            // Reported when the walk reaches it, so an earlier failing field still speaks first.
            firstTooLarge = i;
            break;
        }
        length = end;
    }
    // The allocation is bounded by kLargestPayload, because the first pass stopped before any end
    // beyond it.
    QByteArray payload(length, '\0');

    qint64 position = 0;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const HartPayloadField &field = fields.at(i);
        // Fields are checked in order, so an unknown length before the oversized field is the
        // error reported.
        if (field.byteLength <= 0)
            return refuse(QStringLiteral("字段 %1 字节长度未知，无法按结构编码。").arg(field.name));
        if (i == firstTooLarge)
            return tooLarge(field);

        // A missing text is empty, which the numeric types encode as zero.
        const QString text = i < texts.size() ? texts.at(i) : QString();
        bool ok = true;
        const QByteArray encoded = encodeDdFieldValue(field.typeName, text, field.byteLength, &ok);
        if (!ok)
            return refuse(QStringLiteral("字段 %1（%2）的输入无法解析：%3").arg(field.name, field.typeName, text));

        const qint64 target = field.byteOffset >= 0 ? field.byteOffset : position;
        // A float or date declared shorter than its value still gets all its bytes: the payload
        // grows rather than being written past its end or cutting the value.
        const qint64 end = target + (field.bitMask != 0 ? 1 : encoded.size());
        if (end > kLargestPayload)
            return tooLarge(field);
        if (end > payload.size())
            payload.append(QByteArray(end - payload.size(), '\0'));

        if (field.bitMask != 0) {
            // The encoded value must fit in the mask shifted down. With mask 0x30 and shift 4 the
            // limit is 3; a value of 2 clears bits 4–5 of the existing byte and sets 0x20.
            const quint64 value = readBigEndianUnsigned(encoded, 0, int(encoded.size()));
            // Taking the shift modulo 64 keeps the shift below 64, so it is always defined.
            const unsigned shift = unsigned(field.bitShift) % 64;
            const quint64 limit = field.bitMask >> shift;
            if (value > limit)
                return refuse(QStringLiteral("字段 %1 值 %2 超出位域范围 0~%3")
                              .arg(field.name, QString::number(value), QString::number(limit)));
            // Only the low eight bits of the mask are applied to the shared byte.
            const quint8 byteMask = quint8(field.bitMask & 0xFF);
            const quint8 old = quint8(payload.at(target));
            payload[target] = char((old & ~byteMask) | (quint8(value << shift) & byteMask));
        } else {
            std::memcpy(payload.data() + target, encoded.constData(), size_t(encoded.size()));
        }
        // Position advances by the encoded size even for a bit field, so the next field without an
        // offset starts after that many bytes.
        position = target + encoded.size();
    }

    // On success any earlier error text is cleared.
    if (error)
        error->clear();
    return payload;
}
