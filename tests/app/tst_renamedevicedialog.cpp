// The rename dialog as the user meets it: the keyboard in the name field, also after a blank name
// was refused by a click on "保存", and the refusal painted in the dialog's error colours.
#include "app/renamedevicedialog.h"
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/captionlabel.h"
#include "fluentqt/widgets/lineedit.h"
#include "tests/fluentqt/widgetpaintcheck.h"

#include <QApplication>
#include <QPushButton>
#include <QtTest>

using namespace WidgetPaintCheck;

class TestRenameDeviceDialog : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { FluentQt::ThemeManager::instance()->setTheme(FluentQt::Theme::Light); }

    void refusedClickGivesKeyboardBack();
    void errorPaintsInItsColours_data();
    void errorPaintsInItsColours();
};

void TestRenameDeviceDialog::refusedClickGivesKeyboardBack()
{
    QWidget window;
    window.resize(800, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    RenameDeviceDialog dialog(QStringLiteral("压力变送器"), &window);
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.show();
    QTRY_VERIFY(dialog.isActiveWindow());
    QCOMPARE(QApplication::focusWidget(), dialog.nameEdit);
    QCOMPARE(dialog.nameEdit->selectedText(), QStringLiteral("压力变送器"));

    // Emptied, then refused by the button: the error shows and the keyboard is back in the field,
    // so that what the user types next is the new name.
    QTest::keyClick(dialog.nameEdit, Qt::Key_Backspace);
    QCOMPARE(dialog.nameEdit->text(), QString());
    QTest::mouseClick(dialog.yesButton(), Qt::LeftButton);
    QVERIFY(dialog.isVisible());
    QCOMPARE(finished.count(), 0);
    QVERIFY(dialog.errorLabel->isVisibleTo(&dialog));
    QVERIFY(dialog.nameEdit->isError());
    QCOMPARE(QApplication::focusWidget(), dialog.nameEdit);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("FT-101"));
    QCOMPARE(dialog.nameEdit->text(), QStringLiteral("FT-101"));

    // Refused again by Return: still there.
    dialog.nameEdit->clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(dialog.isVisible());
    QCOMPARE(QApplication::focusWidget(), dialog.nameEdit);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("LT-202"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toInt(), int(QDialog::Accepted));
    QCOMPARE(dialog.nameEdit->text(), QStringLiteral("LT-202"));
}

void TestRenameDeviceDialog::errorPaintsInItsColours_data()
{
    QTest::addColumn<FluentQt::Theme>("theme");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("light") << FluentQt::Theme::Light << QColor(QStringLiteral("#c42b1c"));
    QTest::newRow("dark") << FluentQt::Theme::Dark << QColor(QStringLiteral("#ff99a4"));
}

void TestRenameDeviceDialog::errorPaintsInItsColours()
{
    QFETCH(FluentQt::Theme, theme);
    QFETCH(QColor, colour);
    QWidget window;
    window.resize(800, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    RenameDeviceDialog dialog(QString(), &window);
    dialog.show();
    QTRY_VERIFY(dialog.isActiveWindow());
    QTest::mouseClick(dialog.yesButton(), Qt::LeftButton);
    QVERIFY(dialog.errorLabel->isVisible());
    FluentQt::ThemeManager::instance()->setTheme(theme);
    QCoreApplication::processEvents();
    // Over a transparent ground the most opaque pixels are the text's own colour.
    const QColor ink = inkColor(renderOn(dialog.errorLabel, Qt::transparent));
    QVERIFY2(near(QColor(ink.red(), ink.green(), ink.blue()), colour, 12),
             qPrintable(QStringLiteral("painted %1, wanted %2").arg(ink.name(), colour.name())));
    dialog.reject();
}

QTEST_MAIN(TestRenameDeviceDialog)
#include "tst_renamedevicedialog.moc"
