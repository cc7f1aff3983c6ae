/*
 * Tests the typed label classes built on FluentLabelBase and the hyperlink label. It covers font
 * size and weight, light and dark text colours, and how custom colours survive theme changes. It
 * also covers what is actually painted, elision with its tool tip and accessible name, the font
 * flag setters, URL opening and the context menu's lifetime. Colours are read from the WindowText
 * palette entry through textColor, or from rendered pixels with the WidgetPaintCheck helpers. init
 * sets the light theme before each test and cleanupTestCase sets it once more after the last one.
 */
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/bodylabel.h"
#include "fluentqt/widgets/captionlabel.h"
#include "fluentqt/widgets/hyperlinklabel.h"
#include "fluentqt/widgets/labelcontextmenu.h"
#include "fluentqt/widgets/strongbodylabel.h"
#include "fluentqt/widgets/subtitlelabel.h"
#include "fluentqt/widgets/titlelabel.h"
#include "widgetpaintcheck.h"

#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QAccessible>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>

using namespace FluentQt;
using namespace WidgetPaintCheck;

namespace {

// Collects the URLs that QDesktopServices routes to it for a registered scheme, in call order.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    // The handler is registered by this slot's name as a string, so renaming it breaks the
    // routing.
    void open(const QUrl &url) { opened.append(url); }
};

QColor textColor(const QLabel &label)
{
    // The WindowText entry of the palette's current colour group.
    return label.palette().color(QPalette::WindowText);
}

} // namespace

class TestLabels : public QObject
{
    Q_OBJECT

private slots:
    void init() { ThemeManager::instance()->setTheme(Theme::Light); }
    void cleanupTestCase() { ThemeManager::instance()->setTheme(Theme::Light); }

    void typography_data()
    {
        // Each row holds a factory, so each run builds a fresh label and owns it.
        QTest::addColumn<std::function<FluentLabelBase *()>>("make");
        QTest::addColumn<QString>("styleName");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<int>("weight");
        using Make = std::function<FluentLabelBase *()>;
        // The base class itself gets the BodyLabel style: 14 px at weight 400.
        QTest::newRow("base") << Make([] { return new FluentLabelBase(QStringLiteral("设备")); }) << "BodyLabel" << 14 << 400;
        QTest::newRow("body") << Make([] { return new BodyLabel(QStringLiteral("设备")); }) << "BodyLabel" << 14 << 400;
        QTest::newRow("caption") << Make([] { return new CaptionLabel(QStringLiteral("设备")); }) << "CaptionLabel" << 12 << 400;
        QTest::newRow("strong body") << Make([] { return new StrongBodyLabel(QStringLiteral("设备")); }) << "StrongBodyLabel" << 14 << 600;
        QTest::newRow("subtitle") << Make([] { return new SubtitleLabel(QStringLiteral("设备")); }) << "SubtitleLabel" << 20 << 600;
        QTest::newRow("title") << Make([] { return new TitleLabel(QStringLiteral("设备")); }) << "TitleLabel" << 28 << 600;
        // The default constructor gets the same typography as the one that takes text.
        QTest::newRow("title without text") << Make([] { return new TitleLabel(); }) << "TitleLabel" << 28 << 600;
    }

    void typography()
    {
        QFETCH(std::function<FluentLabelBase *()>, make);
        QFETCH(QString, styleName);
        QFETCH(int, pixelSize);
        QFETCH(int, weight);
        std::unique_ptr<FluentLabelBase> label(make());
        QCOMPARE(label->property("fqw").toString(), styleName);
        QCOMPARE(label->font().pixelSize(), pixelSize);
        QCOMPARE(label->pixelFontSize(), pixelSize);
        QCOMPARE(int(label->font().weight()), weight);
        // In every class the light colour is grey 32 and the dark colour is grey 243; in the light
        // theme the palette shows grey 32.
        QCOMPARE(label->lightColor(), QColor(32, 32, 32));
        QCOMPARE(label->darkColor(), QColor(243, 243, 243));
        QCOMPARE(textColor(*label), QColor(32, 32, 32));
        // The disabled Text entry holds the same grey 32.
        QCOMPARE(label->palette().color(QPalette::Disabled, QPalette::Text), QColor(32, 32, 32));
    }

