/*
 * Exercises HartCommunicationService, which queues HART request frames and runs them one at a time
 * over a HartTransport, against a simulated field device reached through a pseudo-terminal and a
 * SerialController. Recorder turns every service signal into one log line, so a test can compare
 * the exact order of start, write, trace, delay, completion, time-out and failure. submit() stores
 * the longest each transaction may take, and waitFinished() adds the budgets of earlier ids that
 * are still unfinished, because the queue serves requests in order. ScriptedTransport replaces the
 * serial port where writes must fail or the transport must close silently. DeviceThread moves the
 * device to its own thread for the cases that block the test's event loop. init() builds a fresh
 * Session for each test and cleanup() destroys it.
 */
#include "hart/hartcommunicationservice.h"
#include "hart/serialcontroller.h"
#include "tests/hart/harttransactionwait.h"
#include "tests/support/hartfielddevice.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <functional>
#include <limits>
#include <memory>

namespace {

// Start byte of a short-address request; shortRequest() follows it with one polling-address byte.
constexpr quint8 kStx = 0x02;
// Start byte of a long-address request; longRequest() follows it with the device's long address.
constexpr quint8 kLongStx = 0x82;

// Builds options with short defaults, a 200 ms response time-out, at most 20 delayed-answer
// retries and 20 ms between them; tests shrink these to reach time-outs and retry limits quickly.
HartTransactionOptions quick(int timeoutMs = 200, int retries = 20, int intervalMs = 20)
{
    HartTransactionOptions options;
    options.responseTimeoutMs = timeoutMs;
    options.maxDelayedRetries = retries;
    options.delayedRetryIntervalMs = intervalMs;
    return options;
}

// Every signal of the service as one line, in emission order.
class Recorder : public QObject
{
public:
    // Each lambda has the recorder as its context object, so it runs on the recorder's thread and
    // is disconnected when the recorder is destroyed.
    explicit Recorder(HartCommunicationService *service)
    {
        connect(service, &HartCommunicationService::transactionStarted, this,
                [this](qulonglong id, int cmd, const QByteArray &) { log << QStringLiteral("started %1 cmd %2").arg(id).arg(cmd); });
        connect(service, &HartCommunicationService::requestTransmitted, this,
                [this](qulonglong id, int, const QByteArray &, int retry) { log << QStringLiteral("sent %1 #%2").arg(id).arg(retry); });
        connect(service, &HartCommunicationService::traceFrameObserved, this,
                [this](const HartFrame &frame, qulonglong id) { log << QStringLiteral("frame %1 cmd %2").arg(id).arg(frame.commandNumber()); });
        connect(service, &HartCommunicationService::traceIncompleteFrameObserved, this,
                [this](const QByteArray &data, qulonglong id) { log << QStringLiteral("incomplete %1 %2").arg(id).arg(data.size()); });
        connect(service, &HartCommunicationService::transactionDelayed, this,
                [this](qulonglong id, int cmd, uchar code, int retry) { log << QStringLiteral("delayed %1 cmd %2 rc %3 #%4").arg(id).arg(cmd).arg(code).arg(retry); });
        connect(service, &HartCommunicationService::transactionCompleted, this,
                [this](qulonglong id, const HartFrame &frame) {
                    log << QStringLiteral("completed %1").arg(id);
                    // Completed frames are kept by id so tests can inspect payloads after
                    // waitFinished() returns.
                    completed.insert(id, frame);
                });
        connect(service, &HartCommunicationService::transactionTimedOut, this,
                [this](qulonglong id, int cmd) { log << QStringLiteral("timedout %1 cmd %2").arg(id).arg(cmd); });
        connect(service, &HartCommunicationService::transactionFailed, this,
                [this](qulonglong id, int cmd, const QString &message) { log << QStringLiteral("failed %1 cmd %2 %3").arg(id).arg(cmd).arg(message); });
        // Depths go to a list of their own, so the log holds only per-transaction lines.
        connect(service, &HartCommunicationService::queueDepthChanged, this,
                [this](int count) { depths << count; });
    }

    // Returns the log lines that start with prefix, in emission order; a prefix such as "sent 5 "
    // with a trailing space selects a single id.
    QStringList filtered(const QString &prefix) const
    {
        QStringList out;
        for (const QString &line : log) {
            if (line.startsWith(prefix))
                out << line;
        }
        return out;
    }
    bool finished(quint64 id) const
    {
        // The trailing space keeps id 1 from matching a line about id 12; the exact comparison
        // covers "completed N", which has nothing after the id.
        const QString n = QString::number(id) + QLatin1Char(' ');
        for (const QString &line : log) {
            for (const char *kind : {"completed ", "timedout ", "failed "}) {
                if (line.startsWith(QLatin1String(kind) + n) || line == QLatin1String(kind) + QString::number(id))
                    return true;
            }
        }
        return false;
    }

    QStringList log;
    QList<int> depths;
    QHash<quint64, HartFrame> completed;
};

// A transport whose writes can be made to fail, for the paths a real port rarely takes.
class ScriptedTransport : public HartTransport
{
public:
    // Setting this to false makes the transport report itself closed without emitting anything.
    bool open = true;
    bool acceptWrites = true;
    QString writeError;
    QList<QByteArray> written;

    bool isOpen() const override { return open; }
    QString portName() const override { return QStringLiteral("scripted"); }
    // A refused write hands back writeError. When that is empty the service uses its own message,
    // as the write-failure test shows.
    bool write(const QByteArray &bytes, QString *error) override
    {
        if (!acceptWrites) {
            if (error)
                *error = writeError;
            return false;
        }
        written << bytes;
        // A port reports its bytes written from its own event, after the write returned.
        QTimer::singleShot(0, this, [this, size = bytes.size()] { emit bytesWritten(size); });
        return true;
    }
};

// The field device on a thread of its own, so it hears and answers while the test's event loop
// is blocked, as a real instrument does.
class DeviceThread
{
public:
    DeviceThread()
    {
        // These connections have no context object, so the lambdas run on the emitting thread, the
        // device's own once it has started; that is why the counters are atomic.
        QObject::connect(device, &HartFieldDevice::requestReceived, [this] { ++heard; });
        QObject::connect(device, &HartFieldDevice::responseSent, [this] { ++answered; });
    }
    ~DeviceThread()
    {
        // The device can only be moved from the thread it lives on, so the move back runs inside
        // that thread and the blocking call waits for it; only then may the thread stop and the
        // device be deleted here.
        if (thread.isRunning()) {
            QThread *home = QThread::currentThread();
            QMetaObject::invokeMethod(
                device,
                [this, home] {
                    device->closeMaster();
                    device->moveToThread(home);
                },
                Qt::BlockingQueuedConnection);
            thread.quit();
            thread.wait();
        }
        delete device;
    }
    bool start()
    {
        // The device is started while still on this thread and moved afterwards; if starting fails
        // nothing is moved and the thread never runs.
        if (!device->start())
            return false;
        device->moveToThread(&thread);
        thread.start();
        return true;
    }

