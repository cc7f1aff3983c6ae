/*
 * Qt Test suite for the expandable setting cards and their parts: the chevron button, the header
 * row, group rows and separators, and the option, folder-list, colour, range, combo, link and push
 * cards. Each slot builds its widgets on the stack or under a host, drives them through setters,
 * mouse clicks or button clicks, and checks layout items, properties, signal counts and rendered
 * pixels. Several slots switch to the Dark theme, so init puts the shared ThemeManager back to
 * Light before every slot. Modal dialogs are answered by polling timers that are queued before the
 * blocking call that opens them.
 */
#include "fluentqt/extra/colordialog.h"
#include "fluentqt/extra/colorpickerbutton.h"
#include "fluentqt/extra/colorsettingcard.h"
#include "fluentqt/extra/comboboxsettingcard.h"
#include "fluentqt/extra/customcolorsettingcard.h"
#include "fluentqt/extra/expandbutton.h"
#include "fluentqt/extra/expandgroupsettingcard.h"
#include "fluentqt/extra/folderitem.h"
#include "fluentqt/extra/folderlistsettingcard.h"
#include "fluentqt/extra/groupseparator.h"
#include "fluentqt/extra/groupwidget.h"
#include "fluentqt/extra/headersettingcard.h"
#include "fluentqt/extra/hyperlinkcard.h"
#include "fluentqt/extra/optionssettingcard.h"
#include "fluentqt/extra/primarypushsettingcard.h"
#include "fluentqt/extra/radiobutton.h"
#include "fluentqt/extra/rangesettingcard.h"
#include "fluentqt/extra/settingcardgroup.h"
#include "fluentqt/extra/simpleexpandgroupsettingcard.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/bodylabel.h"
#include "fluentqt/widgets/combobox.h"
#include "fluentqt/widgets/iconwidget.h"
#include "fluentqt/widgets/primarypushbutton.h"
#include "fluentqt/widgets/pushbutton.h"
#include "fluentqt/widgets/toolbutton.h"
#include "widgetpaintcheck.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QVariantAnimation>
#include <QtTest>

using namespace FluentQt;
using namespace WidgetPaintCheck;

namespace {

// Returns the widget of every item in the card's view layout, in layout order; an item holding no
// widget comes back as null, so the list's size counts every layout item.
QList<QWidget *> viewWidgets(ExpandSettingCard &card)
{
    QList<QWidget *> widgets;
    for (int i = 0; i < card.viewLayout()->count(); ++i)
        widgets.append(card.viewLayout()->itemAt(i)->widget());
    return widgets;
}

// Builds an unparented GroupWidget with no icon or content; the card that adds it reparents it
// into its view, as groupSeparatorsFollowWidgets checks.
QWidget *row(const QString &title)
{
    return new GroupWidget(QIcon(), title, QString());
}

// Answers the next modal folder dialog once it is up: with a folder, or by cancelling; reports
// the directory it started in and its title as "directory|title".
void answerFolderDialog(const QString &folder, QString *startDirectory)
{
    // The timer is started before the caller opens the dialog, because that call blocks in the
    // dialog's own event loop; polling every 10 ms lets the answer run inside that loop.
    auto *timer = new QTimer;
    timer->setInterval(10);
    // The timer is the connection's context, so its deleteLater also drops this lambda once the
    // dialog has been answered.
    QObject::connect(timer, &QTimer::timeout, timer, [timer, folder, startDirectory] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        // Dialog not up yet: keep polling on the next tick.
        if (!dialog)
            return;
        // Stopping first means only the first file dialog that appears gets answered.
        timer->stop();
        timer->deleteLater();
        *startDirectory = dialog->directory().absolutePath() + QLatin1Char('|') + dialog->windowTitle();
        // An empty folder is the signal to cancel, which leaves the card's folder list untouched.
        if (folder.isEmpty()) {
            dialog->reject();
        } else {
            // The folder becomes the dialog's directory before accepting, so the accepted result
            // is that folder, as chooseFolderThroughDialog then checks.
            dialog->setDirectory(folder);
            // Calls accept through the QDialog base; the call still dispatches virtually to the
            // file dialog's own accept.
            static_cast<QDialog *>(dialog)->accept();
        }
    });
    timer->start();
}

