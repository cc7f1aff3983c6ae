/*
 * Emulates a HART field device behind a pseudo-terminal, so tests can open the slave side as a
 * serial port. start() opens the pty and watches the master end. onReadable() drains it: without a
 * baud rate the bytes go straight to parseBuffer(); with one, each byte is queued with the time it
 * would finish on the line, and serviceLine() releases it. parseBuffer() cuts out complete frames
 * with a valid check byte, and handleRequest() filters them by address and wraps the result of
 * answer() in an acknowledge frame. sendResponse() writes that frame at once, in timed pieces, or
 * into the timed outbound queue, after member fields have delayed, prefixed, truncated or
 * readdressed it.
 */
#include "tests/support/hartfielddevice.h"

#include <QSocketNotifier>
#include <QTimer>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <utility>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr quint8 kStx = 0x02;
constexpr quint8 kAck = 0x06;
constexpr quint8 kLongFlag = 0x80;
// Set in deviceStatus by every accepted write and cleared by command 38.
constexpr quint8 kConfigChangedBit = 0x40;
constexpr quint8 kCommandNotImplemented = 64;
constexpr quint8 kTooFewDataBytes = 5;
// At 1200 baud one character lasts 11 * 1e9 / 1200 = 9166666 ns.
constexpr qint64 kBitsPerCharacter = 11;
constexpr qint64 kNsPerMs = 1000000;

QByteArray floatBytes(float value)
{
    QByteArray out(4, '\0');
    qToBigEndian(value, out.data());
    return out;
}

QByteArray word(quint16 value)
{
    QByteArray out(2, '\0');
    qToBigEndian(value, out.data());
    return out;
}

// Request sizes of the writes this device knows, and the read that returns what they store.
struct WriteRule
{
    int command;
    int size;
    int readBack;
};
// Command 17 needs at least 24 data bytes and stores them where command 12 reads; 18 stores 21 for
// 13, and 22 stores 32 for 20. Longer requests are cut to the rule size.
constexpr WriteRule kWrites[] = {{17, 24, 12}, {18, 21, 13}, {22, 32, 20}};

} // namespace

HartFieldDevice::HartFieldDevice(QObject *parent)
    : QObject(parent)
    , m_lineTimer(this) // a child moves along when the device is moved to a thread of its own
{
    // Seeds for the three read-backs, sized like the writes that replace them: 24, 6 + 12 + 3 = 21
    // and 32 bytes.
    m_store.insert(12, QByteArray(24, '\x82'));
    m_store.insert(13, QByteArray::fromHex("5104D34C1820") + QByteArray(12, '\x82') + QByteArray::fromHex("0C0B7E"));
    m_store.insert(20, QByteArray("PT-101 inlet pressure").leftJustified(32, '\0'));
    // Single-shot; serviceLine() restarts it for the next due character.
    m_lineTimer.setSingleShot(true);
    m_lineTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_lineTimer, &QTimer::timeout, this, &HartFieldDevice::serviceLine);
}

HartFieldDevice::~HartFieldDevice()
{
    // Only the destructor closes the slave end, so a path a test opened stays valid across
    // closeMaster().
    closeMaster();
    if (m_slaveFd >= 0)
        ::close(m_slaveFd);
}

bool HartFieldDevice::start(QString *error)
{
    // Already running: the pty and its slave path stay as they are.
    if (m_masterFd >= 0)
        return true;
    termios raw {};
    // Raw mode stops the line discipline from echoing or translating bytes such as 0xFF or CR, so
    // frames pass unchanged.
    cfmakeraw(&raw);
    char name[256] = {};
    if (::openpty(&m_masterFd, &m_slaveFd, name, &raw, nullptr) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        // Both ends are reset to -1, so a later start() tries again and closeMaster() has nothing
        // to close.
        m_masterFd = m_slaveFd = -1;
        return false;
    }
    ::fcntl(m_masterFd, F_SETFL, ::fcntl(m_masterFd, F_GETFL) | O_NONBLOCK);
    ::fcntl(m_masterFd, F_SETFD, FD_CLOEXEC);
    ::fcntl(m_slaveFd, F_SETFD, FD_CLOEXEC);
    m_slavePath = QString::fromLocal8Bit(name);
    m_notifier = new QSocketNotifier(m_masterFd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &HartFieldDevice::onReadable);
    return true;
}