    // Heap-allocated so it can live on the other thread and be deleted only after that thread has
    // stopped.
    HartFieldDevice *device = new HartFieldDevice;
    QThread thread;
    std::atomic<int> heard {0};
    std::atomic<int> answered {0};
};

// Keeps this thread busy, as a laptop's event loop stalls while it builds a large page.
void busyWait(qint64 ms, const std::function<bool()> &alsoUntil = {})
{
    // Spins without handling events, so this thread's timers, port reads and queued slots wait
    // until it returns. It runs at least ms; after that it continues only while alsoUntil is set
    // and still false, up to the hang guard.
    QElapsedTimer clock;
    clock.start();
    // The second condition has a generous bound of its own: it only keeps a hang from hanging.
    while (clock.elapsed() < ms || (alsoUntil && !alsoUntil() && clock.elapsed() < VELMORIX_HANG_GUARD_MS)) {
    }
}

} // namespace

class TestHartCommunicationService : public QObject
{
    Q_OBJECT

private:
    // A live session: field device on a pseudo-terminal, the serial transport on its slave end.
    struct Session
    {
        // Members are built in declaration order, device, port, service and then recorder, and
        // destroyed in reverse, so the recorder and the service go before the port they use.
        HartFieldDevice device;
        SerialController serial;
        HartCommunicationService service {&serial};
        Recorder recorder {&service};
    };
    // Rebuilt by init() for every test; stalledEventLoop() drops it and builds its own session.
    std::unique_ptr<Session> s;
    // The longest each transaction submitted through submit() may take, by id.
    QHash<quint64, qint64> longest;

    QByteArray shortRequest(quint8 command = 0, quint8 pollingAddress = 0) const
    {
        // Sets bit 0x80, the bit the address-matching rows call the master bit, on top of the
        // polling address.
        return HartFieldDevice::buildFrame(kStx, QByteArray(1, char(0x80 | pollingAddress)), command, {});
    }
    QByteArray longRequest(quint8 command, const QByteArray &data = {}) const
    {
        return HartFieldDevice::buildFrame(kLongStx, s->device.longAddress(), command, data);
    }
    // A refused submit returns 0 and logs why, and stores no time budget. A non-zero lease must be
    // the current exclusive lease for the request to be accepted.
    quint64 submit(const QByteArray &bytes, const HartTransactionOptions &options = quick(), quint64 lease = 0)
    {
        QString error;
        const quint64 id = s->service.submitRequest(bytes, options, &error, lease);
        if (id == 0)
            qWarning() << "submit refused:" << error;
        else
            longest.insert(id, HartTransactionWait::longestMs(options));
        return id;
    }
    // The bound only keeps a hang from hanging the suite. It covers everything the transaction
    // may do with its options, behind the unfinished ones queued before it.
    bool waitFinished(quint64 id)
    {
        // Starts from this id's own budget, or a default for ids not submitted through submit(),
        // then adds every earlier id that is still unfinished, since those run first. Two
        // unfinished earlier transactions under quick() add two more full budgets.
        qint64 queued = longest.value(id, HartTransactionWait::longestMs(quick()));
        for (auto it = longest.cbegin(); it != longest.cend(); ++it) {
            if (it.key() < id && !s->recorder.finished(it.key()))
                queued += it.value();
        }
        return QTest::qWaitFor([&] { return s->recorder.finished(id); }, HartTransactionWait::hangGuardMs(queued));
    }
    static void setCounters(HartCommunicationService &service, quint64 transaction, quint64 lease)
    {
        // Writes the service's counters directly, so the wrap at the top of quint64 can be reached
        // without that many submissions.
        service.nextTransactionId = transaction;
        service.nextLeaseId = lease;
    }

private slots:
    void init();
    void cleanup();

    void closedOrMissingTransportRefuses();
    void onlyOneStxFrameIsAccepted_data();
    void onlyOneStxFrameIsAccepted();
    void commandZeroRunsThroughEveryStep();
    void queueRunsInOrderWithoutQuietWindowAfterCompletion();
    void queueIsLimitedTo128();
    void optionsAreClamped();
    void delayedResponses_data();
    void delayedResponses();
    void delayedCodesCompleteOtherCommands();
    void extendedCommandIsMatchedByItsNumber();
    void responseAddressMatching_data();
    void responseAddressMatching();
    void noiseAndSplitResponsesStillComplete();
    void lateReplyExtendsQuietWindow();
    void halfFrameIsReportedAsIncomplete_data();
    void halfFrameIsReportedAsIncomplete();
    void unsolicitedFramesChangeNothing();
    void exclusiveLease();
    void cancelQueuedAndInFlight();
    void cancelFromStartedHandlerPreventsWrite();
    void cancelFromDelayedHandlerPreventsResend();
    void cancelAllWhileOpenKeepsTheQuietWindow();
    void submitFromCompletionHandlerStartsLater();
    void pacedLineNeverOutrunsTheWire();
    void linkLossFailsEverything_data();
    void linkLossFailsEverything();
    void writeFailureFailsTheTransaction_data();
    void writeFailureFailsTheTransaction();
    void identifiersSkipZero();
    void stalledEventLoop_data();
    void stalledEventLoop();
};

void TestHartCommunicationService::init()
{
    // Each test gets a device on a new pseudo-terminal and a port opened on its slave end; a
    // failed step here ends the test.
    s = std::make_unique<Session>();
    QVERIFY(s->device.start());
    SerialPortSettings settings;
    settings.portName = s->device.slavePath();
    QVERIFY(s->serial.open(settings));
}

void TestHartCommunicationService::cleanup()
{
    // Destroys recorder and service before port and device; clearing longest keeps stale ids from
    // lengthening later waits.
    s.reset();
    longest.clear();
}

void TestHartCommunicationService::closedOrMissingTransportRefuses()
{
    // A controller that was never opened counts as a closed transport.
    SerialController closedPort;
    HartCommunicationService service(&closedPort);
    // The spy proves that a refused request never touches the queue.
    QSignalSpy depth(&service, &HartCommunicationService::queueDepthChanged);
    QString error;
    QCOMPARE(service.submitRequest(shortRequest(), {}, &error), quint64(0));
    QCOMPARE(error, QStringLiteral("HART 传输未连接"));
    error.clear();
    // Taking a lease also needs an open transport.
    QCOMPARE(service.acquireExclusiveLease(QStringLiteral("校准"), &error), quint64(0));
    QCOMPARE(error, QStringLiteral("HART 传输未连接"));
    QVERIFY(!service.hasExclusiveLease());
    QVERIFY(depth.isEmpty());

    // A transport that is gone counts as closed.
    auto *transport = new ScriptedTransport;
    HartCommunicationService orphan(transport);
    // Once the transport is deleted the service refuses requests as if it were closed; the cancel
    // returns false because no transaction exists.
    delete transport;
    QCOMPARE(orphan.submitRequest(shortRequest(), {}, &error), quint64(0));
    QCOMPARE(error, QStringLiteral("HART 传输未连接"));
    QVERIFY(!orphan.cancelTransaction(1));
}

void TestHartCommunicationService::onlyOneStxFrameIsAccepted_data()
{
    // A valid short request for command 0, the base for each broken variant.
    const QByteArray good = HartFieldDevice::buildFrame(kStx, QByteArray(1, '\x80'), 0, {});
    QByteArray badCheck = good;
    // Flipping the lowest bit of the last byte breaks the check byte.
    badCheck[badCheck.size() - 1] = char(badCheck.back() ^ 0x01);
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("two frames") << good + good;
    QTest::newRow("stray bytes behind") << good + QByteArray::fromHex("0011");
    QTest::newRow("garbage in front") << QByteArray::fromHex("00") + good;
    QTest::newRow("wrong check byte") << badCheck;
    // Start byte 0x06 makes an acknowledge frame, which is not a request.
    QTest::newRow("ACK frame") << HartFieldDevice::buildFrame(0x06, QByteArray(1, '\x80'), 0, QByteArray(2, '\0'));
    QTest::newRow("half a frame") << good.left(good.size() - 2);
    QTest::newRow("empty") << QByteArray();
}

