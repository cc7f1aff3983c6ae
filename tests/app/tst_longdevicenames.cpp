// A device name of any length keeps the window whole: the library card, the navigation entry, the
// workspace header and the title bar's title elide it, with the whole name in their tool tips and
// accessible names, while the stored name stays whole.
#include "app/renamedevicedialog.h"
#include "dd/ddlibrarymetadata.h"
#include "fluentqt/widgets/lineedit.h"
#include "fluentqt/widgets/strongbodylabel.h"
#include "fluentqt/widgets/titlelabel.h"
#include "fluentqt/window/fluenttitlebar.h"
#include "fluentqt/window/navigationinterface.h"
#include "fluentqt/window/navigationpanel.h"
#include "fluentqt/window/navigationtreewidget.h"
#include "fluentqt/window/popupanistackedwidget.h"
#include "fluentqt/window/titlebartoolbutton.h"
#include "tests/app/ddlibrarytestsupport.h"
#include "tests/app/mainwindowtestaccess.h"
#include "tests/fluentqt/widgetpaintcheck.h"

#include <QAbstractAnimation>
#include <QAccessible>
#include <QPropertyAnimation>
#include <QPushButton>

using Access = MainWindowTestAccess;
using namespace DdLibraryTest;

namespace {

// Reads the name the way assistive technology gets it, through Qt's accessibility interface rather
// than the widget's accessibleName property. It yields an empty string when Qt has no interface
// for the widget, which then fails any comparison with a non-empty name.
QString accessibleName(QWidget *widget)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

// The widget's rectangle in the window's coordinates.
QRect inWindow(QWidget *widget)
{
    // Only the top-left corner is mapped, and the widget's own size is kept. For example, a 200x30
    // widget whose corner sits at 40,100 in the window gives QRect(40, 100, 200, 30), whose
    // right() is 239; the checks compare that value against page and window edges.
    return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
}

// The page stack's slide has come to rest.
bool resting(QWidget *page)
{
    // A page whose parent is not the animated stack never counts as resting, so the waits below
    // time out instead of measuring it. A stack that has no animation yet counts as resting.
    auto *stack = qobject_cast<FluentQt::PopUpAniStackedWidget *>(page->parentWidget());
    return stack && (!stack->currentAni() || stack->currentAni()->state() != QAbstractAnimation::Running);
}

} // namespace

// Imports one package, renames its device to each row's long name through the rename dialog, then
// checks the management page and navigation entry, and afterwards the workspace header and title
// bar, first at 1320x880 and then at the window's minimum size. m_home and isolateHome come from
// the private Fixture base.
class TestLongDeviceNames : public QObject, private Fixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void longNameKeepsWindowWhole_data();
    void longNameKeepsWindowWhole();

private:
    // Everything a user reaches of the device with the window at its present size.
    void checkManagementPage(MainWindow &w, const QString &id, const QString &name);
    void checkTitleBar(MainWindow &w, const QString &name);
};

// Runs once. The legacy settings path is placed inside m_home, so it depends on isolateHome having
// succeeded first.
void TestLongDeviceNames::initTestCase()
{
    QVERIFY(isolateHome());
    Access::setLegacySettingsPath(m_home.filePath(QStringLiteral("program/velmorix-studio.ini")));
}

// Runs before each data row, so a row's library holds only the package that row imports; the
// saved.size() check at the end relies on this.
void TestLongDeviceNames::init()
{
    resetProgramFiles();
}

// Each name is far too long for the card title, the navigation entry and the workspace header, so
// all three must elide whatever the window size.
void TestLongDeviceNames::longNameKeepsWindowWhole_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("zipName");
    QTest::newRow("80 Chinese characters") << QString(80, QChar(0x538b)) << "long.zip";
    QTest::newRow("150 Chinese characters") << QStringLiteral("现场压力变送器").repeated(21).left(150) << "long.zip";
    // The card also names the package's file.
    const QString latin = QStringLiteral("PressureTransmitterLine").repeated(6).left(120);
    // The Latin name is 23 characters repeated six times (138), cut to 120. Its zip name is 124
    // characters, over the 40 past which the card's package line must show an ellipsis, while the
    // 8-character long.zip of the other rows must show whole.
    QTest::newRow("120 Latin characters, the zip's name") << latin << latin + QStringLiteral(".zip");
}

