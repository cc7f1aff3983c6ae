/*
 * Qt Test cases for the style-sheet templates. Each template source is composed for light and
 * dark. The result is checked for leftover placeholders and balanced braces, and for parser
 * warnings caught by a temporary message handler. Two widget pages, Gallery and ShellGallery, give
 * plain Qt widgets the library's style names through setStyleName and the styled helper. The tests
 * switch the global theme through ThemeManager, let events run, and then sample pixels from grabs
 * to check background colours. Grabs are saved for review when the snapshot folder variable is
 * set.
 */
#include "fluentqt/foundation/fluenticon.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/thememanager.h"

#include <QtTest>
#include <QtWidgets>

using namespace FluentQt;

namespace {

// The handler and templatesParse share this list, and templatesParse clears it before installing
// the handler. It is a global because a message handler is a plain function pointer and cannot
// capture state.
QStringList g_warnings;

// Only warnings and criticals are kept, so debug or info output during polishing does not fail the
// test. While this handler is installed, messages are not passed on to the previous handler.
void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg || type == QtCriticalMsg)
        g_warnings.append(message);
}

// The widget and its children are rendered into a pixmap and one pixel is read, so the result
// reflects the style sheet as currently applied. The coordinates index the grabbed image directly.
QColor pixelAt(QWidget *widget, int x, int y)
{
    return widget->grab().toImage().pixelColor(x, y);
}

// Creates a T owned by parent, so it is deleted along with parent. Its style name is set before it
// is added to the layout, and it is returned for further setup.
template<typename T>
T *styled(QWidget *parent, const QString &styleName, QLayout *layout)
{
    auto *widget = new T(parent);
    setStyleName(widget, styleName);
    layout->addWidget(widget);
    return widget;
}

