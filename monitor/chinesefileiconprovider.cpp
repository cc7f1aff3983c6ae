/*
 * Chooses the Chinese type name of each file-dialog entry, testing root before folder so a drive
 * is not called a folder.
 */
#include "monitor/chinesefileiconprovider.h"

#include <QDir>
#include <QFileInfo>

QString ChineseFileIconProvider::type(const QFileInfo &info) const
{
    if (info.isRoot())
        return QStringLiteral("驱动器");
    if (info.isDir())
        return QStringLiteral("文件夹");
    if (info.isFile()) {
        // Example: report.csv is typed "csv 文件".
        const QString suffix = info.suffix();
        return suffix.isEmpty() ? QStringLiteral("文件") : QStringLiteral("%1 文件").arg(suffix);
    }
    // A link whose target is gone.
    if (info.isSymLink())
        return QStringLiteral("快捷方式");
    return QStringLiteral("未知");
}
