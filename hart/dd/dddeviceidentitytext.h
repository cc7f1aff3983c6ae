#pragma once

#include "dd/ddcatalog.h"
#include "dd/ddfileheader.h"

#include <QString>

// Which device a DD package describes, as the main window and the DD device page show it.

// The recognised header with the greatest (device revision, DD revision, byte 23), the earliest on
// ties; a default header (magicOk false) when there is none.
DdFileHeader primaryDdFileHeader(const DdCatalog &catalog);
// "manufacturer · device", empty without a recognised header.
QString formatDeviceIdentityShort(const DdCatalog &catalog);
// "厂商：… · 设备：… · Device Rev n · DD Rev n", or "DD 设备身份未解析".
QString formatDeviceIdentitySummary(const DdCatalog &catalog);