// A page of plain Qt widgets wearing the library's style names and sizes, as the library widgets do.
class Gallery : public QWidget
{
public:
    // Builds four grid columns: buttons, inputs, item views and framed widgets. Only infoBars,
    // menuList and toolTip are kept, for the pixel checks.
    Gallery()
    {
        // WA_StyledBackground lets the style sheet paint this plain QWidget's background, and auto
        // fill paints the palette underneath it.
        setAttribute(Qt::WA_StyledBackground);
        setAutoFillBackground(true);
        auto *grid = new QGridLayout(this);
        grid->setContentsMargins(16, 16, 16, 16);
        grid->setSpacing(12);

        auto *buttons = new QVBoxLayout;
        auto *push = styled<QPushButton>(this, QStringLiteral("PushButton"), buttons);
        push->setText(QStringLiteral("标准按钮"));
        // Dynamic properties such as hasIcon, isBorderVisible, type, selected and isSelected can
        // be matched by attribute selectors in Qt style sheets. They are set here the way the
        // library widgets would set them.
        push->setProperty("hasIcon", false);
        auto *primary = styled<QPushButton>(this, QStringLiteral("PrimaryPushButton"), buttons);
        primary->setText(QStringLiteral("主要按钮"));
        auto *toggle = styled<QPushButton>(this, QStringLiteral("TogglePushButton"), buttons);
        toggle->setText(QStringLiteral("切换按钮"));
        toggle->setCheckable(true);
        toggle->setChecked(true);
        auto *transparent = styled<QPushButton>(this, QStringLiteral("TransparentPushButton"), buttons);
        transparent->setText(QStringLiteral("透明按钮"));
        auto *disabled = styled<QPushButton>(this, QStringLiteral("PushButton"), buttons);
        disabled->setText(QStringLiteral("禁用"));
        disabled->setEnabled(false);
        auto *link = styled<QPushButton>(this, QStringLiteral("HyperlinkButton"), buttons);
        link->setText(QStringLiteral("超链接"));
        auto *tool = styled<QToolButton>(this, QStringLiteral("ToolButton"), buttons);
        tool->setIcon(fluentIcon(FluentIcon::Setting));
        tool->setMinimumSize(32, 32);
        grid->addLayout(buttons, 0, 0);

        auto *inputs = new QVBoxLayout;
        auto *edit = styled<QLineEdit>(this, QStringLiteral("LineEdit"), inputs);
        edit->setText(QStringLiteral("单行输入"));
        edit->setFixedHeight(33);
        auto *combo = styled<QPushButton>(this, QStringLiteral("ComboBox"), inputs);
        combo->setText(QStringLiteral("组合框"));
        auto *spin = styled<QSpinBox>(this, QStringLiteral("SpinBox"), inputs);
        // NoButtons hides the native arrows, so only the styled frame and the text show.
        spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
        spin->setValue(42);
        spin->setFixedHeight(33);
        auto *check = styled<QCheckBox>(this, QStringLiteral("CheckBox"), inputs);
        check->setText(QStringLiteral("复选框"));
        auto *radio = styled<QRadioButton>(this, QStringLiteral("RadioButton"), inputs);
        radio->setText(QStringLiteral("单选按钮"));
        auto *slider = styled<QSlider>(this, QStringLiteral("ClickableSlider"), inputs);
        slider->setOrientation(Qt::Horizontal);
        slider->setValue(40);
        auto *text = styled<QPlainTextEdit>(this, QStringLiteral("PlainTextEdit"), inputs);
        text->setPlainText(QStringLiteral("多行文本\nHART 帧"));
        text->setFixedHeight(64);
        grid->addLayout(inputs, 0, 1);

        auto *views = new QVBoxLayout;
        auto *list = styled<QListWidget>(this, QStringLiteral("ListWidget"), views);
        list->addItems({QStringLiteral("列表项一"), QStringLiteral("列表项二"), QStringLiteral("列表项三")});
        list->setProperty("isBorderVisible", true);
        list->setCurrentRow(1);
        list->setFixedHeight(120);
        auto *tree = styled<QTreeWidget>(this, QStringLiteral("TreeWidget"), views);
        tree->setHeaderLabels({QStringLiteral("名称"), QStringLiteral("值")});
        auto *root = new QTreeWidgetItem(tree, {QStringLiteral("设备"), QString()});
        new QTreeWidgetItem(root, {QStringLiteral("位号"), QStringLiteral("PT-101")});
        root->setExpanded(true);
        tree->setFixedHeight(110);
        auto *table = styled<QTableWidget>(this, QStringLiteral("TableWidget"), views);
        table->setProperty("isBorderVisible", true);
        table->setRowCount(2);
        table->setColumnCount(2);
        table->setHorizontalHeaderLabels({QStringLiteral("命令"), QStringLiteral("结果")});
        table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("CMD 0")));
        table->setItem(0, 1, new QTableWidgetItem(QStringLiteral("成功")));
        table->setFixedHeight(110);
        grid->addLayout(views, 0, 2);

        auto *frames = new QVBoxLayout;
        // Bars are appended in this order, so galleryFollowsTheme reads Success at index 1 and
        // Error at index 3.
        for (const char *type : {"Info", "Success", "Warning", "Error"}) {
            auto *bar = styled<QFrame>(this, QStringLiteral("InfoBar"), frames);
            bar->setProperty("type", QString::fromLatin1(type));
            bar->setFixedHeight(36);
            auto *row = new QHBoxLayout(bar);
            auto *title = new QLabel(QString::fromLatin1(type), bar);
            // Object names such as titleLabel and contentLabel are what ID selectors in a template
            // can target.
            title->setObjectName(QStringLiteral("titleLabel"));
            auto *content = new QLabel(QStringLiteral("信息栏内容"), bar);
            content->setObjectName(QStringLiteral("contentLabel"));
            row->addWidget(title);
            row->addWidget(content, 1);
            infoBars.append(bar);
        }
        auto *card = styled<QFrame>(this, QStringLiteral("SettingCard"), frames);
        card->setFixedHeight(50);
        auto *cardRow = new QHBoxLayout(card);
        cardRow->addWidget(new QLabel(QStringLiteral("设置卡片"), card));
        menuList = styled<QListWidget>(this, QStringLiteral("MenuActionListWidget"), frames);
        menuList->addItems({QStringLiteral("复制"), QStringLiteral("全选")});
        menuList->setFixedHeight(80);
        toolTip = styled<QFrame>(this, QStringLiteral("ToolTip"), frames);
        // The ToolTip frame is filled by a child named container, laid out with zero margins. The
        // colour sampled near the right edge therefore comes from whichever of the two the
        // template paints.
        auto *container = new QFrame(toolTip);
        container->setObjectName(QStringLiteral("container"));
        auto *tipRow = new QHBoxLayout(toolTip);
        tipRow->setContentsMargins(0, 0, 0, 0);
        tipRow->addWidget(container);
        auto *tipInner = new QHBoxLayout(container);
        auto *tipLabel = new QLabel(QStringLiteral("工具提示"), container);
        tipLabel->setObjectName(QStringLiteral("contentLabel"));
        tipInner->addWidget(tipLabel);
        grid->addLayout(frames, 0, 3);
        resize(980, 420);
    }

    // All three are children of the gallery, which owns them. They are kept only so the tests can
    // sample their pixels.
    QList<QFrame *> infoBars;
    QListWidget *menuList = nullptr;
    QFrame *toolTip = nullptr;
};

