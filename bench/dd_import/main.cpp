// Import time of a DD zip into a fresh extraction cache: in-process with libarchive (what the
// program does) against the earlier way, a bsdtar process per import followed by the same checks.
// Two packages: the generated device the tests use, and one of the size dd_load starts from.
#include "dd/ddcache.h"
#include "tests/support/ddfiles/ddtestdevice.h"
#include "tests/support/ddfiles/ddtestmethodwriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

// One generated DD zip and the sizes the table prints: zipBytes is the archive on disk,
// unpackedBytes the two files written into it.
struct Package
{
    const char *name;
    QString zip;
    qint64 zipBytes = 0;
    qint64 unpackedBytes = 0;
};

// Writes the device binary and a readme under work/src-<name>/vendor, zips that folder to
// work/<name>.zip and fills package; false as soon as a step fails.
bool buildPackage(const char *name, const DdTestDeviceSize &size, const QString &work, Package *package, QString *error)
{
    const DdTestDevice device(size);
    const QString directory = work + QStringLiteral("/src-") + QLatin1String(name);
    const QString binary = directory + QStringLiteral("/vendor/device/") + device.fileBaseName() + QStringLiteral(".fm8");
    if (!device.writer.writeTo(binary, error))
        return false;
    QFile readme(directory + QStringLiteral("/vendor/readme.txt"));
    // A second entry beside the device file, so the archive holds more than the DD binary.
    if (!readme.open(QIODevice::WriteOnly) || readme.write("release notes\n") < 0)
        return false;
    readme.close();
    package->name = name;
    package->zip = work + QStringLiteral("/") + QLatin1String(name) + QStringLiteral(".zip");
    if (!DdTestFiles::zipDirectory(directory, package->zip, error))
        return false;
    package->zipBytes = QFileInfo(package->zip).size();
    package->unpackedBytes = QFileInfo(binary).size() + readme.size();
    return true;
}

// The earlier import, kept here for the comparison: the archive's hash, a staging folder, bsdtar
// as a process, opening closed folders, the checks of the written tree and publishing.
void grantOwnerAccess(const QString &directory)
{
    // Owner read, write and execute are added to this folder and then to each subfolder in turn;
    // links are not followed, so the walk stays inside the tree it was given.
    QFile::setPermissions(directory, QFile::permissions(directory) | QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                         | QFileDevice::ExeOwner);
    QDirIterator it(directory, QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        if (!it.fileInfo().isSymLink())
            grantOwnerAccess(it.filePath());
    }
}

bool importWithBsdtar(const QString &zip, QString *error)
{
    // The hex SHA-256 of the archive names the published folder; an empty id means hashing failed.
    const QString packageId = sha256HexOfFile(zip, error);
    if (packageId.isEmpty())
        return false;
    const QDir root(ddCacheRoot());
    QDir().mkpath(root.path());
    // A fresh UUID per import keeps two staging folders for the same package apart; the final
    // rename turns "<id>.staging-<uuid>" into "<id>".
    const QString staging = root.absoluteFilePath(
        QStringLiteral("%1.staging-%2").arg(packageId, QUuid::createUuid().toString(QUuid::WithoutBraces)));
    QDir().mkpath(staging);
    QProcess bsdtar;
    bsdtar.setStandardInputFile(QProcess::nullDevice());
    // setsid runs bsdtar in a session of its own, without the bench's controlling terminal.
    bsdtar.setChildProcessModifier([] { ::setsid(); });
    bsdtar.start(QStringLiteral("bsdtar"), {QStringLiteral("-xf"), zip, QStringLiteral("-C"), staging});
    // A timeout after 60 s, a crash or a nonzero exit code all count as failure, with bsdtar's
    // stderr and QProcess's error string as the reason.
    if (!bsdtar.waitForFinished(60000) || bsdtar.exitStatus() != QProcess::NormalExit || bsdtar.exitCode() != 0) {
        *error = QStringLiteral("bsdtar: ") + QString::fromLocal8Bit(bsdtar.readAllStandardError()) + bsdtar.errorString();
        return false;
    }
    grantOwnerAccess(staging);
    if (!checkExtractedDdArchive(staging, error))
        return false;
    if (!containsDdObjectFile(staging)) {
        *error = QStringLiteral("no DD file");
        return false;
    }
    // Publishing is this one rename; its result is the import's result.
    return QDir().rename(staging, root.absoluteFilePath(packageId));
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    // Odd counts take the middle value, even counts the mean of the two middle ones: {4, 1, 3, 2}
    // sorts to {1, 2, 3, 4} and gives (2 + 3) / 2 = 2.5.
    return n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2;
}

