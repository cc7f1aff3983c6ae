#include "app/lazyddworkspacepage.h"
#include "fluentqt/widgets/bodylabel.h"
#include "fluentqt/widgets/indeterminateprogressring.h"
#include "fluentqt/widgets/pushbutton.h"
#include "fluentqt/widgets/subtitlelabel.h"
#include "pages/homepage.h"
#include "tests/app/ddlibrarytestsupport.h"
#include "workspace/dddevicepage.h"

#include <QAbstractButton>
#include <QLayout>
#include <QStackedWidget>
#include <QtTest>

// The device page that parses its DD package only when first shown, with its failure and retry.
class TestLazyDdWorkspacePage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void waitsUntilShown();
    void buildsOnceOnShow();
    void failureThenRetry();
    void showAgainRetries();
    void renameKeepsState();

private:
    struct Calls
    {
        int management = 0;
        QStringList summaries;
        QStringList failures;
    };
    LazyDdWorkspacePage *makePage(const QString &path, QWidget *parent, Calls *calls, HomePage *home = nullptr);
    static QString title(LazyDdWorkspacePage *page) { return page->findChild<FluentQt::SubtitleLabel *>()->text(); }
    static QString message(LazyDdWorkspacePage *page) { return page->findChild<FluentQt::BodyLabel *>()->text(); }
    static FluentQt::PushButton *retry(LazyDdWorkspacePage *page) { return page->findChild<FluentQt::PushButton *>(); }

    QTemporaryDir m_home;
    QTemporaryDir m_work;
    QString m_package;
};

void TestLazyDdWorkspacePage::initTestCase()
{
    QVERIFY(m_home.isValid() && m_work.isValid());
    DdLibraryTest::isolate(m_home);
    m_package = DdLibraryTest::makePackage(m_work.path(), QStringLiteral("device.zip"));
    QVERIFY(!m_package.isEmpty());
}

LazyDdWorkspacePage *TestLazyDdWorkspacePage::makePage(const QString &path, QWidget *parent, Calls *calls,
                                                       HomePage *home)
{
    return new LazyDdWorkspacePage(
        path, home, QStringLiteral("压力变送器"), [calls] { ++calls->management; },
        [calls](const QString &summary) { calls->summaries.append(summary); },
        [calls](const QString &error) { calls->failures.append(error); }, parent);
}

void TestLazyDdWorkspacePage::waitsUntilShown()
{
    Calls calls;
    QWidget host;
    LazyDdWorkspacePage *page = makePage(m_package, &host, &calls);
    QCoreApplication::processEvents();
    QCOMPARE(page->windowTitle(), QStringLiteral("压力变送器"));
    QCOMPARE(page->property("ddWorkspaceLoaded").toBool(), false);
    QCOMPARE(title(page), QStringLiteral("准备加载 压力变送器"));
    QCOMPARE(message(page), QStringLiteral("进入工作区后才解析完整 DD 包。"));
    QVERIFY(retry(page)->isHidden());
    QVERIFY(!page->findChild<DdDevicePage *>());
    QVERIFY(calls.summaries.isEmpty() && calls.failures.isEmpty());
}

void TestLazyDdWorkspacePage::buildsOnceOnShow()
{
    Calls calls;
    QStackedWidget stack;
    HomePage home;
    stack.addWidget(new QWidget);
    LazyDdWorkspacePage *page = makePage(m_package, &stack, &calls, &home);
    stack.addWidget(page);
    stack.show();
    QVERIFY(QTest::qWaitForWindowExposed(&stack));

    stack.setCurrentWidget(page);
    // Loading texts first; the build waits for the event loop.
    QCOMPARE(title(page), QStringLiteral("正在加载 压力变送器"));
    QCOMPARE(message(page), QStringLiteral("正在解析 DD 文件、命令、菜单与 METHOD…"));
    QVERIFY(page->findChild<FluentQt::IndeterminateProgressRing *>()->isVisibleTo(page));
    // Showing again while the build is pending schedules no second build.
    stack.setCurrentIndex(0);
    stack.setCurrentWidget(page);
    page->ensureWorkspaceLoaded();

    QTRY_VERIFY(page->property("ddWorkspaceLoaded").toBool());
    QCOMPARE(page->findChildren<DdDevicePage *>().size(), 1);
    DdDevicePage *workspace = page->workspaceWidget();
    QVERIFY(workspace->loadError().isEmpty());
    QCOMPARE(workspace->windowTitle(), QStringLiteral("压力变送器"));
    QCOMPARE(calls.summaries, QStringList{workspace->identitySummary()});
    QVERIFY(calls.failures.isEmpty());
    QVERIFY(page->findChild<FluentQt::SubtitleLabel *>()->parentWidget()->isHidden());
    QCOMPARE(page->layout()->contentsMargins(), QMargins());
    QTRY_COMPARE(workspace->geometry(), page->rect());

    // Built is final.
    stack.setCurrentIndex(0);
    stack.setCurrentWidget(page);
    QCoreApplication::processEvents();
    QCOMPARE(page->findChildren<DdDevicePage *>().size(), 1);
    QCOMPARE(calls.summaries.size(), 1);

    // The workspace's own request for the management page reaches the callback.
    QAbstractButton *back = nullptr;
    for (QAbstractButton *button : workspace->findChildren<QAbstractButton *>()) {
        if (button->accessibleName() == QStringLiteral("返回 DD 设备管理页"))
            back = button;
    }
    QVERIFY(back);
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(calls.management, 1);
}

