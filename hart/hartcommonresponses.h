#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Line-by-line decoding of the responses of the universal and common-practice commands.
// Payload offsets count from the first byte after the two status bytes; every read is bounded
// by the payload, whatever its length.
namespace HartResponseDescriber {

bool isCommonCommandDecoded(int command);
// Empty when the command is not decoded here or the payload length does not fit it.
QStringList decodeCommonResponse(int command, const QByteArray &payload);

// Big-endian IEEE single at offset, 8 significant digits, then a blank and the unit when there
// is one; "NaN/无效" for missing bytes, NaN or infinity.
QString formatHartFloat(const QByteArray &payload, int offset, const QString &unit);
// The same with the unit named by the unit code at unitOffset.
QString formatHartFloatWithUnitCode(const QByteArray &payload, int offset, int unitOffset);
// Day, month, year - 1900 at offset as "yyyy-MM-dd"; empty when the 3 bytes are not all there.
QString formatHartDate(const QByteArray &payload, int offset);
// Packed ASCII of the bytes [offset, offset + count) that lie inside the payload.
QString unpackPackedAscii(const QByteArray &payload, int offset, int count);
// The first count bytes, cut at the first zero byte, as Latin-1.
QString latin1UntilNul(const QByteArray &payload, int count);
// Codes 246-249 are PV..QV; legacy devices without a variable table map 0-3 to them as well.
QString deviceVariableText(quint8 code, bool legacy);

} // namespace HartResponseDescriber

// Short unit text of a HART unit code: empty for 250 (not used), "unit %1" when unknown.
QString hartUnitText(quint8 unitCode);
