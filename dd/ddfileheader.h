/*
 * Holds fields read from the header of one binary DD file: region offset and length, device
 * identifiers, revisions, a hex preview and a magic check flag.
 */
#pragma once

#include <QString>

// Header summary of one binary DD file.
struct DdFileHeader
{
    QString fileName;
    qint64 fileSize = 0;
    QString magicHex;
    quint32 objectRegionOffset = 0;
    quint32 objectRegionLength = 0;
    quint32 headerWord12 = 0;
    quint32 manufacturerId = 0;
    quint32 deviceType = 0;
    quint8 deviceRevision = 0;
    quint8 ddRevision = 0;
    quint8 headerByte23 = 0;
    quint8 headerByte24 = 0;
    QString previewHex;
    bool magicOk = false;
};
