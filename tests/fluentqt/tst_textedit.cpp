/*
 * Tests the library's text edits and their context menu. It checks what the constructors set up:
 * the fqw property, style source, font size, scroll delegate and an edit layer sitting over the
 * viewport. It checks which menu actions appear for each read-only and selection state, on both
 * plain and rich edits, and that an empty read-only edit leaves no menu. It checks that copy and
 * undo act through the menu, and that the layer follows the viewport on resize and draws an accent
 * line along its bottom only while the edit has focus. Snapshots are saved in the light and dark
 * themes.
 */
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/editlayer.h"
#include "fluentqt/widgets/plaintextedit.h"
#include "fluentqt/widgets/smoothscrolldelegate.h"
#include "fluentqt/widgets/textbrowser.h"
#include "fluentqt/widgets/textedit.h"
#include "fluentqt/widgets/texteditmenu.h"
#include "widgetpaintcheck.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QtTest>

using namespace FluentQt;
using WidgetPaintCheck::actionTexts;
using WidgetPaintCheck::saveSnapshot;

namespace {



// Sets the anchor at start and then moves to end with KeepAnchor, selecting [start, end).
// textCursor() returns a copy, so the cursor has to be written back with setTextCursor.
void selectRange(QPlainTextEdit *edit, int start, int end)
{
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    edit->setTextCursor(cursor);
}

} // namespace

class TestTextEdit : public QObject
{
    Q_OBJECT

private slots:
    // focusLineFollowsResize switches to Dark, so each test begins by resetting to Light.
    void init() { ThemeManager::instance()->setTheme(Theme::Light); }

