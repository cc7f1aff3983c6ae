#include "tests/app/updateinstallertestsupport.h"

using namespace UpdateInstallerTest;

// The recovery at a start: what a stopped installer left in the program folder is finished or
// undone and told, folders that only share the work folders' name are left alone.
class TestUpdateRecovery : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void recoveryRestartsTheProgram();
    void recoveryLeavesAlone_data();
    void recoveryLeavesAlone();
    void recoveryOutcome_data();
    void recoveryOutcome();
    void recoveryStoppedAtEachStep_data();
    void recoveryStoppedAtEachStep();
    void recoveryStatus_data();
    void recoveryStatus();
    void recoveryCannotGoForward_data();
    void recoveryCannotGoForward();
    void recoveryLeavesForeignFolders_data();
    void recoveryLeavesForeignFolders();

private:
    QTemporaryDir m_tmp;
    QTemporaryDir m_home;
};

void TestUpdateRecovery::initTestCase()
{
    QVERIFY(isolateInstallerTest(m_tmp, m_home));
}

void TestUpdateRecovery::recoveryRestartsTheProgram()
{
#ifndef VELMORIX_PROGRAM_FILE
    QSKIP("the program is not built here");
#else
    // An installer killed after the new version confirmed: the executable is already the new
    // one, data.bin is still the old one. The start finishes the swap and, as the running image
    // may hold parts of the other version, starts again from the folder.
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString target = root.filePath(QStringLiteral("VelmorixStudio"));
    const QString work = target + QStringLiteral("/.VelmorixStudio-update-0123456789abcdef0123456789abcdef");
    QVERIFY(QDir().mkpath(work + QStringLiteral("/package")) && QDir().mkpath(work + QStringLiteral("/old"))
            && QDir().mkpath(work + QStringLiteral("/in")));
    const QString program = target + QLatin1Char('/') + exeName;
    // The program must lie in the folder itself: it finds the folder through its own file.
    if (::link(VELMORIX_PROGRAM_FILE, QFile::encodeName(program).constData()) != 0)
        QVERIFY(QFile::copy(QStringLiteral(VELMORIX_PROGRAM_FILE), program));
    QVERIFY(writeFile(work + QStringLiteral("/in/") + exeName, QByteArray())
            && writeFile(work + QStringLiteral("/old/") + exeName, "old program", true)
            && writeFile(work + QStringLiteral("/old/data.bin"), "old data.bin")
            && writeFile(work + QStringLiteral("/package/data.bin"), "new data.bin")
            && writeFile(work + QStringLiteral("/state"), "confirmed-swapping\n")
            && writeFile(target + QStringLiteral("/notes.txt"), "the user's"));

    const QString home = root.filePath(QStringLiteral("home"));
    const QString confirm = home + QStringLiteral("/started");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QVERIFY(inHomeOfItsOwn(home, &env));
    // Written once the window is up, by whichever image got that far.
    env.insert(QStringLiteral("VELMORIX_UPDATE_CONFIRM"), confirm);

    QProcess studio;
    studio.setProcessEnvironment(env);
    studio.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    studio.setStandardOutputFile(QProcess::nullDevice());
    studio.start(program, {});
    QVERIFY(studio.waitForStarted());
    const auto stop = qScopeGuard([&studio] {
        studio.terminate();
        if (!studio.waitForFinished(30000)) {
            studio.kill();
            studio.waitForFinished();
        }
    });
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(confirm) || studio.state() == QProcess::NotRunning, 120000);
    QVERIFY2(QFile::exists(confirm), qPrintable(QStringLiteral("exit %1").arg(studio.exitCode())));

    QCOMPARE(readFile(target + QStringLiteral("/data.bin")), QByteArray("new data.bin"));
    QCOMPARE(readFile(target + QStringLiteral("/notes.txt")), QByteArray("the user's"));
    QVERIFY(QFileInfo(program).size() > 1000);
    QVERIFY(!QFileInfo::exists(work));
    // The same process runs another image: the environment it was started with marks the restart.
    const QByteArray started = readFile(QStringLiteral("/proc/%1/environ").arg(studio.processId()));
    QVERIFY(started.split('\0').contains("VELMORIX_UPDATE_RESTARTED=1"));
#endif
}

void TestUpdateRecovery::recoveryLeavesAlone_data()
{
    QTest::addColumn<QString>("entry"); // of the work folder
    QTest::addColumn<QString>("kind");  // what lies there instead: link, file, folder or pipe
    for (const char *entry : {"package", "in", "old", "state"})
        QTest::addRow("%s, a link elsewhere", entry) << entry << "link";
    for (const char *entry : {"package", "in", "old"})
        QTest::addRow("%s, a file", entry) << entry << "file";
    QTest::newRow("state, a folder") << "state" << "folder";
    QTest::newRow("state, a pipe") << "state" << "pipe";
}

