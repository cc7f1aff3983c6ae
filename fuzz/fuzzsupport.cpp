/*
 * Helpers shared by the fuzz targets. They provide a process-wide application object, a scratch
 * folder made once per process, file writing for placing inputs, and a check that prints a message
 * and aborts the process so the fuzzer records the current input as a finding.
 */
#include "fuzz/fuzzsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

void ensureFuzzApplication()
{
    if (QCoreApplication::instance())
        return;
    // These are static because QCoreApplication keeps using argc and argv for its whole lifetime,
    // so they must outlive this function.
    static int argc = 1;
    static char name[] = "velmorix-fuzz";
    static char *argv[] = {name, nullptr};
    // Never destroyed: targets run until the process exits.
    new QCoreApplication(argc, argv);
}

QString fuzzScratchDirectory()
{
    static QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/velmorix-fuzz-XXXXXX"));
    fuzzCheck(scratch.isValid(), "scratch folder cannot be created");
    return scratch.path();
}

void writeFuzzFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    fuzzCheck(written, "input file cannot be written");
}

void fuzzCheck(bool condition, const char *what)
{
    if (condition)
        return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::fflush(stderr);
    std::abort();
}
