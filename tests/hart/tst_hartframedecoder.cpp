/*
 * Qt Test cases for HartFrameDecoder, the HartFrame fields it fills in, and the hex and big-endian
 * helpers. Byte streams are built from frame bodies with frame() and withCheck(), which prepend
 * 0xFF preambles and append the XOR check byte. They are fed to a decoder whole or in pieces, and
 * each test checks the returned frames and pendingBytes(), the unconsumed rest. LiteralDecoder
 * restates the cutting rules byte by byte, so a randomized test can demand the same frames and the
 * same rest from both decoders after every chunk. A decoder keeps its buffer between feed() calls,
 * so most cases build a fresh one.
 */
#include "hart/hartbytes.h"
#include "hart/hartframe.h"
#include "hart/hartframedecoder.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// Test bytes are written as hex text; QByteArray::fromHex skips characters that are not hex
// digits, so spaced text such as "0A FF" also works.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(QByteArray(text));
}

// A frame body from the delimiter through the last data byte, completed with its check byte.
QByteArray withCheck(const QByteArray &body)
{
    // The check byte is the XOR of every body byte; for ackBody it is
    // 0x06^0x80^0x01^0x07^0x20^0x80^0x3F = 0x1F, which holds no 0xFF, and the single-preamble row
    // relies on that.
    quint8 check = 0;
    for (char c : body)
        check ^= quint8(c);
    return body + char(check);
}

// A preamble count of 0 or 1 gives a frame that must not be cut at its own delimiter, and the
// random agreement test uses such counts on purpose.
QByteArray frame(const QByteArray &body, int preambles = 5)
{
    return QByteArray(preambles, char(0xFF)) + withCheck(body);
}

// ACK, short address 0x80, command 1, data: status 00 00, unit 0x20, float 1.0.
const QByteArray ackBody = hex("0680010700002000803F00");
// STX, long address, command 0, no data.
const QByteArray stxLongBody = hex("82A6061234560000");

// The decoding rules taken literally, one dropped byte at a time, on a plain buffer. The decoder
// under test skips ahead instead; both must cut the same frames and keep the same rest.
class LiteralDecoder
{
public:
    // Appends the chunk and works only at the front of the buffer: each pass returns one frame,
    // drops bytes, or stops to wait for more input.
    QList<HartFrame> feed(const QByteArray &chunk)
    {
        buffer.append(chunk);
        QList<HartFrame> frames;
        while (!buffer.isEmpty()) {
            // Bytes before the first 0xFF can never start a frame, and with no 0xFF at all the
            // whole buffer is discarded.
            const qsizetype first = buffer.indexOf(char(0xFF));
            if (first < 0) {
                buffer.clear();
                break;
            }
            buffer.remove(0, first);
            const qsizetype n = run(0);
            // A buffer of nothing but preambles may still be followed by a delimiter, so only its
            // last 32 bytes are kept; 100 preambles leave 32.
            if (n == buffer.size()) {
                if (buffer.size() > 32)
                    buffer = buffer.right(32);
                break;
            }
            // Fewer than two preambles or a frame type other than 1, 2 or 6 drops just the first
            // byte and rescans. After a lone 0xFF is dropped, its delimiter goes too, because
            // indexOf then seeks the next 0xFF.
            if (n < 2 || !knownType(at(n))) {
                buffer.remove(0, 1);
                continue;
            }
            const quint8 delimiter = at(n);
            // Bit 7 selects a 5-byte long address over a 1-byte short one, and bits 5 and 6 give 0
            // to 3 expansion bytes; delimiter 0xE6 means long address, three expansion bytes, type
            // 6.
            const int a = (delimiter & 0x80) ? 5 : 1;
            const int e = (delimiter >> 5) & 3;
            // The byte count follows the preambles, delimiter, address, expansion bytes and
            // command byte; for ackBody behind five preambles it sits at 5 + 2 + 1 + 0 = 8.
            const qsizetype countPos = n + 2 + a + e;
            // The header is incomplete, so nothing is dropped and a later chunk can finish it.
            if (countPos >= buffer.size())
                break;
            // Adds delimiter, command, count and check byte to preambles, address, expansion and
            // data: 5 + 1 + 0 + 7 + 4 = 17 for frame(ackBody).
            const qsizetype length = n + a + e + at(countPos) + 4;
            // The frame has not fully arrived. If a complete later frame with a matching check
            // already follows, the byte count is treated as wrong and everything before that
            // frame's preambles is dropped; otherwise the decoder waits.
            if (buffer.size() < length) {
                const qsizetype next = nextStart(n + 1);
                if (next < 0)
                    break;
                buffer.remove(0, next);
                continue;
            }
            HartFrame f;
            f.raw = buffer.left(length);
            f.preambleCount = int(n);
            f.delimiter = delimiter;
            f.frameType = delimiter & 7;
            f.longAddress = delimiter & 0x80;
            f.address = buffer.mid(n + 1, a);
            f.expansionBytes = buffer.mid(n + 1 + a, e);
            f.commandByte = at(countPos - 1);
            f.byteCount = at(countPos);
            f.data = buffer.mid(countPos + 1, f.byteCount);
            // The check covers delimiter through last data byte, not the preambles. A mismatch
            // still yields a frame, flagged by checksumOk, and its bytes are consumed.
            f.receivedCheck = at(length - 1);
            for (qsizetype i = n; i < length - 1; ++i)
                f.computedCheck ^= at(i);
            f.checksumOk = f.receivedCheck == f.computedCheck;
            // Types 1 and 6 are answers whose data starts with two status bytes, so the extended
            // number is read after them.
            f.isResponse = f.frameType == 1 || f.frameType == 6;
            const int skip = f.isResponse ? 2 : 0;
            // Command 31 carries a 16-bit big-endian number: ACK data 00 00 01 02 2A gives 0x01 *
            // 256 + 0x02 = 258; with too little data the field keeps its default.
            if (f.commandByte == 31 && f.data.size() >= skip + 2)
                f.extendedCommand = quint8(f.data.at(skip)) * 256 + quint8(f.data.at(skip + 1));
            frames << f;
            buffer.remove(0, length);
        }
        // The cap applies after the loop, so a single large chunk, such as a long preamble run
        // arriving with its delimiter, is cut back to its last 4096 bytes.
        if (buffer.size() > 4096)
            buffer = buffer.right(4096);
        return frames;
    }

