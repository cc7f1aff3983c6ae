#include "dd/ddzipextraction.h"

#include "dd/ddarchivelimits.h"
#include "dd/ddimportcontrol.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QStringDecoder>

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <fcntl.h>
#include <iconv.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace {

// Read ahead of the archive file; the data blocks libarchive hands out are of the same order.
const size_t kReadBlockBytes = 64 * 1024;
// Names in messages: a hostile archive may carry paths of many kilobytes.
const int kShownNameChars = 200;

bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

QString unpackFailure(const QString &reason)
{
    return QStringLiteral("无法解压 DD zip。%1").arg(reason);
}

QString libarchiveText(struct archive *reader)
{
    const char *text = archive_error_string(reader);
    const QString reason = text ? QString::fromUtf8(text).trimmed() : QString();
    return reason.isEmpty() ? QStringLiteral("libarchive 未给出原因") : reason;
}

QString shownName(const QString &name)
{
    if (name.size() <= kShownNameChars)
        return name;
    return name.left(kShownNameChars / 2) + QStringLiteral("…") + name.right(kShownNameChars / 2);
}

void closeFd(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

// libarchive turns names flagged as UTF-8 into the character set of the locale; in the C locale
// of a process that never chose one, every Chinese name would fail. The thread works in C.UTF-8
// while it unpacks, which leaves the process locale and every other thread alone.
class Utf8ThreadLocale
{
public:
    Utf8ThreadLocale()
        : m_locale(::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr)))
    {
        if (m_locale)
            m_previous = ::uselocale(m_locale);
    }
    ~Utf8ThreadLocale()
    {
        if (!m_locale)
            return;
        ::uselocale(m_previous);
        ::freelocale(m_locale);
    }
    Utf8ThreadLocale(const Utf8ThreadLocale &) = delete;
    Utf8ThreadLocale &operator=(const Utf8ThreadLocale &) = delete;

private:
    locale_t m_locale = nullptr;
    locale_t m_previous = nullptr;
};

struct ReaderDeleter
{
    void operator()(struct archive *reader) const { archive_read_free(reader); }
};

bool writeAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= size_t(written);
    }
    return true;
}

// The names of the entry below the destination; false when it leaves it (absolute, "..").
bool splitInside(const QString &name, QList<QByteArray> *parts)
{
    if (name.startsWith(QLatin1Char('/')))
        return false;
    for (const QString &part : name.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String(".."))
            return false;
        parts->append(part.toUtf8());
    }
    return true;
}

bool decodeGbk(const QByteArray &stored, QString *name)
{
    iconv_t gbk = ::iconv_open("UTF-8", "GBK");
    if (gbk == iconv_t(-1))
        return false;
    QByteArray in = stored;
    // Two GBK bytes become at most three UTF-8 bytes, one byte stays one.
    QByteArray out(stored.size() * 2 + 4, Qt::Uninitialized);
    char *inPointer = in.data();
    size_t inLeft = size_t(in.size());
    char *outPointer = out.data();
    size_t outLeft = size_t(out.size());
    const bool converted = ::iconv(gbk, &inPointer, &inLeft, &outPointer, &outLeft) != size_t(-1) && inLeft == 0
        && ::iconv(gbk, nullptr, nullptr, &outPointer, &outLeft) != size_t(-1);
    ::iconv_close(gbk);
    if (!converted)
        return false;
    out.truncate(out.size() - qsizetype(outLeft));
    *name = QString::fromUtf8(out);
    return true;
}

