#include "app/freeheap.h"
#include "app/mainwindow.h"
#include "app/startupconfiguration.h"

#include <QApplication>

int main(int argc, char **argv)
{
    reserveStartupHeap();
    QApplication app(argc, argv);
    prepareApplication();
    applyStartupConfiguration();

    // Destroyed before the application object, as the window's widgets need it.
    MainWindow window;
    window.show();
    return app.exec();
}
