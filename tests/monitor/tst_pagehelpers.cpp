/*
 * Exercises the monitor's page helpers with Qt Test: the search for property animations in an
 * object tree, the factories for body labels, tool-tip filters and header cards, where the stable
 * segmented widget puts its indicator bar, the suffix a save-dialog name filter adds, and the
 * Chinese type names of the file icon provider. Each private slot runs as one test case, and each
 * *_data slot feeds rows to its namesake, which reads them with QFETCH. The segmented-widget cases
 * build their controls and find the slide animation through the two helpers in the anonymous
 * namespace. Several cases show a window and wait for it to be exposed, because geometry only
 * settles once the widgets are laid out.
 */
#include "fluentqt/widgets/bodylabel.h"
#include "fluentqt/widgets/headercardwidget.h"
#include "fluentqt/widgets/tooltip.h"
#include "fluentqt/widgets/tooltipfilter.h"
#include "monitor/chinesefileiconprovider.h"
#include "monitor/pagehelpers.h"
#include "monitor/stablesegmentedwidget.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSignalSpy>
#include <QVariantAnimation>
#include <QTemporaryDir>
#include <QtTest>

class TestPageHelpers : public QObject
{
    Q_OBJECT

private slots:
    void propertyAnimations();
    void bodyLabel();
    void toolTipFilter();
    void headerCard_data();
    void headerCard();
    void headerCardWithoutHeaderWidget();
    void indicatorUnderNarrowSegment();
    void resizeStopsASlide();
    void showPlacesTheBar();
    void laterLayoutIsFollowed();
    void noCurrentItem();
    void fileTypeNames_data();
    void fileTypeNames();
    void nameFilterSuffixes_data();
    void nameFilterSuffixes();
};

// The tree holds two animations on root, one on a grandchild under middle, and a plain
// QVariantAnimation that must never be returned; the checks show that the name filter and the
// recursion flag act independently.
void TestPageHelpers::propertyAnimations()
{
    QObject root;
    QObject middle(&root);
    auto *direct = new QPropertyAnimation(&root, "objectName", &root);
    auto *named = new QPropertyAnimation(&root, "objectName", &root);
    named->setObjectName(QStringLiteral("slide"));
    auto *deep = new QPropertyAnimation(&middle, "objectName", &middle);
    deep->setObjectName(QStringLiteral("slide"));
    new QVariantAnimation(&root); // not a property animation

    // The expected order of findPropertyAnimations is not fixed here, so both sides are sorted by
    // pointer value before they are compared.
    const auto sorted = [](QList<QPropertyAnimation *> list) {
        std::sort(list.begin(), list.end());
        return list;
    };
    QCOMPARE(sorted(findPropertyAnimations(&root)), sorted({direct, named, deep}));
    QCOMPARE(sorted(findPropertyAnimations(&root, QString(), Qt::FindDirectChildrenOnly)), sorted({direct, named}));
    QCOMPARE(sorted(findPropertyAnimations(&root, QStringLiteral("slide"))), sorted({named, deep}));
    // A single expected element needs no sorting.
    QCOMPARE(findPropertyAnimations(&root, QStringLiteral("slide"), Qt::FindDirectChildrenOnly), {named});
    QVERIFY(findPropertyAnimations(&root, QStringLiteral("none")).isEmpty());
    // A null root gives an empty list.
    QVERIFY(findPropertyAnimations(nullptr).isEmpty());
}

void TestPageHelpers::bodyLabel()
{
    QWidget parent;
    FluentQt::BodyLabel *label = createBodyLabel(QStringLiteral("量程上限"), &parent, 104);
    QCOMPARE(label->parent(), &parent);
    QCOMPARE(label->text(), QStringLiteral("量程上限"));
    QCOMPARE(label->minimumWidth(), 104);
    // The helper tags the label with the "fqw" property set to "BodyLabel".
    QCOMPARE(label->property("fqw").toString(), QStringLiteral("BodyLabel"));
}

void TestPageHelpers::toolTipFilter()
{
    QWidget window;
    window.resize(300, 200);
    auto *button = new QPushButton(QStringLiteral("导出"), &window);
    button->move(40, 40);
    button->setToolTip(QStringLiteral("导出当前筛选结果"));
    // A null widget must be ignored. The child count is taken after this call so the next check
    // can show that the real call adds exactly one child, the filter.
    installToolTipFilter(nullptr);
    const int childrenBefore = int(button->children().size());
    installToolTipFilter(button);
    const QList<FluentQt::ToolTipFilter *> filters = button->findChildren<FluentQt::ToolTipFilter *>();
    QCOMPARE(filters.size(), 1);
    QCOMPARE(int(button->children().size()), childrenBefore + 1);
    // The expected defaults are a 300 ms show delay and a tip placed below the widget.
    QCOMPARE(filters.first()->showDelay(), 300);
    QCOMPARE(filters.first()->position(), FluentQt::ToolTipPosition::Bottom);

    // Installed on the widget: hovering arms it and the Fluent tool tip shows the widget's text.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A synthetic enter event at local (5, 5), with its global point mapped from the button,
    // stands in for the mouse moving onto it.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), button->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(button, &enter);
    QVERIFY(filters.first()->isArmed());
    // The check polls because the tip appears only after the show delay.
    QTRY_VERIFY(filters.first()->toolTip() && filters.first()->toolTip()->isVisible());
    QCOMPARE(filters.first()->toolTip()->text(), QStringLiteral("导出当前筛选结果"));
}