// Code page 437, the zip format's own default: the lower half is ASCII, the upper half this.
const char16_t kCodePage437UpperHalf[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, // 0x80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, // 0x90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, // 0xA0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, // 0xB0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, // 0xC0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, // 0xD0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, // 0xE0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, // 0xF0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

QString decodeCodePage437(const QByteArray &stored)
{
    QString name;
    name.reserve(stored.size());
    for (const char byte : stored) {
        const auto code = uchar(byte);
        name.append(code < 0x80 ? QChar(code) : QChar(kCodePage437UpperHalf[code - 0x80]));
    }
    return name;
}

// What the Finder adds to a zip besides the chosen files: AppleDouble companions under a top
// folder __MACOSX and folder view settings in .DS_Store. Neither belongs to a DD package.
bool isMacFinderEntry(const QList<QByteArray> &parts, bool directory)
{
    if (parts.isEmpty())
        return false;
    return parts.first() == "__MACOSX" || (!directory && parts.last() == ".DS_Store");
}

bool withinPathLimits(const QList<QByteArray> &parts)
{
    if (parts.size() > DdArchiveLimits::kMaxPathDepth)
        return false;
    qsizetype bytes = parts.isEmpty() ? 0 : parts.size() - 1;
    for (const QByteArray &part : parts) {
        if (part.size() > DdArchiveLimits::kMaxNameBytes)
            return false;
        bytes += part.size();
    }
    return bytes <= DdArchiveLimits::kMaxPathBytes;
}

} // namespace

DdZipExtraction::DdZipExtraction(const QString &zipPath, const QString &destinationDirectory, DdImportControl *control)
    : m_zipPath(zipPath)
    , m_destination(destinationDirectory)
    , m_control(control)
{
}

DdZipExtraction::DdZipExtraction(int zipFd, const QString &destinationDirectory, DdImportControl *control)
    : m_destination(destinationDirectory)
    , m_control(control)
    , m_zipFd(zipFd)
{
}

DdZipExtraction::~DdZipExtraction()
{
    if (m_ownsZipFd)
        closeFd(m_zipFd);
    closeFd(m_openFd);
    closeFd(m_rootFd);
}

QString DdZipExtraction::decodeEntryName(const QByteArray &stored)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString asUtf8 = utf8.decode(stored);
    if (!utf8.hasError())
        return asUtf8;
    QString asGbk;
    if (decodeGbk(stored, &asGbk))
        return asGbk;
    return decodeCodePage437(stored);
}

bool DdZipExtraction::cancelled() const
{
    return m_control && m_control->isCancelRequested();
}

void DdZipExtraction::reportProgress(struct archive *reader)
{
    if (!m_control)
        return;
    // The reader seeks (the central directory lies at the end), so the count is kept from going back.
    m_reported = qBound(m_reported, qint64(archive_filter_bytes(reader, -1)), m_archiveBytes);
    m_control->setProgress(m_reported, m_archiveBytes);
}

bool DdZipExtraction::run(QString *error)
{
    if (cancelled())
        return fail(error, DdImportControl::cancelledMessage());
    if (!QDir().mkpath(m_destination))
        return fail(error, QStringLiteral("无法创建 DD 解压目录: %1").arg(QDir::toNativeSeparators(m_destination)));
    m_rootFd = ::open(QFile::encodeName(m_destination).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_rootFd < 0)
        return fail(error, QStringLiteral("无法打开 DD 解压目录: %1（%2）")
                               .arg(QDir::toNativeSeparators(m_destination), qt_error_string(errno)));
    if (m_zipFd < 0) {
        m_zipFd = ::open(QFile::encodeName(m_zipPath).constData(), O_RDONLY | O_CLOEXEC);
        m_ownsZipFd = m_zipFd >= 0;
    }
    struct stat zipInfo {};
    if (m_zipFd < 0 || ::fstat(m_zipFd, &zipInfo) != 0 || ::lseek(m_zipFd, 0, SEEK_SET) != 0)
        return fail(error, unpackFailure(QStringLiteral("文件不是可读取的 zip 压缩包（%1）").arg(qt_error_string(errno))));
    m_archiveBytes = zipInfo.st_size;
    if (m_control) {
        m_control->enterStage(DdImportControl::Stage::Unpacking);
        m_control->setProgress(0, m_archiveBytes);
    }

    const Utf8ThreadLocale locale;
    const std::unique_ptr<struct archive, ReaderDeleter> reader(archive_read_new());
    if (!reader)
        return fail(error, unpackFailure(QStringLiteral("内存不足")));
    archive_read_support_format_zip(reader.get());
    if (archive_read_open_fd(reader.get(), m_zipFd, kReadBlockBytes) != ARCHIVE_OK)
        return fail(error, unpackFailure(QStringLiteral("文件不是可读取的 zip 压缩包（%1）").arg(libarchiveText(reader.get()))));
    if (!extractEntries(reader.get(), error))
        return false;
    if (m_control)
        m_control->setProgress(m_archiveBytes, m_archiveBytes);
    if (error)
        error->clear();
    return true;
}