void TestUpdateRecovery::recoveryLeavesAlone()
{
    // A work folder the installer did not lay out so: following it could move files from
    // elsewhere into the program folder or remove them. It is left as it is, and told.
    QFETCH(QString, entry);
    QFETCH(QString, kind);
    Planted planted;
    QVERIFY(planted.prepare(QStringLiteral("half swapped"), "confirmed-swapping\n"));
    const QString path = planted.work + QLatin1Char('/') + entry;
    QVERIFY(QFileInfo(path).isDir() ? QDir(path).removeRecursively() : QFile::remove(path));
    const QString elsewhere = planted.outside + QStringLiteral("/elsewhere");
    QVERIFY(writeFile(elsewhere + QLatin1Char('/') + exeName, "elsewhere")
            && writeFile(elsewhere + QStringLiteral("/data.bin"), "elsewhere")
            && writeFile(elsewhere + QStringLiteral("/report.xlsx"), "theirs")
            && writeFile(elsewhere + QStringLiteral("/lib/x"), "elsewhere")
            && writeFile(planted.outside + QStringLiteral("/journal"), "confirmed-swapping\n"));
    if (kind == QLatin1String("link"))
        QVERIFY(QFile::link(entry == QLatin1String("state") ? planted.outside + QStringLiteral("/journal") : elsewhere, path));
    else if (kind == QLatin1String("file"))
        QVERIFY(writeFile(path, "x"));
    else if (kind == QLatin1String("folder"))
        QVERIFY(writeFile(path + QStringLiteral("/x"), "confirmed-swapping\n"));
    else
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    const QStringList before = listing(planted.target);
    const QStringList outsideBefore = listing(planted.outside);

    QCOMPARE(UpdateRecovery::run(planted.target, planted.state), UpdateRecovery::Result::Done);
    QCOMPARE(listing(planted.target), before);
    QCOMPARE(listing(planted.outside), outsideBefore);
    static const QRegularExpression record(QStringLiteral("^\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\dZ\\] (.+)\\n$"));
    const QRegularExpressionMatch match = record.match(planted.log());
    QVERIFY2(match.hasMatch(), qPrintable(planted.log()));
    QCOMPARE(match.captured(1), QStringLiteral("left-alone ") + planted.work);
    QCOMPARE(takeUpdateFailure(planted.state),
             QStringLiteral("更新的工作目录 %1 中有链接或类型不符的条目，已原样保留。").arg(planted.work));
}

void TestUpdateRecovery::recoveryOutcome_data()
{
    QTest::addColumn<QString>("kind");       // the work folder the next start finds
    QTest::addColumn<QByteArray>("journal"); // its bytes, or "-" for none
    QTest::addColumn<qint64>("journalSize"); // grown to this with zero bytes (0: as it is)
    QTest::addColumn<QString>("version");    // that must stand afterwards
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("told");

    const QByteArray confirmed("confirmed-swapping\n");
    const int done = int(UpdateRecovery::Result::Done);
    const int changed = int(UpdateRecovery::Result::ProgramChanged);
    // The swap had finished; only the removal of the work folder was cut short.
    QTest::newRow("swap finished") << "finished" << confirmed << qint64(0) << "new" << done << "";
    QTest::newRow("swap finished, old ones removed") << "finished, old ones removed" << confirmed << qint64(0) << "new"
                                                     << done << "";
    QTest::newRow("swap finished, journal removed first") << "finished" << QByteArray("-") << qint64(0) << "new" << done << "";
    QTest::newRow("done folder left") << "done" << QByteArray("-") << qint64(0) << "new" << done << "";
    QTest::newRow("swap under way") << "half swapped" << confirmed << qint64(0) << "new" << changed << finishedTold;
    QTest::newRow("undo under way") << "half swapped" << QByteArray("rolling-back\n") << qint64(0) << "old" << changed
                                    << restoredTold;
    QTest::newRow("never confirmed") << "never confirmed" << QByteArray("unconfirmed\n") << qint64(0) << "old" << done
                                     << unfinishedTold;
    // No journal of the installer's: read no further than its first bytes, and not taken for one.
    QTest::newRow("journal of 50 MB") << "half swapped" << confirmed << qint64(50 * 1024 * 1024) << "old" << changed
                                      << restoredTold;
}

