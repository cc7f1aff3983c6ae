#include "tests/app/updateinstallertestsupport.h"

using namespace UpdateInstallerTest;

// The installer script run by sh on a fake program folder that also holds the user's own files,
// with a sleeping child standing in for the running program: a whole run, its log, the new version
// confirming its start, and the lock one installer holds.
class TestUpdateInstaller : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void script_data();
    void script();
    void scriptWaitsForProgram();
    void scriptLogPlanted_data();
    void scriptLogPlanted();
    void realProgramConfirms();
    void failureToldOnce();
    void completedUpdateTold();
    void secondInstallerRefuses();
    void lockFails_data();
    void lockFails();

private:
    QTemporaryDir m_tmp;
    QTemporaryDir m_home;
};

void TestUpdateInstaller::initTestCase()
{
    QVERIFY(isolateInstallerTest(m_tmp, m_home));
}

void TestUpdateInstaller::script_data()
{
    QTest::addColumn<QString>("zipRoot");
    QTest::addColumn<QString>("newProgram");
    QTest::addColumn<QString>("lock"); // entry, program or parent folder, or nothing
    QTest::addColumn<int>("confirmSeconds"); // 0: the script's default
    QTest::addColumn<QString>("started");    // the versions started, in order
    QTest::addColumn<QString>("logged");     // empty: the update succeeds

    const QString noProgram = QStringLiteral("no-executable");
    const QString wrongRoot = QStringLiteral("VelmorixStudio-0.4.0");
    QTest::newRow("swap and cleanup") << packageRoot << "confirms" << "" << 0 << "new" << QString();
    QTest::newRow("parent folder locked") << packageRoot << "confirms" << "parent" << 0 << "new" << QString();
    QTest::newRow("wrong root") << wrongRoot << "confirms" << "" << 0 << "old" << noProgram;
    QTest::newRow("right root without program") << packageRoot << "missing" << "" << 0 << "old" << noProgram;
    QTest::newRow("new program not executable") << packageRoot << "not executable" << "" << 0 << "old"
                                                << QStringLiteral("not-executable velmorix-studio");
    // A missing shared library: the new version ends at once. Told at once, not after the wait.
    QTest::newRow("new program exits 127")
        << packageRoot << "exits 127" << "" << 240 << "new old"
        << QStringLiteral("new-exited 127");
    QTest::newRow("new program never confirms")
        << packageRoot << "silent" << "" << 2 << "new old"
        << QStringLiteral("no-confirmation 2");
    // The new version confirmed from the work folder, but its entries cannot all move in.
    QTest::newRow("entry of the program locked") << packageRoot << "confirms" << "entry" << 0 << "new old"
                                                 << QStringLiteral("swap mv: ");
    QTest::newRow("program folder locked") << packageRoot << "confirms" << "program" << 0 << "old"
                                           << QStringLiteral("work-folder mkdir: ");
}

