#include "tests/app/updateinstallertestsupport.h"

using namespace UpdateInstallerTest;

// The installer stopped or failing part-way: killed at each step, signalled while it swaps, a
// removal cut short and a full file system. One whole version is left every time.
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
    void outOfSpace_data();
    void outOfSpace();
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
    const QString mv = QStandardPaths::findExecutable(QStringLiteral("mv"));
    QVERIFY(!mv.isEmpty());
    int stopped = 0;
    for (int step = 1;; ++step) {
        const QString when = QStringLiteral("before mv %1").arg(step);
        ScriptRun run;
        QVERIFY(run.prepare(packageRoot, newProgram));
        const QStringList before = tree(run.target);
        StoppableRun installer(run);
        const QString calls = run.root.filePath(QStringLiteral("mv.calls"));
        const QString bin = run.root.filePath(QStringLiteral("bin"));
        QVERIFY(writeFile(bin + QStringLiteral("/mv"),
                          "#!/bin/sh\n"
                          "if [ \"$PPID\" = \"$(cat '"
                              + installer.pidFile.toUtf8() + "')\" ]; then\n"
                              "  n=$(($(cat '" + calls.toUtf8() + "' 2>/dev/null || echo 0) + 1))\n"
                              "  echo $n > '" + calls.toUtf8() + "'\n"
                              "  if [ $n -eq " + QByteArray::number(step) + " ]; then\n"
                              "    kill -" + signal.toUtf8() + " $PPID\n"
                              "    [ " + signal.toUtf8() + " = KILL ] && exit 1\n"
                              "  fi\n"
                              "fi\n"
                              "exec '" + mv.toUtf8() + "' \"$@\"\n",
                          true));
        QProcessEnvironment env;
        env.insert(QStringLiteral("PATH"), bin + QLatin1Char(':') + qEnvironmentVariable("PATH"));
        installer.start(endedProcessId(), 30, env);
        QVERIFY2(installer.sh.waitForFinished(300000), qPrintable(when));
        const bool wasStopped = readFile(calls).trimmed().toInt() >= step;

        QVERIFY2(recoverWhenUnlocked(run) != UpdateRecovery::Result::Failed, qPrintable(when));
        verifyWhole(run, before, newProgram == QLatin1String("confirms"), when);
        if (QTest::currentTestFailed())
            return;
        if (!wasStopped)
            break;
        ++stopped;
        QVERIFY2(step < 200, "the installer never ends");
    }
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
    for (int entries = 0;; ++entries) {
        const QString when = QStringLiteral("cut after %1 entries").arg(entries);
        QTemporaryDir bin;
        const QString cuts = bin.filePath(QStringLiteral("cuts"));
        QVERIFY(standIn(bin.path(), QStringLiteral("rm"), cuttingRemoval(entries, cuts)));
        if (kind == QLatin1String("installer")) {
            ScriptRun run;
            QVERIFY(run.prepare(packageRoot, QStringLiteral("confirms")));
            const QStringList before = tree(run.target);
            StoppableRun installer(run);
            installer.start(programPid, 30, searchedFirst(bin.path()));
            QVERIFY2(installer.sh.waitForFinished(300000), qPrintable(when));
            QVERIFY2(recoverWhenUnlocked(run) != UpdateRecovery::Result::Failed, qPrintable(when));
            verifyNewVersion(run, before, when);
        } else {
            Planted planted;
            QVERIFY(planted.prepare(kind, "confirmed-swapping\n"));
            const int status = planted.recover(searchedFirst(bin.path()));
            QVERIFY2(status == 0 || status == 76 || QFile::exists(cuts),
                     qPrintable(when + QStringLiteral(": exit status ") + QString::number(status)));
            QVERIFY2(planted.recoverWhenUnlocked() != UpdateRecovery::Result::Failed, qPrintable(when));
            QString told;
            bool completed = false;
            verifyPlanted(planted, QStringLiteral("new"), when, &told, &completed);
            QVERIFY2(told.isEmpty() || (completed && told == finishedTold), qPrintable(when + QStringLiteral(": ") + told));
        }
        if (QTest::currentTestFailed() || !QFile::exists(cuts))
            break;
        QVERIFY2(entries < 200, "the removal never ends");
    }
}

void TestUpdateInterrupted::outOfSpace_data()
{
    QTest::addColumn<QString>("kind");       // "installer", or the work folder a recovery finds
    QTest::addColumn<QByteArray>("journal"); // of that work folder
    QTest::addColumn<QString>("lacking");    // inodes or blocks
    QTest::addColumn<QString>("full");       // program, state or both folders (the state folder may lie elsewhere)
    QTest::addColumn<bool>("fromSwap");      // full once the swap begins, else from each call on in turn
    QTest::addColumn<bool>("entryLocked");   // an entry of the program cannot be moved
    QTest::addColumn<QString>("version");    // old, new, or either

    const QByteArray none;
    QTest::newRow("installer, no inode") << "installer" << none << "inodes" << "program" << false << false << "either";
    QTest::newRow("installer, no block") << "installer" << none << "blocks" << "program" << false << false << "either";
    QTest::newRow("installer, state folder full") << "installer" << none << "inodes" << "state" << false << false << "either";
    // The swap and its undo need no free space: a confirmed update stands, a failed one goes.
    QTest::newRow("installer, no inode in the swap") << "installer" << none << "inodes" << "both" << true << false << "new";
    QTest::newRow("installer, no block in the swap") << "installer" << none << "blocks" << "both" << true << false << "new";
    QTest::newRow("installer, no inode to undo a failed swap")
        << "installer" << none << "inodes" << "program" << true << true << "old";
    const QByteArray confirmed("confirmed-swapping\n");
    QTest::newRow("recovery finishing the swap") << "half swapped" << confirmed << "inodes" << "program" << false << false
                                                 << "new";
    QTest::newRow("recovery finishing the swap, no inode") << "half swapped" << confirmed << "inodes" << "both" << false
                                                           << false << "new";
    QTest::newRow("recovery finishing the swap, no block") << "half swapped" << confirmed << "blocks" << "both" << false
                                                           << false << "new";
    QTest::newRow("recovery undoing the swap") << "half swapped" << QByteArray("rolling-back\n") << "inodes" << "both"
                                               << false << false << "old";
}

