/*
 * Drives a RealtimePlotWidget through hand-built mouse, wheel and context-menu events and checks
 * its view window, menu, signals and file exports. The helpers in the anonymous namespace build
 * those events and read the plot's state back. init gives every test a new 600 by 300 plot, shown
 * and exposed, and cleanup destroys it. Modal save dialogs are answered by DialogAnswerer, a timer
 * that polls the active modal widget, so a test can trigger an export and carry on once the nested
 * dialog loop returns. FileSizeLimit lowers the process file-size limit for one block so that
 * writes fail, and every export goes under a temporary downloads folder set in initTestCase.
 */
#include "fluentqt/charts/realtimeplotwidget.h"
#include "fluentqt/foundation/fluentconfig.h"
#include "fluentqt/foundation/fluenttranslator.h"
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/checkablemenu.h"
#include "fluentqt/widgets/infobar.h"
#include "fluentqt/widgets/menuactionlistwidget.h"
#include "widgetpaintcheck.h"

#include <QActionGroup>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <optional>
#include <sys/resource.h>

using namespace FluentQt;

namespace {

// Builds the event with a global position mapped from the widget and delivers it at once through
// sendEvent, without the window system, so the plot sees exactly the given button and held
// buttons: a press names the button in both, and a release leaves the held buttons empty.
void sendMouse(QWidget *widget, QEvent::Type type, const QPointF &pos, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A move with no button held, which the plot treats as hovering rather than dragging.
void hover(QWidget *widget, const QPointF &pos)
{
    sendMouse(widget, QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton);
}

// A press, moves in steps and a release of one button, as a hand would make them.
void drag(QWidget *widget, Qt::MouseButton button, const QPointF &from, const QPointF &to, int steps = 5)
{
    sendMouse(widget, QEvent::MouseButtonPress, from, button, button);
    // Step i lands at from + (to - from)·i/steps, so with 5 steps the moves cover 20%, 40% and so
    // on up to 100%, and the last move sits exactly at to, where the release happens.
    for (int i = 1; i <= steps; ++i)
        sendMouse(widget, QEvent::MouseMove, from + (to - from) * i / steps, Qt::NoButton, button);
    sendMouse(widget, QEvent::MouseButtonRelease, to, button, Qt::NoButton);
}

// Returns whether the widget accepted the event, and tests read false as the wheel passing through
// unhandled. The pixel delta is empty, so only angleDelta carries the scroll.
bool wheel(QWidget *widget, const QPointF &pos, QPoint angleDelta)
{
    QWheelEvent event(pos, widget->mapToGlobal(pos), QPoint(), angleDelta, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
    return event.isAccepted();
}

// The window the plot shows now: x from, x to, y from, y to.
std::tuple<double, double, double, double> viewOf(const RealtimePlotWidget *plot)
{
    const double xMin = plot->effectiveXMinimum();
    const double xMax = plot->effectiveXMaximum();
    double yMin = 0;
    double yMax = 0;
    // The Y range depends on the X window, so it is asked for with the effective x bounds just
    // read, and yMin and yMax are filled in as out parameters.
    plot->effectiveYRange(xMin, xMax, yMin, yMax);
    return {xMin, xMax, yMin, yMax};
}

// Only visible direct children count, so a closed menu that has not been deleted yet is not
// reported as open.
QList<CheckableMenu *> openMenus(QWidget *plot)
{
    QList<CheckableMenu *> menus;
    for (CheckableMenu *menu : plot->findChildren<CheckableMenu *>(Qt::FindDirectChildrenOnly))
        if (menu->isVisible())
            menus.append(menu);
    return menus;
}

// Compares the full text exactly and returns nullptr when no action has it.
QAction *actionNamed(RoundMenu *menu, const QString &text)
{
    for (QAction *action : menu->menuActions())
        if (action->text() == text)
            return action;
    return nullptr;
}

// Clicks the row of an action in its menu's list, as the user picks it.
void clickAction(RoundMenu *menu, const QString &text)
{
    QAction *action = actionNamed(menu, text);
    // On failure QVERIFY returns from this helper only, and the failure is recorded against the
    // running test.
    QVERIFY2(action, qPrintable(text));
    QListWidgetItem *item = menu->itemOfAction(action);
    QVERIFY(item);
    // Clicks the centre of the action's row in the list viewport, so the menu's own click handling
    // triggers the action rather than a direct trigger call.
    QTest::mouseClick(menu->view()->viewport(), Qt::LeftButton, {}, menu->view()->visualItemRect(item).center());
}

// Right click in the plot: the menu opens at the release. Menus closed before are gone first,
// and the plot's window is active again, as it is when the user comes back to it.
CheckableMenu *openContextMenu(RealtimePlotWidget *plot)
{
    // Waits, up to the hang-guard timeout, for every menu from an earlier open to be gone, and
    // returns nullptr if one remains.
    if (!QTest::qWaitFor([plot] { return plot->findChildren<CheckableMenu *>(Qt::FindDirectChildrenOnly).isEmpty(); },
                         VELMORIX_HANG_GUARD_MS))
        return nullptr;
    plot->activateWindow();
    // Returns nullptr when the window does not become active in time.
    if (!QTest::qWaitForWindowActive(plot))
        return nullptr;
    const QPointF at = plot->plotRect().center();
    sendMouse(plot, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
    sendMouse(plot, QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
    const QList<CheckableMenu *> menus = openMenus(plot);
    // Exactly one visible menu must result. None or several gives nullptr, which lets callers fail
    // with QVERIFY.
    return menus.size() == 1 ? menus.first() : nullptr;
}

// Answers the modal save dialogs from a timer: the file dialog with a name (or a cancel) and
// the question whether to replace an existing file with yes.
class DialogAnswerer : public QObject
{
public:
    // Polling starts at once, every 20 ms, so the answerer must exist before the action that opens
    // a dialog. The dialog's modal loop keeps this timer firing while the test is blocked in the
    // action.
    explicit DialogAnswerer(const QString &fileName)
        : m_fileName(fileName)
    {
        connect(&m_timer, &QTimer::timeout, this, &DialogAnswerer::answer);
        m_timer.start(20);
    }

    // Counts of the file dialogs and replace questions answered, and what the last file dialog
    // showed. Tests read them after the action has returned.
    int fileDialogs = 0;
    int questions = 0;
    QString caption;
    QString directory;
    QString proposal;
    QStringList filters;
    bool nonNative = false;

private:
    // Acts on whichever modal widget is active at each tick: a message box is answered Yes, and a
    // file dialog is recorded, then saved or cancelled. Any other modal widget, or none, is
    // ignored.
    void answer()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            // The answered property marks a dialog as handled, because the queued click runs later
            // and the timer can fire several times while the same dialog is still shown.
            if (box->property("answered").toBool())
                return;
            box->setProperty("answered", true);
            ++questions;
            // Queued, so the click runs from the box's own event loop after this slot returns.
            QMetaObject::invokeMethod(box->button(QMessageBox::Yes), &QAbstractButton::click, Qt::QueuedConnection);
        } else if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            if (dialog->property("answered").toBool())
                return;
            dialog->setProperty("answered", true);
            ++fileDialogs;
            caption = dialog->windowTitle();
            directory = dialog->directory().absolutePath();
            // At this point selectedFiles still holds the name the dialog was opened with, before
            // the answer replaces it.
            proposal = dialog->selectedFiles().value(0);
            filters = dialog->nameFilters();
            // The lookups for the button box and the name field below need the widget-based
            // dialog, and the export tests require it.
            nonNative = dialog->testOption(QFileDialog::DontUseNativeDialog);
            // The click is queued: a replace question it brings up runs its own loop, in
            // which this timer must fire again.
            // The name is typed into the name field, as the user would: selectFile leaves a
            // field that has the focus alone.
            auto *buttons = dialog->findChild<QDialogButtonBox *>();
            // An empty name means cancel, so the name field is left as it is.
            if (!m_fileName.isEmpty())
                dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(m_fileName);
            // Cancel for an empty name and Save otherwise. The three cancelled dialogs in
            // cancelledExportsWriteNothing come through this branch.
            QAbstractButton *button =
                buttons->button(m_fileName.isEmpty() ? QDialogButtonBox::Cancel : QDialogButtonBox::Save);
            QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
        }
    }

    QString m_fileName;
    QTimer m_timer;
};

// A file that cannot be opened reads as the marker <missing>, so a comparison fails with a
// readable value rather than an empty string.
QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing>");
    return QString::fromUtf8(file.readAll());
}

// File writes beyond a size fail while this lives, so that saves can be made to fail even for
// a user who may write anywhere.
class FileSizeLimit
{
public:
    // Saves the current limit and the SIGXFSZ disposition, then ignores the signal so an oversized
    // write fails with an error instead of ending the process. Only the soft limit is lowered to
    // the given bytes, and the hard limit keeps its saved value.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Puts the saved limit back first and the signal disposition second, the reverse of the
    // constructor's order.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
};

} // namespace

