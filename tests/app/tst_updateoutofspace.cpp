#include "tests/app/updateinstallertestsupport.h"

#include <memory>

using namespace UpdateInstallerTest;

// The installer and the recovery on a full file system: no inode or block in the program folder,
// the state folder or both, from each call on in turn or from the swap on. One whole version is
// left every time, and the reason is told.
class TestUpdateOutOfSpace : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void outOfSpace_data();
    void outOfSpace();

private:
    QTemporaryDir m_tmp;
    QTemporaryDir m_home;
};

void TestUpdateOutOfSpace::initTestCase()
{
    QVERIFY(isolateInstallerTest(m_tmp, m_home));
}

void TestUpdateOutOfSpace::outOfSpace_data()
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

void TestUpdateOutOfSpace::outOfSpace()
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
    const bool installerKind = kind == QLatin1String("installer");
    struct Attempt : RunOrRecovery
    {
        QString counter = control.filePath(QStringLiteral("count"));
        QString fill = control.filePath(QStringLiteral("full"));
        QString locked;
        ~Attempt()
        {
            if (!locked.isEmpty())
                setLocked(locked, false);
        }
    };
    const auto start = [&](Attempt &a, int first) {
        const QByteArray filled = lacking.toUtf8() + ' ' + QByteArray::number(first);
        QProcessEnvironment env;
        const auto prepareFull = [&](const QString &target, const QString &state) {
            if (fromSwap) {
                QVERIFY(standIn(a.control.path(), QStringLiteral("mv"),
                                "cat '" + QFile::encodeName(target)
                                    + "'/.VelmorixStudio-update-*/state 2>/dev/null | grep -qx confirmed-swapping && printf '"
                                    + filled + "' > '" + QFile::encodeName(a.fill) + "'\n"));
                env = searchedFirst(a.control.path());
            } else {
                QVERIFY(writeFile(a.fill, filled));
            }
            env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VELMORIX_FULLFS_PRELOAD));
            env.insert(QStringLiteral("VELMORIX_FULL_CONTROL"), a.fill);
            env.insert(QStringLiteral("VELMORIX_FULL_COUNT"), a.counter);
            env.insert(QStringLiteral("VELMORIX_FULL_PATHS"),
                       fullFolders(programFull ? target : QString(), stateFull ? state : QString()));
        };
        if (installerKind) {
            QVERIFY(a.prepareRun());
            prepareFull(a.run->target, a.run->state);
            if (QTest::currentTestFailed())
                return;
            if (entryLocked) {
                if (!setLocked(a.run->target + QStringLiteral("/zz-locked"), true))
                    QSKIP("this file system cannot lock a folder");
                a.locked = a.run->target + QStringLiteral("/zz-locked");
            }
            a.installer->start(programPid, 0, env);
        } else {
            QVERIFY(a.planted.prepare(kind, journal));
            prepareFull(a.planted.target, a.planted.state);
            if (QTest::currentTestFailed())
                return;
            QVERIFY(a.planted.startRecovery(a.recovery, env));
        }
    };
    const auto finish = [&](Attempt &a, int first, bool *touched) {
        const QString when = QStringLiteral("failing from call %1").arg(first);
        if (installerKind) {
            const ScriptRun &run = *a.run;
            QProcess &sh = a.installer->sh;
            const bool ended = endedInTime(sh) && sh.exitStatus() == QProcess::NormalExit;
            QVERIFY2(ended, qPrintable(when + QStringLiteral(": ") + QString::fromLocal8Bit(sh.readAll())));
            if (!a.locked.isEmpty() && setLocked(a.locked, false))
                a.locked.clear();
            // Whole at once, not only after the next start.
            const bool isOld = under(tree(run.target), ScriptRun::packageEntries(), true)
                               == under(a.before, ScriptRun::packageEntries(), true);
            QVERIFY2(isOld == (version == QLatin1String("old")) || version == QLatin1String("either"), qPrintable(when));
            if (isOld && !stateFull)
                QVERIFY2(!run.log().isEmpty(), qPrintable(when));
            // A reason with its detail, never a bare key where a command failed without a word.
            static const QRegularExpression bare(QStringLiteral("\\] (swap|recover-swap|work-folder|unpack) ?\\n"));
            QVERIFY2(!run.log().contains(bare), qPrintable(when + QStringLiteral(": ") + run.log()));
            verifyWhole(run, a.before, version != QLatin1String("old"), when);
        } else {
            const int status = Planted::endOfRecovery(a.recovery);
            QVERIFY2(status == 76, qPrintable(when + QStringLiteral(": exit status ") + QString::number(status)));
            QString told;
            bool completed = false;
            verifyPlanted(a.planted, version, when, &told, &completed);
            const QString expected = version == QLatin1String("new") ? finishedTold : restoredTold;
            QVERIFY2(told == expected || (stateFull && told.isEmpty()), qPrintable(when + QStringLiteral(": ") + told));
        }
        *touched = readFile(a.counter).size() >= first;
    };
    if (fromSwap) {
        // One run: full once the swap begins.
        Attempt a;
        start(a, 1);
        // Failed, or skipped where a folder cannot be locked.
        if (QTest::currentTestFailed() || (installerKind && entryLocked && a.locked.isEmpty()))
            return;
        bool touched = false;
        finish(a, 1, &touched);
        if (QTest::currentTestFailed())
            return;
        // Full indeed: the swap began.
        QVERIFY(QFile::exists(a.fill));
        return;
    }
    untilUntouched<Attempt>(300, start, finish);
#endif
}

QTEST_MAIN(TestUpdateOutOfSpace)
#include "tst_updateoutofspace.moc"
