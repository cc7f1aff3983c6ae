#pragma once

// What the tests of the DD cache and of the zip unpacking share: zips written entry by entry with
// libarchive's writer (hostile ones included), their headers patched in place, and a cache root of
// its own for every test function.

#include "dd/ddcache.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <archive.h>
#include <archive_entry.h>

#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DdZipTest {

const qint64 kMiB = 1024 * 1024;

inline bool writeFile(const QString &path, const QByteArray &content = QByteArray())
{
    const QFileInfo info(path);
    if (!info.dir().exists())
        QDir().mkpath(info.absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Sparse file: the size is set without writing the bytes, so large limits stay fast to test.
inline bool writeSparseFile(const QString &path, qint64 size)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.resize(size);
}

inline QString sha256Of(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return QString::fromLatin1(hash.result().toHex());
}

// One entry for writeZip. The name goes into the archive byte for byte.
struct ZipEntry
{
    ZipEntry(const QByteArray &name, const QByteArray &data = {}, qint64 zeros = 0, mode_t type = AE_IFREG,
             int permissions = 0644, const QByteArray &linkTarget = {})
        : name(name)
        , data(data)
        , zeros(zeros)
        , type(type)
        , permissions(permissions)
        , linkTarget(linkTarget)
    {
    }

    QByteArray name;
    QByteArray data;
    qint64 zeros = 0; // written after data: bombs compress to almost nothing
    mode_t type = AE_IFREG;
    int permissions = 0644;
    QByteArray linkTarget;
};

// Writes a zip with libarchive's writer, for entries bsdtar cannot take from a real tree (names
// in GBK, paths beyond PATH_MAX, special files, lying headers). Names are stored as given without
// the UTF-8 flag, or with it when utf8Flag is set; the thread's locale decides which, so it is
// chosen here and put back.
inline bool writeZip(const QString &path, const QList<ZipEntry> &entries, bool utf8Flag = false, bool store = false)
{
    const locale_t locale = ::newlocale(LC_CTYPE_MASK, utf8Flag ? "C.UTF-8" : "C", locale_t(nullptr));
    if (!locale)
        return false;
    const locale_t previous = ::uselocale(locale);
    const auto restore = qScopeGuard([&] {
        ::uselocale(previous);
        ::freelocale(locale);
    });
    struct archive *writer = archive_write_new();
    const auto freeWriter = qScopeGuard([writer] { archive_write_free(writer); });
    bool ok = archive_write_set_format_zip(writer) == ARCHIVE_OK;
    if (utf8Flag)
        ok = ok && archive_write_set_options(writer, "hdrcharset=UTF-8") == ARCHIVE_OK;
    if (store)
        ok = ok && archive_write_set_options(writer, "compression=store") == ARCHIVE_OK;
    ok = ok && archive_write_open_filename(writer, QFile::encodeName(path).constData()) == ARCHIVE_OK;
    const QByteArray zeros(1024 * 1024, '\0');
    for (const ZipEntry &item : entries) {
        if (!ok)
            break;
        struct archive_entry *entry = archive_entry_new();
        archive_entry_copy_pathname(entry, item.name.constData());
        archive_entry_set_filetype(entry, item.type);
        if (item.type == AE_IFLNK)
            archive_entry_copy_symlink(entry, item.linkTarget.constData());
        archive_entry_set_perm(entry, item.permissions);
        archive_entry_set_size(entry, item.type == AE_IFREG ? item.data.size() + item.zeros : 0);
        ok = archive_write_header(writer, entry) == ARCHIVE_OK;
        archive_entry_free(entry);
        if (ok && !item.data.isEmpty())
            ok = archive_write_data(writer, item.data.constData(), size_t(item.data.size())) == item.data.size();
        for (qint64 left = item.zeros; ok && left > 0; left -= zeros.size()) {
            const size_t chunk = size_t(qMin<qint64>(left, zeros.size()));
            ok = archive_write_data(writer, zeros.constData(), chunk) == qint64(chunk);
        }
    }
    if (!ok)
        qWarning() << "zip writer:" << archive_error_string(writer);
    return archive_write_close(writer) == ARCHIVE_OK && ok;
}

inline quint32 le32(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

inline quint16 le16(const QByteArray &bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

inline void setLe32(QByteArray *bytes, qsizetype at, quint32 value)
{
    qToLittleEndian(value, bytes->data() + at);
}

inline void setLe16(QByteArray *bytes, qsizetype at, quint16 value)
{
    qToLittleEndian(value, bytes->data() + at);
}

// Where the headers of each entry of a zip lie (no zip64, as the writer makes them here).
struct ZipHeaders
{
    qsizetype central = 0;
    qsizetype local = 0;
    qsizetype data = 0;
    qsizetype descriptor = -1; // the CRC field of the data descriptor, when the sizes follow the data
};

inline QList<ZipHeaders> zipHeaders(const QByteArray &zip)
{
    QList<ZipHeaders> headers;
    const qsizetype end = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0)
        return headers;
    qsizetype at = le32(zip, end + 16);
    for (int i = 0; i < le16(zip, end + 10); ++i) {
        ZipHeaders h;
        h.central = at;
        h.local = le32(zip, at + 42);
        h.data = h.local + 30 + le16(zip, h.local + 26) + le16(zip, h.local + 28);
        if (le16(zip, at + 8) & 0x08) {
            h.descriptor = h.data + le32(zip, at + 20);
            if (zip.mid(h.descriptor, 4) == QByteArray("PK\x07\x08", 4))
                h.descriptor += 4;
        }
        headers.append(h);
        at += 46 + le16(zip, at + 28) + le16(zip, at + 30) + le16(zip, at + 32);
    }
    return headers;
}

// Rewrites one entry of a zip in place: edit gets the bytes and the entry's headers.
template<typename Edit>
inline bool patchZip(const QString &path, int index, Edit edit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray zip = file.readAll();
    const QList<ZipHeaders> headers = zipHeaders(zip);
    if (index >= headers.size())
        return false;
    edit(&zip, headers.at(index));
    return file.seek(0) && file.write(zip) == zip.size();
}

// Makes every header of the last entry claim size bytes, whatever its data inflates to.
inline bool claimUncompressedSize(const QString &path, int entries, quint32 size)
{
    return patchZip(path, entries - 1, [size](QByteArray *zip, const ZipHeaders &h) {
        setLe32(zip, h.central + 24, size);
        setLe32(zip, h.local + 22, size);
        if (h.descriptor >= 0)
            setLe32(zip, h.descriptor + 8, size);
    });
}

// The files below a folder: their number of bytes in all and of the largest.
struct WrittenBytes
{
    qint64 total = 0;
    qint64 largest = 0;
};

inline WrittenBytes writtenBytes(const QString &directory)
{
    WrittenBytes written;
    QDirIterator it(directory, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        written.total += it.fileInfo().size();
        written.largest = qMax(written.largest, it.fileInfo().size());
    }
    return written;
}

inline int folderCount(const QString &directory)
{
    int folders = 0;
    QDirIterator it(directory, QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++folders;
    }
    return folders;
}

// Each file alone in a path of depth folders: "p<i>/a/a/…/f.txt".
inline QList<ZipEntry> filesInOwnPaths(int files, int depth)
{
    QList<ZipEntry> entries;
    for (int i = 0; i < files; ++i)
        entries.append(ZipEntry("p" + QByteArray::number(i) + '/' + QByteArray("a/").repeated(depth - 1) + "f.txt", "x"));
    return entries;
}

inline QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(7);
    for (char &c : bytes)
        c = char(generator.generate() & 0xff);
    return bytes;
}

// Makes the directories of names below parent with *at calls, so the path may exceed PATH_MAX;
// returns a descriptor of the deepest one.
inline int makeDirectoryChain(const QString &parent, const QList<QByteArray> &names)
{
    int fd = ::open(QFile::encodeName(parent).constData(), O_RDONLY | O_DIRECTORY);
    for (const QByteArray &name : names) {
        if (fd < 0 || (::mkdirat(fd, name.constData(), 0700) != 0 && errno != EEXIST))
            return -1;
        const int next = ::openat(fd, name.constData(), O_RDONLY | O_DIRECTORY);
        ::close(fd);
        fd = next;
    }
    return fd;
}

inline bool writeFileAt(int directoryFd, const QByteArray &name, const QByteArray &content)
{
    const int fd = ::openat(directoryFd, name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, content.constData(), size_t(content.size())) == content.size();
    return ::close(fd) == 0 && written;
}

// A cache root of its own for every test function; zips made by bsdtar from a real tree.
class CacheFolder
{
protected:
    CacheFolder()
        : m_originalPath(qgetenv("PATH"))
    {
        QStandardPaths::setTestModeEnabled(true);
    }

    // For init(): never the user's real cache.
    bool beginTest()
    {
        m_work.reset(new QTemporaryDir);
        qputenv("VELMORIX_DD_CACHE_ROOT", root().toUtf8());
        return m_work->isValid();
    }

    // For cleanup().
    void endTest()
    {
        qputenv("PATH", m_originalPath);
        // Some trees here lie beyond PATH_MAX, where QTemporaryDir's own removal stops.
        removePathRecursively(m_work->path());
        m_work.reset();
        qunsetenv("VELMORIX_DD_CACHE_ROOT");
    }

    QString root() const { return m_work->filePath(QStringLiteral("cache")); }

    QString makeZip(const QString &name, const QString &sourceDirectory, const QStringList &entries,
                    const QStringList &options = {})
    {
        const QString zip = m_work->filePath(name);
        QProcess bsdtar;
        bsdtar.setWorkingDirectory(sourceDirectory);
        bsdtar.start(QStringLiteral("bsdtar"), options + QStringList{QStringLiteral("-a"), QStringLiteral("-cf"), zip} + entries);
        if (!bsdtar.waitForFinished(4 * VELMORIX_HANG_GUARD_MS) || bsdtar.exitCode() != 0) {
            qWarning() << "bsdtar failed:" << bsdtar.readAllStandardError();
            return QString();
        }
        return zip;
    }

    static QStringList archiveEntries(const QString &zip)
    {
        QProcess bsdtar;
        bsdtar.start(QStringLiteral("bsdtar"), {QStringLiteral("-tf"), zip});
        if (!bsdtar.waitForFinished(4 * VELMORIX_HANG_GUARD_MS))
            return {};
        return QString::fromLocal8Bit(bsdtar.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QStringList stagingLeftovers() const
    {
        return QDir(root()).entryList({QStringLiteral("*.staging-*")}, QDir::AllEntries | QDir::Hidden | QDir::System);
    }

    QScopedPointer<QTemporaryDir> m_work;

private:
    QByteArray m_originalPath;
};

} // namespace DdZipTest
