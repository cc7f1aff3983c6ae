/*
 * Tests the main window from a fresh start: its title, sizes and icon, the centred caption that
 * names each page, the home page's shortcut to device management, the Chinese texts of the file
 * dialog that adds a package, and the room given to the empty library's hint. Each test builds its
 * own MainWindow. The Fixture base isolates the home once, and init resets the program files so
 * every test starts with an empty library. Windows are shown only where geometry, clicks or
 * dialogs need them.
 */
#include "app/ddpackagefiles.h"
#include "app/lazyddworkspacepage.h"
#include "app/mainwindow.h"
#include "app/programicon.h"
#include "app/renamedevicedialog.h"
#include "app/settingsfile.h"
#include "dd/ddcatalog.h"
#include "dd/ddlibrarymetadata.h"
#include "fluentqt/widgets/lineedit.h"
#include "fluentqt/widgets/messagebox.h"
#include "fluentqt/widgets/strongbodylabel.h"
#include "fluentqt/widgets/subtitlelabel.h"
#include "fluentqt/window/fluenttitlebar.h"
#include "fluentqt/window/navigationinterface.h"
#include "fluentqt/window/navigationpanel.h"
#include "fluentqt/window/navigationtreewidget.h"
#include "fluentqt/window/titlebartoolbutton.h"
#include "hart/dd/dddeviceidentitytext.h"
#include "pages/homepage.h"
#include "tests/app/ddlibrarytestsupport.h"
#include "tests/app/mainwindowtestaccess.h"

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

using Access = MainWindowTestAccess;

// The main window with its pages, route keys and the centred caption that names the current page.
class TestMainWindow : public QObject, private DdLibraryTest::Fixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void startsOnHome();
    void pageCaptions_data();
    void pageCaptions();
    void captionStaysCentred();
    void homeOpensManagement();
    void packageDialogSpeaksChinese();
    void emptyLibraryHintShowsItsLines_data();
    void emptyLibraryHintShowsItsLines();
};

// Fails the whole run if the home cannot be isolated, before any window is built.
void TestMainWindow::initTestCase()
{
    QVERIFY(isolateHome());
}

// Runs before each test function and each data row, so no library carries over from one test to
// the next. The empty-library status that startsOnHome and packageDialogSpeaksChinese compare
// depends on this.
void TestMainWindow::init()
{
    DdLibraryTest::resetProgramFiles();
}

void TestMainWindow::startsOnHome()
{
    MainWindow w;
    QCOMPARE(w.windowTitle(), QStringLiteral("Velmorix Studio 0.3.6"));
    // The window never shrinks below 1120x740 and starts at 1320x880 without any resize.
    QCOMPARE(w.minimumSize(), QSize(1120, 740));
    QCOMPARE(w.size(), QSize(1320, 880));
    // The logo's nine icon sizes and the large PNG; once it is the application's icon, the
    // window shares it rather than decoding the files again.
    QList<int> sides;
    // Sorted because availableSizes gives no fixed order. Ten widths are expected: nine icon sizes
    // plus 1024.
    for (const QSize &size : w.windowIcon().availableSizes())
        sides.append(size.width());
    std::sort(sides.begin(), sides.end());
    QCOMPARE(sides, (QList<int>{16, 24, 32, 48, 64, 96, 128, 192, 256, 1024}));
    // Once programIcon() is the application icon, a new window's icon has the same cacheKey, the
    // same icon data. Clearing the application icon afterwards keeps this out of later tests.
    QApplication::setWindowIcon(programIcon());
    MainWindow second;
    QCOMPARE(second.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    QApplication::setWindowIcon(QIcon());
    QCOMPARE(currentRoute(w), QStringLiteral("home"));
    QVERIFY(qobject_cast<HomePage *>(w.currentInterface()));
    QCOMPARE(Access::caption(w)->objectName(), QStringLiteral("centerTitleLabel"));
    QCOMPARE(Access::caption(w)->text(), QStringLiteral("HART 通用设备"));
    // Mouse events pass through the caption to the title bar beneath it.
    QVERIFY(Access::caption(w)->testAttribute(Qt::WA_TransparentForMouseEvents));
    // isHidden rather than isVisible, because this window is never shown and isVisible would be
    // false for every child.
    QVERIFY(!Access::emptyState(w)->isHidden());
    QCOMPARE(Access::status(w), QStringLiteral("尚未添加 DD 设备。"));
    QVERIFY(Access::library(w).isEmpty());
}

void TestMainWindow::pageCaptions_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("caption");
    QTest::newRow("settings") << "instrument-settings" << "仪表设置与校正";
    QTest::newRow("management") << "dd-root" << "DD 设备管理";
    QTest::newRow("update") << "software-update" << "软件更新";
    // A new window already starts on home, so this row first leaves it; otherwise switchTo would
    // only confirm the starting caption.
    QTest::newRow("home again") << "home" << "HART 通用设备";
}

