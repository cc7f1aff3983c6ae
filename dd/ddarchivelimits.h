#pragma once

#include <QString>
#include <QtGlobal>

// What an unpacked DD archive may hold. The extraction keeps these while it writes, and the check
// of the written tree keeps them again afterwards, with the same messages.
class DdArchiveLimits
{
public:
    static constexpr int kMaxFiles = 10000;
    // Every folder below the extraction folder, named by an entry or made for a file's path.
    static constexpr int kMaxDirectories = 10000;
    static constexpr qint64 kMaxFileBytes = 64ll * 1024 * 1024;
    static constexpr qint64 kMaxTotalBytes = 512ll * 1024 * 1024;
    // Below the extraction folder, in UTF-8 bytes: the whole relative path and each name in it.
    // Far below PATH_MAX, so every written path stays within reach of the tree walks.
    static constexpr int kMaxPathBytes = 1024;
    static constexpr int kMaxNameBytes = 255;
    static constexpr int kMaxPathDepth = 64;

    static QString tooManyFilesMessage();
    static QString tooManyDirectoriesMessage();
    static QString fileTooLargeMessage(const QString &shown);
    static QString totalTooLargeMessage();
    static QString linkMessage(const QString &shown);
    static QString specialFileMessage(const QString &shown);
    static QString outsideTargetMessage(const QString &shown);
    static QString pathTooLongMessage(const QString &shown);
};
