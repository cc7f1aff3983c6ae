#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// The byte link the transaction service talks through; SerialController is the real one.
class HartTransport : public QObject
{
    Q_OBJECT

public:
    explicit HartTransport(QObject *parent = nullptr);
    ~HartTransport() override;

    virtual bool isOpen() const = 0;
    virtual QString portName() const = 0;
    // True when the bytes were accepted for sending (not necessarily on the wire yet).
    virtual bool write(const QByteArray &bytes, QString *error = nullptr) = 0;
    // Hands queued bytes to the line and reports bytes already received, at once and without
    // waiting: after a stalled event loop a timer can run before the port's own events do.
    virtual void flushPendingIo() {}

signals:
    void opened(const QString &portName);
    void closed();
    void dataReceived(const QByteArray &data);
    void bytesWritten(qlonglong bytes);
    void errorOccurred(const QString &message);
};
