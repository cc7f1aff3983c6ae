#pragma once

#include <QByteArray>
#include <QString>

// HART Packed ASCII of the message, tag and descriptor fields of the basic parameters page.

// Exactly byteCount bytes holding byteCount / 3 * 4 characters: lower-case letters become
// upper case, every character outside 0x20..0x5F (a character beyond Latin-1 included) and every
// position past the text a blank; characters beyond the capacity are dropped.
QByteArray packHartAscii(const QString &text, int byteCount);

// The characters of the bytes [offset, offset + length) that lie inside data; an incomplete last
// group of three bytes is ignored and trailing blanks are removed.
QString unpackHartAscii(const QByteArray &data, int offset, int length);
