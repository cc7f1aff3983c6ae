#pragma once

#include "app/ddpackagefiles.h"
#include "app/mainwindow.h"
#include "app/settingsfile.h"
#include "tests/support/ddfiles/ddtestdevice.h"
#include "tests/support/ddfiles/ddtestmethodwriter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <functional>

// Shared set-up of the DD library tests: every location of the program inside one temporary
// home, DD packages built by the test writers and zipped with bsdtar, and answers to modal dialogs.
namespace DdLibraryTest {

// Points home, standard paths, the default settings store and the DD cache into home, and turns
// the update check at start-up off, so that no window built by a test touches the network.
inline void isolate(const QTemporaryDir &home)
{
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("VELMORIX_DD_CACHE_ROOT", (home.path() + QStringLiteral("/dd-cache")).toLocal8Bit());
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("quenmar"));
    QCoreApplication::setApplicationName(QStringLiteral("VelmorixStudio"));
    QCoreApplication::setApplicationVersion(QStringLiteral("0.3.6"));
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home.path() + QStringLiteral("/default-store"));
}

// Removes every file the program keeps, then turns the start-up update check off again.
inline void resetProgramFiles()
{
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)).removeRecursively();
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
    QFile::remove(QSettings().fileName());
    QSettings settings(settingsFilePath(), QSettings::IniFormat);
    settings.setValue(QStringLiteral("updates/checkOnStartup"), false);
}

// The DD files of a generated test device, in the folder layout of a maker's package.
inline bool writeDeviceFiles(const DdTestDevice &device, const QString &source)
{
    QString error;
    if (!device.writer.writeTo(source + QStringLiteral("/vendor/device/") + device.fileBaseName()
                                   + QStringLiteral(".fm8"),
                               &error)) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    return true;
}

// A DD package of the generated test device; revisions tell packages apart.
inline QString makePackage(const QString &folder, const QString &fileName, quint8 deviceRevision = 1,
                           quint8 ddRevision = 3)
{
    DdTestDeviceSize size;
    size.deviceRevision = deviceRevision;
    size.ddRevision = ddRevision;
    const QString source = QDir(folder).filePath(QStringLiteral("src-%1-%2").arg(deviceRevision).arg(ddRevision));
    if (!writeDeviceFiles(DdTestDevice(size), source))
        return QString();
    QString error;
    const QString zip = QDir(folder).filePath(fileName);
    QDir().mkpath(QFileInfo(zip).absolutePath());
    if (!DdTestFiles::zipDirectory(source, zip, &error)) {
        qWarning("%s", qPrintable(error));
        return QString();
    }
    return zip;
}

// The same package made large by a text file beside its DD files, stored without compression, so
// that every step of an import (unpacking, hashing, copying) reads all of its bytes.
inline QString makeLargePackage(const QString &folder, const QString &fileName, qint64 paddingBytes)
{
    const QString source = QDir(folder).filePath(QStringLiteral("src-large"));
    QDir(source).removeRecursively();
    if (!writeDeviceFiles(DdTestDevice{DdTestDeviceSize()}, source))
        return QString();
    QFile padding(source + QStringLiteral("/notes.txt"));
    if (!padding.open(QIODevice::WriteOnly))
        return QString();
    const QByteArray line = QByteArrayLiteral("Velmorix DD package notes, kept with the device files.\n");
    QByteArray block;
    while (block.size() < 1024 * 1024)
        block.append(line);
    for (qint64 written = 0; written < paddingBytes; written += block.size()) {
        if (padding.write(block.left(int(qMin<qint64>(block.size(), paddingBytes - written)))) < 0)
            return QString();
    }
    padding.close();
    const QString zip = QDir(folder).filePath(fileName);
    QDir().mkpath(QFileInfo(zip).absolutePath());
    QFile::remove(zip);
    QProcess bsdtar;
    bsdtar.setWorkingDirectory(source);
    bsdtar.start(QStringLiteral("bsdtar"),
                 {QStringLiteral("--format"), QStringLiteral("zip"), QStringLiteral("--options"),
                  QStringLiteral("zip:compression=store"), QStringLiteral("-cf"), zip, QStringLiteral(".")});
    if (!bsdtar.waitForFinished(120000) || bsdtar.exitStatus() != QProcess::NormalExit || bsdtar.exitCode() != 0) {
        qWarning("%s", bsdtar.readAllStandardError().constData());
        return QString();
    }
    QDir(source).removeRecursively();
    return zip;
}

// Imports zipPath and waits until the import has ended: its slow steps run on a worker thread
// and report back through the event loop.
inline bool importPackage(MainWindow &w, const QString &zipPath)
{
    QSignalSpy finished(&w, &MainWindow::ddImportFinished);
    w.importDdPackage(zipPath);
    return !finished.isEmpty() || finished.wait(VELMORIX_HANG_GUARD_MS * 4);
}

// Runs action on the next modal dialog of type T once it is open and active, as the user meets it
// (polled from the event loop, so it works while the code under test sits in exec()). A check that
// fails inside action, or a dialog that never becomes active, closes the dialog: the test fails at
// once instead of waiting out its time-out with a modal dialog open.
template<typename T>
void answerDialog(std::function<void(T *)> action)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    auto *shown = new QElapsedTimer;
    QObject::connect(timer, &QTimer::destroyed, [shown] { delete shown; });
    QObject::connect(timer, &QTimer::timeout, [timer, shown, action] {
        auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        if (!dialog->isActiveWindow()) {
            if (!shown->isValid())
                shown->start();
            if (shown->elapsed() < VELMORIX_HANG_GUARD_MS)
                return;
        }
        timer->stop();
        timer->deleteLater();
        const QPointer<T> open(dialog);
        if (dialog->isActiveWindow())
            action(dialog);
        else
            QTest::qFail("the dialog never became active", __FILE__, __LINE__);
        if (open && open->isVisible() && QTest::currentTestFailed())
            open->reject();
    });
    timer->start();
}

// What every test of the library and the window keeps: a temporary home for the program's files
// and a work folder for the packages it imports.
class Fixture
{
protected:
    bool isolateHome()
    {
        if (!m_home.isValid() || !m_work.isValid())
            return false;
        isolate(m_home);
        return true;
    }
    QString package(const QString &fileName, quint8 deviceRevision = 1, quint8 ddRevision = 3)
    {
        return makePackage(m_work.path(), fileName, deviceRevision, ddRevision);
    }
    static QString managedDirectory() { return ddLibraryDirectory(); }
    static QSettings settingsFile() { return QSettings(settingsFilePath(), QSettings::IniFormat); }
    static QString currentRoute(const MainWindow &w)
    {
        return w.currentInterface() ? w.currentInterface()->objectName() : QString();
    }

    QTemporaryDir m_home;
    QTemporaryDir m_work;
};

} // namespace DdLibraryTest
