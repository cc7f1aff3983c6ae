/*
 * Keeps a per-user cache of unpacked DD zip packages, each in a folder named by the lower-case hex
 * SHA-256 of the zip's bytes. An import hashes an open descriptor and reuses a folder that passes
 * checkExtractedDdArchive and holds a DD object file. Otherwise it unpacks into a uniquely named
 * staging sibling held under an flock, checks the tree again on disk, confirms that the DdZipStamp
 * taken before hashing still matches, and renames the staging folder into place. Removal walks
 * trees through descriptors, so links are deleted and never followed. Two cleanup functions drop
 * unlocked staging folders and packages whose id is not kept.
 */
#include "dd/ddcache.h"

#include "dd/ddarchivelimits.h"
#include "dd/ddfileset.h"
#include "dd/ddimportcontrol.h"
#include "dd/ddzipextraction.h"
#include "dd/ddzipstamp.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QUuid>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A few milliseconds of hashing even under a sanitizer: the cancel is seen well within a second.
const qsizetype kHashBlockBytes = 1024 * 1024;
// The %1 of both templates receives the system's reason, from qt_error_string(errno).
const QString kHashOpenFailure = QStringLiteral("无法读取 DD 压缩包并计算 SHA-256: %1");
const QString kHashReadFailure = QStringLiteral("读取 DD 压缩包并计算 SHA-256 失败: %1");

// A null error pointer means the caller wants no message; every helper here accepts one.
void setError(QString *error, const QString &message)
{
    if (error)
        *error = message;
}

// Clearing matters because callers reuse one error string across steps: a success must not leave
// an earlier step's message behind.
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

// Junctions are only recognised where Qt offers isJunction; with older Qt, only symbolic links
// count as links.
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

// The same two tests an import applies before publishing, so a reused folder meets the same bar as
// a freshly unpacked one; the object-file search runs only once the limits check has passed.
bool isUsablePackage(const QString &directory, QString *checkError)
{
    return checkExtractedDdArchive(directory, checkError) && containsDdObjectFile(directory);
}

// An import holds an exclusive lock on its staging directory while it works there, so a staging
// directory nobody holds is what an interrupted import left. The lock ends with the process.
class StagingLock
{
public:
    // O_NOFOLLOW and O_DIRECTORY make a link or non-directory at the path yield no descriptor, and
    // so no lock.
    explicit StagingLock(const QString &directory)
        : m_fd(::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC))
    {
        if (m_fd < 0)
            return;
        // LOCK_NB never waits. EWOULDBLOCK means another open holds the lock, so the directory is
        // busy; any other failure leaves busy false.
        if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            m_busy = errno == EWOULDBLOCK;
            ::close(m_fd);
            m_fd = -1;
        }
    }
    // Closing the descriptor releases the flock, so the lock lasts exactly as long as this object.
    ~StagingLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    StagingLock(const StagingLock &) = delete;
    StagingLock &operator=(const StagingLock &) = delete;

    // isHeld and isBusy are not opposites: a failed open or a failed lock for another reason gives
    // neither.
    bool isHeld() const { return m_fd >= 0; }
    bool isBusy() const { return m_busy; }

private:
    int m_fd = -1;
    bool m_busy = false;
};

// Opens a directory below parentFd without following a link; one without owner access (as
// archives could leave them) gets it first.
int openDirectoryAt(int parentFd, const char *name)
{
    // On EACCES, owner rwx is granted once and the open retried; fchmodat sets the mode to 0700
    // outright.
    const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::openat(parentFd, name, flags);
    if (fd < 0 && errno == EACCES && ::fchmodat(parentFd, name, 0700, 0) == 0)
        fd = ::openat(parentFd, name, flags);
    return fd;
}

