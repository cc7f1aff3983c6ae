#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// One package of a release: the platform it is for and how to fetch and verify it.
struct UpdateAsset
{
    QString os;           // windows, macos or linux
    QString architecture; // x64 or arm64
    QString packageType;  // zip, dmg, deb or tar.gz
    QString fileName;
    qint64 size = 0;
    QByteArray sha256;    // 64 lower-case hexadecimal digits
    QUrl url;
};