// Milliseconds of each counted run, after one warm-up, every run into a fresh cache root.
bool measure(const Package &package, bool inProcess, int runs, const QString &work, QList<double> *times,
             QString *error)
{
    // Run 0 is the warm-up and is not recorded: runs 15 means 16 imports and 15 times.
    for (int run = 0; run <= runs; ++run) {
        const QString cacheRoot = work + QStringLiteral("/cache-%1-%2-%3")
                                             .arg(QLatin1String(package.name))
                                             .arg(inProcess ? QStringLiteral("libarchive") : QStringLiteral("bsdtar"))
                                             .arg(run);
        // Each run points the cache at its own folder, so no import finds a package an earlier run
        // left.
        qputenv("VELMORIX_DD_CACHE_ROOT", cacheRoot.toUtf8());
        QElapsedTimer clock;
        clock.start();
        const bool ok = inProcess ? importDdZipToCache(package.zip, nullptr, error) : importWithBsdtar(package.zip, error);
        // Only the import is timed; removing the cache comes after the clock is read.
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        // Removed before ok is checked, so a failed run leaves no cache folder behind either.
        removePathRecursively(cacheRoot);
        if (!ok)
            return false;
        if (run > 0)
            times->append(ms);
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The first argument, clamped to 1..200; text that is no number reads as 0 and so gives 1.
    const int runs = argc > 1 ? qBound(1, QByteArray(argv[1]).toInt(), 200) : 15;
    QTemporaryDir work;
    if (!work.isValid()) {
        std::fprintf(stderr, "dd_import: no temporary directory\n");
        return 2;
    }

    DdTestDeviceSize large;
    large.variables = 5000;
    large.commands = 500;
    large.menus = 200;
    large.methods = 100;
    large.charts = 20;
    // packages[0] is the test device with default sizes, packages[1] the large one.
    QList<Package> packages(2);
    QString error;
    if (!buildPackage("test", DdTestDeviceSize(), work.path(), &packages[0], &error)
        || !buildPackage("large", large, work.path(), &packages[1], &error)) {
        std::fprintf(stderr, "dd_import: cannot build the packages: %s\n", qPrintable(error));
        return 2;
    }

    std::printf("dd_import: median wall time of %d imports into a fresh cache after one warm-up\n", runs);
    std::printf("%-7s %10s %12s %14s %14s %8s\n", "package", "zip bytes", "unpacked", "libarchive ms", "bsdtar ms",
                "ratio");
    for (const Package &package : std::as_const(packages)) {
        QList<double> inProcess;
        QList<double> process;
        // Both ways use the same run count; the first failure ends the bench with exit code 1,
        // while setup problems above end it with 2.
        if (!measure(package, true, runs, work.path(), &inProcess, &error)
            || !measure(package, false, runs, work.path(), &process, &error)) {
            std::fprintf(stderr, "dd_import: %s import failed: %s\n", package.name, qPrintable(error));
            return 1;
        }
        const double fast = median(inProcess);
        const double slow = median(process);
        // The ratio is bsdtar's median over libarchive's: 12.0 ms against 3.0 ms prints 4.0x.
        std::printf("%-7s %10lld %12lld %14.2f %14.2f %7.1fx\n", package.name, package.zipBytes, package.unpackedBytes,
                    fast, slow, slow / fast);
    }
    return 0;
}