    // Left public so the agreement test can compare it with pendingBytes() after every chunk.
    QByteArray buffer;

private:
    // Reads bytes unsigned, so values of 0x80 and above compare and sum as 128 to 255.
    quint8 at(qsizetype i) const { return quint8(buffer.at(i)); }
    static bool knownType(quint8 delimiter)
    {
        const int type = delimiter & 7;
        return type == 1 || type == 2 || type == 6;
    }
    // Length of the 0xFF run starting at from; zero when from holds another byte.
    qsizetype run(qsizetype from) const
    {
        qsizetype end = from;
        while (end < buffer.size() && at(end) == 0xFF)
            ++end;
        return end - from;
    }
    // Finds the first run of at least two 0xFF at or after from that is followed by an accepted
    // delimiter whose whole frame, check byte included, is already buffered with a matching check.
    // It returns the run's start or -1.
    qsizetype nextStart(qsizetype from) const
    {
        for (qsizetype pos = from; pos < buffer.size();) {
            const qsizetype ff = buffer.indexOf(char(0xFF), pos);
            if (ff < 0)
                return -1;
            const qsizetype n = run(ff);
            // A lone 0xFF is no preamble run.
            if (n < 2) {
                pos = ff + 1;
                continue;
            }
            const qsizetype candidate = ff + n;
            // A run reaching the end of the buffer has nothing after it to check, and no later
            // start can exist.
            if (candidate >= buffer.size())
                return -1;
            // The search resumes right after this delimiter, so the bytes of a failed candidate
            // may still hold a later start.
            pos = candidate + 1;
            const quint8 delimiter = at(candidate);
            if (!knownType(delimiter))
                continue;
            const qsizetype countPos = candidate + 2 + ((delimiter & 0x80) ? 5 : 1) + ((delimiter >> 5) & 3);
            // A candidate still cut short proves nothing and is passed over.
            if (countPos >= buffer.size() || countPos + 1 + at(countPos) >= buffer.size())
                continue;
            const qsizetype checkPos = countPos + 1 + at(countPos);
            quint8 check = 0;
            for (qsizetype i = candidate; i < checkPos; ++i)
                check ^= at(i);
            if (check == at(checkPos))
                return ff;
        }
        return -1;
    }
};

// Compares every decoded field, not just raw, so the agreement test also catches different field
// extraction from identical bytes.
bool sameFrame(const HartFrame &a, const HartFrame &b)
{
    return a.raw == b.raw && a.preambleCount == b.preambleCount && a.delimiter == b.delimiter
        && a.frameType == b.frameType && a.longAddress == b.longAddress && a.address == b.address
        && a.expansionBytes == b.expansionBytes && a.commandByte == b.commandByte
        && a.extendedCommand == b.extendedCommand && a.byteCount == b.byteCount && a.data == b.data
        && a.receivedCheck == b.receivedCheck && a.computedCheck == b.computedCheck
        && a.checksumOk == b.checksumOk && a.isResponse == b.isResponse;
}

} // namespace

// QtTest runs the private slots in declaration order; each *_data slot supplies rows that the slot
// of the same name reads with QFETCH.
class TestHartFrameDecoder : public QObject
{
    Q_OBJECT

private slots:
    void decodesShortAckFields();
    void decodesLongStxWithExpansion();
    void splitOverChunks_data();
    void splitOverChunks();
    void preambleHandling_data();
    void preambleHandling();
    void badCheckByteIsReturnedAndConsumed();
    void truncatedHeaderWaits();
    void oversizedCountSkippedForLaterFrame();
    void oversizedCountWithoutLaterFrameStaysPending();
    void pendingIsCappedAt4096();
    void severalFramesInOneChunk();
    void frameKinds_data();
    void frameKinds();
    void extendedCommand_data();
    void extendedCommand();
    void payloadSkipsStatusBytes();
    void describeTexts();
    void clearEmptiesBuffer();
    void hostileInputSurvives();
    void agreesWithTheLiteralRules();
    void hexHelpers();
    void parseHex_data();
    void parseHex();
    void bigEndian_data();
    void bigEndian();
    void readBigEndian();
};

