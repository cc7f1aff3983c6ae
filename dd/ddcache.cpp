#include "dd/ddcache.h"

#include "dd/ddfileset.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QUuid>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

const int kMaxFiles = 10000;
const qint64 kMaxFileSize = 64ll * 1024 * 1024;
const qint64 kMaxTotalSize = 512ll * 1024 * 1024;
const int kTarTimeoutMs = 60000;
const int kFallbackTimeoutMs = 120000;

// The archive tools of this platform: bsdtar takes tar's arguments, unzip stands in for Expand-Archive.
const QString kTarProgram = QStringLiteral("bsdtar");
const QString kFallbackProgram = QStringLiteral("unzip");

void setError(QString *error, const QString &message)
{
    if (error)
        *error = message;
}

bool succeed(QString *error)
{
    if (error)
        error->clear();
    return true;
}

bool fail(QString *error, const QString &message)
{
    setError(error, message);
    return false;
}

bool isLink(const QFileInfo &info)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 4, 0)
    return info.isSymLink() || info.isJunction();
#else
    return info.isSymLink();
#endif
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Runs one extraction program; true only for a normal exit with code 0 within the time-out.
// A run that overstays is killed and reaped, so it cannot write on while the next program runs.
bool runExtractor(const QString &program, const QStringList &arguments, int timeoutMs, QString *standardError)
{
    QProcess process;
    // An encrypted entry makes both tools ask for a passphrase; with an open input or a terminal
    // they would wait for one until the time-out. No input and no controlling terminal make them
    // refuse the entry at once.
    process.setStandardInputFile(QProcess::nullDevice());
#ifdef Q_OS_UNIX
    process.setChildProcessModifier([] { ::setsid(); });
#endif
    process.start(program, arguments);
    const bool finished = process.waitForFinished(timeoutMs);
    if (!finished && process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(-1);
    }
    *standardError = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// An archive may carry directories without owner read, write or search permission, which would
// hide their entries from the checks and keep the directory from being removed. Opens the
// tree top-down.
void grantOwnerAccess(const QString &directory)
{
    QFile::setPermissions(directory, QFile::permissions(directory) | QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                         | QFileDevice::ExeOwner);
    QDirIterator it(directory, QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        if (!isLink(it.fileInfo()))
            grantOwnerAccess(it.filePath());
    }
}

bool isUsablePackage(const QString &directory, QString *checkError)
{
    return checkExtractedDdArchive(directory, checkError) && containsDdObjectFile(directory);
}

} // namespace

QString ddCacheRoot()
{
    const QString configured = qEnvironmentVariable("VELMORIX_DD_CACHE_ROOT").trimmed();
    if (!configured.isEmpty())
        return QFileInfo(configured).absoluteFilePath();
    QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (base.isEmpty())
        base = QDir::current().absoluteFilePath(QStringLiteral("dd-cache"));
    return QDir(base).absoluteFilePath(QStringLiteral("dd-packages"));
}

QString sha256HexOfFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("无法读取 DD 压缩包并计算 SHA-256: %1").arg(file.errorString()));
        return QString();
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(1024 * 1024);
        if (chunk.isEmpty()) {
            if (file.error() != QFileDevice::NoError) {
                setError(error, QStringLiteral("读取 DD 压缩包并计算 SHA-256 失败: %1").arg(file.errorString()));
                return QString();
            }
            break;
        }
        hash.addData(chunk);
    }
    if (error)
        error->clear();
    return QString::fromLatin1(hash.result().toHex());
}

bool importDdZipToCache(const QString &zipPath, QString *extractedDirectory, QString *error)
{
    const QFileInfo zipInfo(zipPath);
    if (!zipInfo.exists() || !zipInfo.isFile())
        return fail(error, QStringLiteral("DD 压缩包不存在: %1").arg(zipPath));
    const QString archive = zipInfo.absoluteFilePath();

    QString hashError;
    const QString packageId = sha256HexOfFile(archive, &hashError);
    if (packageId.isEmpty())
        return fail(error, hashError);

    const QString root = ddCacheRoot();
    if (!QDir().mkpath(root))
        return fail(error, QStringLiteral("无法创建 DD 缓存目录: %1").arg(native(root)));

    const QString target = QDir(root).absoluteFilePath(packageId);
    const QFileInfo targetInfo(target);
    if (targetInfo.exists() || targetInfo.isSymLink()) {
        QString checkError;
        if (isUsablePackage(target, &checkError)) {
            if (extractedDirectory)
                *extractedDirectory = target;
            return succeed(error);
        }
        if (!removePathRecursively(target))
            return fail(error, QStringLiteral("现有 DD 缓存无效且无法清理: %1。%2").arg(native(target), checkError));
    }

    const QString staging = QDir(root).absoluteFilePath(
        QStringLiteral("%1.staging-%2").arg(packageId, QUuid::createUuid().toString(QUuid::WithoutBraces)));
    if (!QDir().mkpath(staging))
        return fail(error, QStringLiteral("无法创建 DD 解压临时目录: %1").arg(native(staging)));

    // From here on every failure takes the staging directory with it.
    QString stepError;
    if (!extractZip(archive, staging, &stepError)) {
        removePathRecursively(staging);
        return fail(error, stepError);
    }
    // A directory the archive left without owner access would hide its entries from the check.
    grantOwnerAccess(staging);
    if (!checkExtractedDdArchive(staging, &stepError)) {
        removePathRecursively(staging);
        return fail(error, stepError);
    }
    if (!containsDdObjectFile(staging)) {
        removePathRecursively(staging);
        return fail(error, QStringLiteral("压缩包已解压，但未发现 .sym/.fm8/.fm6/.fms/.aot/.imp/.im8/symbols.txt/shapes.txt 文件"));
    }
    if (!QDir().rename(staging, target)) {
        removePathRecursively(staging);
        QString ignored;
        // Another import may have published the same archive in the meantime.
        if (!isUsablePackage(target, &ignored))
            return fail(error, QStringLiteral("无法发布 DD 缓存目录: %1").arg(native(target)));
    }
    if (extractedDirectory)
        *extractedDirectory = target;
    return succeed(error);
}