void TestUpdateInstaller::script()
{
    QFETCH(QString, zipRoot);
    QFETCH(QString, newProgram);
    QFETCH(QString, lock);
    QFETCH(int, confirmSeconds);
    QFETCH(QString, started);
    QFETCH(QString, logged);

    ScriptRun run;
    QVERIFY(run.prepare(zipRoot, newProgram));
    const QStringList before = tree(run.target);
    const QStringList outsideBefore = tree(run.outside);
    QVERIFY(before.contains(QStringLiteral("share L ") + run.outside + QStringLiteral("/shared")));

    QString locked;
    if (lock == QLatin1String("entry"))
        locked = run.target + QStringLiteral("/zz-locked");
    else if (lock == QLatin1String("program"))
        locked = run.target;
    else if (lock == QLatin1String("parent"))
        locked = QFileInfo(run.target).absolutePath();
    if (!locked.isEmpty() && !setLocked(locked, true))
        QSKIP("this file system cannot lock a folder");
    auto unlock = qScopeGuard([&] {
        if (!locked.isEmpty())
            setLocked(locked, false);
    });
    const auto stopSilent = qScopeGuard([&] {
        const qint64 pid = readFile(run.silentPid).trimmed().toLongLong();
        if (processRuns(pid))
            ::kill(pid_t(pid), SIGKILL);
    });

    QString output;
    QElapsedTimer clock;
    clock.start();
    QVERIFY2(run.run(endedProcessId(), confirmSeconds, &output), qPrintable(output));
    const qint64 elapsed = clock.elapsed();
    unlock.dismiss();
    if (!locked.isEmpty())
        setLocked(locked, false);

    // The versions that ran, each in its own folder; the last one goes on running on its own.
    QString expectedStarts;
    for (const QString &version : started.split(QLatin1Char(' ')))
        expectedStarts += version + QLatin1Char(' ') + run.target + QLatin1Char('\n');
    QTRY_COMPARE(QString::fromUtf8(readFile(run.marker)), expectedStarts);

    // The user's files and links, and whatever the links point to, are as they were.
    const QStringList after = tree(run.target);
    QCOMPARE(under(after, ScriptRun::packageEntries(), false), under(before, ScriptRun::packageEntries(), false));
    QVERIFY(after.contains(QStringLiteral("report.xlsx F quarterly numbers")));
    QVERIFY(after.contains(QStringLiteral("photos/2024/beach.jpg F jpeg bytes")));
    QVERIFY(after.contains(QStringLiteral("album L ") + run.outside + QStringLiteral("/album")));
    QCOMPARE(tree(run.outside), outsideBefore);

    if (logged.isEmpty()) {
        // The package's entries replaced the old ones, exactly.
        QCOMPARE(under(after, ScriptRun::packageEntries(), true), tree(run.staging));
        QVERIFY(run.log().isEmpty());
    } else {
        // The old program is back as a whole; the package left nothing behind.
        QCOMPARE(after, before);
        static const QRegularExpression line(
            QStringLiteral("^\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\dZ\\] (.+)\\n$"));
        const QRegularExpressionMatch match = line.match(run.log());
        QVERIFY2(match.hasMatch(), qPrintable(run.log()));
        QVERIFY2(match.captured(1).startsWith(logged), qPrintable(match.captured(1)));
    }
    if (newProgram == QLatin1String("exits 127"))
        QVERIFY2(elapsed < confirmSeconds * 1000 / 2, qPrintable(QString::number(elapsed)));
    if (newProgram == QLatin1String("silent")) {
        const qint64 pid = readFile(run.silentPid).trimmed().toLongLong();
        QVERIFY(pid > 0);
        QTRY_VERIFY(!processRuns(pid));
    }
    // Work folder, backup, confirmation, package and the script itself are gone either way.
    QVERIFY2(run.leftovers().isEmpty(), qPrintable(run.leftovers().join(QStringLiteral(", "))));
}

void TestUpdateInstaller::scriptWaitsForProgram()
{
    ScriptRun run;
    QVERIFY(run.prepare(packageRoot, QStringLiteral("confirms")));
    QProcess program;
    program.start(QStringLiteral("sleep"), {QStringLiteral("120")});
    QVERIFY(program.waitForStarted());

    QProcess sh;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), run.tmp);
    sh.setProcessEnvironment(env);
    sh.start(QStringLiteral("/bin/sh"), run.arguments(program.processId(), 0));
    QVERIFY(sh.waitForStarted());
    // While the program runs, its folder is left alone.
    QVERIFY(!sh.waitForFinished(1500));
    QCOMPARE(readFile(run.target + QStringLiteral("/data.bin")), QByteArray("old data.bin"));
    QVERIFY(!QFile::exists(run.marker));

    program.kill();
    QVERIFY(program.waitForFinished());
    QVERIFY(sh.waitForFinished(60000));
    QTRY_COMPARE(QString::fromUtf8(readFile(run.marker)), QStringLiteral("new ") + run.target + QLatin1Char('\n'));
    QCOMPARE(readFile(run.target + QStringLiteral("/data.bin")), QByteArray("new data.bin"));
    QVERIFY2(run.leftovers().isEmpty(), qPrintable(run.leftovers().join(QStringLiteral(", "))));
}

void TestUpdateInstaller::scriptLogPlanted_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("link") << "link";
    QTest::newRow("pipe") << "pipe";
}

void TestUpdateInstaller::scriptLogPlanted()
{
    // Whatever lies under the log's name is replaced, never opened: a pipe would hold the
    // installer up forever, a link would let it write elsewhere.
    QFETCH(QString, kind);
    ScriptRun run;
    QVERIFY(run.prepare(QStringLiteral("VelmorixStudio-0.4.0"), QStringLiteral("confirms")));
    const QString log = run.state + QStringLiteral("/update-error.log");
    const QString elsewhere = run.root.filePath(QStringLiteral("elsewhere.txt"));
    QVERIFY(writeFile(elsewhere, "not the log"));
    if (kind == QLatin1String("link"))
        QVERIFY(QFile::link(elsewhere, log));
    else
        QCOMPARE(::mkfifo(QFile::encodeName(log).constData(), 0600), 0);

    QString output;
    QVERIFY2(run.run(endedProcessId(), 0, &output), qPrintable(output));
    QTRY_COMPARE(QString::fromUtf8(readFile(run.marker)), QStringLiteral("old ") + run.target + QLatin1Char('\n'));
    const QFileInfo info(log);
    QVERIFY(info.isFile() && !info.isSymLink());
    QVERIFY2(run.log().contains(QStringLiteral("] no-executable\n")),
             qPrintable(run.log()));
    QCOMPARE(readFile(elsewhere), QByteArray("not the log"));
    QVERIFY2(run.leftovers().isEmpty(), qPrintable(run.leftovers().join(QStringLiteral(", "))));
}

