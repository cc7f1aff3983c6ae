/*
 * Tests FolderListDialog and FolderPickerDialog. It covers path cleaning and duplicate refusal
 * when adding, list order in setFolders and the folders property, and removal both by code and by
 * clicking a folder button. It also checks the picker's cleaned selection. Clicking a folder
 * button opens a modal question, and QuestionAnswer answers it from a zero-delay timer queued
 * before the click. addFolder and removeFolder are checked to emit no folderChanged, while a yes
 * answer emits it once with the remaining list. init sets the light theme before each test, so
 * style and snapshot checks start from the same state.
 */
#include "fluentqt/extra/folderlistdialog.h"
#include "fluentqt/extra/folderpickerdialog.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/pushbutton.h"
#include "widgetpaintcheck.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace FluentQt;
using namespace WidgetPaintCheck;

namespace {

// Collects the text of each folder button in order, so tests can compare what the buttons show
// against folders().
QStringList buttonTexts(const FolderListDialog &dialog)
{
    QStringList texts;
    for (const PushButton *button : dialog.folderButtons())
        texts.append(button->text());
    return texts;
}

// Answers the removal question that the next click opens, and notes what it asked.
struct QuestionAnswer
{
    // click() opens a modal question that runs its own event loop, so a timer queued just before
    // the click fires while that question is the active modal widget. If no Dialog is active then,
    // the callback returns and title and content stay empty.
    explicit QuestionAnswer(bool yes)
    {
        QTimer::singleShot(0, [this, yes] {
            auto *question = qobject_cast<Dialog *>(QApplication::activeModalWidget());
            if (!question)
                return;
            title = question->titleLabel()->text();
            // simplified() collapses line breaks and runs of spaces, so phrase checks do not
            // depend on how the message is wrapped.
            content = question->contentLabel()->text().simplified();
            (yes ? question->yesButton() : question->cancelButton())->click();
        });
    }
    // Filled only once the click that opened the question has returned.
    QString title;
    QString content;
};

} // namespace

class TestFolderListDialog : public QObject
{
    Q_OBJECT

private slots:
    void init() { ThemeManager::instance()->setTheme(Theme::Light); }

    void addingCleansAndRefusesDuplicates()
    {
        FolderListDialog dialog({}, QStringLiteral("Folders"), QStringLiteral("Your folders"));
        QCOMPARE(dialog.property("fqw").toString(), QStringLiteral("FolderListDialog"));
        QCOMPARE(styleSourceOf(&dialog), StyleSource(StyleSourceId::FolderListDialog));
        QSignalSpy changed(&dialog, &FolderListDialog::folderChanged);
        // Cleaning drops "a/..", so the stored entry is "C:/b".
        QVERIFY(dialog.addFolder(QStringLiteral("C:/a/../b")));
        QCOMPARE(dialog.folders(), QStringList{QStringLiteral("C:/b")});
        // "C:/b" and "C:/b/" both clean to the existing entry and are refused; the next line shows
        // that a case difference counts as a new folder.
        QVERIFY(!dialog.addFolder(QStringLiteral("C:/b")));
        QVERIFY(!dialog.addFolder(QStringLiteral("C:/b/")));
        QVERIFY(dialog.addFolder(QStringLiteral("c:/b"))); // case-sensitive
        QVERIFY(!dialog.addFolder(QString()));
        QCOMPARE(buttonTexts(dialog), (QStringList{QStringLiteral("C:/b"), QStringLiteral("c:/b")}));
        // Each folder gets a fixed-size button inside the folder container, with the full path as
        // its tooltip and a non-null icon.
        PushButton *button = dialog.folderButtons().first();
        QCOMPARE(button->parentWidget(), dialog.folderContainer());
        QCOMPARE(button->height(), 42);
        QCOMPARE(button->minimumWidth(), 292);
        QCOMPARE(button->toolTip(), QStringLiteral("C:/b"));
        QVERIFY(!button->icon().isNull());
        // Adding by code never emits folderChanged; only the removal question does.
        QCOMPARE(changed.count(), 0);
    }

    void setFoldersKeepsValidPathsInOrder()
    {
        FolderListDialog dialog({QStringLiteral("/old")}, QString(), QString());
        // The constructor's "/old" is replaced. The empty entry is dropped, and "/data/a/" loses
        // its slash. "/data/./b" cleans to "/data/b", which is already present, so first-seen
        // order gives {"/data/b", "/data/a"}.
        dialog.setFolders({QString(), QStringLiteral("/data/b"), QStringLiteral("/data/a/"), QStringLiteral("/data/./b")});
        QCOMPARE(dialog.folders(), (QStringList{QStringLiteral("/data/b"), QStringLiteral("/data/a")}));
        QCOMPARE(buttonTexts(dialog), dialog.folders());
        // Writing the folders property goes through the same path and rebuilds the buttons to
        // match.
        QVERIFY(dialog.setProperty("folders", QStringList{QStringLiteral("/x")}));
        QCOMPARE(dialog.property("folders").toStringList(), QStringList{QStringLiteral("/x")});
        QCOMPARE(dialog.folderButtons().size(), 1);
    }