void TestPageHelpers::headerCard_data()
{
    QTest::addColumn<bool>("inSteps");
    QTest::newRow("at once") << false;
    // The card first, its content built inside it, the header widget added afterwards.
    QTest::newRow("in steps") << true;
}

// Both rows must end with the same card shape. "at once" passes the content and the header widget
// to createHeaderCard; "in steps" passes null for both and adds them afterwards.
void TestPageHelpers::headerCard()
{
    QFETCH(bool, inSteps);
    QWidget page;
    QLabel *content = nullptr;
    QPushButton *clearButton = nullptr;
    FluentQt::HeaderCardWidget *card = nullptr;
    if (inSteps) {
        card = createHeaderCard(QStringLiteral("通信日志与帧解析"), nullptr, &page, nullptr, QMargins(12, 10, 12, 12));
        const int headerItems = card->headerLayout()->count();
        content = new QLabel(QStringLiteral("内容"), card->view());
        card->viewLayout()->addWidget(content, 0);
        clearButton = new QPushButton(QStringLiteral("清空"), card->headerView());
        // A null card or a null widget is a no-op, so the header item count stays unchanged after
        // both calls.
        addHeaderCardWidget(nullptr, clearButton);
        addHeaderCardWidget(card, nullptr);
        QCOMPARE(card->headerLayout()->count(), headerItems);
        addHeaderCardWidget(card, clearButton);
    } else {
        content = new QLabel(QStringLiteral("内容"));
        clearButton = new QPushButton(QStringLiteral("清空"));
        card = createHeaderCard(QStringLiteral("通信日志与帧解析"), content, &page, clearButton, QMargins(12, 10, 12, 12));
    }
    QCOMPARE(card->parent(), &page);
    QCOMPARE(card->title(), QStringLiteral("通信日志与帧解析"));
    QCOMPARE(card->borderRadius(), 8);
    QCOMPARE(card->viewLayout()->contentsMargins(), QMargins(12, 10, 12, 12));
    QCOMPARE(content->parentWidget(), card->view());
    // The content must be the last item of the view layout, with stretch 0.
    QCOMPARE(card->viewLayout()->indexOf(content), card->viewLayout()->count() - 1);
    QCOMPARE(card->viewLayout()->stretch(card->viewLayout()->indexOf(content)), 0);

    // Header row: title, 8 px, the header widget centred, then the rest stays empty.
    QHBoxLayout *header = card->headerLayout();
    // The index must be at least 2 because the title and an 8 px spacer come first. at + 2 ==
    // count leaves room for exactly one trailing spacer, which has stretch 1.
    const int at = header->indexOf(clearButton);
    QVERIFY(at >= 2);
    QVERIFY(header->itemAt(at - 1)->spacerItem());
    QCOMPARE(header->itemAt(at - 1)->sizeHint().width(), 8);
    QCOMPARE(header->itemAt(at)->alignment(), Qt::AlignVCenter);
    QCOMPARE(header->stretch(at), 0);
    QCOMPARE(at + 2, header->count());
    QVERIFY(header->itemAt(at + 1)->spacerItem());
    QCOMPARE(header->stretch(at + 1), 1);

    page.resize(600, 300);
    card->resize(600, 300);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const QWidget *title = header->itemAt(0)->widget();
    QVERIFY(title);
    // Header positions exist only after the window is shown and laid out, hence the polling wait.
    QTRY_VERIFY(clearButton->isVisible() && clearButton->x() > 0);
    const int titleRight = title->mapTo(card, QPoint(title->width(), 0)).x();
    const int buttonLeft = clearButton->mapTo(card, QPoint(0, 0)).x();
    // The button's left edge must sit at least 8 px past the title's right edge.
    QVERIFY(buttonLeft >= titleRight + 8);
    QVERIFY(buttonLeft - titleRight < 40); // right after the title, not pushed to the far end
}

