/*
 * Loads a DdCatalog from a directory, a single DD object file or a zip that goes through the
 * extraction cache. loadDirectory resets the catalogue, resolves the device leaf, collects and
 * sorts files and assigns each a revision tag. It then runs the readers in a fixed order: text
 * tables, per-file binaries, object tables for preferred binaries whose group has no .sym symbols,
 * table merging and freezing, unit tables, the per-file readers, and an fm6 fallback, followed by
 * the linking passes. Reads go through a DdLoadFiles that exists only during loadDirectory, and a
 * cancel is checked between steps.
 */
#include "dd/ddcatalog.h"

#include "dd/ddbinaryfile.h"
#include "dd/ddcache.h"
#include "dd/ddfileset.h"
#include "dd/ddimportcontrol.h"
#include "dd/ddlinking.h"
#include "dd/ddliteraltextindex.h"
#include "dd/ddloadfiles.h"
#include "dd/ddnamepatternindex.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>

#include <unistd.h>

namespace {

// Unreadable files are skipped; subdirectories are walked only where QDirIterator::Subdirectories
// is passed.
const QDir::Filters kFileEntries = QDir::Files | QDir::Readable | QDir::Hidden;

bool hasSuffix(const QFileInfo &file, QLatin1String suffix)
{
    return file.suffix().compare(suffix, Qt::CaseInsensitive) == 0;
}

bool isNamed(const QFileInfo &file, QLatin1String name)
{
    return file.fileName().compare(name, Qt::CaseInsensitive) == 0;
}

void setError(QString *error, const QString &message)
{
    if (error)
        *error = message;
}

bool isCancelled(const DdImportControl *control)
{
    return control && control->isCancelRequested();
}

// Every readable file of the leaf tree, then the binary companions (fms, aot, imp, im8) lying
// directly in the directories between the leaf and the root.
QList<QFileInfo> collectDdFiles(const QString &leaf, const QString &root)
{
    QList<QFileInfo> files;
    QSet<QString> taken;
    // Keeps only the first listing of each absolute path.
    const auto take = [&](const QFileInfo &file) {
        if (taken.contains(file.absoluteFilePath()))
            return;
        taken.insert(file.absoluteFilePath());
        files.append(file);
    };
    QDirIterator it(leaf, kFileEntries, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        take(it.fileInfo());
    }

    // Starts at the leaf's parent. Example: root /p and leaf /p/a/b visit /p/a, then /p, and stop
    // there.
    QString current = QFileInfo(leaf).absolutePath();
    while (isPathInsideRoot(root, current)) {
        for (const QFileInfo &file : QDir(current).entryInfoList(kFileEntries, QDir::Name)) {
            // From ancestor directories only DD object files that are not device marker files are
            // added.
            if (isDdObjectFile(file) && !isDdDeviceMarkerFile(file))
                take(file);
        }
        const QString parent = QFileInfo(current).absolutePath();
        if (QDir(current) == QDir(root) || parent == current)
            break;
        current = parent;
    }
    return files;
}

} // namespace

bool DdCatalog::readerBytes(const QString &path, QByteArray *bytes, QString *error) const
{
    // During a load, DdLoadFiles serves each file's bytes; outside one, every call reads the file
    // from disk.
    return m_loadFiles ? m_loadFiles->bytes(path, bytes, error) : readDdFileBytes(path, bytes, error);
}

const DdNamePatternIndex &DdCatalog::symbolNameIndex(const QString &path, const QByteArray &bytes,
                                                     const QList<DdSymbol> &symbols,
                                                     std::optional<DdNamePatternIndex> *own) const
{
    // Only after freezeTables are the shared indexes used, and these cover m_symbols, not the
    // symbols argument; before that each call builds its own index into own.
    if (m_loadFiles && m_loadFiles->frozen())
        return m_loadFiles->symbolNames(path, bytes, m_symbols);
    own->emplace(bytes, symbols);
    return **own;
}

const DdLiteralTextIndex &DdCatalog::literalTextIndex(std::optional<DdLiteralTextIndex> *own) const
{
    if (m_loadFiles && m_loadFiles->frozen())
        return m_loadFiles->literalTexts(m_literalStrings);
    // Built once per own and reused on later calls with the same own.
    if (!*own)
        own->emplace(m_literalStrings);
    return **own;
}

