// DD zip import: the bytes as a zip package through the extraction cache, unpacked in-process by
// the real libarchive within the archive limits. The cache root lies in a scratch folder beside
// the input; after every import that folder must hold nothing but the input and the cache, and
// every path in the cache must stay inside it.
#include "fuzz/fuzzsupport.h"

#include "dd/ddcache.h"
#include "dd/ddfileset.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <unistd.h>

namespace {

struct Paths
{
    QString folder;
    QString input;
    QString cache;
};

const Paths &paths()
{
    static const Paths made = [] {
        ensureFuzzApplication();
        Paths p;
        p.folder = fuzzScratchDirectory() + QStringLiteral("/ddzip");
        p.input = p.folder + QStringLiteral("/package.zip");
        p.cache = p.folder + QStringLiteral("/cache");
        QDir().mkpath(p.cache);
        qputenv("VELMORIX_DD_CACHE_ROOT", p.cache.toUtf8());
        // Relative names an extraction might resolve against the working folder land here too.
        fuzzCheck(::chdir(QFile::encodeName(p.folder).constData()) == 0, "cannot enter the scratch folder");
        return p;
    }();
    return made;
}

void checkNothingOutsideCache(const Paths &p)
{
    const QStringList names =
        QDir(p.folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    fuzzCheck(names == QStringList({QStringLiteral("cache"), QStringLiteral("package.zip")}),
              "the import wrote beside the cache root");
    const QString root = QFileInfo(p.cache).canonicalFilePath();
    QDirIterator it(p.cache, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo entry = it.fileInfo();
        fuzzCheck(!entry.isSymLink(), "a link was left in the cache");
        fuzzCheck(isPathInsideRoot(root, entry.canonicalFilePath()), "a cache path leads outside the cache root");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const Paths &p = paths();
    writeFuzzFile(p.input, fuzzBytes(data, size));
    QString extracted;
    QString error;
    const bool imported = importDdZipToCache(p.input, &extracted, &error);
    fuzzCheck(imported == error.isEmpty(), "import verdict and error disagree");
    if (imported)
        fuzzCheck(isPathInsideRoot(QFileInfo(p.cache).canonicalFilePath(), QFileInfo(extracted).canonicalFilePath()),
                  "package published outside the cache root");
    checkNothingOutsideCache(p);
    // Every input starts from an empty cache, so a package never comes from an earlier run.
    removePathRecursively(p.cache);
    QDir().mkpath(p.cache);
    return 0;
}
