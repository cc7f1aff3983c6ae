/*
 * Builds the message for a serial-port failure: a fixed Chinese sentence chosen by the kind of
 * error, then the system's own text in full-width brackets when that text is not blank.
 */
#include "hart/serialporterrortext.h"

namespace {

QString leadFor(QSerialPort::SerialPortError error)
{
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        return QStringLiteral("找不到串口设备");
    case QSerialPort::PermissionError:
        return QStringLiteral("没有权限打开串口（可能已被其他程序占用）");
    case QSerialPort::OpenError:
        return QStringLiteral("串口已打开，无法再次打开");
    case QSerialPort::NotOpenError:
        return QStringLiteral("串口未打开");
    case QSerialPort::WriteError:
        return QStringLiteral("写入串口数据失败");
    // A failed read ends the link (the controller closes the port), as a pulled cable does.
    case QSerialPort::ReadError:
        return QStringLiteral("读取串口数据失败，串口可能已断开");
    case QSerialPort::ResourceError:
        return QStringLiteral("串口已断开或无法访问");
    case QSerialPort::UnsupportedOperationError:
        return QStringLiteral("串口或驱动不支持此操作");
    case QSerialPort::TimeoutError:
        return QStringLiteral("串口操作超时");
    // These two, and any value the switch does not name, fall through to the generic unknown-error
    // sentence.
    case QSerialPort::NoError:
    case QSerialPort::UnknownError:
        break;
    }
    return QStringLiteral("串口发生未知错误");
}

} // namespace

QString serialPortErrorText(QSerialPort::SerialPortError error, const QString &systemText)
{
    // Trimmed first, so a system text of only spaces or a newline gives the bare sentence with no
    // empty brackets.
    const QString detail = systemText.trimmed();
    return detail.isEmpty() ? leadFor(error) : QStringLiteral("%1（%2）").arg(leadFor(error), detail);
}