void TestHartFrameDecoder::decodesShortAckFields()
{
    HartFrameDecoder decoder;
    // frame(ackBody) is 17 bytes: five preambles, delimiter 06, address 80, command 01, count 07,
    // seven data bytes and the check byte.
    const QByteArray bytes = frame(ackBody);
    const QList<HartFrame> frames = decoder.feed(bytes);
    QCOMPARE(frames.size(), 1);
    const HartFrame &f = frames.first();
    QCOMPARE(f.raw, bytes);
    QCOMPARE(f.preambleCount, 5);
    QCOMPARE(f.delimiter, quint8(0x06));
    QCOMPARE(f.frameType, quint8(6));
    QVERIFY(!f.longAddress);
    QCOMPARE(f.address, hex("80"));
    QVERIFY(f.expansionBytes.isEmpty());
    QCOMPARE(f.commandByte, quint8(1));
    // Command 1 is not extended, so commandNumber() falls back to the command byte.
    QCOMPARE(f.extendedCommand, -1);
    QCOMPARE(f.commandNumber(), 1);
    QCOMPARE(f.byteCount, quint8(7));
    QCOMPARE(f.data, hex("00002000803F00"));
    QCOMPARE(f.receivedCheck, quint8(bytes.back()));
    QCOMPARE(f.computedCheck, f.receivedCheck);
    QVERIFY(f.checksumOk);
    QVERIFY(f.isResponse);
    // As a response, the payload leaves out the two leading status bytes 00 00.
    QCOMPARE(f.payload(), hex("2000803F00"));
    QVERIFY(decoder.pendingBytes().isEmpty());
}

void TestHartFrameDecoder::decodesLongStxWithExpansion()
{
    HartFrameDecoder decoder;
    // Delimiter 0xC2: STX, long address, two expansion bytes.
    const QByteArray body = hex("C2A606123456AABB0D02BEEF");
    // Two preambles are the fewest accepted; (0xC2 >> 5) & 3 = 2 expansion bytes AA BB, command 0D
    // is 13 and count 02 gives data BE EF.
    const QList<HartFrame> frames = decoder.feed(frame(body, 2));
    QCOMPARE(frames.size(), 1);
    const HartFrame &f = frames.first();
    QCOMPARE(f.preambleCount, 2);
    QCOMPARE(f.frameType, quint8(2));
    QVERIFY(f.longAddress);
    QCOMPARE(f.address, hex("A606123456"));
    QCOMPARE(f.expansionBytes, hex("AABB"));
    QCOMPARE(f.commandByte, quint8(13));
    QCOMPARE(f.data, hex("BEEF"));
    QVERIFY(f.checksumOk);
    QVERIFY(!f.isResponse);
    QCOMPARE(f.payload(), hex("BEEF"));

    // A default-constructed frame: no extended number, and commandNumber() is the zero command
    // byte.
    const HartFrame defaults;
    QCOMPARE(defaults.extendedCommand, -1);
    QVERIFY(defaults.raw.isEmpty() && !defaults.checksumOk && !defaults.isResponse);
    QCOMPARE(defaults.commandNumber(), 0);
}

void TestHartFrameDecoder::splitOverChunks_data()
{
    QTest::addColumn<int>("firstCut");
    QTest::addColumn<int>("secondCut");
    const int size = int(frame(ackBody).size());
    // Cut points in the 17-byte frame: index 5 is the delimiter, 6 the address, 8 the byte count
    // and 16 the check byte.
    QTest::newRow("inside preambles") << 2 << 4;
    QTest::newRow("delimiter / address") << 6 << 7;
    QTest::newRow("before byte count / in data") << 8 << 12;
    QTest::newRow("check byte alone") << 3 << size - 1;
}

void TestHartFrameDecoder::splitOverChunks()
{
    QFETCH(int, firstCut);
    QFETCH(int, secondCut);
    const QByteArray bytes = frame(ackBody);
    HartFrameDecoder decoder;
    // No piece but the last completes the frame, and the empty feed checks that an empty chunk
    // changes nothing.
    QVERIFY(decoder.feed(bytes.left(firstCut)).isEmpty());
    QVERIFY(decoder.feed(bytes.mid(firstCut, secondCut - firstCut)).isEmpty());
    QVERIFY(decoder.feed(QByteArray()).isEmpty());
    const QList<HartFrame> frames = decoder.feed(bytes.mid(secondCut));
    QCOMPARE(frames.size(), 1);
    QCOMPARE(frames.first().raw, bytes);
    QVERIFY(frames.first().checksumOk);
    QVERIFY(decoder.pendingBytes().isEmpty());
}