void TestUpdateRecovery::recoveryOutcome()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, journal);
    QFETCH(qint64, journalSize);
    QFETCH(QString, version);
    QFETCH(int, result);
    QFETCH(QString, told);
    Planted planted;
    QVERIFY(planted.prepare(kind, journal, journalSize));
    QCOMPARE(int(UpdateRecovery::run(planted.target, planted.state)), result);
    QString toldNow;
    bool completed = false;
    verifyPlanted(planted, version, QString(), &toldNow, &completed);
    QCOMPARE(toldNow, told);
    QCOMPARE(completed, told == finishedTold);
}

void TestUpdateRecovery::recoveryStoppedAtEachStep_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("journal");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("told"); // once; "finished" may go untold when the swap had ended
    QTest::newRow("swap under way") << "half swapped" << QByteArray("confirmed-swapping\n") << "new" << finishedTold;
    QTest::newRow("undo under way") << "half swapped" << QByteArray("rolling-back\n") << "old" << restoredTold;
    QTest::newRow("never confirmed") << "never confirmed" << QByteArray("unconfirmed\n") << "old" << unfinishedTold;
}

void TestUpdateRecovery::recoveryStoppedAtEachStep()
{
    // A stand-in for mv kills the recovery before its n-th rename (an entry, the log, the work
    // folder), for every n until one ends unstopped; the next start finishes the job. The outcome
    // is told once and nothing of the dead runs stays in the state folder.
    QFETCH(QString, kind);
    QFETCH(QByteArray, journal);
    QFETCH(QString, version);
    QFETCH(QString, told);
    struct Attempt : RunOrRecovery
    {
        QString calls = control.filePath(QStringLiteral("calls"));
    };
    untilUntouched<Attempt>(
        200,
        [&](Attempt &a, int step) {
            QVERIFY(a.planted.prepare(kind, journal));
            QVERIFY(standIn(a.control.path(), QStringLiteral("mv"), stopBeforeCall(a.planted.pidFile(), a.calls, step, "KILL")));
            QVERIFY(a.planted.startRecovery(a.recovery, searchedFirst(a.control.path())));
        },
        [&](Attempt &a, int step, bool *touched) {
            const QString when = QStringLiteral("before mv %1").arg(step);
            Planted::endOfRecovery(a.recovery);
            QVERIFY2(a.planted.recoverWhenUnlocked() != UpdateRecovery::Result::Failed, qPrintable(when));
            QString toldNow;
            bool completed = false;
            verifyPlanted(a.planted, version, when, &toldNow, &completed);
            QVERIFY2(toldNow == told || (told == finishedTold && toldNow.isEmpty()),
                     qPrintable(when + QStringLiteral(": ") + toldNow));
            *touched = readFile(a.calls).trimmed().toInt() >= step;
        });
}

void TestUpdateRecovery::recoveryStatus_data()
{
    QTest::addColumn<QByteArray>("shell"); // what a stand-in for sh does instead of the recovery
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("log"); // what lies under the log's name before: none, file or link

    using Result = UpdateRecovery::Result;
    QTest::newRow("nothing moved") << QByteArray("exit 0") << int(Result::Done) << "file";
    QTest::newRow("program changed") << QByteArray("exit 76") << int(Result::ProgramChanged) << "none";
    QTest::newRow("installer running") << QByteArray("exit 75") << int(Result::InstallerRunning) << "file";
    // The shell's own statuses: a script that ended half-way.
    QTest::newRow("shell error") << QByteArray("exit 2") << int(Result::Failed) << "file";
    QTest::newRow("no longer a status") << QByteArray("exit 3") << int(Result::Failed) << "none";
    QTest::newRow("command not found") << QByteArray("exit 127") << int(Result::Failed) << "link";
    QTest::newRow("killed") << QByteArray("kill -KILL $$") << int(Result::Failed) << "file";
}