void TestHartCommunicationService::onlyOneStxFrameIsAccepted()
{
    QFETCH(QByteArray, bytes);
    const QString message = QStringLiteral("提交给事务服务的数据不是单个有效 HART STX 请求帧");
    QString error;
    HartFrame frame;
    // On failure the frame stays empty and the error names the single-STX rule.
    QVERIFY(!parseSingleRequestFrame(bytes, &frame, &error));
    QCOMPARE(error, message);
    QVERIFY(frame.raw.isEmpty());

    QSignalSpy depth(&s->service, &HartCommunicationService::queueDepthChanged);
    error.clear();
    // submitRequest applies the same parser and refuses with the same text before anything is
    // queued.
    QCOMPARE(s->service.submitRequest(bytes, {}, &error), quint64(0));
    QCOMPARE(error, message);
    QVERIFY(depth.isEmpty());
    // A null error pointer is allowed, and the parsed frame keeps the exact bytes.
    QVERIFY(parseSingleRequestFrame(shortRequest(), &frame, nullptr));
    QCOMPARE(frame.raw, shortRequest());
}

void TestHartCommunicationService::commandZeroRunsThroughEveryStep()
{
    const QByteArray request = shortRequest();
    // Pre-filled so that a successful submit is seen to clear it.
    QString error = QStringLiteral("stale");
    const quint64 id = s->service.submitRequest(request, quick(), &error);
    QVERIFY(id != 0);
    QVERIFY(error.isEmpty());
    // Nothing starts inside the caller's stack.
    QCOMPARE(s->recorder.log, QStringList());
    // The queue depth is reported synchronously, although the transaction itself only starts later
    // from the event loop.
    QCOMPARE(s->recorder.depths, QList<int>({1}));

    QVERIFY(waitFinished(id));
    const QString n = QString::number(id);
    // The full lifecycle in order: started, write #0, traced frame, completed.
    QCOMPARE(s->recorder.log, QStringList({"started " + n + " cmd 0", "sent " + n + " #0", "frame " + n + " cmd 0",
                                           "completed " + n}));
    // The depth stays 1 while the request is in flight and drops to 0 on completion.
    QCOMPARE(s->recorder.depths, QList<int>({1, 1, 0}));
    QCOMPARE(s->device.requests(), QList<QByteArray>({request}));
    const HartFrame response = s->recorder.completed.value(id);
    // The completed frame is the device's first raw response; its payload is the identity data, 22
    // bytes for command 0.
    QCOMPARE(response.raw, s->device.responses().value(0));
    QCOMPARE(response.payload(), s->device.identityPayload());
    QCOMPARE(response.payload().size(), 22);
}

void TestHartCommunicationService::queueRunsInOrderWithoutQuietWindowAfterCompletion()
{
    const QList<quint8> commands = {1, 2, 3, 12, 13, 20};
    QList<quint64> ids;
    for (quint8 cmd : commands)
        ids << submit(longRequest(cmd));
    QVERIFY(!ids.contains(0));
    // The depth rises by one on each submit, before anything has started.
    QCOMPARE(s->recorder.depths, QList<int>({1, 2, 3, 4, 5, 6}));

    // No 350 ms quiet window between a completion and the next write: the window's own timer
    // never runs, whatever the machine's pace.
    int quietWhileRunning = 0;
    const auto checkQuiet = [&] {
        if (s->service.quietTimer.isActive())
            ++quietWhileRunning;
    };
    // Checked both at completion and at transmission, so a quiet window running between them would
    // be counted.
    connect(&s->service, &HartCommunicationService::transactionCompleted, this, checkQuiet);
    connect(&s->service, &HartCommunicationService::requestTransmitted, this, checkQuiet);
    QVERIFY(waitFinished(ids.last()));
    QCOMPARE(quietWhileRunning, 0);
    QCOMPARE(s->recorder.filtered("completed").size(), commands.size());
    // Completions, response commands and the requests the device received all follow submission
    // order.
    for (int i = 0; i < ids.size(); ++i) {
        QCOMPARE(s->recorder.filtered("completed").at(i), QStringLiteral("completed %1").arg(ids.at(i)));
        QCOMPARE(s->recorder.completed.value(ids.at(i)).commandNumber(), int(commands.at(i)));
        QCOMPARE(quint8(s->device.requests().at(i).at(5 + 6)), commands.at(i));
    }
    QCOMPARE(s->recorder.depths.last(), 0);
}

void TestHartCommunicationService::queueIsLimitedTo128()
{
    // A silent device lets nothing finish, so the queue can only fill.
    s->device.setSilent(true);
    QList<quint64> ids;
    // 60 s time-outs keep the first request from timing out while the queue fills.
    for (int i = 0; i < HartCommunicationService::MaxQueueDepth; ++i)
        ids << submit(longRequest(1), quick(60000));
    QVERIFY(!ids.contains(0));
    QString error;
    // The 129th submission is refused with the queue-full message.
    QCOMPARE(s->service.submitRequest(longRequest(1), quick(), &error), quint64(0));
    QCOMPARE(error, QStringLiteral("HART 事务队列已满（最多 128 条）"));

    // Still full once the first is on the wire: the one in flight counts.
    QSignalSpy started(&s->service, &HartCommunicationService::transactionStarted);
    QVERIFY(started.wait(VELMORIX_HANG_GUARD_MS));
    QCOMPARE(s->service.submitRequest(longRequest(1), quick(), &error), quint64(0));

    // An empty reason gets the service's default cancel-all text, and the failures come out in
    // submission order, first id to last.
    s->service.cancelAllTransactions(QString());
    const QStringList failed = s->recorder.filtered("failed");
    QCOMPARE(failed.size(), 128);
    QCOMPARE(failed.first(), QStringLiteral("failed %1 cmd 1 全部 HART 事务已取消").arg(ids.first()));
    QCOMPARE(failed.last(), QStringLiteral("failed %1 cmd 1 全部 HART 事务已取消").arg(ids.last()));
    QCOMPARE(s->recorder.depths.last(), 0);
}

void TestHartCommunicationService::optionsAreClamped()
{
    // 0 ms is raised to 10 ms: the silent device times out promptly, not at once and not never.
    s->device.setSilent(true);
    QElapsedTimer clock;
    clock.start();
    // quick(0) asks for a zero time-out.
    const quint64 id = submit(longRequest(1), quick(0));
    QVERIFY(waitFinished(id));
    QCOMPARE(s->recorder.filtered("timedout"), QStringList(QStringLiteral("timedout %1 cmd 1").arg(id)));
    // At least 9 ms rather than 10 leaves room for a timer that fires a millisecond early.
    QVERIFY(clock.elapsed() >= 9);

    // Negative retries become 0: the first delayed answer already fails.
    s->device.setSilent(false);
    // The device answers the next request with busy code 33 once, then normally.
    s->device.setDelayedResponses(1, 33);
    // -5 retries and a 0 ms interval; the retries are clamped to 0.
    const quint64 second = submit(longRequest(22, QByteArray(32, 'x')), quick(200, -5, 0));
    QVERIFY(waitFinished(second));
    QCOMPARE(s->recorder.filtered("failed"),
             QStringList(QStringLiteral("failed %1 cmd 22 CMD 22 延迟响应超过重试上限").arg(second)));
}

