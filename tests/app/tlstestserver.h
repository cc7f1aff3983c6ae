/*
 * Answers HTTPS requests on the loopback interface with canned responses so that update tests can
 * drive a client against replies they control. start creates a throwaway certificate with the
 * openssl tool and gives it to the server. It also replaces the process-wide default TLS
 * configuration, so it must run before the client under test builds its requests. Tests register
 * one Route per path with setRoute and build addresses with url; feedDocument builds a feed whose
 * package link points back at this server. serve answers each connection once and records a
 * request count per path and the last User-Agent, which requests and lastUserAgent report.
 */
#pragma once

// A small HTTPS server on 127.0.0.1 for the update tests. Its self-signed certificate is made by
// openssl and trusted only through the test's default TLS configuration.

#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QUrl>

class TlsTestServer
{
public:
    // The response for one exact request path, query included; a path with no route gets a 404
    // built in serve.
    struct Route
    {
        int status = 200;
        QByteArray body;
        QByteArray location;        // sent as Location when set
        bool announceLength = true; // without a length the body ends with the connection
        qint64 declaredLength = -1; // a Content-Length other than the body's
        bool keepOpen = false;      // the transfer stalls after the body
    };

    // error must point to a string, since every failure path writes through it without a check; on
    // true the server is listening and the default TLS configuration trusts its certificate.
    bool start(QString *error)
    {
        const QString cert = m_dir.filePath(QStringLiteral("cert.pem"));
        const QString key = m_dir.filePath(QStringLiteral("key.pem"));
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert, "-days", "2",
                       "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
        // The wait is four times the hang guard; a timeout and a non-zero exit are both reported
        // with openssl's error output.
        if (!openssl.waitForFinished(4 * VELMORIX_HANG_GUARD_MS) || openssl.exitCode() != 0) {
            *error = QStringLiteral("openssl: ") + QString::fromLocal8Bit(openssl.readAllStandardError());
            return false;
        }
        QFile certFile(cert);
        QFile keyFile(key);
        if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("certificate files missing");
            return false;
        }
        const QSslCertificate certificate(certFile.readAll(), QSsl::Pem);
        const QSslKey privateKey(keyFile.readAll(), QSsl::Rsa, QSsl::Pem);
        if (certificate.isNull() || privateKey.isNull()) {
            *error = QStringLiteral("certificate unreadable");
            return false;
        }
        // The server copies the default configuration before it is replaced below, so the changed
        // CA list goes only to clients.
        QSslConfiguration serverConfig = QSslConfiguration::defaultConfiguration();
        serverConfig.setLocalCertificate(certificate);
        serverConfig.setPrivateKey(privateKey);
        // VerifyNone stops the server from asking the client for a certificate.
        serverConfig.setPeerVerifyMode(QSslSocket::VerifyNone);
        m_server.setSslConfiguration(serverConfig);

        QSslConfiguration clientConfig = QSslConfiguration::defaultConfiguration();
        clientConfig.setCaCertificates({certificate});
        // This is process-wide: every default configuration taken after this point, including the
        // one the code under test uses, trusts only this certificate as its CA.
        QSslConfiguration::setDefaultConfiguration(clientConfig);