bool extractZip(const QString &zipPath, const QString &destinationDirectory, QString *error)
{
    QDir().mkpath(destinationDirectory);
    const QString archive = native(zipPath);
    const QString destination = native(destinationDirectory);

    QString tarError;
    if (runExtractor(kTarProgram, {QStringLiteral("-xf"), archive, QStringLiteral("-C"), destination}, kTarTimeoutMs,
                     &tarError))
        return succeed(error);

    QString fallbackError;
    if (runExtractor(kFallbackProgram, {QStringLiteral("-o"), QStringLiteral("-q"), archive, QStringLiteral("-d"), destination},
                     kFallbackTimeoutMs, &fallbackError))
        return succeed(error);

    return fail(error, QStringLiteral("无法解压 DD zip。tar: %1 powershell: %2").arg(tarError, fallbackError));
}

bool checkExtractedDdArchive(const QString &directory, QString *error)
{
    const QFileInfo rootInfo(directory);
    const QString canonicalRoot = rootInfo.canonicalFilePath();
    if (!rootInfo.exists() || !rootInfo.isDir() || canonicalRoot.isEmpty())
        return fail(error, QStringLiteral("DD 解压目录无效: %1").arg(native(directory)));
    if (isLink(rootInfo))
        return fail(error, QStringLiteral("DD 解压目录不能是符号链接或目录联接: %1").arg(native(directory)));

    int fileCount = 0;
    qint64 total = 0;
    QDirIterator it(directory, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo entry = it.fileInfo();
        const QString shown = native(entry.absoluteFilePath());
        if (isLink(entry))
            return fail(error, QStringLiteral("DD 压缩包包含符号链接或目录联接: %1").arg(shown));
        const QString canonical = entry.canonicalFilePath();
        if (canonical.isEmpty() || !isPathInsideRoot(canonicalRoot, canonical))
            return fail(error, QStringLiteral("DD 解压条目越出目标目录: %1").arg(shown));
        if (entry.isDir())
            continue;
        if (!entry.isFile())
            return fail(error, QStringLiteral("DD 压缩包包含不支持的特殊文件: %1").arg(shown));
        if (++fileCount > kMaxFiles)
            return fail(error, QStringLiteral("DD 压缩包文件数量超过限制（最多 %1 个）").arg(kMaxFiles));
        const qint64 size = entry.size();
        if (size > kMaxFileSize)
            return fail(error, QStringLiteral("DD 解压文件超过 64 MiB 限制: %1").arg(shown));
        if (total + size > kMaxTotalSize)
            return fail(error, QStringLiteral("DD 压缩包解压总大小超过 512 MiB 限制"));
        total += size;
    }
    return succeed(error);
}

bool checkDdInputLimits(const QList<QFileInfo> &files, QString *error)
{
    int fileCount = 0;
    qint64 total = 0;
    for (const QFileInfo &file : files) {
        if (!isDdObjectFile(file))
            continue;
        const QString shown = native(file.absoluteFilePath());
        if (isLink(file))
            return fail(error, QStringLiteral("DD 输入文件不能是符号链接或目录联接: %1").arg(shown));
        if (++fileCount > kMaxFiles)
            return fail(error, QStringLiteral("DD 输入文件数量超过限制（最多 %1 个）").arg(kMaxFiles));
        const qint64 size = file.size();
        if (size > kMaxFileSize)
            return fail(error, QStringLiteral("DD 输入文件超过 64 MiB 限制: %1").arg(shown));
        if (total + size > kMaxTotalSize)
            return fail(error, QStringLiteral("DD 输入文件总大小超过 512 MiB 限制"));
        total += size;
    }
    return succeed(error);
}

bool containsDdObjectFile(const QString &directory)
{
    QDirIterator it(directory, QDir::Files | QDir::Readable | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (isDdObjectFile(it.fileInfo()))
            return true;
    }
    return false;
}

bool removePathRecursively(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    if (isLink(info) || !info.isDir())
        return QFile::remove(path);
    if (QDir(path).removeRecursively())
        return true;
    grantOwnerAccess(path);
    return QDir(path).removeRecursively();
}
