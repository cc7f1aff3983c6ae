#include "pages/hartpackedascii.h"

#include "hart/hartcommonresponses.h"
#include "hart/hartpayloadencoder.h"

QByteArray packHartAscii(const QString &text, int byteCount)
{
    // One blank per character that Latin-1 cannot hold: a character outside the basic plane
    // (two UTF-16 units) must take one position, not two.
    QString latin1;
    latin1.reserve(text.size());
    for (const char32_t codePoint : text.toUcs4())
        latin1.append(codePoint > 0xFF ? QChar(u' ') : QChar(char16_t(codePoint)));
    return packHartPackedAscii(latin1, byteCount);
}

QString unpackHartAscii(const QByteArray &data, int offset, int length)
{
    return HartResponseDescriber::unpackPackedAscii(data, offset, length);
}
