#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// What every fuzz target shares: the entry point libFuzzer calls, an application object for the
// Qt classes that want one, and a private scratch folder removed when the process ends.

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

// Creates the QCoreApplication once; later calls do nothing.
void ensureFuzzApplication();

// Absolute path of the process's scratch folder (created on first use).
QString fuzzScratchDirectory();

// Writes bytes to path, creating its folder; aborts the run when that fails, since a target
// that cannot place its input would report nothing useful.
void writeFuzzFile(const QString &path, const QByteArray &bytes);

// Stops the run with a message when a checked property does not hold (a finding).
void fuzzCheck(bool condition, const char *what);

inline QByteArray fuzzBytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}
