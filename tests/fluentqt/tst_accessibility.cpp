/*
 * Shows windows and combo boxes from the FluentQt widgets and inspects them only through
 * QAccessible interfaces. The navigation tests walk the window's accessible tree by name and check
 * that each match wraps the expected widget. The combo tests open and close each box's menu
 * through its press action, or once through the space key, and watch the menu appear and be
 * destroyed.
 */
#include "fluentqt/foundation/fluenticon.h"
#include "fluentqt/widgets/acryliccombobox.h"
#include "fluentqt/widgets/combobox.h"
#include "fluentqt/widgets/modelcombobox.h"
#include "fluentqt/window/fluentwindow.h"
#include "fluentqt/window/msfluentwindow.h"
#include "fluentqt/window/navigationbar.h"
#include "fluentqt/window/navigationinterface.h"
#include "fluentqt/window/navigationpanel.h"
#include "fluentqt/window/navigationtoolbutton.h"
#include "fluentqt/window/navigationtreewidget.h"

#include <QAccessible>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <QtTest>

using namespace FluentQt;

// What assistive tools and programs that drive the user interface reach without a mouse: the
// navigation items by their names and the combo boxes' menus by their press action.
namespace {

// The first interface below root (itself included) with that name, searched depth first.
QAccessibleInterface *findByName(QAccessibleInterface *root, const QString &name)
{
    // A null child interface ends that branch of the search.
    if (!root)
        return nullptr;
    if (root->text(QAccessible::Name) == name)
        return root;
    // Children are searched in index order, each fully before the next, so the first match in
    // pre-order wins.
    for (int i = 0; i < root->childCount(); ++i) {
        if (QAccessibleInterface *found = findByName(root->child(i), name))
            return found;
    }
    return nullptr;
}

QString nameOf(QObject *object)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    // A placeholder instead of an empty string keeps a missing interface distinct from an empty
    // name in comparison failures.
    return iface ? iface->text(QAccessible::Name) : QStringLiteral("<no interface>");
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void fluentWindowItemsByName();
    void barItemsByName();
    void comboMenuWithoutMouse_data();
    void comboMenuWithoutMouse();
};

void TestAccessibility::fluentWindowItemsByName()
{
    // Items placed at the top, at the bottom and in the scroll area with parent "home" are all
    // expected in the window's accessible tree.
    FluentWindow window;
    window.addSubInterface(new QWidget, fluentIcon(FluentIcon::Home), QStringLiteral("通用设备"),
                           QStringLiteral("home"));
    window.addSubInterface(new QWidget, fluentIcon(FluentIcon::Setting), QStringLiteral("设置"),
                           QStringLiteral("settings"), NavigationItemPosition::Bottom);
    // The last argument makes "device" a child of "home" in the navigation tree.
    window.addSubInterface(new QWidget, fluentIcon(FluentIcon::Folder), QStringLiteral("DD 设备"),
                           QStringLiteral("device"), NavigationItemPosition::Scroll, QStringLiteral("home"));
    window.resize(1000, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    NavigationPanel *panel = window.navigationInterface()->panel();
    QAccessibleInterface *root = QAccessible::queryAccessibleInterface(&window);
    QVERIFY(root);
    // Each item must be reachable by its visible text, and the match must wrap that very widget
    // rather than a label inside it.
    for (const QString &key : {QStringLiteral("home"), QStringLiteral("settings"), QStringLiteral("device")}) {
        NavigationTreeWidget *item = panel->treeWidget(key);
        QVERIFY(item);
        QAccessibleInterface *found = findByName(root, item->text());
        QVERIFY2(found, qPrintable(item->text()));
        QCOMPARE(found->object(), item);
    }

    // The icon-only buttons are named by their tips, also after a tip changes.
    QCOMPARE(nameOf(panel->returnButton()), panel->returnButton()->toolTip());
    // Rules out two empty strings matching in the comparison that follows.
    QVERIFY(!panel->menuButton()->toolTip().isEmpty());
    QCOMPARE(nameOf(panel->menuButton()), panel->menuButton()->toolTip());
    panel->menuButton()->setToolTip(QStringLiteral("展开"));
    QCOMPARE(nameOf(panel->menuButton()), QStringLiteral("展开"));

    // A renamed item follows; a name set on purpose wins.
    NavigationTreeWidget *home = panel->treeWidget(QStringLiteral("home"));
    // Changing the visible text alone changes the accessible name.
    home->setText(QStringLiteral("主页"));
    QCOMPARE(nameOf(home), QStringLiteral("主页"));
    // An explicit accessible name takes precedence over the text set before it.
    home->setAccessibleName(QStringLiteral("首页"));
    QCOMPARE(nameOf(home), QStringLiteral("首页"));
}

void TestAccessibility::barItemsByName()
{
    MSFluentWindow window;
    window.addSubInterface(new QWidget, fluentIcon(FluentIcon::Home), QStringLiteral("主页"), QStringLiteral("home"));
    window.addSubInterface(new QWidget, fluentIcon(FluentIcon::Setting), QStringLiteral("设置"),
                           QStringLiteral("settings"), QIcon(), NavigationItemPosition::Bottom);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QAccessibleInterface *root = QAccessible::queryAccessibleInterface(&window);
    for (const QString &key : {QStringLiteral("home"), QStringLiteral("settings")}) {
        NavigationWidget *item = window.navigationBar()->widget(key);
        QVERIFY(item);
        // The expected names are the texts passed to addSubInterface above.
        QAccessibleInterface *found = findByName(root, key == QLatin1String("home") ? QStringLiteral("主页")
                                                                                     : QStringLiteral("设置"));
        QVERIFY(found);
        QCOMPARE(found->object(), item);
    }
}

void TestAccessibility::comboMenuWithoutMouse_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("keyboard");
    QTest::newRow("combo box, press action") << QStringLiteral("combo") << false;
    QTest::newRow("acrylic combo box, press action") << QStringLiteral("acrylic") << false;
    QTest::newRow("model combo box, press action") << QStringLiteral("model") << false;
    // The space key is tried on the plain combo box only.
    QTest::newRow("combo box, space key") << QStringLiteral("combo") << true;
}

