/*
 * Classifies files of a DD directory tree by name and suffix and picks the device directory to
 * load. findDdLeafDirectories walks the tree, collects every directory holding a summary text or a
 * binary or symbol file, then prunes summary-only directories against the candidates below them.
 * resolveDeviceDirectory accepts a root only when exactly one such directory remains, else reports
 * an error listing them. The other helpers build group keys and revision tags from file names or
 * headers, so an fm6 file is preferred only when no fm8 file shares its group, and test short text
 * forms.
 */
#include "dd/ddfileset.h"

#include "dd/ddcatalog.h"
#include "dd/ddprimitives.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace {

const QString kSymbolsTxt = QStringLiteral("symbols.txt");
const QString kShapesTxt = QStringLiteral("shapes.txt");

bool isExistingRegularFile(const QFileInfo &file)
{
    // QFileInfo follows links, so a link to a regular file counts as one.
    return file.exists() && file.isFile();
}

bool isSummaryName(const QString &lowerName)
{
    return lowerName == kSymbolsTxt || lowerName == kShapesTxt;
}

QString lowerSuffix(const QFileInfo &file)
{
    return file.suffix().toLower();
}

bool isAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Orders by length, then case-insensitively by text, so a parent directory always sorts before its
// subdirectories.
bool shorterPathFirst(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return a.size() < b.size();
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

} // namespace

// Summary names and the listed suffixes match in any letter case.
bool isDdObjectFile(const QFileInfo &file)
{
    if (!isExistingRegularFile(file))
        return false;
    static const QSet<QString> suffixes{QStringLiteral("sym"), QStringLiteral("fm8"), QStringLiteral("fm6"),
                                        QStringLiteral("fms"), QStringLiteral("aot"), QStringLiteral("imp"),
                                        QStringLiteral("im8")};
    return isSummaryName(file.fileName().toLower()) || suffixes.contains(lowerSuffix(file));
}

// Only summary texts and .sym, .fm8 or .fm6 files mark a device directory; the other suffixes
// isDdObjectFile accepts do not.
bool isDdDeviceMarkerFile(const QFileInfo &file)
{
    return isDdSummaryTextFile(file) || isDdBinaryOrSymbolFile(file);
}

bool isDdSummaryTextFile(const QFileInfo &file)
{
    return isExistingRegularFile(file) && isSummaryName(file.fileName().toLower());
}

bool isDdBinaryOrSymbolFile(const QFileInfo &file)
{
    if (!isExistingRegularFile(file))
        return false;
    const QString suffix = lowerSuffix(file);
    return suffix == QLatin1String("sym") || suffix == QLatin1String("fm8") || suffix == QLatin1String("fm6");
}

// True only for a path that exists but is neither a regular file nor a directory; a missing path
// returns false and leaves error untouched.
bool refuseSpecialFile(const QString &path, QString *error)
{
    const QFileInfo info(path);
    if (!info.exists() || info.isFile() || info.isDir())
        return false;
    if (error)
        *error = QStringLiteral("%1 不是普通文件").arg(info.fileName());
    return true;
}

// A path outside root comes back starting with ".." or, on another drive, absolute; both count as
// outside.
bool isPathInsideRoot(const QString &root, const QString &path)
{
    const QString relative = QDir(root).relativeFilePath(path);
    if (QDir::isAbsolutePath(relative))
        return false;
    return relative != QLatin1String("..") && !relative.startsWith(QLatin1String("../"))
           && !relative.startsWith(QLatin1String("..\\"));
}

