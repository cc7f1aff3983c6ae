#include "tests/app/updateinstallertestsupport.h"

#include <memory>

using namespace UpdateInstallerTest;

// The installer stopped part-way: killed at each step, signalled while it swaps, its removal of
// the work folder cut short. One whole version is left every time.
class TestUpdateInterrupted : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void interruptedAtEachStep_data();
    void interruptedAtEachStep();
    void interruptedWhileConfirming_data();
    void interruptedWhileConfirming();
    void removalCutShort_data();
    void removalCutShort();
    void signalledWhileSwapping_data();
    void signalledWhileSwapping();

private:
    QTemporaryDir m_tmp;
    QTemporaryDir m_home;
};

void TestUpdateInterrupted::initTestCase()
{
    QVERIFY(isolateInstallerTest(m_tmp, m_home));
}

void TestUpdateInterrupted::interruptedAtEachStep_data()
{
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QString>("newProgram");
    for (const char *signal : {"KILL", "TERM"}) {
        for (const char *program : {"confirms", "exits 127"})
            QTest::addRow("SIG%s, new version %s", signal, program) << signal << program;
    }
}

void TestUpdateInterrupted::interruptedAtEachStep()
{
    // A stand-in for mv stops the installer just before its n-th own call (a rename of the
    // journal, the package or an entry, or of the log), for every n until a run ends unstopped.
    QFETCH(QString, signal);
    QFETCH(QString, newProgram);
    struct Attempt
    {
        ScriptRun run;
        StoppableRun installer{run};
        QStringList before;
        QString calls;
        ~Attempt() { installer.sh.waitForFinished(300000); }
    };
    int stopped = 0;
    untilUntouched<Attempt>(
        200,
        [&](Attempt &a, int step) {
            QVERIFY(a.run.prepare(packageRoot, newProgram));
            a.before = tree(a.run.target);
            a.calls = a.run.root.filePath(QStringLiteral("mv.calls"));
            const QString bin = a.run.root.filePath(QStringLiteral("bin"));
            QVERIFY(QDir().mkpath(bin));
            QVERIFY(standIn(bin, QStringLiteral("mv"),
                            stopBeforeCall(a.installer.pidFile, a.calls, step, signal.toLatin1())));
            a.installer.start(endedProcessId(), 30, searchedFirst(bin));
        },
        [&](Attempt &a, int step, bool *touched) {
            const QString when = QStringLiteral("before mv %1").arg(step);
            QVERIFY2(endedInTime(a.installer.sh), qPrintable(when));
            *touched = readFile(a.calls).trimmed().toInt() >= step;
            QVERIFY2(recoverWhenUnlocked(a.run) != UpdateRecovery::Result::Failed, qPrintable(when));
            verifyWhole(a.run, a.before, newProgram == QLatin1String("confirms"), when);
            if (*touched)
                ++stopped;
        });
    if (QTest::currentTestFailed())
        return;
    // The stand-in did stop the installer: unpacking, journal and swap.
    QVERIFY2(stopped >= 3, qPrintable(QString::number(stopped)));
}

void TestUpdateInterrupted::interruptedWhileConfirming_data()
{
    QTest::addColumn<QString>("signal");
    QTest::addColumn<QString>("newProgram");
    QTest::addColumn<QString>("told");

    const QString left = QStringLiteral("更新安装在新版本确认启动之前被终止，已保留原版本。");
    const QString trapped = QStringLiteral("更新安装被中断（信号 SIG%1），已保留原版本。");
    for (const char *signal : {"TERM", "HUP", "INT", "KILL"}) {
        const QString name = QString::fromLatin1(signal);
        for (const char *program : {"confirms when told", "exits 127 when told"})
            QTest::addRow("SIG%s, new version %s", signal, program)
                << name << program << (name == QLatin1String("KILL") ? left : trapped.arg(name));
    }
}

void TestUpdateInterrupted::interruptedWhileConfirming()
{
    // A logout or shut-down while the new version starts: it confirms or fails only after the
    // installer was stopped.
    QFETCH(QString, signal);
    QFETCH(QString, newProgram);
    QFETCH(QString, told);
    ScriptRun run;
    QVERIFY(run.prepare(packageRoot, newProgram));
    const QStringList before = tree(run.target);
    StoppableRun installer(run);
    installer.start(endedProcessId(), 120);
    QTRY_COMPARE_WITH_TIMEOUT(QString::fromUtf8(readFile(run.marker)), QStringLiteral("new ") + run.target + QLatin1Char('\n'),
                              60000);
    QTRY_VERIFY(installer.pid() > 0);
    const int number = signal == QLatin1String("TERM") ? SIGTERM
                       : signal == QLatin1String("HUP") ? SIGHUP
                       : signal == QLatin1String("INT") ? SIGINT
                                                        : SIGKILL;
    QCOMPARE(::kill(installer.pid(), number), 0);
    QVERIFY(writeFile(run.silentPid + QStringLiteral(".go"), "go"));
    QVERIFY(installer.sh.waitForFinished(120000));

    QVERIFY(recoverWhenUnlocked(run) != UpdateRecovery::Result::Failed);
    // The old version stays, is not started behind the user's back, and the user is told why.
    QCOMPARE(tree(run.target), before);
    QCOMPARE(QString::fromUtf8(readFile(run.marker)), QStringLiteral("new ") + run.target + QLatin1Char('\n'));
    QCOMPARE(takeUpdateFailure(run.state), told);
    verifyWhole(run, before, false, signal);
}