void TestHartFrameDecoder::preambleHandling_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("frameCount");
    QTest::addColumn<QByteArray>("pending");

    // A run of preambles alone is kept, but never more than 32 bytes of it.
    QTest::newRow("ten preambles stay") << QByteArray(10, char(0xFF)) << 0 << QByteArray(10, char(0xFF));
    QTest::newRow("hundred preambles cut to 32")
        << QByteArray(100, char(0xFF)) << 0 << QByteArray(32, char(0xFF));
    QTest::newRow("stray bytes before preambles") << hex("1234") + frame(ackBody) << 1 << QByteArray();
    QTest::newRow("noise without 0xFF is dropped") << hex("0102030405") << 0 << QByteArray();
    // The delimiter after a lone 0xFF is never read as one, and the rest of withCheck(ackBody),
    // check 0x1F included, holds no 0xFF and is dropped.
    QTest::newRow("single preamble is dropped with its delimiter")
        << hex("FF") + withCheck(ackBody) << 0 << QByteArray();
    QTest::newRow("two preambles are enough") << frame(ackBody, 2) << 1 << QByteArray();
    // Type 3 is not accepted, and with no 0xFF in its body every byte is dropped.
    QTest::newRow("frame type 3 discarded")
        << frame(hex("0380010000"), 5) << 0 << QByteArray();
    // The stray run FF FF FF 03 is discarded byte by byte until the five-preamble run of the ACK
    // starts the frame.
    QTest::newRow("frame type 3 then valid frame")
        << hex("FFFFFF03") + frame(ackBody) << 1 << QByteArray();
}

void TestHartFrameDecoder::preambleHandling()
{
    QFETCH(QByteArray, input);
    QFETCH(int, frameCount);
    QFETCH(QByteArray, pending);
    HartFrameDecoder decoder;
    const QList<HartFrame> frames = decoder.feed(input);
    QCOMPARE(frames.size(), frameCount);
    // Only well-formed frames are expected in these rows.
    for (const HartFrame &f : frames)
        QVERIFY(f.checksumOk);
    QCOMPARE(decoder.pendingBytes(), pending);
}

void TestHartFrameDecoder::badCheckByteIsReturnedAndConsumed()
{
    QByteArray bytes = frame(ackBody);
    const quint8 good = quint8(bytes.back());
    // With the check 0x1F flipped to 0x45 the frame is still complete. It is returned with a
    // mismatch and consumed, so the next frame decodes normally.
    bytes.back() = char(good ^ 0x5A);
    HartFrameDecoder decoder;
    const QList<HartFrame> frames = decoder.feed(bytes + frame(ackBody));
    QCOMPARE(frames.size(), 2);
    QVERIFY(!frames.at(0).checksumOk);
    QCOMPARE(frames.at(0).receivedCheck, quint8(good ^ 0x5A));
    QCOMPARE(frames.at(0).computedCheck, good);
    QVERIFY(frames.at(0).describe().contains(QStringLiteral("校验 BAD")));
    QVERIFY(frames.at(1).checksumOk);
    QVERIFY(decoder.pendingBytes().isEmpty());
}

void TestHartFrameDecoder::truncatedHeaderWaits()
{
    // Long address frame cut before its byte count arrives.
    const QByteArray full = frame(hex("86A606123456010400000000"));
    // full holds its byte count at index 5 + 2 + 5 = 12, so every cut from 5 to 12 ends before it.
    // Cut 5 is preambles only, and each cut stays pending whole until the rest arrives.
    for (int cut = 5; cut < 13; ++cut) {
        HartFrameDecoder decoder;
        QVERIFY(decoder.feed(full.left(cut)).isEmpty());
        QCOMPARE(decoder.pendingBytes(), full.left(cut));
        const QList<HartFrame> frames = decoder.feed(full.mid(cut));
        QCOMPARE(frames.size(), 1);
        QVERIFY(frames.first().checksumOk);
        QCOMPARE(frames.first().address, hex("A606123456"));
    }
}

void TestHartFrameDecoder::oversizedCountSkippedForLaterFrame()
{
    // Count 0xC8 claims 200 data bytes, a length of 3 + 1 + 200 + 4 = 208, far beyond the 26 bytes
    // fed. The ACK starting at index 9 has a matching check, so the 9 broken bytes are dropped and
    // it decodes.
    const QByteArray broken = hex("FFFFFF0680") + hex("01C8") + hex("0000");
    HartFrameDecoder decoder;
    const QList<HartFrame> frames = decoder.feed(broken + frame(ackBody));
    QCOMPARE(frames.size(), 1);
    QCOMPARE(frames.first().raw, frame(ackBody));
    QVERIFY(decoder.pendingBytes().isEmpty());
}

void TestHartFrameDecoder::oversizedCountWithoutLaterFrameStaysPending()
{
    // Alone, nothing proves the count wrong, so all 9 bytes wait.
    const QByteArray broken = hex("FFFFFF068001C80000");
    HartFrameDecoder decoder;
    QVERIFY(decoder.feed(broken).isEmpty());
    QCOMPARE(decoder.pendingBytes(), broken);
    // A later frame with a bad check byte is no resynchronisation point.
    QByteArray bad = frame(ackBody);
    bad.back() = char(bad.back() ^ 1);
    QVERIFY(decoder.feed(bad).isEmpty());
    // The flipped check rules the ACK out as a restart point, and it cannot be cut on its own
    // because only the front of the buffer is ever decoded.
    QCOMPARE(decoder.pendingBytes(), broken + bad);
}

