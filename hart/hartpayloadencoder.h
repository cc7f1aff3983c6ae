#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

struct HartDeviceProfile;

// Turns the value texts of a builtin request form into request data bytes. A refused value
// gives an empty payload and one Chinese message naming the field (only the first failing
// field is reported).

bool builtinCommandHasRequestFields(int commandNumber);
QByteArray encodeBuiltinRequestPayload(int commandNumber, const QHash<QString, QString> &values,
                                       const HartDeviceProfile &profile, QString *error);

// HART Packed ASCII, 6 bits per character, exactly byteCount bytes; missing characters are spaces.
QByteArray packHartPackedAscii(const QString &text, int byteCount);
// The reverse: every whole group of 3 bytes gives four characters (a trailing 1 or 2 bytes are
// ignored); codes below 0x20 are the letters 0x40..0x5F; trailing blanks are removed.
QString unpackHartPackedAscii(const QByteArray &bytes);

// Empty when the sizes agree; otherwise message, or "必须为 %1 字节" when message is empty.
QString payloadSizeMessage(int actualSize, int expectedSize, const QString &message);

// What the field readers share: the form's values (a missing key reads as an empty text) and
// the error out-parameter (may be null). A reader stores its value only on success.
struct HartFieldReadContext
{
    const QHash<QString, QString> &values;
    QString *error = nullptr;
};

bool readUnsignedField(const HartFieldReadContext &context, const QString &key, const QString &label,
                       quint64 minimum, quint64 maximum, quint64 *value);
bool readFloatField(const HartFieldReadContext &context, const QString &key, const QString &label, float *value);
bool readPackedAsciiField(const HartFieldReadContext &context, const QString &key, const QString &label,
                          int maxCharacters, int byteCount, QByteArray *value);
bool readLatin1Field(const HartFieldReadContext &context, const QString &key, const QString &label,
                     int maxCharacters, QByteArray *value);
bool readCodeListField(const HartFieldReadContext &context, const QString &key, const QString &label, int maxCount,
                       QByteArray *value);