void TestLongDeviceNames::checkManagementPage(MainWindow &w, const QString &id, const QString &name)
{
    w.switchTo(QStringLiteral("dd-root"));
    // The page slides in; measured where it comes to rest.
    QWidget *page = w.navigationInterface()->widget(QStringLiteral("dd-root"));
    QVERIFY(page);
    // QTRY_VERIFY polls until the slide stops. Measured mid-slide, the card could sit partly
    // outside the window.
    QTRY_VERIFY(resting(page));
    auto *card = Access::cardContainer(w)->findChild<FluentQt::CardWidget *>(QStringLiteral("dd-card-") + id);
    QVERIFY(card);
    QTRY_VERIFY(card->isVisible());
    // The card container's parent is taken as the visible page area. The card must end at or
    // before that area's right edge, so a long title cannot widen the card past it.
    const QRect viewport = inWindow(Access::cardContainer(w)->parentWidget());
    QVERIFY2(w.rect().contains(viewport),
             qPrintable(QStringLiteral("page %1,%2 %3x%4 in a window of %5x%6")
                            .arg(viewport.x())
                            .arg(viewport.y())
                            .arg(viewport.width())
                            .arg(viewport.height())
                            .arg(w.width())
                            .arg(w.height())));
    QVERIFY2(inWindow(card).right() <= viewport.right(),
             qPrintable(QStringLiteral("card ends at %1, its page at %2").arg(inWindow(card).right()).arg(viewport.right())));
    // The rename, delete and open-workspace buttons are looked up by accessible name. Each must be
    // visible and lie wholly inside the window. If two buttons share a name, the last one found is
    // checked.
    for (const QString &button : {QStringLiteral("重命名设备"), QStringLiteral("删除设备"), QStringLiteral("进入独立设备工作区")}) {
        QAbstractButton *found = nullptr;
        for (QAbstractButton *candidate : card->findChildren<QAbstractButton *>()) {
            if (candidate->accessibleName() == button)
                found = candidate;
        }
        QVERIFY2(found, qPrintable(button));
        QVERIFY2(found->isVisible() && w.rect().contains(inWindow(found)), qPrintable(button));
    }

    auto *title = card->findChild<FluentQt::StrongBodyLabel *>(QStringLiteral("dd-title-") + id);
    QVERIFY(title);
    // text() keeps the whole name, while displayedText() is the shortened form ending in U+2026,
    // the horizontal ellipsis. The title must still fit inside the card, and its tool tip and
    // accessible name carry the whole name.
    QCOMPARE(title->text(), name);
    QVERIFY(title->isElided());
    QVERIFY(title->displayedText().endsWith(QChar(0x2026)));
    QVERIFY(card->rect().contains(QRect(title->mapTo(card, QPoint(0, 0)), title->size())));
    QCOMPARE(title->toolTip(), name);
    QCOMPARE(accessibleName(title), name);

    // The navigation as the user opens it; compacted it shows icons only.
    FluentQt::NavigationPanel *panel = w.navigationInterface()->panel();
    // The panel is expanded, as a user opens it, because only then does the entry show text. The
    // entry's own compact state is waited out separately.
    panel->expand(false);
    FluentQt::NavigationTreeWidget *entry = panel->treeWidget(QStringLiteral("dd-") + id);
    QVERIFY(entry);
    QTRY_VERIFY(!entry->isCompacted());
    QCOMPARE(entry->text(), name);
    QVERIFY(entry->displayedText().endsWith(QChar(0x2026)));
    // Measured in the entry's own font, the elided text must be narrower than the entry, so it
    // does not paint past it.
    QVERIFY(entry->fontMetrics().horizontalAdvance(entry->displayedText()) < entry->width());
    QCOMPARE(entry->toolTip(), name);
    QCOMPARE(accessibleName(entry), name);
    // Collapsed again so that the next window size starts from the same navigation state.
    panel->collapse(false);
}

void TestLongDeviceNames::checkTitleBar(MainWindow &w, const QString &name)
{
    FluentQt::FluentTitleBar *bar = w.titleBar();
    FluentQt::CaptionLabel *title = Access::caption(w);
    QCOMPARE(title->text(), name);
    QVERIFY(title->isVisible());
    // Elided where the room between the program's title and the buttons is too small.
    if (title->fontMetrics().horizontalAdvance(name) > title->width()) {
        QVERIFY(title->isElided());
        QVERIFY(title->displayedText().endsWith(QChar(0x2026)));
        QCOMPARE(title->toolTip(), name);
    } else {
        QCOMPARE(title->displayedText(), name);
    }
    QCOMPARE(accessibleName(title), name);
    const QRect shown = title->geometry();
    // The caption's rectangle must not overlap the bar's icon, the program's title label or any of
    // the three window buttons, comparing geometry() of each.
    for (QWidget *kept : {static_cast<QWidget *>(bar->iconLabel()), static_cast<QWidget *>(bar->titleLabel()),
                          static_cast<QWidget *>(bar->minimizeButton()), static_cast<QWidget *>(bar->maximizeButton()),
                          static_cast<QWidget *>(bar->closeButton())}) {
        QVERIFY2(!shown.intersects(kept->geometry()),
                 qPrintable(QStringLiteral("title %1..%2 over %3 at %4..%5")
                                .arg(shown.left())
                                .arg(shown.right())
                                .arg(kept->objectName())
                                .arg(kept->geometry().left())
                                .arg(kept->geometry().right())));
    }
}