void TestHartFrameDecoder::pendingIsCappedAt4096()
{
    HartFrameDecoder decoder;
    // A very long preamble run before a header that still waits for its 255 data bytes.
    const QByteArray input = QByteArray(6000, char(0xFF)) + hex("068001FF0000");
    QVERIFY(decoder.feed(input).isEmpty());
    QCOMPARE(decoder.pendingBytes().size(), 4096);
    QCOMPARE(decoder.pendingBytes(), input.right(4096));

    // Noise fed in small pieces never grows the buffer past the cap either.
    HartFrameDecoder chunked;
    // This header needs 262 bytes. Once the 0x11 noise fills them the frame is cut, and later
    // noise with no 0xFF is discarded, so the size is checked after every piece.
    chunked.feed(hex("FFFF068001FF"));
    for (int i = 0; i < 100; ++i) {
        chunked.feed(QByteArray(100, char(0x11)));
        QVERIFY(chunked.pendingBytes().size() <= 4096);
    }
}

void TestHartFrameDecoder::severalFramesInOneChunk()
{
    // Frames come out in order; the 00 between them is skipped as noise, and the trailing
    // preambles plus delimiter wait for the byte count at index 8.
    const QByteArray bytes = frame(stxLongBody) + hex("00") + frame(ackBody, 3) + frame(ackBody).left(6);
    HartFrameDecoder decoder;
    const QList<HartFrame> frames = decoder.feed(bytes);
    QCOMPARE(frames.size(), 2);
    QCOMPARE(frames.at(0).frameType, quint8(2));
    QCOMPARE(frames.at(1).frameType, quint8(6));
    QCOMPARE(frames.at(1).preambleCount, 3);
    QCOMPARE(decoder.pendingBytes(), frame(ackBody).left(6));
}

void TestHartFrameDecoder::frameKinds_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("burst");
    QTest::addColumn<bool>("request");
    QTest::addColumn<bool>("ack");
    // Rows pair delimiter types 6, 2 and 1, in short and long form, with ack, request and burst.
    QTest::newRow("short ACK") << ackBody << false << false << true;
    QTest::newRow("long STX") << stxLongBody << false << true << false;
    QTest::newRow("short STX") << hex("02800000") << false << true << false;
    QTest::newRow("short burst") << hex("0180010700002000803F00") << true << false << false;
    QTest::newRow("long ACK") << hex("86A6061234560103000020") << false << false << true;
    QTest::newRow("long burst") << hex("81A6061234560103000020") << true << false << false;
}

void TestHartFrameDecoder::frameKinds()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, burst);
    QFETCH(bool, request);
    QFETCH(bool, ack);
    HartFrameDecoder decoder;
    const QList<HartFrame> frames = decoder.feed(frame(body));
    QCOMPARE(frames.size(), 1);
    QCOMPARE(frames.first().isBurst(), burst);
    QCOMPARE(frames.first().isRequest(), request);
    QCOMPARE(frames.first().isAck(), ack);
    // Only acknowledgements and burst frames are answers from a device.
    QCOMPARE(frames.first().isResponse, burst || ack);
}

void TestHartFrameDecoder::extendedCommand_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("extended");
    QTest::addColumn<int>("command");
    QTest::addColumn<QByteArray>("payload");

    // Response rows read the number 01 02 = 258 after the 00 00 status bytes; the request row
    // reads it from the first data bytes and keeps them in its payload.
    QTest::newRow("ACK cmd 31") << hex("06801F05000001022A") << 258 << 258 << hex("2A");
    QTest::newRow("BACK cmd 31") << hex("01801F0400000102") << 258 << 258 << QByteArray();
    QTest::newRow("STX cmd 31") << hex("02801F03010299") << 258 << 258 << hex("010299");
    // Three data bytes leave only one after the status, so the number stays -1 and commandNumber()
    // is the command byte 31.
    QTest::newRow("ACK cmd 31 too short") << hex("06801F03000001") << -1 << 31 << QByteArray();
    QTest::newRow("STX cmd 31 too short") << hex("02801F0101") << -1 << 31 << hex("01");
    // FF FF gives 255 * 256 + 255 = 65535, with nothing left for the payload.
    QTest::newRow("ACK high number") << hex("06801F0400FFFFFF") << 65535 << 65535 << QByteArray();
    // Only command 31 is extended, so command 3 just loses its status bytes.
    QTest::newRow("ACK cmd 3 not extended") << hex("0680030400000102") << -1 << 3 << hex("0102");
}

void TestHartFrameDecoder::extendedCommand()
{
    QFETCH(QByteArray, body);
    QFETCH(int, extended);
    QFETCH(int, command);
    QFETCH(QByteArray, payload);
    HartFrameDecoder decoder;
    const QList<HartFrame> frames = decoder.feed(frame(body));
    QCOMPARE(frames.size(), 1);
    QCOMPARE(frames.first().extendedCommand, extended);
    QCOMPARE(frames.first().commandNumber(), command);
    QCOMPARE(frames.first().payload(), payload);
}

