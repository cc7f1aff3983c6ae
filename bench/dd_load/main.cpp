// Loading time of a large generated DD package, phase by phase: import (hash, extraction into
// the cache, checks, publishing), parse (every reader over the file set) and link (command
// mapping and the linking passes). The package is built at 1x, 2x and 4x its base size so
// that the growth of each phase can be read off the medians.
#include "dd/ddcache.h"
#include "dd/ddcatalog.h"
#include "tests/dd/ddcatalogtestaccess.h"
#include "tests/support/ddfiles/ddtestdevice.h"
#include "tests/support/ddfiles/ddtestmethodwriter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

namespace {

struct BaseSize
{
    int variables = 5000;
    int commands = 500;
    int menus = 200;   // plus one menu per method and the root menu
    int methods = 100; // every fourth with its text stored apart from the object
    int charts = 20;
    int collections = 100; // half named after a group of variables, half after none
    int arrays = 50;
};

struct Package
{
    QString zip;
    qint64 zipBytes = 0;
    qint64 binaryBytes = 0;
    int methods = 0;
};

// The generated device at the given scale, with methods of realistic size and shape.
bool buildPackage(int scale, const QString &work, Package *package, QString *error)
{
    const BaseSize base;
    DdTestDeviceSize size;
    size.variables = base.variables * scale;
    size.commands = base.commands * scale;
    size.menus = base.menus * scale;
    size.methods = 0;
    size.charts = base.charts * scale;
    DdTestDevice device(size);

    const int methods = base.methods * scale;
    for (int i = 0; i < methods; ++i) {
        const quint32 id = DdTestDevice::kFirstMethodId + quint32(i);
        const QByteArray name = "setup_method_" + QByteArray::number(i);
        const quint32 status = DdTestDevice::kFirstVariableId + quint32((3 * i) % size.variables);
        const quint32 value = DdTestDevice::kFirstVariableId + quint32((3 * i + 1) % size.variables);
        const int read = 128 + (2 * i) % size.commands;
        const int stringBase = 900 + 2 * i;
        device.writer.addStrings({{"en", QStringLiteral("Select the mode of block %1").arg(i)},
                                  {"en", QStringLiteral("Normal %1;Simulated;Fixed").arg(i)}});
        const QByteArray source = DdTestMethods::realisticSource(i, status, value, read, read + 1, stringBase);
        if (i % 4 == 3)
            DdTestMethods::addExternalMethod(device.writer, id, name, source, i % 256);
        else
            DdTestMethods::addInlineMethod(device.writer, id, name, source + QByteArray(1, '\0'));
        device.writer.addMenu(DdTestDevice::kFirstMenuId + 0x8000 + quint32(i), "method_menu_" + QByteArray::number(i),
                              {id});
    }

    // Collections and arrays take their members from the variable names by prefix.
    for (int i = 0; i < base.collections * scale + base.arrays * scale; ++i) {
        const bool array = i >= base.collections * scale;
        const QByteArray name = i % 2 ? "device_status_" + QByteArray::number(i) : "var_" + QByteArray::number(i);
        device.writer.addNamedItem(array ? 9 : 10, 0x60000 + quint32(i), name, {}, {}, 0x01, 1);
    }

    const QString directory = work + QStringLiteral("/package-%1x").arg(scale);
    const QString binary = directory + QStringLiteral("/vendor/device/") + device.fileBaseName() + QStringLiteral(".fm8");
    if (!device.writer.writeTo(binary, error))
        return false;
    package->zip = work + QStringLiteral("/device-%1x.zip").arg(scale);
    if (!DdTestFiles::zipDirectory(directory, package->zip, error))
        return false;
    package->zipBytes = QFileInfo(package->zip).size();
    package->binaryBytes = QFileInfo(binary).size();
    package->methods = methods;
    return true;
}

// Wall time and CPU time of one stretch, in milliseconds. The CPU time counts this thread
// and the child processes that finished meanwhile (the archive tool of the import), so it
// holds up on a busy machine where the wall time does not.
class Stopwatch
{
public:
    Stopwatch() { restart(); }
    void restart()
    {
        m_wall.start();
        m_cpu = cpuMs();
    }
    double wallMs() const { return double(m_wall.nsecsElapsed()) / 1e6; }
    double cpuMsElapsed() const { return cpuMs() - m_cpu; }

private:
    static double cpuMs()
    {
        timespec thread {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &thread);
        rusage children {};
        getrusage(RUSAGE_CHILDREN, &children);
        const double childMs = double(children.ru_utime.tv_sec + children.ru_stime.tv_sec) * 1e3
            + double(children.ru_utime.tv_usec + children.ru_stime.tv_usec) / 1e3;
        return double(thread.tv_sec) * 1e3 + double(thread.tv_nsec) / 1e6 + childMs;
    }

    QElapsedTimer m_wall;
    double m_cpu = 0;
};

struct Sample
{
    double wall = 0;
    double cpu = 0;
};

struct Phases
{
    QList<Sample> import;
    QList<Sample> parse;
    QList<Sample> link;
    QList<Sample> total;
};

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n == 0 ? 0 : (n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2);
}

QList<double> walls(const QList<Sample> &samples)
{
    QList<double> out;
    for (const Sample &sample : samples)
        out.append(sample.wall);
    return out;
}

QList<double> cpus(const QList<Sample> &samples)
{
    QList<double> out;
    for (const Sample &sample : samples)
        out.append(sample.cpu);
    return out;
}