        // The loop takes every connection that is waiting, because one signal can stand for
        // several sockets.
        QObject::connect(&m_server, &QTcpServer::pendingConnectionAvailable, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QIODevice::readyRead, socket, [this, socket] { serve(socket); });
                QObject::connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
                // Bytes that arrived with the handshake may already be buffered, so serve is
                // called at once and not only on a later readyRead.
                serve(socket);
            }
        });
        // No port is given, so the system picks a free one; url reads it back through serverPort.
        if (!m_server.listen(QHostAddress::LocalHost)) {
            *error = m_server.errorString();
            return false;
        }
        return true;
    }

    // Only the path is set, so a path with a '?' in it is percent-encoded and not read as a query.
    // The scheme can be changed to build a plain-http address for the same port.
    QUrl url(const QString &path, const QString &scheme = QStringLiteral("https")) const
    {
        QUrl result;
        result.setScheme(scheme);
        result.setHost(QStringLiteral("127.0.0.1"));
        result.setPort(m_server.serverPort());
        result.setPath(path);
        return result;
    }

    // An update feed offering one zip package of this content for os and architecture, to be
    // served under "/pkg/<file name>".
    QByteArray feedDocument(const QString &version, const QString &os, const QString &architecture,
                            const QByteArray &package) const
    {
        // With version "2.0", os "windows" and architecture "x64" the file name ends
        // "-2.0-windows-x64.zip", and the url field is the https address of "/pkg/" plus that
        // name.
        const QString name = QStringLiteral("VelmorixStudio-%1-%2-%3.zip").arg(version, os, architecture);
        // The sha256 and size fields describe these exact bytes, so a download checks out only if
        // the test serves the same bytes on the "/pkg/<name>" route.
        const QJsonObject asset{
            {"os", os},
            {"architecture", architecture},
            {"package_type", "zip"},
            {"filename", name},
            {"size", double(package.size())},
            {"sha256", QString::fromLatin1(QCryptographicHash::hash(package, QCryptographicHash::Sha256).toHex())},
            {"url", url(QStringLiteral("/pkg/") + name).toString()}};
        const QJsonObject doc{{"schema_version", 1},
                              {"product", "VelmorixStudio"},
                              {"channel", "stable"},
                              {"version", version},
                              {"published_at", "2026-12-01T10:00:00Z"},
                              {"release_notes_url", "https://example.invalid/notes"},
                              {"assets", QJsonArray{asset}}};
        return QJsonDocument(doc).toJson();
    }

    void setRoute(const QString &path, const Route &route) { m_routes.insert(path, route); }
    // Counts every request that reached a full header, 404s included; an unknown path gives 0.
    int requests(const QString &path) const { return m_requests.value(path); }
    QByteArray lastUserAgent() const { return m_userAgent; }

private:
    // A request can arrive over several readyRead calls: the bytes are gathered in the socket's
    // "request" property until the blank line that ends the headers.
    void serve(QTcpSocket *socket)
    {
        QByteArray buffer = socket->property("request").toByteArray() + socket->readAll();
        socket->setProperty("request", buffer);
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        // The "answered" flag limits each connection to one response, whatever the client sends
        // afterwards.
        if (end < 0 || socket->property("answered").toBool())
            return;
        socket->setProperty("answered", true);
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        const QString path = QString::fromLatin1(requestLine.value(1));
        for (const QByteArray &line : lines) {
            // The header name is matched in lower case; mid(11) skips the 11 characters of
            // "user-agent:". Each request overwrites the value kept from the one before.
            if (line.toLower().startsWith("user-agent:"))
                m_userAgent = line.mid(11).trimmed();
        }
        m_requests[path] += 1;

        const auto found = m_routes.constFind(path);
        const Route route = found != m_routes.constEnd() ? *found : Route{404, "not found", {}, true, -1, false};
        // Every status gets the reason phrase "Status", and Connection: close keeps the client
        // from reusing the socket.
        QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + " Status\r\nConnection: close\r\n";
        if (!route.location.isEmpty())
            head += "Location: " + route.location + "\r\n";
        // With declaredLength 20 and a 10-byte body the client expects 10 more bytes than it gets.
        // With no length at all, the body ends only when the connection closes.
        if (route.announceLength)
            head += "Content-Length: "
                + QByteArray::number(route.declaredLength >= 0 ? route.declaredLength : route.body.size()) + "\r\n";
        socket->write(head + "\r\n" + route.body);
        // keepOpen leaves the socket open, so a client still waiting for body bytes sees the
        // transfer stall until its own time-out.
        if (!route.keepOpen)
            socket->disconnectFromHost();
    }

    // Holds cert.pem and key.pem for the server's lifetime; the folder is removed when the server
    // is destroyed.
    QTemporaryDir m_dir;
    QSslServer m_server;
    QHash<QString, Route> m_routes;
    QHash<QString, int> m_requests;
    QByteArray m_userAgent;
};
