#pragma once

#include "dd/ddlibraryrecord.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The JSON document that stores the DD device library. Pure: no files, no settings.
bool loadDdLibraryMetadata(const QByteArray &document, QList<DdLibraryRecord> *records, int *skippedCount,
                           QString *error);
QByteArray saveDdLibraryMetadata(const QList<DdLibraryRecord> &records);