void TestHartFrameDecoder::payloadSkipsStatusBytes()
{
    HartFrame response;
    response.isResponse = true;
    response.commandByte = 3;
    response.data = hex("0040AABB");
    QCOMPARE(response.payload(), hex("AABB"));
    // With command 31 a response payload also skips the two number bytes, even though
    // extendedCommand is unset here, so four bytes leave nothing.
    response.commandByte = 31;
    QCOMPARE(response.payload(), QByteArray());
    response.data = hex("00400102CC");
    QCOMPARE(response.payload(), hex("CC"));
    // Data shorter than the status bytes gives an empty payload.
    response.data = hex("00");
    QCOMPARE(response.payload(), QByteArray());
    // A request has no status bytes, so even with command 31 all data is returned.
    HartFrame request;
    request.commandByte = 31;
    request.data = hex("0102CC");
    QCOMPARE(request.payload(), hex("0102CC"));
}

void TestHartFrameDecoder::describeTexts()
{
    HartFrameDecoder decoder;
    // QList::value gives a default frame when nothing was decoded, so a failed decode shows up as
    // a text mismatch.
    HartFrame ack = decoder.feed(frame(ackBody)).value(0);
    QCOMPARE(ack.describe(),
             QStringLiteral("CMD 1 | 短地址 | 地址 80 | 字节 7 | 校验 OK | 成功 (0x00) | 设备状态 正常 (0x00)"));
    // The check byte is computed at run time, so it is formatted with hexBytes instead of written
    // out.
    QCOMPARE(ack.rawHex(), QStringLiteral("FF FF FF FF FF 06 80 01 07 00 00 20 00 80 3F 00 ") + hexBytes(QByteArray(1, ack.raw.back())));

    // Delimiter E6: long address, three expansion bytes 01 02 03, type 6. Data 08 C0 01 02 holds
    // the two status bytes and the number 0x0102 = 258, and both status values appear in the text.
    HartFrame ext = decoder.feed(frame(hex("E6A6061234560102031F0408C00102"))).value(0);
    QCOMPARE(ext.describe(),
             QStringLiteral("CMD 31 (扩展 258) | 长地址 | 地址 A6 06 12 34 56 | 字节 4 | 校验 OK | 扩展字节 01 02 03 | "
                            "非成功响应 0X08 | 设备状态 设备故障、组态已变更 (0XC0)"));

    // One decoder serves every case, which works only because each frame is fully consumed.
    HartFrame stx = decoder.feed(frame(stxLongBody)).value(0);
    QCOMPARE(stx.describe(), QStringLiteral("CMD 0 | 长地址 | 地址 A6 06 12 34 56 | 字节 0 | 校验 OK"));

    // A response with a single data byte has no status texts.
    HartFrame shortAck = decoder.feed(frame(hex("0680010100"))).value(0);
    QCOMPARE(shortAck.describe(), QStringLiteral("CMD 1 | 短地址 | 地址 80 | 字节 1 | 校验 OK"));
}

void TestHartFrameDecoder::clearEmptiesBuffer()
{
    HartFrameDecoder decoder;
    // Nine bytes end right after the byte count, so the frame is pending.
    decoder.feed(frame(ackBody).left(9));
    QVERIFY(!decoder.pendingBytes().isEmpty());
    // Without clear() the next full frame would be appended to the partial one.
    decoder.clear();
    QVERIFY(decoder.pendingBytes().isEmpty());
    QCOMPARE(decoder.feed(frame(ackBody)).size(), 1);
}

