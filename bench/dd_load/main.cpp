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

namespace {

struct BaseSize
{
    int variables = 5000;
    int commands = 500;
    int menus = 200;   // plus one menu per method and the root menu
    int methods = 100; // every fourth with its text stored apart from the object
    int charts = 20;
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
    DdTestDeviceSpec spec;
    spec.variables = base.variables * scale;
    spec.commands = base.commands * scale;
    spec.menus = base.menus * scale;
    spec.methods = 0;
    spec.charts = base.charts * scale;
    DdTestDevice device(spec);

    const int methods = base.methods * scale;
    for (int i = 0; i < methods; ++i) {
        const quint32 id = DdTestDevice::kFirstMethodId + quint32(i);
        const QByteArray name = "setup_method_" + QByteArray::number(i);
        const quint32 status = DdTestDevice::kFirstVariableId + quint32((3 * i) % spec.variables);
        const quint32 value = DdTestDevice::kFirstVariableId + quint32((3 * i + 1) % spec.variables);
        const int read = 128 + (2 * i) % spec.commands;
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

struct Phases
{
    QList<double> import;
    QList<double> parse;
    QList<double> link;
    QList<double> total;
};

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n == 0 ? 0 : (n % 2 ? values.at(n / 2) : (values.at(n / 2 - 1) + values.at(n / 2)) / 2);
}

void printPhase(const char *name, const QList<double> &values)
{
    std::printf("  %-7s min %8.1f  median %8.1f  max %8.1f ms\n", name, *std::min_element(values.cbegin(), values.cend()),
                median(values), *std::max_element(values.cbegin(), values.cend()));
}

// The passes that follow the readers, run again on a loaded catalogue whose objects are
// cleared as the load clears them; each pass rebuilds what it owns.
double timeLink(const DdCatalog &loaded)
{
    DdCatalog catalog = loaded;
    DdCatalogTestAccess::objects(catalog).clear();
    QElapsedTimer timer;
    timer.start();
    catalog.mapDelegatedCommands();
    buildMenuIndex(catalog);
    resolveObjects(catalog);
    linkCollectionsAndEditDisplays(catalog);
    buildMembers(catalog);
    return double(timer.nsecsElapsed()) / 1e6;
}

bool measure(const Package &package, int runs, const QString &work, Phases *phases, DdCatalog *last, QString *error)
{
    for (int run = 0; run <= runs; ++run) {
        // A fresh cache root every run, so every import really extracts.
        const QString cacheRoot = work + QStringLiteral("/cache-%1-%2").arg(QFileInfo(package.zip).baseName()).arg(run);
        qputenv("VELMORIX_DD_CACHE_ROOT", cacheRoot.toUtf8());
        QElapsedTimer timer;
        timer.start();
        QString extracted;
        if (!importDdZipToCache(package.zip, &extracted, error))
            return false;
        const double importMs = double(timer.nsecsElapsed()) / 1e6;

        DdCatalog catalog;
        timer.restart();
        if (!catalog.loadDirectory(extracted, error))
            return false;
        const double loadMs = double(timer.nsecsElapsed()) / 1e6;
        const double linkMs = timeLink(catalog);
        removePathRecursively(cacheRoot);
        if (run == 0) { // warm-up
            *last = catalog;
            continue;
        }
        phases->import.append(importMs);
        phases->parse.append(loadMs - linkMs);
        phases->link.append(linkMs);
        phases->total.append(importMs + loadMs);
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

    std::printf("dd_load: %d counted runs per size after one warm-up; parse = loadDirectory minus link\n", runs);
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
            && catalog.menus().size() == (base.menus + base.methods) * scale + 1;
        std::printf("%dx: %lld-byte fm8 in a %lld-byte zip; %lld variables, %lld commands, %lld menus, %lld methods, "
                    "%lld objects%s\n",
                    scale, package.binaryBytes, package.zipBytes, qint64(catalog.variables().size()),
                    qint64(catalog.commands().size()), qint64(catalog.menus().size()), qint64(catalog.methods().size()),
                    qint64(catalog.objects().size()), complete ? "" : "  (INCOMPLETE)");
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
        const auto pick = [p](const Phases &phases) {
            const QList<double> *lists[] = {&phases.import, &phases.parse, &phases.link, &phases.total};
            return median(*lists[p]);
        };
        std::printf("  %-7s 2x %5.2f  4x %5.2f\n", names[p], pick(all.at(1)) / pick(all.at(0)),
                    pick(all.at(2)) / pick(all.at(0)));
    }
    return 0;
}
