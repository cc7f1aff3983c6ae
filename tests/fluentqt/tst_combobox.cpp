/*
 * Exercises the Fluent combo box family through QtTest: the plain ComboBox, ModelComboBox backed
 * by an item model, their editable variants and the acrylic versions. Each test slot builds boxes
 * and drives them by direct calls, synthesized mouse, key and enter events, or triggered menu
 * actions. It then checks the current index, the shown text and the signal counts recorded by
 * QSignalSpy. Templates in the anonymous namespace run one check against several box types that
 * share the same interface. init puts the global theme back to Light before every slot, so
 * colour-dependent checks and the two-theme snapshots always start from one state.
 */
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/acryliccombobox.h"
#include "fluentqt/widgets/acryliccomboboxmenu.h"
#include "fluentqt/widgets/acryliceditablecombobox.h"
#include "fluentqt/widgets/combobox.h"
#include "fluentqt/widgets/comboboxmenu.h"
#include "fluentqt/widgets/completermenu.h"
#include "fluentqt/widgets/editablecombobox.h"
#include "fluentqt/widgets/editablemodelcombobox.h"
#include "fluentqt/widgets/lineeditbutton.h"
#include "fluentqt/widgets/modelcombobox.h"
#include "widgetpaintcheck.h"

#include <QAction>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QVBoxLayout>
#include <QtTest>

using namespace FluentQt;
using WidgetPaintCheck::saveSnapshot;

namespace {


// Returns a heap item with no owner; the model takes ownership once the item is appended, inserted
// or set.
QStandardItem *row(const QString &text)
{
    return new QStandardItem(text);
}

// Enter and leave drive the hover look, press and release the pressed look.
template <typename Box>
void checkPressAndHover()
{
    // The box is a child of this stack window, so it is deleted when the window leaves scope;
    // show() is needed so the synthesized mouse events reach a visible widget.
    QWidget window;
    window.resize(300, 200);
    auto *box = new Box(&window);
    window.show();
    const QPointF inside(5, 5);
    // QTest has no enter helper, so an enter event is built by hand with the same point as local,
    // window and global position; sendEvent delivers it synchronously, so isHover() is already set
    // at the next check.
    QEnterEvent enter(inside, inside, box->mapToGlobal(inside));
    QApplication::sendEvent(box, &enter);
    QVERIFY(box->isHover());
    QVERIFY(!box->isPressed());
    // Press and release happen without moving the pointer, so hover must survive the release while
    // the pressed look comes and goes.
    QTest::mousePress(box, Qt::LeftButton, {}, inside.toPoint());
    QVERIFY(box->isPressed());
    QTest::mouseRelease(box, Qt::LeftButton, {}, inside.toPoint());
    QVERIFY(!box->isPressed());
    QVERIFY(box->isHover());
    // A bare Leave event is enough to clear hover; no position is needed.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(box, &leave);
    QVERIFY(!box->isHover());
}

// The drop button opens the menu and closes it again; a row activates with the edit's text.
template <typename Box>
void checkEditableDropButton()
{
    QWidget window;
    window.resize(300, 200);
    auto *box = new Box(&window);
    box->addItem(QStringLiteral("a"));
    box->addItem(QStringLiteral("b"));
    window.show();
    QSignalSpy activated(box, &Box::activated);
    QSignalSpy textActivated(box, &Box::textActivated);

    box->dropButton()->click();
    // A QPointer tracks the menu so its deletion can be observed after the box has dropped its own
    // reference.
    QPointer<ComboBoxMenu> menu = box->dropMenu();
    QVERIFY(menu);
    QVERIFY(menu->isVisible());
    QCOMPARE(menu->menuActions().size(), 2);
    // Row 0 is current because the first item added to an empty box becomes current.
    QCOMPARE(menu->view()->currentRow(), 0);
    box->dropButton()->click();
    // The box forgets the menu as soon as the second click lands, but the menu object may go away
    // later, so the guarded pointer is polled.
    QVERIFY(!box->dropMenu());
    QTRY_VERIFY(menu.isNull());

    box->dropButton()->click();
    QVERIFY(box->dropMenu());
    // Triggering the second action selects row 1 and emits activated with the index and
    // textActivated with the row's text; the test then closes the menu itself.
    box->dropMenu()->menuActions().at(1)->trigger();
    QCOMPARE(box->currentIndex(), 1);
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.at(0).at(0).toInt(), 1);
    QCOMPARE(textActivated.at(0).at(0).toString(), QStringLiteral("b"));
    box->dropMenu()->close();
    QTRY_VERIFY(!box->dropMenu());
}