void TestHartCommunicationService::delayedResponses_data()
{
    // delayedAnswers is how many busy answers the device gives before a real one; the transaction
    // fails once it receives more busy answers than maxRetries allows.
    QTest::addColumn<int>("delayedAnswers");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("maxRetries");
    QTest::addColumn<bool>("overflow");
    QTest::newRow("busy twice, then done") << 2 << 33 << 2 << false;
    QTest::newRow("third delayed answer overflows") << 3 << 34 << 2 << true;
    QTest::newRow("no retries allowed") << 1 << 33 << 0 << true;
}

void TestHartCommunicationService::delayedResponses()
{
    QFETCH(int, delayedAnswers);
    QFETCH(int, code);
    QFETCH(int, maxRetries);
    QFETCH(bool, overflow);

    s->device.setDelayedResponses(delayedAnswers, quint8(code));
    const QByteArray tag = QByteArray("FT-204 feed water flow").leftJustified(32, '\0');
    const quint16 counterBefore = s->device.configChangeCounter();
    const quint64 id = submit(longRequest(22, tag), quick(200, maxRetries, 20));
    QVERIFY(waitFinished(id));

    // With 3 busy answers and 2 retries, accepted is 2: delayed #1 and #2, writes #0 to #2, and
    // the third busy answer fails. With 2 and 2, the third write gets the real answer and
    // completes.
    const int accepted = qMin(delayedAnswers, maxRetries);
    QStringList delayed;
    QStringList sent;
    for (int i = 1; i <= accepted; ++i)
        delayed << QStringLiteral("delayed %1 cmd 22 rc %2 #%3").arg(id).arg(code).arg(i);
    for (int i = 0; i <= accepted; ++i)
        sent << QStringLiteral("sent %1 #%2").arg(id).arg(i);
    QCOMPARE(s->recorder.filtered("delayed"), delayed);
    QCOMPARE(s->recorder.filtered("sent"), sent);
    // Retries re-send within one transaction, so started is emitted only once.
    QCOMPARE(s->recorder.filtered("started").size(), 1);
    // Every re-send writes the submitted bytes unchanged.
    QCOMPARE(s->device.requests(), QList<QByteArray>(accepted + 1, longRequest(22, tag)));
    if (overflow) {
        QCOMPARE(s->recorder.filtered("failed"),
                 QStringList(QStringLiteral("failed %1 cmd 22 CMD 22 延迟响应超过重试上限").arg(id)));
        // After the failure the device's configuration change counter has not moved, so no write
        // was applied.
        QCOMPARE(s->device.configChangeCounter(), counterBefore);
    } else {
        // On success the tag comes back as the payload, the device has stored it, and the counter
        // rose by one.
        QCOMPARE(s->recorder.completed.value(id).payload(), tag);
        QCOMPARE(s->device.storedValue(20), tag);
        QCOMPARE(s->device.configChangeCounter(), quint16(counterBefore + 1));
    }
}

void TestHartCommunicationService::delayedCodesCompleteOtherCommands()
{
    // Command 1 cannot answer late, so a busy code is its final answer.
    s->device.setDelayedResponses(1, 33);
    const quint64 id = submit(longRequest(1));
    QVERIFY(waitFinished(id));
    QVERIFY(s->recorder.filtered("delayed").isEmpty());
    // The busy code comes back as the first data byte of the completed response, and the request
    // was written only once.
    QCOMPARE(quint8(s->recorder.completed.value(id).data.at(0)), quint8(33));
    QCOMPARE(s->device.requests().size(), 1);
}

void TestHartCommunicationService::extendedCommandIsMatchedByItsNumber()
{
    // Command 31 carries 513, a command that may answer late.
    s->device.setDelayedResponses(1, 34);
    const quint64 id = submit(longRequest(31, QByteArray::fromHex("0201")));
    QVERIFY(waitFinished(id));
    // The delayed and started lines report 513 rather than 31, and the completed frame's
    // commandNumber() is 513 too.
    QCOMPARE(s->recorder.filtered("delayed"), QStringList(QStringLiteral("delayed %1 cmd 513 rc 34 #1").arg(id)));
    QCOMPARE(s->recorder.filtered("started"), QStringList(QStringLiteral("started %1 cmd 513").arg(id)));
    const HartFrame response = s->recorder.completed.value(id);
    QCOMPARE(response.commandNumber(), 513);
    QCOMPARE(quint8(response.data.at(0)), quint8(64));
}

void TestHartCommunicationService::responseAddressMatching_data()
{
    // toggle flips bits in the device's reply address and overrideAddress replaces that address;
    // matches tells whether the service pairs the reply with the request.
    QTest::addColumn<bool>("longFrame");
    QTest::addColumn<int>("toggle");
    QTest::addColumn<QByteArray>("overrideAddress");
    QTest::addColumn<bool>("matches");
    // A short reply still matches when only bit 0x80 or 0x40 differs, and a long one when bits
    // 0xC0 differ. Another polling address, another long address, or a long-address reply to a
    // short request does not match.
    QTest::newRow("short, master bit differs") << false << 0x80 << QByteArray() << true;
    QTest::newRow("short, burst bit differs") << false << 0x40 << QByteArray() << true;
    QTest::newRow("short, other polling address") << false << 0 << QByteArray::fromHex("83") << false;
    QTest::newRow("long, master and burst bits differ") << true << 0xC0 << QByteArray() << true;
    QTest::newRow("long, other device") << true << 0 << QByteArray::fromHex("A2A70C1D2F") << false;
    QTest::newRow("long answer to a short request") << false << 0 << QByteArray::fromHex("A2A70C1D2E") << false;
}

void TestHartCommunicationService::responseAddressMatching()
{
    QFETCH(bool, longFrame);
    QFETCH(int, toggle);
    QFETCH(QByteArray, overrideAddress);
    QFETCH(bool, matches);

    s->device.setAddressBitsToggle(quint8(toggle));
    s->device.setAddressOverride(overrideAddress);
    // A 150 ms time-out keeps the non-matching rows short.
    const quint64 id = submit(longFrame ? longRequest(0) : shortRequest(0), quick(150));
    QVERIFY(waitFinished(id));
    // A reply that does not match is still traced, but under id 0, and its request then times out.
    const QString traced = QStringLiteral("frame %1 cmd 0").arg(matches ? id : 0);
    QCOMPARE(s->recorder.filtered("frame"), QStringList(traced));
    if (matches)
        QCOMPARE(s->recorder.filtered("completed"), QStringList(QStringLiteral("completed %1").arg(id)));
    else
        QCOMPARE(s->recorder.filtered("timedout"), QStringList(QStringLiteral("timedout %1 cmd 0").arg(id)));
}

void TestHartCommunicationService::noiseAndSplitResponsesStillComplete()
{
    // Noise bytes before the reply and a reply split into pieces must still parse as one frame
    // each.
    s->device.setNoise(QByteArray::fromHex("00FF13FF"));
    s->device.setSplitResponse(4, 15);
    const quint64 first = submit(longRequest(13), quick(1000));
    const quint64 second = submit(longRequest(3), quick(1000));
    // The second request waits behind the first, so waiting for it covers both.
    QVERIFY(waitFinished(second));
    QCOMPARE(s->recorder.filtered("completed"),
             QStringList({QStringLiteral("completed %1").arg(first), QStringLiteral("completed %1").arg(second)}));
    QCOMPARE(s->recorder.completed.value(first).payload(), s->device.storedValue(13));
    // Command 3's payload is 24 bytes here.
    QCOMPARE(s->recorder.completed.value(second).payload().size(), 24);
    // No partial frame is reported and exactly two frames are traced, so the noise produced no
    // extra frame.
    QVERIFY(s->recorder.filtered("incomplete").isEmpty());
    QCOMPARE(s->recorder.filtered("frame").size(), 2);
}