// The window-level templates: title bar, navigation panel, page stack and the selection controls.
class ShellGallery : public QWidget
{
public:
    // The left side is a 200-wide navigation panel with three buttons and a stretch. The right
    // side holds a title bar above a page stack with tabs, a pivot, a segmented control, a setting
    // card, pickers and a state tooltip.
    ShellGallery()
    {
        setAttribute(Qt::WA_StyledBackground);
        setAutoFillBackground(true); // the window's own backdrop stands in for the shell's mica
        auto *root = new QHBoxLayout(this);
        root->setContentsMargins(0, 0, 0, 0);
        root->setSpacing(0);

        auto *panel = styled<QFrame>(this, QStringLiteral("NavigationPanel"), root);
        panel->setProperty("menu", true);
        panel->setFixedWidth(200);
        auto *items = new QVBoxLayout(panel);
        for (const QString &text : {QStringLiteral("主页"), QStringLiteral("仪表设置"), QStringLiteral("DD 设备")}) {
            auto *item = styled<QPushButton>(panel, QStringLiteral("TransparentPushButton"), items);
            item->setText(text);
            item->setIcon(fluentIcon(FluentIcon::Home));
        }
        // The stretch keeps the bottom of the panel free of buttons, which is where shellGallery
        // samples the background.
        items->addStretch(1);

        auto *right = new QVBoxLayout;
        right->setSpacing(0);
        auto *title = styled<QWidget>(this, QStringLiteral("FluentTitleBar"), right);
        title->setFixedHeight(40);
        auto *titleRow = new QHBoxLayout(title);
        auto *caption = new QLabel(QStringLiteral("Velmorix Studio 0.3.6"), title);
        caption->setObjectName(QStringLiteral("centerTitleLabel"));
        titleRow->addWidget(caption, 0, Qt::AlignCenter);

        auto *stack = styled<QFrame>(this, QStringLiteral("NavigationStack"), right);
        auto *page = new QVBoxLayout(stack);
        page->setContentsMargins(24, 16, 24, 16);
        page->setSpacing(10);

        auto *tabs = new QHBoxLayout;
        tabs->setSpacing(0);
        // Tab items get tabBar as their parent and go into tabs, which is already installed on
        // tabBar.
        auto *tabBar = styled<QWidget>(stack, QStringLiteral("TabBar"), page);
        tabBar->setLayout(tabs);
        for (int i = 0; i < 3; ++i) {
            auto *tab = styled<QPushButton>(tabBar, QStringLiteral("TabItem"), tabs);
            tab->setText(QStringLiteral("标签 %1").arg(i + 1));
            tab->setMinimumSize(64, 36);
            // Only the first tab is selected. The pivot and segmented rows below mark their second
            // and first item with isSelected instead.
            tab->setProperty("selected", i == 0);
        }
        auto *add = styled<QToolButton>(tabBar, QStringLiteral("TabAddButton"), tabs);
        add->setIcon(fluentIcon(FluentIcon::Add));
        add->setFixedSize(32, 28);
        tabs->addStretch(1);

        auto *pivotRow = new QHBoxLayout;
        auto *pivot = styled<QWidget>(stack, QStringLiteral("Pivot"), page);
        pivot->setLayout(pivotRow);
        for (int i = 0; i < 3; ++i) {
            auto *item = styled<QPushButton>(pivot, QStringLiteral("PivotItem"), pivotRow);
            item->setText(QStringLiteral("枢轴 %1").arg(i + 1));
            item->setProperty("isSelected", i == 1);
        }
        pivotRow->addStretch(1);

        auto *segmented = styled<QWidget>(stack, QStringLiteral("SegmentedWidget"), page);
        segmented->setAttribute(Qt::WA_StyledBackground);
        auto *segRow = new QHBoxLayout(segmented);
        segRow->setContentsMargins(2, 2, 2, 2);
        for (int i = 0; i < 3; ++i) {
            auto *item = styled<QPushButton>(segmented, QStringLiteral("SegmentedItem"), segRow);
            item->setText(QStringLiteral("分段 %1").arg(i + 1));
            item->setProperty("isSelected", i == 0);
        }

        auto *card = styled<QFrame>(stack, QStringLiteral("SettingCard"), page);
        card->setFixedHeight(70);
        auto *cardRow = new QHBoxLayout(card);
        auto *texts = new QVBoxLayout;
        texts->addWidget(new QLabel(QStringLiteral("启动时检查更新"), card));
        auto *content = new QLabel(QStringLiteral("打开程序时自动检查新版本"), card);
        content->setObjectName(QStringLiteral("SettingCardContent"));
        texts->addWidget(content);
        cardRow->addLayout(texts, 1);
        auto *combo = styled<QPushButton>(card, QStringLiteral("ComboBox"), cardRow);
        combo->setText(QStringLiteral("请选择"));
        combo->setProperty("isPlaceholderText", true);

        auto *pickers = new QHBoxLayout;
        auto *date = new QFrame(stack);
        setStyleName(date, QStringLiteral("DatePicker"));
        date->setFixedHeight(33);
        auto *dateRow = new QHBoxLayout(date);
        dateRow->setContentsMargins(0, 0, 0, 0);
        dateRow->setSpacing(0);
        for (const QString &text : {QStringLiteral("2026"), QStringLiteral("12"), QStringLiteral("12")}) {
            auto *column = new QPushButton(text, date);
            column->setObjectName(QStringLiteral("pickerButton"));
            // 2026 differs from 12, so it gets a border. The first 12 is added while the row holds
            // one widget, so it gets one too. The last 12 is added at count 2, so it gets none.
            column->setProperty("hasBorder", text != QStringLiteral("12") || dateRow->count() == 1);
            column->setProperty("hasValue", true);
            dateRow->addWidget(column);
        }
        pickers->addWidget(date);
        auto *calendar = new QPushButton(QStringLiteral("选择日期"), stack);
        setStyleName(calendar, QStringLiteral("CalendarPicker"));
        calendar->setMinimumHeight(32);
        pickers->addWidget(calendar);
        auto *spin = new QDoubleSpinBox(stack);
        setStyleName(spin, QStringLiteral("CompactDoubleSpinBox"));
        spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
        spin->setFixedHeight(33);
        spin->setValue(4.25);
        pickers->addWidget(spin);
        page->addLayout(pickers);

        auto *state = styled<QWidget>(stack, QStringLiteral("StateToolTip"), page);
        // The attribute again lets the template paint this plain QWidget's background.
        state->setAttribute(Qt::WA_StyledBackground);
        auto *stateRow = new QVBoxLayout(state);
        auto *stateTitle = new QLabel(QStringLiteral("正在读取设备"), state);
        stateTitle->setObjectName(QStringLiteral("titleLabel"));
        auto *stateContent = new QLabel(QStringLiteral("请稍候……"), state);
        stateContent->setObjectName(QStringLiteral("contentLabel"));
        stateRow->addWidget(stateTitle);
        stateRow->addWidget(stateContent);
        page->addStretch(1);

        root->addLayout(right, 1);
        resize(820, 520);
    }
};

} // namespace