bool DdCatalog::load(const QString &path, QString *error, DdImportControl *control)
{
    const QFileInfo input(path);
    if (!input.exists()) {
        setError(error, QStringLiteral("路径不存在: %1").arg(path));
        return false;
    }
    // A directory or single-file load clears the archive fields so no earlier zip stays attached.
    if (input.isDir()) {
        m_sourceArchivePath.clear();
        m_sourceArchiveId.clear();
        return loadDirectory(input.absoluteFilePath(), error);
    }
    // The suffix test ignores case, so "X.ZIP" is also taken as a zip.
    if (hasSuffix(input, QLatin1String("zip"))) {
        QString openError;
        const int zipFd = openDdZip(input.absoluteFilePath(), &openError);
        if (zipFd < 0) {
            setError(error, openError);
            return false;
        }
        const bool loaded = loadArchive(zipFd, input.absoluteFilePath(), error, control);
        ::close(zipFd);
        return loaded;
    }
    // A lone object file loads its whole containing directory.
    if (isDdObjectFile(input)) {
        m_sourceArchivePath.clear();
        m_sourceArchiveId.clear();
        return loadDirectory(input.absolutePath(), error);
    }
    setError(error, QStringLiteral("暂不支持该 DD 输入类型: %1").arg(input.suffix()));
    return false;
}

bool DdCatalog::loadArchive(int zipFd, const QString &zipPath, QString *error, DdImportControl *control,
                            bool *unpacked)
{
    if (unpacked)
        *unpacked = false;
    QString extracted;
    QString importError;
    QString id;
    bool reused = false;
    if (!importDdZipToCache(zipFd, &extracted, &importError, control, &reused, &id)) {
        setError(error, importError);
        return false;
    }
    bool loaded = loadDirectory(extracted, error, control);
    // Retried once only for a reused package and never after a cancel; the second import unpacks
    // anew because the folder is removed first.
    if (!loaded && reused && !isCancelled(control)) {
        // A package unpacked earlier can pass the checks and still be damaged (files cut to
        // zero by a power loss): it is unpacked once more from its zip.
        removePathRecursively(extracted);
        if (!importDdZipToCache(zipFd, &extracted, &importError, control, &reused, &id)) {
            setError(error, importError);
            return false;
        }
        loaded = loadDirectory(extracted, error, control);
    }
    if (!loaded) {
        // The cache keeps only packages that load. One that was there before stays: other entries
        // of the library may use it.
        if (!reused)
            removePathRecursively(extracted);
        return false;
    }
    m_sourceArchivePath = QFileInfo(zipPath).absoluteFilePath();
    m_sourceArchiveId = id;
    if (unpacked)
        *unpacked = !reused;
    return true;
}