bool DdZipExtraction::extractEntries(struct archive *reader, QString *error)
{
    int index = 0;
    for (;;) {
        if (cancelled())
            return fail(error, DdImportControl::cancelledMessage());
        struct archive_entry *entry = nullptr;
        const int status = archive_read_next_header(reader, &entry);
        if (status == ARCHIVE_EOF)
            return true;
        ++index;
        // A warning here means a name libarchive could not convert; the name is judged below.
        if (status != ARCHIVE_OK && status != ARCHIVE_WARN)
            return fail(error, unpackFailure(QStringLiteral("第 %1 个条目无法读取（%2）").arg(index).arg(libarchiveText(reader))));
        reportProgress(reader);

        // Unflagged names come as stored (no conversion is set on this platform), flagged ones as UTF-8.
        const char *stored = archive_entry_pathname(entry);
        if (!stored) {
            return fail(error, QStringLiteral("DD 压缩包条目名称既不是 UTF-8 也不是 GBK 编码: %1")
                                   .arg(QStringLiteral("第 %1 个条目").arg(index)));
        }
        const QString name = decodeEntryName(QByteArray(stored));
        const QString shown = shownName(name);

        QList<QByteArray> parts;
        const mode_t type = archive_entry_filetype(entry);
        if (archive_entry_hardlink(entry) || type == AE_IFLNK)
            return fail(error, DdArchiveLimits::linkMessage(shown));
        const bool directory = type == AE_IFDIR;
        // No type at all is how some writers store a plain file.
        if (!directory && type != AE_IFREG && type != 0)
            return fail(error, DdArchiveLimits::specialFileMessage(shown));
        if (!splitInside(name, &parts))
            return fail(error, DdArchiveLimits::outsideTargetMessage(shown));
        // Before the path limits: a companion's name is longer than the one of its file.
        if (isMacFinderEntry(parts, directory))
            continue;
        if (!withinPathLimits(parts))
            return fail(error, DdArchiveLimits::pathTooLongMessage(shown));

        if (directory) {
            int fd = -1;
            if (!openDirectory(parts, parts.size(), shown, &fd, error))
                return false;
            continue;
        }
        if (parts.isEmpty())
            return fail(error, DdArchiveLimits::outsideTargetMessage(shown));
        if (++m_files > DdArchiveLimits::kMaxFiles)
            return fail(error, DdArchiveLimits::tooManyFilesMessage());
        // The declared size only refuses early; what counts is what is written.
        const qint64 declared = archive_entry_size_is_set(entry) ? qMax<qint64>(0, archive_entry_size(entry)) : 0;
        if (declared > DdArchiveLimits::kMaxFileBytes)
            return fail(error, DdArchiveLimits::fileTooLargeMessage(shown));
        if (m_totalBytes + declared > DdArchiveLimits::kMaxTotalBytes)
            return fail(error, DdArchiveLimits::totalTooLargeMessage());
        int parentFd = -1;
        if (!openDirectory(parts, parts.size() - 1, shown, &parentFd, error))
            return false;
        if (!writeFile(reader, parentFd, parts.last(), shown, archive_entry_is_data_encrypted(entry), error))
            return false;
    }
}

