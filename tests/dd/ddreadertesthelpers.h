#pragma once

#include "dd/ddsymbol.h"
#include "tests/support/ddfiles/ddtestfilewriter.h"

#include <QTemporaryDir>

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