void TestUpdateInstaller::realProgramConfirms()
{
#ifndef VELMORIX_PROGRAM_FILE
    QSKIP("the program is not built here");
#else
    // The updated version is this build of the program, in a home of its own.
    ScriptRun run;
    QVERIFY(run.prepare(packageRoot, QStringLiteral("real")));
    QProcessEnvironment env;
    QVERIFY(inHomeOfItsOwn(run.root.filePath(QStringLiteral("home")), &env));
    const auto stop = qScopeGuard([&] {
        const qint64 pid = readFile(run.silentPid).trimmed().toLongLong();
        if (processRuns(pid))
            ::kill(pid_t(pid), SIGTERM);
    });

    QString output;
    QVERIFY2(run.run(endedProcessId(), 600, &output, env), qPrintable(output));
    QVERIFY2(run.log().isEmpty(), qPrintable(run.log()));
    QCOMPARE(QString::fromUtf8(readFile(run.marker)), QStringLiteral("new ") + run.target + QLatin1Char('\n'));
    QVERIFY(processRuns(readFile(run.silentPid).trimmed().toLongLong()));
    QCOMPARE(readFile(run.target + QStringLiteral("/data.bin")), QByteArray("new data.bin"));
    // The running new version holds no installer's lock on its folder.
    QVERIFY(folderUnlocked(run.target));
    QVERIFY2(run.leftovers().isEmpty(), qPrintable(run.leftovers().join(QStringLiteral(", "))));
#endif
}

void TestUpdateInstaller::failureToldOnce()
{
    ScriptRun run;
    QVERIFY(run.prepare(QStringLiteral("VelmorixStudio-0.4.0"), QStringLiteral("confirms")));
    QString output;
    QVERIFY2(run.run(endedProcessId(), 0, &output), qPrintable(output));
    QTRY_VERIFY(QFile::exists(run.marker));
    QVERIFY(!run.log().isEmpty());

    QTemporaryDir config;
    const QString ini = config.filePath(QStringLiteral("velmorix-studio.ini"));
    QSettings(ini, QSettings::IniFormat).setValue(QStringLiteral("updates/checkOnStartup"), false);
    const QString told = QStringLiteral("上次更新失败：下载的更新包中没有所需的程序文件。");

    // Two starts of the program: its window holds the update page among others, and asks it to
    // check 250 ms after start-up.
    for (int start = 0; start < 2; ++start) {
        QWidget window;
        window.resize(1000, 700);
        auto *layout = new QVBoxLayout(&window);
        auto *page = new SoftwareUpdatePage(QUrl(QStringLiteral("https://updates.invalid/latest.json")), ini, &window,
                                            nullptr, run.state);
        layout->addWidget(page);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTimer::singleShot(250, page, [page] { page->checkOnStartup(); });
        auto *status = page->findChild<FluentQt::SettingCard *>(QStringLiteral("updateStatusCard"));
        QVERIFY(status);
        QTRY_VERIFY(status->content() != QStringLiteral("尚未检查"));

        const QList<FluentQt::InfoBar *> bars = window.findChildren<FluentQt::InfoBar *>();
        if (start == 0) {
            QCOMPARE(status->content(), told);
            QCOMPARE(bars.size(), 1);
            QCOMPARE(bars.first()->type(), FluentQt::InfoBarIcon::Error);
            QCOMPARE(bars.first()->content(), told);
            QVERIFY(bars.first()->isVisible());
            // Slid in, whole, on the window.
            QTRY_VERIFY(window.rect().contains(bars.first()->geometry()));
            WidgetPaintCheck::saveThemeSnapshots(&window, QStringLiteral("update-failure-told"));
        } else {
            QCOMPARE(status->content(), QStringLiteral("启动时检查已关闭"));
            QCOMPARE(bars.size(), 0);
        }
        QVERIFY(run.log().isEmpty());
    }
}

