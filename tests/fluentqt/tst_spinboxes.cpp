/*
 * Tests a family of spin box and date/time editors, each in a full and a compact variant. Editors
 * are built by name, and baseOf reaches each one's SpinBoxBase helper, through which the tests
 * check the editor's setup. Other tests cover the step buttons, the error line drawn while
 * focused, and the compact flyout's show and close cycle. Flyout stepping is compared with a plain
 * QSpinBox. The remaining tests cover the custom context menu, theme-following icons and
 * snapshots. The theme is reset to Light before each test and after all of them, because some
 * tests switch it to Dark.
 */
#include "fluentqt/extra/compactdateedit.h"
#include "fluentqt/extra/compactdatetimeedit.h"
#include "fluentqt/extra/compactdoublespinbox.h"
#include "fluentqt/extra/compactspinbox.h"
#include "fluentqt/extra/compactspinbutton.h"
#include "fluentqt/extra/compacttimeedit.h"
#include "fluentqt/extra/dateedit.h"
#include "fluentqt/extra/datetimeedit.h"
#include "fluentqt/extra/doublespinbox.h"
#include "fluentqt/extra/flyout.h"
#include "fluentqt/extra/spinbox.h"
#include "fluentqt/extra/spinboxbase.h"
#include "fluentqt/extra/spinbutton.h"
#include "fluentqt/extra/spinflyoutbutton.h"
#include "fluentqt/extra/spinflyoutview.h"
#include "fluentqt/extra/timeedit.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/themecolor.h"
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/lineeditmenu.h"
#include "widgetpaintcheck.h"

#include <QApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

using namespace FluentQt;
using namespace WidgetPaintCheck;

namespace {

using EditorFactory = std::function<QAbstractSpinBox *()>;

// The caller owns the returned editor. An unknown name gives an empty std::function, and calling
// it throws std::bad_function_call, so names must match the table exactly.
QAbstractSpinBox *makeEditor(const QString &name)
{
    // The table is static, so it is built once, on the first call.
    static const QHash<QString, EditorFactory> factories = {
        {QStringLiteral("SpinBox"), [] { return new SpinBox; }},
        {QStringLiteral("DoubleSpinBox"), [] { return new DoubleSpinBox; }},
        {QStringLiteral("TimeEdit"), [] { return new TimeEdit; }},
        {QStringLiteral("DateEdit"), [] { return new DateEdit; }},
        {QStringLiteral("DateTimeEdit"), [] { return new DateTimeEdit; }},
        {QStringLiteral("CompactSpinBox"), [] { return new CompactSpinBox; }},
        {QStringLiteral("CompactDoubleSpinBox"), [] { return new CompactDoubleSpinBox; }},
        {QStringLiteral("CompactTimeEdit"), [] { return new CompactTimeEdit; }},
        {QStringLiteral("CompactDateEdit"), [] { return new CompactDateEdit; }},
        {QStringLiteral("CompactDateTimeEdit"), [] { return new CompactDateTimeEdit; }},
    };
    return factories.value(name)();
}

// Asks each editor class in turn for its base. Any other widget gives nullptr, which makes
// editorsSetUp fail at its QVERIFY.
SpinBoxBase *baseOf(QAbstractSpinBox *editor)
{
    if (auto *e = qobject_cast<SpinBox *>(editor))
        return e->spinBoxBase();
    if (auto *e = qobject_cast<CompactSpinBox *>(editor))
        return e->spinBoxBase();
    if (auto *e = qobject_cast<DoubleSpinBox *>(editor))
        return e->spinBoxBase();
    if (auto *e = qobject_cast<CompactDoubleSpinBox *>(editor))
        return e->spinBoxBase();
    if (auto *e = qobject_cast<TimeEdit *>(editor))
        return e->spinBoxBase();
    if (auto *e = qobject_cast<CompactTimeEdit *>(editor))
        return e->spinBoxBase();
    if (auto *e = qobject_cast<DateEdit *>(editor))
        return e->spinBoxBase();
    if (auto *e = qobject_cast<CompactDateEdit *>(editor))
        return e->spinBoxBase();
    if (auto *e = qobject_cast<DateTimeEdit *>(editor))
        return e->spinBoxBase();
    if (auto *e = qobject_cast<CompactDateTimeEdit *>(editor))
        return e->spinBoxBase();
    return nullptr;
}

// Counts the times a widget is shown.
class ShowCounter : public QObject
{
public:
    int shows = 0;

protected:
    // Counts only Show events, and returns false so the widget still handles every event.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            ++shows;
        return false;
    }
};