void TestHartFrameDecoder::hostileInputSurvives()
{
    // Random bytes biased towards preambles and valid delimiters, fed in random chunks; every
    // returned frame must be self-consistent and the buffer must stay bounded.
    QRandomGenerator rng(20261212);
    const char interesting[] = {char(0xFF), char(0xFF), char(0xFF), 0x02, 0x06, 0x01, char(0x86),
                                char(0xE6), char(0x82), 0x1F, 0x00, char(0xC8)};
    for (int round = 0; round < 40; ++round) {
        HartFrameDecoder decoder;
        QByteArray stream;
        // Streams are 200 to 6199 random bytes before any inserted frames.
        const int length = 200 + int(rng.bounded(6000));
        for (int i = 0; i < length; ++i) {
            if (rng.bounded(3) == 0)
                stream.append(interesting[rng.bounded(int(sizeof interesting))]);
            else
                stream.append(char(rng.bounded(256)));
            // About one position in fifty also gets a complete ACK with 2 to 5 preambles.
            if (rng.bounded(50) == 0)
                stream.append(frame(ackBody, 2 + int(rng.bounded(4))));
        }
        qsizetype at = 0;
        while (at < stream.size()) {
            const qsizetype n = qMin<qsizetype>(1 + rng.bounded(700), stream.size() - at);
            const QList<HartFrame> frames = decoder.feed(stream.mid(at, n));
            at += n;
            for (const HartFrame &f : frames) {
                QVERIFY(f.preambleCount >= 2);
                // raw must be exactly preambles, delimiter, address, expansion bytes, command,
                // count, data and check byte.
                QCOMPARE(f.raw.size(), f.preambleCount + 1 + f.address.size() + f.expansionBytes.size() + 2
                                           + f.byteCount + 1);
                QCOMPARE(f.data.size(), int(f.byteCount));
                QVERIFY(!f.describe().isEmpty());
                // The result is ignored; the call only has to run for every decoded frame.
                f.payload();
            }
            QVERIFY(decoder.pendingBytes().size() <= 4096);
        }
    }

    // One huge chunk of preamble runs with bad delimiters must be handled in reasonable time.
    QByteArray flood;
    // 100000 bytes of short runs with a type-3 delimiter, then 200000 preambles, of which only 32
    // remain pending.
    for (int i = 0; i < 20000; ++i)
        flood.append(hex("FFFFFFFF03"));
    flood.append(QByteArray(200000, char(0xFF)));
    HartFrameDecoder decoder;
    QVERIFY(decoder.feed(flood).isEmpty());
    QCOMPARE(decoder.pendingBytes(), QByteArray(32, char(0xFF)));

    // Every prefix of a valid frame is pending, never a frame.
    const QByteArray valid = frame(hex("E6A6061234560102031F0408C00102"));
    // Cut 0 also feeds an empty array.
    for (int cut = 0; cut < valid.size(); ++cut) {
        HartFrameDecoder prefixDecoder;
        QVERIFY(prefixDecoder.feed(valid.left(cut)).isEmpty());
    }
}

void TestHartFrameDecoder::agreesWithTheLiteralRules()
{
    // Streams of whole, cut, corrupted and oversized frames in every delimiter form, mixed with
    // preamble runs and noise, fed in random chunks to both decoders.
    QRandomGenerator rng(71);
    // Accepted types 1, 2 and 6 in short and long form and with one to three expansion bytes, plus
    // the unaccepted types 3, 5 and 0.
    const quint8 delimiters[] = {0x02, 0x06, 0x01, 0x82, 0x86, 0x81, 0x26, 0xC6, 0x62, 0x03, 0x85, 0x00};
    for (int round = 0; round < 300; ++round) {
        QByteArray stream;
        if (round % 25 == 0) {
            // A preamble run longer than the 4096-byte cap in front of a header still waiting for
            // its data: only what arrives together with its delimiter can grow that far.
            stream = QByteArray(4000 + int(rng.bounded(3000)), char(0xFF)) + hex("068001FF0000");
        }
        while (stream.size() < 300 + int(rng.bounded(3000))) {
            const int kind = int(rng.bounded(10));
            if (kind < 5) {
                const quint8 delimiter = delimiters[rng.bounded(int(sizeof delimiters))];
                QByteArray body(1, char(delimiter));
                const int a = (delimiter & 0x80) ? 5 : 1;
                for (int i = 0; i < a + ((delimiter >> 5) & 3); ++i)
                    body.append(char(rng.bounded(256)));
                // One command byte in four is 31, to exercise the extended number.
                body.append(char(rng.bounded(4) == 0 ? 31 : rng.bounded(256)));
                // Counts are mostly below 12, but one in eight may reach 255 and overrun what
                // follows, forcing resynchronisation.
                const int count = rng.bounded(8) == 0 ? int(rng.bounded(256)) : int(rng.bounded(12));
                body.append(char(count));
                for (int i = 0; i < count; ++i)
                    body.append(rng.bounded(3) == 0 ? char(0xFF) : char(rng.bounded(256)));
                // 0 to 5 preambles, so some frames have too few.
                QByteArray whole = frame(body, int(rng.bounded(6)));
                // One frame in six gets a wrong check byte and one in six is cut short.
                if (rng.bounded(6) == 0)
                    whole.back() = char(whole.back() ^ (1 + rng.bounded(255)));
                if (rng.bounded(6) == 0)
                    whole.truncate(rng.bounded(int(whole.size())));
                stream += whole;
            } else if (kind < 7) {
                // Bare preamble runs of 1 to 4 bytes, sometimes up to 80.
                stream += QByteArray(1 + int(rng.bounded(rng.bounded(10) == 0 ? 80 : 4)), char(0xFF));
            } else {
                // 1 to 6 random noise bytes.
                for (int i = int(rng.bounded(6)); i >= 0; --i)
                    stream.append(char(rng.bounded(256)));
            }
        }
        HartFrameDecoder decoder;
        LiteralDecoder literal;
        for (qsizetype at = 0; at < stream.size();) {
            // Every 25th round uses chunks up to 10000 so the long run can arrive with its
            // delimiter. Other rounds divisible by 3 use 1 to 4 bytes to split headers often, and
            // the rest use up to 400.
            const int maxChunk = round % 25 == 0 ? 10000 : round % 3 == 0 ? 4 : 400;
            const qsizetype n = qMin<qsizetype>(1 + rng.bounded(maxChunk), stream.size() - at);
            const QByteArray chunk = stream.mid(at, n);
            at += n;
            const QList<HartFrame> got = decoder.feed(chunk);
            const QList<HartFrame> want = literal.feed(chunk);
            QCOMPARE(got.size(), want.size());
            for (qsizetype i = 0; i < got.size(); ++i)
                QVERIFY2(sameFrame(got.at(i), want.at(i)), qPrintable(got.at(i).rawHex()));
            // The rest must match after each chunk, not only at the end, since it decides every
            // later cut.
            QCOMPARE(decoder.pendingBytes(), literal.buffer);
        }
    }
}