QList<QString> findDdLeafDirectories(const QString &root)
{
    QSet<QString> candidates;
    QSet<QString> summaryDirectories;
    QSet<QString> binaryDirectories;
    // Hidden and system files are included so marker files with those attributes are still found.
    QDirIterator it(root, QDir::Files | QDir::Readable | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo file = it.fileInfo();
        if (!isDdDeviceMarkerFile(file))
            continue;
        const QString directory = file.absolutePath();
        candidates.insert(directory);
        if (isDdSummaryTextFile(file))
            summaryDirectories.insert(directory);
        if (isDdBinaryOrSymbolFile(file))
            binaryDirectories.insert(directory);
    }

    QList<QString> summaries(summaryDirectories.cbegin(), summaryDirectories.cend());
    // Summary-only directories are handled longest path first, so a nested one is resolved before
    // any enclosing one.
    std::sort(summaries.begin(), summaries.end(),
              [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &summary : std::as_const(summaries)) {
        // Directories already removed by an earlier summary, and summary directories that also
        // hold binaries, are left as they are.
        if (!candidates.contains(summary) || binaryDirectories.contains(summary))
            continue;
        QList<QString> inside;
        for (const QString &candidate : std::as_const(candidates)) {
            if (candidate != summary && isPathInsideRoot(summary, candidate))
                inside.append(candidate);
        }
        // One candidate below drops that candidate and keeps the summary directory; several below
        // drop the summary directory. E.g. a/symbols.txt with a/x/f.fm8 leaves a, while adding
        // a/y/g.fm8 leaves a/x and a/y.
        if (inside.size() == 1)
            candidates.remove(inside.first());
        else if (inside.size() > 1)
            candidates.remove(summary);
    }

    QList<QString> result(candidates.cbegin(), candidates.cend());
    std::sort(result.begin(), result.end(), shorterPathFirst);
    return result;
}

bool DdCatalog::resolveDeviceDirectory(const QString &path, QString *deviceDirectory, QString *error)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isDir()) {
        if (error)
            *error = QStringLiteral("DD 目录不存在: %1").arg(path);
        return false;
    }
    const QString root = info.absoluteFilePath();
    const QList<QString> leaves = findDdLeafDirectories(root);
    if (leaves.isEmpty()) {
        if (error)
            *error = QStringLiteral("未发现可建立设备目录的 DD 对象文件（.sym/.fm8/.fm6/symbols.txt/shapes.txt）");
        return false;
    }
    if (leaves.size() == 1) {
        if (deviceDirectory)
            *deviceDirectory = leaves.first();
        if (error)
            error->clear();
        return true;
    }
    // At most 8 leaves are listed in the error and the rest counted, e.g. 11 leaves list 8 and add
    // "+3".
    const int listed = 8;
    const QDir rootDir(root);
    QStringList items;
    for (int i = 0; i < leaves.size() && i < listed; ++i)
        items.append(rootDir.relativeFilePath(leaves.at(i)));
    if (leaves.size() > listed)
        items.append(QStringLiteral("…(+%1)").arg(leaves.size() - listed));
    if (error)
        *error = QStringLiteral("发现 %1 个 DD 叶子目录，请指定一个具体设备目录: %2")
                     .arg(leaves.size())
                     .arg(items.join(QStringLiteral(", ")));
    return false;
}

// Lowercased absolute path without the last suffix, e.g. /d/A.FM8 gives /d/a.
QString ddFileBaseKey(const QFileInfo &file)
{
    return (file.absolutePath() + QLatin1Char('/') + file.completeBaseName()).toLower();
}

// Only a base name of exactly four hex digits gives a tag, e.g. "0A01.fm8" gives "0A/01"; anything
// else gives empty.
QString ddRevisionTagFromName(const QString &fileName)
{
    const QString base = QFileInfo(fileName).completeBaseName();
    if (base.size() != 4 || !std::all_of(base.cbegin(), base.cend(), isHexDigit))
        return QString();
    return base.left(2) + QLatin1Char('/') + base.right(2);
}

// Bytes 21 and 22 of the first 23 are printed as two-digit lowercase hex, e.g. 0x0A and 0x01 give
// "0a/01"; special, unreadable or short files and files without the expected first four bytes give
// empty.
QString ddRevisionTagFromHeader(const QString &filePath)
{
    if (refuseSpecialFile(filePath, nullptr))
        return QString();
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray head = file.read(23);
    if (head.size() < 23 || !head.startsWith(QByteArray::fromHex("7F3F5F77")))
        return QString();
    return QStringLiteral("%1/%2")
        .arg(quint8(head.at(21)), 2, 16, QLatin1Char('0'))
        .arg(quint8(head.at(22)), 2, 16, QLatin1Char('0'));
}

// Files with a revision tag group by tag across directories and suffixes, so "0a01.fm6" and
// "0A01.fm8" share "revision:0a/01"; other files group by their base key.
QString ddFileGroupKey(const QFileInfo &file)
{
    const QString tag = ddRevisionTagFromName(file.fileName());
    if (tag.isEmpty())
        return QStringLiteral("base:%1").arg(ddFileBaseKey(file));
    return QStringLiteral("revision:%1").arg(tag.toLower());
}

// An fm8 file is always preferred; an fm6 file only when no fm8 group key matches its own.
bool isPreferredDdBinary(const QFileInfo &file, const QSet<QString> &fm8GroupKeys)
{
    const QString suffix = lowerSuffix(file);
    if (suffix == QLatin1String("fm8"))
        return true;
    return suffix == QLatin1String("fm6") && !fm8GroupKeys.contains(ddFileGroupKey(file));
}

// After trimming: one letter or digit, a dot and one hex digit, e.g. "3.F" or " A.0 ".
bool isGridPositionCode(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9A-Za-z]\\.[0-9A-Fa-f]$"));
    return pattern.match(text.trimmed()).hasMatch();
}

// Accepts '|', 2 to 8 ASCII letters and another '|', e.g. "|en|"; the scan stops after a ninth
// letter, so longer runs fail.
bool isLanguageMarkerAt(const QByteArray &bytes, int position, int *letterCount)
{
    if (position < 0 || position >= bytes.size() || bytes.at(position) != '|')
        return false;
    int letters = 0;
    int p = position + 1;
    while (p < bytes.size() && isAsciiLetter(bytes.at(p)) && letters <= 8) {
        ++letters;
        ++p;
    }
    if (letters < 2 || letters > 8 || p >= bytes.size() || bytes.at(p) != '|')
        return false;
    if (letterCount)
        *letterCount = letters;
    return true;
}
