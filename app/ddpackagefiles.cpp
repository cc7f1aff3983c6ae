#include "app/ddpackagefiles.h"

#include "dd/ddcache.h"
#include "dd/ddimportcontrol.h"
#include "dd/ddzipstamp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// One MiB per read, which is also the step between progress reports and cancel checks.
constexpr qint64 chunkBytes = 1024 * 1024;

// Lets callers pass a null pointer when they do not want the message.
void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

QString ddPackageIdOfFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("无法读取 DD 压缩包: %1").arg(file.errorString()));
        return QString();
    }
    // The same hash as the DD cache's key: a package id names its cache folder.
    return sha256HexOfOpenFile(file.handle(), QStringLiteral("计算 DD 压缩包校验值失败: %1"), error);
}

QString ddLibraryDirectory()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (data.isEmpty())
        return QString();
    return QDir(data).filePath(QStringLiteral("dd-library"));
}

QString displayNameFromArchive(const QString &path)
{
    const QString name = QFileInfo(path).completeBaseName().trimmed();
    return name.isEmpty() ? QStringLiteral("DD 设备") : name;
}

bool copyToManagedLibrary(const QString &source, const QString &id, QString *managedPath, bool *created,
                          QString *error, DdImportControl *control, int sourceFd, const DdZipStamp *sourceStamp)
{
    // Cleared up front, so every early return leaves it false.
    if (created)
        *created = false;
    const QString library = ddLibraryDirectory();
    if (library.isEmpty()) {
        setError(error, QStringLiteral("无法确定用户数据目录。"));
        return false;
    }
    QString fileName = QFileInfo(source).fileName();
    // A source path without a file name, such as one ending in a separator, still gets a target
    // name.
    if (fileName.isEmpty())
        fileName = QStringLiteral("package.zip");
    const QString packageDirectory = QDir(library).filePath(id);
    // mkpath also succeeds when the folder already exists, so a repeated import of the same id
    // reaches the reuse check below.
    if (!QDir().mkpath(packageDirectory)) {
        setError(error, QStringLiteral("无法创建 DD 库目录: %1").arg(QDir::toNativeSeparators(packageDirectory)));
        return false;
    }
    const QString target = QDir(packageDirectory).filePath(fileName);
    // A file already at the target is reused only if it hashes to id again; any other file there
    // is replaced by the save below. A hash error gives an empty string, which does not match a
    // non-empty id.
    if (QFileInfo(target).isFile() && ddPackageIdOfFile(target, nullptr) == id) {
        if (managedPath)
            *managedPath = QFileInfo(target).absoluteFilePath();
        return true;
    }
    if (!writeManagedCopy(QFileInfo(source).absoluteFilePath(), target, error, control, sourceFd, sourceStamp)) {
        // Only an empty folder goes: one that holds an earlier copy stays.
        QDir().rmdir(packageDirectory);
        return false;
    }
    if (managedPath)
        *managedPath = QFileInfo(target).absoluteFilePath();
    if (created)
        *created = true;
    return true;
}

bool writeManagedCopy(const QString &source, const QString &target, QString *error, DdImportControl *control,
                      int sourceFd, const DdZipStamp *sourceStamp)
{
    QFile input(source);
    // With a descriptor, QFile wraps it without taking it over, so the caller keeps it open. The
    // seek to 0 is needed because earlier reads of the same descriptor may have moved its
    // position.
    const bool opened = sourceFd >= 0
        ? input.open(sourceFd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle) && input.seek(0)
        : input.open(QIODevice::ReadOnly);
    if (!opened) {
        setError(error, QStringLiteral("无法读取 DD 压缩包: %1").arg(input.errorString()));
        return false;
    }
    // The stage is entered before any bytes are counted, so the progress of this loop is read as
    // copying.
    if (control)
        control->enterStage(DdImportControl::Stage::Copying);
    // QSaveFile writes to a temporary file and puts it at target only on commit(); cancelWriting()
    // throws the temporary file away.
    QSaveFile output(target);
    if (!output.open(QIODevice::WriteOnly)) {
        setError(error, QStringLiteral("无法创建受管 DD 压缩包: %1").arg(output.errorString()));
        return false;
    }
    // The size when opened. A file that grows later only makes done pass total.
    const qint64 total = input.size();
    qint64 done = 0;
    while (!input.atEnd()) {
        // Checked before each chunk: for a 3 MiB file at 0, 1 and 2 MiB, and again after the loop
        // at 3 MiB.
        if (!DdImportControl::proceed(control, done, total, error)) {
            output.cancelWriting();
            return false;
        }
        const QByteArray chunk = input.read(chunkBytes);
        // An empty read ends the loop. Without an error it is an early end of file, for example a
        // file that shrank after its size was taken.
        if (chunk.isEmpty()) {
            if (input.error() != QFileDevice::NoError) {
                setError(error, QStringLiteral("读取 DD 压缩包失败: %1").arg(input.errorString()));
                output.cancelWriting();
                return false;
            }
            break;
        }
        // A short write counts as a failure, as a complete one.
        if (output.write(chunk) < chunk.size()) {
            setError(error, QStringLiteral("写入受管 DD 压缩包失败: %1").arg(output.errorString()));
            output.cancelWriting();
            return false;
        }
        done += chunk.size();
    }
    // This last call reports done against total and catches a cancel that came during the final
    // chunk.
    if (!DdImportControl::proceed(control, done, total, error)) {
        output.cancelWriting();
        return false;
    }
    // Written to since its id was taken, the source may have given the copy other bytes.
    if (sourceStamp && !sourceStamp->matches(input.handle())) {
        setError(error, DdZipStamp::changedMessage());
        output.cancelWriting();
        return false;
    }
    if (!output.commit()) {
        setError(error, QStringLiteral("保存受管 DD 压缩包失败: %1").arg(output.errorString()));
        return false;
    }
    return true;
}

bool isPathInsideDirectory(const QString &path, const QString &directory)
{
    // An empty path or directory is never inside anything.
    if (path.isEmpty() || directory.isEmpty())
        return false;
    const QFileInfo baseInfo(directory);
    // canonicalFilePath resolves symlinks and is empty for a path that does not exist; the
    // absolute path, left unresolved, is used in its place.
    QString base = baseInfo.canonicalFilePath();
    if (base.isEmpty())
        base = baseInfo.absoluteFilePath();
    const QFileInfo targetInfo(path);
    QString target = targetInfo.canonicalFilePath();
    if (target.isEmpty())
        target = targetInfo.absoluteFilePath();
    base = QDir::cleanPath(base);
    target = QDir::cleanPath(target);
    // The trailing slash keeps the directory itself and its siblings outside. "/a/dd-library"
    // becomes "/a/dd-library/", which neither "/a/dd-library" nor "/a/dd-library2/x" starts with.
    if (!base.endsWith(QLatin1Char('/')))
        base.append(QLatin1Char('/'));
    return target.startsWith(base, Qt::CaseSensitive);
}