void TestPageHelpers::headerCardWithoutHeaderWidget()
{
    QWidget page;
    // A plain card is the reference: with no header widget, the helper adds nothing to the header,
    // and the default view margins are 24 on every side.
    FluentQt::HeaderCardWidget plain(QStringLiteral("标题"));
    FluentQt::HeaderCardWidget *card = createHeaderCard(QStringLiteral("标题"), new QLabel, &page);
    QCOMPARE(card->headerLayout()->count(), plain.headerLayout()->count());
    QCOMPARE(card->viewLayout()->contentsMargins(), QMargins(24, 24, 24, 24));
}

namespace {

// Items get the keys k0 to k(count-1), which the tests use to look them up with item().
FluentUi::StableSegmentedWidget *segmented(QWidget *parent, int count)
{
    auto *widget = new FluentUi::StableSegmentedWidget(parent);
    for (int i = 0; i < count; ++i)
        widget->addItem(QStringLiteral("k%1").arg(i), QStringLiteral("项 %1").arg(i));
    return widget;
}

// Returns the widget's own animation of "indicatorGeometry" among its direct children, or nullptr.
// Callers that dereference the result without a check rely on the widget having one.
QPropertyAnimation *slide(FluentUi::StableSegmentedWidget *widget)
{
    for (QPropertyAnimation *animation : widget->findChildren<QPropertyAnimation *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (animation->propertyName() == "indicatorGeometry")
            return animation;
    }
    return nullptr;
}

} // namespace