    void captionFollowsTheme()
    {
        CaptionLabel label(QStringLiteral("说明"));
        ThemeManager::instance()->setTheme(Theme::Dark);
        // A theme change recolours an existing label without any further call.
        QCOMPARE(textColor(label), QColor(243, 243, 243));
        ThemeManager::instance()->setTheme(Theme::Light);
        QCOMPARE(textColor(label), QColor(32, 32, 32));
    }

    void customColoursSurviveThemeChanges()
    {
        TitleLabel title(QStringLiteral("标题"));
        // Only the light colour is customised, so dark keeps the default 243.
        title.setLightColor(QColor(10, 20, 30));
        ThemeManager::instance()->setTheme(Theme::Dark);
        QCOMPARE(textColor(title), QColor(243, 243, 243));
        ThemeManager::instance()->setTheme(Theme::Light);
        QCOMPARE(textColor(title), QColor(10, 20, 30));

        BodyLabel error(QStringLiteral("名称不能为空"));
        // setTextColor sets light and dark at once; the light one applies now because the theme is
        // light.
        error.setTextColor(QColor("#c42b1c"), QColor("#ff99a4"));
        QCOMPARE(textColor(error), QColor("#c42b1c"));
        ThemeManager::instance()->setTheme(Theme::Dark);
        QCOMPARE(textColor(error), QColor("#ff99a4"));
        // Changing the dark colour while dark applies at once, and the light colour stays readable
        // through the lightColor property.
        error.setDarkColor(QColor(1, 2, 3));
        QCOMPARE(textColor(error), QColor(1, 2, 3));
        QCOMPARE(error.property("lightColor").value<QColor>(), QColor("#c42b1c"));
    }

    // What is painted, not only the palette: the template's colour must not win over the chosen one.
    void customColoursArePainted_data()
    {
        QTest::addColumn<Theme>("theme");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("light") << Theme::Light << QColor("#c42b1c") << true;
        QTest::newRow("dark") << Theme::Dark << QColor("#ff99a4") << true;
        // A disabled label is expected near black and translucent, not in the custom colour.
        QTest::newRow("disabled keeps the template's grey") << Theme::Light << QColor(0, 0, 0) << false;
    }

    void customColoursArePainted()
    {
        QFETCH(Theme, theme);
        QFETCH(QColor, colour);
        QFETCH(bool, enabled);
        ThemeManager::instance()->setTheme(theme);
        // A caption and a body label, each owned by a unique_ptr so it is deleted even when a
        // QVERIFY2 returns early.
        for (FluentLabelBase *label : std::initializer_list<FluentLabelBase *>{
                 new CaptionLabel(QStringLiteral("设备名称不能为空")), new BodyLabel(QStringLiteral("设备名称不能为空"))}) {
            std::unique_ptr<FluentLabelBase> owner(label);
            label->setTextColor(QColor("#c42b1c"), QColor("#ff99a4"));
            label->setEnabled(enabled);
            // adjustSize gives the label a size that fits its text before rendering.
            label->adjustSize();
            // Over a transparent ground the most opaque pixels carry the text's own colour.
            const QColor ink = inkColor(renderOn(label, Qt::transparent));
            // Alpha is dropped so that only RGB is compared; the disabled branch checks alpha
            // separately, below 140.
            const QColor painted(ink.red(), ink.green(), ink.blue());
            if (enabled)
                QVERIFY2(near(painted, colour, 12), qPrintable(painted.name() + QLatin1Char(' ') + colour.name()));
            else
                QVERIFY2(near(painted, colour, 12) && ink.alpha() < 140, qPrintable(painted.name()));
        }
    }