void TestUpdateInstaller::completedUpdateTold()
{
    // A start that completed an interrupted update tells so once, as no failure.
    QTemporaryDir state;
    QVERIFY(writeFile(state.filePath(QStringLiteral("update-error.log")), "[2024-05-01 10:00:00Z] finished\n"));
    QTemporaryDir config;
    const QString ini = config.filePath(QStringLiteral("velmorix-studio.ini"));
    QSettings(ini, QSettings::IniFormat).setValue(QStringLiteral("updates/checkOnStartup"), false);
    QWidget window;
    window.resize(1000, 700);
    auto *layout = new QVBoxLayout(&window);
    auto *page = new SoftwareUpdatePage(QUrl(QStringLiteral("https://updates.invalid/latest.json")), ini, &window,
                                        nullptr, state.path());
    layout->addWidget(page);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    page->checkOnStartup();
    const QString told = QStringLiteral("上次更新在替换文件时被中断，已在本次启动时完成，新版本已安装。");
    auto *status = page->findChild<FluentQt::SettingCard *>(QStringLiteral("updateStatusCard"));
    QVERIFY(status);
    QCOMPARE(status->content(), told);
    const QList<FluentQt::InfoBar *> bars = window.findChildren<FluentQt::InfoBar *>();
    QCOMPARE(bars.size(), 1);
    QCOMPARE(bars.first()->type(), FluentQt::InfoBarIcon::Success);
    QCOMPARE(bars.first()->content(), told);
    QVERIFY(!QFileInfo::exists(state.filePath(QStringLiteral("update-error.log"))));
}

void TestUpdateInstaller::secondInstallerRefuses()
{
    // The program is still running: the first installer waits for it, holding the folder.
    ScriptRun run;
    QVERIFY(run.prepare(packageRoot, QStringLiteral("confirms")));
    const QStringList before = tree(run.target);
    QProcess program;
    program.start(QStringLiteral("sleep"), {QStringLiteral("120")});
    QVERIFY(program.waitForStarted());
    const auto stopProgram = qScopeGuard([&] {
        program.kill();
        program.waitForFinished();
    });
    const QString secondScript = run.tmp + QStringLiteral("/VelmorixStudio-update-second.sh");
    QVERIFY(QFile::copy(run.script, secondScript));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), run.tmp);
    QProcess first;
    QProcess second;
    for (QProcess *sh : {&first, &second})
        sh->setProcessEnvironment(env);
    QStringList secondArguments = run.arguments(program.processId(), 0);
    secondArguments.first() = secondScript;
    first.start(QStringLiteral("/bin/sh"), run.arguments(program.processId(), 0));
    second.start(QStringLiteral("/bin/sh"), secondArguments);

    // Whichever took the lock goes on; the other ends at once and leaves everything as it was.
    QTRY_VERIFY2_WITH_TIMEOUT(first.state() == QProcess::NotRunning || second.state() == QProcess::NotRunning,
                              "both installers wait for the program", 30000);
    QProcess &refused = first.state() == QProcess::NotRunning ? first : second;
    QProcess &installer = &refused == &first ? second : first;
    QVERIFY2(refused.state() == QProcess::NotRunning, "both installers wait for the program");
    QCOMPARE(installer.state(), QProcess::Running);
    QCOMPARE(tree(run.target), before);
    QVERIFY(run.log().isEmpty());
    QVERIFY(QFile::exists(run.zip));

    // A start in the meantime leaves a running installer's folder alone.
    const QString planted = run.target + QStringLiteral("/.VelmorixStudio-update-0123456789abcdef0123456789abcdef");
    QVERIFY(writeFile(planted + QStringLiteral("/state"), "confirmed-swapping\n"));
    QCOMPARE(UpdateRecovery::run(run.target, run.state), UpdateRecovery::Result::InstallerRunning);
    QVERIFY(QFile::exists(planted + QStringLiteral("/state")));
    QVERIFY(QDir(planted).removeRecursively());

    program.kill();
    QVERIFY(program.waitForFinished());
    QVERIFY(installer.waitForFinished(120000));
    QTRY_COMPARE(QString::fromUtf8(readFile(run.marker)), QStringLiteral("new ") + run.target + QLatin1Char('\n'));
    QCOMPARE(under(tree(run.target), ScriptRun::packageEntries(), true), tree(run.staging));
    QVERIFY2(run.log().isEmpty(), qPrintable(run.log()));
    QVERIFY2(run.leftovers().isEmpty(), qPrintable(run.leftovers().join(QStringLiteral(", "))));
}