// Answers the next colour dialog once it is up: picks the colour and confirms, or cancels for an
// invalid one; reports the dialog's title and parent.
void answerColourDialog(const QColor &colour, QString *title, QWidget **parent)
{
    // Same polling scheme as answerFolderDialog: started before the click that opens the dialog,
    // then answering from inside its event loop.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, colour, title, parent] {
        auto *dialog = qobject_cast<ColorDialog *>(QApplication::activeModalWidget());
        // Waits until the dialog is also visible, so the title and parent it reports belong to the
        // dialog as shown.
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        *title = dialog->titleLabel()->text();
        *parent = dialog->parentWidget();
        // A valid colour is set and confirmed with the yes button; an invalid QColor cancels
        // instead, which pickerOpensColourDialog uses to check that the colour stays.
        if (colour.isValid()) {
            dialog->setColor(colour);
            dialog->yesButton()->click();
        } else {
            dialog->cancelButton()->click();
        }
    });
    timer->start();
}

} // namespace

class TestExpandSettingCards : public QObject
{
    Q_OBJECT

private slots:
    // Reset before each slot because expandButtonPaintsHover, groupSeparatorPaint and others leave
    // the theme Dark.
    void init() { ThemeManager::instance()->setTheme(Theme::Light); }
    // Leaves the shared theme singleton in Light once every slot has run.
    void cleanupTestCase() { ThemeManager::instance()->setTheme(Theme::Light); }

    // A 30×30 chevron turns over a 200 ms animation: a click aims it at 180 degrees, a click in
    // mid-turn keeps that target, and a click once it has arrived turns it back to 0.
    void expandButtonTurns()
    {
        ExpandButton button;
        QCOMPARE(button.size(), QSize(30, 30));
        QCOMPARE(button.property("fqw").toString(), QStringLiteral("ExpandButton"));
        QCOMPARE(button.rotationAnimation()->duration(), 200);
        button.show();
        // Clicks are only delivered reliably once the window is mapped.
        QVERIFY(QTest::qWaitForWindowExposed(&button));

        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(button.rotationAnimation()->endValue().toDouble(), 180.0);
        // A strictly in-between angle shows the turn is animated, not a jump.
        QTRY_VERIFY(button.angle() > 0 && button.angle() < 180);
        // A click while it turns still points at the open state.
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(button.rotationAnimation()->endValue().toDouble(), 180.0);
        QTRY_COMPARE(button.angle(), 180.0);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(button.rotationAnimation()->endValue().toDouble(), 0.0);
        QTRY_COMPARE(button.angle(), 0.0);
        // After the release the button is no longer flagged as pressed.
        QVERIFY(!button.isPressed());
    }

    // Samples (2, 15), the left edge at mid-height, over a known background: hover lays black at
    // alpha 14, pressed lays black at alpha 10 instead, and the Dark theme lays white at alpha 10
    // over black.
    void expandButtonPaintsHover()
    {
        ExpandButton button;
        button.resize(30, 30);
        QCOMPARE(renderedPixel(&button, Qt::white, 2, 15), QColor(Qt::white));
        button.setHover(true);
        QCOMPARE(renderedPixel(&button, Qt::white, 2, 15), over(QColor(0, 0, 0, 14), Qt::white));
        button.setPressed(true);
        QCOMPARE(renderedPixel(&button, Qt::white, 2, 15), over(QColor(0, 0, 0, 10), Qt::white));
        ThemeManager::instance()->setTheme(Theme::Dark);
        QCOMPARE(renderedPixel(&button, Qt::black, 2, 15), over(QColor(255, 255, 255, 10), Qt::black));
    }

    // Added widgets go in front of the chevron, and an 8-pixel spacer stays last after every
    // addition.
    void headerKeepsChevronLast()
    {
        HeaderSettingCard header(QIcon(), QStringLiteral("Header"));
        QHBoxLayout *trailing = header.trailingLayout();
        QCOMPARE(trailing->itemAt(0)->widget(), static_cast<QWidget *>(header.expandButton()));
        QCOMPARE(trailing->itemAt(trailing->count() - 1)->spacerItem()->sizeHint().width(), 8);
        auto *first = new QLabel(QStringLiteral("first"));
        auto *second = new QLabel(QStringLiteral("second"));
        header.addWidget(first);
        header.addWidget(second);
        // A null widget adds nothing visible: the widget list below holds only the two labels and
        // the chevron.
        header.addWidget(nullptr);
        QList<QWidget *> widgets;
        for (int i = 0; i < trailing->count(); ++i)
            if (QWidget *w = trailing->itemAt(i)->widget())
                widgets.append(w);
        QCOMPARE(widgets, (QList<QWidget *>{first, second, header.expandButton()}));
        QCOMPARE(trailing->itemAt(trailing->count() - 1)->spacerItem()->sizeHint().width(), 8);
        // Six items: the three widgets plus three non-widget spacing items.
        QCOMPARE(trailing->count(), 6);
    }

