/*
 * Cuts HART frames out of a byte stream that arrives in arbitrary chunks. feed appends each chunk
 * to m_buffer and walks it from a head index: it finds a run of at least two 0xFF preambles, reads
 * the delimiter to size the address and expansion fields, and copies the frame into a HartFrame
 * once its byte count and data have all arrived. Consumed bytes are removed in one step at the
 * end. findNextFrameStart is the resync search used when a frame's declared length runs past the
 * data received so far.
 */
#include "hart/hartframedecoder.h"

#include "hart/hartbytes.h"

namespace {

constexpr quint8 preambleByte = 0xFF;
constexpr qsizetype maxPreambleKeep = 32;
constexpr qsizetype maxPendingBytes = 4096;

bool isKnownFrameType(quint8 delimiter)
{
    // The low three bits give the frame type; only 1, 2 and 6 are accepted, so any other byte
    // after a preamble run is treated as noise.
    const int type = delimiter & 0x07;
    return type == 1 || type == 2 || type == 6;
}

int addressLength(quint8 delimiter)
{
    return (delimiter & 0x80) ? 5 : 1;
}

int expansionCount(quint8 delimiter)
{
    return (delimiter >> 5) & 0x03;
}

quint8 byteAt(const QByteArray &buffer, qsizetype index)
{
    return quint8(buffer.at(index));
}

qsizetype preambleRun(const QByteArray &buffer, qsizetype from)
{
    qsizetype end = from;
    while (end < buffer.size() && byteAt(buffer, end) == preambleByte)
        ++end;
    return end - from;
}

// Start (first preamble) of the next complete frame with a valid check byte at or after start.
qsizetype findNextFrameStart(const QByteArray &buffer, qsizetype start)
{
    qsizetype pos = start;
    while (pos < buffer.size()) {
        const qsizetype runStart = buffer.indexOf(char(preambleByte), pos);
        if (runStart < 0)
            return -1;
        const qsizetype run = preambleRun(buffer, runStart);
        if (run < 2) {
            pos = runStart + 1;
            continue;
        }
        const qsizetype candidate = runStart + run;
        if (candidate >= buffer.size())
            return -1;
        pos = candidate + 1;
        const quint8 delimiter = byteAt(buffer, candidate);
        if (!isKnownFrameType(delimiter))
            continue;
        // This is the same byte-count position as in feed: delimiter, address, expansion bytes and
        // command byte precede it.
        const qsizetype countPos = candidate + 2 + addressLength(delimiter) + expansionCount(delimiter);
        if (countPos >= buffer.size())
            continue;
        const qsizetype checkPos = countPos + 1 + byteAt(buffer, countPos);
        if (checkPos >= buffer.size())
            continue;
        // Requiring a matching check byte keeps a random 0xFF pair in noise from being taken as a
        // frame start during resync.
        if (xorCheckByte(buffer, candidate, checkPos) == byteAt(buffer, checkPos))
            return runStart;
    }
    return -1;
}

} // namespace

QList<HartFrame> HartFrameDecoder::feed(const QByteArray &chunk)
{
    if (!chunk.isEmpty())
        m_buffer.append(chunk);

    // Work on a view that starts at head; dropping bytes just moves head, so a large chunk of
    // noise costs linear time. The buffer is compacted once at the end.
    QList<HartFrame> frames;
    const QByteArray &buffer = m_buffer;
    qsizetype head = 0;
    while (head < buffer.size()) {
        const qsizetype first = buffer.indexOf(char(preambleByte), head);
        if (first < 0) {
            head = buffer.size();
            break;
        }
        head = first;

        const qsizetype n = preambleRun(buffer, head);
        // The end-of-buffer test comes before the n < 2 test, so a single trailing 0xFF is kept as
        // a possible preamble start rather than dropped before its next byte arrives.
        if (head + n == buffer.size()) {
            // A long preamble whose delimiter has not arrived yet.
            if (n > maxPreambleKeep)
                head = buffer.size() - maxPreambleKeep;
            break;
        }
        // One 0xFF on its own is not a preamble, so the search resumes at the next byte.
        if (n < 2) {
            ++head;
            continue;
        }

        const qsizetype delimiterPos = head + n;
        const quint8 delimiter = byteAt(buffer, delimiterPos);
        if (!isKnownFrameType(delimiter)) {
            // Dropping one byte at a time would peel the run down to one 0xFF, drop that and
            // then skip the delimiter while hunting the next 0xFF: the same as skipping it all.
            head = delimiterPos + 1;
            continue;
        }
        const int a = addressLength(delimiter);
        const int e = expansionCount(delimiter);
        const qsizetype commandPos = delimiterPos + 1 + a + e;
        const qsizetype countPos = commandPos + 1;
        // The byte count has not arrived yet; head stays at the first preamble so the next feed
        // starts over from there.
        if (countPos >= buffer.size())
            break;
        const quint8 count = byteAt(buffer, countPos);
        // Preambles, delimiter, address, expansion bytes, command, count, data and check byte; for
        // example, five preambles, a 1-byte address, no expansion and two data bytes give 5 + 1 +
        // 0 + 2 + 4 = 12 bytes.
        const qsizetype length = n + a + e + count + 4;

        if (buffer.size() - head < length) {
            // If a complete, check-valid frame starts later in the buffer, the current one is
            // treated as corrupt, for instance with a damaged byte count, and skipped; otherwise
            // the decoder waits for more bytes.
            const qsizetype next = findNextFrameStart(buffer, delimiterPos + 1);
            if (next < 0)
                break;
            head = next;
            continue;
        }

        HartFrame frame;
        frame.raw = buffer.mid(head, length);
        frame.preambleCount = int(n);
        frame.delimiter = delimiter;
        frame.frameType = delimiter & 0x07;
        frame.longAddress = (delimiter & 0x80) != 0;
        frame.address = buffer.mid(delimiterPos + 1, a);
        frame.expansionBytes = buffer.mid(delimiterPos + 1 + a, e);
        frame.commandByte = byteAt(buffer, commandPos);
        frame.byteCount = count;
        frame.data = buffer.mid(countPos + 1, count);
        const qsizetype checkPos = countPos + 1 + count;
        frame.receivedCheck = byteAt(buffer, checkPos);
        frame.computedCheck = xorCheckByte(buffer, delimiterPos, checkPos);
        // A frame with a bad check byte is still returned, with checksumOk false, so callers can
        // see and log it.
        frame.checksumOk = frame.receivedCheck == frame.computedCheck;
        frame.isResponse = frame.isBurst() || frame.isAck();
        if (frame.commandByte == 31) {
            // In responses the two status bytes come first, so the extended number starts at
            // offset 2; data bytes 0x01 0x02 there give 258.
            const qsizetype at = frame.isResponse ? 2 : 0;
            if (frame.data.size() >= at + 2)
                frame.extendedCommand = byteAt(frame.data, at) * 256 + byteAt(frame.data, at + 1);
        }
        frames.append(frame);
        head += length;
    }

    qsizetype keepFrom = head;
    // Anything beyond the last 4096 unconsumed bytes is dropped, so a stream that never completes
    // a frame cannot grow the buffer without limit.
    if (m_buffer.size() - keepFrom > maxPendingBytes)
        keepFrom = m_buffer.size() - maxPendingBytes;
    m_buffer.remove(0, keepFrom);
    return frames;
}

QByteArray HartFrameDecoder::pendingBytes() const
{
    return m_buffer;
}

void HartFrameDecoder::clear()
{
    m_buffer.clear();
}
