#pragma once

#include "dd/ddsymbol.h"
#include "tests/support/ddfiles/ddtestfilewriter.h"

#include <QFile>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

// Small pieces the reader tests share: a scratch directory for the files they write and
// symbols built in one line.
class DdReaderTestFiles
{
public:
    QString write(const QString &name, const QByteArray &bytes) const
    {
        const QString path = m_dir.filePath(name);
        QString error;
        if (!DdTestFiles::writeBytes(path, bytes, &error))
            qFatal("cannot write %s: %s", qPrintable(path), qPrintable(error));
        return path;
    }
    QString path(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};

inline DdSymbol makeDdSymbol(const QString &kind, const QString &name, quint32 itemId, const QString &source)
{
    DdSymbol symbol;
    symbol.kind = kind;
    symbol.name = name;
    symbol.itemId = itemId;
    symbol.source = source;
    return symbol;
}

// A named pipe at path; false where the platform has none. Opening one for reading waits
// for a writer, so a reader that tried would never return.
inline bool makeNamedPipe(const QString &path)
{
#ifdef Q_OS_UNIX
    return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
#else
    Q_UNUSED(path);
    return false;
#endif
}
