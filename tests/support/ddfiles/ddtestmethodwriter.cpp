/*
 * Builds METHOD entries for binary DD test files and packs test directories into zip archives. The
 * storage helpers produce the bytes that follow a method's name: inline storage carries the source
 * itself, while external storage carries only a declared length and an optional index.
 * addExternalMethod appends the text to the writer's trailing bytes before it adds the entry.
 * realisticSource produces a long method text whose ids and numbers all come from its arguments.
 * zipDirectory runs bsdtar as a child process and waits for it.
 */
#include "tests/support/ddfiles/ddtestmethodwriter.h"

#include "tests/support/ddfiles/ddtestbytes.h"
#include "tests/support/hangguard.h" // the support library is not built with it force-included

#include <QDir>
#include <QProcess>

using namespace DdTestBytes;

namespace DdTestMethods {

QByteArray inlineStorage(const QByteArray &source, int declaredLength)
{
    // A non-negative declaredLength replaces the true size, so a test can declare more or fewer
    // bytes than the source holds; -1 writes source.size().
    const quint32 length = declaredLength >= 0 ? quint32(declaredLength) : quint32(source.size());
    return QByteArray(1, char(0x03)) + varint(length) + source;
}

QByteArray externalStorage(int declaredLength, int index)
{
    // Only the length goes into the entry, never the text; addExternalMethod passes the real
    // source size.
    QByteArray bytes = QByteArray(1, char(0x43)) + varint(quint32(declaredLength));
    // The index takes one byte, so values above 255 wrap: 256 writes 0x00.
    if (index >= 0)
        bytes += QByteArray::fromHex("0001") + char(quint8(index));
    return bytes;
}

int addInlineMethod(DdTestFileWriter &writer, quint32 itemId, const QByteArray &name, const QByteArray &source)
{
    // beforeName is empty, so the storage bytes come directly after the identifier element.
    return writer.addNamedItem(0x05, itemId, name, {}, inlineStorage(source));
}

int addExternalMethod(DdTestFileWriter &writer, quint32 itemId, const QByteArray &name, const QByteArray &source,
                      int index)
{
    // The text is appended at call time, so external methods added in sequence leave their texts
    // in the same order after the region, each followed by a NUL and four 0xFF bytes. The declared
    // length below excludes these five bytes.
    writer.trailing += source + QByteArray(1, '\0') + QByteArray(4, '\xFF');
    return writer.addNamedItem(0x05, itemId, name, {}, externalStorage(int(source.size()), index));
}

QByteArray realisticSource(int number, quint32 statusVariable, quint32 valueVariable, int readCommand,
                           int writeCommand, int stringBase)
{
    // Each number is turned into decimal text once and spliced in below.
    const QByteArray n = QByteArray::number(number);
    const QByteArray status = QByteArray::number(statusVariable);
    const QByteArray value = QByteArray::number(valueVariable);
    const QByteArray read = QByteArray::number(readCommand);
    const QByteArray write = QByteArray::number(writeCommand);
    // For number 3 the abort method id prints as 26627 (0x6800 + 3). The transaction argument is
    // number % 200 in hex, so numbers 200 apart share it. One prompt holds escaped quotes, a
    // newline escape and a semicolon inside the literal, and another carries en and zh runs.
    return "{\n"
           "  long raw_" + n + ";\n"
           "  long mode_" + n + ";\n"
           "  long choice;\n"
           "  char status[3];\n"
           "  _add_abort_method(" + QByteArray::number(0x6800 + number) + ");\n"
           "  send_command_trans(" + read + ", 0x" + QByteArray::number(number % 200, 16) + ");\n"
           "  get_more_status(status, 0);\n"
           "  raw_" + n + " = _ivar_value(" + status + ");\n"
           "  mode_" + n + " = raw_" + n + " & 0x30;\n"
           "  switch (mode_" + n + ") {\n"
           "    case 0x00:\n"
           "      ACKNOWLEDGE(\"Sensor mode: |en|normal|zh|正常\");\n"
           "      break;\n"
           "    case 0x10:\n"
           "      ACKNOWLEDGE(\"Sensor mode:\\n\\\"simulated\\\";\");\n"
           "      break;\n"
           "    case 0x20:\n"
           "      ACKNOWLEDGE(literal_string(" + QByteArray::number(stringBase) + "));\n"
           "      break;\n"
           "    default:\n"
           "      break;\n"
           "  }\n"
           "  if ((raw_" + n + " & 0x0C) == 0x08) {\n"
           "    ACKNOWLEDGE(\"Loop current fixed\");\n"
           "  }\n"
           "  if ((raw_" + n + " & 0x0C) == 0x04) {\n"
           "    ACKNOWLEDGE(\"Loop current saturated\");\n"
           "  }\n"
           "  choice = SELECT_FROM_LIST(\"Choose the damping\", \"Heavy;Medium;Light\");\n"
           "  SELECT_FROM_LIST(literal_string(" + QByteArray::number(stringBase) + "), literal_string("
           + QByteArray::number(stringBase + 1) + "));\n"
           "  if (choice == 0) {\n"
           "    _fassign(" + value + ", 2.5);\n"
           "  } else {\n"
           "    _fassign(" + value + ", _fvar_value(" + value + ") * 0.5);\n"
           "  }\n"
           "  send(" + write + ", status);\n"
           "  if (status[0] != 0) {\n"
           "    display_comm_status(status[0]);\n"
           "    _remove_abort_method(" + QByteArray::number(0x6800 + number) + ");\n"
           "    return;\n"
           "  }\n"
           "  send_command(" + read + ");\n"
           "  _iassign(" + status + ", raw_" + n + ");\n"
           "  _remove_abort_method(" + QByteArray::number(0x6800 + number) + ");\n"
           "}\n";
}

} // namespace DdTestMethods

namespace DdTestFiles {

bool zipDirectory(const QString &directory, const QString &zipPath, QString *error)
{
    // The parent directory is created and any old archive removed, so bsdtar -cf starts a fresh
    // zip.
    QDir().mkpath(QFileInfo(zipPath).absolutePath());
    QFile::remove(zipPath);
    QProcess bsdtar;
    // Running inside directory and archiving "." stores paths relative to it.
    bsdtar.setWorkingDirectory(directory);
    bsdtar.start(QStringLiteral("bsdtar"), {QStringLiteral("--format"), QStringLiteral("zip"), QStringLiteral("-cf"), zipPath, QStringLiteral(".")});
    // The wait is four hang-guard periods, 120 s. A timeout, a crash or a non-zero exit all fail,
    // and the message joins bsdtar's stderr with QProcess's own error text.
    if (!bsdtar.waitForFinished(4 * VELMORIX_HANG_GUARD_MS) || bsdtar.exitStatus() != QProcess::NormalExit || bsdtar.exitCode() != 0) {
        if (error)
            *error = QString::fromLocal8Bit(bsdtar.readAllStandardError()) + bsdtar.errorString();
        return false;
    }
    return true;
}

} // namespace DdTestFiles