// The directory of the first count names, made where missing; the descriptor stays owned here.
// Every level is opened without following links, so nothing is ever written through one. Only
// folders made here count against the limit, and each is counted before it is made.
bool DdZipExtraction::openDirectory(const QList<QByteArray> &parts, qsizetype count, const QString &shown, int *fd,
                                    QString *error)
{
    const QList<QByteArray> wanted = parts.first(count);
    if (wanted.isEmpty()) {
        *fd = m_rootFd;
        return true;
    }
    if (m_openFd >= 0 && wanted == m_openParts) {
        *fd = m_openFd;
        return true;
    }
    closeFd(m_openFd);
    m_openFd = -1;
    m_openParts.clear();

    const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int current = m_rootFd;
    const auto closeCurrent = [&current, this] {
        if (current != m_rootFd)
            closeFd(current);
    };
    for (const QByteArray &part : wanted) {
        int next = ::openat(current, part.constData(), flags);
        bool made = false;
        if (next < 0 && errno == ENOENT) {
            if (m_directories >= DdArchiveLimits::kMaxDirectories) {
                closeCurrent();
                return fail(error, DdArchiveLimits::tooManyDirectoriesMessage());
            }
            made = ::mkdirat(current, part.constData(), 0700) == 0;
            if (!made && errno != EEXIST) {
                const int code = errno;
                closeCurrent();
                return fail(error, QStringLiteral("无法创建 DD 解压目录: %1（%2）").arg(shown, qt_error_string(code)));
            }
            if (made)
                ++m_directories;
            next = ::openat(current, part.constData(), flags);
        }
        const int code = errno;
        closeCurrent();
        if (next < 0)
            return fail(error, QStringLiteral("无法创建 DD 解压目录: %1（%2）").arg(shown, qt_error_string(code)));
        // Owner rwx whatever the umask says; the archive's own modes are not used.
        if (made)
            ::fchmod(next, 0700);
        current = next;
    }
    m_openFd = current;
    m_openParts = wanted;
    *fd = current;
    return true;
}

bool DdZipExtraction::writeFile(struct archive *reader, int directoryFd, const QByteArray &fileName,
                                const QString &shown, bool encrypted, QString *error)
{
    const int fd = ::openat(directoryFd, fileName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return fail(error, QStringLiteral("无法写入 DD 解压文件: %1（%2）").arg(shown, qt_error_string(errno)));
    auto closeFile = qScopeGuard([fd] { ::close(fd); });
    ::fchmod(fd, 0600);

    qint64 written = 0;
    for (;;) {
        const void *data = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        const int status = archive_read_data_block(reader, &data, &size, &offset);
        if (status == ARCHIVE_EOF)
            break;
        // A warning at the end of an entry is a bad checksum or a wrong length: the data is not what was packed.
        if (status != ARCHIVE_OK) {
            const QString reason = libarchiveText(reader);
            return fail(error, unpackFailure(encrypted ? QStringLiteral("条目已加密，DD 压缩包不能设密码: %1（%2）").arg(shown, reason)
                                                       : QStringLiteral("条目数据无法解压: %1（%2）").arg(shown, reason)));
        }
        if (offset != written)
            return fail(error, unpackFailure(QStringLiteral("条目数据不连续: %1").arg(shown)));
        // Checked before the block is written: a file never grows past the limit on disk.
        if (written + qint64(size) > DdArchiveLimits::kMaxFileBytes)
            return fail(error, DdArchiveLimits::fileTooLargeMessage(shown));
        if (m_totalBytes + qint64(size) > DdArchiveLimits::kMaxTotalBytes)
            return fail(error, DdArchiveLimits::totalTooLargeMessage());
        if (!writeAll(fd, static_cast<const char *>(data), size))
            return fail(error, QStringLiteral("无法写入 DD 解压文件: %1（%2）").arg(shown, qt_error_string(errno)));
        written += qint64(size);
        m_totalBytes += qint64(size);
        reportProgress(reader);
        if (cancelled())
            return fail(error, DdImportControl::cancelledMessage());
    }
    if (::close(fd) != 0) {
        const int code = errno;
        closeFile.dismiss();
        return fail(error, QStringLiteral("无法写入 DD 解压文件: %1（%2）").arg(shown, qt_error_string(code)));
    }
    closeFile.dismiss();
    return true;
}