class TestRealtimePlotInput : public QObject
{
    Q_OBJECT

private slots:
    // One downloads folder serves the whole run. Tests that create files in it remove them, or
    // compare the folder's listing before and after.
    void initTestCase()
    {
        QVERIFY(m_downloads.isValid());
        FluentConfig::instance()->setDownloadFolder(m_downloads.filePath(QStringLiteral("exports/plots")));
    }

    // Each test starts from the light theme and a new shown plot, and the pixel checks below
    // compare against light-theme colours.
    void init()
    {
        ThemeManager::instance()->setTheme(Theme::Light);
        m_plot.reset(new RealtimePlotWidget);
        m_plot->resize(600, 300);
        m_plot->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_plot.data()));
    }

    // Destroying the plot also destroys its child menus, so no menu carries over into the next
    // test.
    void cleanup() { m_plot.reset(); }

    void hoverReportsTheDataPoint()
    {
        RealtimePlotWidget *plot = m_plot.data();
        plot->setSamples(QList<qreal>{0, 10, 20, 30, 40, 50, 60});
        QSignalSpy moved(plot, &RealtimePlotWidget::crosshairMoved);
        const QRectF r = plot->plotRect();
        const QPointF at(r.left() + r.width() / 2, r.top() + r.height() / 2);
        hover(plot, at);
        QCOMPARE(moved.count(), 1);
        double yMin = 0;
        double yMax = 0;
        plot->effectiveYRange(0, 6, yMin, yMax);
        // Seven samples put x 0 to 6 in view, so the centre is at x 3. The y reported is the
        // middle of the Y range over that window, which is the data coordinate under the pointer
        // rather than the nearest sample's value.
        QCOMPARE(moved.first().at(0).toPointF(), QPointF(3, (yMin + yMax) / 2));
        QVERIFY(plot->isHoverActive());

        // The crosshair and the box with the value under the pointer appear in the plot.
        const QImage image = plot->grab().toImage();
        // 60 px straight below the pointer lies on the crosshair's vertical line, so that pixel
        // must not match the light background.
        QVERIFY(!WidgetPaintCheck::near(image.pixelColor(at.toPoint() + QPoint(0, 60)), QColor(248, 250, 252), 10));

        // (5,5) is outside the plot rect: hovering ends and no crosshairMoved is emitted.
        hover(plot, QPointF(5, 5));
        QVERIFY(!plot->isHoverActive());
        QCOMPARE(moved.count(), 1);
        hover(plot, at);
        QEvent leave(QEvent::Leave);
        // Leaving the widget also ends hovering.
        QApplication::sendEvent(plot, &leave);
        QVERIFY(!plot->isHoverActive());

        // Reported also with the crosshair off; only the drawing depends on it.
        plot->setCrosshairVisible(false);
        hover(plot, at + QPointF(10, 0));
        // The move back to the centre before the Leave event gave the second signal and this move
        // gives the third.
        QCOMPARE(moved.count(), 3);
        plot->setCrosshairVisible(true);
        // isHoverActive follows the crosshair setting as well as the pointer: it turns on again
        // without any move.
        QVERIFY(plot->isHoverActive());
        plot->setCrosshairVisible(false);
        QVERIFY(!plot->isHoverActive());
    }

    // Near the right edge the box opens left of the pointer, near the top below it.
    void toolTipBoxStaysInsideThePlot()
    {
        RealtimePlotWidget *plot = m_plot.data();
        // With the legend and grid off, the pixels sampled near the top-right corner can only be
        // the box or the background.
        plot->setLegendVisible(false);
        plot->setGridVisible(false);
        plot->setSamples(QList<qreal>{0, 1});
        const QRectF r = plot->plotRect();
        const QPoint at(int(r.right()) - 6, int(r.top()) + 6);
        hover(plot, at);
        const QImage image = plot->grab().toImage();
        // The expected box colour is white at alpha 235 composited over the light background.
        const QColor box = WidgetPaintCheck::over(QColor(255, 255, 255, 235), QColor(248, 250, 252));
        // 30 px left of and 20 px below the pointer is inside the box, while 3 px above the
        // pointer is not, which shows the box opened downward and to the left.
        QVERIFY(WidgetPaintCheck::near(image.pixelColor(at + QPoint(-30, 20)), box, 2));
        QVERIFY(!WidgetPaintCheck::near(image.pixelColor(at + QPoint(-30, -3)), box, 2));
    }

    void legendClicksHideAndShowSeries()
    {
        RealtimePlotWidget *plot = m_plot.data();
        plot->setSamples(QList<qreal>{1, 2, 3});
        plot->addSeries(QStringLiteral("SV"));
        plot->appendSamples(1, QList<qreal>{100, 200, 300});
        // grab forces a paint before legendRects is read.
        plot->grab();
        // Entry 1 is the second series, SV, whose values of 100 to 300 dominate the auto Y range.
        const QRectF entry = plot->legendRects().at(1);
        QVERIFY(!entry.isNull());
        QSignalSpy series(plot, &RealtimePlotWidget::seriesChanged);
        QSignalSpy range(plot, &RealtimePlotWidget::rangeChanged);
        QTest::mouseClick(plot, Qt::LeftButton, {}, entry.center().toPoint());
        QVERIFY(!plot->seriesAt(1)->visible);
        QCOMPARE(series.count(), 1);
        // Hiding the series emits one seriesChanged and one rangeChanged.
        QCOMPARE(range.count(), 1);
        // A hidden series is no longer ranged.
        double yMin = 0;
        double yMax = 0;
        plot->effectiveYRange(0, 2, yMin, yMax);
        // With SV hidden only the values 1 to 3 remain, so yMax stays under 10.
        QVERIFY(yMax < 10);
        QTest::mouseClick(plot, Qt::LeftButton, {}, entry.center().toPoint());
        QVERIFY(plot->seriesAt(1)->visible);

        // Without the legend the same place is plot area: a click there pans nothing and
        // toggles nothing.
        plot->setLegendVisible(false);
        // Painted again so that the layout without a legend is the one in effect.
        plot->grab();
        QTest::mouseClick(plot, Qt::LeftButton, {}, entry.center().toPoint());
        QVERIFY(plot->seriesAt(1)->visible);
    }

    void leftDragPans()
    {
        RealtimePlotWidget *plot = m_plot.data();
        plot->setSamples(QList<qreal>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100});
        const QRectF r = plot->plotRect();
        // The automatic window before the drag is the reference for the expected bounds.
        const auto [xMin, xMax, yMin, yMax] = viewOf(plot);
        const QPointF from = r.center();
        // Dragged a quarter of the plot width to the right and half its height down.
        drag(plot, Qt::LeftButton, from, from + QPointF(r.width() / 4, r.height() / 2));
        // A pan turns both automatic modes off, so the moved window stays put.
        QVERIFY(!plot->autoScroll());
        QVERIFY(!plot->autoYRange());
        // The data follow the pointer: right moves the window left, down moves it up.
        QCOMPARE(plot->xMinimum(), xMin - (xMax - xMin) / 4);
        QCOMPARE(plot->xMaximum(), xMax - (xMax - xMin) / 4);
        QCOMPARE(plot->yMinimum(), yMin + (yMax - yMin) / 2);
        QCOMPARE(plot->yMaximum(), yMax + (yMax - yMin) / 2);
        // A left drag opens no context menu.
        QVERIFY(openMenus(plot).isEmpty());
    }

    // Right drags zoom about the pressed point, relative to the window at the press.
    void rightDragZooms_data()
    {
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<double>("fx");
        QTest::addColumn<double>("fy");
        // The factor is 1.01 to the power of minus the horizontal pixels: 100 px right gives
        // 1.01^-100 ≈ 0.37, a narrower span. Vertical pixels use plus the offset, so 40 px down
        // gives 1.01^40 ≈ 1.49 and 60 px left gives 1.01^60 ≈ 1.82.
        QTest::newRow("100 px right") << QPointF(100, 0) << std::pow(1.01, -100) << 1.0;
        QTest::newRow("60 px left and 40 down") << QPointF(-60, 40) << std::pow(1.01, 60) << std::pow(1.01, 40);
        // 1000 px right would give 1.01^-1000 ≈ 4.8e-5, and the expected result is a factor held
        // at 0.02.
        QTest::newRow("far right, limited") << QPointF(1000, 0) << 0.02 << 1.0;
    }

    void rightDragZooms()
    {
        QFETCH(QPointF, offset);
        QFETCH(double, fx);
        QFETCH(double, fy);
        RealtimePlotWidget *plot = m_plot.data();
        plot->setSamples(QList<qreal>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100});
        const QRectF r = plot->plotRect();
        const auto [xMin, xMax, yMin, yMax] = viewOf(plot);
        const QPointF press(r.left() + r.width() * 0.25, r.top() + r.height() * 0.5);
        // The press point in data coordinates of the window before the drag. Both axes scale about
        // this anchor, so it stays under the pointer.
        const QPointF anchor = RealtimePlotWidget::pixelToData(press, r, xMin, xMax, yMin, yMax);
        sendMouse(plot, QEvent::MouseButtonPress, press, Qt::RightButton, Qt::RightButton);
        sendMouse(plot, QEvent::MouseMove, press + offset, Qt::NoButton, Qt::RightButton);
        sendMouse(plot, QEvent::MouseButtonRelease, press + offset, Qt::RightButton, Qt::NoButton);
        // Each bound keeps its ratio of distance to the anchor. With fx at 0.37, a bound 40 units
        // left of the anchor ends 14.8 units left of it.
        QCOMPARE(plot->xMinimum(), anchor.x() - (anchor.x() - xMin) * fx);
        QCOMPARE(plot->xMaximum(), anchor.x() + (xMax - anchor.x()) * fx);
        QCOMPARE(plot->yMinimum(), anchor.y() - (anchor.y() - yMin) * fy);
        QCOMPARE(plot->yMaximum(), anchor.y() + (yMax - anchor.y()) * fy);
        QVERIFY(!plot->autoScroll() && !plot->autoYRange());
        // A drag opens no menu, and the context-menu event that follows it is swallowed.
        QVERIFY(openMenus(plot).isEmpty());
        QContextMenuEvent context(QContextMenuEvent::Mouse, (press + offset).toPoint(),
                                  plot->mapToGlobal((press + offset).toPoint()));
        QApplication::sendEvent(plot, &context);
        // The context-menu event that follows a drag is accepted, so it goes no further, yet it
        // opens nothing.
        QVERIFY(context.isAccepted());
        QVERIFY(openMenus(plot).isEmpty());
        // No widget keeps the mouse grab after the release.
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
    }

    // A right click opens the menu once, at the release; a move below the drag distance is
    // still a click.
    void rightClickOpensTheMenuOnce_data()
    {
        QTest::addColumn<int>("jitter");
        QTest::newRow("still") << 0;
        // Two pixels under the platform's drag distance, so the move must still count as a click.
        QTest::newRow("below the drag distance") << QApplication::startDragDistance() - 2;
    }

    void rightClickOpensTheMenuOnce()
    {
        QFETCH(int, jitter);
        RealtimePlotWidget *plot = m_plot.data();
        const QPointF at = plot->plotRect().center();
        sendMouse(plot, QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
        QVERIFY(openMenus(plot).isEmpty());
        sendMouse(plot, QEvent::MouseMove, at + QPointF(jitter, 0), Qt::NoButton, Qt::RightButton);
        sendMouse(plot, QEvent::MouseButtonRelease, at + QPointF(jitter, 0), Qt::RightButton, Qt::NoButton);
        QCOMPARE(openMenus(plot).size(), 1);
        // A click changes no view mode: auto-scroll stays on.
        QVERIFY(plot->autoScroll());
        QContextMenuEvent context(QContextMenuEvent::Mouse, at.toPoint(), plot->mapToGlobal(at.toPoint()));
        QApplication::sendEvent(plot, &context);
        // The context-menu event that follows the release must not open a second menu. All direct
        // children are counted here, hidden ones included.
        QCOMPARE(plot->findChildren<CheckableMenu *>(Qt::FindDirectChildrenOnly).size(), 1);
        openMenus(plot).first()->close();
        // Waits until the closed menu has actually been deleted.
        QTRY_VERIFY(plot->findChildren<CheckableMenu *>(Qt::FindDirectChildrenOnly).isEmpty());

        // A context-menu event of its own (the menu key) opens it inside the plot, not outside.
        QContextMenuEvent key(QContextMenuEvent::Keyboard, at.toPoint(), plot->mapToGlobal(at.toPoint()));
        QApplication::sendEvent(plot, &key);
        QCOMPARE(openMenus(plot).size(), 1);
        openMenus(plot).first()->close();
        // (3,3) is outside the plot rect, so a keyboard context request there opens nothing.
        QContextMenuEvent outside(QContextMenuEvent::Keyboard, QPoint(3, 3), plot->mapToGlobal(QPoint(3, 3)));
        QApplication::sendEvent(plot, &outside);
        QVERIFY(openMenus(plot).isEmpty());
    }

    void contextMenuItems()
    {
        RealtimePlotWidget *plot = m_plot.data();
        CheckableMenu *menu = openContextMenu(plot);
        QVERIFY(menu);
        QVERIFY(menu->testAttribute(Qt::WA_DeleteOnClose));
        QCOMPARE(menu->animationType(), MenuAnimationType::FadeInDropDown);
        // Empty strings stand for separator rows.
        const QStringList texts{QStringLiteral("View All"), QStringLiteral("Auto Range"), QString(),
                                QStringLiteral("Maximum visible points"), QString(), QStringLiteral("Auto-scroll X"),
                                QStringLiteral("Auto Y Range"), QString(), QStringLiteral("Grid"),
                                QStringLiteral("Fill under curves"), QStringLiteral("Points"), QStringLiteral("Crosshair"),
                                QStringLiteral("Legend"), QString(), QStringLiteral("Export CSV"),
                                QStringLiteral("Export image")};
        QStringList rows;
        for (int i = 0; i < menu->view()->count(); ++i) {
            QListWidgetItem *item = menu->view()->item(i);
            // Separator rows are recognised by the decoration-role string the menu stores on them.
            rows.append(item->data(Qt::DecorationRole).toString() == QLatin1String("seperator") ? QString() : item->text());
        }
        QCOMPARE(rows, texts);
        // The defaults are grid on and points off.
        QCOMPARE(actionNamed(menu, QStringLiteral("Grid"))->isChecked(), true);
        QCOMPARE(actionNamed(menu, QStringLiteral("Points"))->isChecked(), false);

        const QList<RoundMenu *> subMenus = menu->subMenus();
        // Maximum visible points is the only sub-menu.
        QCOMPARE(subMenus.size(), 1);
        RoundMenu *points = subMenus.first();
        QCOMPARE(WidgetPaintCheck::actionTexts(points),
                 (QStringList{"1000", "5000", "10000", "50000", "100000"}));
        QStringList checked;
        for (QAction *action : points->menuActions())
            if (action->isChecked())
                checked.append(action->text());
        // The default limit of 10000 is the one checked entry.
        QCOMPARE(checked, QStringList{QStringLiteral("10000")});
        QVERIFY(points->findChild<QActionGroup *>()->isExclusive());
        menu->close();

        // 240 matches none of the presets, so no radio item is checked.
        plot->setMaximumVisiblePoints(240);
        menu = openContextMenu(plot);
        for (QAction *action : menu->subMenus().first()->menuActions())
            QVERIFY(!action->isChecked());
        menu->close();
    }

    // Picking the switches in the real menu sets the plot.
    void menuSwitches_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<bool>("after");
        // after is the value once one click has toggled the default: points starts off and the
        // other switches start on.
        QTest::newRow("grid") << "Grid" << QByteArray("gridVisible") << false;
        QTest::newRow("fill") << "Fill under curves" << QByteArray("fillVisible") << false;
        QTest::newRow("points") << "Points" << QByteArray("pointsVisible") << true;
        QTest::newRow("crosshair") << "Crosshair" << QByteArray("crosshairVisible") << false;
        QTest::newRow("legend") << "Legend" << QByteArray("legendVisible") << false;
        QTest::newRow("auto-scroll") << "Auto-scroll X" << QByteArray("autoScroll") << false;
        QTest::newRow("auto Y") << "Auto Y Range" << QByteArray("autoYRange") << false;
    }

    void menuSwitches()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, property);
        QFETCH(bool, after);
        RealtimePlotWidget *plot = m_plot.data();
        CheckableMenu *menu = openContextMenu(plot);
        QVERIFY(menu);
        // The QPointer becomes null when the delete-on-close menu is destroyed after the pick.
        QPointer<CheckableMenu> guard(menu);
        clickAction(menu, text);
        QCOMPARE(plot->property(property.constData()).toBool(), after);
        QTRY_VERIFY(!guard);
        // And back again from a new menu.
        menu = openContextMenu(plot);
        clickAction(menu, text);
        // A second click from a new menu restores the default.
        QCOMPARE(plot->property(property.constData()).toBool(), !after);
    }

    void menuViewActions()
    {
        RealtimePlotWidget *plot = m_plot.data();
        plot->setSamples(QList<qreal>(200, 1.0));
        // 200 samples with a fixed window from 10 to 30 give a 20-unit span.
        plot->setXRange(10, 30);
        plot->setYRange(0, 4);

        CheckableMenu *menu = openContextMenu(plot);
        clickAction(menu, QStringLiteral("Auto Range"));
        QVERIFY(plot->autoScroll() && plot->autoYRange());
        // Auto Range turns both automatic modes on and keeps the current span of 20.
        QCOMPARE(plot->visibleSpan(), 20.0);

        menu = openContextMenu(plot);
        clickAction(menu, QStringLiteral("View All"));
        // View All gives 9999, one less than the default 10000 points.
        QCOMPARE(plot->visibleSpan(), 9999.0);

        // The sub-menu opens when the pointer rests on its row; its entries are radio items.
        menu = openContextMenu(plot);
        RoundMenu *points = menu->subMenus().first();
        QWidget *row = menu->view()->itemWidget(points->menuItem());
        QVERIFY(row);
        // An enter event on the row widget starts the hover that opens the sub-menu.
        QEnterEvent enter(QPointF(5, 5), row->mapToGlobal(QPointF(5, 5)), row->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(row, &enter);
        QTRY_VERIFY(points->isVisible());
        QSignalSpy range(plot, &RealtimePlotWidget::rangeChanged);
        clickAction(points, QStringLiteral("50000"));
        QCOMPARE(plot->maximumVisiblePoints(), 50000);
        // 50000 points give a span of 49999, following the same points-minus-one rule.
        QCOMPARE(plot->visibleSpan(), 49999.0);
        QCOMPARE(range.count(), 1);
        // Picking an entry closes the whole chain of menus.
        QTRY_VERIFY(openMenus(plot).isEmpty());
    }

    // One notch zooms the X axis around the pointer, whatever the size of the delta.
    void wheelZoomsTheXAxis_data()
    {
        QTest::addColumn<int>("delta");
        QTest::addColumn<double>("factor");
        // 120 is one notch, and 15 is an eighth of one, yet both give the same factor. Only the
        // direction matters: 0.82 zooms in and 1.18 zooms out.
        QTest::newRow("away from the user") << 120 << 0.82;
        QTest::newRow("a fine step") << 15 << 0.82;
        QTest::newRow("towards the user") << -120 << 1.18;
    }

    void wheelZoomsTheXAxis()
    {
        QFETCH(int, delta);
        QFETCH(double, factor);
        RealtimePlotWidget *plot = m_plot.data();
        plot->setSamples(QList<qreal>{1, 2, 3});
        plot->setXRange(0, 100);
        const QRectF r = plot->plotRect();
        const QPointF at(r.left() + r.width() * 0.75, r.center().y());
        QVERIFY(wheel(plot, at, QPoint(0, delta)));
        // The pointer at 75% of the width in a window from 0 to 100 sits at x 75. With 0.82 the
        // left bound ends 61.5 units away, so xMin is 13.5 and xMax is 75 + 20.5 = 95.5.
        QCOMPARE(plot->xMinimum(), 75 - 75 * factor);
        QCOMPARE(plot->xMaximum(), 75 + 25 * factor);
        // The wheel zooms X only, so auto Y stays on.
        QVERIFY(plot->autoYRange());

        // Sideways wheels and wheels outside the plot pass through.
        QVERIFY(!wheel(plot, at, QPoint(120, 0)));
        QVERIFY(!wheel(plot, QPointF(3, 3), QPoint(0, 120)));
        // Neither wheel that passed through changed the window.
        QCOMPARE(plot->xMaximum(), 75 + 25 * factor);
    }

    void wheelLeavesAutoScroll()
    {
        RealtimePlotWidget *plot = m_plot.data();
        plot->setSamples(QList<qreal>(50, 1.0));
        QSignalSpy interaction(plot, &RealtimePlotWidget::interactionChanged);
        wheel(plot, plot->plotRect().center(), QPoint(0, 120));
        QVERIFY(!plot->autoScroll());
        // interactionChanged is emitted once, for leaving auto-scroll.
        QCOMPARE(interaction.count(), 1);
    }

    // A double click returns to the automatic modes keeping the zoomed span; View All also
    // restores the span.
    void doubleClickReturnsToAutomaticModes()
    {
        RealtimePlotWidget *plot = m_plot.data();
        // 500 samples place x from 0 to 499.
        plot->setSamples(QList<qreal>(500, 2.0));
        const QPointF at = plot->plotRect().center();
        // Two notches in bring the span below the 9999 default.
        wheel(plot, at, QPoint(0, 120));
        wheel(plot, at, QPoint(0, 120));
        // A fixed Y range turns auto Y off, so the double click has both modes to restore.
        plot->setYRange(0, 5);
        const double span = plot->visibleSpan();
        QVERIFY(span < 9999.0);
        QSignalSpy range(plot, &RealtimePlotWidget::rangeChanged);
        QTest::mouseDClick(plot, Qt::LeftButton, {}, at.toPoint());
        QVERIFY(plot->autoScroll() && plot->autoYRange());
        QCOMPARE(plot->visibleSpan(), span);
        QVERIFY(range.count() >= 1);
        // Auto-scroll puts the newest sample, x 499, at the right edge, and the span kept from the
        // zoom sets the left edge.
        QCOMPARE(plot->effectiveXMaximum(), 499.0);
        QCOMPARE(plot->effectiveXMinimum(), 499.0 - span);

        // Outside the plot area a double click changes nothing.
        plot->setXRange(1, 2);
        QTest::mouseDClick(plot, Qt::LeftButton, {}, QPoint(4, 4));
        QVERIFY(!plot->autoScroll());
    }

    void csvRows_data()
    {
        QTest::addColumn<QList<QList<QPointF>>>("series");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("csv");
        // Rows are the union of all x values in ascending order, with cells separated by
        // semicolons, and a series with no sample at some x leaves that cell empty.
        QTest::newRow("two monotonic series merged")
            << QList<QList<QPointF>>{{{0, 5}, {1, 5}, {2, 5}}, {{1, 5}, {2, 5}, {3, 5}}} << QStringList{"A", "B"}
            << "x;A;B\n0;5;\n1;5;5\n2;5;5\n3;;5\n";
        // The two samples at x 0 become one row holding the later y, 2.
        QTest::newRow("equal x collapse to the last")
            << QList<QList<QPointF>>{{{0, 1}, {0, 2}, {1, 3}}} << QStringList{"A"} << "x;A\n0;2\n1;3\n";
        // Names containing a semicolon or a quote are quoted, with inner quotes doubled. An empty
        // series still adds its column.
        QTest::newRow("quoted names") << QList<QList<QPointF>>{{{0.1, -2.5}}, {}} << QStringList{"a;b", "say \"hi\""}
                                      << "x;\"a;b\";\"say \"\"hi\"\"\"\n0.1;-2.5;\n";
        // Values are written with enough digits to keep the full double: 1/3 shows 16 digits and
        // 1e308 is written as 1e+308.
        QTest::newRow("full precision")
            << QList<QList<QPointF>>{{{1.0 / 3.0, 1e308}}} << QStringList{"P"} << "x;P\n0.3333333333333333;1e+308\n";
        // Unsorted input is sorted by x. Of the two samples at x 2 the later one, 4, wins, and
        // series B's 7 joins that row.
        QTest::newRow("non-monotonic sorted by x")
            << QList<QList<QPointF>>{{{5, 1}, {2, 2}, {9, 3}, {2, 4}}, {{2, 7}}} << QStringList{"A", "B"}
            << "x;A;B\n2;4;7\n5;1;\n9;3;\n";
        // An empty name is exported as Series 1.
        QTest::newRow("no samples") << QList<QList<QPointF>>{{}} << QStringList{QString()} << "x;Series 1\n";
    }

    void csvRows()
    {
        QFETCH(QList<QList<QPointF>>, series);
        QFETCH(QStringList, names);
        QFETCH(QString, csv);
        RealtimePlotWidget *plot = m_plot.data();
        // Starting with no series makes the series indices match the rows of the data table.
        plot->clearSeries();
        for (int i = 0; i < series.size(); ++i) {
            // The placeholder name is replaced on the next line.
            plot->addSeries(QStringLiteral("s"));
            plot->setSeriesName(i, names.at(i));
            for (const QPointF &p : series.at(i))
                plot->appendPoint(i, p.x(), p.y());
        }
        // Hidden series are exported too.
        plot->setSeriesVisible(0, false);
        const QString path = m_downloads.filePath(QStringLiteral("rows.csv"));
        // exportCsv takes the path directly, without a dialog.
        QVERIFY(plot->exportCsv(path));
        QCOMPARE(readText(path), csv);
    }

    // Export CSV from the menu: the save dialog proposes a time-stamped name in the download
    // folder, appends the suffix when missing and writes every sample.
    void exportCsvThroughTheDialog_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("written");
        // The suffix check ignores case, so plot.CSV gets no second suffix.
        QTest::newRow("suffix added") << "plot" << "plot.csv";
        QTest::newRow("suffix kept") << "plot.CSV" << "plot.CSV";
    }

    void exportCsvThroughTheDialog()
    {
        QFETCH(QString, answer);
        QFETCH(QString, written);
        RealtimePlotWidget *plot = m_plot.data();
        plot->setSeriesName(0, QStringLiteral("PV"));
        // The two-argument appendPoint writes to the plot's first series, named PV just above.
        plot->appendPoint(0.5, 4.25);
        plot->appendPoint(1.5, 4.5);
        const QString folder = FluentConfig::instance()->downloadFolder();
        // Created before the menu click so that its timer is running when the modal dialog opens.
        DialogAnswerer answerer(QDir(folder).filePath(answer));
        CheckableMenu *menu = openContextMenu(plot);
        clickAction(menu, QStringLiteral("Export CSV"));
        QCOMPARE(answerer.fileDialogs, 1);
        QCOMPARE(answerer.caption, QStringLiteral("Save CSV"));
        QCOMPARE(answerer.directory, QDir(folder).absolutePath());
        QVERIFY(answerer.nonNative);
        QCOMPARE(answerer.filters, QStringList{QStringLiteral("CSV files (*.csv)")});
        // The proposed name is realtime_plot_ followed by groups of 8, 6 and 3 digits and the csv
        // suffix.
        QVERIFY2(QRegularExpression(QStringLiteral("/realtime_plot_\\d{8}_\\d{6}_\\d{3}\\.csv$")).match(answerer.proposal).hasMatch(),
                 qPrintable(answerer.proposal));
        QCOMPARE(readText(QDir(folder).filePath(written)), QStringLiteral("x;PV\n0.5;4.25\n1.5;4.5\n"));
        QVERIFY(plot->findChildren<InfoBar *>().isEmpty());
        QCOMPARE(plot->lastExportError(), QString());
        // Removes the file so the next data row starts without it.
        QVERIFY(QFile::remove(QDir(folder).filePath(written)));
    }

    void cancelledExportsWriteNothing()
    {
        RealtimePlotWidget *plot = m_plot.data();
        plot->appendPoint(1, 1);
        const QDir folder(FluentConfig::instance()->downloadFolder());
        const QStringList before = folder.entryList(QDir::Files);
        // An empty name makes the answerer cancel every file dialog.
        DialogAnswerer answerer{QString()};
        // exportImage with no path asks through the dialog and returns false when the dialog is
        // cancelled.
        QVERIFY(!plot->exportImage());
        // askSavePath returns an empty string on cancel.
        QCOMPARE(plot->askSavePath(QStringLiteral("Save CSV"), QStringLiteral("csv"), QString()), QString());
        CheckableMenu *menu = openContextMenu(plot);
        clickAction(menu, QStringLiteral("Export CSV"));
        // Three dialogs were shown: one for exportImage, one for askSavePath and one for the
        // menu's Export CSV.
        QCOMPARE(answerer.fileDialogs, 3);
        QCOMPARE(folder.entryList(QDir::Files), before);
        // A cancelled dialog is no failure: nothing to tell.
        QVERIFY(plot->findChildren<InfoBar *>().isEmpty());
        QCOMPARE(plot->lastExportError(), QString());
    }

    void exportImageThroughTheMenu()
    {
        RealtimePlotWidget *plot = m_plot.data();
        plot->setSamples(QList<qreal>{1, 4, 2, 8});
        const QString path = QDir(FluentConfig::instance()->downloadFolder()).filePath(QStringLiteral("shot.png"));
        // Given a bare name, the file lands as shot.png in the download folder, so it gets both
        // the folder and the suffix.
        DialogAnswerer answerer(QStringLiteral("shot"));
        CheckableMenu *menu = openContextMenu(plot);
        clickAction(menu, QStringLiteral("Export image"));
        QCOMPARE(answerer.caption, QStringLiteral("Save image"));
        QCOMPARE(answerer.filters, QStringList{QStringLiteral("PNG images (*.png)")});
        QImage image;
        QVERIFY(image.load(path, "PNG"));
        // The image is the whole widget at its device pixel ratio.
        QCOMPARE(image.size(), plot->size() * plot->devicePixelRatio());
        QCOMPARE(image.pixelColor(30, 150), QColor(255, 255, 255));
        QVERIFY(plot->findChildren<InfoBar *>().isEmpty());
        QCOMPARE(plot->lastExportError(), QString());
    }

    // A save that fails from the menu is told on the plot's window, with the file and the
    // reason; nothing is left at the target.
    void failedMenuExportsSayWhy_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("sizeLimit");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("reason");
        const QString csv = QStringLiteral("Export CSV");
        const QString csvTitle = QStringLiteral("CSV export failed");
        const QString image = QStringLiteral("Export image");
        const QString imageTitle = QStringLiteral("Image export failed");
        // A path under a regular file cannot be written even by root.
        QTest::newRow("csv under a file") << csv << "plain/x.csv" << 0 << csvTitle << "Not a directory";
        QTest::newRow("csv in a missing folder") << csv << "missing/x.csv" << 0 << csvTitle << "No such file or directory";
        // A 100-byte file-size limit makes writing the large export fail, and the reason given is
        // the system text for a file that is too large.
        QTest::newRow("csv too large") << csv << "big.csv" << 100 << csvTitle << "File too large";
        QTest::newRow("image under a file") << image << "plain/x.png" << 0 << imageTitle << "Not a directory";
        QTest::newRow("image in a missing folder") << image << "missing/x.png" << 0 << imageTitle << "No such file or directory";
        QTest::newRow("image too large") << image << "big.png" << 100 << imageTitle << "File too large";
    }

    void failedMenuExportsSayWhy()
    {
        QFETCH(QString, action);
        QFETCH(QString, target);
        QFETCH(int, sizeLimit);
        QFETCH(QString, title);
        QFETCH(QString, reason);
        // The plot is one part of a larger window, as on a page: the bar belongs on the window.
        QWidget window;
        auto *plot = new RealtimePlotWidget(&window);
        (new QHBoxLayout(&window))->addWidget(plot);
        window.resize(700, 360);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QList<qreal> many;
        // 20000 samples make both the CSV and the image far larger than the 100-byte limit.
        for (int i = 0; i < 20000; ++i)
            many.append(i * 0.001);
        plot->setSamples(many);
        // A regular file named plain makes any path below it impossible to create.
        const QDir folder(plot->exportDirectory());
        QFile plain(folder.filePath(QStringLiteral("plain")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        const QString path = folder.filePath(target);

        {
            // The limit and the answerer end with this block, so the checks and cleanup after it
            // write without the limit.
            std::optional<FileSizeLimit> limit;
            if (sizeLimit > 0)
                limit.emplace(rlim_t(sizeLimit));
            DialogAnswerer answerer(path);
            CheckableMenu *menu = openContextMenu(plot);
            QVERIFY(menu);
            clickAction(menu, action);
            QCOMPARE(answerer.fileDialogs, 1);
        }
        // No partial file is left at the target.
        QVERIFY(!QFile::exists(path));
        QVERIFY(plot->findChildren<InfoBar *>().isEmpty());
        // The bar is parented to the top-level window, not to the plot.
        const QList<InfoBar *> bars = window.findChildren<InfoBar *>();
        QCOMPARE(bars.size(), 1);
        InfoBar *bar = bars.first();
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->type(), InfoBarIcon::Error);
        QCOMPARE(bar->title(), title);
        // The bar's text equals lastExportError and names both the path and the system's reason.
        QCOMPARE(bar->content(), plot->lastExportError());
        QVERIFY2(bar->content().contains(path), qPrintable(bar->content()));
        QVERIFY2(bar->content().contains(reason), qPrintable(bar->content()));
        QVERIFY(QFile::remove(plain.fileName()));
    }

    void exportFailureTextsAreChinese()
    {
        const QLocale saved;
        // The default locale is Chinese only while the translator is constructed and is put back
        // at once, so the later tests run under the saved locale.
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
        FluentTranslator translator;
        QLocale::setDefault(saved);
        // The context is the plot class's fully qualified name, the one its texts are translated
        // under.
        const char *context = "FluentQt::RealtimePlotWidget";
        QCOMPARE(translator.translate(context, "CSV export failed"), QStringLiteral("CSV 导出失败"));
        QCOMPARE(translator.translate(context, "Image export failed"), QStringLiteral("图片导出失败"));
        QCOMPARE(translator.translate(context, "%1 could not be written: %2"), QStringLiteral("无法写入 %1：%2"));
        QCOMPARE(translator.translate(context, "only part of the data was written"), QStringLiteral("只写入了部分数据"));
    }

    // Exports are written beside the target and renamed over it only when complete: a failed
    // write reports false and the file that was there stays as it was.
    void failedExportsKeepTheOldFile()
    {
        RealtimePlotWidget *plot = m_plot.data();
        QList<qreal> many;
        for (int i = 0; i < 20000; ++i)
            many.append(i * 0.001);
        plot->setSamples(many);
        const QDir folder(plot->exportDirectory());
        const QString csv = folder.filePath(QStringLiteral("kept.csv"));
        const QString png = folder.filePath(QStringLiteral("kept.png"));
        // Each QFile closes when it goes out of scope at the end of the loop body.
        for (const QString &path : {csv, png}) {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("the previous export\n");
        }

        {
            // The 100-byte limit makes both exports fail partway through.
            FileSizeLimit limit(100);
            QVERIFY(!plot->exportCsv(csv));
            // exportImage asks for a path. The existing kept.png raises the replace question,
            // which is answered Yes, and the write then fails.
            DialogAnswerer answerer(png);
            QVERIFY(!plot->exportImage());
            QCOMPARE(answerer.questions, 1);
        }
        QCOMPARE(readText(csv), QStringLiteral("the previous export\n"));
        QCOMPARE(readText(png), QStringLiteral("the previous export\n"));
        // No temporary file is left beside the targets.
        QCOMPARE(folder.entryList({QStringLiteral("kept*")}, QDir::Files),
                 (QStringList{QStringLiteral("kept.csv"), QStringLiteral("kept.png")}));

        // Without the limit the same exports replace the files.
        QVERIFY(plot->exportCsv(csv));
        // The header is followed by the first sample, x 0 with value 0.
        QVERIFY(readText(csv).startsWith(QStringLiteral("x;Series 1\n0;0\n")));
        const QString missing = folder.filePath(QStringLiteral("missing/dir/out.csv"));
        QVERIFY(!plot->exportCsv(missing));
        // The error text names the missing path.
        QVERIFY2(plot->lastExportError().contains(missing), qPrintable(plot->lastExportError()));
        // Called directly the export only reports; telling the user is its caller's part.
        QVERIFY(plot->findChildren<InfoBar *>().isEmpty());
    }

    void exportFolderIsCreated()
    {
        const QString folder = m_downloads.filePath(QStringLiteral("fresh/nested"));
        FluentConfig::instance()->setDownloadFolder(folder);
        RealtimePlotWidget *plot = m_plot.data();
        // Asking for exportDirectory creates the missing nested folder.
        QCOMPARE(plot->exportDirectory(), QDir(folder).absolutePath());
        QVERIFY(QDir(folder).exists());
        QVERIFY(plot->defaultExportPath(QStringLiteral("csv")).startsWith(QDir(folder).absolutePath() + QLatin1Char('/')));
        // Puts the shared folder back for the tests that follow.
        FluentConfig::instance()->setDownloadFolder(m_downloads.filePath(QStringLiteral("exports/plots")));
    }

private:
    // Created when the test object is constructed, and by default removed with its contents when
    // the object is destroyed.
    QTemporaryDir m_downloads;
    // Held here so that cleanup can delete the plot between tests.
    QScopedPointer<RealtimePlotWidget> m_plot;
};

// Creates the QApplication the widgets need and runs each private slot with init before it and
// cleanup after it.
QTEST_MAIN(TestRealtimePlotInput)
#include "tst_realtimeplotinput.moc"
