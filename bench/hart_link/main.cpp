// Round trips through the whole HART link: transaction service, serial transport on a
// pseudo-terminal and the simulated field device.
//
// By default the device answers at once and the pseudo-terminal has no line time, so what is
// measured is the program's own cost per transaction. With --baud the device paces the line as
// a modem does and the figures are what a technician sees, set beside the bound of the wire.
#include "hart/hartcommunicationservice.h"
#include "hart/hartonlinedeviceidentity.h"
#include "hart/hartrequestframe.h"
#include "hart/serialcontroller.h"
#include "tests/support/hartfielddevice.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <array>
#include <numeric>
#include <cstdio>
#include <sys/resource.h>

namespace {

// Adds the user and system time of the whole process, whole seconds plus microseconds, so the
// difference of two calls is the CPU time spent in between.
double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A total of zero means no count was given, and parseOptions replaces it with a default. A baud of
// zero selects the unpaced run, and the turnaround is only read by the paced one.
struct Options
{
    int total = 0;
    int baud = 0;
    int turnaroundMs = 20;
};

// Index 0 is the program name. --baud and --turnaround take the next argument; any other argument
// is the transaction count, raised to at least 2. For example, "--baud 1200 50" gives baud 1200
// and 50 transactions, while "1" gives 2.
bool parseOptions(const QStringList &arguments, Options *options)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        bool ok = true;
        // A flag in last place has no value to take and falls through to the count branch, where
        // toInt fails and the parse is refused.
        if ((argument == QLatin1String("--baud") || argument == QLatin1String("--turnaround"))
            && i + 1 < arguments.size()) {
            const int value = arguments.at(++i).toInt(&ok);
            // The baud must be positive, but a turnaround of zero is allowed.
            ok = ok && (argument == QLatin1String("--baud") ? value > 0 : value >= 0);
            (argument == QLatin1String("--baud") ? options->baud : options->turnaroundMs) = value;
        } else {
            options->total = qMax(2, argument.toInt(&ok));
        }
        if (!ok)
            return false;
    }
    // A paced line is slow, so its default is 25 transactions per command against 4000 unpaced.
    if (options->total == 0)
        options->total = options->baud > 0 ? 25 : 4000;
    return true;
}

// The master end of the link and the device on the far end of its pseudo-terminal.
struct Link
{
    // The members are built in declaration order, so serial exists before service takes its
    // address, and service is destroyed before serial.
    HartFieldDevice device;
    SerialController serial;
    HartCommunicationService service {&serial};

    // The device starts first because its pseudo-terminal slave path must exist before the serial
    // controller can open it.
    bool open()
    {
        QString error;
        if (!device.start(&error)) {
            std::fprintf(stderr, "hart_link: no pseudo-terminal: %s\n", qPrintable(error));
            return false;
        }
        SerialPortSettings settings;
        settings.portName = device.slavePath();
        if (!serial.open(settings)) {
            std::fprintf(stderr, "hart_link: cannot open %s\n", qPrintable(settings.portName));
            return false;
        }
        return true;
    }
};

QByteArray commandZeroRequest()
{
    QString error;
    // Uses a default profile, command 0 and no data bytes; the build error is not read.
    return buildHartRequestFrame(HartDeviceProfile(), 0, {}, &error).bytes;
}

QByteArray longFrameRequest(const HartOnlineDeviceIdentity &identity, int command)
{
    HartDeviceProfile profile;
    // Address mode 1 switches to the long frame, addressed by the long address that command 0
    // reported.
    profile.addressMode = 1;
    profile.longAddress = identity.longAddress;
    QString error;
    return buildHartRequestFrame(profile, command, {}, &error).bytes;
}