// Unlinks every entry of the directory that is no directory and returns the subdirectories.
QList<QByteArray> clearFilesOf(int fd)
{
    // Owner rwx is needed to list the directory and unlink its entries; the other mode bits are
    // kept as they were.
    struct stat info {};
    if (::fstat(fd, &info) == 0 && (info.st_mode & 0700) != 0700)
        ::fchmod(fd, (info.st_mode & 07777) | 0700);
    QList<QByteArray> directories;
    // Works on a duplicate because closedir closes the descriptor it wraps, while the caller keeps
    // using fd afterwards.
    const int listFd = ::dup(fd);
    DIR *listing = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!listing) {
        if (listFd >= 0)
            ::close(listFd);
        return directories;
    }
    while (const dirent *entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        bool directory = entry->d_type == DT_DIR;
        // Some filesystems leave d_type unknown. fstatat without following makes a link to a
        // directory count as a non-directory, so the link itself is unlinked.
        if (entry->d_type == DT_UNKNOWN) {
            struct stat child {};
            directory = ::fstatat(fd, entry->d_name, &child, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(child.st_mode);
        }
        if (directory)
            directories.append(name);
        else
            ::unlinkat(fd, entry->d_name, 0);
    }
    ::closedir(listing);
    return directories;
}

// Removes a directory tree one level at a time through descriptors, holding only the current
// one: neither paths beyond PATH_MAX (where QDir gives up), any depth nor names that are no
// UTF-8 stop it. Links inside are removed, never followed.
bool removeDirectoryTree(const QByteArray &path)
{
    // Example for a/{f, b/{g}}: f is unlinked and b is pending; the walk descends into b, unlinks
    // g, climbs back, removes b, then rmdir removes a.
    int fd = openDirectoryAt(AT_FDCWD, path.constData());
    if (fd < 0 && errno == EACCES && ::chmod(path.constData(), 0700) == 0)
        fd = openDirectoryAt(AT_FDCWD, path.constData());
    if (fd < 0)
        return false;
    // name is the entry's name in its parent, used to remove it after climbing back; pending holds
    // the subdirectories not yet entered.
    struct Level
    {
        QByteArray name;
        QList<QByteArray> pending;
    };
    // The root level has an empty name and is never unlinked inside the loop; the final rmdir
    // removes it by path.
    QList<Level> levels{Level{QByteArray(), clearFilesOf(fd)}};
    while (true) {
        // The reference is not used after levels.append, which may reallocate; each turn takes
        // last() again.
        Level &level = levels.last();
        if (!level.pending.isEmpty()) {
            const QByteArray child = level.pending.takeLast();
            const int childFd = openDirectoryAt(fd, child.constData());
            // A child that cannot be opened is dropped and stays on disk, so its parent's removal
            // and the final rmdir fail.
            if (childFd < 0)
                continue;
            ::close(fd);
            fd = childFd;
            levels.append(Level{child, clearFilesOf(fd)});
            continue;
        }
        if (levels.size() == 1)
            break;
        const QByteArray name = level.name;
        levels.removeLast();
        // Climbs through the current descriptor's "..", which needs no long path string.
        const int parentFd = ::openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        if (parentFd < 0)
            return false;
        fd = parentFd;
        ::unlinkat(fd, name.constData(), AT_REMOVEDIR);
    }
    ::close(fd);
    // ENOENT counts as success: the tree is gone either way.
    return ::rmdir(path.constData()) == 0 || errno == ENOENT;
}

} // namespace

QString ddCacheRoot()
{
    // A non-empty value of this environment variable overrides the default and is made absolute
    // against the working directory.
    const QString configured = qEnvironmentVariable("VELMORIX_DD_CACHE_ROOT").trimmed();
    if (!configured.isEmpty())
        return QFileInfo(configured).absoluteFilePath();
    QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Example: with no AppDataLocation and a working directory of /work, the root becomes
    // /work/dd-cache/dd-packages.
    if (base.isEmpty())
        base = QDir::current().absoluteFilePath(QStringLiteral("dd-cache"));
    return QDir(base).absoluteFilePath(QStringLiteral("dd-packages"));
}

QString sha256HexOfOpenFile(int fd, const QString &readFailure, QString *error, DdImportControl *control)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        setError(error, readFailure.arg(qt_error_string(errno)));
        return QString();
    }
    // total is the size at fstat time and only feeds progress; reading stops at end of file, so
    // bytes added later are hashed too.
    const qint64 total = info.st_size;
    if (control)
        control->enterStage(DdImportControl::Stage::Hashing);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray block(kHashBlockBytes, Qt::Uninitialized);
    qint64 done = 0;
    for (;;) {
        // Called before each read with the bytes done so far. Example: a 2.5 MiB file gives four
        // reads (1 MiB, 1 MiB, 0.5 MiB, then 0) and five proceed calls, counting the one after the
        // loop.
        if (!DdImportControl::proceed(control, done, total, error))
            return QString();
        // By offset: the caller may read the same file before or after.
        const ssize_t read = ::pread(fd, block.data(), size_t(block.size()), off_t(done));
        if (read < 0) {
            // An interrupted read is retried at the same offset.
            if (errno == EINTR)
                continue;
            setError(error, readFailure.arg(qt_error_string(errno)));
            return QString();
        }
        if (read == 0)
            break;
        hash.addData(QByteArrayView(block.constData(), qsizetype(read)));
        done += read;
    }
    // A final report with done equal to the bytes read, so a cancel requested during the last
    // block still fails the hash.
    if (!DdImportControl::proceed(control, done, total, error))
        return QString();
    if (error)
        error->clear();
    return QString::fromLatin1(hash.result().toHex());
}