void TestUpdateRecovery::recoveryStatus()
{
    // What the program makes of the recovery's end. One that did not finish is told once, at
    // this start, after what the log held; a link under the log's name is replaced, not followed.
    QFETCH(QByteArray, shell);
    QFETCH(int, result);
    QFETCH(QString, log);
    Planted planted;
    QVERIFY(planted.prepare(QStringLiteral("half swapped"), "confirmed-swapping\n"));
    const QString logFile = planted.state + QStringLiteral("/update-error.log");
    const QString elsewhere = planted.outside + QStringLiteral("/elsewhere.log");
    const QByteArray earlier("[2024-05-01 10:00:00Z] new-exited 127\n");
    QVERIFY(writeFile(elsewhere, earlier));
    if (log == QLatin1String("file"))
        QVERIFY(writeFile(logFile, earlier));
    else if (log == QLatin1String("link"))
        QVERIFY(QFile::link(elsewhere, logFile));
    QTemporaryDir bin;
    QVERIFY(writeFile(bin.filePath(QStringLiteral("sh")), "#!/bin/sh\n" + shell + "\n", true));
    const QStringList before = tree(planted.target);
    {
        EnvironmentGuard path("PATH");
        qputenv("PATH", QFile::encodeName(bin.path() + QLatin1Char(':')) + qgetenv("PATH"));
        QCOMPARE(int(UpdateRecovery::run(planted.target, planted.state)), result);
    }
    QCOMPARE(tree(planted.target), before);
    QCOMPARE(readFile(elsewhere), earlier);
    const QByteArray now = readFile(logFile);
    if (result != int(UpdateRecovery::Result::Failed)) {
        QCOMPARE(now, log == QLatin1String("file") ? earlier : QByteArray());
        return;
    }
    const QFileInfo info(logFile);
    QVERIFY(info.isFile() && !info.isSymLink());
    const QByteArray kept = log == QLatin1String("file") ? earlier : QByteArray();
    QVERIFY2(now.startsWith(kept), now.constData());
    static const QRegularExpression record(
        QStringLiteral("^\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\dZ\\] recovery-failed( [^\\n]+)?\\n$"));
    QVERIFY2(record.match(QString::fromUtf8(now.mid(kept.size()))).hasMatch(), now.constData());
    const QString told = takeUpdateFailure(planted.state);
    QVERIFY2(told.contains(QStringLiteral("无法处理上次中断的更新")), qPrintable(told));
    QCOMPARE(takeUpdateFailure(planted.state), QString());
}

void TestUpdateRecovery::recoveryCannotGoForward_data()
{
    QTest::addColumn<QString>("failing"); // sources whose rename fails: in the program folder, or in the work folder
    QTest::addColumn<QString>("error");   // EACCES or ENOSPC
    QTest::addColumn<bool>("noInode");    // nor is there an inode for a mark in the program folder
    QTest::addColumn<bool>("allMarked");  // every entry of the package marked, as this installer does
    QTest::addColumn<bool>("undone");     // the old version whole at once, else kept for the next start

    // A read-only folder cannot be moved to another parent; on a full disk a rename into a
    // folder may need a block the disk lacks.
    QTest::newRow("an old folder cannot go out") << "lib" << "EACCES" << false << true << true;
    QTest::newRow("a new entry cannot go in") << "package/data.bin" << "ENOSPC" << false << true << true;
    QTest::newRow("marked as an earlier installer did") << "lib" << "EACCES" << false << false << true;
    QTest::newRow("marked as an earlier installer did, no inode for the rest") << "lib" << "EACCES" << true << false
                                                                               << true;
    QTest::newRow("nor can the undo be completed") << "lib velmorix-studio" << "EACCES" << false << true << false;
}

void TestUpdateRecovery::recoveryCannotGoForward()
{
#ifndef VELMORIX_FULLFS_PRELOAD
    QSKIP("the fault stand-in is not built here");
#else
    // The new version had confirmed and the installer was killed half-way through the swap; the
    // next start cannot finish it. Rather than a program of both versions for good, the old one
    // comes back whole, and the reason is told.
    QFETCH(QString, failing);
    QFETCH(QString, error);
    QFETCH(bool, noInode);
    QFETCH(bool, allMarked);
    QFETCH(bool, undone);
    Planted planted;
    QVERIFY(planted.prepare(QStringLiteral("half swapped"), "confirmed-swapping\n"));
    if (allMarked) {
        for (const QString &name : {QStringLiteral("lib"), QStringLiteral("extra.txt")})
            QVERIFY(writeFile(planted.work + QStringLiteral("/in/") + name, QByteArray()));
    }
    QTemporaryDir control;
    const QString counter = control.filePath(QStringLiteral("count"));
    QStringList sources;
    for (const QString &name : failing.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        sources << (name.startsWith(QLatin1String("package/")) ? planted.work : planted.target) + QLatin1Char('/') + name;
    QProcessEnvironment env = injectedFaults(sources, error, false, counter);
    if (noInode) {
        const QString fill = control.filePath(QStringLiteral("full"));
        QVERIFY(writeFile(fill, "inodes 1"));
        env.insert(QStringLiteral("VELMORIX_FULL_CONTROL"), fill);
        env.insert(QStringLiteral("VELMORIX_FULL_COUNT"), counter);
        env.insert(QStringLiteral("VELMORIX_FULL_PATHS"), fullFolders(planted.target, QString()));
    }

    QCOMPARE(planted.recover(env), 76);
    // The fault was met.
    QVERIFY(!readFile(counter).isEmpty());
    const QString message = error == QLatin1String("EACCES") ? QStringLiteral("Permission denied")
                                                             : QStringLiteral("No space left on device");
    QString told;
    bool completed = false;
    if (undone) {
        verifyPlanted(planted, QStringLiteral("old"), QString(), &told, &completed);
        QVERIFY2(told.startsWith(undoneTold) && told.contains(message) && !told.contains(QLatin1Char('\n')),
                 qPrintable(told));
        QVERIFY(!completed);
        return;
    }
    // Entries stay out of place: the work folder that holds them stays, and that is told.
    QVERIFY(QFileInfo(planted.work).isDir());
    told = takeUpdateFailure(planted.state, &completed);
    const QStringList lines = told.split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines.at(0).startsWith(QStringLiteral("上次更新在替换文件时被中断，本次启动未能完成替换：")) && lines.at(0).contains(message),
             qPrintable(told));
    QCOMPARE(lines.at(1), QStringLiteral("原版本未能完整恢复，其文件保留在 %1 中。").arg(planted.work));
    // Once the fault is gone, the next start completes the undo.
    QCOMPARE(UpdateRecovery::run(planted.target, planted.state), UpdateRecovery::Result::ProgramChanged);
    verifyPlanted(planted, QStringLiteral("old"), QString(), &told, &completed);
    QCOMPARE(told, restoredTold);
#endif
}

