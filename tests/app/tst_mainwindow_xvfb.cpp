#include "app/mainwindow.h"
#include "tests/app/ddlibrarytestsupport.h"
#include "fluentqt/window/fluenttitlebar.h"
#include "tests/app/mainwindowtestaccess.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <QtTest>

// The window on a real X server: it appears, shows the generic device page under its caption,
// and a screenshot of the screen is saved and is not blank.
class TestMainWindowXvfb : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void showsWindow();

private:
    QTemporaryDir m_home;
};

void TestMainWindowXvfb::initTestCase()
{
    QVERIFY(m_home.isValid());
    DdLibraryTest::isolate(m_home);
    DdLibraryTest::resetProgramFiles();
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
}

void TestMainWindowXvfb::showsWindow()
{
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w, VELMORIX_HANG_GUARD_MS));
    FluentQt::CaptionLabel *caption = MainWindowTestAccess::caption(w);
    QTRY_COMPARE(caption->text(), QStringLiteral("HART 通用设备"));
    QVERIFY(caption->isVisible());
    QVERIFY(w.titleBar()->rect().contains(caption->geometry()));

    // What the X server shows, not what the widgets would paint.
    QImage shot;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            shot = w.screen()->grabWindow(w.winId()).toImage();
            QSet<QRgb> colours;
            for (int y = 0; y < shot.height(); y += 7) {
                for (int x = 0; x < shot.width(); x += 7)
                    colours.insert(shot.pixel(x, y));
            }
            return shot.size() == w.size() && colours.size() > 20;
        }(),
        VELMORIX_HANG_GUARD_MS);

    QString folder = qEnvironmentVariable("VELMORIX_SNAPSHOT_DIR");
    if (folder.isEmpty())
        folder = qEnvironmentVariable("VELMORIX_TEST_BUILD_DIR");
    if (folder.isEmpty())
        folder = m_home.path();
    QVERIFY(QDir().mkpath(folder));
    const QString file = QDir(folder).filePath(QStringLiteral("mainwindow.png"));
    QVERIFY(shot.save(file));
    QCOMPARE(QImage(file).size(), w.size());
}

QTEST_MAIN(TestMainWindowXvfb)
#include "tst_mainwindow_xvfb.moc"