void TestHartCommunicationService::lateReplyExtendsQuietWindow()
{
    // The reply comes about 200 ms after the 100 ms time-out.
    s->device.setResponseDelayMs(300);
    QElapsedTimer clock;
    qint64 frameAt = -1;
    qint64 nextSentAt = -1;
    const quint64 late = submit(longRequest(1), quick(100));
    const quint64 next = submit(longRequest(2), quick(1000));
    // Once the first request times out the delay is dropped, so only its reply comes late.
    connect(&s->service, &HartCommunicationService::transactionTimedOut, this, [this] { s->device.setResponseDelayMs(0); });
    connect(&s->service, &HartCommunicationService::traceFrameObserved, this,
            [&](const HartFrame &, qulonglong id) {
                if (id == late)
                    frameAt = clock.elapsed();
            });
    connect(&s->service, &HartCommunicationService::requestTransmitted, this,
            [&](qulonglong id) {
                if (id == next)
                    nextSentAt = clock.elapsed();
            });
    clock.start();
    QVERIFY(waitFinished(next));

    const QString a = QString::number(late);
    const QString b = QString::number(next);
    // The time-out comes before the late frame, which is still traced with the first id, and the
    // second request starts only after that frame.
    QCOMPARE(s->recorder.log, QStringList({"started " + a + " cmd 1", "sent " + a + " #0", "timedout " + a + " cmd 1",
                                           "frame " + a + " cmd 1", "started " + b + " cmd 2", "sent " + b + " #0",
                                           "frame " + b + " cmd 2", "completed " + b}));
    QVERIFY(frameAt > 0);
    // The quiet window restarted at the late frame (coarse timers may fire a few percent early).
    QVERIFY2(nextSentAt - frameAt >= 330, qPrintable(QStringLiteral("%1 -> %2").arg(frameAt).arg(nextSentAt)));
}

void TestHartCommunicationService::halfFrameIsReportedAsIncomplete_data()
{
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<QString>("tail");
    // Silence ends the half frame while the request still waits; the time-out follows on its own.
    QTest::newRow("silence first") << 900 << "incomplete %1 9|timedout %1 cmd 1";
    // The time-out comes first and hands over what it has.
    QTest::newRow("time-out first") << 120 << "incomplete %1 9|timedout %1 cmd 1";
}

void TestHartCommunicationService::halfFrameIsReportedAsIncomplete()
{
    QFETCH(int, timeoutMs);
    QFETCH(QString, tail);
    // The device sends only the first 9 bytes of its reply.
    s->device.setTruncateResponseTo(9);
    QByteArray incomplete;
    qulonglong incompleteId = 0;
    // incompleteFrameObserved carries the bytes, while the trace signal carries the id.
    connect(&s->service, &HartCommunicationService::incompleteFrameObserved, this,
            [&](const QByteArray &data) { incomplete = data; });
    connect(&s->service, &HartCommunicationService::traceIncompleteFrameObserved, this,
            [&](const QByteArray &, qulonglong id) { incompleteId = id; });
    QElapsedTimer clock;
    clock.start();
    const quint64 id = submit(longRequest(1), quick(timeoutMs));
    QVERIFY(waitFinished(id));

    QCOMPARE(incomplete, s->device.responses().value(0).left(9));
    QCOMPARE(incompleteId, qulonglong(id));
    // mid(2) skips the started and sent lines; in both rows the incomplete report comes before the
    // time-out.
    QCOMPARE(s->recorder.log.mid(2), tail.arg(id).split('|'));
    // The request waited for its own time-out either way.
    QVERIFY(clock.elapsed() >= timeoutMs * 95 / 100);
}

void TestHartCommunicationService::unsolicitedFramesChangeNothing()
{
    QSignalSpy frames(&s->service, &HartCommunicationService::frameObserved);
    QSignalSpy depth(&s->service, &HartCommunicationService::queueDepthChanged);
    // A burst frame and a stray acknowledgement while nothing is in flight.
    const QByteArray burst = HartFieldDevice::buildFrame(0x81, s->device.longAddress(), 1, QByteArray::fromHex("0000") + QByteArray(5, 'b'));
    const QByteArray ack = HartFieldDevice::buildFrame(0x86, s->device.longAddress(), 1, QByteArray::fromHex("0000") + QByteArray(5, 'a'));
    QVERIFY(s->device.writeRaw(burst + ack));
    QTRY_COMPARE_WITH_TIMEOUT(frames.size(), 2, VELMORIX_HANG_GUARD_MS);
    // Unsolicited frames are traced under id 0.
    QCOMPARE(s->recorder.filtered("frame"), QStringList({"frame 0 cmd 1", "frame 0 cmd 1"}));
    // The queue depth never changed.
    QVERIFY(depth.isEmpty());

    // A request submitted now is answered normally: no quiet window is running.
    QVERIFY(!s->service.quietTimer.isActive());
    const quint64 id = submit(longRequest(1));
    QVERIFY(waitFinished(id));
    QCOMPARE(s->recorder.filtered("completed"), QStringList(QStringLiteral("completed %1").arg(id)));
}

void TestHartCommunicationService::exclusiveLease()
{
    HartCommunicationService &service = s->service;
    QString error;
    // An all-blank name is accepted; the refusals below quote the service's default operation name
    // instead.
    const quint64 lease = service.acquireExclusiveLease(QStringLiteral("   "), &error);
    QVERIFY(lease != 0);
    QVERIFY(error.isEmpty());
    QVERIFY(service.hasExclusiveLease());

    // While the lease is held, submissions with no lease or with any other id are refused, and so
    // is a second lease.
    QCOMPARE(service.submitRequest(longRequest(1), quick(), &error), quint64(0));
    QCOMPARE(error, QStringLiteral("HART 会话正由“未命名操作”独占"));
    QCOMPARE(service.submitRequest(longRequest(1), quick(), &error, lease + 1), quint64(0));
    QCOMPARE(error, QStringLiteral("HART 会话正由“未命名操作”独占"));
    QCOMPARE(service.acquireExclusiveLease(QStringLiteral("校准"), &error), quint64(0));
    QCOMPARE(error, QStringLiteral("HART 会话正由“未命名操作”独占"));

    const quint64 id = service.submitRequest(longRequest(1), quick(), &error, lease);
    QVERIFY(id != 0);
    QVERIFY(!service.releaseExclusiveLease(lease)); // still carried by a queued transaction
    // Lease id 0 is never valid.
    QVERIFY(!service.releaseExclusiveLease(0));
    QVERIFY(waitFinished(id));
    // Once its transaction has finished, the lease can be released, but only once.
    QVERIFY(service.releaseExclusiveLease(lease));
    QVERIFY(!service.hasExclusiveLease());
    QVERIFY(!service.releaseExclusiveLease(lease));

    // A released lease id stays invalid, and submissions that carry it get the expired-lease
    // message.
    QCOMPARE(service.submitRequest(longRequest(1), quick(), &error, lease), quint64(0));
    QCOMPARE(error, QStringLiteral("HART 独占操作租约已失效"));

    // Work in flight blocks a lease; a transaction in its quiet window does not.
    s->device.setSilent(true);
    // A 60 ms time-out on a silent device keeps work in flight only briefly.
    const quint64 silent = submit(longRequest(1), quick(60));
    QCOMPARE(service.acquireExclusiveLease(QStringLiteral("写入"), &error), quint64(0));
    QCOMPARE(error, QStringLiteral("HART 会话仍有在途或排队事务，不能建立独占操作租约"));
    QVERIFY(waitFinished(silent));
    // The name is trimmed, so the refusal quotes it without blanks; the new lease id differs from
    // the old one.
    const quint64 second = service.acquireExclusiveLease(QStringLiteral("  写入 "), &error);
    QVERIFY(second != 0 && second != lease);
    QCOMPARE(service.submitRequest(longRequest(1), quick(), &error), quint64(0));
    QCOMPARE(error, QStringLiteral("HART 会话正由“写入”独占"));

    // Cancelling everything ends the lease.
    service.cancelAllTransactions(QString());
    QVERIFY(!service.hasExclusiveLease());
    QCOMPARE(service.submitRequest(longRequest(1), quick(), &error, second), quint64(0));
    QCOMPARE(error, QStringLiteral("HART 独占操作租约已失效"));
}

