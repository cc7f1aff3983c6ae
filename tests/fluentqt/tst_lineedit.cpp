/*
 * Exercises the library's single-line edits and their popups under QtTest. It covers the plain,
 * search, password and acrylic variants. Each variant is checked for default geometry, text
 * margins, button visibility, signals, painted border colours, context-menu contents and completer
 * popups. Tests that depend on focus or typing first show and activate a window through
 * focusInWindow, then focus the edit. Completer tests wait for the popup with openCompleterMenu,
 * because the popup can appear only after later event processing. Before every test, init puts the
 * light theme back and empties the clipboard, so one test's theme or clipboard text cannot decide
 * another's outcome.
 */
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/themecolor.h"
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/acryliccompletermenu.h"
#include "fluentqt/widgets/acryliclineedit.h"
#include "fluentqt/widgets/acryliclineeditmenu.h"
#include "fluentqt/widgets/acrylicsearchlineedit.h"
#include "fluentqt/widgets/completermenu.h"
#include "fluentqt/widgets/lineedit.h"
#include "fluentqt/widgets/lineeditbutton.h"
#include "fluentqt/widgets/lineeditmenu.h"
#include "fluentqt/widgets/passwordlineedit.h"
#include "fluentqt/widgets/searchlineedit.h"
#include "widgetpaintcheck.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QScreen>
#include <QSignalSpy>
#include <QStringListModel>
#include <QVBoxLayout>
#include <QtTest>

using namespace FluentQt;
using WidgetPaintCheck::actionTexts;
using WidgetPaintCheck::saveSnapshot;

namespace {



// Shows a window holding the edit and gives the edit the keyboard focus.
void focusInWindow(QWidget *window, QWidget *edit)
{
    window->show();
    window->activateWindow();
    // A QVERIFY failure here returns from this helper only. QTest records the failure, but the
    // calling test goes on with its next line.
    QVERIFY(QTest::qWaitForWindowActive(window));
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
}

// Polls for up to VELMORIX_HANG_GUARD_MS until the edit has built a completer menu and shown it.
// It returns null on timeout, so the caller's QVERIFY(menu) is where a missing popup is reported.
CompleterMenu *openCompleterMenu(LineEdit *edit)
{
    const bool shown = QTest::qWaitFor([edit] { return edit->completerMenu() && edit->completerMenu()->isVisible(); },
                                         VELMORIX_HANG_GUARD_MS);
    return shown ? edit->completerMenu() : nullptr;
}

} // namespace