void TestLongDeviceNames::longNameKeepsWindowWhole()
{
    QFETCH(QString, name);
    QFETCH(QString, zipName);
    // The id that ddPackageIdOfFile derives from the zip names the card, its title and details
    // labels, and the route of the device's entry and workspace page.
    const QString zip = package(zipName);
    const QString id = ddPackageIdOfFile(zip, nullptr);
    const QString route = QStringLiteral("dd-") + id;

    MainWindow w;
    w.resize(1320, 880);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QVERIFY(importPackage(w, zip));

    // Renamed as the user does it, from the card's dialog.
    answerDialog<RenameDeviceDialog>([name](RenameDeviceDialog *dialog) {
        dialog->nameEdit->setText(name);
        QTest::mouseClick(dialog->yesButton(), Qt::LeftButton);
    });
    w.renameDedicatedDevice(id);
    // A failure raised while the dialog was answered does not return from this function, so the
    // test stops here rather than checking an unrenamed device.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(Access::library(w).first().displayName, name);
    // The card names the package's file: a long name by its start and end, whole in the tool tip.
    auto *details = Access::cardContainer(w)->findChild<FluentQt::CaptionLabel *>(QStringLiteral("dd-details-") + id);
    QVERIFY(details);
    const QString packageLine = details->text().section(QLatin1Char('\n'), -1);
    QVERIFY2(packageLine.endsWith(QStringLiteral(".zip")), qPrintable(packageLine));
    // The package line carries an ellipsis exactly when the zip's name is over 40 characters, so
    // it is true only for the 124-character Latin row.
    QCOMPARE(packageLine.contains(QChar(0x2026)), zipName.size() > 40);
    QVERIFY(details->toolTip().endsWith(zipName));

    // QTRY_COMPARE waits because the window system may apply the resize later. A failure inside
    // checkManagementPage returns only from that helper, hence the check after it.
    for (const QSize size : {QSize(1320, 880), w.minimumSize()}) {
        w.resize(size);
        QTRY_COMPARE(w.size(), size);
        checkManagementPage(w, id, name);
        if (QTest::currentTestFailed())
            return;
        // One picture per row and width, named for example "long-name-80 Chinese characters-1320".
        WidgetPaintCheck::saveSnapshot(&w, QStringLiteral("long-name-%1-%2").arg(QTest::currentDataTag()).arg(size.width()));
    }

    // The workspace: its header and the title bar's title.
    w.resize(1320, 880);
    w.openDedicatedDevice(id);
    QCOMPARE(currentRoute(w), route);
    QWidget *page = w.navigationInterface()->widget(route);
    // The workspace page reports it has loaded through its ddWorkspaceLoaded property. This wait
    // gets four times the hang guard.
    QTRY_VERIFY_WITH_TIMEOUT(page->property("ddWorkspaceLoaded").toBool(), 4 * VELMORIX_HANG_GUARD_MS);
    QTRY_VERIFY(resting(page));
    for (const QSize size : {QSize(1320, 880), w.minimumSize()}) {
        w.resize(size);
        QTRY_COMPARE(w.size(), size);
        // Lets the layout follow the resize before the labels are searched and measured.
        QCoreApplication::processEvents();
        FluentQt::TitleLabel *header = nullptr;
        // The header is found as the visible TitleLabel whose text() is the whole name, which
        // holds even when the label shows it elided.
        for (FluentQt::TitleLabel *label : page->findChildren<FluentQt::TitleLabel *>()) {
            if (label->text() == name && label->isVisible())
                header = label;
        }
        QVERIFY(header);
        QVERIFY(header->isElided());
        QVERIFY(header->displayedText().endsWith(QChar(0x2026)));
        QVERIFY(w.rect().contains(inWindow(header)));
        // The way back to the library stays in reach.
        QAbstractButton *back = nullptr;
        for (QAbstractButton *button : page->findChildren<QAbstractButton *>()) {
            // The button back to the device management page must stay visible and inside the
            // window even at the minimum size.
            if (button->accessibleName() == QStringLiteral("返回 DD 设备管理页"))
                back = button;
        }
        QVERIFY(back && back->isVisible());
        QVERIFY2(w.rect().contains(inWindow(back)),
                 qPrintable(QStringLiteral("button ends at %1").arg(inWindow(back).right())));
        QCOMPARE(header->toolTip(), name);
        QCOMPARE(accessibleName(header), name);
        checkTitleBar(w, name);
        if (QTest::currentTestFailed())
            return;
        WidgetPaintCheck::saveSnapshot(&w, QStringLiteral("long-name-workspace-%1-%2").arg(QTest::currentDataTag()).arg(size.width()));
    }

    // The stored name is the whole name.
    QList<DdLibraryRecord> saved;
    // Read back from the settings file rather than from the window's library: the packagesV2 entry
    // is parsed with the library metadata loader, and the single record, the imported one, must
    // hold the whole name.
    QVERIFY(loadDdLibraryMetadata(settingsFile().value(QStringLiteral("ddLibrary/packagesV2")).toByteArray(), &saved,
                                  nullptr, nullptr));
    QCOMPARE(saved.size(), 1);
    QCOMPARE(saved.first().displayName, name);
}

QTEST_MAIN(TestLongDeviceNames)
#include "tst_longdevicenames.moc"