void TestHartCommunicationService::cancelQueuedAndInFlight()
{
    // A 100 ms reply delay keeps the first request in flight long enough to cancel it.
    s->device.setResponseDelayMs(100);
    const quint64 first = submit(longRequest(1), quick(1000));
    const quint64 second = submit(longRequest(2), quick(1000));
    const quint64 third = submit(longRequest(3), quick(1000));
    // Id 0 and an id that was never issued cannot be cancelled.
    QVERIFY(!s->service.cancelTransaction(0));
    QVERIFY(!s->service.cancelTransaction(third + 100));

    // A queued transaction fails at once with the default text. Nothing has started yet, so it is
    // the log's only line, and the depth drops from 3 to 2.
    QVERIFY(s->service.cancelTransaction(second, QString()));
    QCOMPARE(s->recorder.log, QStringList(QStringLiteral("failed %1 cmd 2 HART 事务已取消").arg(second)));
    QCOMPARE(s->recorder.depths, QList<int>({1, 2, 3, 2}));

    QSignalSpy sent(&s->service, &HartCommunicationService::requestTransmitted);
    // Waits until the first request has been written.
    QVERIFY(sent.wait(VELMORIX_HANG_GUARD_MS));
    QVERIFY(s->service.cancelTransaction(first, QStringLiteral("用户取消")));
    // A cancelled id cannot be cancelled a second time.
    QVERIFY(!s->service.cancelTransaction(first));
    QVERIFY(waitFinished(third));

    const QString a = QString::number(first);
    const QString c = QString::number(third);
    // The cancelled request's reply arrives in its quiet window and is traced with its id.
    QCOMPARE(s->recorder.log.mid(1), QStringList({"started " + a + " cmd 1", "sent " + a + " #0",
                                                 "failed " + a + " cmd 1 用户取消", "frame " + a + " cmd 1",
                                                 "started " + c + " cmd 3", "sent " + c + " #0",
                                                 "frame " + c + " cmd 3", "completed " + c}));
}

void TestHartCommunicationService::cancelFromStartedHandlerPreventsWrite()
{
    // Single-shot, so only the first transaction is cancelled, from inside its own started signal.
    connect(&s->service, &HartCommunicationService::transactionStarted, this,
            [this](qulonglong id) { QVERIFY(s->service.cancelTransaction(id, QStringLiteral("不发送"))); },
            Qt::SingleShotConnection);
    const quint64 cancelled = submit(longRequest(1));
    const quint64 next = submit(longRequest(2));
    QVERIFY(waitFinished(next));
    // The cancelled request starts and fails without any "sent" line, and the device hears only
    // the second.
    QCOMPARE(s->recorder.log.first(), QStringLiteral("started %1 cmd 1").arg(cancelled));
    QCOMPARE(s->recorder.log.at(1), QStringLiteral("failed %1 cmd 1 不发送").arg(cancelled));
    QVERIFY(s->recorder.filtered(QStringLiteral("sent %1 ").arg(cancelled)).isEmpty());
    QCOMPARE(s->device.requests(), QList<QByteArray>({longRequest(2)}));
}

void TestHartCommunicationService::cancelFromDelayedHandlerPreventsResend()
{
    // One busy answer is enough to raise the delayed signal.
    s->device.setDelayedResponses(1, 33);
    const QByteArray tag = QByteArray("TT-7 jacket temperature").leftJustified(32, '\0');
    // Cancelled from inside the first delay signal, before the retry interval has passed.
    connect(&s->service, &HartCommunicationService::transactionDelayed, this,
            [this](qulonglong id) { QVERIFY(s->service.cancelTransaction(id, QStringLiteral("放弃等待"))); },
            Qt::SingleShotConnection);
    const quint64 cancelled = submit(longRequest(22, tag), quick(500, 20, 20));
    const quint64 next = submit(longRequest(1), quick(500));
    QVERIFY(waitFinished(next));
    const QString a = QString::number(cancelled);
    // Only write #0 happened; there was no re-send.
    QCOMPARE(s->recorder.filtered(QStringLiteral("sent %1 ").arg(cancelled)), QStringList("sent " + a + " #0"));
    QCOMPARE(s->recorder.filtered("failed"), QStringList("failed " + a + " cmd 22 放弃等待"));
    QCOMPARE(s->device.requests(), QList<QByteArray>({longRequest(22, tag), longRequest(1)}));
}

void TestHartCommunicationService::cancelAllWhileOpenKeepsTheQuietWindow()
{
    QString error;
    // All three requests run under this lease.
    const quint64 lease = s->service.acquireExclusiveLease(QStringLiteral("批量写入"), &error);
    QVERIFY(lease != 0);
    // A 150 ms reply delay makes the first answer arrive after the cancel.
    s->device.setResponseDelayMs(150);
    QList<quint64> ids;
    for (quint8 cmd : {1, 2, 3})
        ids << submit(longRequest(cmd), quick(1000), lease);
    QSignalSpy sent(&s->service, &HartCommunicationService::requestTransmitted);
    QVERIFY(sent.wait(VELMORIX_HANG_GUARD_MS));

    QElapsedTimer clock;
    qint64 lateFrameAt = -1;
    qint64 nextSentAt = -1;
    // Records when the cancelled request's late reply arrives; replies are prompt again after it.
    connect(&s->service, &HartCommunicationService::traceFrameObserved, this, [&](const HartFrame &, qulonglong id) {
        if (id == ids.first()) {
            lateFrameAt = clock.elapsed();
            s->device.setResponseDelayMs(0);
        }
    });
    // Cancels everything while the first request is on the wire; the clock starts right
    // afterwards.
    s->service.cancelAllTransactions(QStringLiteral("操作中止"));
    clock.start();
    QStringList expected;
    int cmd = 1;
    for (quint64 id : std::as_const(ids))
        expected << QStringLiteral("failed %1 cmd %2 操作中止").arg(id).arg(cmd++);
    QCOMPARE(s->recorder.filtered("failed"), expected);
    QCOMPARE(s->recorder.depths.last(), 0);
    // Cancelling everything also ends the lease, so the next submit needs none.
    QVERIFY(!s->service.hasExclusiveLease());

    // The cancelled request is still answered; the next one waits for the window after that reply.
    const quint64 next = submit(longRequest(12));
    QVERIFY(next != 0);
    connect(&s->service, &HartCommunicationService::requestTransmitted, this, [&](qulonglong id) {
        if (id == next)
            nextSentAt = clock.elapsed();
    });
    QVERIFY(waitFinished(next));
    // The late reply arrives at least 100 ms after the cancel, as the device still had part of its
    // 150 ms delay left.
    QVERIFY(lateFrameAt >= 100);
    // The next write comes at least 330 ms after that reply: the quiet window, less some slack for
    // coarse timers.
    QVERIFY2(nextSentAt - lateFrameAt >= 330, qPrintable(QStringLiteral("%1 -> %2").arg(lateFrameAt).arg(nextSentAt)));
    // The queued requests 2 and 3 were never written.
    QCOMPARE(s->device.requests(), QList<QByteArray>({longRequest(1), longRequest(12)}));
}