void TestPageHelpers::indicatorUnderNarrowSegment()
{
    QWidget window;
    FluentUi::StableSegmentedWidget *widget = segmented(&window, 5);
    // An equal meta-object means StableSegmentedWidget declares no meta-object of its own.
    QCOMPARE(widget->metaObject(), &FluentQt::SegmentedWidget::staticMetaObject);
    for (int i = 0; i < 5; ++i)
        widget->item(QStringLiteral("k%1").arg(i))->setFixedWidth(25);
    widget->setCurrentItem(QStringLiteral("k4"));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Five fixed 25 px segments in 125 px put k4 at x = 100. The 16 px bar is centred at 100 + (25
    // - 16) / 2 = 104, and y = 36 - 3 = 33 for a 3 px bar.
    widget->resize(125, 36);
    QCOMPARE(widget->item(QStringLiteral("k4"))->x(), 100);
    QCOMPARE(widget->indicatorGeometry(), QRect(104, 33, 16, 3));
    // The bar is placed directly, with no animation left running.
    QCOMPARE(slide(widget)->state(), QAbstractAnimation::Stopped);
}

void TestPageHelpers::resizeStopsASlide()
{
    QWidget window;
    FluentUi::StableSegmentedWidget *widget = segmented(&window, 3);
    widget->resize(300, 32);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QPropertyAnimation *animation = slide(widget);
    QVERIFY(animation);
    animation->setDuration(60000); // a slide still under way when the control is resized
    widget->setCurrentItem(QStringLiteral("k2"));
    QCOMPARE(animation->state(), QAbstractAnimation::Running);
    // The resize must stop the running slide and place the bar under k2 at k2's new position, with
    // y = 40 - 3 = 37.
    widget->resize(450, 40);
    QCOMPARE(animation->state(), QAbstractAnimation::Stopped);
    const QAbstractButton *current = widget->item(QStringLiteral("k2"));
    const QRect expected(current->x() + (current->width() - 16) / 2, 37, 16, 3);
    QCOMPARE(widget->indicatorGeometry(), expected);
    // k2 reaching the right edge proves the layout was updated before the bar was computed.
    QCOMPARE(current->geometry().right(), widget->width() - 1); // the layout had settled first
    // The deferred pass changes nothing once everything is in place.
    QTest::qWait(0);
    QCOMPARE(widget->indicatorGeometry(), expected);
}

void TestPageHelpers::showPlacesTheBar()
{
    QWidget window;
    FluentUi::StableSegmentedWidget *widget = segmented(&window, 4);
    widget->setCurrentItem(QStringLiteral("k1"));
    widget->resize(400, 32);
    // With a 60 s slide, the bar can only be in its final place right after showing if showing
    // places it without sliding. Here y = 32 - 3 = 29.
    slide(widget)->setDuration(60000);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QAbstractButton *current = widget->item(QStringLiteral("k1"));
    QCOMPARE(widget->indicatorGeometry(), QRect(current->x() + (current->width() - 16) / 2, 29, 16, 3));
    QCOMPARE(slide(widget)->state(), QAbstractAnimation::Stopped);
}

// Items added after the control was laid out move the segments only once the layout runs; the
// pass after the pending events puts the bar under the segment's new place.
void TestPageHelpers::laterLayoutIsFollowed()
{
    QWidget window;
    auto *layout = new QHBoxLayout(&window);
    // The widget starts without a parent; adding it to the layout reparents it into the window.
    FluentUi::StableSegmentedWidget *widget = segmented(nullptr, 2);
    layout->addWidget(widget);
    window.resize(400, 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    widget->setCurrentItem(QStringLiteral("k1"));
    window.resize(600, 60);
    const QAbstractButton *current = widget->item(QStringLiteral("k1"));
    // The check polls because the segments only move once the pending layout pass runs.
    QTRY_COMPARE(widget->indicatorGeometry(),
                 QRect(current->x() + (current->width() - 16) / 2, widget->height() - 3, 16, 3));
    QCOMPARE(slide(widget)->state(), QAbstractAnimation::Stopped);
}

// With no items, an extra animation of indicatorGeometry must be stopped by a resize and by a
// show, and the geometry must stay where it was.
void TestPageHelpers::noCurrentItem()
{
    QWidget window;
    auto *widget = new FluentUi::StableSegmentedWidget(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect before = widget->indicatorGeometry();
    auto *extra = new QPropertyAnimation(widget, "indicatorGeometry", widget);
    extra->setStartValue(before);
    extra->setEndValue(before);
    extra->setDuration(60000);
    extra->start();
    widget->resize(200, 30);
    QCOMPARE(extra->state(), QAbstractAnimation::Stopped);
    QCOMPARE(widget->indicatorGeometry(), before);
    widget->hide();
    extra->start();
    widget->show();
    QCOMPARE(extra->state(), QAbstractAnimation::Stopped);
    QTest::qWait(0);
    QCOMPARE(widget->indicatorGeometry(), before);
}

void TestPageHelpers::nameFilterSuffixes_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("suffix");
    // The rows fix the rule: take the first pattern in the last parenthesised group. A bare "*",
    // "*.*" or a wildcard inside the extension gives an empty suffix.
    QTest::newRow("csv") << QStringLiteral("CSV 文件 (*.csv)") << "csv";
    QTest::newRow("first of several") << QStringLiteral("JSON 文件 (*.json *.js)") << "json";
    QTest::newRow("parentheses in the name") << QStringLiteral("图片 (PNG) (*.png)") << "png";
    QTest::newRow("bare pattern") << QStringLiteral("*.zip") << "zip";
    QTest::newRow("all files") << QStringLiteral("所有文件 (*)") << "";
    QTest::newRow("any extension") << QStringLiteral("所有文件 (*.*)") << "";
    QTest::newRow("pattern in the extension") << QStringLiteral("备份 (*.bak?)") << "";
    QTest::newRow("empty") << QString() << "";
}

// The extension a file type of a save dialog adds to a name typed without one.
void TestPageHelpers::nameFilterSuffixes()
{
    QFETCH(QString, filter);
    QFETCH(QString, suffix);
    QCOMPARE(nameFilterSuffix(filter), suffix);
}

void TestPageHelpers::fileTypeNames_data()
{
    QTest::addColumn<QString>("entry"); // under a fresh folder; "/" is the root
    QTest::addColumn<QString>("kind");  // folder, file, dangling link or root
    QTest::addColumn<QString>("type");
    // The rows fix the rules: the suffix comes from the last dot; a leading-dot name keeps the
    // rest as its suffix; a folder is "文件夹" even with a suffix; a dangling link is "快捷方式"; the
    // root is "驱动器".
    QTest::newRow("folder") << "lib" << "folder" << QStringLiteral("文件夹");
    QTest::newRow("zip") << "dd.zip" << "file" << QStringLiteral("zip 文件");
    QTest::newRow("last suffix") << "trace.2024.csv" << "file" << QStringLiteral("csv 文件");
    QTest::newRow("no suffix") << "README" << "file" << QStringLiteral("文件");
    QTest::newRow("hidden") << ".profile" << "file" << QStringLiteral("profile 文件");
    QTest::newRow("folder with a suffix") << "backup.zip" << "folder" << QStringLiteral("文件夹");
    QTest::newRow("dangling link") << "gone.zip" << "dangling link" << QStringLiteral("快捷方式");
    QTest::newRow("root") << "/" << "root" << QStringLiteral("驱动器");
}

// The type column of the program's file dialogs: Chinese names, not Qt's English "Folder".
void TestPageHelpers::fileTypeNames()
{
    QFETCH(QString, entry);
    QFETCH(QString, kind);
    QFETCH(QString, type);
    // Each row gets its own fresh folder, which is removed when the row ends.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString path = dir.filePath(entry);
    if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == QLatin1String("file")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    } else if (kind == QLatin1String("dangling link")) {
        // The link target "missing" is never created, so the link dangles.
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("missing")), path));
    } else {
        // For the root row the entry is ignored, and the platform's root path is used instead.
        path = QDir::rootPath();
    }
    QCOMPARE(ChineseFileIconProvider().type(QFileInfo(path)), type);
}

QTEST_MAIN(TestPageHelpers)
#include "tst_pagehelpers.moc"
