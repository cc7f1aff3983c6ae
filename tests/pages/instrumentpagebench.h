#pragma once

// A real HomePage whose serial link runs over a pseudo-terminal to the simulated field device,
// scripted answers for the commands the device does not know, and an operator who answers the
// confirmation dialogs.

#include "hart/hartonlinedeviceidentity.h"
#include "fluentqt/widgets/infolevel.h"
#include "hart/serialcontroller.h"
#include "pages/homepage.h"
#include "tests/pages/pagestestsupport.h"
#include "tests/support/hartfielddevice.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QInputDialog>
#include <QLabel>
#include <QList>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace InstrumentPageBench {

// One request as the device received it.
struct DeviceRequest
{
    int command = -1;
    QByteArray data;
};

inline DeviceRequest parseRequest(const QByteArray &frame, int *delimiterPos = nullptr, QByteArray *address = nullptr)
{
    int pos = 0;
    while (pos < frame.size() && quint8(frame.at(pos)) == 0xFF)
        ++pos;
    DeviceRequest request;
    if (pos >= frame.size())
        return request;
    const quint8 delimiter = quint8(frame.at(pos));
    const int addressLength = (delimiter & 0x80) ? 5 : 1;
    const int expansion = (delimiter >> 5) & 0x03;
    const int commandPos = pos + 1 + addressLength + expansion;
    if (commandPos + 1 >= frame.size())
        return request;
    request.command = quint8(frame.at(commandPos));
    request.data = frame.mid(commandPos + 2, quint8(frame.at(commandPos + 1)));
    if (delimiterPos)
        *delimiterPos = pos;
    if (address)
        *address = frame.mid(pos + 1, addressLength + expansion);
    return request;
}

// The device on the line; answers queued here replace its own for the next request of a command.
class ScriptedDevice : public QObject
{
public:
    HartFieldDevice device;
    QList<DeviceRequest> requests;

    ScriptedDevice()
    {
        connect(&device, &HartFieldDevice::requestReceived, this, &ScriptedDevice::onRequest);
    }

    // data: response code, device status, then the payload.
    void script(int command, const QByteArray &data) { scripted[command].append(data); }
    void scriptOk(int command, const QByteArray &payload) { script(command, QByteArray(2, '\0') + payload); }

    QList<DeviceRequest> requestsOf(int command) const
    {
        QList<DeviceRequest> found;
        for (const DeviceRequest &request : requests) {
            if (request.command == command)
                found.append(request);
        }
        return found;
    }

private:
    void onRequest(const QByteArray &frame)
    {
        int delimiterPos = 0;
        QByteArray address;
        const DeviceRequest request = parseRequest(frame, &delimiterPos, &address);
        requests.append(request);
        auto queue = scripted.find(request.command);
        if (queue == scripted.end() || queue->isEmpty())
            return;
        // The device checks its silence right after this signal: it stays quiet for this one request.
        device.setSilent(true);
        QTimer::singleShot(0, this, [this] { device.setSilent(false); });
        const quint8 delimiter = quint8(frame.at(delimiterPos));
        const quint8 ack = quint8((delimiter & 0xE0) | 0x06);
        device.writeRaw(HartFieldDevice::buildFrame(ack, address, quint8(request.command), queue->takeFirst()));
    }

    QHash<int, QList<QByteArray>> scripted;
};

// Answers every modal dialog: the code dialog with the code its label shows (or typedCode when
// set), message boxes with Yes / OK (or Cancel when declining).
class DialogOperator : public QObject
{
public:
    QStringList titles;
    QStringList texts;
    QString typedCode;
    bool decline = false;

    // Back to answering every dialog with the shown code, forgetting what was seen.
    void reset()
    {
        titles.clear();
        texts.clear();
        typedCode.clear();
        decline = false;
    }

    DialogOperator()
    {
        timer.setInterval(5);
        connect(&timer, &QTimer::timeout, this, &DialogOperator::answer);
        timer.start();
    }

private:
    void answer()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        titles.append(modal->windowTitle());
        if (auto *input = qobject_cast<QInputDialog *>(modal)) {
            texts.append(input->labelText());
            if (decline) {
                input->reject();
                return;
            }
            static const QRegularExpression code(QStringLiteral("请输入确认码 (\\S+)："));
            const QString shown = code.match(input->labelText()).captured(1);
            input->setTextValue(typedCode.isEmpty() ? QStringLiteral("  %1 ").arg(shown.toLower()) : typedCode);
            input->accept();
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            texts.append(box->text());
            QAbstractButton *button = box->button(decline ? QMessageBox::Cancel : QMessageBox::Yes);
            if (!button)
                button = box->button(QMessageBox::Ok);
            if (button)
                button->click();
        } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
            dialog->reject();
        }
    }

    QTimer timer;
};

// The session host connected to the device, with the identity of its start-up probe.
struct Session
{
    ScriptedDevice line;
    std::unique_ptr<HomePage> home;

    bool start()
    {
        QString error;
        if (!line.device.start(&error)) {
            qWarning("%s", qPrintable(error));
            return false;
        }
        home = std::make_unique<HomePage>();
        return PagesTest::openOnDevice(home.get(), &line.device);
    }

    bool identified() const { return home && home->onlineDeviceIdentity().valid; }
};

// The button with this text among the widget's children.
inline QAbstractButton *button(QWidget *root, const QString &text)
{
    const QList<QAbstractButton *> buttons = root->findChildren<QAbstractButton *>();
    for (QAbstractButton *candidate : buttons) {
        if (candidate->text() == text)
            return candidate;
    }
    return nullptr;
}

inline bool click(QWidget *root, const QString &text)
{
    QAbstractButton *target = button(root, text);
    if (!target)
        return false;
    QTest::mouseClick(target, Qt::LeftButton);
    return true;
}

// Status texts and levels as a page hands them to its host, plus the history lines.
template<typename Page>
struct PageLog
{
    QStringList statuses;
    QList<FluentQt::InfoLevel> levels;
    QStringList history;
    QStringList frames;
    // The connections end with the log, whichever of log and page goes first.
    QObject context;

    explicit PageLog(Page *page)
    {
        QObject::connect(page, &Page::communicationStatusChanged, &context, [this](const QString &text, FluentQt::InfoLevel level) {
            statuses.append(text);
            levels.append(level);
        });
        QObject::connect(page, &Page::communicationHistoryAppended, &context, [this](const QString &line) {
            // Without the "[HH:mm:ss.zzz] " stamp.
            history.append(line.mid(line.indexOf(QLatin1String("] ")) + 2));
        });
        QObject::connect(page, &Page::communicationFrameChanged, &context, [this](const QString &text) { frames.append(text); });
    }

    QString lastStatus() const { return statuses.isEmpty() ? QString() : statuses.last(); }
    FluentQt::InfoLevel lastLevel() const { return levels.isEmpty() ? FluentQt::InfoLevel::Info : levels.last(); }
    void clear()
    {
        statuses.clear();
        levels.clear();
        history.clear();
        frames.clear();
    }
};

} // namespace InstrumentPageBench