void TestHartCommunicationService::submitFromCompletionHandlerStartsLater()
{
    quint64 chained = 0;
    bool startedInside = false;
    connect(&s->service, &HartCommunicationService::transactionCompleted, this,
            [&](qulonglong) {
                // chained also serves as a guard, so only the first completion submits.
                if (chained != 0)
                    return;
                chained = submit(longRequest(2));
                // Checked right after submit returns inside the handler; the new transaction must
                // not have started yet.
                startedInside = !s->recorder.filtered(QStringLiteral("started %1 ").arg(chained)).isEmpty();
            });
    const quint64 first = submit(longRequest(1));
    QVERIFY(waitFinished(first));
    QVERIFY(chained != 0);
    QVERIFY(!startedInside);
    QVERIFY(waitFinished(chained));
    QCOMPARE(s->recorder.filtered("completed").size(), 2);
}

void TestHartCommunicationService::pacedLineNeverOutrunsTheWire()
{
    // 4800 baud keeps this short (2.3 ms a character) while leaving room between characters.
    s->device.setBaudRate(4800);
    s->device.setResponseDelayMs(10);
    const qint64 character = s->device.characterTimeNs();
    // 2291666 ns is 11 bit times at 4800 baud: 11 / 4800 s ≈ 2.2917 ms.
    QCOMPARE(character, qint64(2291666));
    QElapsedTimer clock;
    clock.start();
    QList<qint64> sentAt;
    QList<qint64> heardAt;
    QList<qint64> firstReplyAt;
    QList<int> replyReads;
    connect(&s->service, &HartCommunicationService::requestTransmitted, this, [&] { sentAt << clock.nsecsElapsed(); });
    connect(&s->device, &HartFieldDevice::requestReceived, this, [&] {
        heardAt << clock.nsecsElapsed();
        replyReads << 0;
    });
    // Counts port reads while a reply is expected; the first read of each reply records its time.
    connect(&s->serial, &HartTransport::dataReceived, this, [&] {
        if (replyReads.isEmpty())
            return;
        if (replyReads.last()++ == 0)
            firstReplyAt << clock.nsecsElapsed();
    });
    const QList<QByteArray> requests {shortRequest(0), longRequest(1)};
    const quint64 first = submit(requests.at(0), quick(1000));
    const quint64 second = submit(requests.at(1), quick(1000));
    QVERIFY(waitFinished(second));
    QCOMPARE(s->recorder.filtered("completed"),
             QStringList({QStringLiteral("completed %1").arg(first), QStringLiteral("completed %1").arg(second)}));
    QCOMPARE(sentAt.size(), 2);
    QCOMPARE(heardAt.size(), 2);
    QCOMPARE(firstReplyAt.size(), 2);
    for (int i = 0; i < 2; ++i) {
        // The whole request crosses the line before the device acts on it; the answer's first
        // character follows the turnaround and its own character time.
        QVERIFY(heardAt.at(i) - sentAt.at(i) >= requests.at(i).size() * character);
        // The first reply character needs the whole request, one character of its own and the 10
        // ms response delay.
        QVERIFY(firstReplyAt.at(i) - sentAt.at(i) >= (requests.at(i).size() + 1) * character + 10 * 1000000);
        // Characters trickle in rather than arriving as one block.
        QVERIFY2(replyReads.at(i) > 1, qPrintable(QString::number(replyReads.at(i))));
    }
    QCOMPARE(s->device.responses().size(), 2);
}

void TestHartCommunicationService::linkLossFailsEverything_data()
{
    // The link is lost either by closing the port here or by closing the device's master end,
    // which the port must notice.
    QTest::addColumn<bool>("lineVanishes");
    QTest::newRow("port closed") << false;
    QTest::newRow("line vanishes") << true;
}

void TestHartCommunicationService::linkLossFailsEverything()
{
    QFETCH(bool, lineVanishes);
    // A silent device keeps the first request in flight when the link goes.
    s->device.setSilent(true);
    QString error;
    const quint64 lease = s->service.acquireExclusiveLease(QStringLiteral("校准"), &error);
    QVERIFY(lease != 0);
    QList<quint64> ids;
    for (quint8 cmd : {1, 2, 3})
        ids << submit(longRequest(cmd), quick(300), lease);
    QSignalSpy sent(&s->service, &HartCommunicationService::requestTransmitted);
    QVERIFY(sent.wait(VELMORIX_HANG_GUARD_MS));

    if (lineVanishes) {
        s->device.closeMaster();
        // The port has to notice the vanished line by itself.
        QTRY_VERIFY_WITH_TIMEOUT(!s->serial.isOpen(), VELMORIX_HANG_GUARD_MS);
    } else {
        s->serial.close();
    }
    QStringList expected;
    int cmd = 1;
    for (quint64 id : ids)
        expected << QStringLiteral("failed %1 cmd %2 HART 传输已断开").arg(id).arg(cmd++);
    // All three fail in submission order with the disconnect message, the one in flight included.
    QCOMPARE(s->recorder.filtered("failed"), expected);
    QVERIFY(!s->service.hasExclusiveLease());
    QCOMPARE(s->recorder.depths.last(), 0);
    // Afterwards the closed transport is reported first: the not-connected message, not the
    // expired-lease one.
    QCOMPARE(s->service.submitRequest(longRequest(1), quick(), &error, lease), quint64(0));
    QCOMPARE(error, QStringLiteral("HART 传输未连接"));
    // Nothing else follows: the in-flight request's 300 ms time-out never fires.
    QSignalSpy timedOut(&s->service, &HartCommunicationService::transactionTimedOut);
    // 450 ms is longer than the 300 ms time-out, so a timer left running would fire within it.
    QVERIFY(!timedOut.wait(450));
    QCOMPARE(s->recorder.filtered("failed").size(), 3);
}

void TestHartCommunicationService::writeFailureFailsTheTransaction_data()
{
    // transportError is what the transport reports; message is the text the failure must carry.
    QTest::addColumn<QString>("transportError");
    QTest::addColumn<QString>("message");
    QTest::newRow("transport says why") << "设备拒绝写入" << "设备拒绝写入";
    QTest::newRow("transport says nothing") << "" << "HART 请求发送失败";
}