int openDdZip(const QString &zipPath, QString *error)
{
    const QFileInfo zipInfo(zipPath);
    // Checks existence before opening so a missing path gets its own message instead of the
    // generic open failure.
    if (!zipInfo.exists() || !zipInfo.isFile()) {
        setError(error, QStringLiteral("DD 压缩包不存在: %1").arg(zipPath));
        return -1;
    }
    const int fd = ::open(QFile::encodeName(zipInfo.absoluteFilePath()).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        setError(error, kHashOpenFailure.arg(qt_error_string(errno)));
    // The caller owns and must close a non-negative descriptor.
    return fd;
}

QString sha256HexOfFile(const QString &path, QString *error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        setError(error, kHashOpenFailure.arg(qt_error_string(errno)));
        return QString();
    }
    // No control: no progress reporting and no cancel.
    const QString hash = sha256HexOfOpenFile(fd, kHashReadFailure, error);
    ::close(fd);
    return hash;
}

bool importDdZipToCache(const QString &zipPath, QString *extractedDirectory, QString *error, DdImportControl *control,
                        bool *reusedFromCache, QString *packageId)
{
    // Reset before opening, so an open failure also leaves false.
    if (reusedFromCache)
        *reusedFromCache = false;
    const int fd = openDdZip(zipPath, error);
    if (fd < 0)
        return false;
    const bool imported = importDdZipToCache(fd, extractedDirectory, error, control, reusedFromCache, packageId);
    ::close(fd);
    return imported;
}

