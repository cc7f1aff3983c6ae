// HART frame decoder: the input is cut into chunks by its own leading bytes and fed in turn,
// as a serial line delivers a stream in arbitrary pieces.
//
// Input: byte 0 = n (0..7 chunk-length bytes follow), n chunk lengths, then the stream. The
// lengths are used in a cycle; a length of 0 feeds an empty chunk.
#include "fuzz/fuzzsupport.h"

#include "hart/hartcommunicationservice.h"
#include "hart/hartframedecoder.h"

#include <algorithm>

namespace {

constexpr qsizetype kMaxPending = 4096;
constexpr qsizetype kMaxPreambleOnly = 32;

QByteArray reencode(const HartFrame &frame)
{
    QByteArray bytes(frame.preambleCount, char(0xFF));
    bytes.append(char(frame.delimiter));
    bytes.append(frame.address);
    bytes.append(frame.expansionBytes);
    bytes.append(char(frame.commandByte));
    bytes.append(char(frame.byteCount));
    bytes.append(frame.data);
    bytes.append(char(frame.receivedCheck));
    return bytes;
}

void checkFrame(const HartFrame &frame)
{
    fuzzCheck(frame.preambleCount >= 2, "frame without two preambles");
    fuzzCheck(frame.address.size() == (frame.longAddress ? 5 : 1), "address length");
    fuzzCheck(frame.expansionBytes.size() == ((frame.delimiter >> 5) & 0x03), "expansion byte count");
    fuzzCheck(frame.data.size() == frame.byteCount, "data length differs from byte count");
    fuzzCheck(reencode(frame) == frame.raw, "frame does not re-encode to its raw bytes");
    quint8 check = 0;
    for (qsizetype i = frame.preambleCount; i < frame.raw.size() - 1; ++i)
        check ^= quint8(frame.raw.at(i));
    fuzzCheck(check == frame.computedCheck, "computed check byte");
    fuzzCheck(frame.checksumOk == (frame.computedCheck == frame.receivedCheck), "check verdict");
    // The texts the monitor shows for every frame.
    frame.commandNumber();
    frame.payload();
    frame.rawHex();
    frame.describe();
}

void checkPending(const QByteArray &pending)
{
    fuzzCheck(pending.size() <= kMaxPending, "pending buffer beyond its bound");
    const bool preambleOnly = std::all_of(pending.cbegin(), pending.cend(), [](char c) { return quint8(c) == 0xFF; });
    fuzzCheck(!preambleOnly || pending.size() <= kMaxPreambleOnly, "preamble-only buffer beyond its bound");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzzBytes(data, size);
    if (input.isEmpty())
        return 0;
    const int lengthCount = quint8(input.at(0)) & 0x07;
    if (input.size() < 1 + lengthCount)
        return 0;
    const QByteArray lengths = input.mid(1, lengthCount);
    const QByteArray stream = input.mid(1 + lengthCount);

    HartFrameDecoder decoder;
    qsizetype at = 0;
    int chunkIndex = 0;
    int emptyFeeds = 0;
    while (at < stream.size()) {
        qsizetype length = stream.size() - at;
        if (!lengths.isEmpty())
            length = std::min<qsizetype>(length, quint8(lengths.at(chunkIndex++ % lengths.size())));
        if (length == 0 && ++emptyFeeds > 64)
            length = stream.size() - at; // all-zero lengths must still end
        const QList<HartFrame> frames = decoder.feed(stream.mid(at, length));
        at += length;
        for (const HartFrame &frame : frames)
            checkFrame(frame);
        checkPending(decoder.pendingBytes());
    }
    checkPending(decoder.pendingBytes());

    // The same bytes as one request frame typed by the user.
    HartFrame single;
    QString error;
    if (parseSingleRequestFrame(stream, &single, &error))
        checkFrame(single);
    return 0;
}
