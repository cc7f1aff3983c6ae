#pragma once

#include <QString>

class DdCatalog;
struct HartFrame;

// Readable texts of one frame for the traffic monitor: the detail shown for a trace row and the
// hex text of its data column. Stateless; the catalogue is only passed on, never kept.
namespace HartResponseDescriber {

// Common commands are decoded field by field, others against the DD template when a catalogue
// is given (null allowed), else a fixed note points at the raw bytes.
QString describeFrame(const HartFrame &frame, const DdCatalog *catalog);
// The payload of a response, the whole data field of anything else; "无" when empty.
QString dataHex(const HartFrame &frame);

} // namespace HartResponseDescriber

// "0X1F": the byte as two hex digits, the whole text upper-cased.
QString formatHexByte(quint8 value);