// Each private slot is one test case, and init runs before every one of them. A slot ending in
// _data supplies rows to the slot of the same name without that suffix.
class TestLineEdit : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        ThemeManager::instance()->setTheme(Theme::Light);
        // An empty clipboard keeps copyUsesCapturedSelection honest, because it reads back what
        // its Copy action wrote. It also fixes which actions LineEditMenu offers, since Paste
        // depends on clipboard text.
        QApplication::clipboard()->clear();
    }

    void setUp()
    {
        LineEdit edit;
        QCOMPARE(edit.maximumHeight(), 33);
        // The fqw property carries the concrete class name of each variant, and the clear button
        // carries its edit's value.
        QCOMPARE(edit.property("transparent").toBool(), true);
        QCOMPARE(edit.property("fqw").toString(), QStringLiteral("LineEdit"));
        QCOMPARE(edit.font().pixelSize(), 14);
        QVERIFY(edit.clearButton()->isHidden());
        QCOMPARE(edit.clearButton()->size(), QSize(29, 25));
        QCOMPARE(edit.clearButton()->objectName(), QStringLiteral("lineEditButton"));
        QCOMPARE(edit.clearButton()->property("fqw").toString(), QStringLiteral("LineEdit"));
        QCOMPARE(edit.clearButton()->iconSize(), QSize(10, 10));
        // A fresh edit has no completer, either in the library's accessor or in the base
        // QLineEdit's own slot.
        QVERIFY(!edit.completer());
        QVERIFY(!edit.QLineEdit::completer());

        QCOMPARE(SearchLineEdit().property("fqw").toString(), QStringLiteral("SearchLineEdit"));
        QCOMPARE(PasswordLineEdit().property("fqw").toString(), QStringLiteral("PasswordLineEdit"));
        QCOMPARE(AcrylicLineEdit().property("fqw").toString(), QStringLiteral("AcrylicLineEdit"));
        QCOMPARE(AcrylicSearchLineEdit().property("fqw").toString(), QStringLiteral("AcrylicSearchLineEdit"));
        QCOMPARE(styleSourceOf(&edit), int(StyleSourceId::LineEdit));
    }

    void textMargins()
    {
        LineEdit edit;
        edit.setClearButtonEnabled(true);
        // The right text margin reserves room for the buttons shown inside the edit. The clear
        // button takes 28 and the search or view button takes 30; a password edit with both takes
        // 58.
        QCOMPARE(edit.textMargins(), QMargins(0, 0, 28, 0));
        edit.setClearButtonEnabled(false);
        QCOMPARE(edit.textMargins(), QMargins(0, 0, 0, 0));

        SearchLineEdit search;
        QVERIFY(search.isClearButtonEnabled());
        // A fresh SearchLineEdit has its clear button on and reports 59. Setting the clear button
        // again brings this to 58, the same sum as the password edit.
        QCOMPARE(search.textMargins(), QMargins(0, 0, 59, 0));
        search.setClearButtonEnabled(true);
        QCOMPARE(search.textMargins(), QMargins(0, 0, 58, 0));
        search.setClearButtonEnabled(false);
        QCOMPARE(search.textMargins(), QMargins(0, 0, 30, 0));

        PasswordLineEdit password;
        QCOMPARE(password.textMargins(), QMargins(0, 0, 30, 0));
        password.setClearButtonEnabled(true);
        QCOMPARE(password.textMargins(), QMargins(0, 0, 58, 0));
        password.setViewPasswordButtonVisible(false);
        QVERIFY(!password.isViewPasswordButtonVisible());
        // With the view button hidden, only the clear button's 28 remains.
        QCOMPARE(password.textMargins(), QMargins(0, 0, 28, 0));
    }

    // The clear button shows only while the edit both has focus and holds text. A second edit is
    // placed below so focus has somewhere to go. Focus changes arrive through events, hence
    // QTRY_VERIFY.
    void clearButtonFollowsTextAndFocus()
    {
        QWidget window;
        auto *edit = new LineEdit(&window);
        auto *other = new LineEdit(&window);
        other->move(0, 40);
        edit->setClearButtonEnabled(true);
        focusInWindow(&window, edit);
        QVERIFY(edit->clearButton()->isHidden());
        QTest::keyClick(edit, Qt::Key_A);
        QVERIFY(edit->clearButton()->isVisible());
        QTest::keyClick(edit, Qt::Key_Backspace);
        QVERIFY(edit->clearButton()->isHidden());
        QTest::keyClicks(edit, QStringLiteral("abc"));
        QVERIFY(edit->clearButton()->isVisible());
        other->setFocus();
        QTRY_VERIFY(edit->clearButton()->isHidden());
        edit->setFocus();
        QTRY_VERIFY(edit->clearButton()->isVisible());
        edit->clearButton()->click();
        QVERIFY(edit->text().isEmpty());
    }

    void searchSignals()
    {
        QWidget window;
        auto *edit = new SearchLineEdit(&window);
        QSignalSpy search(edit, &SearchLineEdit::searchSignal);
        QSignalSpy cleared(edit, &SearchLineEdit::clearSignal);
        // Text made only of spaces counts as empty, so the search button sends clearSignal instead
        // of searchSignal.
        edit->setText(QStringLiteral("   "));
        edit->searchButton()->click();
        QCOMPARE(search.count(), 0);
        QCOMPARE(cleared.count(), 1);
        edit->setText(QStringLiteral("  变送器 "));
        // search() trims the surrounding spaces before it sends the text.
        edit->search();
        QCOMPARE(search.count(), 1);
        QCOMPARE(search.at(0).at(0).toString(), QStringLiteral("变送器"));
        edit->clearButton()->click();
        QCOMPARE(cleared.count(), 2);
        QVERIFY(edit->text().isEmpty());
    }

    // The view button reveals the text only while it is held, and a press on a disabled edit does
    // nothing. Context menus and input methods stay off for a password field.
    void passwordShowsWhileHeld()
    {
        PasswordLineEdit edit;
        edit.setText(QStringLiteral("secret"));
        QCOMPARE(edit.echoMode(), QLineEdit::Password);
        QCOMPARE(edit.contextMenuPolicy(), Qt::NoContextMenu);
        QCOMPARE(edit.inputMethodQuery(Qt::ImEnabled).toBool(), false);
        QCOMPARE(edit.viewButton()->iconSize(), QSize(13, 13));
        QTest::mousePress(edit.viewButton(), Qt::LeftButton);
        QVERIFY(edit.isPasswordVisible());
        QTest::mouseRelease(edit.viewButton(), Qt::LeftButton);
        QVERIFY(!edit.isPasswordVisible());
        edit.setEnabled(false);
        QTest::mousePress(edit.viewButton(), Qt::LeftButton);
        QVERIFY(!edit.isPasswordVisible());
        edit.setPasswordVisible(true);
        QCOMPARE(edit.echoMode(), QLineEdit::Normal);
    }

    // The edit is 33 pixels tall, so row 32 is its bottom line, where the focused border is
    // painted. The colour follows error state first, then a custom light colour, then the accent.
    void focusUnderline()
    {
        QWidget window;
        auto *edit = new LineEdit(&window);
        auto *other = new LineEdit(&window);
        other->move(0, 40);
        edit->resize(200, 33);
        focusInWindow(&window, edit);
        const QColor accent = ThemeManager::instance()->accentColor();
        QCOMPARE(edit->focusedBorderColor(), accent);
        QCOMPARE(edit->grab().toImage().pixelColor(100, 32).rgb(), accent.rgb());
        edit->setError(true);
        const QColor critical = semanticColor(SemanticColor::Critical, Theme::Light);
        QCOMPARE(edit->focusedBorderColor(), critical);
        QCOMPARE(edit->grab().toImage().pixelColor(100, 32).rgb(), critical.rgb());
        saveSnapshot(edit, QStringLiteral("lineedit-error-light"));
        edit->setError(false);
        // Only the light colour is overridden, so after switching to the dark theme the border
        // falls back to the accent again.
        edit->setLightFocusedBorderColor(QColor(10, 200, 30));
        QCOMPARE(edit->focusedBorderColor(), QColor(10, 200, 30));
        ThemeManager::instance()->setTheme(Theme::Dark);
        QCOMPARE(edit->focusedBorderColor(), accent);
        other->setFocus();
        QTRY_VERIFY(!edit->hasFocus());
        // Once focus has moved away, the bottom line is no longer painted in the accent.
        QVERIFY(edit->grab().toImage().pixelColor(100, 32).rgb() != accent.rgb());
    }

    // Each row gives the edit's text, read-only flag, whether the first two characters are
    // selected, and the clipboard text. It also lists the menu entries expected in their order.
    // For example, an empty editable edit with "x" on the clipboard offers only Paste, and a
    // read-only edit with a selection offers only Copy and Select all.
    void contextMenuActions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("select");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QStringList>("expected");
        const QStringList all{QStringLiteral("Cut"), QStringLiteral("Copy"), QStringLiteral("Paste"),
                              QStringLiteral("Cancel"), QStringLiteral("Select all")};
        QTest::newRow("everything") << "abc" << false << true << "x" << all;
        QTest::newRow("empty, clipboard") << "" << false << false << "x" << QStringList{QStringLiteral("Paste")};
        QTest::newRow("empty, no clipboard") << "" << false << false << "" << QStringList();
        QTest::newRow("empty, read-only") << "" << true << false << "x" << QStringList();
        QTest::newRow("read-only selection") << "abc" << true << true << "x"
                                             << QStringList{QStringLiteral("Copy"), QStringLiteral("Select all")};
        QTest::newRow("no selection") << "abc" << false << false << ""
                                      << QStringList{QStringLiteral("Cancel"), QStringLiteral("Select all")};
    }

    void contextMenuActions()
    {
        QFETCH(QString, text);
        QFETCH(bool, readOnly);
        QFETCH(bool, select);
        QFETCH(QString, clipboard);
        QFETCH(QStringList, expected);
        QApplication::clipboard()->setText(clipboard);
        LineEdit edit(text);
        edit.setReadOnly(readOnly);
        if (select)
            edit.setSelection(0, 2);
        LineEditMenu menu(&edit);
        menu.createActions();
        // createActions adds only the actions that apply to the current state, so every action it
        // adds is enabled.
        QCOMPARE(actionTexts(&menu), expected);
        for (QAction *action : menu.menuActions())
            QVERIFY(action->isEnabled());
    }

    void contextMenuEventOpensMenu()
    {
        QWidget window;
        auto *edit = new LineEdit(QStringLiteral("hello"), &window);
        window.show();
        // The event carries the same point both relative to the edit and in global coordinates.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(edit, &event);
        auto *menu = edit->findChild<LineEditMenu *>();
        QVERIFY(menu);
        QVERIFY(menu->isVisible());
        QCOMPARE(actionTexts(menu), (QStringList{QStringLiteral("Cancel"), QStringLiteral("Select all")}));
        // With WA_DeleteOnClose set, closing the menu deletes it, and the QPointer turns null once
        // deletion has run.
        QVERIFY(menu->testAttribute(Qt::WA_DeleteOnClose));
        QPointer<LineEditMenu> guard = menu;
        menu->close();
        QTRY_VERIFY(guard.isNull());

        // An empty read-only edit gets no menu at all.
        auto *empty = new LineEdit(&window);
        empty->setReadOnly(true);
        QApplication::sendEvent(empty, &event);
        QPointer<LineEditMenu> none = empty->findChild<LineEditMenu *>();
        // An empty read-only edit has no action to offer. Any menu object built for it is not
        // shown and is deleted.
        QVERIFY(!none || !none->isVisible());
        QTRY_VERIFY(none.isNull());
    }

    void copyUsesCapturedSelection()
    {
        LineEdit edit(QStringLiteral("abcdef"));
        // Selection (1, 3) of "abcdef" is "bcd". The menu records it when its actions are created.
        edit.setSelection(1, 3);
        LineEditMenu menu(&edit);
        menu.createActions();
        edit.setSelection(4, 2);
        // The clipboard is empty and the edit is editable with a selection, so the actions are
        // Cut, Copy, Cancel, Select all, and index 1 is Copy. The selection was changed to "ef"
        // after the menu was built, yet the copy still yields "bcd".
        menu.menuActions().at(1)->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("bcd"));

        edit.setText(QStringLiteral("first"));
        edit.end(false);
        edit.insert(QStringLiteral("!"));
        LineEditMenu undoMenu(&edit);
        undoMenu.createActions();
        // Here the text is "first!" with no selection and "bcd" on the clipboard, so the actions
        // are Paste, Cancel, Select all, and the second-to-last is Cancel.
        QAction *cancel = undoMenu.menuActions().at(undoMenu.menuActions().size() - 2);
        QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
        cancel->trigger();
        // Cancel takes back the last edit, so the inserted "!" is gone.
        QCOMPARE(edit.text(), QStringLiteral("first"));
    }

    void acrylicMenus()
    {
        AcrylicLineEdit edit;
        // createContextMenu and createCompleterMenu hand back menus the caller must delete, hence
        // the unique_ptr wrappers.
        std::unique_ptr<LineEditMenu> menu(edit.createContextMenu());
        QVERIFY(qobject_cast<AcrylicLineEditMenu *>(menu.get()));
        QCOMPARE(menu->property("fqw").toString(), QStringLiteral("AcrylicLineEditMenu"));
        std::unique_ptr<CompleterMenu> completer(edit.createCompleterMenu());
        QVERIFY(qobject_cast<AcrylicCompleterMenu *>(completer.get()));
        QCOMPARE(completer->view()->objectName(), QStringLiteral("completerListWidget"));
        // Unlike the plain completer menu, whose margins are (0, 2, 0, 6) in completion, the
        // acrylic one has none.
        QCOMPARE(completer->view()->viewportMargins(), QMargins(0, 0, 0, 0));
        QCOMPARE(completer->view()->itemHeight(), 33);
    }

    void noCompleterNoMenu()
    {
        QWidget window;
        auto *edit = new LineEdit(&window);
        focusInWindow(&window, edit);
        QTest::keyClicks(edit, QStringLiteral("ab"));
        // Neither the edit step nor the delayed step builds a menu without a completer.
        edit->showCompleterMenu();
        QVERIFY(!edit->completerMenu());
    }

    // The completer is given to the library's edit rather than to QLineEdit, so QLineEdit's own
    // popup stays unused. Typing "ap" filters the three words down to the two starting with that
    // prefix.
    void completion()
    {
        QWidget window;
        window.resize(300, 200);
        auto *edit = new LineEdit(&window);
        edit->resize(200, 33);
        QCompleter completer(QStringList{QStringLiteral("apple"), QStringLiteral("apricot"), QStringLiteral("banana")});
        edit->setCompleter(&completer);
        QVERIFY(!edit->QLineEdit::completer());
        QSignalSpy activated(&completer, qOverload<const QString &>(&QCompleter::activated));
        focusInWindow(&window, edit);

        QTest::keyClicks(edit, QStringLiteral("ap"));
        CompleterMenu *menu = openCompleterMenu(edit);
        QVERIFY(menu);
        QCOMPARE(menu->items(), (QStringList{QStringLiteral("apple"), QStringLiteral("apricot")}));
        QCOMPARE(menu->view()->objectName(), QStringLiteral("completerListWidget"));
        QCOMPARE(menu->view()->viewportMargins(), QMargins(0, 2, 0, 6));
        // The popup is at least as wide as the edit, and focus stays in the edit so typing can
        // continue.
        QVERIFY(menu->view()->width() >= edit->width());
        QVERIFY(edit->hasFocus());

        // The same list while open is not rebuilt.
        const QList<QAction *> actions = menu->menuActions();
        // setCompletion reports false and keeps its actions when it is given the same list it
        // already shows.
        QVERIFY(!menu->setCompletion(completer.completionModel(), 0));
        QCOMPARE(menu->menuActions(), actions);

        // Return without a current row chooses nothing and still reaches the edit.
        menu->view()->setCurrentRow(-1);
        QSignalSpy returned(edit, &QLineEdit::returnPressed);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // With no current row, Return goes on to the edit as returnPressed and the completer
        // activates nothing.
        QApplication::sendEvent(menu, &enter);
        QCOMPARE(returned.count(), 1);
        QCOMPARE(activated.count(), 0);

        // Row 1 is "apricot". Return puts it in the edit, emits QCompleter::activated with it, and
        // closes the popup.
        menu->view()->setCurrentRow(1);
        QApplication::sendEvent(menu, &enter);
        QCOMPARE(edit->text(), QStringLiteral("apricot"));
        QCOMPARE(activated.count(), 1);
        QCOMPARE(activated.at(0).at(0).toString(), QStringLiteral("apricot"));
        QTRY_VERIFY(!menu->isVisible());

        // A list that shrinks to nothing closes the menu.
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("b"));
        menu = openCompleterMenu(edit);
        // "bx" matches none of the words, so the popup closes and its item list empties.
        QTest::keyClicks(edit, QStringLiteral("x"));
        QTRY_VERIFY(!menu->isVisible());
        QVERIFY(menu->items().isEmpty());
    }

    void completionOpensUpwardNearBottom()
    {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget window;
        window.setWindowFlags(Qt::FramelessWindowHint);
        // The 50-pixel window sits 60 pixels above the bottom of the available screen area. That
        // leaves too little room beneath the edit for eight items.
        window.setGeometry(screen.left() + 10, screen.bottom() - 60, 300, 50);
        auto *edit = new LineEdit(&window);
        edit->resize(200, 33);
        QStringList words;
        for (int i = 0; i < 8; ++i)
            words.append(QStringLiteral("word%1").arg(i));
        QCompleter completer(words);
        edit->setCompleter(&completer);
        focusInWindow(&window, edit);
        QTest::keyClicks(edit, QStringLiteral("wo"));
        CompleterMenu *menu = openCompleterMenu(edit);
        QVERIFY(menu);
        // With dropDown false, the list opens upward. Its bottom edge therefore lies at most 20
        // pixels below the edit's top.
        QCOMPARE(menu->view()->property("dropDown").toBool(), false);
        QTRY_VERIFY(menu->geometry().bottom() <= edit->mapToGlobal(QPoint(0, 0)).y() + 20);
    }

    void snapshots()
    {
        for (Theme theme : {Theme::Light, Theme::Dark}) {
            ThemeManager::instance()->setTheme(theme);
            QWidget host;
            host.setObjectName(QStringLiteral("host"));
            // The host's background is set per theme, so the edits are pictured on a surface
            // matching that theme.
            host.setStyleSheet(theme == Theme::Dark ? QStringLiteral("#host{background:#202020}")
                                                    : QStringLiteral("#host{background:#f3f3f3}"));
            auto *layout = new QVBoxLayout(&host);
            auto *plain = new LineEdit(QStringLiteral("传感器位号"), &host);
            auto *search = new SearchLineEdit(&host);
            search->setPlaceholderText(QStringLiteral("搜索"));
            auto *password = new PasswordLineEdit(&host);
            password->setText(QStringLiteral("secret"));
            layout->addWidget(plain);
            layout->addWidget(search);
            layout->addWidget(password);
            host.resize(280, 150);
            // The plain edit is focused so each snapshot includes the focused look.
            focusInWindow(&host, plain);
            saveSnapshot(&host, theme == Theme::Dark ? QStringLiteral("lineedit-dark")
                                                     : QStringLiteral("lineedit-light"));
        }
    }
};

QTEST_MAIN(TestLineEdit)
#include "tst_lineedit.moc"
