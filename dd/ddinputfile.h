#pragma once

#include <QDateTime>
#include <QString>

// One collected file of a loaded DD file set.
struct DdInputFile
{
    QString relativePath;
    QString suffix;
    qint64 size = 0;
    QDateTime lastModified;
};