    void elidedLabelShowsWholeTextElsewhere()
    {
        QWidget host;
        auto *layout = new QHBoxLayout(&host);
        // Eighty copies of one character: elided at 400 px but whole at 1600 px, as the checks
        // below expect.
        const QString name = QString(80, QChar(0x538b));
        auto *title = new StrongBodyLabel(name, &host);
        title->setElideMode(Qt::ElideRight);
        auto *button = new QPushButton(QStringLiteral("进入工作区"), &host);
        layout->addWidget(title, 1);
        layout->addWidget(button);
        // The label no longer asks for its whole text's width, so the row fits the window.
        QVERIFY(host.minimumSizeHint().width() < 300);
        host.resize(400, 60);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // The button stays inside the host instead of being pushed past its right edge.
        QVERIFY(host.rect().contains(button->geometry()));
        // text() keeps the whole name, while displayedText() is the elided form: it ends in an
        // ellipsis and fits the label's width.
        QCOMPARE(title->text(), name);
        QVERIFY(title->isElided());
        QVERIFY(title->displayedText().endsWith(QChar(0x2026)));
        QVERIFY(title->fontMetrics().horizontalAdvance(title->displayedText()) <= title->width());
        // While the label is elided, the tool tip and the accessible name carry the whole name.
        QCOMPARE(title->toolTip(), name);
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(title);
        QVERIFY(face);
        QCOMPARE(face->text(QAccessible::Name), name);
        // Wide enough: whole, and the tool tip it set goes again.
        host.resize(1600, 60);
        // QTRY, because the new width reaches the label through layout events.
        QTRY_VERIFY(!title->isElided());
        QCOMPARE(title->displayedText(), name);
        QCOMPARE(title->toolTip(), QString());
        host.resize(400, 60);
        QTRY_VERIFY(title->isElided());
        QCOMPARE(title->toolTip(), name);

        // A shorter text that fits after a change shows whole at the next paint.
        title->setText(QStringLiteral("压力"));
        // repaint paints at once, and the elided state is expected to be recomputed during that
        // paint.
        title->repaint();
        QVERIFY(!title->isElided());
        QCOMPARE(title->displayedText(), QStringLiteral("压力"));
    }

    void fontFlagsKeepTheRest()
    {
        StrongBodyLabel label(QStringLiteral("加粗"));
        const QString family = label.font().family();
        // Each setter changes one attribute of the font, while the weight 600 and the family stay.
        label.setPixelFontSize(18);
        label.setStrikeOut(true);
        label.setUnderline(true);
        QCOMPARE(label.pixelFontSize(), 18);
        QVERIFY(label.strikeOut());
        QVERIFY(label.underline());
        QCOMPARE(int(label.font().weight()), 600);
        QCOMPARE(label.font().family(), family);
        // Setting the strikeOut property clears the flag and keeps the 18 px size.
        label.setProperty("strikeOut", false);
        QVERIFY(!label.font().strikeOut());
        QCOMPARE(label.font().pixelSize(), 18);
    }

    void hyperlinkLabel()
    {
        UrlCatcher catcher;
        // Routes the velmorix-test scheme to catcher.open, so clicks open nothing outside the
        // test.
        QDesktopServices::setUrlHandler(QStringLiteral("velmorix-test"), &catcher, "open");
        HyperlinkLabel link;
        QVERIFY(link.isFlat());
        QCOMPARE(link.cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(link.font().pixelSize(), 14);
        QCOMPARE(link.property("fqw").toString(), QStringLiteral("HyperlinkLabel"));
        QCOMPARE(link.property("underline").toBool(), false);
        // With no URL set, a click opens nothing.
        link.click();
        QVERIFY(catcher.opened.isEmpty());
        link.setUrl(QStringLiteral("velmorix-test://manual"));
        link.click();
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl(QStringLiteral("velmorix-test://manual"))});
        // Unregistered here so that the handler does not outlive the stack-allocated catcher.
        QDesktopServices::unsetUrlHandler(QStringLiteral("velmorix-test"));