bool importDdZipToCache(int zipFd, QString *extractedDirectory, QString *error, DdImportControl *control,
                        bool *reusedFromCache, QString *packageId)
{
    if (reusedFromCache)
        *reusedFromCache = false;
    // Before the first read: a rewrite of the file in place from here on shows in its stamp.
    const DdZipStamp stamp = DdZipStamp::of(zipFd);
    // A separate string, because id.isEmpty() is the only failure signal; its message, or the
    // cancel message, is passed on by fail.
    QString hashError;
    const QString id = sha256HexOfOpenFile(zipFd, kHashReadFailure, &hashError, control);
    if (id.isEmpty())
        return fail(error, hashError);
    if (packageId)
        *packageId = id;

    const QString root = ddCacheRoot();
    if (!QDir().mkpath(root))
        return fail(error, QStringLiteral("无法创建 DD 缓存目录: %1").arg(native(root)));

    const QString target = QDir(root).absoluteFilePath(id);
    const QFileInfo targetInfo(target);
    // isSymLink is asked as well because exists() follows links, and a dangling link reports as
    // missing.
    if (targetInfo.exists() || targetInfo.isSymLink()) {
        // Kept so that, if cleanup fails, the reason the folder was rejected is appended to the
        // message.
        QString checkError;
        if (isUsablePackage(target, &checkError)) {
            // The id is of the bytes the file holds only while nobody wrote to it.
            if (!stamp.matches(zipFd))
                return fail(error, DdZipStamp::changedMessage());
            if (extractedDirectory)
                *extractedDirectory = target;
            if (reusedFromCache)
                *reusedFromCache = true;
            return succeed(error);
        }
        // An unusable folder under the id is cleared before a fresh unpack takes its name.
        if (!removePathRecursively(target))
            return fail(error, QStringLiteral("现有 DD 缓存无效且无法清理: %1。%2").arg(native(target), checkError));
    }

    // Example name: "<id>.staging-<uuid>". It matches the "*.staging-*" pattern of
    // removeStaleDdStagingDirectories and never the 64-hex pattern of removeUnusedDdPackages, so
    // each cleanup touches only its own kind.
    const QString staging = QDir(root).absoluteFilePath(
        QStringLiteral("%1.staging-%2").arg(id, QUuid::createUuid().toString(QUuid::WithoutBraces)));
    if (!QDir().mkpath(staging))
        return fail(error, QStringLiteral("无法创建 DD 解压临时目录: %1").arg(native(staging)));
    // Held until return, so removeStaleDdStagingDirectories sees the folder as busy for the whole
    // import.
    const StagingLock lock(staging);
    if (!lock.isHeld()) {
        removePathRecursively(staging);
        return fail(error, QStringLiteral("无法创建 DD 解压临时目录: %1").arg(native(staging)));
    }

    // From here on every failure, and a cancel between two steps, takes the staging directory with it.
    const auto abandon = [&staging, error](const QString &message) {
        removePathRecursively(staging);
        return fail(error, message);
    };
    // Checked between steps only; the extraction itself is given the control as well.
    const auto cancelled = [control] { return control && control->isCancelRequested(); };
    QString stepError;
    // From the descriptor that was hashed: the package holds what its name says, whatever lies at the path now.
    DdZipExtraction extraction(zipFd, staging, control);
    if (!extraction.run(&stepError))
        return abandon(stepError);
    if (control)
        control->enterStage(DdImportControl::Stage::Checking);
    if (cancelled())
        return abandon(DdImportControl::cancelledMessage());
    // The second look, at the tree as it lies on disk.
    if (!checkExtractedDdArchive(staging, &stepError))
        return abandon(stepError);
    if (cancelled())
        return abandon(DdImportControl::cancelledMessage());
    if (!containsDdObjectFile(staging))
        return abandon(QStringLiteral("压缩包已解压，但未发现 .sym/.fm8/.fm6/.fms/.aot/.imp/.im8/symbols.txt/shapes.txt 文件"));
    if (cancelled())
        return abandon(DdImportControl::cancelledMessage());
    // The unpacking was the last read: written to since the first, the file may have given the
    // hash and the package different bytes, and the folder named by the id would hold another zip.
    if (!stamp.matches(zipFd))
        return abandon(DdZipStamp::changedMessage());
    // A rename onto an existing, non-empty target fails, which is how a concurrent publish shows
    // up here.
    if (!QDir().rename(staging, target)) {
        removePathRecursively(staging);
        QString ignored;
        // Another import may have published the same archive in the meantime.
        if (!isUsablePackage(target, &ignored))
            return fail(error, QStringLiteral("无法发布 DD 缓存目录: %1").arg(native(target)));
        // This call's own unpacking was discarded, so the package counts as found rather than
        // unpacked.
        if (reusedFromCache)
            *reusedFromCache = true;
    }
    if (extractedDirectory)
        *extractedDirectory = target;
    return succeed(error);
}

bool extractZip(const QString &zipPath, const QString &destinationDirectory, QString *error, DdImportControl *control)
{
    // Path form, for callers that need no cache or hash.
    DdZipExtraction extraction(zipPath, destinationDirectory, control);
    return extraction.run(error);
}

bool checkExtractedDdArchive(const QString &directory, QString *error)
{
    const QFileInfo rootInfo(directory);
    // canonicalFilePath is empty for a missing path, and it is the base for the inside-root test
    // of every entry.
    const QString canonicalRoot = rootInfo.canonicalFilePath();
    if (!rootInfo.exists() || !rootInfo.isDir() || canonicalRoot.isEmpty())
        return fail(error, QStringLiteral("DD 解压目录无效: %1").arg(native(directory)));
    if (isLink(rootInfo))
        return fail(error, QStringLiteral("DD 解压目录不能是符号链接或目录联接: %1").arg(native(directory)));

    int fileCount = 0;
    int directoryCount = 0;
    qint64 total = 0;
    // QDirIterator does not descend through links here, and each link it meets is rejected below.
    QDirIterator it(directory, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo entry = it.fileInfo();
        const QString shown = native(entry.absoluteFilePath());
        if (isLink(entry))
            return fail(error, DdArchiveLimits::linkMessage(shown));
        const QString canonical = entry.canonicalFilePath();
        // Both sides are resolved paths, so ".." parts or links in parent directories cannot place
        // an entry outside the root.
        if (canonical.isEmpty() || !isPathInsideRoot(canonicalRoot, canonical))
            return fail(error, DdArchiveLimits::outsideTargetMessage(shown));
        if (entry.isDir()) {
            if (++directoryCount > DdArchiveLimits::kMaxDirectories)
                return fail(error, DdArchiveLimits::tooManyDirectoriesMessage());
            continue;
        }
        // Anything neither directory nor regular file (device, socket, pipe) is refused.
        if (!entry.isFile())
            return fail(error, DdArchiveLimits::specialFileMessage(shown));
        if (++fileCount > DdArchiveLimits::kMaxFiles)
            return fail(error, DdArchiveLimits::tooManyFilesMessage());
        const qint64 size = entry.size();
        if (size > DdArchiveLimits::kMaxFileBytes)
            return fail(error, DdArchiveLimits::fileTooLargeMessage(shown));
        // Compared before adding. Example: with total ten bytes below the limit, an eleven-byte
        // file fails and total stays unchanged.
        if (total + size > DdArchiveLimits::kMaxTotalBytes)
            return fail(error, DdArchiveLimits::totalTooLargeMessage());
        total += size;
    }
    return succeed(error);
}

