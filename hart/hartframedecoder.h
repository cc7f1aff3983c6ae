#pragma once

#include "hart/hartframe.h"

#include <QByteArray>
#include <QList>

// Resumable decoder of the received HART byte stream: each feed returns the frames completed
// so far and keeps the undecoded rest (at most 4096 bytes, 32 when it is preamble only).
class HartFrameDecoder
{
public:
    QList<HartFrame> feed(const QByteArray &chunk);
    QByteArray pendingBytes() const;
    void clear();

private:
    QByteArray m_buffer;
};
