#include "tests/app/updateinstallertestsupport.h"

#include <memory>

using namespace UpdateInstallerTest;

// The installer cut short while it swaps or cleans up: signalled in the middle of the swap, its
// removal of the work folder cut after each entry. One whole version is left every time.
class TestUpdateCutShort : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void removalCutShort_data();
    void removalCutShort();
    void signalledWhileSwapping_data();
    void signalledWhileSwapping();

private:
    QTemporaryDir m_tmp;
    QTemporaryDir m_home;
};

void TestUpdateCutShort::initTestCase()
{
    QVERIFY(isolateInstallerTest(m_tmp, m_home));
}

void TestUpdateCutShort::removalCutShort_data()
{
    QTest::addColumn<QString>("kind"); // "installer", or the work folder a recovery finds
    QTest::newRow("installer") << "installer";
    QTest::newRow("recovery, the swap had finished") << "finished";
    QTest::newRow("recovery finishing the swap") << "half swapped";
}

void TestUpdateCutShort::removalCutShort()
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

void TestUpdateCutShort::signalledWhileSwapping_data()
{
    QTest::addColumn<QString>("kind"); // "installer", or the work folder a recovery finds
    QTest::addColumn<QString>("signal");
    for (const char *signal : {"TERM", "HUP", "INT"}) {
        QTest::addRow("installer, SIG%s", signal) << "installer" << signal;
        QTest::addRow("recovery, SIG%s", signal) << "half swapped" << signal;
    }
}

void TestUpdateCutShort::signalledWhileSwapping()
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

QTEST_MAIN(TestUpdateCutShort)
#include "tst_updatecutshort.moc"