bool checkDdInputLimits(const QList<QFileInfo> &files, QString *error)
{
    int fileCount = 0;
    qint64 total = 0;
    for (const QFileInfo &file : files) {
        // Only DD object files are counted and checked; other files of the set pass without
        // limits.
        if (!isDdObjectFile(file))
            continue;
        const QString shown = native(file.absoluteFilePath());
        if (isLink(file))
            return fail(error, QStringLiteral("DD 输入文件不能是符号链接或目录联接: %1").arg(shown));
        if (++fileCount > DdArchiveLimits::kMaxFiles)
            return fail(error, QStringLiteral("DD 输入文件数量超过限制（最多 %1 个）").arg(DdArchiveLimits::kMaxFiles));
        const qint64 size = file.size();
        if (size > DdArchiveLimits::kMaxFileBytes)
            return fail(error, QStringLiteral("DD 输入文件超过 64 MiB 限制: %1").arg(shown));
        if (total + size > DdArchiveLimits::kMaxTotalBytes)
            return fail(error, QStringLiteral("DD 输入文件总大小超过 512 MiB 限制"));
        total += size;
    }
    return succeed(error);
}

bool containsDdObjectFile(const QString &directory)
{
    // Unreadable files are filtered out and do not count; the search stops at the first match.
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
    // A missing path counts as removed; a dangling link fails exists() but is still removed as a
    // link.
    if (!info.exists() && !info.isSymLink())
        return true;
    // A link, even one to a directory, is removed as a link; its target is left alone.
    if (isLink(info) || !info.isDir())
        return QFile::remove(path);
    return removeDirectoryTree(QFile::encodeName(info.absoluteFilePath()));
}

int removeStaleDdStagingDirectories()
{
    const QDir root(ddCacheRoot());
    int removed = 0;
    // QDir::Dirs also lists links to directories; their StagingLock open fails with no busy flag,
    // so the link itself is removed.
    const QStringList names = root.entryList({QStringLiteral("*.staging-*")},
                                             QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        const QString path = root.absoluteFilePath(name);
        // The lock is held during the removal and released at the end of each turn.
        const StagingLock lock(path);
        // An import of this or another running instance still works there.
        if (lock.isBusy())
            continue;
        if (removePathRecursively(path))
            ++removed;
    }
    return removed;
}

int removeUnusedDdPackages(const QStringList &keptIds)
{
    // Exactly 64 lower-case hex characters, the form sha256HexOfOpenFile produces; a name in upper
    // case is never removed.
    static const QRegularExpression packageName(QStringLiteral("^[0-9a-f]{64}$"));
    QSet<QString> kept;
    // Example: " ABCD…" in keptIds is kept as "abcd…", matching the folder's lower-case name.
    for (const QString &id : keptIds)
        kept.insert(id.trimmed().toLower());
    const QDir root(ddCacheRoot());
    int removed = 0;
    // Only names of package ids: the root may be set to a folder that holds other things too.
    const QStringList names = root.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        if (!packageName.match(name).hasMatch() || kept.contains(name))
            continue;
        if (removePathRecursively(root.absoluteFilePath(name)))
            ++removed;
    }
    return removed;
}
