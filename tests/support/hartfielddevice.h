#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

class QSocketNotifier;

// A simulated HART 7 field device on the master end of a pseudo-terminal. The program under
// test opens slavePath() as its serial port. The device parses and builds its frames on its
// own, so it checks our frame code as an independent peer.
class HartFieldDevice : public QObject
{
    Q_OBJECT

public:
    explicit HartFieldDevice(QObject *parent = nullptr);
    ~HartFieldDevice() override;

    bool start(QString *error = nullptr);
    QString slavePath() const { return m_slavePath; }
    bool isRunning() const { return m_masterFd >= 0; }
    // The line goes away under the port, as when a USB modem is unplugged.
    void closeMaster();

    // Identity served by command 0 (HART 7 layout, 22 bytes).
    quint8 pollingAddress = 0;
    quint16 expandedDeviceType = 0xE2A7;
    quint8 deviceRevision = 3;
    quint8 softwareRevision = 9;
    quint8 hardwareRevision = 5;
    quint8 physicalSignalingCode = 0;
    quint8 flags = 0x01;
    quint32 deviceId = 0x0C1D2E;
    quint16 manufacturerId = 0x6042;
    quint16 privateLabelDistributor = 0x6042;
    quint8 deviceProfile = 1;
    quint8 deviceStatus = 0;
    // Command 48 answer: 6 device-specific bytes, extended status, operating mode, standardized status 0.
    QByteArray additionalStatus = QByteArray::fromHex("010000000000000000");

    QByteArray identityPayload() const;
    // Five address bytes a primary master sends to this device.
    QByteArray longAddress() const;
    quint16 configChangeCounter() const { return m_configChangeCounter; }
    QByteArray storedValue(int commandNumber) const { return m_store.value(commandNumber); }

    // Behaviour of the next responses.
    void setSilent(bool silent) { m_silent = silent; }
    // Answer the next `count` requests with this delayed-response code instead of the result.
    void setDelayedResponses(int count, quint8 code = 33);
    // Bytes written in front of each response frame.
    void setNoise(const QByteArray &noise) { m_noise = noise; }
    // Write each response in this many pieces, gapMs apart.
    void setSplitResponse(int pieces, int gapMs = 20);
    // The device's turnaround: time from the request's last character to the answer.
    void setResponseDelayMs(int ms) { m_responseDelayMs = ms; }
    // Pace the line as a modem at this baud rate does (0, the default, passes bytes at once).
    // A character takes 11 bit times (start, 8 data, parity, stop) in both directions: each
    // byte the master writes reaches the device one character time after the one before (or
    // after its write, when the line was idle), so a request is handled when its last character
    // has arrived; the answer starts after the turnaround and goes out one character at a time.
    // Split responses do not apply while paced.
    void setBaudRate(int baud);
    int baudRate() const { return m_baud; }
    qint64 characterTimeNs() const;
    // Echo this many bytes of each response only, then stop (a frame cut off on the line).
    void setTruncateResponseTo(int bytes) { m_truncateTo = bytes; }
    // Accept a write this device does not know, such as a DD vendor command: the first size data
    // bytes are stored under the command's own number (storedValue) and echoed.
    void acceptWrite(quint8 commandNumber, int size) { m_extraWrites.insert(commandNumber, size); }
    // Let responses carry a different polling address / long address than the request.
    void setAddressOverride(const QByteArray &address) { m_addressOverride = address; }
    // Flip these bits in the first address byte of each response.
    void setAddressBitsToggle(quint8 mask) { m_addressToggle = mask; }
    int preambles = 5;

    QList<QByteArray> requests() const { return m_requests; }
    QList<QByteArray> responses() const { return m_responses; }

    // Frame helpers of the device's own (no code shared with the library under test).
    static quint8 xorCheck(const QByteArray &bytes, int from = 0);
    static QByteArray buildFrame(quint8 delimiter, const QByteArray &address, quint8 command,
                                 const QByteArray &data, int preambles = 5);
    // Write raw bytes to the line at once.
    bool writeRaw(const QByteArray &bytes);

signals:
    void requestReceived(const QByteArray &frame);
    void responseSent(const QByteArray &frame);

private:
    void onReadable();
    void parseBuffer();
    void handleRequest(const QByteArray &frame, int delimiterPos);
    QByteArray answer(quint8 command, const QByteArray &data);
    void sendResponse(const QByteArray &frame);
    void writePieces(const QByteArray &bytes);
    void serviceLine();

    // One character on the paced line and the time (on m_lineClock) it has fully crossed it.
    struct LineCharacter
    {
        qint64 dueNs;
        char byte;
    };

    int m_masterFd = -1;
    int m_slaveFd = -1;
    QString m_slavePath;
    QSocketNotifier *m_notifier = nullptr;
    QByteArray m_buffer;

    quint16 m_configChangeCounter = 0;
    QHash<int, QByteArray> m_store;

    bool m_silent = false;
    int m_delayedLeft = 0;
    quint8 m_delayedCode = 33;
    QByteArray m_noise;
    int m_pieces = 1;
    int m_pieceGapMs = 20;
    int m_responseDelayMs = 0;
    int m_truncateTo = -1;
    QByteArray m_addressOverride;
    quint8 m_addressToggle = 0;
    QHash<int, int> m_extraWrites;

    int m_baud = 0;
    QElapsedTimer m_lineClock;
    QTimer m_lineTimer;
    QList<LineCharacter> m_inbound;
    QList<LineCharacter> m_outbound;
    qint64 m_inboundFreeNs = 0;
    qint64 m_outboundFreeNs = 0;
    // Line time of the inbound character being parsed: the answer's turnaround counts from it.
    qint64 m_lineNowNs = 0;

    QList<QByteArray> m_requests;
    QList<QByteArray> m_responses;
};
