/*
 * Builds a classic pcap capture in memory from HART frames. Each frame loses its preambles, gets
 * an 8-byte HART-IP pass-through header, then UDP, IPv4 and Ethernet headers, and is appended to
 * m_packets behind a record header. bytes() adds the global file header only when called, so any
 * number of frames can be added before saving. m_count numbers the packets and drives both the IP
 * identification field and the record timestamps. Requests and responses differ only in which
 * side's addresses and port are the source.
 */
#include "tests/support/hartippcapwriter.h"

#include <QFile>
#include <QtEndian>

namespace {

// Written little-endian through appendLittle32, so readers see it in native order and read every
// later header field as little-endian.
constexpr quint32 kPcapMagic = 0xA1B2C3D4;
constexpr quint32 kLinkTypeEthernet = 1;
// The master side's UDP port; the device side always uses HartIpPort.
constexpr quint16 kMasterPort = 50000;

void appendBig16(QByteArray &out, quint16 value)
{
    out.append(char(value >> 8));
    out.append(char(value & 0xFF));
}

void appendLittle32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// One's-complement sum of big-endian 16-bit words, with carries folded back in until none remain.
// It is computed while the checksum bytes are still zero. The IPv4 header built here is always 20
// bytes, so no odd trailing byte is skipped.
quint16 ipv4HeaderChecksum(const QByteArray &header)
{
    quint32 sum = 0;
    for (qsizetype i = 0; i + 1 < header.size(); i += 2)
        sum += (quint32(quint8(header.at(i))) << 8) | quint8(header.at(i + 1));
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return quint16(~sum);
}

// Drops leading 0xFF bytes only; a frame made of nothing but 0xFF comes back empty.
QByteArray stripPreambles(const QByteArray &frame)
{
    qsizetype n = 0;
    while (n < frame.size() && quint8(frame.at(n)) == 0xFF)
        ++n;
    return frame.mid(n);
}

} // namespace

QByteArray HartIpPcapWriter::passThroughMessage(bool response, quint16 sequence, const QByteArray &hartFrame)
{
    const QByteArray body = stripPreambles(hartFrame);
    QByteArray out;
    out.append(char(1));              // version
    out.append(char(response ? 1 : 0));
    out.append(char(3));              // pass-through
    out.append(char(0));              // status
    appendBig16(out, sequence);
    // The length counts the 8 header bytes plus the body, so a 10-byte frame without preambles
    // gives 18.
    appendBig16(out, quint16(8 + body.size()));
    return out + body;
}

void HartIpPcapWriter::addFrame(bool response, quint16 sequence, const QByteArray &hartFrame)
{
    const QByteArray message = passThroughMessage(response, sequence, hartFrame);
    const QByteArray masterIp = QByteArray::fromHex("0A000001");
    const QByteArray deviceIp = QByteArray::fromHex("0A000002");

    QByteArray udp;
    // A response goes from the device port to the master port, and a request goes the other way.
    appendBig16(udp, response ? HartIpPort : kMasterPort);
    appendBig16(udp, response ? kMasterPort : HartIpPort);
    appendBig16(udp, quint16(8 + message.size()));
    appendBig16(udp, 0); // no checksum (allowed over IPv4)
    udp += message;

    QByteArray ip;
    // 0x45 means IPv4 with a 5-word (20-byte) header and no options.
    ip.append(char(0x45));
    ip.append(char(0));
    appendBig16(ip, quint16(20 + udp.size()));
    appendBig16(ip, quint16(m_count + 1)); // identification
    appendBig16(ip, 0x4000);               // don't fragment
    ip.append(char(64));                   // time to live
    ip.append(char(17));                   // UDP
    // A zero placeholder for the checksum while the sum is taken; the result is written over bytes
    // 10 and 11 below.
    appendBig16(ip, 0);
    ip += response ? deviceIp : masterIp;
    ip += response ? masterIp : deviceIp;
    const quint16 checksum = ipv4HeaderChecksum(ip);
    ip[10] = char(checksum >> 8);
    ip[11] = char(checksum & 0xFF);

    // Destination then source hardware address, swapped by direction in the same way as the IP
    // addresses.
    QByteArray ethernet = QByteArray::fromHex(response ? "020000000001020000000002" : "020000000002020000000001");
    appendBig16(ethernet, 0x0800);
    const QByteArray packet = ethernet + ip + udp;

    // Record header: seconds, microseconds, captured and original length.
    appendLittle32(m_packets, quint32(1700000000 + m_count));
    // Microseconds stay zero; the seconds value above rises by one per packet from a fixed base,
    // so capture order matches add order.
    appendLittle32(m_packets, 0);
    appendLittle32(m_packets, quint32(packet.size()));
    appendLittle32(m_packets, quint32(packet.size()));
    m_packets += packet;
    ++m_count;
}

QByteArray HartIpPcapWriter::bytes() const
{
    QByteArray out;
    appendLittle32(out, kPcapMagic);
    out.append(char(2)).append(char(0)); // version 2.4, little-endian
    out.append(char(4)).append(char(0));
    appendLittle32(out, 0);       // time zone
    appendLittle32(out, 0);       // accuracy
    appendLittle32(out, 65535);   // snap length
    appendLittle32(out, kLinkTypeEthernet);
    return out + m_packets;
}

bool HartIpPcapWriter::save(const QString &path, QString *error) const
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes()) < 0) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
