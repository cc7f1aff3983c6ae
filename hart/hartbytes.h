#pragma once

#include <QByteArray>
#include <QString>

// Byte helpers shared by the frame writer, the decoder, the payload codecs and the pages.
// Multi-byte numbers on the HART link are big-endian.

// Every byte as two upper-case hexadecimal digits, pairs separated by one blank.
QString hexBytes(const QByteArray &bytes);

// Reads user-typed hexadecimal ("0x02, 0x80;00"). On failure the bytes are left alone and
// a Chinese message goes to error; both out-pointers may be null.
bool parseHexInput(const QString &text, QByteArray *bytes, QString *error);

// The value's byteCount lowest bytes, most significant first; leading bytes beyond the
// 64-bit value are 0x00; a count of 0 or less gives an empty array.
QByteArray bigEndianBytes(quint64 value, int byteCount);

// The HART check byte: XOR of the bytes in [from, to), which the caller keeps inside the array.
quint8 xorCheckByte(const QByteArray &bytes, qsizetype from, qsizetype to);

// count bytes from start as an unsigned big-endian number; more than 8 bytes keep the last 8.
// The caller keeps start and count inside the array.
quint64 readBigEndianUnsigned(const QByteArray &bytes, int start, int count);
