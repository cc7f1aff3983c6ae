#pragma once

#include <QList>
#include <QString>

class HartTraceModel;

// Writes the given source rows of the model, in that order, to path: JSON when the suffix is
// "json" in any case, CSV with a UTF-8 byte order mark otherwise. The file is replaced atomically;
// on failure it keeps its earlier content and error (may be null) receives the Chinese reason.
// Rows outside the model are skipped.
bool writeTraceExport(const HartTraceModel &model, const QString &path, const QList<int> &sourceRows,
                      QString *error);