void TestMainWindow::pageCaptions()
{
    QFETCH(QString, route);
    QFETCH(QString, caption);
    MainWindow w;
    if (route == QLatin1String("home"))
        QVERIFY(w.switchTo(QStringLiteral("dd-root")));
    QVERIFY(w.switchTo(route));
    QCOMPARE(currentRoute(w), route);
    QCOMPARE(Access::caption(w)->text(), caption);
}

void TestMainWindow::captionStaysCentred()
{
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    for (const QSize &size : {QSize(1320, 880), QSize(1500, 900), QSize(1120, 740)}) {
        w.resize(size);
        QWidget *bar = w.titleBar();
        FluentQt::CaptionLabel *caption = Access::caption(w);
        // The caption's left edge is half the room the bar leaves beside it, clamped at 0; in a
        // 1320-wide bar, a 200-wide caption sits at 560. x is waited for because the layout
        // follows the resize later, and y is checked once x agrees.
        QTRY_COMPARE(caption->x(), qMax(0, (bar->width() - caption->width()) / 2));
        QCOMPARE(caption->y(), qMax(0, (bar->height() - caption->height()) / 2));
    }
    // A caption wider than the room between the program's title and the window buttons stays
    // centred between them, elided.
    w.switchTo(QStringLiteral("dd-root"));
    // A 400-character title is too wide for the caption at any size. refreshCenterTitle picks it
    // up without a page switch.
    w.currentInterface()->setWindowTitle(QString(400, QLatin1Char('W')));
    w.refreshCenterTitle();
    FluentQt::CaptionLabel *caption = Access::caption(w);
    FluentQt::FluentTitleBar *bar = w.titleBar();
    // Still centred on the whole bar, with no clamp, yet the elision keeps it strictly between the
    // program's title and the minimize button. The tool tip holds all 400 characters.
    QCOMPARE(caption->x(), (bar->width() - caption->width()) / 2);
    QVERIFY(caption->isElided());
    QCOMPARE(caption->toolTip(), QString(400, QLatin1Char('W')));
    QVERIFY(caption->geometry().left() > bar->titleLabel()->geometry().right());
    QVERIFY(caption->geometry().right() < bar->minimizeButton()->geometry().left());
}

void TestMainWindow::homeOpensManagement()
{
    MainWindow w;
    auto *home = qobject_cast<HomePage *>(w.currentInterface());
    QVERIFY(home);
    QAbstractButton *button = nullptr;
    const QList<QAbstractButton *> buttons = home->findChildren<QAbstractButton *>();
    // Found by its tool tip. If several buttons match, the last one is clicked.
    for (QAbstractButton *candidate : buttons) {
        if (candidate->toolTip() == QStringLiteral("打开 DD 设备管理页"))
            button = candidate;
    }
    QVERIFY(button);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(currentRoute(w), QStringLiteral("dd-root"));
    QCOMPARE(Access::caption(w)->text(), QStringLiteral("DD 设备管理"));
}

