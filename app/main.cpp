#include "app/mainwindow.h"
#include "app/programicon.h"
#include "app/startupconfiguration.h"
#include "fluentqt/foundation/fluentresources.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStyleFactory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    initFluentResources();

    QApplication::setWindowIcon(programIcon());

    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QCoreApplication::setOrganizationName(QStringLiteral("quenmar"));
    QCoreApplication::setApplicationName(QStringLiteral("VelmorixStudio"));
    QCoreApplication::setApplicationVersion(QStringLiteral("0.3.6"));

    applyStartupConfiguration();

    // Destroyed before the application object, as the window's widgets need it.
    MainWindow window;
    window.show();
    return app.exec();
}