// Only one transaction is in flight at a time, because each completion or failure submits the
// next. The first 100 completions warm up and are not timed, so the default run completes 4100
// transactions.
int runUnpaced(QCoreApplication &app, Link &link, int total)
{
    HartCommunicationService &service = link.service;
    const QByteArray command0 = commandZeroRequest();
    HartOnlineDeviceIdentity identity;
    QByteArray command1;
    QString error;

    int submitted = 0;
    int completed = 0;
    int failed = 0;
    QElapsedTimer wall;
    double cpuStart = 0;
    const int warmUp = 100;
    auto submitNext = [&] {
        // Even rounds identify the device in the short frame, odd ones read the PV in the long frame.
        const QByteArray &request = (submitted % 2 == 0 || command1.isEmpty()) ? command0 : command1;
        ++submitted;
        if (service.submitRequest(request, {}, &error) == 0) {
            std::fprintf(stderr, "hart_link: refused: %s\n", qPrintable(error));
            QCoreApplication::exit(1);
        }
    };
    QObject::connect(&service, &HartCommunicationService::transactionCompleted, &app,
                     [&](qulonglong, const HartFrame &response) {
                         // Only the first completion parses the identity. command1 stays fixed
                         // after that, whatever the later responses carry.
                         if (command1.isEmpty()) {
                             identity = parseCmd0Identity(response, &error);
                             command1 = longFrameRequest(identity, 1);
                         }
                         ++completed;
                         // Wall and CPU time both start at the 100th completion, so the warm-up is
                         // left out of both.
                         if (completed == warmUp) {
                             wall.start();
                             cpuStart = cpuSeconds();
                         }
                         if (completed == warmUp + total)
                             QCoreApplication::quit();
                         else
                             submitNext();
                     });
    // A time-out or failure is counted and retried. It does not raise completed, so the run still
    // ends after the same number of successes.
    auto onFailure = [&] {
        ++failed;
        submitNext();
    };
    QObject::connect(&service, &HartCommunicationService::transactionTimedOut, &app, onFailure);
    QObject::connect(&service, &HartCommunicationService::transactionFailed, &app, onFailure);
    // A guard of 120 s: if the run has not finished by then, exec returns 3.
    QTimer::singleShot(120000, &app, [] { QCoreApplication::exit(3); });

    submitNext();
    const int rc = app.exec();
    const double seconds = double(wall.nsecsElapsed()) / 1e9;
    const double cpu = cpuSeconds() - cpuStart;
    // An invalid identity means command 0 never parsed, so the long-frame half of the figures
    // would be missing.
    if (rc != 0 || !identity.valid) {
        std::fprintf(stderr, "hart_link: stopped (code %d) after %d round trips\n", rc, completed);
        return rc != 0 ? rc : 1;
    }
    std::printf("hart_link: %d round trips (CMD 0 short frame and CMD 1 long frame alternating), %d failed or timed out\n",
                total, failed);
    std::printf("wall   %.3f s  %.0f transactions/s  %.1f us mean per transaction\n", seconds, total / seconds,
                seconds * 1e6 / total);
    std::printf("cpu    %.3f s  %.1f us mean software time per transaction (master and simulated device)\n", cpu,
                cpu * 1e6 / total);
    return failed == 0 ? 0 : 1;
}

// One command repeated back to back: the master queues the next request from the completion of
// the last one, as a page polling a value does.
struct PacedFigures
{
    int command = 0;
    qsizetype requestBytes = 0;
    qsizetype responseBytes = 0;
    // Holds one period per transaction after the first of its command, so total transactions give
    // total periods.
    QList<qint64> periodsNs; // completion to completion
};

double totalSeconds(const QList<qint64> &ns)
{
    return double(std::accumulate(ns.cbegin(), ns.cend(), qint64(0))) / 1e9;
}

// For an even count this averages the two middle values: periods of 4, 6, 8 and 10 ms give 7 ms.
double medianSeconds(QList<qint64> ns)
{
    std::sort(ns.begin(), ns.end());
    const qsizetype half = ns.size() / 2;
    return double(ns.size() % 2 ? ns.at(half) : (ns.at(half - 1) + ns.at(half)) / 2) / 1e9;
}

