/*
 * Formats bytes as spaced upper-case hexadecimal, parses typed hexadecimal into bytes, converts
 * between unsigned numbers and big-endian byte runs, and computes the XOR check byte. The
 * functions are independent and keep no state.
 */
#include "hart/hartbytes.h"

#include <QRegularExpression>

QString hexBytes(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

bool parseHexInput(const QString &text, QByteArray *bytes, QString *error)
{
    static const QRegularExpression separators(QStringLiteral("\\s|,|;"));
    static const QRegularExpression prefixes(QStringLiteral("0[xX]"));
    static const QRegularExpression nonHex(QStringLiteral("[^0-9a-fA-F]"));

    const auto fail = [error](const QString &message) {
        if (error)
            *error = message;
        return false;
    };

    QString cleaned = text;
    // Separators go before prefixes, so "0x02, 0x80;00" becomes "0x020x8000" and then "028000",
    // which is three bytes.
    cleaned.remove(separators);
    cleaned.remove(prefixes);
    if (cleaned.isEmpty())
        return fail(QStringLiteral("请输入要发送的十六进制数据。"));
    if (cleaned.size() % 2 != 0)
        return fail(QStringLiteral("十六进制字符数量必须为偶数。"));
    if (cleaned.contains(nonHex))
        return fail(QStringLiteral("包含非十六进制字符。"));
    const QByteArray parsed = QByteArray::fromHex(cleaned.toLatin1());
    if (parsed.isEmpty())
        return fail(QStringLiteral("无法解析十六进制数据。"));

    if (bytes)
        *bytes = parsed;
    if (error)
        error->clear();
    return true;
}

QByteArray bigEndianBytes(quint64 value, int byteCount)
{
    if (byteCount <= 0)
        return {};
    QByteArray out(byteCount, '\0');
    // i stays below 8 because shifting a 64-bit value by 64 or more is undefined. For value 0x1234
    // and count 3 the result is 00 12 34.
    for (int i = 0; i < byteCount && i < 8; ++i)
        out[byteCount - 1 - i] = char((value >> (8 * i)) & 0xFF);
    return out;
}

quint8 xorCheckByte(const QByteArray &bytes, qsizetype from, qsizetype to)
{
    quint8 check = 0;
    for (qsizetype i = from; i < to; ++i)
        check ^= quint8(bytes.at(i));
    return check;
}

quint64 readBigEndianUnsigned(const QByteArray &bytes, int start, int count)
{
    // Out-of-range positions are skipped rather than read, so a caller's slip cannot overrun.
    const qint64 first = qMax<qint64>(start, 0);
    const qint64 end = qMin<qint64>(qint64(start) + qMax(count, 0), bytes.size());
    quint64 value = 0;
    // Each new byte pushes the earlier ones left, so past 8 bytes the oldest fall off the top.
    for (qint64 i = first; i < end; ++i)
        value = (value << 8) | quint8(bytes.at(i));
    return value;
}