bool DdCatalog::loadDirectory(const QString &path, QString *error, DdImportControl *control)
{
    // Saved across the reset below so fields that load or loadArchive set survive it.
    const QString archive = m_sourceArchivePath;
    const QString archiveId = m_sourceArchiveId;
    *this = DdCatalog();
    m_sourceArchivePath = archive;
    m_sourceArchiveId = archiveId;
    // Every pass reads its file from here; nothing of it outlives the load.
    m_loadFiles = std::make_shared<DdLoadFiles>();
    // Drops the per-load file store on every return path, success or failure.
    const auto dropFiles = qScopeGuard([this] { m_loadFiles.reset(); });

    // A cancel is looked at between files and reader passes: none of them takes long, whatever
    // the package. Progress counts the files of the two passes that read whole files.
    if (control)
        control->enterStage(DdImportControl::Stage::Loading);
    qint64 stepsDone = 0;
    qint64 steps = 0;
    // Sets the cancel message so each early return reports why it stopped.
    const auto stopped = [control, error] {
        if (!isCancelled(control))
            return false;
        setError(error, DdImportControl::cancelledMessage());
        return true;
    };
    // Counts one step and reports it; steps receives its real value before the first call.
    const auto stepDone = [&] { return !DdImportControl::proceed(control, ++stepsDone, steps, error); };
    if (stopped())
        return false;

    QString leaf;
    QString failure;
    if (!resolveDeviceDirectory(path, &leaf, &failure)) {
        setError(error, failure);
        return false;
    }
    leaf = QFileInfo(leaf).absoluteFilePath();
    // Files come from the resolved leaf plus companions in the directories up to the given path.
    QList<QFileInfo> files = collectDdFiles(leaf, QDir(path).absolutePath());
    if (!checkDdInputLimits(files, &failure)) {
        setError(error, failure);
        return false;
    }
    // Paths that differ only in case keep a fixed order, so every load of a set reads alike.
    std::sort(files.begin(), files.end(), [](const QFileInfo &a, const QFileInfo &b) {
        const int order = QString::compare(a.absoluteFilePath(), b.absoluteFilePath(), Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a.absoluteFilePath() < b.absoluteFilePath();
    });
    const QDir leafDir(leaf);
    for (const QFileInfo &file : std::as_const(files)) {
        // Paths are relative to the leaf; companions from ancestor directories get "../" paths.
        m_inputFiles.append(DdInputFile{leafDir.relativeFilePath(file.absoluteFilePath()), file.suffix().toLower(),
                                        file.size(), file.lastModified()});
    }

    // Header tags of fm8/fm6 files, keyed by base name, give a tag to same-based files whose name
    // carries none.
    QHash<QString, QString> headerTags;
    for (const QFileInfo &file : std::as_const(files)) {
        if (hasSuffix(file, QLatin1String("fm8")) || hasSuffix(file, QLatin1String("fm6"))) {
            const QString tag = ddRevisionTagFromHeader(file.absoluteFilePath());
            if (!tag.isEmpty())
                headerTags.insert(ddFileBaseKey(file), tag);
        }
    }
    QList<QString> tags;
    QList<QString> groupKeys;
    tags.reserve(files.size());
    groupKeys.reserve(files.size());
    for (const QFileInfo &file : std::as_const(files)) {
        const QString nameTag = ddRevisionTagFromName(file.fileName());
        tags.append(nameTag.isEmpty() ? headerTags.value(ddFileBaseKey(file)) : nameTag);
        groupKeys.append(ddFileGroupKey(file));
    }

    QSet<QString> fm8Groups;
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (hasSuffix(files.at(i), QLatin1String("fm8")))
            fm8Groups.insert(groupKeys.at(i));
    }
    QList<qsizetype> preferred;
    for (qsizetype i = 0; i < files.size(); ++i) {
        // preferred holds indexes into files; which binaries qualify depends on fm8Groups.
        if (isPreferredDdBinary(files.at(i), fm8Groups))
            preferred.append(i);
    }
    // Example: 5 files with 2 preferred make 7 steps; the per-file pass reports 5 and the reader
    // pass 2.
    steps = files.size() + preferred.size();

    QString readerError;
    // Reader failures do not stop the load; readerError is reported only if neither symbols nor
    // variables result.
    for (const QFileInfo &file : std::as_const(files)) {
        if (stopped())
            return false;
        if (isNamed(file, QLatin1String("symbols.txt")))
            parseSymbolTable(file.absoluteFilePath(), QStringLiteral("summary"), &readerError);
        else if (isNamed(file, QLatin1String("shapes.txt")))
            parseShapesTxt(file.absoluteFilePath(), &readerError);
    }

    QSet<QString> symbolBackedGroups;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString filePath = files.at(i).absoluteFilePath();
        const QString suffix = files.at(i).suffix().toLower();
        const QString &tag = tags.at(i);
        // A .sym file that adds symbols marks its group, so no binary object table is read for
        // that group.
        if (suffix == QLatin1String("sym")) {
            const qsizetype before = m_symbols.size();
            parseSymbolTable(filePath, tag, &readerError);
            if (m_symbols.size() > before)
                symbolBackedGroups.insert(groupKeys.at(i));
        } else if (suffix == QLatin1String("imp") || suffix == QLatin1String("im8")) {
            parseImpFile(filePath, tag, &readerError);
        } else if (suffix == QLatin1String("fms") || suffix == QLatin1String("aot")) {
            // A file whose name and fm8/fm6 header map gave no tag falls back to the tag in its
            // own header.
            readLiteralStrings(filePath, tag.isEmpty() ? ddRevisionTagFromHeader(filePath) : tag, &readerError);
            readFileHeader(filePath);
        } else if (suffix == QLatin1String("fm6") || suffix == QLatin1String("fm8")) {
            readFileHeader(filePath);
            readLiteralStrings(filePath, tag, &readerError);
        }
        if (stepDone())
            return false;
    }

    for (qsizetype i : std::as_const(preferred)) {
        if (stopped())
            return false;
        if (symbolBackedGroups.contains(groupKeys.at(i)))
            continue;
        QByteArray bytes;
        if (!readerBytes(files.at(i).absoluteFilePath(), &bytes))
            continue;
        const QList<DdSymbol> table = readDdObjectTable(bytes, files.at(i).fileName(), tags.at(i));
        if (table.isEmpty())
            continue;
        m_symbols.append(table);
        // Once a group has a table, later preferred binaries of the same group are skipped.
        symbolBackedGroups.insert(groupKeys.at(i));
    }
    mergeSymbols(m_symbols);
    mergeImports(m_imports);
    // From here on the shared symbol and string indexes are built over the finished, merged
    // tables.
    m_loadFiles->freezeTables();

    for (qsizetype i : std::as_const(preferred)) {
        if (stopped())
            return false;
        readUnitTable(files.at(i).absoluteFilePath());
    }
    using Reader = void (DdCatalog::*)(const QString &, const QString &);
    // The same nine readers in this order for every preferred file, with a cancel check before
    // each.
    static const Reader readers[] = {&DdCatalog::readVariables,         &DdCatalog::readItemLabels,
                                     &DdCatalog::readCrossReferences,   &DdCatalog::parseCommandTemplates,
                                     &DdCatalog::readMenus,             &DdCatalog::readMethods,
                                     &DdCatalog::readEditDisplays,      &DdCatalog::readBlocks,
                                     &DdCatalog::readGraphicItems};
    for (qsizetype i : std::as_const(preferred)) {
        const QString filePath = files.at(i).absoluteFilePath();
        const QString &tag = tags.at(i);
        for (const Reader reader : readers) {
            if (stopped())
                return false;
            (this->*reader)(filePath, tag);
        }
        if (stepDone())
            return false;
    }

    // An fm6 shadowed by its fm8 may still hold variables and method texts the fm8 lacks,
    // unless an aot companion carries the strings of the set.
    const bool anyAot = std::any_of(files.cbegin(), files.cend(),
                                    [](const QFileInfo &file) { return hasSuffix(file, QLatin1String("aot")); });
    // Runs only when the set has no aot file, and only for fm6 files whose group also has an fm8.
    if (!anyAot) {
        for (qsizetype i = 0; i < files.size(); ++i) {
            if (!hasSuffix(files.at(i), QLatin1String("fm6")) || !fm8Groups.contains(groupKeys.at(i)))
                continue;
            if (stopped())
                return false;
            readVariables(files.at(i).absoluteFilePath(), tags.at(i));
            readMethods(files.at(i).absoluteFilePath(), tags.at(i));
        }
    }

    if (stopped())
        return false;
    // Linking runs after every reader: menus must be indexed before objects resolve, and members
    // are built last.
    mapDelegatedCommands();
    buildMenuIndex(*this);
    resolveObjects(*this);
    if (stopped())
        return false;
    linkCollectionsAndEditDisplays(*this);
    buildMembers(*this);
    if (stopped())
        return false;

    // A load succeeds only with symbols or variables.
    if (m_symbols.isEmpty() && m_variables.isEmpty()) {
        setError(error, !readerError.isEmpty()
                            ? readerError
                            : QStringLiteral("未发现可解析的 .sym、symbols.txt 或 shapes.txt 符号/形状表"));
        return false;
    }
    // Set only on success, so a failed load leaves the directory empty after the reset.
    m_directory = leaf;
    if (error)
        error->clear();
    return true;
}
