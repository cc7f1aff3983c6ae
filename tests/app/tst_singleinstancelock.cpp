#include "app/singleinstancelock.h"
#include "tests/app/ddlibrarytestsupport.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

namespace {

// The other instance: this test program started again with this flag and a lock path. It says
// "held" or "refused" and keeps the lock until its standard input closes.
constexpr char holdFlag[] = "--hold-lock";

int holdLock(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    SingleInstanceLock lock(QString::fromLocal8Bit(argv[2]));
    const bool held = lock.acquire();
    std::fputs(held ? "held\n" : "refused\n", stdout);
    std::fflush(stdout);
    char buffer[64];
    while (std::fgets(buffer, sizeof buffer, stdin)) {
    }
    return held ? 0 : 1;
}

} // namespace

// One running program per user: a start while another instance holds the lock is refused, a
// lock left by an instance that died is taken over.
class TestSingleInstanceLock : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void refusedWhileOtherInstanceRuns();
    void staleLockOfDeadInstanceTakenOver();
    void releasedAtExit();
    void defaultPathBesideSettings();
    void tellsUserAlreadyRunning();

private:
    // Starts the other instance on path; its first answer line.
    QByteArray startOther(QProcess &other, const QString &path);

    QTemporaryDir m_home;
};

void TestSingleInstanceLock::initTestCase()
{
    QVERIFY(m_home.isValid());
    DdLibraryTest::isolate(m_home);
}

QByteArray TestSingleInstanceLock::startOther(QProcess &other, const QString &path)
{
    other.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    other.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(holdFlag), path});
    if (!other.waitForStarted(VELMORIX_HANG_GUARD_MS))
        return QByteArray();
    while (!other.canReadLine()) {
        if (!other.waitForReadyRead(VELMORIX_HANG_GUARD_MS))
            return QByteArray();
    }
    return other.readLine().trimmed();
}

void TestSingleInstanceLock::refusedWhileOtherInstanceRuns()
{
    const QString path = m_home.filePath(QStringLiteral("running/velmorix-studio.lock"));
    QProcess other;
    QCOMPARE(startOther(other, path), QByteArray("held"));

    SingleInstanceLock second(path);
    QVERIFY(!second.acquire());
    QVERIFY(!second.isHeld());
    QVERIFY(QFile::exists(path));

    // The running one keeps it against a third start as well.
    QProcess third;
    QCOMPARE(startOther(third, path), QByteArray("refused"));
    third.closeWriteChannel();
    QVERIFY(third.waitForFinished(VELMORIX_HANG_GUARD_MS));

    other.closeWriteChannel();
    QVERIFY(other.waitForFinished(VELMORIX_HANG_GUARD_MS));
    QCOMPARE(other.exitCode(), 0);
}

void TestSingleInstanceLock::staleLockOfDeadInstanceTakenOver()
{
    const QString path = m_home.filePath(QStringLiteral("crashed/velmorix-studio.lock"));
    QProcess other;
    QCOMPARE(startOther(other, path), QByteArray("held"));
    const qint64 deadPid = other.processId();
    // A crash: the process ends without releasing anything, its lock file stays.
    other.kill();
    QVERIFY(other.waitForFinished(VELMORIX_HANG_GUARD_MS));
    QVERIFY(QFile::exists(path));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readLine().trimmed().toLongLong(), deadPid);
    }

    SingleInstanceLock next(path);
    QVERIFY(next.acquire());
    QVERIFY(next.isHeld());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readLine().trimmed().toLongLong(), QCoreApplication::applicationPid());
}

void TestSingleInstanceLock::releasedAtExit()
{
    const QString path = m_home.filePath(QStringLiteral("closed/velmorix-studio.lock"));
    QProcess other;
    QCOMPARE(startOther(other, path), QByteArray("held"));
    other.closeWriteChannel();
    QVERIFY(other.waitForFinished(VELMORIX_HANG_GUARD_MS));
    QVERIFY(!QFile::exists(path));

    SingleInstanceLock next(path);
    QVERIFY(next.acquire());
    QVERIFY(next.acquire()); // asking again while held changes nothing
}

void TestSingleInstanceLock::defaultPathBesideSettings()
{
    const SingleInstanceLock lock;
    QCOMPARE(lock.lockFilePath(), QFileInfo(settingsFilePath()).dir().filePath(QStringLiteral("velmorix-studio.lock")));
    QCOMPARE(SingleInstanceLock::defaultLockFilePath(), lock.lockFilePath());
}

void TestSingleInstanceLock::tellsUserAlreadyRunning()
{
    QString title;
    QString text;
    QString button;
    DdLibraryTest::answerDialog<QMessageBox>([&](QMessageBox *box) {
        title = box->windowTitle();
        text = box->text();
        QAbstractButton *ok = box->buttons().value(0);
        button = ok ? ok->text() : QString();
        if (ok)
            ok->click();
    });
    SingleInstanceLock::showAlreadyRunning();
    QCOMPARE(title, QStringLiteral("Velmorix Studio 已在运行"));
    QCOMPARE(text, QStringLiteral("程序已在运行，请切换到已打开的窗口。"));
    QCOMPARE(button, QStringLiteral("确定"));
}

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], holdFlag) == 0)
        return holdLock(argc, argv);
    QApplication app(argc, argv);
    TestSingleInstanceLock test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_singleinstancelock.moc"
