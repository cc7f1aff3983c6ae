#include "app/startupconfiguration.h"
#include "fluentqt/widgets/switchbutton.h"
#include "fluentqt/window/fluenttitlebar.h"
#include "fluentqt/window/fluentwindow.h"
#include "fluentqt/window/navigationinterface.h"
#include "fluentqt/window/navigationpanel.h"
#include "fluentqt/window/navigationtoolbutton.h"
#include "fluentqt/window/titlebartoolbutton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTranslator>
#include <QtTest>

// The program speaks Simplified Chinese on a system set to another locale: this process starts
// with a Traditional Chinese system locale (see main), under which the widget library alone would
// pick its Traditional file and Qt would stay English.
class TestStartupTranslations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void programLocale();
    void messageBox();
    void saveFileDialog();
    void switchButton();
    void windowFrame();
    void preparedTwice();

private:
    // Han characters, and no Latin letters besides a mnemonic such as "(&Y)".
    static bool isChinese(const QString &text)
    {
        QString rest = text;
        rest.remove(QRegularExpression(QStringLiteral("\\(&\\w\\)")));
        return rest.contains(QRegularExpression(QStringLiteral("\\p{Han}")))
            && !rest.contains(QRegularExpression(QStringLiteral("[A-Za-z]")));
    }

    // What Qt's own Simplified Chinese catalogue says, for comparison with what the program shows.
    QString qtSimplified(const char *context, const char *source) const
    {
        return m_qtbase.translate(context, source);
    }

    QTranslator m_qtbase;
};

void TestStartupTranslations::initTestCase()
{
    QCOMPARE(QLocale::system().territory(), QLocale::Taiwan);
    QVERIFY(m_qtbase.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    prepareApplication();
}

void TestStartupTranslations::programLocale()
{
    QCOMPARE(QLocale().language(), QLocale::Chinese);
    QCOMPARE(QLocale().script(), QLocale::SimplifiedHanScript);
    QCOMPARE(QLocale().territory(), QLocale::China);
}

void TestStartupTranslations::messageBox()
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("确认 HART 写入"), QStringLiteral("写入？"),
                    QMessageBox::Yes | QMessageBox::Cancel);
    const QString yes = box.button(QMessageBox::Yes)->text();
    const QString cancel = box.button(QMessageBox::Cancel)->text();
    QVERIFY2(isChinese(yes), qPrintable(yes));
    QVERIFY2(isChinese(cancel), qPrintable(cancel));
    QCOMPARE(yes, qtSimplified("QPlatformTheme", "&Yes"));
    QCOMPARE(cancel, qtSimplified("QPlatformTheme", "Cancel"));
}

// Every label, button text and button tip of Qt's own save dialog.
void TestStartupTranslations::saveFileDialog()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFileDialog dialog(nullptr, QStringLiteral("导出通信记录"), folder.path(), QStringLiteral("CSV 文件 (*.csv)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    const auto *buttons = dialog.findChild<QDialogButtonBox *>();
    QVERIFY(buttons);
    const QString save = buttons->button(QDialogButtonBox::Save)->text();
    QCOMPARE(save, qtSimplified("QFileDialog", "&Save"));
    QVERIFY2(isChinese(save), qPrintable(save));

    QStringList texts;
    for (const QLabel *label : dialog.findChildren<QLabel *>()) {
        if (!label->text().isEmpty())
            texts << label->text();
    }
    for (const QAbstractButton *button : dialog.findChildren<QAbstractButton *>()) {
        texts << button->text() << button->toolTip();
    }
    texts.removeAll(QString());
    QVERIFY(texts.size() >= 5);
    for (const QString &text : std::as_const(texts))
        QVERIFY2(isChinese(text), qPrintable(text));
}

void TestStartupTranslations::switchButton()
{
    FluentQt::SwitchButton button;
    QCOMPARE(button.text(), QStringLiteral("关"));
    button.setChecked(true);
    QCOMPARE(button.text(), QStringLiteral("开"));
}

// The tips of the title bar and of the navigation panel's own buttons.
void TestStartupTranslations::windowFrame()
{
    FluentQt::FluentWindow window;
    FluentQt::FluentTitleBar *bar = window.titleBar();
    QCOMPARE(bar->minimizeButton()->toolTip(), QStringLiteral("最小化"));
    QCOMPARE(bar->maximizeButton()->toolTip(), QStringLiteral("最大化"));
    QCOMPARE(bar->closeButton()->toolTip(), QStringLiteral("关闭"));
    FluentQt::NavigationPanel *panel = window.navigationInterface()->panel();
    QCOMPARE(panel->returnButton()->toolTip(), QStringLiteral("返回"));
    QCOMPARE(panel->menuButton()->toolTip(), QStringLiteral("打开导航"));
}

// Translators are looked up newest first; a second preparation must not stack copies.
void TestStartupTranslations::preparedTwice()
{
    const qsizetype before = qApp->findChildren<QTranslator *>(QString(), Qt::FindDirectChildrenOnly).size();
    QCOMPARE(before, 3);
    prepareApplication();
    QCOMPARE(qApp->findChildren<QTranslator *>(QString(), Qt::FindDirectChildrenOnly).size(), before);
}

int main(int argc, char **argv)
{
    // The system locale is read from the environment when first needed.
    qputenv("LC_ALL", "zh_TW.UTF-8");
    qputenv("LANGUAGE", "zh_TW");
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestStartupTranslations test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startuptranslations.moc"
