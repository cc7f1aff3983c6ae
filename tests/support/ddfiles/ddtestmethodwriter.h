#pragma once

#include "tests/support/ddfiles/ddtestfilewriter.h"

#include <QByteArray>
#include <QString>

// METHOD objects for binary DD test files, in the two storages the method reader knows: the
// source right after the name (inline) or a length and index there and the text elsewhere.
namespace DdTestMethods {

// 0x03, varint(length), source: what follows the name pattern of an inline METHOD.
QByteArray inlineStorage(const QByteArray &source, int declaredLength = -1);
// 0x43, varint(length)[, 0x00 0x01 index]: an external METHOD; index < 0 leaves the triple out.
QByteArray externalStorage(int declaredLength, int index);

int addInlineMethod(DdTestFileWriter &writer, quint32 itemId, const QByteArray &name, const QByteArray &source);
// The text goes after the object region, followed by a NUL, as a free-standing block.
int addExternalMethod(DdTestFileWriter &writer, quint32 itemId, const QByteArray &name, const QByteArray &source,
                      int index);

// A method of the shape real DDs carry: reads a status variable, masks it, switches on the
// bits with prompts, offers a choice list, writes back and sends read and write commands.
// Roughly 1.5 KB; the texts it names lie at stringBase and stringBase + 1.
QByteArray realisticSource(int number, quint32 statusVariable, quint32 valueVariable, int readCommand,
                           int writeCommand, int stringBase);

} // namespace DdTestMethods

namespace DdTestFiles {
// Zips every entry of directory into zipPath with bsdtar; false with its error output.
bool zipDirectory(const QString &directory, const QString &zipPath, QString *error = nullptr);
} // namespace DdTestFiles