void HartFieldDevice::closeMaster()
{
    // The timer stops before the queues are cleared, so serviceLine() cannot send a late answer on
    // a closed master.
    m_lineTimer.stop();
    m_inbound.clear();
    m_outbound.clear();
    if (m_notifier) {
        // Disabled before deletion, so no activation arrives for the descriptor that is about to
        // close.
        m_notifier->setEnabled(false);
        delete m_notifier;
        m_notifier = nullptr;
    }
    if (m_masterFd >= 0) {
        ::close(m_masterFd);
        m_masterFd = -1;
    }
}

QByteArray HartFieldDevice::identityPayload() const
{
    QByteArray p;
    p.append(char(254));
    p.append(word(expandedDeviceType));
    p.append(char(5));  // preambles master to slave
    p.append(char(7));  // HART 7
    p.append(char(deviceRevision));
    p.append(char(softwareRevision));
    // Hardware revision in the top five bits and signaling code in the low three: revision 3 with
    // code 5 gives 0x1D.
    p.append(char((hardwareRevision << 3) | (physicalSignalingCode & 0x07)));
    p.append(char(flags));
    p.append(char((deviceId >> 16) & 0xFF));
    p.append(char((deviceId >> 8) & 0xFF));
    p.append(char(deviceId & 0xFF));
    p.append(char(preambles));
    p.append(char(4)); // device variables
    // The counter grows with every accepted write, so command 0 reports how many writes have been
    // stored.
    p.append(word(m_configChangeCounter));
    p.append(char(0)); // extended field device status
    p.append(word(manufacturerId));
    p.append(word(privateLabelDistributor));
    p.append(char(deviceProfile));
    return p;
}

QByteArray HartFieldDevice::longAddress() const
{
    QByteArray a;
    // Only the low six bits of the type's high byte are kept and bit 7 is set: type 0xE0A5 gives
    // 0xA0 0xA5.
    a.append(char(((expandedDeviceType >> 8) & 0x3F) | 0x80));
    a.append(char(expandedDeviceType & 0xFF));
    a.append(char((deviceId >> 16) & 0xFF));
    a.append(char((deviceId >> 8) & 0xFF));
    a.append(char(deviceId & 0xFF));
    return a;
}

void HartFieldDevice::setDelayedResponses(int count, quint8 code)
{
    // The next count requests that get an answer receive this code and the status instead of real
    // data; command 31 also gets its first two data bytes back.
    m_delayedLeft = count;
    m_delayedCode = code;
}

void HartFieldDevice::setBaudRate(int baud)
{
    // A negative baud becomes 0, which turns line timing off. The clock starts only once, so all
    // queued due times share one base.
    m_baud = qMax(0, baud);
    if (!m_lineClock.isValid())
        m_lineClock.start();
}

qint64 HartFieldDevice::characterTimeNs() const
{
    // Zero baud gives 0, so no character takes line time.
    return m_baud > 0 ? kBitsPerCharacter * 1000000000 / m_baud : 0;
}

void HartFieldDevice::setSplitResponse(int pieces, int gapMs)
{
    m_pieces = qMax(1, pieces);
    m_pieceGapMs = qMax(0, gapMs);
}

quint8 HartFieldDevice::xorCheck(const QByteArray &bytes, int from)
{
    quint8 x = 0;
    // from skips the preambles, so the check covers delimiter through last data byte.
    for (int i = from; i < bytes.size(); ++i)
        x ^= quint8(bytes.at(i));
    return x;
}

