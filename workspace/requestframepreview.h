#pragma once

#include <QByteArray>
#include <QString>

class QTableWidget;

// Lays out a request frame part by part in a two-column table (label, value): preambles,
// delimiter, address, command, byte count, data and check byte. A non-empty error is shown as a
// single row instead; bytes that form no frame are shown raw. The table grows with its rows.
void showRequestFramePreview(QTableWidget *table, const QByteArray &frame, const QString &error);