    void setUp()
    {
        TextEdit text;
        PlainTextEdit plain;
        TextBrowser browser;
        QCOMPARE(text.property("fqw").toString(), QStringLiteral("TextEdit"));
        QCOMPARE(plain.property("fqw").toString(), QStringLiteral("PlainTextEdit"));
        QCOMPARE(browser.property("fqw").toString(), QStringLiteral("TextBrowser"));
        QCOMPARE(styleSourceOf(&plain), int(StyleSourceId::LineEdit));
        QCOMPARE(plain.font().pixelSize(), 14);
        QVERIFY(plain.scrollDelegate());
        QCOMPARE(plain.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // The layer is a child of the viewport, not of the edit, so its geometry is compared with
        // viewport()->rect() later on.
        QCOMPARE(plain.layer()->parentWidget(), plain.viewport());
        QCOMPARE(plain.layer()->objectName(), QStringLiteral("editLayer"));
        QCOMPARE(plain.layer()->property("fqw").toString(), QStringLiteral("EditLayer"));
        QVERIFY(plain.layer()->testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    void menuForState_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("select");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("read-only selection") << "line one" << true << true
                                             << QStringList{QStringLiteral("Copy"), QStringLiteral("Select all")};
        QTest::newRow("read-only") << "line one" << true << false << QStringList{QStringLiteral("Select all")};
        // An empty read-only edit yields no actions at all, which matches
        // emptyReadOnlyShowsNoMenu.
        QTest::newRow("read-only empty") << "" << true << false << QStringList();
        QTest::newRow("writable selection") << "line one" << false << true
                                            << QStringList{QStringLiteral("Cut"), QStringLiteral("Copy"),
                                                           QStringLiteral("Paste"), QStringLiteral("Cancel"),
                                                           QStringLiteral("Select all")};
    }

    void menuForState()
    {
        QFETCH(QString, text);
        QFETCH(bool, readOnly);
        QFETCH(bool, select);
        QFETCH(QStringList, expected);
        // The clipboard is given text first, so the writable row can expect a Paste entry.
        QApplication::clipboard()->setText(QStringLiteral("clip"));
        PlainTextEdit edit;
        edit.setPlainText(text);
        edit.setReadOnly(readOnly);
        // Selects positions 0 to 4, that is "line" in "line one".
        if (select)
            selectRange(&edit, 0, 4);
        TextEditMenu menu(&edit);
        QVERIFY(menu.isPlainText());
        menu.createActions();
        QCOMPARE(actionTexts(&menu), expected);

        // The same rows must give the same actions on the rich TextEdit. Its selection is made
        // inline because selectRange only takes a QPlainTextEdit.
        TextEdit rich;
        rich.setPlainText(text);
        rich.setReadOnly(readOnly);
        if (select) {
            QTextCursor cursor = rich.textCursor();
            cursor.setPosition(0);
            cursor.setPosition(4, QTextCursor::KeepAnchor);
            rich.setTextCursor(cursor);
        }
        TextEditMenu richMenu(&rich);
        QVERIFY(!richMenu.isPlainText());
        richMenu.createActions();
        QCOMPARE(actionTexts(&richMenu), expected);
    }

    void copyAndUndo()
    {
        PlainTextEdit edit;
        edit.setPlainText(QStringLiteral("alpha beta"));
        // The menu is built while "beta" (6 to 10) is selected; the selection then moves to "al".
        // Triggering action 1, Copy in the Cut, Copy order, still leaves "beta" on the clipboard.
        selectRange(&edit, 6, 10);
        TextEditMenu menu(&edit);
        menu.createActions();
        selectRange(&edit, 0, 2);
        menu.menuActions().at(1)->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("beta"));

        edit.insertPlainText(QStringLiteral("!"));
        TextEditMenu undoMenu(&edit);
        undoMenu.createActions();
        // Cancel is found by position, second from the end before Select all, and its text is
        // checked. It undoes the inserted "!".
        QAction *cancel = undoMenu.menuActions().at(undoMenu.menuActions().size() - 2);
        QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
        cancel->trigger();
        QCOMPARE(edit.toPlainText(), QStringLiteral("alpha beta"));
    }

    void emptyReadOnlyShowsNoMenu()
    {
        PlainTextEdit edit;
        edit.setReadOnly(true);
        edit.show();
        // The event carries the local point (5,5) and its global equivalent.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), edit.mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(&edit, &event);
        QPointer<TextEditMenu> menu = edit.findChild<TextEditMenu *>();
        // The menu may never have been created, or may exist but stay hidden. QTRY_VERIFY then
        // waits until any menu that was created has been deleted.
        QVERIFY(!menu || !menu->isVisible());
        QTRY_VERIFY(menu.isNull());
    }

    void focusLineFollowsResize()
    {
        QWidget window;
        auto *layout = new QHBoxLayout(&window);
        auto *edit = new PlainTextEdit(&window);
        auto *other = new PlainTextEdit(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        window.resize(400, 150);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        // The layer must cover the viewport exactly, both after focus and again after the window
        // grows.
        QTRY_COMPARE(edit->layer()->geometry(), edit->viewport()->rect());
        window.resize(500, 220);
        QTRY_COMPARE(edit->layer()->geometry(), edit->viewport()->rect());

        const QImage image = edit->layer()->grab().toImage();
        const int h = image.height();
        const QRgb accent = ThemeManager::instance()->accentColor().rgb();
        // The bottom two pixel rows of the layer are the accent colour, and the row at h-4 is
        // fully transparent.
        QCOMPARE(image.pixelColor(image.width() / 2, h - 1).rgb(), accent);
        QCOMPARE(image.pixelColor(image.width() / 2, h - 2).rgb(), accent);
        QCOMPARE(image.pixelColor(image.width() / 2, h - 4).alpha(), 0);
        saveSnapshot(&window, QStringLiteral("textedit-light"));

        other->setFocus();
        QTRY_VERIFY(!edit->hasFocus());
        // After focus moves to the other edit, the bottom row is transparent. The earlier width
        // and height still apply because the window was not resized.
        QCOMPARE(edit->layer()->grab().toImage().pixelColor(image.width() / 2, h - 1).alpha(), 0);
        ThemeManager::instance()->setTheme(Theme::Dark);
        // The text is set after the dark theme, so the dark snapshot shows text drawn in dark
        // colours.
        edit->setPlainText(QStringLiteral("FF FF 82 26 ..."));
        saveSnapshot(&window, QStringLiteral("textedit-dark"));
    }
};

QTEST_MAIN(TestTextEdit)
#include "tst_textedit.moc"