// A completion chosen in the completer menu selects the entry with that text, when there is one.
template <typename Box>
void checkCompletionSelects()
{
    // The box is never shown; completion only depends on signals and item texts.
    Box box;
    box.addItem(QStringLiteral("a"));
    box.addItem(QStringLiteral("b"));
    // The box is passed to the constructor, and unique_ptr holds the menu; the unique_ptr is
    // declared after the box, so it is destroyed first.
    std::unique_ptr<CompleterMenu> menu(new CompleterMenu(&box));
    box.setCompleterMenu(menu.get());
    // The completer's signal is emitted directly to simulate the user picking a completion.
    emit menu->activated(QStringLiteral("b"));
    QCOMPARE(box.currentIndex(), 1);
    QCOMPARE(box.text(), QStringLiteral("b"));
    // A text that matches no item leaves the current index where it was.
    emit menu->activated(QStringLiteral("none"));
    QCOMPARE(box.currentIndex(), 1);
    // The box is detached from the menu before unique_ptr deletes it at scope end.
    box.setCompleterMenu(nullptr);
}

} // namespace

class TestComboBox : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init before each test function; the theme is process-wide, so a slot that
    // changes it cannot leak into the next one.
    void init() { ThemeManager::instance()->setTheme(Theme::Light); }

    void firstItemBecomesCurrent()
    {
        ComboBox box;
        // A new box has no current item; the fqw property carries the widget's class name.
        QCOMPARE(box.currentIndex(), -1);
        QCOMPARE(box.property("fqw").toString(), QStringLiteral("ComboBox"));
        QCOMPARE(box.minimumHeight(), 32);
        QSignalSpy index(&box, &ComboBox::currentIndexChanged);
        QSignalSpy text(&box, &ComboBox::currentTextChanged);
        // addItem takes text, icon and user data; only the first item added to an empty box
        // becomes current, so four additions emit one index signal and one text signal.
        box.addItem(QStringLiteral("主变量"), QIcon(), 1);
        box.addItem(QStringLiteral("第二变量"), QIcon(), 2);
        box.addItems({QStringLiteral("第三变量"), QStringLiteral("主变量")});
        QCOMPARE(box.count(), 4);
        QCOMPARE(index.count(), 1);
        QCOMPARE(index.at(0).at(0).toInt(), 0);
        QCOMPARE(text.count(), 1);
        QCOMPARE(box.text(), QStringLiteral("主变量"));
        QCOMPARE(box.currentData(), QVariant(1));
        QCOMPARE(box.itemData(1), QVariant(2));
        // An index past the end yields an invalid QVariant instead of failing.
        QVERIFY(!box.itemData(7).isValid());

        // An out-of-range index is ignored, and re-selecting the current row emits nothing, so the
        // spy still holds one signal.
        box.setCurrentIndex(box.count());
        box.setCurrentIndex(0);
        QCOMPARE(index.count(), 1);

        // Same text: only the index signal.
        box.setCurrentIndex(3);
        QCOMPARE(index.count(), 2);
        QCOMPARE(text.count(), 1);
    }

    void findDataFirstMatch()
    {
        // Two items carry the data 7; findData returns the lower index, and an invalid QVariant
        // matches no item.
        ComboBox box;
        box.addItem(QStringLiteral("a"), QIcon(), 5);
        box.addItem(QStringLiteral("b"), QIcon(), 7);
        box.addItem(QStringLiteral("c"), QIcon(), 7);
        QCOMPARE(box.findData(7), 1);
        QCOMPARE(box.findData(9), -1);
        QCOMPARE(box.findData(QVariant()), -1);
    }

    void placeholder()
    {
        ComboBox box;
        box.addItem(QStringLiteral("a"), QIcon(), 5);
        QSignalSpy index(&box, &ComboBox::currentIndexChanged);
        QSignalSpy state(&box, &ComboBox::placeholderTextChanged);
        // The placeholder shows in place of the text while row 0 stays current with its data;
        // placeholderTextChanged fires once.
        box.setPlaceholderText(QStringLiteral("请选择"));
        QCOMPARE(box.text(), QStringLiteral("请选择"));
        QVERIFY(box.isPlaceholderText());
        QCOMPARE(box.property("isPlaceholderText").toBool(), true);
        QCOMPARE(box.currentIndex(), 0);
        QCOMPARE(box.currentData(), QVariant(5));
        QCOMPARE(state.count(), 1);

        box.setCurrentIndex(0);
        QCOMPARE(index.count(), 0);
        // Moving to -1 clears the current data while the text keeps showing the placeholder; the
        // index spy records no signal for this step.
        box.setCurrentIndex(-1);
        QCOMPARE(index.count(), 0);
        QCOMPARE(box.currentIndex(), -1);
        QVERIFY(!box.currentData().isValid());
        QCOMPARE(box.text(), QStringLiteral("请选择"));

        // clear() keeps showing the placeholder; the first item added afterwards becomes current
        // and replaces it.
        box.clear();
        QCOMPARE(box.count(), 0);
        QCOMPARE(box.text(), QStringLiteral("请选择"));
        box.addItem(QStringLiteral("b"));
        QCOMPARE(box.currentIndex(), 0);
        QVERIFY(!box.isPlaceholderText());
        // Clearing while a real item is current leaves empty text instead of the placeholder.
        box.clear();
        QVERIFY(box.text().isEmpty());
    }

    void menuOpensAndActivates()
    {
        QWidget window;
        window.resize(300, 200);
        auto *box = new ComboBox(&window);
        box->move(20, 20);
        box->addItem(QStringLiteral("a"));
        box->addItem(QStringLiteral("b"));
        box->addItem(QStringLiteral("c"));
        box->setCurrentIndex(1);
        window.show();
        QSignalSpy activated(box, &ComboBox::activated);
        QSignalSpy textActivated(box, &ComboBox::textActivated);
        QSignalSpy index(box, &ComboBox::currentIndexChanged);

        // A click anywhere on the box opens its drop menu; the menu's current row follows the
        // box's current index.
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(box->dropMenu());
        ComboBoxMenu *menu = box->dropMenu();
        QVERIFY(menu->isVisible());
        QCOMPARE(menu->menuActions().size(), 3);
        QCOMPARE(menu->view()->currentRow(), 1);
        QCOMPARE(menu->view()->objectName(), QStringLiteral("comboListWidget"));
        // WA_DeleteOnClose means the menu deletes itself when closed, so the box may not keep it
        // past closing; see the polled checks below.
        QVERIFY(menu->testAttribute(Qt::WA_DeleteOnClose));
        QVERIFY(menu->view()->width() >= box->width());
        // The drop-down animation slides the menu into place below the box.
        QTRY_VERIFY(menu->y() >= box->mapToGlobal(QPoint(0, box->height())).y() - 5);
        // The arrow animation moves to y 2.0 while the menu is open and back to 0.0 after it
        // closes.
        QTRY_COMPARE(box->arrowAni()->y(), 2.0);

        // The current item again: activation signals only.
        menu->menuActions().at(1)->trigger();
        QCOMPARE(activated.count(), 1);
        QCOMPARE(textActivated.at(0).at(0).toString(), QStringLiteral("b"));
        QCOMPARE(index.count(), 0);
        menu->close();
        // The box's reference is cleared on the close path, which is polled instead of assumed to
        // be immediate.
        QTRY_VERIFY(!box->dropMenu());
        QTRY_COMPARE(box->arrowAni()->y(), 0.0);

        // A click on a row chooses it and closes the menu.
        QTest::mouseClick(box, Qt::LeftButton);
        QPointer<ComboBoxMenu> chosen = box->dropMenu();
        QVERIFY(chosen);
        QListWidget *rows = chosen->view();
        // List views get mouse events on their viewport, so the click goes to the centre of the
        // third row's visual rect in viewport coordinates.
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualItemRect(rows->item(2)).center());
        QTRY_VERIFY(chosen.isNull());
        QVERIFY(!box->dropMenu());
        QCOMPARE(box->currentIndex(), 2);
        QCOMPARE(index.count(), 1);
        QCOMPARE(activated.last().at(0).toInt(), 2);

        // A click on the box while its menu is open closes it for good.
        QTest::mouseClick(box, Qt::LeftButton);
        QPointer<ComboBoxMenu> open = box->dropMenu();
        QVERIFY(open);
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(!box->dropMenu());
        QTRY_VERIFY(open.isNull());
    }

    void emptyBoxOpensNothing()
    {
        ComboBox box;
        box.show();
        // With no items a click opens no menu and never starts the arrow animation.
        QTest::mouseClick(&box, Qt::LeftButton);
        QVERIFY(!box.dropMenu());
        QCOMPARE(box.arrowAni()->y(), 0.0);
        QCOMPARE(box.arrowAni()->state(), QAbstractAnimation::Stopped);
    }

    void menuOpensUpwardNearBottom()
    {
        // The window is placed 50 px above the bottom of the available screen area and frameless,
        // so five rows cannot fit below the box.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget window;
        window.setWindowFlags(Qt::FramelessWindowHint);
        window.setGeometry(screen.left() + 20, screen.bottom() - 50, 200, 40);
        auto *box = new ComboBox(&window);
        for (int i = 0; i < 8; ++i)
            box->addItem(QStringLiteral("item %1").arg(i));
        box->setMaxVisibleItems(5);
        window.show();
        QTest::mouseClick(box, Qt::LeftButton);
        ComboBoxMenu *menu = box->dropMenu();
        QVERIFY(menu);
        // The menu must end above the box's top edge, with 20 px of slack for shadow and margins;
        // only five of the eight rows are shown at once.
        QTRY_VERIFY(menu->geometry().bottom() <= box->mapToGlobal(QPoint(0, 0)).y() + 20);
        QCOMPARE(menu->view()->maxVisibleItems(), 5);
        menu->close();
    }

    void acrylicVariants()
    {
        AcrylicComboBox box;
        QCOMPARE(box.property("fqw").toString(), QStringLiteral("AcrylicComboBox"));
        // createComboMenu is the factory the box uses for its menu; the acrylic box must produce
        // the acrylic menu type with its own viewport margins.
        std::unique_ptr<ComboBoxMenu> menu(box.createComboMenu());
        QVERIFY(qobject_cast<AcrylicComboBoxMenu *>(menu.get()));
        QCOMPARE(menu->property("fqw").toString(), QStringLiteral("AcrylicComboBoxMenu"));
        QCOMPARE(menu->view()->objectName(), QStringLiteral("comboListWidget"));
        QCOMPARE(menu->view()->viewportMargins(), QMargins(0, 2, 0, 6));
        AcrylicEditableComboBox editable;
        QCOMPARE(editable.property("fqw").toString(), QStringLiteral("AcrylicEditableComboBox"));
        // The editable acrylic box takes its style sheet from the ComboBox style source.
        QCOMPARE(styleSourceOf(&editable), int(StyleSourceId::ComboBox));
    }

    void editableTyping()
    {
        EditableComboBox box;
        QCOMPARE(box.property("fqw").toString(), QStringLiteral("EditableComboBox"));
        // The right text margin keeps typed text clear of the buttons along the right edge.
        QCOMPARE(box.textMargins(), QMargins(0, 0, 29, 0));
        QCOMPARE(box.dropButton()->size(), QSize(30, 25));
        box.addItem(QStringLiteral("HART"));
        box.addItem(QStringLiteral("Modbus"));
        // The third item repeats the first item's text, so exact matching by text can be checked
        // below.
        box.addItem(QStringLiteral("HART"));
        QCOMPARE(box.currentIndex(), 0);
        QCOMPARE(box.text(), QStringLiteral("HART"));

        QSignalSpy index(&box, &EditableComboBox::currentIndexChanged);
        QSignalSpy text(&box, &EditableComboBox::currentTextChanged);
        // "Mod" is only a prefix of "Modbus"; text that matches no item exactly leaves no current
        // row.
        box.setText(QStringLiteral("Mod"));
        QCOMPARE(box.currentIndex(), -1);
        // Exact text picks the first of the two equal items, index 0; each setText emits one text
        // and one index signal, two of each in total.
        box.setText(QStringLiteral("HART"));
        QCOMPARE(box.currentIndex(), 0);
        QCOMPARE(text.count(), 2);
        QCOMPARE(index.count(), 2);

        // Clearing the selection also clears the edit and shows the placeholder state.
        box.setCurrentIndex(-1);
        QVERIFY(box.text().isEmpty());
        QCOMPARE(index.last().at(0).toInt(), -1);
        QVERIFY(box.isPlaceholderText());
    }

    void editableReturnAndClear()
    {
        QWidget window;
        auto *box = new EditableComboBox(&window);
        box->addItem(QStringLiteral("a"));
        window.show();
        // Focus is needed so QTest key clicks reach the box.
        box->setFocus();
        QSignalSpy index(box, &EditableComboBox::currentIndexChanged);
        // Return with an empty edit adds nothing; with new text it appends an item and makes it
        // current.
        box->setText(QString());
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(box->count(), 1);
        box->setText(QStringLiteral("new"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(box->count(), 2);
        QCOMPARE(box->currentIndex(), 1);
        QCOMPARE(box->itemText(1), QStringLiteral("new"));

        index.clear();
        // The clear button empties the edit and drops the selection to -1.
        box->clearButton()->click();
        QVERIFY(box->text().isEmpty());
        QCOMPARE(box->currentIndex(), -1);
        QCOMPARE(index.last().at(0).toInt(), -1);
    }

    void editableMenu()
    {
        QWidget window;
        window.resize(300, 200);
        auto *box = new EditableComboBox(&window);
        box->addItem(QStringLiteral("a"));
        box->addItem(QStringLiteral("b"));
        window.show();
        QSignalSpy textActivated(box, &EditableComboBox::textActivated);
        box->dropButton()->click();
        QVERIFY(box->dropMenu());
        box->dropMenu()->menuActions().at(1)->trigger();
        QCOMPARE(box->currentIndex(), 1);
        QCOMPARE(textActivated.at(0).at(0).toString(), QStringLiteral("b"));
        box->dropMenu()->close();
        QTRY_VERIFY(!box->dropMenu());
    }

    void modelFollowsRows()
    {
        // The box creates its own QStandardItemModel and, while that model is empty, shows the
        // placeholder.
        ModelComboBox box;
        QCOMPARE(box.property("fqw").toString(), QStringLiteral("ModelComboBox"));
        QVERIFY(box.isPlaceholderText());
        QCOMPARE(box.currentIndex(), -1);
        auto *model = qobject_cast<QStandardItemModel *>(box.model());
        QVERIFY(model);
        QSignalSpy index(&box, &ModelComboBox::currentIndexChanged);
        // The first row appended to the empty model becomes current and emits index 0.
        model->appendRow(row(QStringLiteral("b")));
        QCOMPARE(index.count(), 1);
        QCOMPARE(index.at(0).at(0).toInt(), 0);
        QCOMPARE(box.text(), QStringLiteral("b"));
        // Inserting a row before the current one moves the current index to 1, with a signal,
        // while the shown text stays the same.
        model->insertRow(0, row(QStringLiteral("a")));
        QCOMPARE(box.currentIndex(), 1);
        QCOMPARE(index.last().at(0).toInt(), 1);
        QCOMPARE(box.text(), QStringLiteral("b"));

        // Tool tips change nothing; a new decoration stays hidden while icons are off.
        QSignalSpy text(&box, &ModelComboBox::currentTextChanged);
        model->item(1)->setToolTip(QStringLiteral("tip"));
        QCOMPARE(text.count(), 0);
        // With icons turned off, icon() stays null even after the current item gets a decoration;
        // turning icons on shows it at once.
        box.setIconVisible(false);
        QPixmap pixmap(8, 8);
        pixmap.fill(Qt::red);
        model->item(1)->setIcon(QIcon(pixmap));
        QVERIFY(box.icon().isNull());
        box.setIconVisible(true);
        QVERIFY(!box.icon().isNull());
        // Renaming the current row updates the shown text.
        model->item(1)->setText(QStringLiteral("bee"));
        QCOMPARE(box.text(), QStringLiteral("bee"));

        // Removing every row leaves no current row and brings the placeholder back.
        model->removeRows(0, 2);
        QCOMPARE(box.currentIndex(), -1);
        QCOMPARE(index.last().at(0).toInt(), -1);
        QVERIFY(box.isPlaceholderText());
    }

    void modelRemovalShowsReplacement()
    {
        ModelComboBox box;
        auto *model = qobject_cast<QStandardItemModel *>(box.model());
        for (const char *text : {"a", "b", "c"})
            model->appendRow(row(QString::fromLatin1(text)));
        box.setCurrentIndex(1);
        // Removing the current row keeps index 1, which now points at "c" moved up from index 2.
        model->removeRow(1);
        QCOMPARE(box.currentIndex(), 1);
        QCOMPARE(box.text(), QStringLiteral("c"));

        QStringListModel list(QStringList{QStringLiteral("x"), QStringLiteral("y")});
        // Setting a new model selects its first row, and a reset with setStringList selects the
        // first row again; an empty list leaves no current row.
        box.setModel(&list);
        QCOMPARE(box.currentIndex(), 0);
        QCOMPARE(box.text(), QStringLiteral("x"));
        list.setStringList({QStringLiteral("p")});
        QCOMPARE(box.text(), QStringLiteral("p"));
        list.setStringList({});
        QCOMPARE(box.currentIndex(), -1);
    }

    void modelMenuDisabledRows()
    {
        QWidget window;
        window.resize(300, 200);
        auto *box = new ModelComboBox(&window);
        auto *model = qobject_cast<QStandardItemModel *>(box->model());
        model->appendRow(row(QStringLiteral("on")));
        QStandardItem *off = row(QStringLiteral("off"));
        // A disabled model row becomes a disabled action in the drop menu.
        off->setEnabled(false);
        model->appendRow(off);
        window.show();
        QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY(box->dropMenu());
        QVERIFY(box->dropMenu()->menuActions().at(0)->isEnabled());
        QVERIFY(!box->dropMenu()->menuActions().at(1)->isEnabled());
        box->dropMenu()->close();
    }

    void editableModel()
    {
        EditableModelComboBox box;
        QCOMPARE(box.property("fqw").toString(), QStringLiteral("EditableModelComboBox"));
        auto *model = qobject_cast<QStandardItemModel *>(box.model());
        QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
        // addItem returns the new row's index, with the user data stored under Qt::UserRole; the
        // spy sees no rowsInserted signal from this call.
        const QModelIndex added = box.addItem(QStringLiteral("alpha"), QIcon(), 42);
        QCOMPARE(inserted.count(), 0);
        QCOMPARE(added.data(Qt::UserRole), QVariant(42));
        QCOMPARE(box.currentIndex(), 0);
        QCOMPARE(box.text(), QStringLiteral("alpha"));
        box.addItem(QStringLiteral("beta"));
        QCOMPARE(box.findText(QStringLiteral("beta")), 1);
        QCOMPARE(box.findText(QStringLiteral("gamma")), -1);

        // Typed text survives a reset that leaves rows.
        box.setText(QStringLiteral("typed"));
        // Replacing row 0 with setItem leaves the typed text alone.
        model->setItem(0, row(QStringLiteral("alpha2")));
        QCOMPARE(box.text(), QStringLiteral("typed"));

        box.setText(QStringLiteral("beta"));
        QCOMPARE(box.currentIndex(), 1);
        QSignalSpy index(&box, &EditableModelComboBox::currentIndexChanged);
        // Clearing the whole model empties the edit and emits -1.
        model->clear();
        QVERIFY(box.text().isEmpty());
        QCOMPARE(index.last().at(0).toInt(), -1);
    }

    void pressAndHoverLooks()
    {
        // QVERIFY returns only from the helper, so each result is checked here to stop after the
        // first failing box type.
        checkPressAndHover<ComboBox>();
        if (QTest::currentTestFailed())
            return;
        checkPressAndHover<ModelComboBox>();
        if (QTest::currentTestFailed())
            return;
        checkPressAndHover<EditableComboBox>();
        if (QTest::currentTestFailed())
            return;
        checkPressAndHover<EditableModelComboBox>();
    }

    void editableDropButtonToggles()
    {
        checkEditableDropButton<EditableComboBox>();
        if (QTest::currentTestFailed())
            return;
        checkEditableDropButton<EditableModelComboBox>();
    }

    void editableCompletionSelects()
    {
        checkCompletionSelects<EditableComboBox>();
        if (QTest::currentTestFailed())
            return;
        checkCompletionSelects<EditableModelComboBox>();
    }

    void snapshots()
    {
        // Both themes are rendered in one slot; the host's object-name rule colours only the host
        // and not the boxes inside it.
        for (Theme theme : {Theme::Light, Theme::Dark}) {
            ThemeManager::instance()->setTheme(theme);
            QWidget host;
            host.setObjectName(QStringLiteral("host"));
            host.setStyleSheet(theme == Theme::Dark ? QStringLiteral("#host{background:#202020}")
                                                    : QStringLiteral("#host{background:#f3f3f3}"));
            auto *layout = new QVBoxLayout(&host);
            auto *box = new ComboBox(&host);
            box->addItems({QStringLiteral("轮询地址 0"), QStringLiteral("轮询地址 1")});
            auto *placeholder = new ComboBox(&host);
            placeholder->addItem(QStringLiteral("x"));
            placeholder->setPlaceholderText(QStringLiteral("请选择单位"));
            // Setting index -1 after the placeholder makes the second box show its placeholder in
            // the image.
            placeholder->setCurrentIndex(-1);
            auto *editable = new EditableComboBox(&host);
            editable->addItem(QStringLiteral("COM3"));
            layout->addWidget(box);
            layout->addWidget(placeholder);
            layout->addWidget(editable);
            host.resize(260, 150);
            host.show();
            // The snapshot file name carries the theme so the two images do not overwrite each
            // other.
            saveSnapshot(&host, theme == Theme::Dark ? QStringLiteral("combobox-dark")
                                                     : QStringLiteral("combobox-light"));
        }
    }
};

// QTEST_MAIN creates the application object and runs every private slot in order; the moc include
// is needed because Q_OBJECT is declared in this .cpp.
QTEST_MAIN(TestComboBox)
#include "tst_combobox.moc"