        // Underline is off by default; turning it on sets both the underline property and the font
        // flag.
        link.setUnderlineVisible(true);
        QVERIFY(link.isUnderlineVisible());
        QCOMPARE(link.property("underline").toBool(), true);
        QVERIFY(link.font().underline());
    }

    // The menu deletes itself on close; the label only ever sees it through a weak pointer.
    void contextMenuDeletesItself()
    {
        QWidget window;
        auto *label = new BodyLabel(QStringLiteral("可复制的文字"), &window);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // A mouse context-menu event at (5, 5), with its global position mapped from the label.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), label->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(label, &event);
        // QPointer turns null when the menu is deleted, which lets both halves check its lifetime.
        QPointer<LabelContextMenu> menu = label->findChild<LabelContextMenu *>();
        QVERIFY(menu);
        QVERIFY(menu->testAttribute(Qt::WA_DeleteOnClose));
        QCOMPARE(menu->label(), label);
        QTRY_VERIFY(menu->isVisible());
        // Closing with delete-on-close defers the deletion to the event loop, hence QTRY.
        menu->close();
        QTRY_VERIFY(menu.isNull());

        // A menu still open when its label goes away goes with it.
        QCoreApplication::sendEvent(label, &event);
        menu = label->findChild<LabelContextMenu *>();
        QVERIFY(menu);
        // The menu is the label's child, so deleting the label deletes the menu at once, without
        // waiting for events.
        delete label;
        QVERIFY(menu.isNull());
        QCoreApplication::processEvents();
    }

    void customPolicyGetsNoMenu()
    {
        QWidget window;
        auto *label = new BodyLabel(QStringLiteral("内容"), &window);
        label->setContextMenuPolicy(Qt::CustomContextMenu);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Also with nobody listening to the request, as in the dialogs.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(3, 3), label->mapToGlobal(QPoint(3, 3)));
        // First with no receiver connected: the label must still not open its own menu.
        QApplication::sendEvent(label, &event);
        QVERIFY(!label->findChild<LabelContextMenu *>());
        QSignalSpy requested(label, &QWidget::customContextMenuRequested);
        QApplication::sendEvent(label, &event);
        // With a spy connected, exactly one request is emitted and still no menu appears.
        QCOMPARE(requested.count(), 1);
        QVERIFY(!label->findChild<LabelContextMenu *>());
    }

    void snapshots()
    {
        QWidget gallery;
        // Fills the background from the palette, so the snapshots show the window colour.
        gallery.setAutoFillBackground(true);
        auto *layout = new QVBoxLayout(&gallery);
        layout->addWidget(new TitleLabel(QStringLiteral("仪表设置"), &gallery));
        layout->addWidget(new SubtitleLabel(QStringLiteral("基本参数"), &gallery));
        layout->addWidget(new StrongBodyLabel(QStringLiteral("主变量量程"), &gallery));
        layout->addWidget(new BodyLabel(QStringLiteral("上限 100.0 kPa，下限 0.0 kPa"), &gallery));
        layout->addWidget(new CaptionLabel(QStringLiteral("修改后需重新读取命令 15"), &gallery));
        auto *error = new CaptionLabel(QStringLiteral("名称不能为空"), &gallery);
        // The error caption uses custom colours, as in customColoursArePainted.
        error->setTextColor(QColor("#c42b1c"), QColor("#ff99a4"));
        layout->addWidget(error);
        auto *link = new HyperlinkLabel(&gallery);
        link->setText(QStringLiteral("打开手册"));
        link->setUnderlineVisible(true);
        layout->addWidget(link);
        gallery.show();
        // Shown and exposed first, so the snapshots render laid-out labels.
        QVERIFY(QTest::qWaitForWindowExposed(&gallery));
        saveThemeSnapshots(&gallery, QStringLiteral("labels"));
    }
};

// Runs TestLabels; the moc include compiles the Q_OBJECT classes defined in this file.
QTEST_MAIN(TestLabels)
#include "tst_labels.moc"
