#pragma once

#include <QByteArray>
#include <QString>

// Writes HART frames as HART-IP pass-through messages into a pcap capture (Ethernet, IPv4,
// UDP port 5094), so that an outside dissector can read what our code wrote and decoded.
class HartIpPcapWriter
{
public:
    static constexpr quint16 HartIpPort = 5094;

    // One HART-IP message: 8-byte header (version 1, type 0 request / 1 response,
    // message id 3 pass-through, status 0, sequence, length) and the frame from its delimiter on.
    static QByteArray passThroughMessage(bool response, quint16 sequence, const QByteArray &hartFrame);

    // Adds a request (master to device) or a response (device to master) as one UDP datagram.
    void addFrame(bool response, quint16 sequence, const QByteArray &hartFrame);
    int packetCount() const { return m_count; }
    QByteArray bytes() const;
    bool save(const QString &path, QString *error = nullptr) const;

private:
    QByteArray m_packets;
    int m_count = 0;
};
