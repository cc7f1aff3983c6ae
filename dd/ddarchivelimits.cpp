/*
 * Builds the Chinese user-facing message for each DD archive limit. The count messages fill in
 * kMaxFiles or kMaxDirectories, the size messages state the sizes in their text, and the entry
 * messages insert the offending entry as the caller shows it. The same text is produced for a
 * given limit and entry on every call.
 */
#include "dd/ddarchivelimits.h"

QString DdArchiveLimits::tooManyFilesMessage()
{
    return QStringLiteral("DD 压缩包文件数量超过限制（最多 %1 个）").arg(kMaxFiles);
}

QString DdArchiveLimits::tooManyDirectoriesMessage()
{
    return QStringLiteral("DD 压缩包目录数量超过限制（最多 %1 个）").arg(kMaxDirectories);
}

// The caller's text goes in at %1 as given; no path is shortened or normalised here.
QString DdArchiveLimits::fileTooLargeMessage(const QString &shown)
{
    return QStringLiteral("DD 解压文件超过 64 MiB 限制: %1").arg(shown);
}

QString DdArchiveLimits::totalTooLargeMessage()
{
    return QStringLiteral("DD 压缩包解压总大小超过 512 MiB 限制");
}

QString DdArchiveLimits::linkMessage(const QString &shown)
{
    return QStringLiteral("DD 压缩包包含符号链接或目录联接: %1").arg(shown);
}

QString DdArchiveLimits::specialFileMessage(const QString &shown)
{
    return QStringLiteral("DD 压缩包包含不支持的特殊文件: %1").arg(shown);
}

QString DdArchiveLimits::outsideTargetMessage(const QString &shown)
{
    return QStringLiteral("DD 解压条目越出目标目录: %1").arg(shown);
}

QString DdArchiveLimits::pathTooLongMessage(const QString &shown)
{
    return QStringLiteral("DD 解压路径过长或层级过深: %1").arg(shown);
}
