#pragma once

// Shared pieces of the device-page tests: a page whose own link runs on a pseudo-terminal served
// by the simulated field device, and a script that answers the modal dialogs as a user would.

#include "hart/serialcontroller.h"
#include "hart/serialportsettings.h"
#include "monitor/hartmonitorpanel.h"
#include "pages/homepage.h"
#include "tests/hart/harttransactionwait.h"
#include "tests/support/hartfielddevice.h"

#include "fluentqt/widgets/plaintextedit.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace PagesTest {

// Opens the page's own serial link on the device's pty, as the connect button would with that port.
inline bool openOnDevice(HomePage *page, HartFieldDevice *device)
{
    if (!device->isRunning() && !device->start())
        return false;
    SerialPortSettings settings;
    settings.portName = device->slavePath();
    return static_cast<SerialController *>(page->transport())->open(settings);
}

// The options the page sends a request with: the profile's time-out and 20 delayed rounds 300 ms
// apart.
inline HartTransactionOptions requestOptions(const HomePage *page)
{
    HartTransactionOptions options;
    options.responseTimeoutMs = page->deviceProfile().responseTimeoutMs;
    options.maxDelayedRetries = 20;
    options.delayedRetryIntervalMs = 300;
    return options;
}

// A wait for the end of this many requests the page sends one after the other, covering all
// they may do with the page's options (delayed rounds only where a command may answer late).
inline int transactionsHangGuardMs(const HomePage *page, int transactions = 1, bool mayAnswerLate = true)
{
    return HartTransactionWait::hangGuardMs(transactions
                                            * HartTransactionWait::longestMs(requestOptions(page), mayAnswerLate));
}

// Where a request frame was sent and what it asks: whether it used a long address, the address
// byte and the command number (-1, and a short frame, for a frame too short to carry one).
struct RequestShape
{
    bool longFrame = false;
    quint8 address = 0;
    int command = -1;
};

inline RequestShape shapeOf(const QByteArray &frame)
{
    int i = 0;
    while (i < frame.size() && quint8(frame.at(i)) == 0xFF)
        ++i;
    RequestShape shape;
    if (i + 1 >= frame.size())
        return shape;
    shape.longFrame = quint8(frame.at(i)) & 0x80;
    shape.address = quint8(frame.at(i + 1));
    const int at = i + 1 + (shape.longFrame ? 5 : 1);
    if (at < frame.size())
        shape.command = quint8(frame.at(at));
    return shape;
}

// The command number a request frame carries (short or long address); -1 for a frame too short
// to carry one.
inline int requestCommand(const QByteArray &frame)
{
    return shapeOf(frame).command;
}

// The page's raw traffic log as plain text.
inline QString logText(QWidget *page)
{
    const auto *panel = page->findChild<HartMonitorPanel *>();
    if (!panel)
        return {};
    for (const auto *edit : panel->findChildren<FluentQt::PlainTextEdit *>()) {
        if (edit->objectName() != QLatin1String("frameDetail"))
            return edit->toPlainText();
    }
    return {};
}

// One seen dialog: its title and its text (message box text or input label).
struct SeenDialog
{
    QString title;
    QString text;
    int defaultButton = 0;
};

// Answers modal dialogs in order, one action each, from a timer while the dialog runs its loop.
class DialogScript : public QObject
{
public:
    using Action = std::function<void(QWidget *)>;

    DialogScript()
    {
        timer.setInterval(10);
        connect(&timer, &QTimer::timeout, this, &DialogScript::tick);
        timer.start();
    }

    void add(const Action &action) { actions.append(action); }
    void clickButton(QMessageBox::StandardButton which)
    {
        add([which](QWidget *w) {
            if (auto *box = qobject_cast<QMessageBox *>(w))
                box->button(which)->click();
        });
    }
    // Types text into an input dialog with the keyboard and presses its OK button.
    void typeCode(const QString &text)
    {
        add([text](QWidget *w) {
            auto *edit = w->findChild<QLineEdit *>();
            if (!edit)
                return;
            QTest::keyClicks(edit, text);
            if (auto *buttons = w->findChild<QDialogButtonBox *>())
                buttons->button(QDialogButtonBox::Ok)->click();
        });
    }
    void reject()
    {
        add([](QWidget *w) {
            if (auto *dialog = qobject_cast<QDialog *>(w))
                dialog->reject();
        });
    }
    // Clicks a widget-library dialog's button found by its text.
    void clickText(const QString &text)
    {
        add([text](QWidget *w) {
            for (auto *button : w->findChildren<QPushButton *>()) {
                if (button->text() == text && button->isVisible()) {
                    button->click();
                    return;
                }
            }
        });
    }

    bool finished() const { return actions.isEmpty(); }
    QList<SeenDialog> seen;

private:
    void tick()
    {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || w == handled || actions.isEmpty() || !w->isVisible())
            return;
        handled = w;
        SeenDialog record;
        record.title = w->windowTitle();
        if (auto *box = qobject_cast<QMessageBox *>(w)) {
            record.text = box->text();
            if (box->defaultButton())
                record.defaultButton = box->standardButton(box->defaultButton());
        } else if (auto *input = qobject_cast<QInputDialog *>(w)) {
            record.text = input->labelText();
        }
        seen.append(record);
        actions.takeFirst()(w);
    }

    QTimer timer;
    QList<Action> actions;
    QPointer<QWidget> handled;
};

} // namespace PagesTest