    // Checks the open and close cycle inside a SettingCardGroup: the header is 50 px high, the
    // card grows by wantedViewHeight, and the group grows and shrinks by the same amount. For
    // example, with a view height of 120 the open card is 170 px high.
    void expandingOpensTheView()
    {
        QWidget page;
        page.resize(600, 400);
        auto *group = new SettingCardGroup(QStringLiteral("Group"), &page);
        group->resize(600, 10);
        auto *card = new ExpandGroupSettingCard(FluentIcon::Setting, QStringLiteral("Advanced"), QString());
        card->addGroupWidget(row(QStringLiteral("One")));
        card->addGroupWidget(row(QStringLiteral("Two")));
        group->addSettingCard(card);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(card->property("fqw").toString(), QStringLiteral("ExpandGroupSettingCard"));
        // styleSourceOf reads which style-sheet source the card was registered under.
        QCOMPARE(styleSourceOf(card), int(StyleSourceId::ExpandSettingCard));
        QCOMPARE(card->height(), 50);
        QCOMPARE(card->expandButton()->toolTip(), QStringLiteral("Expand"));
        const int collapsedGroup = group->height();
        const int viewHeight = card->wantedViewHeight();
        // Two group rows make the view taller than 60 px.
        QVERIFY(viewHeight > 60);
        // The space widget already has the full view height while collapsed; the card's own height
        // is what hides it.
        QCOMPARE(card->spaceWidget()->height(), viewHeight);

        QSignalSpy expanded(card, &ExpandSettingCard::expandedChanged);
        QSignalSpy buttonClicked(card->expandButton(), &QToolButton::clicked);
        card->setExpanded(true);
        // A second request for the same state is ignored, so expandedChanged fires once.
        card->setExpanded(true);
        QCOMPARE(expanded.count(), 1);
        // Expanding from code does not go through the chevron's clicked signal.
        QCOMPARE(buttonClicked.count(), 0);
        // The isExpand property is set on both the card and its header, so style sheets can select
        // on it.
        QVERIFY(card->property("isExpand").toBool());
        QVERIFY(card->headerCard()->property("isExpand").toBool());
        QCOMPARE(card->expandButton()->toolTip(), QStringLiteral("Collapse"));
        QCOMPARE(card->expandButton()->rotationAnimation()->endValue().toDouble(), 180.0);
        QTRY_COMPARE(card->height(), 50 + viewHeight);
        // The group height is only final once the expand animation has stopped.
        QTRY_COMPARE(card->expandAnimation()->state(), QAbstractAnimation::Stopped);
        QCOMPARE(group->height(), collapsedGroup + viewHeight);
        // Fully open: the view lies right under the header and shows.
        QCOMPARE(card->view()->mapTo(card, QPoint(0, 0)).y(), 50);

        card->toggleExpanded();
        QCOMPARE(expanded.count(), 2);
        // The second emission carries the collapsed state.
        QCOMPARE(expanded.at(1).at(0).toBool(), false);
        QCOMPARE(card->expandButton()->toolTip(), QStringLiteral("Expand"));
        QTRY_COMPARE(card->expandAnimation()->state(), QAbstractAnimation::Stopped);
        QCOMPARE(card->height(), 50);
        QCOMPARE(group->height(), collapsedGroup);

        // The chevron itself opens the card.
        QTest::mouseClick(card->expandButton(), Qt::LeftButton);
        // Clicking the chevron itself opens the card again.
        QVERIFY(card->isExpanded());
    }