// Runs three phases in turn: command 0, then commands 1 and 3 in the long frame. Each phase runs
// total + 1 transactions, and its first only records the frame sizes and starts the clock for the
// first period.
int runPaced(QCoreApplication &app, Link &link, const Options &options)
{
    HartCommunicationService &service = link.service;
    link.device.setBaudRate(options.baud);
    link.device.setResponseDelayMs(options.turnaroundMs);
    const double characterSeconds = double(link.device.characterTimeNs()) / 1e9;
    // The wire bound is characters times character time plus turnaround. For example, 40
    // characters at 5 ms plus 20 ms turnaround gives 0.22 s, about 4.5 tx/s.
    const auto boundSeconds = [&](const PacedFigures &figures) {
        return double(figures.requestBytes + figures.responseBytes) * characterSeconds
            + options.turnaroundMs / 1000.0;
    };

    std::array<PacedFigures, 3> figures;
    figures[1].command = 1;
    figures[2].command = 3;
    // Only the command 0 request exists at first; the other two are built once the first response
    // gives the identity.
    std::array<QByteArray, 3> requests {commandZeroRequest()};
    HartTransactionOptions transactionOptions;
    // A slow line must not run into the response time-out.
    transactionOptions.responseTimeoutMs = qBound(1000, int(200 * characterSeconds * 1000), 60000);
    HartOnlineDeviceIdentity identity;
    QString error;
    std::size_t phase = 0;
    // done counts periods in the current phase, and -1 marks the transaction that only starts the
    // first period.
    int done = -1; // the first transaction of each command only starts its first period
    int failed = 0;
    QElapsedTimer clock;
    qint64 lastCompletionNs = 0;

    auto submitNext = [&] {
        if (service.submitRequest(requests.at(phase), transactionOptions, &error) == 0) {
            std::fprintf(stderr, "hart_link: refused: %s\n", qPrintable(error));
            QCoreApplication::exit(1);
        }
    };
    QObject::connect(&service, &HartCommunicationService::transactionCompleted, &app,
                     [&](qulonglong, const HartFrame &response) {
                         if (!identity.valid) {
                             identity = parseCmd0Identity(response, &error);
                             requests[1] = longFrameRequest(identity, 1);
                             requests[2] = longFrameRequest(identity, 3);
                         }
                         // A response with empty data or a nonzero first data byte is counted as
                         // failed, but its period is still recorded.
                         if (response.data.isEmpty() || response.data.at(0) != 0)
                             ++failed;
                         const qint64 now = clock.nsecsElapsed();
                         if (done < 0) {
                             figures[phase].requestBytes = requests.at(phase).size();
                             figures[phase].responseBytes = response.raw.size();
                         } else {
                             figures[phase].periodsNs << now - lastCompletionNs;
                         }
                         lastCompletionNs = now;
                         // After total periods the phase advances and done goes back to -1. After
                         // the third phase the loop quits without submitting.
                         if (++done == options.total) {
                             done = -1;
                             if (++phase == figures.size()) {
                                 QCoreApplication::quit();
                                 return;
                             }
                         }
                         submitNext();
                     });
    auto onFailure = [&] {
        ++failed;
        submitNext();
    };
    QObject::connect(&service, &HartCommunicationService::transactionTimedOut, &app, onFailure);
    QObject::connect(&service, &HartCommunicationService::transactionFailed, &app, onFailure);
    // Estimates the run as 3 phases of total + 1 transactions, each up to 100 characters plus the
    // turnaround. The guard fires at twice that, in milliseconds, capped so the value fits an int.
    const double longest = 3.0 * (options.total + 1) * (100 * characterSeconds + options.turnaroundMs / 1000.0);
    QTimer::singleShot(int(qMin(longest * 2000, 2.0e9)), &app, [] { QCoreApplication::exit(3); });

    clock.start();
    submitNext();
    const int rc = app.exec();
    if (rc != 0 || !identity.valid) {
        // When the run stops early, phase is below 3; the clamp keeps the index inside the array
        // in every case.
        std::fprintf(stderr, "hart_link: stopped (code %d) at CMD %d\n", rc, figures.at(qMin<std::size_t>(phase, 2)).command);
        return rc != 0 ? rc : 1;
    }
    std::printf("hart_link: paced line at %d baud, 11 bits a character (%.2f ms), device turnaround %d ms; "
                "%d transactions per command, %d failed or timed out\n",
                options.baud, characterSeconds * 1000, options.turnaroundMs, options.total, failed);
    std::printf("The device takes each request byte one character time after the master wrote it (or after the "
                "byte before),\nwaits its turnaround after the last one and sends each response byte at its character "
                "time.\nBound = (request + response characters, preambles included) x character time + turnaround; "
                "no quiet time\nfollows a completed transaction. The median period leaves out stalls of a busy "
                "machine.\n");
    std::printf("                           wire bound   all periods      median period\n");
    std::printf("command  request  response      tx/s    tx/s   ratio     tx/s   ratio\n");
    for (const PacedFigures &f : figures) {
        // The ratio columns compare the measured rate with this bound, so 100% would mean the line
        // never idles.
        const double bound = 1.0 / boundSeconds(f);
        const double rate = double(f.periodsNs.size()) / totalSeconds(f.periodsNs);
        const double medianRate = 1.0 / medianSeconds(f.periodsNs);
        std::printf("CMD %-4d %5lld B  %6lld B  %8.3f  %6.3f  %5.1f%%   %6.3f  %5.1f%%\n", f.command,
                    qlonglong(f.requestBytes), qlonglong(f.responseBytes), bound, rate, 100.0 * rate / bound,
                    medianRate, 100.0 * medianRate / bound);
    }
    return failed == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    Options options;
    if (!parseOptions(QCoreApplication::arguments(), &options)) {
        std::fprintf(stderr, "usage: hart_link [--baud BAUD [--turnaround MS]] [TRANSACTIONS]\n");
        return 2;
    }
    Link link;
    if (!link.open())
        return 2;
    // Any positive baud selects the paced run; otherwise the software cost per transaction is
    // measured.
    return options.baud > 0 ? runPaced(app, link, options) : runUnpaced(app, link, options.total);
}
