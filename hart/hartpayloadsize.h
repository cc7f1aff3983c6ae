#pragma once

#include <QString>

// Request data lengths that the universal and common-practice commands accept.

// Empty when the sizes are equal; otherwise customText, or "必须为 %1 字节" when that is empty.
QString exactPayloadSizeText(int actualSize, int expectedSize, const QString &customText);

// Why dataLength bytes of request data are not acceptable for the command; empty when they are.
// Numbers without a rule (DD, vendor and extended commands) accept any length.
QString checkBuiltinPayloadSize(int commandNumber, uint dataLength);