void TestUpdateInterrupted::outOfSpace()
{
#ifndef VELMORIX_FULLFS_PRELOAD
    QSKIP("the full file system stand-in is not built here");
#else
    // The file system lacks inodes or blocks: from the k-th call on that needs one in the full
    // folders, each such call fails with ENOSPC, for every k until a run needs fewer; or from the
    // swap's first rename on (a stand-in for mv fills it). Each run ends with one version, whole,
    // and tells why in Chinese when the old one stays.
    QFETCH(QString, kind);
    QFETCH(QByteArray, journal);
    QFETCH(QString, lacking);
    QFETCH(QString, full);
    QFETCH(bool, fromSwap);
    QFETCH(bool, entryLocked);
    QFETCH(QString, version);
    const bool programFull = full != QLatin1String("state");
    const bool stateFull = full != QLatin1String("program");
    const qint64 programPid = endedProcessId();
    for (int first = 1;; ++first) {
        const QString when = QStringLiteral("failing from call %1").arg(first);
        QTemporaryDir control;
        const QString counter = control.filePath(QStringLiteral("count"));
        const QString fill = control.filePath(QStringLiteral("full"));
        const QByteArray filled = lacking.toUtf8() + ' ' + QByteArray::number(first);
        QProcessEnvironment env;
        bool ready = true;
        const auto prepareFull = [&](const QString &target, const QString &state) {
            if (fromSwap) {
                ready = standIn(control.path(), QStringLiteral("mv"),
                                "cat '" + QFile::encodeName(target)
                                    + "'/.VelmorixStudio-update-*/state 2>/dev/null | grep -qx confirmed-swapping && printf '"
                                    + filled + "' > '" + QFile::encodeName(fill) + "'\n");
                env = searchedFirst(control.path());
            } else {
                ready = writeFile(fill, filled);
            }
            env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VELMORIX_FULLFS_PRELOAD));
            env.insert(QStringLiteral("VELMORIX_FULL_CONTROL"), fill);
            env.insert(QStringLiteral("VELMORIX_FULL_COUNT"), counter);
            env.insert(QStringLiteral("VELMORIX_FULL_PATHS"),
                       fullFolders(programFull ? target : QString(), stateFull ? state : QString()));
        };

        if (kind == QLatin1String("installer")) {
            ScriptRun run;
            QVERIFY(run.prepare(packageRoot, QStringLiteral("confirms")));
            const QStringList before = tree(run.target);
            prepareFull(run.target, run.state);
            QVERIFY(ready);
            const QString locked = entryLocked ? run.target + QStringLiteral("/zz-locked") : QString();
            if (entryLocked && !setLocked(locked, true))
                QSKIP("this file system cannot lock a folder");
            auto unlock = qScopeGuard([&] {
                if (entryLocked)
                    setLocked(locked, false);
            });
            QString output;
            QVERIFY2(run.run(programPid, 0, &output, env), qPrintable(when + QStringLiteral(": ") + output));
            unlock.dismiss();
            if (entryLocked)
                setLocked(locked, false);
            // Whole at once, not only after the next start.
            const bool isOld = under(tree(run.target), ScriptRun::packageEntries(), true)
                               == under(before, ScriptRun::packageEntries(), true);
            QVERIFY2(isOld == (version == QLatin1String("old")) || version == QLatin1String("either"), qPrintable(when));
            if (isOld && !stateFull)
                QVERIFY2(!run.log().isEmpty(), qPrintable(when));
            // A reason with its detail, never a bare key where a command failed without a word.
            static const QRegularExpression bare(QStringLiteral("\\] (swap|recover-swap|work-folder|unpack) ?\\n"));
            QVERIFY2(!run.log().contains(bare), qPrintable(when + QStringLiteral(": ") + run.log()));
            verifyWhole(run, before, version != QLatin1String("old"), when);
        } else {
            Planted planted;
            QVERIFY(planted.prepare(kind, journal));
            prepareFull(planted.target, planted.state);
            QVERIFY(ready);
            const int status = planted.recover(env);
            QVERIFY2(status == 76, qPrintable(when + QStringLiteral(": exit status ") + QString::number(status)));
            QString told;
            bool completed = false;
            verifyPlanted(planted, version, when, &told, &completed);
            const QString expected = version == QLatin1String("new") ? finishedTold : restoredTold;
            QVERIFY2(told == expected || (stateFull && told.isEmpty()), qPrintable(when + QStringLiteral(": ") + told));
        }
        if (QTest::currentTestFailed())
            return;
        if (fromSwap) {
            // Full indeed: the swap began.
            QVERIFY(QFile::exists(fill));
            break;
        }
        if (readFile(counter).size() < first)
            break;
        QVERIFY2(first < 300, "the run never ends");
    }
#endif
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