void TestUpdateRecovery::recoveryLeavesForeignFolders_data()
{
    QTest::addColumn<QString>("name");       // after ".VelmorixStudio-update-"
    QTest::addColumn<QStringList>("entries"); // files in it

    const QString id = QStringLiteral("fedcba9876543210fedcba9876543210");
    QTest::newRow("a name that is no id") << "notes" << QStringList{"thesis.txt"};
    QTest::newRow("no id, an installer's name at the top") << "mine" << QStringList{"old/draft.txt"};
    QTest::newRow("done, no id") << "done-photos" << QStringList{"beach.jpg"};
    QTest::newRow("empty, no id") << "notes" << QStringList{};
    QTest::newRow("an id too short") << "0123456789abcdef" << QStringList{"old/draft.txt"};
    QTest::newRow("an id in capitals") << id.toUpper() << QStringList{"old/draft.txt", "package/velmorix-studio"};
    QTest::newRow("an id, a name of the user's at the top") << id << QStringList{"old/draft.txt", "thesis.txt"};
    QTest::newRow("an id, a hidden name of the user's") << id << QStringList{"in/x", ".notes"};
    QTest::newRow("done with an id, a name of the user's") << "done-" + id << QStringList{"old/x", "notes.txt"};
}

void TestUpdateRecovery::recoveryLeavesForeignFolders()
{
    // A folder that only shares the work folders' name is not an installer's: nothing in it is
    // moved or removed, and nothing is told of it. A real job beside it is finished as ever.
    QFETCH(QString, name);
    QFETCH(QStringList, entries);
    Planted planted;
    QVERIFY(planted.prepare(QStringLiteral("half swapped"), "confirmed-swapping\n"));
    const QString folderName = QStringLiteral(".VelmorixStudio-update-") + name;
    const QString foreign = planted.target + QLatin1Char('/') + folderName;
    QVERIFY(QDir().mkpath(foreign));
    for (const QString &entry : std::as_const(entries))
        QVERIFY(writeFile(foreign + QLatin1Char('/') + entry, "the user's " + entry.toUtf8()));
    const QStringList foreignBefore = listing(foreign);

    QCOMPARE(UpdateRecovery::run(planted.target, planted.state), UpdateRecovery::Result::ProgramChanged);
    QCOMPARE(listing(foreign), foreignBefore);
    QVERIFY(QFileInfo(foreign).isDir());
    QCOMPARE(under(tree(planted.target), {folderName}, false), Planted::version(QStringLiteral("new")));
    bool completed = false;
    QCOMPARE(takeUpdateFailure(planted.state, &completed), finishedTold);
    QVERIFY(completed);

    // Alone, such a folder changes nothing at a start.
    QCOMPARE(UpdateRecovery::run(planted.target, planted.state), UpdateRecovery::Result::Done);
    QCOMPARE(listing(foreign), foreignBefore);
    QCOMPARE(takeUpdateFailure(planted.state), QString());
}

QTEST_MAIN(TestUpdateRecovery)
#include "tst_updaterecovery.moc"