    // A GroupSeparator goes only between rows, never before the first or after the last; a widget
    // added twice is kept once, so three rows give five items.
    void groupSeparatorsFollowWidgets()
    {
        SimpleExpandGroupSettingCard card(FluentIcon::Setting, QStringLiteral("Groups"));
        QCOMPARE(card.property("fqw").toString(), QStringLiteral("SimpleExpandGroupSettingCard"));
        QWidget *a = row(QStringLiteral("A"));
        QWidget *b = row(QStringLiteral("B"));
        QWidget *c = row(QStringLiteral("C"));
        card.addGroupWidget(a);
        card.addGroupWidget(b);
        card.addGroupWidget(b);
        card.addGroupWidget(c);
        QList<QWidget *> widgets = viewWidgets(card);
        // Five items, not seven: the second add of b was ignored.
        QCOMPARE(widgets.size(), 5);
        QCOMPARE(widgets.at(0), a);
        QVERIFY(qobject_cast<GroupSeparator *>(widgets.at(1)));
        QCOMPARE(widgets.at(2), b);
        QVERIFY(qobject_cast<GroupSeparator *>(widgets.at(3)));
        QCOMPARE(widgets.at(4), c);
        QCOMPARE(a->parentWidget(), static_cast<QWidget *>(card.view()));

        // Removing a middle row also drops one separator, leaving a, separator, c.
        card.removeGroupWidget(b);
        widgets = viewWidgets(card);
        QCOMPARE(widgets.size(), 3);
        QCOMPARE(widgets.at(0), a);
        QVERIFY(qobject_cast<GroupSeparator *>(widgets.at(1)));
        QCOMPARE(widgets.at(2), c);
        // Removal unparents the row and hands it back to the caller, so the test deletes it
        // itself.
        QCOMPARE(b->parent(), nullptr);
        QCOMPARE(card.groupWidgets(), (QList<QWidget *>{a, c}));
        delete b;
        // Removing null leaves the card unchanged.
        card.removeGroupWidget(nullptr);
    }

    // The 3-pixel line is inked pure black in Light; the Dark theme raises its alpha above the
    // Light value.
    void groupSeparatorPaint()
    {
        GroupSeparator separator;
        separator.resize(100, 3);
        QCOMPARE(separator.height(), 3);
        QCOMPARE(inkColor(renderOn(&separator, Qt::transparent)).rgb(), QColor(0, 0, 0).rgb());
        // Only the alpha differs between themes, so the Light alpha is kept for comparison.
        const int lightAlpha = inkColor(renderOn(&separator, Qt::transparent)).alpha();
        ThemeManager::instance()->setTheme(Theme::Dark);
        QVERIFY(inkColor(renderOn(&separator, Qt::transparent)).alpha() > lightAlpha);
    }

    // The icon and content label stay hidden while empty and show once set; setIconSize resizes
    // the icon widget as well as the icon.
    void groupWidgetLabels()
    {
        GroupWidget widget(QIcon(), QStringLiteral("Title"), QString());
        QCOMPARE(widget.property("fqw").toString(), QStringLiteral("GroupWidget"));
        QVERIFY(widget.iconWidget()->isHidden());
        QVERIFY(widget.contentLabel()->isHidden());
        widget.setContent(QStringLiteral("More"));
        QVERIFY(!widget.contentLabel()->isHidden());
        QCOMPARE(widget.content(), QStringLiteral("More"));
        widget.setIcon(FluentIcon::Info);
        QVERIFY(!widget.iconWidget()->isHidden());
        widget.setIconSize(QSize(20, 20));
        QCOMPARE(widget.iconWidget()->size(), QSize(20, 20));
        QCOMPARE(widget.iconWidget()->iconSize(), QSize(20, 20));
        QCOMPARE(widget.titleLabel()->objectName(), QStringLiteral("titleLabel"));
        QCOMPARE(widget.contentLabel()->objectName(), QStringLiteral("contentLabel"));
    }

    // The first option added becomes the value at once, which emits valueChanged. An option given
    // without a value uses its text as the value, so "A" carries "A" and "B" carries 2.
    void optionsPickOneValue()
    {
        OptionsSettingCard card(FluentIcon::Palette, QStringLiteral("Theme"));
        QCOMPARE(card.property("fqw").toString(), QStringLiteral("OptionsSettingCard"));
        QSignalSpy spy(&card, &OptionsSettingCard::valueChanged);
        card.addOption(QStringLiteral("A"));
        card.addOption(QStringLiteral("B"), 2);
        QCOMPARE(card.value(), QVariant(QStringLiteral("A")));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(card.choiceLabel()->text(), QStringLiteral("A"));
        QCOMPARE(card.choiceLabel()->objectName(), QStringLiteral("SettingCardChoice"));

        const QList<QAbstractButton *> buttons = card.buttonGroup()->buttons();
        QCOMPARE(buttons.size(), 2);
        QVERIFY(qobject_cast<RadioButton *>(buttons.at(1)));
        // The card is sized and opened so the radio buttons have a real geometry before being
        // clicked.
        card.resize(500, 50);
        card.setExpanded(true);
        // (10, 12) is a point inside the radio button that the click is sent to.
        QTest::mouseClick(buttons.at(1), Qt::LeftButton, Qt::NoModifier, QPoint(10, 12));
        QCOMPARE(card.value(), QVariant(2));
        QVERIFY(buttons.at(1)->isChecked());
        QVERIFY(!buttons.at(0)->isChecked());
        QCOMPARE(card.choiceLabel()->text(), QStringLiteral("B"));
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(1).at(0), QVariant(2));
        // Setting the value already held emits nothing, so the count stays at 2.
        card.setValue(2);
        QCOMPARE(spy.count(), 2);