void TestUpdateInterrupted::removalCutShort_data()
{
    QTest::addColumn<QString>("kind"); // "installer", or the work folder a recovery finds
    QTest::newRow("installer") << "installer";
    QTest::newRow("recovery, the swap had finished") << "finished";
    QTest::newRow("recovery finishing the swap") << "half swapped";
}

void TestUpdateInterrupted::removalCutShort()
{
    // Once every entry is in, the work folder goes. A stand-in for rm cuts that removal short
    // after n entries, for every n until one ends uncut. The next start runs the new version,
    // whole, and tells of no rollback.
    QFETCH(QString, kind);
    const qint64 programPid = endedProcessId();
    const bool installerKind = kind == QLatin1String("installer");
    struct Attempt : RunOrRecovery
    {
        QString cuts = control.filePath(QStringLiteral("cuts"));
    };
    untilUntouched<Attempt>(
        200,
        [&](Attempt &a, int entries) {
            // Step n cuts after n - 1 entries: the first cut leaves the folder whole.
            QVERIFY(standIn(a.control.path(), QStringLiteral("rm"), cuttingRemoval(entries - 1, a.cuts)));
            if (installerKind) {
                QVERIFY(a.prepareRun());
                a.installer->start(programPid, 30, searchedFirst(a.control.path()));
            } else {
                QVERIFY(a.planted.prepare(kind, "confirmed-swapping\n"));
                QVERIFY(a.planted.startRecovery(a.recovery, searchedFirst(a.control.path())));
            }
        },
        [&](Attempt &a, int entries, bool *touched) {
            const QString when = QStringLiteral("cut after %1 entries").arg(entries - 1);
            if (installerKind) {
                QVERIFY2(endedInTime(a.installer->sh), qPrintable(when));
                QVERIFY2(recoverWhenUnlocked(*a.run) != UpdateRecovery::Result::Failed, qPrintable(when));
                verifyNewVersion(*a.run, a.before, when);
            } else {
                const int status = Planted::endOfRecovery(a.recovery);
                QVERIFY2(status == 0 || status == 76 || QFile::exists(a.cuts),
                         qPrintable(when + QStringLiteral(": exit status ") + QString::number(status)));
                QVERIFY2(a.planted.recoverWhenUnlocked() != UpdateRecovery::Result::Failed, qPrintable(when));
                QString told;
                bool completed = false;
                verifyPlanted(a.planted, QStringLiteral("new"), when, &told, &completed);
                QVERIFY2(told.isEmpty() || (completed && told == finishedTold), qPrintable(when + QStringLiteral(": ") + told));
            }
            *touched = QFile::exists(a.cuts);
        });
}

void TestUpdateInterrupted::signalledWhileSwapping_data()
{
    QTest::addColumn<QString>("kind"); // "installer", or the work folder a recovery finds
    QTest::addColumn<QString>("signal");
    for (const char *signal : {"TERM", "HUP", "INT"}) {
        QTest::addRow("installer, SIG%s", signal) << "installer" << signal;
        QTest::addRow("recovery, SIG%s", signal) << "half swapped" << signal;
    }
}

void TestUpdateInterrupted::signalledWhileSwapping()
{
    // A shut-down signals the whole process group. Once the new version confirmed, a stand-in for
    // mv does so before every rename of the script. The swap goes on to its end: the new version
    // stands, whole.
    QFETCH(QString, kind);
    QFETCH(QString, signal);
    QTemporaryDir bin;
    const QString calls = bin.filePath(QStringLiteral("calls"));
    const auto signalling = [&](const QString &pidFile, const QString &target) {
        return standIn(bin.path(), QStringLiteral("mv"),
                       "if [ \"$PPID\" = \"$(cat '" + QFile::encodeName(pidFile) + "' 2>/dev/null)\" ] && [ \"$(cat '"
                           + QFile::encodeName(target)
                           + "'/.VelmorixStudio-update-*/state 2>/dev/null)\" = confirmed-swapping ]; then\n"
                             "  echo >> '"
                           + QFile::encodeName(calls) + "'\n  kill -" + signal.toLatin1() + " -$PPID\nfi\n");
    };
    if (kind == QLatin1String("installer")) {
        ScriptRun run;
        QVERIFY(run.prepare(packageRoot, QStringLiteral("confirms")));
        const QStringList before = tree(run.target);
        StoppableRun installer(run);
        QVERIFY(signalling(installer.pidFile, run.target));
        installer.ownGroup = true;
        installer.start(endedProcessId(), 30, searchedFirst(bin.path()));
        QVERIFY(installer.sh.waitForFinished(300000));
        QCOMPARE(installer.sh.exitStatus(), QProcess::NormalExit);
        verifyNewVersion(run, before, signal);
    } else {
        Planted planted;
        QVERIFY(planted.prepare(kind, "confirmed-swapping\n"));
        QVERIFY(signalling(planted.pidFile(), planted.target));
        QCOMPARE(planted.recover(searchedFirst(bin.path()), true), 76);
        QString told;
        bool completed = false;
        verifyPlanted(planted, QStringLiteral("new"), signal, &told, &completed);
        QCOMPARE(told, finishedTold);
    }
    // Every rename of the swap, and the work folder's, was signalled.
    QVERIFY2(readFile(calls).count('\n') >= 4, readFile(calls).constData());
}

QTEST_MAIN(TestUpdateInterrupted)
#include "tst_updateinterrupted.moc"
