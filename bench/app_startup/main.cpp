// Start-up of the program on a real display: from the start of a new process to the main window
// being exposed, with an empty DD library and with 50 restored devices, and the resident memory
// after two seconds of idling. Every run is a fresh process in a fresh home folder, started and
// timed by the parent; the child does what the program's main does and reports when its window
// is exposed. Run it under xvfb-run.
#include "app/ddpackagefiles.h"
#include "app/freeheap.h"
#include "app/mainwindow.h"
#include "app/startupconfiguration.h"
#include "dd/ddlibrarymetadata.h"
#include "tests/support/ddfiles/ddtestdevice.h"
#include "tests/support/ddfiles/ddtestmethodwriter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>

namespace {

const char *childFlag = "--child";

qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// The program's start-up, then "exposed" on stdout as soon as the window is on the display and
// "rss <KiB>" after two seconds of idling.
int runChild(int argc, char **argv)
{
    reserveStartupHeap();
    QApplication app(argc, argv);
    prepareApplication();
    applyStartupConfiguration();

    MainWindow window;
    window.show();
    auto *poll = new QTimer(&app);
    poll->setInterval(1);
    QObject::connect(poll, &QTimer::timeout, [poll, &window] {
        if (!window.windowHandle() || !window.windowHandle()->isExposed())
            return;
        poll->stop();
        std::printf("exposed\n");
        std::fflush(stdout);
        QTimer::singleShot(2000, [] {
            std::printf("rss %lld\n", static_cast<long long>(residentKiB()));
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    });
    poll->start();
    return app.exec();
}

// A home with the settings file (update check off) and, when devices > 0, that many distinct
// DD packages in the managed library, recorded in the current metadata form.
bool prepareHome(const QString &home, int devices, QString *error)
{
    const QString config = home + QStringLiteral("/config/quenmar/VelmorixStudio");
    const QString library = home + QStringLiteral("/data/quenmar/VelmorixStudio/dd-library");
    QDir().mkpath(config);
    QList<DdLibraryRecord> records;
    for (int i = 0; i < devices; ++i) {
        DdTestDeviceSize size;
        size.deviceRevision = quint8(1 + i % 200);
        size.ddRevision = quint8(1 + i / 200);
        DdTestDevice device(size);
        device.writer.manufacturer = 0x3A + quint32(i);
        const QString source = home + QStringLiteral("/src-%1").arg(i);
        if (!device.writer.writeTo(source + QStringLiteral("/vendor/device/") + device.fileBaseName() + ".fm8", error))
            return false;
        const QString zip = home + QStringLiteral("/device-%1.zip").arg(i);
        if (!DdTestFiles::zipDirectory(source, zip, error))
            return false;
        DdLibraryRecord record;
        record.id = ddPackageIdOfFile(zip, error);
        QDir().mkpath(library + QLatin1Char('/') + record.id);
        const QString target = library + QLatin1Char('/') + record.id + QStringLiteral("/device-%1.zip").arg(i);
        if (record.id.isEmpty() || !writeManagedCopy(zip, target, error))
            return false;
        record.managedPath = target;
        record.displayName = QStringLiteral("设备 %1").arg(i + 1);
        record.identitySummary = QStringLiteral("厂商：%1 · 设备：1234 · Device Rev 1 · DD Rev 3").arg(i);
        record.archiveSize = QFileInfo(target).size();
        records.append(record);
    }
    QSettings settings(config + QStringLiteral("/velmorix-studio.ini"), QSettings::IniFormat);
    settings.setValue(QStringLiteral("updates/checkOnStartup"), false);
    if (!records.isEmpty())
        settings.setValue(QStringLiteral("ddLibrary/packagesV2"), saveDdLibraryMetadata(records));
    settings.sync();
    return settings.status() == QSettings::NoError;
}

struct Run
{
    double exposedMs = -1;
    qint64 rssKiB = -1;
};

Run runOnce(const QString &program, const QString &home)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Run run;
    QElapsedTimer clock;
    clock.start();
    child.start(program, {QString::fromLatin1(childFlag)});
    QByteArray output;
    while (child.waitForReadyRead(30000)) {
        while (child.canReadLine()) {
            const QByteArray line = child.readLine().trimmed();
            if (line == "exposed")
                run.exposedMs = double(clock.nsecsElapsed()) / 1e6;
            else if (line.startsWith("rss "))
                run.rssKiB = line.mid(4).toLongLong();
        }
        if (run.rssKiB >= 0)
            break;
    }
    child.waitForFinished(30000);
    return run;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values.at(values.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], childFlag) == 0)
        return runChild(argc, argv);

    QCoreApplication app(argc, argv);
    // "--prepare <folder> <devices>" only writes such a home, for profiling the child by hand.
    if (argc > 3 && qstrcmp(argv[1], "--prepare") == 0) {
        QString error;
        if (!prepareHome(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt(), &error)) {
            std::fprintf(stderr, "cannot prepare the library: %s\n", qPrintable(error));
            return 1;
        }
        return 0;
    }
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 5;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "app_startup needs a display; run it under xvfb-run -a\n");
        return 2;
    }
    std::printf("start-up to exposed window, %d runs each (budget 500 ms, 100 MB)\n", runs);
    for (const int devices : {0, 50}) {
        QTemporaryDir base;
        QString error;
        if (!base.isValid() || !prepareHome(base.path() + QStringLiteral("/home"), devices, &error)) {
            std::fprintf(stderr, "cannot prepare the library: %s\n", qPrintable(error));
            return 1;
        }
        QList<double> times;
        QList<double> memory;
        for (int i = 0; i < runs; ++i) {
            const Run run = runOnce(QCoreApplication::applicationFilePath(), base.path() + QStringLiteral("/home"));
            if (run.exposedMs < 0 || run.rssKiB < 0) {
                std::fprintf(stderr, "run %d with %d devices did not finish\n", i + 1, devices);
                return 1;
            }
            times.append(run.exposedMs);
            memory.append(double(run.rssKiB) / 1024.0);
        }
        std::printf("%2d devices: median %.1f ms (min %.1f, max %.1f), VmRSS after 2 s idle median %.1f MB\n",
                    devices, median(times), *std::min_element(times.begin(), times.end()),
                    *std::max_element(times.begin(), times.end()), median(memory));
    }
    return 0;
}