// Shows the editor, activates it, waits until its window is active, and only then gives it focus.
// A failing QVERIFY here returns from this helper only, and the calling test carries on.
void focus(QWidget *editor)
{
    editor->show();
    editor->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(editor));
    editor->setFocus();
    QTRY_VERIFY(editor->hasFocus());
}

} // namespace

class TestSpinBoxes : public QObject
{
    Q_OBJECT

private slots:
    // Each test starts in Light, because several checks compare with Light colours.
    void init() { ThemeManager::instance()->setTheme(Theme::Light); }
    void cleanupTestCase() { ThemeManager::instance()->setTheme(Theme::Light); }

    void editorsSetUp_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("compact");
        // The row name doubles as the expected "fqw" property value, and the second column says
        // whether the variant is compact.
        for (const char *name : {"SpinBox", "DoubleSpinBox", "TimeEdit", "DateEdit", "DateTimeEdit"})
            QTest::newRow(name) << QString::fromLatin1(name) << false;
        for (const char *name :
             {"CompactSpinBox", "CompactDoubleSpinBox", "CompactTimeEdit", "CompactDateEdit", "CompactDateTimeEdit"})
            QTest::newRow(name) << QString::fromLatin1(name) << true;
    }

    void editorsSetUp()
    {
        QFETCH(QString, name);
        QFETCH(bool, compact);
        std::unique_ptr<QAbstractSpinBox> editor(makeEditor(name));
        SpinBoxBase *base = baseOf(editor.get());
        QVERIFY(base);
        QCOMPARE(editor->property("fqw").toString(), name);
        QCOMPARE(styleSourceOf(editor.get()), int(StyleSourceId::SpinBox));
        QCOMPARE(editor->height(), 33);
        // Qt's own step buttons are off. A full editor gets its up and down buttons from the base,
        // and a compact one gets a compact button and a flyout.
        QCOMPARE(editor->buttonSymbols(), QAbstractSpinBox::NoButtons);
        QVERIFY(editor->property("transparent").toBool());
        QVERIFY(editor->property("symbolVisible").toBool());
        QVERIFY(!editor->property("isError").toBool());
        QCOMPARE(editor->contextMenuPolicy(), Qt::CustomContextMenu);
        QCOMPARE(base->isCompact(), compact);
        QCOMPARE(base->upButton() != nullptr, !compact);
        QCOMPARE(base->compactButton() != nullptr, compact);
        QCOMPARE(base->flyout() != nullptr, compact);
        if (compact) {
            // The flyout is not deleted on close, so the same object can be shown again, as
            // compactFlyoutOnFocusAndClick relies on.
            QVERIFY(!base->flyout()->isDeleteOnClose());
            QCOMPARE(base->compactButton()->size(), QSize(26, 33));
        } else {
            QCOMPARE(base->upButton()->size(), QSize(31, 23));
            QCOMPARE(base->upButton()->iconType(), SpinIconType::Up);
            QCOMPARE(base->downButton()->iconType(), SpinIconType::Down);
        }
    }

    void symbolsHideAndPaddingShrinks()
    {
        SpinBox box;
        box.resize(200, 33);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        SpinBoxBase *base = box.spinBoxBase();
        QVERIFY(base->upButton()->isVisible());
        // Both step buttons sit in the right half of the box, within 4 px of its right edge.
        QVERIFY(base->downButton()->geometry().right() <= box.width() - 4);
        QVERIFY(base->upButton()->geometry().left() > box.width() / 2);
        QLineEdit *edit = box.findChild<QLineEdit *>();
        const int before = edit->geometry().right();
        box.setSymbolVisible(false);
        QVERIFY(!box.property("symbolVisible").toBool());
        QVERIFY(!base->upButton()->isVisible());
        QVERIFY(!base->downButton()->isVisible());
        // Hiding the symbols hands their 70 px to the line edit. QTRY waits because the geometry
        // updates later.
        QTRY_COMPARE(edit->geometry().right(), before + 70);
    }

    void stepButtonsStep()
    {
        SpinBox box;
        box.setRange(0, 10);
        box.setValue(9);
        box.resize(200, 33);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // From 9 in 0–10 without wrapping, up gives 10, a second up stays clamped at 10, and down
        // gives 9.
        QTest::mouseClick(box.spinBoxBase()->upButton(), Qt::LeftButton);
        QCOMPARE(box.value(), 10);
        QTest::mouseClick(box.spinBoxBase()->upButton(), Qt::LeftButton);
        QCOMPARE(box.value(), 10);
        QTest::mouseClick(box.spinBoxBase()->downButton(), Qt::LeftButton);
        QCOMPARE(box.value(), 9);
    }

    void errorLineWhileFocused()
    {
        SpinBox box;
        box.resize(200, 33);
        QSignalSpy spy(&box, &SpinBox::errorChanged);
        box.setError(true);
        // Setting the same error state again emits nothing, so only real changes count.
        box.setError(true);
        QCOMPARE(spy.count(), 1);
        QVERIFY(box.property("isError").toBool());

        // Unfocused: no line at all.
        QImage image = renderOn(&box, Qt::white);
        const QColor critical = semanticColor(SemanticColor::Critical, Theme::Light);
        // Row 32 is the bottom row of the 33 px box. Without focus, no error line is drawn there.
        QVERIFY(image.pixelColor(100, 32).rgb() != critical.rgb());

        focus(&box);
        image = box.grab().toImage();
        QCOMPARE(image.pixelColor(100, 32).rgb(), critical.rgb());
        box.setError(false);
        image = box.grab().toImage();
        // Clearing the error while focused turns the bottom line to the theme's accent colour, and
        // that change is the second signal.
        QCOMPARE(image.pixelColor(100, 32).rgb(), ThemeManager::instance()->accentColor().rgb());
        QCOMPARE(spy.count(), 2);
    }

    void compactFlyoutOnFocusAndClick()
    {
        CompactSpinBox box;
        box.resize(160, 33);
        Flyout *flyout = box.spinBoxBase()->flyout();
        ShowCounter counter;
        flyout->installEventFilter(&counter);
        focus(&box);
        // Focusing a compact box opens its flyout by itself.
        QTRY_VERIFY(flyout->isVisible());
        QCOMPARE(counter.shows, 1);
        QTest::mouseClick(box.spinBoxBase()->compactButton(), Qt::LeftButton);
        // Clicking the compact button while the flyout is open does not show it again.
        QCOMPARE(counter.shows, 1);

        // Hiding the symbols closes the flyout but keeps it.
        QPointer<Flyout> guard(flyout);
        box.setSymbolVisible(false);
        QTRY_VERIFY(!flyout->isVisible());
        QVERIFY(!box.spinBoxBase()->compactButton()->isVisible());
        QCoreApplication::processEvents();
        QVERIFY(!guard.isNull());
        box.setSymbolVisible(true);
        QTest::mouseClick(box.spinBoxBase()->compactButton(), Qt::LeftButton);
        QTRY_VERIFY(flyout->isVisible());
        // Once the symbols are visible again, a click reopens the same flyout, so the show count
        // reaches 2.
        QCOMPARE(counter.shows, 2);
        flyout->close();
    }

    void readOnlyCompactKeepsFlyoutClosed()
    {
        CompactSpinBox box;
        box.setReadOnly(true);
        box.resize(160, 33);
        focus(&box);
        QTest::mouseClick(box.spinBoxBase()->compactButton(), Qt::LeftButton);
        QCoreApplication::processEvents();
        // In a read-only box, neither focusing nor clicking the button opens the flyout.
        QVERIFY(!box.spinBoxBase()->flyout()->isVisible());
    }

    void flyoutButtonsStepLikeQt()
    {
        CompactSpinBox box;
        box.setRange(0, 10);
        box.setSingleStep(3);
        box.setWrapping(true);
        box.setValue(9);
        // A plain QSpinBox with identical range, step and wrapping gives the expected value for
        // every step, so the wrap results need not be written out.
        QSpinBox twin;
        twin.setRange(0, 10);
        twin.setSingleStep(3);
        twin.setWrapping(true);
        twin.setValue(9);
        SpinFlyoutView *view = box.spinBoxBase()->flyoutView();
        // 36 x 36, or the tool-button template's larger minimum once styled inside the flyout.
        QVERIFY(view->upButton()->width() >= 36 && view->upButton()->height() >= 36);
        for (int i = 0; i < 3; ++i) {
            view->upButton()->click();
            twin.stepUp();
            QCOMPARE(box.value(), twin.value());
        }
        view->downButton()->click();
        twin.stepDown();
        QCOMPARE(box.value(), twin.value());
    }

    void contextMenuIsTheLibrarys()
    {
        DoubleSpinBox box;
        box.resize(200, 33);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 10), box.mapToGlobal(QPoint(20, 10)));
        // The event goes to the inner line edit, because that is what receives right clicks.
        QCoreApplication::sendEvent(box.findChild<QLineEdit *>(), &event);
        LineEditMenu *menu = nullptr;
        // The menu may be reachable as the active popup or only as a child of the box, so either
        // is accepted.
        QTRY_VERIFY((menu = qobject_cast<LineEditMenu *>(QApplication::activePopupWidget())) != nullptr
                    || (menu = box.findChild<LineEditMenu *>()) != nullptr);
        QCOMPARE(menu->lineEdit(), box.findChild<QLineEdit *>());
        QVERIFY(menu->testAttribute(Qt::WA_DeleteOnClose));
        QPointer<LineEditMenu> guard(menu);
        menu->close();
        // The menu is deleted on close, which the guard sees becoming null.
        QTRY_VERIFY(guard.isNull());
    }

    void spinIconsFollowTheme()
    {
        SpinButton button(SpinIconType::Up);
        const QColor light = inkColor(renderOn(&button, Qt::transparent));
        ThemeManager::instance()->setTheme(Theme::Dark);
        const QColor dark = inkColor(renderOn(&button, Qt::transparent));
        // The icon's ink is dark in Light (lightness below 80) and light in Dark (above 180). init
        // restores Light for the next test.
        QVERIFY2(light.lightness() < 80 && dark.lightness() > 180,
                 qPrintable(light.name(QColor::HexArgb) + QLatin1Char(' ') + dark.name(QColor::HexArgb)));
        QVERIFY(!spinIconPixmap(SpinIconType::Down, 9).isNull());
    }

    void snapshots()
    {
        QWidget host;
        host.resize(440, 220);
        auto *layout = new QGridLayout(&host);
        auto *spin = new SpinBox(&host);
        spin->setValue(42);
        auto *dbl = new DoubleSpinBox(&host);
        dbl->setValue(3.5);
        auto *date = new DateEdit(&host);
        date->setDate(QDate::currentDate());
        auto *compact = new CompactSpinBox(&host);
        compact->setValue(7);
        auto *time = new CompactTimeEdit(&host);
        // The current date and time are used, so snapshots differ from run to run.
        time->setTime(QTime::currentTime());
        // This box is focused just before the snapshot, because the error line is drawn only while
        // focused.
        auto *error = new SpinBox(&host);
        error->setError(true);
        layout->addWidget(spin, 0, 0);
        layout->addWidget(dbl, 0, 1);
        layout->addWidget(date, 1, 0);
        layout->addWidget(compact, 1, 1);
        layout->addWidget(time, 2, 0);
        layout->addWidget(error, 2, 1);
        // Spin boxes fill in their text when first shown.
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        error->setFocus();
        saveThemeSnapshots(&host, QStringLiteral("spinboxes"));
    }
};

QTEST_MAIN(TestSpinBoxes)
#include "tst_spinboxes.moc"