// The press action (or the space key) opens the menu once; the press action closes it again.
void TestAccessibility::comboMenuWithoutMouse()
{
    QFETCH(QString, kind);
    QFETCH(bool, keyboard);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    // All three kinds are held as their common push-button base; dropMenu hides each type's own
    // accessor.
    QPushButton *box = nullptr;
    std::function<QWidget *()> dropMenu;
    const QStringList texts = {QStringLiteral("COM1"), QStringLiteral("COM3")};
    if (kind == QLatin1String("model")) {
        auto *model = new ModelComboBox(&window);
        // The items are added through the model, which must be a QStandardItemModel for the cast
        // to succeed.
        auto *items = qobject_cast<QStandardItemModel *>(model->model());
        QVERIFY(items);
        for (const QString &text : texts)
            items->appendRow(new QStandardItem(text));
        box = model;
        dropMenu = [model] { return model->dropMenu(); };
    } else {
        auto *combo = kind == QLatin1String("acrylic") ? new AcrylicComboBox(&window) : new ComboBox(&window);
        combo->addItems(texts);
        box = combo;
        dropMenu = [combo] { return combo->dropMenu(); };
    }
    layout->addWidget(box);
    window.resize(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(box);
    QVERIFY(iface);
    QVERIFY(iface->actionInterface());
    QVERIFY(iface->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // Wraps the press action so the same accessible call can be used both to open and to close the
    // menu.
    auto press = [iface] { iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction()); };

    // No menu exists before the first press.
    QVERIFY(!dropMenu());
    if (keyboard) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Space);
    } else {
        press();
    }
    QTRY_VERIFY_WITH_TIMEOUT(dropMenu() && dropMenu()->isVisible(), VELMORIX_HANG_GUARD_MS);
    // A guarded pointer lets the test tell when the closed menu object is actually destroyed.
    QPointer<QWidget> menu = dropMenu();
    // The open menu has the keyboard; the press action still reaches the box.
    press();
    // Closing clears the box's menu pointer first; the menu widget itself is deleted afterwards.
    QTRY_VERIFY_WITH_TIMEOUT(!dropMenu(), VELMORIX_HANG_GUARD_MS);
    QTRY_VERIFY_WITH_TIMEOUT(!menu, VELMORIX_HANG_GUARD_MS);
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