QByteArray HartFieldDevice::buildFrame(quint8 delimiter, const QByteArray &address, quint8 command,
                                       const QByteArray &data, int preambleCount)
{
    QByteArray body;
    body.append(char(delimiter));
    body.append(address);
    body.append(char(command));
    // The count is a single byte, so data must be shorter than 256 bytes to be described
    // correctly.
    body.append(char(data.size()));
    body.append(data);
    body.append(char(xorCheck(body)));
    return QByteArray(preambleCount, '\xFF') + body;
}

bool HartFieldDevice::writeRaw(const QByteArray &bytes)
{
    qsizetype done = 0;
    // Loops until every byte is out; closing the master ends the loop with false.
    while (m_masterFd >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(m_masterFd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        // Zero or any other error, including EAGAIN on a full non-blocking pty, abandons the rest
        // and returns false.
        if (n <= 0)
            return false;
        done += n;
    }
    return m_masterFd >= 0;
}

void HartFieldDevice::onReadable()
{
    char chunk[512];
    // One timestamp for the whole read: each byte ends one character time after the later of now
    // and the end of the byte before it.
    const qint64 now = m_baud > 0 ? m_lineClock.nsecsElapsed() : 0;
    for (;;) {
        const ssize_t n = ::read(m_masterFd, chunk, sizeof chunk);
        if (n > 0 && m_baud > 0) {
            for (ssize_t i = 0; i < n; ++i) {
                // At 1200 baud on an idle line, three bytes read at 0 ns are due at 9166666,
                // 18333332 and 27499998 ns.
                m_inboundFreeNs = qMax(m_inboundFreeNs, now) + characterTimeNs();
                m_inbound.append({m_inboundFreeNs, chunk[i]});
            }
            continue;
        }
        if (n > 0) {
            m_buffer.append(chunk, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // EAGAIN, end of input or a real error ends the drain.
        break;
    }
    if (m_baud > 0)
        serviceLine();
    else
        parseBuffer();
}

void HartFieldDevice::serviceLine()
{
    const qint64 now = m_lineClock.nsecsElapsed();
    // Characters reach the parser one at a time, so a request is handled at the line time of
    // its last character and its answer is scheduled from there, not from when we woke up.
    while (!m_inbound.isEmpty() && m_inbound.first().dueNs <= now) {
        const LineCharacter c = m_inbound.takeFirst();
        // Responses scheduled during this parse read m_lineNowNs as the moment the request ended.
        m_lineNowNs = c.dueNs;
        m_buffer.append(c.byte);
        parseBuffer();
    }
    QByteArray due;
    // Everything already due goes out in one write; later bytes wait for the timer.
    while (!m_outbound.isEmpty() && m_outbound.first().dueNs <= now)
        due.append(m_outbound.takeFirst().byte);
    if (!due.isEmpty())
        writeRaw(due);

    // Wake for the earliest pending character in either direction; with none left the timer stops.
    qint64 next = -1;
    if (!m_inbound.isEmpty())
        next = m_inbound.first().dueNs;
    if (!m_outbound.isEmpty() && (next < 0 || m_outbound.first().dueNs < next))
        next = m_outbound.first().dueNs;
    if (next < 0) {
        m_lineTimer.stop();
        return;
    }
    // Timers count whole milliseconds; round up so that no character leaves early.
    const qint64 waitNs = qMax<qint64>(0, next - m_lineClock.nsecsElapsed());
    // A wait of 1.2 ms becomes 2 ms.
    m_lineTimer.start(int((waitNs + kNsPerMs - 1) / kNsPerMs));
}

void HartFieldDevice::parseBuffer()
{
    for (;;) {
        // Bytes before the first 0xFF are dropped, and with no 0xFF at all the whole buffer goes.
        const qsizetype start = m_buffer.indexOf(char(0xFF));
        if (start < 0) {
            m_buffer.clear();
            return;
        }
        m_buffer.remove(0, start);
        int n = 0;
        while (n < m_buffer.size() && quint8(m_buffer.at(n)) == 0xFF)
            ++n;
        // Only preambles so far: keep them and wait for more.
        if (n == m_buffer.size())
            return;
        const quint8 delimiter = quint8(m_buffer.at(n));
        // Fewer than two preambles, or a delimiter whose low three bits are not STX: drop the
        // preambles and that byte, then rescan.
        if (n < 2 || (delimiter & 0x07) != kStx) {
            m_buffer.remove(0, n + 1);
            continue;
        }
        const int addressLength = (delimiter & kLongFlag) ? 5 : 1;
        const int expansion = (delimiter >> 5) & 0x03;
        // The count follows the delimiter, 1 or 5 address bytes, 0 to 3 expansion bytes and the
        // command. For 5 preambles, a long address and no expansion it sits at 5 + 1 + 5 + 0 + 1 =
        // 12.
        const int countPos = n + 1 + addressLength + expansion + 1;
        if (m_buffer.size() <= countPos)
            return;
        // Count byte, data and check byte follow the count position.
        const int length = countPos + 1 + quint8(m_buffer.at(countPos)) + 1;
        if (m_buffer.size() < length)
            return;
        const QByteArray frame = m_buffer.left(length);
        m_buffer.remove(0, length);
        // A dropped frame is already removed, so parsing continues after it.
        if (xorCheck(frame.left(length - 1), n) != quint8(frame.at(length - 1)))
            continue; // a real device ignores a request it cannot trust
        handleRequest(frame, n);
    }
}

void HartFieldDevice::handleRequest(const QByteArray &frame, int delimiterPos)
{
    // Every frame with a valid check is recorded and signalled, even one for another address or
    // one left unanswered.
    m_requests.append(frame);
    emit requestReceived(frame);

    const quint8 delimiter = quint8(frame.at(delimiterPos));
    const bool isLong = delimiter & kLongFlag;
    const int addressLength = isLong ? 5 : 1;
    const int expansion = (delimiter >> 5) & 0x03;
    QByteArray address = frame.mid(delimiterPos + 1, addressLength);
    const int commandPos = delimiterPos + 1 + addressLength + expansion;
    const quint8 command = quint8(frame.at(commandPos));
    const QByteArray data = frame.mid(commandPos + 2, quint8(frame.at(commandPos + 1)));

    if (isLong) {
        const QByteArray mine = longAddress();
        // The top two bits of the first address byte are ignored; every other byte must match
        // exactly.
        if ((quint8(address.at(0)) & 0x3F) != (quint8(mine.at(0)) & 0x3F) || address.mid(1) != mine.mid(1))
            return;
    } else if ((quint8(address.at(0)) & 0x3F) != pollingAddress || command != 0) {
        return; // HART 7 answers only command 0 in a short frame
    }
    // Silent mode still records and signals the request above.
    if (m_silent)
        return;

    QByteArray reply;
    if (m_delayedLeft > 0) {
        --m_delayedLeft;
        reply.append(char(m_delayedCode));
        reply.append(char(deviceStatus));
        if (command == 31)
            reply.append(data.left(2));
    } else {
        reply = answer(command, data);
    }

    if (!m_addressOverride.isEmpty())
        address = m_addressOverride;
    // XOR with m_addressToggle flips bits of the first reply address byte; 0 leaves it unchanged.
    address[0] = char(quint8(address.at(0)) ^ m_addressToggle);
    // Long or short follows the reply address length, so an override of another length changes the
    // frame type.
    const quint8 ackDelimiter = quint8((address.size() == 5 ? kLongFlag : 0) | (expansion << 5) | kAck);
    // Expansion bytes sit between address and command; echo the request's.
    const QByteArray expansionBytes = frame.mid(delimiterPos + 1 + addressLength, expansion);
    const QByteArray response = buildFrame(ackDelimiter, address + expansionBytes, command, reply, preambles);

    // Without line timing the delay is a Qt timer; with it, sendResponse() adds the delay to the
    // due time instead.
    if (m_responseDelayMs > 0 && m_baud == 0)
        QTimer::singleShot(m_responseDelayMs, this, [this, response] { sendResponse(response); });
    else
        sendResponse(response);
}

QByteArray HartFieldDevice::answer(quint8 command, const QByteArray &data)
{
    // Replies start with a response code and the device status; ok uses code 0.
    auto ok = [this](const QByteArray &payload) {
        return QByteArray(1, '\0') + char(deviceStatus) + payload;
    };
    auto fail = [this](quint8 code) {
        return QByteArray(1, char(code)) + char(deviceStatus);
    };
    switch (command) {
    case 0:
        return ok(identityPayload());
    case 1:
        return ok(QByteArray(1, char(32)) + floatBytes(21.5f));
    case 2:
        return ok(floatBytes(12.0f) + floatBytes(50.0f));
    case 3:
        return ok(floatBytes(12.0f) + char(32) + floatBytes(21.5f) + char(32) + floatBytes(22.0f)
                  + char(12) + floatBytes(101.3f) + char(57) + floatBytes(50.0f));
    case 12:
    case 13:
    case 20:
        return ok(m_store.value(command));
    case 48:
        return ok(additionalStatus);
    case 38:
        // Command 38 clears the changed bit and reports the counter without changing it.
        deviceStatus &= quint8(~kConfigChangedBit);
        return ok(word(m_configChangeCounter));
    case 31:
        // Command 31 answers not-implemented but echoes the two bytes it was given.
        if (data.size() < 2)
            return fail(kTooFewDataBytes);
        return fail(kCommandNotImplemented) + data.left(2);
    default:
        break;
    }
    WriteRule write{-1, 0, -1};
    // Entries in m_extraWrites win over the fixed table and read back under their own command
    // number.
    const auto extra = m_extraWrites.constFind(command);
    if (extra != m_extraWrites.cend()) {
        write = {command, extra.value(), command};
    } else {
        for (const WriteRule &rule : kWrites) {
            if (rule.command == command)
                write = rule;
        }
    }
    if (write.command >= 0) {
        if (data.size() < write.size)
            return fail(kTooFewDataBytes);
        // The read-back is replaced, the counter grows and the changed bit is set; the reply
        // echoes the stored bytes.
        m_store.insert(write.readBack, data.left(write.size));
        ++m_configChangeCounter;
        deviceStatus |= kConfigChangedBit;
        return ok(data.left(write.size));
    }
    return fail(kCommandNotImplemented);
}

void HartFieldDevice::sendResponse(const QByteArray &frame)
{
    if (m_masterFd < 0)
        return;
    // Recorded before noise and truncation, so m_responses holds the frame as built.
    m_responses.append(frame);
    QByteArray bytes = m_noise + frame;
    if (m_truncateTo >= 0)
        bytes = bytes.left(m_truncateTo);
    if (m_baud > 0) {
        // The turnaround runs from the request's last character; the answer then waits for the line.
        qint64 due = qMax(m_outboundFreeNs, m_lineNowNs + qint64(qMax(0, m_responseDelayMs)) * kNsPerMs);
        for (const char byte : std::as_const(bytes)) {
            due += characterTimeNs();
            m_outbound.append({due, byte});
        }
        m_outboundFreeNs = due;
    } else {
        writePieces(bytes);
    }
    emit responseSent(frame);
}

void HartFieldDevice::writePieces(const QByteArray &bytes)
{
    if (m_pieces <= 1 || bytes.size() < 2) {
        writeRaw(bytes);
        return;
    }
    // 10 bytes in 3 pieces gives a step of 4: 4 bytes now, 4 after one gap and the last 2 after
    // two gaps.
    const qsizetype step = qMax<qsizetype>(1, (bytes.size() + m_pieces - 1) / m_pieces);
    writeRaw(bytes.left(step));
    int delay = 0;
    for (qsizetype pos = step; pos < bytes.size(); pos += step) {
        delay += m_pieceGapMs;
        const QByteArray piece = bytes.mid(pos, step);
        // The delays add up from this call. A piece that fires after closeMaster() finds no
        // master, and writeRaw() drops it.
        QTimer::singleShot(delay, this, [this, piece] { writeRaw(piece); });
    }
}

#include "moc_hartfielddevice.cpp"