void printPhase(const char *name, const QList<Sample> &samples)
{
    const QList<double> wall = walls(samples);
    const QList<double> cpu = cpus(samples);
    std::printf("  %-7s wall min %8.1f median %8.1f max %8.1f | cpu min %8.1f median %8.1f max %8.1f ms\n", name,
                *std::min_element(wall.cbegin(), wall.cend()), median(wall), *std::max_element(wall.cbegin(), wall.cend()),
                *std::min_element(cpu.cbegin(), cpu.cend()), median(cpu), *std::max_element(cpu.cbegin(), cpu.cend()));
}

// The passes that follow the readers, run again on a loaded catalogue whose objects are
// cleared as the load clears them; each pass rebuilds what it owns.
Sample timeLink(const DdCatalog &loaded)
{
    DdCatalog catalog = loaded;
    DdCatalogTestAccess::objects(catalog).clear();
    const Stopwatch watch;
    catalog.mapDelegatedCommands();
    buildMenuIndex(catalog);
    resolveObjects(catalog);
    linkCollectionsAndEditDisplays(catalog);
    buildMembers(catalog);
    return {watch.wallMs(), watch.cpuMsElapsed()};
}

bool measure(const Package &package, int runs, const QString &work, Phases *phases, DdCatalog *last, QString *error)
{
    for (int run = 0; run <= runs; ++run) {
        // A fresh cache root every run, so every import really extracts.
        const QString cacheRoot = work + QStringLiteral("/cache-%1-%2").arg(QFileInfo(package.zip).baseName()).arg(run);
        qputenv("VELMORIX_DD_CACHE_ROOT", cacheRoot.toUtf8());
        Stopwatch watch;
        QString extracted;
        if (!importDdZipToCache(package.zip, &extracted, error))
            return false;
        const Sample import{watch.wallMs(), watch.cpuMsElapsed()};

        DdCatalog catalog;
        watch.restart();
        if (!catalog.loadDirectory(extracted, error))
            return false;
        const Sample load{watch.wallMs(), watch.cpuMsElapsed()};
        const Sample link = timeLink(catalog);
        removePathRecursively(cacheRoot);
        if (run == 0) { // warm-up
            *last = catalog;
            continue;
        }
        phases->import.append(import);
        phases->parse.append({load.wall - link.wall, load.cpu - link.cpu});
        phases->link.append(link);
        phases->total.append({import.wall + load.wall, import.cpu + load.cpu});
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? qBound(1, QByteArray(argv[1]).toInt(), 50) : 5;
    const int largest = argc > 2 ? qBound(1, QByteArray(argv[2]).toInt(), 4) : 4;
    QTemporaryDir work;
    if (!work.isValid()) {
        std::fprintf(stderr, "dd_load: no temporary directory\n");
        return 2;
    }

    std::printf("dd_load: %d counted runs per size after one warm-up; parse = loadDirectory minus link; cpu counts\n"
                "this thread and the archive tool\n",
                runs);
    QList<double> totals;
    QList<Phases> all;
    for (int scale : {1, 2, 4}) {
        if (scale > largest)
            break;
        Package package;
        QString error;
        if (!buildPackage(scale, work.path(), &package, &error)) {
            std::fprintf(stderr, "dd_load: cannot build the %dx package: %s\n", scale, qPrintable(error));
            return 2;
        }
        Phases phases;
        DdCatalog catalog;
        if (!measure(package, runs, work.path(), &phases, &catalog, &error)) {
            std::fprintf(stderr, "dd_load: %dx load failed: %s\n", scale, qPrintable(error));
            return 1;
        }
        const BaseSize base;
        const bool complete = catalog.variables().size() == base.variables * scale
            && catalog.commands().size() == base.commands * scale && catalog.methods().size() == package.methods
            && catalog.menus().size() == (base.menus + base.methods) * scale + 1
            && catalog.collections().size() == (base.collections + base.arrays) * scale;
        std::printf("%dx: %lld-byte fm8 in a %lld-byte zip; %lld variables, %lld commands, %lld menus, %lld methods, "
                    "%lld collections and arrays, %lld objects%s\n",
                    scale, package.binaryBytes, package.zipBytes, qint64(catalog.variables().size()),
                    qint64(catalog.commands().size()), qint64(catalog.menus().size()), qint64(catalog.methods().size()),
                    qint64(catalog.collections().size()), qint64(catalog.objects().size()),
                    complete ? "" : "  (INCOMPLETE)");
        printPhase("import", phases.import);
        printPhase("parse", phases.parse);
        printPhase("link", phases.link);
        printPhase("total", phases.total);
        if (!complete)
            return 1;
        all.append(phases);
    }
    if (all.size() < 3)
        return 0;
    std::printf("growth of the medians against 1x (linear: 2.0 and 4.0)\n");
    const char *names[] = {"import", "parse", "link", "total"};
    for (int p = 0; p < 4; ++p) {
        const auto samples = [p](const Phases &phases) {
            const QList<Sample> *lists[] = {&phases.import, &phases.parse, &phases.link, &phases.total};
            return *lists[p];
        };
        const auto ratio = [&](int scale, auto values) {
            return median(values(samples(all.at(scale)))) / median(values(samples(all.at(0))));
        };
        std::printf("  %-7s wall 2x %5.2f 4x %5.2f | cpu 2x %5.2f 4x %5.2f\n", names[p], ratio(1, walls),
                    ratio(2, walls), ratio(1, cpus), ratio(2, cpus));
    }
    return 0;
}