class TestFluentTemplates : public QObject
{
    Q_OBJECT

private slots:
    // galleryFollowsTheme and shellGallery leave the global theme at Dark, so each slot starts
    // again from Light.
    void init() { ThemeManager::instance()->setTheme(Theme::Light); }

    // Every template parses in both themes once its placeholders are filled.
    void templatesParse_data()
    {
        // Sources are plain int ids from 0 to 40. RadioButton is skipped, which leaves 40 sources
        // and 80 rows.
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("theme");
        for (int source = 0; source <= 40; ++source) {
            if (source == StyleSourceId::RadioButton)
                continue;
            QTest::newRow(qPrintable(styleSourceName(source) + QStringLiteral(" light"))) << source << int(Theme::Light);
            QTest::newRow(qPrintable(styleSourceName(source) + QStringLiteral(" dark"))) << source << int(Theme::Dark);
        }
    }

    void templatesParse()
    {
        QFETCH(int, source);
        QFETCH(int, theme);
        // With a null widget, the sheet is composed from the source and theme alone. The markers
        // checked below must all have been replaced by composition.
        const QString sheet = composeStyleSheet(nullptr, source, Theme(theme));
        QVERIFY(!sheet.isEmpty());
        for (const char *placeholder : {"@accentColor", "--Theme", "--FontFamilies"})
            QVERIFY2(!sheet.contains(QLatin1String(placeholder)), placeholder);
        // Equal counts of opening and closing braces catch a substitution that cut a rule short.
        QCOMPARE(sheet.count(QLatin1Char('{')), sheet.count(QLatin1Char('}')));

        g_warnings.clear();
        // The handler is installed only around setStyleSheet and polishing, which is when Qt
        // reports style-sheet parse problems as warnings. The previous handler is restored before
        // any assertion, so test output goes through it.
        const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
        QWidget widget;
        widget.setStyleSheet(sheet);
        // A child button is polished too, so the sheet's rules are applied to a real descendant as
        // well as to the top widget.
        auto *child = new QPushButton(&widget);
        widget.ensurePolished();
        child->ensurePolished();
        qInstallMessageHandler(previous);
        QVERIFY2(g_warnings.isEmpty(), qPrintable(g_warnings.join(QLatin1Char('\n'))));
    }