void TestMainWindow::packageDialogSpeaksChinese()
{
    MainWindow w;
    QVERIFY(w.switchTo(QStringLiteral("dd-root")));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QString caption;
    QStringList filters;
    // The type column names a folder and a zip in Chinese (Qt's own names are English there).
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("lib")));
    QFile zip(folder.filePath(QStringLiteral("dd.zip")));
    QVERIFY(zip.open(QIODevice::WriteOnly));
    zip.close();
    QStringList types;
    // If the types never appear, the dialog is still rejected after twice the hang guard, so the
    // test fails on the comparisons instead of hanging.
    QDeadlineTimer hangGuard(2 * VELMORIX_HANG_GUARD_MS);
    QTimer watch;
    // The dialog is modal, so the click below returns only after it closes, and this 10 ms timer
    // fires inside the dialog's event loop. Each tick records the title and filters, moves the
    // dialog to the temporary folder, and reads column 2, the type, of both entries from its
    // QFileSystemModel. Until both types are non-empty it waits for the next tick, then rejects
    // the dialog.
    connect(&watch, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        caption = dialog->windowTitle();
        filters = dialog->nameFilters();
        if (QDir(dialog->directory()) != QDir(folder.path()))
            dialog->setDirectory(folder.path());
        auto *model = dialog->findChild<QFileSystemModel *>();
        types.clear();
        for (const QString &name : {QStringLiteral("lib"), QStringLiteral("dd.zip")})
            types << (model ? model->index(folder.filePath(name), 2).data().toString() : QString());
        if (!types.contains(QString()) || hangGuard.hasExpired())
            dialog->reject();
    });
    watch.start(10);
    QTest::mouseClick(Access::addButton(w), Qt::LeftButton);
    watch.stop();
    QCOMPARE(caption, QStringLiteral("添加 DD 压缩包"));
    QCOMPARE(filters, QStringList({QStringLiteral("DD 压缩包 (*.zip)"), QStringLiteral("所有文件 (*)")}));
    QCOMPARE(types, QStringList({QStringLiteral("文件夹"), QStringLiteral("zip 文件")}));
    // Cancelled: nothing was imported.
    QCOMPARE(Access::status(w), QStringLiteral("尚未添加 DD 设备。"));
}

void TestMainWindow::emptyLibraryHintShowsItsLines_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("smallest window") << QSize(1120, 740);
    QTest::newRow("first size") << QSize(1320, 880);
}

// The hint under "暂无 DD 设备" gets the height of every line its text wraps into.
void TestMainWindow::emptyLibraryHintShowsItsLines()
{
    QFETCH(QSize, size);
    MainWindow w;
    QVERIFY(w.switchTo(QStringLiteral("dd-root")));
    w.resize(size);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QLabel *hint = nullptr;
    for (QLabel *label : Access::emptyState(w)->findChildren<QLabel *>()) {
        if (label->text().startsWith(QStringLiteral("点击“添加 DD 压缩包”")))
            hint = label;
    }
    QVERIFY(hint);
    QTRY_VERIFY(hint->isVisible() && hint->width() > 0);
    const QRect room = hint->contentsRect();
    // The label's content width and a height of 10000, which never limits, give the size the
    // word-wrapped text needs. It must fit the contents rectangle both ways, or the last lines are
    // cut off.
    const QRect needed = hint->fontMetrics().boundingRect(QRect(0, 0, room.width(), 10000),
                                                          Qt::TextWordWrap | int(hint->alignment()), hint->text());
    QVERIFY2(needed.height() <= room.height() && needed.width() <= room.width(),
             qPrintable(QStringLiteral("%1x%2 for %3x%4").arg(room.width()).arg(room.height())
                            .arg(needed.width()).arg(needed.height())));
    // Inside the card, whose border stays below it.
    QVERIFY(hint->geometry().bottom() < Access::emptyState(w)->height());
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