void TestUpdateInstaller::lockFails_data()
{
    QTest::addColumn<QString>("run"); // installer with the program gone or still quitting, or a recovery
    QTest::newRow("installer, the program already quit") << "quit";
    QTest::newRow("installer, the program still quitting") << "quitting";
    QTest::newRow("recovery") << "recovery";
    QTest::newRow("recovery, only a folder of the user's") << "no job";
}

void TestUpdateInstaller::lockFails()
{
#ifndef VELMORIX_FULLFS_PRELOAD
    QSKIP("the fault stand-in is not built here");
#else
    // Locking fails (a network mount without a lock manager), which is no other installer at
    // work: nothing in the program folder is touched, and the user is told why. The installer
    // starts the old version again once it has quit, as the program promised.
    QFETCH(QString, run);
    QTemporaryDir control;
    const QString counter = control.filePath(QStringLiteral("count"));
    const QProcessEnvironment env = injectedFaults({}, QString(), true, counter);

    if (run == QLatin1String("recovery") || run == QLatin1String("no job")) {
        Planted planted;
        QVERIFY(planted.prepare(QStringLiteral("half swapped"), "confirmed-swapping\n"));
        const bool job = run == QLatin1String("recovery");
        if (!job) {
            // No interrupted update at all: a start has nothing to tell, at every start.
            QVERIFY(QDir(planted.work).removeRecursively());
            QVERIFY(writeFile(planted.target + QStringLiteral("/.VelmorixStudio-update-notes/thesis.txt"), "mine"));
        }
        const QStringList before = listing(planted.target);
        for (int start = 0; start < (job ? 1 : 2); ++start) {
            {
                EnvironmentGuard preload("LD_PRELOAD");
                EnvironmentGuard flock("VELMORIX_FAIL_FLOCK");
                EnvironmentGuard count("VELMORIX_FAIL_COUNT");
                for (const QString &name : env.keys())
                    qputenv(name.toLatin1().constData(), QFile::encodeName(env.value(name)));
                QCOMPARE(UpdateRecovery::run(planted.target, planted.state),
                         job ? UpdateRecovery::Result::Failed : UpdateRecovery::Result::Done);
            }
            QCOMPARE(listing(planted.target), before);
            bool completed = false;
            QCOMPARE(takeUpdateFailure(planted.state, &completed),
                     job ? QStringLiteral("无法处理上次中断的更新（无法锁定程序目录），其工作目录保留在程序目录中，下次启动时将再次处理。")
                         : QString());
            QVERIFY(!completed);
        }
        if (job)
            QVERIFY(!readFile(counter).isEmpty());
        return;
    }

    ScriptRun scriptRun;
    QVERIFY(scriptRun.prepare(packageRoot, QStringLiteral("confirms")));
    const QStringList before = tree(scriptRun.target);
    if (run == QLatin1String("quit")) {
        QString output;
        QVERIFY2(scriptRun.run(endedProcessId(), 0, &output, env), qPrintable(output));
    } else {
        QProcess program;
        program.start(QStringLiteral("sleep"), {QStringLiteral("120")});
        QVERIFY(program.waitForStarted());
        StoppableRun installer(scriptRun);
        installer.start(program.processId(), 0, env);
        // The lock has failed; the installer waits for the program before it starts it again.
        QTRY_VERIFY_WITH_TIMEOUT(!readFile(counter).isEmpty(), 60000);
        QCOMPARE(installer.sh.state(), QProcess::Running);
        program.kill();
        QVERIFY(program.waitForFinished());
        QVERIFY(installer.sh.waitForFinished(120000));
    }
    QTRY_COMPARE(QString::fromUtf8(readFile(scriptRun.marker)), QStringLiteral("old ") + scriptRun.target + QLatin1Char('\n'));
    QCOMPARE(tree(scriptRun.target), before);
    static const QRegularExpression line(QStringLiteral("^\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\dZ\\] no-lock (.+)\\n$"));
    const QRegularExpressionMatch match = line.match(scriptRun.log());
    QVERIFY2(match.hasMatch() && match.captured(1).contains(QStringLiteral("No locks available")), qPrintable(scriptRun.log()));
    QCOMPARE(takeUpdateFailure(scriptRun.state), QStringLiteral("无法锁定程序目录：") + match.captured(1));
    QVERIFY2(scriptRun.leftovers().isEmpty(), qPrintable(scriptRun.leftovers().join(QStringLiteral(", "))));
#endif
}

QTEST_MAIN(TestUpdateInstaller)
#include "tst_updateinstaller.moc"
