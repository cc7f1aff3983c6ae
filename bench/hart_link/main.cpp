// Round trips through the whole HART link in software: transaction service, serial transport on a
// pseudo-terminal and the simulated field device answering at once. The pseudo-terminal has no
// line time, so what is measured is the program's own cost per transaction.
#include "hart/hartcommunicationservice.h"
#include "hart/hartonlinedeviceidentity.h"
#include "hart/hartrequestframe.h"
#include "hart/serialcontroller.h"
#include "tests/support/hartfielddevice.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <sys/resource.h>

namespace {

double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int total = argc > 1 ? qMax(2, QByteArray(argv[1]).toInt()) : 4000;

    HartFieldDevice device;
    QString error;
    if (!device.start(&error)) {
        std::fprintf(stderr, "hart_link: no pseudo-terminal: %s\n", qPrintable(error));
        return 2;
    }
    SerialController serial;
    SerialPortSettings settings;
    settings.portName = device.slavePath();
    if (!serial.open(settings)) {
        std::fprintf(stderr, "hart_link: cannot open %s\n", qPrintable(settings.portName));
        return 2;
    }
    HartCommunicationService service(&serial);

    HartDeviceProfile profile;
    const QByteArray command0 = buildHartRequestFrame(profile, 0, {}, &error).bytes;
    HartOnlineDeviceIdentity identity;
    QByteArray command1;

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
                         if (command1.isEmpty()) {
                             identity = parseCmd0Identity(response, &error);
                             HartDeviceProfile longProfile;
                             longProfile.addressMode = 1;
                             longProfile.longAddress = identity.longAddress;
                             command1 = buildHartRequestFrame(longProfile, 1, {}, &error).bytes;
                         }
                         ++completed;
                         if (completed == warmUp) {
                             wall.start();
                             cpuStart = cpuSeconds();
                         }
                         if (completed == warmUp + total)
                             QCoreApplication::quit();
                         else
                             submitNext();
                     });
    auto onFailure = [&] {
        ++failed;
        submitNext();
    };
    QObject::connect(&service, &HartCommunicationService::transactionTimedOut, &app, onFailure);
    QObject::connect(&service, &HartCommunicationService::transactionFailed, &app, onFailure);
    QTimer::singleShot(120000, &app, [] { QCoreApplication::exit(3); });

    submitNext();
    const int rc = app.exec();
    const double seconds = double(wall.nsecsElapsed()) / 1e9;
    const double cpu = cpuSeconds() - cpuStart;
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
