#include "tests/app/updateinstallertestsupport.h"

#include <memory>

using namespace UpdateInstallerTest;

// The installer stopped part-way: killed before each of its steps, or signalled while the new
// version confirms its start. One whole version is left every time. Swaps and removals cut short
// have a program of their own.
class TestUpdateInterrupted : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void interruptedAtEachStep_data();
    void interruptedAtEachStep();
    void interruptedWhileConfirming_data();
    void interruptedWhileConfirming();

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
    struct Attempt : RunOrRecovery
    {
        QString calls = control.filePath(QStringLiteral("mv.calls"));
    };
    int stopped = 0;
    untilUntouched<Attempt>(
        200,
        [&](Attempt &a, int step) {
            QVERIFY(a.prepareRun(newProgram));
            QVERIFY(standIn(a.control.path(), QStringLiteral("mv"),
                            stopBeforeCall(a.installer->pidFile, a.calls, step, signal.toLatin1())));
            a.installer->start(endedProcessId(), 30, searchedFirst(a.control.path()));
        },
        [&](Attempt &a, int step, bool *touched) {
            const QString when = QStringLiteral("before mv %1").arg(step);
            QVERIFY2(endedInTime(a.installer->sh), qPrintable(when));
            *touched = readFile(a.calls).trimmed().toInt() >= step;
            QVERIFY2(recoverWhenUnlocked(*a.run) != UpdateRecovery::Result::Failed, qPrintable(when));
            verifyWhole(*a.run, a.before, newProgram == QLatin1String("confirms"), when);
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

QTEST_MAIN(TestUpdateInterrupted)
#include "tst_updateinterrupted.moc"