        // A value no option carries checks none and empties the choice.
        card.setValue(7);
        QVERIFY(!buttons.at(0)->isChecked());
        QVERIFY(!buttons.at(1)->isChecked());
        QCOMPARE(card.choiceLabel()->text(), QString());
    }

    // setFolders drops empty and repeated paths and reports the whole list once through
    // foldersChanged, without any folderAdded. foldersChanged then counts 1 for setFolders, 2 for
    // removeFolder, 3 for the row's remove button and 4 for addFolder.
    void folderListKeepsRowsInStep()
    {
        FolderListSettingCard card(QStringLiteral("Folders"));
        QCOMPARE(card.property("fqw").toString(), QStringLiteral("FolderListSettingCard"));
        QSignalSpy changed(&card, &FolderListSettingCard::foldersChanged);
        QSignalSpy added(&card, &FolderListSettingCard::folderAdded);
        QSignalSpy removed(&card, &FolderListSettingCard::folderRemoved);
        const QString a = QStringLiteral("/data/a");
        const QString b = QStringLiteral("/data/b");
        card.setFolders({a, QString(), b, a});
        QCOMPARE(card.folders(), (QStringList{a, b}));
        QCOMPARE(card.folderItems().size(), 2);
        QCOMPARE(card.folderItems().at(1)->path(), b);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(added.count(), 0);
        // The same list again emits nothing.
        card.setFolders({a, b});
        QCOMPARE(changed.count(), 1);
        // addFolder refuses a folder already listed and an empty path, returning false.
        QVERIFY(!card.addFolder(a));
        QVERIFY(!card.addFolder(QString()));

        QVERIFY(card.removeFolder(b));
        QCOMPARE(card.folderItems().size(), 1);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.at(0).at(0).toString(), b);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.at(1).at(0).toStringList(), QStringList{a});
        // Removing a folder that is no longer listed returns false.
        QVERIFY(!card.removeFolder(b));

        // A row's own remove button removes its folder.
        card.resize(500, 50);
        card.setExpanded(true);
        FolderItem *item = card.folderItems().at(0);
        QCOMPARE(item->removeButton()->toolTip(), QStringLiteral("Remove"));
        QTest::mouseClick(item->removeButton(), Qt::LeftButton);
        QVERIFY(card.folders().isEmpty());
        QVERIFY(card.folderItems().isEmpty());
        QVERIFY(card.addFolder(b));
        QCOMPARE(added.count(), 1);
        // The addFolder of b is the only folderAdded; setFolders never emitted it.
        QCOMPARE(changed.count(), 4);
    }

    // A 53 px row with a 39×29 remove button; setPath emits only on a real change and updates the
    // title, and the remove request carries the current path.
    void folderItemPath()
    {
        FolderItem item(QStringLiteral("/x"), nullptr);
        QCOMPARE(item.height(), 53);
        QCOMPARE(item.removeButton()->size(), QSize(39, 29));
        QCOMPARE(item.removeButton()->property("fqw").toString(), QStringLiteral("FolderRemoveButton"));
        QSignalSpy pathSpy(&item, &FolderItem::pathChanged);
        QSignalSpy removeSpy(&item, &FolderItem::removeRequested);
        item.setPath(QStringLiteral("/x"));
        QCOMPARE(pathSpy.count(), 0);
        item.setPath(QStringLiteral("/y"));
        QCOMPARE(pathSpy.count(), 1);
        QCOMPARE(item.titleLabel()->text(), QStringLiteral("/y"));
        item.removeButton()->click();
        QCOMPARE(removeSpy.count(), 1);
        QCOMPARE(removeSpy.at(0).at(0).toString(), QStringLiteral("/y"));
    }

    // Folders under a temporary directory exist for the dialog and are removed along with that
    // directory.
    void chooseFolderThroughDialog()
    {
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        const QString first = QDir(temp.path()).absoluteFilePath(QStringLiteral("first"));
        const QString second = QDir(temp.path()).absoluteFilePath(QStringLiteral("second"));
        QVERIFY(QDir().mkpath(first));
        QVERIFY(QDir().mkpath(second));

        FolderListSettingCard card(QStringLiteral("Folders"));
        QSignalSpy added(&card, &FolderListSettingCard::folderAdded);
        QString start;

        // Cancelled: nothing changes; the dialog started in the home directory.
        answerFolderDialog(QString(), &start);
        // With no dialog directory set, the dialog starts in the home directory under the title
        // "Choose folder"; cancelling leaves both the list and the dialog directory empty.
        card.chooseFolder();
        QCOMPARE(start, QDir::home().absolutePath() + QStringLiteral("|Choose folder"));
        QVERIFY(card.folders().isEmpty());
        QVERIFY(card.dialogDirectory().isEmpty());

        answerFolderDialog(first, &start);
        card.chooseFolder();
        QCOMPARE(card.folders(), QStringList{first});
        QCOMPARE(added.count(), 1);
        // An accepted folder becomes the directory the next dialog starts in.
        QCOMPARE(card.dialogDirectory(), first);

        // The same folder again is refused and keeps the dialog directory.
        card.setDialogDirectory(second);
        answerFolderDialog(first, &start);
        card.chooseFolder();
        // The dialog started in the directory that was set, but the repeated folder is refused and
        // the directory does not follow it.
        QCOMPARE(start, second + QStringLiteral("|Choose folder"));
        QCOMPARE(card.folders(), QStringList{first});
        QCOMPARE(card.dialogDirectory(), second);

        // The header's button asks as well.
        answerFolderDialog(second, &start);
        // The header's add button runs the same chooser.
        card.addFolderButton()->click();
        QCOMPARE(card.folders(), (QStringList{first, second}));
        QCOMPARE(card.folderItems().size(), 2);
    }

    // The card starts on its default colour with the picker disabled. Setting the default colour
    // again stays in default mode without a signal, while any other colour turns on custom mode,
    // checks the custom radio button and enables the picker.
    void customColourChoice()
    {
        CustomColorSettingCard card(Qt::red, FluentIcon::Palette, QStringLiteral("Accent"));
        QCOMPARE(card.property("fqw").toString(), QStringLiteral("CustomColorSettingCard"));
        QCOMPARE(card.color(), QColor(Qt::red));
        QCOMPARE(card.choiceLabel()->text(), QStringLiteral("Default color"));
        QVERIFY(card.defaultRadioButton()->isChecked());
        QVERIFY(!card.colorPickerButton()->isEnabled());
        QCOMPARE(card.colorPickerButton()->objectName(), QStringLiteral("chooseColorButton"));

        QSignalSpy colour(&card, &CustomColorSettingCard::colorChanged);
        QSignalSpy enabled(&card, &CustomColorSettingCard::customColorEnabledChanged);
        // Red is the default colour, so this is neither a change nor a switch to custom.
        card.setColor(Qt::red);
        QVERIFY(!card.isCustomColorEnabled());
        QCOMPARE(colour.count(), 0);

        card.setColor(Qt::blue);
        QCOMPARE(card.customColor(), QColor(Qt::blue));
        QVERIFY(card.isCustomColorEnabled());
        QCOMPARE(colour.count(), 1);
        QCOMPARE(colour.at(0).at(0).value<QColor>(), QColor(Qt::blue));
        QCOMPARE(enabled.count(), 1);
        QCOMPARE(card.choiceLabel()->text(), QStringLiteral("Custom color"));
        QVERIFY(card.customRadioButton()->isChecked());
        QVERIFY(card.colorPickerButton()->isEnabled());
        QCOMPARE(card.colorPickerButton()->color(), QColor(Qt::blue));

        // The default radio button returns to the default colour.
        card.resize(500, 50);
        card.setExpanded(true);
        // Choosing the default radio button turns custom mode off and reports the default red as
        // the new colour.
        QTest::mouseClick(card.defaultRadioButton(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 12));
        QVERIFY(!card.isCustomColorEnabled());
        QCOMPARE(colour.count(), 2);
        QCOMPARE(colour.at(1).at(0).value<QColor>(), QColor(Qt::red));

        // An invalid colour stands for the accent.
        card.setDefaultColor(QColor());
        QCOMPARE(card.defaultColor(), ThemeManager::instance()->accentColor());
        // Custom mode is off, so a new default changes the card's colour and emits a third
        // colorChanged.
        QCOMPARE(colour.count(), 3);
        card.setAlphaEnabled(true);
        QVERIFY(card.isAlphaEnabled());
    }

    // An invalid colour falls back to the accent colour. Setting the same colour twice emits once,
    // and the centre pixel (48, 16) of the 96×32 swatch shows whether alpha is honoured.
    void colourPickerSwatch()
    {
        ColorPickerButton invalid;
        QCOMPARE(invalid.color(), ThemeManager::instance()->accentColor());
        QCOMPARE(invalid.size(), QSize(96, 32));
        QCOMPARE(invalid.property("fqw").toString(), QStringLiteral("ColorPickerButton"));

        ColorPickerButton button(QColor(0, 0, 255));
        QSignalSpy spy(&button, &ColorPickerButton::colorChanged);
        const QColor halfRed(255, 0, 0, 128);
        button.setColor(halfRed);
        button.setColor(halfRed);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<QColor>(), halfRed);
        QCOMPARE(button.color(), halfRed);
        // Without alpha the swatch is painted opaque; with it, see-through.
        QCOMPARE(renderedPixel(&button, Qt::white, 48, 16), QColor(255, 0, 0));
        button.setAlphaEnabled(true);
        // near allows for rounding when the swatch is blended over white.
        QVERIFY(near(renderedPixel(&button, Qt::white, 48, 16), over(halfRed, Qt::white)));

        QVERIFY(button.toolTip().isEmpty());
        button.setTitle(QStringLiteral("background"));
        // The tooltip is "Choose " followed by the title, and it is empty while there is no title.
        QCOMPARE(button.toolTip(), QStringLiteral("Choose background"));
        button.setTitle(QString());
        QVERIFY(button.toolTip().isEmpty());
    }

    // The click opens a ColorDialog parented to the button's window and titled with the button's
    // title; the accepted colour is applied with one signal, and the dialog is gone afterwards.
    void pickerOpensColourDialog()
    {
        QWidget window;
        auto *button = new ColorPickerButton(QColor(0, 0, 255), &window);
        button->setTitle(QStringLiteral("background"));
        window.resize(300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy spy(button, &ColorPickerButton::colorChanged);
        QString title;
        QWidget *dialogParent = nullptr;
        answerColourDialog(QColor(10, 200, 30), &title, &dialogParent);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(title, QStringLiteral("background"));
        QCOMPARE(dialogParent, &window);
        QCOMPARE(button->color(), QColor(10, 200, 30));
        QCOMPARE(spy.count(), 1);
        // The dialog lived only for the click.
        QTRY_VERIFY(window.findChildren<ColorDialog *>().isEmpty());

        // Cancelled: the colour stays; without a title the dialog asks for a colour.
        button->setTitle(QString());
        answerColourDialog(QColor(), &title, &dialogParent);
        QTest::mouseClick(button, Qt::LeftButton);
        // With no title, the dialog falls back to "Choose color", and cancelling keeps both the
        // colour and the signal count.
        QCOMPARE(title, QStringLiteral("Choose color"));
        QCOMPARE(button->color(), QColor(10, 200, 30));
        QCOMPARE(spy.count(), 1);
    }

    // Checks how each simple card forwards its value: the range card refreshes its label even when
    // the value is unchanged and clamps on a new range, and the combo card relays index and text.
    void valueCards()
    {
        RangeSettingCard range(0, 100, 30, FluentIcon::Zoom, QStringLiteral("Zoom"));
        QCOMPARE(range.property("fqw").toString(), QStringLiteral("RangeSettingCard"));
        QCOMPARE(range.valueLabel()->text(), QStringLiteral("30"));
        QSignalSpy rangeSpy(&range, &RangeSettingCard::valueChanged);
        // A stale label is overwritten by setting the same value, even though no signal fires.
        range.valueLabel()->setText(QStringLiteral("stale"));
        range.setValue(30);
        QCOMPARE(range.valueLabel()->text(), QStringLiteral("30"));
        QCOMPARE(rangeSpy.count(), 0);
        range.setValue(45);
        QCOMPARE(rangeSpy.count(), 1);
        QCOMPARE(range.valueLabel()->text(), QStringLiteral("45"));
        // Narrowing the range to 0–40 clamps 45 to 40 and refreshes the label.
        range.setRange(0, 40);
        QCOMPARE(range.value(), 40);
        QCOMPARE(range.valueLabel()->text(), QStringLiteral("40"));

        ComboBoxSettingCard combo({QStringLiteral("Light"), QStringLiteral("Dark")}, FluentIcon::Palette,
                                  QStringLiteral("Mode"));
        QSignalSpy indexSpy(&combo, &ComboBoxSettingCard::currentIndexChanged);
        QSignalSpy textSpy(&combo, &ComboBoxSettingCard::currentTextChanged);
        // The item data 2 lands at index 2, after the two constructor items.
        combo.addItem(QStringLiteral("Auto"), 2);
        QCOMPARE(combo.comboBox()->count(), 3);
        QCOMPARE(combo.comboBox()->itemData(2), QVariant(2));
        combo.setCurrentIndex(2);
        QCOMPARE(indexSpy.count(), 1);
        QCOMPARE(indexSpy.at(0).at(0).toInt(), 2);
        QCOMPARE(textSpy.at(0).at(0).toString(), QStringLiteral("Auto"));

        HyperlinkCard link(QStringLiteral("example.com/help page"), QStringLiteral("Help"), FluentIcon::Help,
                           QStringLiteral("Help"));
        // A plain string is parsed in tolerant mode.
        QCOMPARE(link.url(), QUrl(QStringLiteral("example.com/help page"), QUrl::TolerantMode));
        link.setUrl(QUrl(QStringLiteral("https://example.org")));
        QCOMPARE(link.property("url").toUrl(), QUrl(QStringLiteral("https://example.org")));

        PrimaryPushSettingCard push(QStringLiteral("Run"), FluentIcon::Play, QStringLiteral("Run now"));
        QCOMPARE(push.property("fqw").toString(), QStringLiteral("PrimaryPushSettingCard"));
        QVERIFY(qobject_cast<PrimaryPushButton *>(push.button()));
        // The click is checked through PushSettingCard::clicked, so the primary variant keeps its
        // base class's signal.
        QSignalSpy clicked(&push, &PushSettingCard::clicked);
        push.button()->click();
        QCOMPARE(clicked.count(), 1);

        ColorSettingCard colour(Qt::green, FluentIcon::Palette, QStringLiteral("Colour"));
        QSignalSpy colourSpy(&colour, &ColorSettingCard::colorChanged);
        // The card's setter reaches its picker and emits colorChanged once.
        colour.setColor(Qt::yellow);
        QCOMPARE(colourSpy.count(), 1);
        QCOMPARE(colour.colorPicker()->color(), QColor(Qt::yellow));
    }

    // Lays the cards out in one group, opens the options and folder cards, and waits for both
    // animations to stop so the snapshots show them fully open.
    void snapshots()
    {
        QWidget host;
        host.resize(620, 640);
        auto *layout = new QVBoxLayout(&host);
        auto *group = new SettingCardGroup(QStringLiteral("Further cards"), &host);
        auto *options = new OptionsSettingCard(FluentIcon::Palette, QStringLiteral("Theme"), QStringLiteral("Colours"),
                                               {QStringLiteral("Light"), QStringLiteral("Dark")});
        auto *folders = new FolderListSettingCard(QStringLiteral("Folders"));
        folders->setFolders({QStringLiteral("/data/devices")});
        auto *colour = new CustomColorSettingCard(Qt::red, FluentIcon::Brush, QStringLiteral("Accent"));
        auto *range = new RangeSettingCard(0, 100, 40, FluentIcon::Zoom, QStringLiteral("Zoom"));
        auto *combo = new ComboBoxSettingCard({QStringLiteral("English")}, FluentIcon::Language,
                                              QStringLiteral("Language"));
        group->addSettingCards({options, folders, colour, range, combo});
        layout->addWidget(group);
        layout->addStretch(1);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        options->setExpanded(true);
        folders->setExpanded(true);
        QTRY_COMPARE(options->expandAnimation()->state(), QAbstractAnimation::Stopped);
        QTRY_COMPARE(folders->expandAnimation()->state(), QAbstractAnimation::Stopped);
        saveThemeSnapshots(&host, QStringLiteral("expandsettingcards"));
    }
};

// Creates the application object the widgets need and runs each private slot in turn.
QTEST_MAIN(TestExpandSettingCards)
#include "tst_expandsettingcards.moc"