    void removingByCode()
    {
        FolderListDialog dialog({QStringLiteral("/a"), QStringLiteral("/b"), QStringLiteral("/c")}, QString(), QString());
        QSignalSpy changed(&dialog, &FolderListDialog::folderChanged);
        PushButton *last = dialog.folderButtons().last();
        // An unknown path returns false and leaves all three buttons.
        QVERIFY(!dialog.removeFolder(QStringLiteral("/missing")));
        QCOMPARE(dialog.folderButtons().size(), 3);
        // "/b/" is cleaned before matching, so it removes "/b".
        QVERIFY(dialog.removeFolder(QStringLiteral("/b/")));
        QCOMPARE(dialog.folders(), (QStringList{QStringLiteral("/a"), QStringLiteral("/c")}));
        QCOMPARE(buttonTexts(dialog), dialog.folders());
        // The last button is still the same object, so removal deletes only the matching button
        // instead of rebuilding all of them.
        QCOMPARE(dialog.folderButtons().last(), last);
        QCOMPARE(changed.count(), 0);
    }

    void removalQuestion_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("cancel keeps the folder") << false;
        QTest::newRow("yes removes it from the list only") << true;
    }

    void removalQuestion()
    {
        QFETCH(bool, yes);
        // Only "Music" is created on disk; "Videos" is just a path, and the list accepts it
        // anyway.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.filePath(QStringLiteral("Music"));
        QVERIFY(QDir().mkpath(folder));
        const QString other = dir.filePath(QStringLiteral("Videos"));
        QWidget window;
        window.resize(700, 500);
        window.show();
        FolderListDialog dialog({folder, other}, QStringLiteral("Folders"), QStringLiteral("Your folders"), &window);
        dialog.show();
        QSignalSpy changed(&dialog, &FolderListDialog::folderChanged);

        // Must be built before the click so its timer is queued ahead of the question's event
        // loop.
        QuestionAnswer answer(yes);
        dialog.folderButtons().first()->click();
        // The click returns only after the question is answered, so the recorded title and content
        // are ready here.
        QCOMPARE(answer.title, QStringLiteral("Are you sure you want to delete the folder?"));
        QVERIFY2(answer.content.contains(QStringLiteral("If you delete the \"Music\" folder and remove it from the list")),
                 qPrintable(answer.content));
        QCOMPARE(changed.count(), yes ? 1 : 0);
        if (yes) {
            // The signal carries the list left after removal.
            QCOMPARE(changed.at(0).at(0).toStringList(), QStringList{other});
            QCOMPARE(dialog.folders(), QStringList{other});
            QCOMPARE(buttonTexts(dialog), QStringList{other});
        } else {
            QCOMPARE(dialog.folders(), (QStringList{folder, other}));
        }
        // The folder still exists on disk in both rows: "yes" removes it from the list only.
        QVERIFY(QFileInfo(folder).isDir());
        dialog.reject();
    }

    // A folder without a last name component is named by its whole path.
    void questionNamesTheRoot()
    {
        QWidget window;
        window.resize(700, 500);
        window.show();
        // "/" has no last name component, so the question must fall back to quoting the whole
        // path.
        FolderListDialog dialog({QStringLiteral("/")}, QString(), QString(), &window);
        dialog.show();
        QuestionAnswer answer(false);
        dialog.folderButtons().first()->click();
        QVERIFY2(answer.content.contains(QStringLiteral("\"/\" folder")), qPrintable(answer.content));
        dialog.reject();
    }

    void folderPicker()
    {
        // "C:/x/./y/" cleans to "C:/x/y": "." is dropped and so is the trailing slash.
        FolderPickerDialog dialog(QStringLiteral("C:/x/./y/"), QStringLiteral("Choose"));
        QCOMPARE(dialog.selectedFolder(), QStringLiteral("C:/x/y"));
        QCOMPARE(dialog.property("selectedFolder").toString(), QStringLiteral("C:/x/y"));
        QCOMPARE(dialog.property("fqw").toString(), QStringLiteral("FolderPickerDialog"));
        QCOMPARE(styleSourceOf(&dialog), StyleSource(StyleSourceId::FolderListDialog));
        QCOMPARE(dialog.completeButton()->objectName(), QStringLiteral("completeButton"));
        // Editing the line edit updates the selection: the doubled slash collapses and "data/.."
        // cancels out, leaving "/srv/logs".
        dialog.lineEdit()->setText(QStringLiteral("/srv//data/../logs"));
        QCOMPARE(dialog.selectedFolder(), QStringLiteral("/srv/logs"));
        dialog.lineEdit()->clear();
        QCOMPARE(dialog.selectedFolder(), QString());
        // exec() blocks, so the complete button is clicked from a queued timer; the dialog accepts
        // even with an empty selection.
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.completeButton()->click(); });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    }

    void snapshots()
    {
        QWidget window;
        window.resize(700, 500);
        window.show();
        FolderListDialog dialog({QStringLiteral("/home/user/Music"), QStringLiteral("/srv/media/Videos")},
                                QStringLiteral("Folders"), QStringLiteral("Folders the library scans."), &window);
        dialog.show();
        // Waits until the dialog is exposed so the captured images contain painted content.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        saveThemeSnapshots(&dialog, QStringLiteral("folder-list-dialog"));
        dialog.reject();
        FolderPickerDialog picker(QStringLiteral("/home/user/Music"), QStringLiteral("Choose a folder"));
        picker.show();
        saveThemeSnapshots(&picker, QStringLiteral("folder-picker-dialog"));
    }
};

QTEST_MAIN(TestFolderListDialog)

#include "tst_folderlistdialog.moc"