void TestLazyDdWorkspacePage::failureThenRetry()
{
    const QString broken = m_work.filePath(QStringLiteral("broken/device.zip"));
    QVERIFY(DdTestFiles::writeBytes(broken, "not a zip archive"));
    Calls calls;
    LazyDdWorkspacePage *page = makePage(broken, nullptr, &calls);
    std::unique_ptr<LazyDdWorkspacePage> owner(page);
    page->show();
    QTRY_COMPARE(calls.failures.size(), 1);
    QVERIFY(!calls.failures.first().isEmpty());
    QCOMPARE(title(page), QStringLiteral("DD 工作区加载失败"));
    QCOMPARE(message(page), calls.failures.first());
    QVERIFY(!retry(page)->isHidden());
    QCOMPARE(retry(page)->text(), QStringLiteral("重试加载"));
    QVERIFY(page->findChild<FluentQt::IndeterminateProgressRing *>()->isHidden());
    QVERIFY(!page->findChild<DdDevicePage *>());
    QCOMPARE(page->property("ddWorkspaceLoaded").toBool(), false);

    // The package is mended; the retry button builds it.
    QVERIFY(QFile::remove(broken));
    QVERIFY(QFile::copy(m_package, broken));
    QTest::mouseClick(retry(page), Qt::LeftButton);
    QVERIFY(retry(page)->isHidden());
    QTRY_VERIFY(page->property("ddWorkspaceLoaded").toBool());
    QCOMPARE(calls.failures.size(), 1);
    QCOMPARE(calls.summaries.size(), 1);
}

void TestLazyDdWorkspacePage::showAgainRetries()
{
    Calls calls;
    QStackedWidget stack;
    stack.addWidget(new QWidget);
    LazyDdWorkspacePage *page = makePage(m_work.filePath(QStringLiteral("absent.zip")), &stack, &calls);
    stack.addWidget(page);
    stack.show();
    QVERIFY(QTest::qWaitForWindowExposed(&stack));
    stack.setCurrentWidget(page);
    QTRY_COMPARE(calls.failures.size(), 1);
    stack.setCurrentIndex(0);
    stack.setCurrentWidget(page);
    QTRY_COMPARE(calls.failures.size(), 2);
}

void TestLazyDdWorkspacePage::renameKeepsState()
{
    Calls calls;
    LazyDdWorkspacePage *page = makePage(m_work.filePath(QStringLiteral("absent.zip")), nullptr, &calls);
    std::unique_ptr<LazyDdWorkspacePage> owner(page);
    page->show();
    QTRY_COMPARE(calls.failures.size(), 1);
    page->setDisplayName(QStringLiteral("新名称"));
    QCOMPARE(page->windowTitle(), QStringLiteral("新名称"));
    QCOMPARE(title(page), QStringLiteral("准备加载 新名称"));
    QCOMPARE(message(page), calls.failures.first());

    // After a build the name goes to the workspace.
    Calls built;
    LazyDdWorkspacePage *good = makePage(m_package, nullptr, &built);
    std::unique_ptr<LazyDdWorkspacePage> goodOwner(good);
    good->show();
    QTRY_VERIFY(good->property("ddWorkspaceLoaded").toBool());
    good->setDisplayName(QStringLiteral("二号"));
    QCOMPARE(good->windowTitle(), QStringLiteral("二号"));
    QCOMPARE(good->workspaceWidget()->windowTitle(), QStringLiteral("二号"));
}

QTEST_MAIN(TestLazyDdWorkspacePage)
#include "tst_lazyddworkspacepage.moc"
