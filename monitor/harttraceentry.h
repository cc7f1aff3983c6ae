#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QMetaType>
#include <QString>

// One row of the structured trace: a request sent, a frame or incomplete frame received, or a
// transaction event. Rows are built by the monitor panel and never change once appended.
struct HartTraceEntry
{
    QDateTime timestamp;       // invalid: the model stamps the time of the append
    QString direction;         // "TX", "RX" or "事件"
    quint64 transactionId = 0; // 0: none
    QString address;           // hex of the address bytes; empty when not a parsed frame
    int command = -1;          // -1: none
    QByteArray raw;            // bytes as they crossed the link
    QString data;
    QString result;
    QString checksum;          // "通过", "失败" or "--"
    QString detail;            // several lines, for the tool tip and the detail pane
    bool problem = false;
};

Q_DECLARE_METATYPE(HartTraceEntry)

// Registered from the header so that every program that sees the type knows it by name.
inline const int hartTraceEntryMetaTypeId = qRegisterMetaType<HartTraceEntry>("HartTraceEntry");
