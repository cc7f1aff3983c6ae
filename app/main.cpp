#include "app/freeheap.h"
#include "app/mainwindow.h"
#include "app/singleinstancelock.h"
#include "app/startupconfiguration.h"
#include "app/updaterecovery.h"
#include "app/updatestate.h"
#include "dd/ddcache.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char **argv)
{
    reserveStartupHeap();
    QApplication app(argc, argv);
    prepareApplication();
    applyStartupConfiguration();

    // A second instance would share the serial port and save its own view of the DD library
    // over this one's.
    SingleInstanceLock instanceLock;
    if (!instanceLock.acquire()) {
        SingleInstanceLock::showAlreadyRunning();
        return 0;
    }
    // Before anything of the program folder is used: an update stopped half-way is finished.
    UpdateRecovery::atStart(instanceLock);
    // Only this instance imports DD packages, so staging folders left now are an earlier run's.
    removeStaleDdStagingDirectories();

    // Destroyed before the application object, as the window's widgets need it.
    MainWindow window;
    window.show();
    // An installer keeps the previous version until the new one got this far.
    QTimer::singleShot(0, &window, [] { confirmUpdatedStart(); });
    return app.exec();
}
