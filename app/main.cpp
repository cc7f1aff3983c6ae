#include "app/mainwindow.h"
#include "app/startupconfiguration.h"
#include "fluentqt/foundation/fluentresources.h"

#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QStyleFactory>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    initFluentResources();

    QIcon icon(QStringLiteral(":/logo.ico"));
    icon.addFile(QStringLiteral(":/logo.png"));
    QApplication::setWindowIcon(icon);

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