void TestHartCommunicationService::writeFailureFailsTheTransaction()
{
    QFETCH(QString, transportError);
    QFETCH(QString, message);
    ScriptedTransport transport;
    HartCommunicationService service(&transport);
    Recorder recorder(&service);
    // Every write is refused from the start.
    transport.acceptWrites = false;
    transport.writeError = transportError;
    const quint64 id = service.submitRequest(longRequest(1), quick());
    const quint64 next = service.submitRequest(longRequest(2), quick());
    QVERIFY(id != 0 && next != 0);
    QTRY_VERIFY_WITH_TIMEOUT(!recorder.filtered("failed").isEmpty(), VELMORIX_HANG_GUARD_MS);
    // Only the first request has failed so far, and nothing was sent.
    QCOMPARE(recorder.filtered("failed"), QStringList(QStringLiteral("failed %1 cmd 1 %2").arg(id).arg(message)));
    QVERIFY(recorder.filtered("sent").isEmpty());

    // The failed request opens a quiet window; the next one is written after it.
    transport.acceptWrites = true;
    QElapsedTimer clock;
    clock.start();
    QTRY_VERIFY_WITH_TIMEOUT(!recorder.filtered("sent").isEmpty(),
                             HartTransactionWait::hangGuardMs(HartTransactionWait::kQuietWindowMs));
    // 300 ms rather than the full window leaves room for early timers.
    QVERIFY(clock.elapsed() >= 300);
    // The refused bytes never reached the transport; only the second request was written.
    QCOMPARE(transport.written, QList<QByteArray>({longRequest(2)}));

    // A transport that closes without saying so fails the queue when the next one should start.
    const quint64 third = service.submitRequest(longRequest(3), quick());
    const quint64 fourth = service.submitRequest(longRequest(12), quick());
    QVERIFY(third != 0 && fourth != 0);
    // The transport turns closed without emitting anything.
    transport.open = false;
    // The one in flight times out first.
    QTRY_COMPARE_WITH_TIMEOUT(recorder.filtered("failed").size(), 3, HartTransactionWait::hangGuardMs(quick()));
    QCOMPARE(recorder.filtered("timedout"), QStringList(QStringLiteral("timedout %1 cmd 2").arg(next)));
    // The others fail with the not-connected message when their turn to start comes.
    QCOMPARE(recorder.filtered("failed").mid(1),
             QStringList({QStringLiteral("failed %1 cmd 3 HART 传输未连接").arg(third),
                          QStringLiteral("failed %1 cmd 12 HART 传输未连接").arg(fourth)}));
}

void TestHartCommunicationService::identifiersSkipZero()
{
    ScriptedTransport transport;
    HartCommunicationService service(&transport);
    // Both counters start at the largest quint64.
    setCounters(service, std::numeric_limits<quint64>::max(), std::numeric_limits<quint64>::max());
    const quint64 a = service.submitRequest(longRequest(1), quick());
    const quint64 b = service.submitRequest(longRequest(1), quick());
    const quint64 c = service.submitRequest(longRequest(1), quick());
    // The largest value is issued once; the counter then wraps past 0 to 1 and 2.
    QCOMPARE(a, std::numeric_limits<quint64>::max());
    QCOMPARE(b, quint64(1));
    QCOMPARE(c, quint64(2));
    // Clears the queue so that a lease can be taken.
    service.cancelAllTransactions(QString());

    const quint64 first = service.acquireExclusiveLease(QStringLiteral("甲"));
    QCOMPARE(first, std::numeric_limits<quint64>::max());
    QVERIFY(service.releaseExclusiveLease(first));
    // The lease counter skips 0 the same way.
    QCOMPARE(service.acquireExclusiveLease(QStringLiteral("乙")), quint64(1));
}

void TestHartCommunicationService::stalledEventLoop_data()
{
    // stallBeforeWrite picks where the stall runs, silent whether the device answers, outcome the
    // single expected result, timeoutMs the request's time-out.
    QTest::addColumn<bool>("stallBeforeWrite");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<int>("timeoutMs");
    // A slot queued on requestTransmitted runs before the port's write event: the request still
    // waits in the port's buffer during the whole stall. The device's thread answers only after
    // the stall, within the time-out: a busy machine may take far longer than 100 ms for that.
    QTest::newRow("request still in the port") << true << false << "completed" << 1000;
    // The request is on the line; the device answers while the loop is blocked.
    QTest::newRow("answer arrives during the stall") << false << false << "completed" << 100;
    QTest::newRow("silent device, stall after the write") << false << true << "timedout" << 100;
    QTest::newRow("silent device, stall before the write") << true << true << "timedout" << 100;
}

void TestHartCommunicationService::stalledEventLoop()
{
    QFETCH(bool, stallBeforeWrite);
    QFETCH(bool, silent);
    QFETCH(QString, outcome);
    QFETCH(int, timeoutMs);
    // Drops the default session so that only this test's device and port exist.
    s.reset();

    DeviceThread line;
    // A 20 ms reply delay.
    line.device->setResponseDelayMs(20);
    line.device->setSilent(silent);
    QVERIFY(line.start());
    SerialController serial;
    SerialPortSettings settings;
    settings.portName = line.device->slavePath();
    QVERIFY(serial.open(settings));
    HartCommunicationService service(&serial);
    Recorder recorder(&service);

    bool stalled = false;
    int heardAfterStall = -1;
    int answeredAfterStall = -1;
    // Runs only once, blocking the test thread for at least three time-outs.
    const auto stall = [&] {
        if (stalled)
            return;
        stalled = true;
        // A device that answers does so during the stall.
        busyWait(3 * timeoutMs, [&] { return silent || line.heard == 0 || line.answered > 0; });
        // After the minimum spin it goes on only while the device has heard the request but not
        // yet answered; the counts taken here show what happened during the stall.
        heardAfterStall = line.heard;
        answeredAfterStall = line.answered;
    };
    // The queued slot stalls before the port writes; bytesWritten stalls after the bytes have
    // left.
    if (stallBeforeWrite)
        connect(&service, &HartCommunicationService::requestTransmitted, this, stall, Qt::QueuedConnection);
    else
        connect(&serial, &HartTransport::bytesWritten, this, stall);

    QString error;
    const quint64 id = service.submitRequest(HartFieldDevice::buildFrame(kStx, QByteArray(1, '\x80'), 0, {}),
                                             quick(timeoutMs), &error);
    QVERIFY2(id != 0, qPrintable(error));
    // The stall, then command 0, which is never answered late.
    const qint64 longest = 3 * timeoutMs + HartTransactionWait::longestMs(quick(timeoutMs), false);
    // The bound only keeps a hang from hanging the suite.
    QTRY_VERIFY_WITH_TIMEOUT(recorder.finished(id), HartTransactionWait::hangGuardMs(longest));
    QVERIFY(stalled);
    if (stallBeforeWrite) {
        // The request had not left the port while the loop was blocked.
        QCOMPARE(heardAfterStall, 0);
    } else {
        // One hearing, and one answer unless the device is silent.
        QCOMPARE(heardAfterStall, 1);
        QCOMPARE(answeredAfterStall, silent ? 0 : 1);
    }
    const QString n = QString::number(id);
    // Exactly one final outcome, and it is the expected one.
    QCOMPARE(recorder.filtered("completed") + recorder.filtered("timedout") + recorder.filtered("failed"),
             QStringList(outcome == "completed" ? "completed " + n : "timedout " + n + " cmd 0"));
    if (outcome == "completed")
        QCOMPARE(recorder.completed.value(id).payload().size(), 22);
    // The device heard exactly one request in all, so nothing was re-sent after the stall.
    QCOMPARE(line.heard.load(), 1);
}

QTEST_GUILESS_MAIN(TestHartCommunicationService)
#include "tst_hartcommunicationservice.moc"