void TestHartFrameDecoder::hexHelpers()
{
    // hexBytes writes upper-case bytes separated by single spaces, and an empty array gives an
    // empty string.
    QCOMPARE(hexBytes(hex("0A FF")), QStringLiteral("0A FF"));
    QCOMPARE(hexBytes(hex("028000")), QStringLiteral("02 80 00"));
    QCOMPARE(hexBytes(QByteArray()), QString());
}

void TestHartFrameDecoder::parseHex_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");

    // 0x prefixes, commas, semicolons and whitespace are all accepted between bytes, and letter
    // case does not matter.
    QTest::newRow("prefixed and separated") << QStringLiteral("0x02, 0x80;00") << true << hex("028000") << QString();
    QTest::newRow("plain with tabs") << QStringLiteral(" ff\tFF\n0a ") << true << hex("FFFF0A") << QString();
    QTest::newRow("empty") << QString() << false << QByteArray() << QStringLiteral("请输入要发送的十六进制数据。");
    QTest::newRow("blank") << QStringLiteral("  \t ,; ") << false << QByteArray()
                           << QStringLiteral("请输入要发送的十六进制数据。");
    QTest::newRow("odd") << QStringLiteral("123") << false << QByteArray() << QStringLiteral("十六进制字符数量必须为偶数。");
    QTest::newRow("non hex") << QStringLiteral("GG") << false << QByteArray() << QStringLiteral("包含非十六进制字符。");
    QTest::newRow("non latin") << QStringLiteral("数据") << false << QByteArray() << QStringLiteral("包含非十六进制字符。");
}

void TestHartFrameDecoder::parseHex()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);

    // out starts as a sentinel and message as non-empty text. A failure must leave out unchanged,
    // and a success must clear message.
    const QByteArray sentinel = hex("EE");
    QByteArray out = sentinel;
    QString message = QStringLiteral("old");
    QCOMPARE(parseHexInput(text, &out, &message), ok);
    QCOMPARE(out, ok ? bytes : sentinel);
    QCOMPARE(message, error);
    // Null output pointers are accepted and give the same result.
    QCOMPARE(parseHexInput(text, nullptr, nullptr), ok);
}

void TestHartFrameDecoder::bigEndian_data()
{
    QTest::addColumn<quint64>("value");
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("bytes");

    // 300 is 0x012C; fewer bytes keep the low-order ones, so one byte gives 2C.
    QTest::newRow("300 in 2") << quint64(300) << 2 << hex("012C");
    QTest::newRow("300 in 1") << quint64(300) << 1 << hex("2C");
    QTest::newRow("300 in 0") << quint64(300) << 0 << QByteArray();
    // A zero or negative count gives an empty array.
    QTest::newRow("negative count") << quint64(300) << -3 << QByteArray();
    QTest::newRow("full 8") << quint64(0x0102030405060708ULL) << 8 << hex("0102030405060708");
    // More than eight bytes pads the value with leading zeros.
    QTest::newRow("10 bytes pad") << quint64(0xFFFFFFFFFFFFFFFFULL) << 10 << hex("0000FFFFFFFFFFFFFFFF");
}

void TestHartFrameDecoder::bigEndian()
{
    QFETCH(quint64, value);
    QFETCH(int, count);
    QFETCH(QByteArray, bytes);
    QCOMPARE(bigEndianBytes(value, count), bytes);
}

void TestHartFrameDecoder::readBigEndian()
{
    const QByteArray bytes = hex("00012C0102030405060708090A");
    QCOMPARE(readBigEndianUnsigned(bytes, 1, 2), quint64(300));
    // The array covers indices 0 to 12; bytes 1 and 2 are 01 2C = 300, and a count of zero reads
    // nothing and gives 0.
    QCOMPARE(readBigEndianUnsigned(bytes, 0, 0), quint64(0));
    // More than eight bytes keep only the last eight.
    QCOMPARE(readBigEndianUnsigned(bytes, 3, 10), quint64(0x030405060708090AULL));
    // Positions outside the array are skipped instead of read.
    QCOMPARE(readBigEndianUnsigned(bytes, 11, 5), quint64(0x090A));
    // Of indices -1, 0 and 1 only 0 and 1 are read, giving 00 01 = 1; likewise the read at 11
    // keeps just 09 0A.
    QCOMPARE(readBigEndianUnsigned(bytes, -1, 3), quint64(0x0001));
}

// Runs the test class with a QCoreApplication, so no GUI is needed.
QTEST_GUILESS_MAIN(TestHartFrameDecoder)
#include "tst_hartframedecoder.moc"