    void galleryFollowsTheme()
    {
        Gallery gallery;
        gallery.show();
        // The window must be shown and exposed so that layouts have run and sizes are final before
        // any grab.
        QVERIFY(QTest::qWaitForWindowExposed(&gallery));
        const QString dir = qEnvironmentVariable("VELMORIX_SNAPSHOT_DIR");
        struct Expect
        {
            Theme theme;
            QColor success;
            QColor error;
            QColor tip;
            QColor menu;
        };
        // Each entry gives the expected backgrounds for one theme: the Success bar, the Error bar,
        // the tooltip and the menu list.
        const Expect expectations[] = {
            {Theme::Light, QColor(223, 246, 221), QColor(253, 231, 233), QColor(243, 243, 243), QColor(249, 249, 249)},
            {Theme::Dark, QColor(57, 61, 27), QColor(68, 39, 38), QColor(43, 43, 43), QColor(43, 43, 43)},
        };
        for (const Expect &expect : expectations) {
            ThemeManager::instance()->setTheme(expect.theme);
            // Processing events lets the theme change reach the widgets and restyle them before
            // they are grabbed.
            QCoreApplication::processEvents();
            QFrame *success = gallery.infoBars.at(1);
            // The pixel is taken 4 pixels in from the right edge at mid-height, away from the
            // labels on the left, so it shows the bar's background.
            QCOMPARE(pixelAt(success, success->width() - 4, success->height() / 2).rgb(), expect.success.rgb());
            QFrame *error = gallery.infoBars.at(3);
            QCOMPARE(pixelAt(error, error->width() - 4, error->height() / 2).rgb(), expect.error.rgb());
            QCOMPARE(pixelAt(gallery.toolTip, gallery.toolTip->width() - 4, gallery.toolTip->height() / 2).rgb(), expect.tip.rgb());
            // The menu list is sampled near its bottom centre, below its two items.
            QCOMPARE(pixelAt(gallery.menuList, gallery.menuList->width() / 2, gallery.menuList->height() - 4).rgb(), expect.menu.rgb());
            if (!dir.isEmpty())
                gallery.grab().save(QStringLiteral("%1/gallery-%2.png").arg(dir, themeName(expect.theme)));
        }
    }

    // Window-level templates; only rendered for review, plus the colours the templates fix.
    void shellGallery()
    {
        ShellGallery gallery;
        gallery.show();
        QVERIFY(QTest::qWaitForWindowExposed(&gallery));
        const QString dir = qEnvironmentVariable("VELMORIX_SNAPSHOT_DIR");
        for (const Theme theme : {Theme::Light, Theme::Dark}) {
            ThemeManager::instance()->setTheme(theme);
            QCoreApplication::processEvents();
            // The first QFrame found is the navigation panel, because it is the first QFrame
            // created as a direct child. QLabel also derives from QFrame, but the labels sit
            // deeper in the tree.
            auto *panel = gallery.findChild<QFrame *>();
            // The point 10 pixels above the bottom lies in the area below the stretch, so only the
            // panel's background is read.
            QCOMPARE(pixelAt(panel, panel->width() / 2, panel->height() - 10).rgb(),
                     theme == Theme::Dark ? qRgb(32, 32, 32) : qRgb(243, 243, 243));
            if (!dir.isEmpty())
                gallery.grab().save(QStringLiteral("%1/shell-%2.png").arg(dir, themeName(theme)));
        }
    }
};

QTEST_MAIN(TestFluentTemplates)
#include "tst_fluenttemplates.moc"
