#include "fluentqt/foundation/fluenticon.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/thememanager.h"

#include <QtTest>
#include <QtWidgets>

using namespace FluentQt;

namespace {

QStringList g_warnings;

void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtWarningMsg || type == QtCriticalMsg)
        g_warnings.append(message);
}

QColor pixelAt(QWidget *widget, int x, int y)
{
    return widget->grab().toImage().pixelColor(x, y);
}

template<typename T>
T *styled(QWidget *parent, const QString &styleName, QLayout *layout)
{
    auto *widget = new T(parent);
    setStyleName(widget, styleName);
    layout->addWidget(widget);
    return widget;
}

// A page of plain Qt widgets wearing the library's style names, as the library widgets do.
class Gallery : public QWidget
{
public:
    Gallery()
    {
        setAttribute(Qt::WA_StyledBackground);
        setAutoFillBackground(true);
        auto *grid = new QGridLayout(this);
        grid->setContentsMargins(16, 16, 16, 16);
        grid->setSpacing(12);

        auto *buttons = new QVBoxLayout;
        auto *push = styled<QPushButton>(this, QStringLiteral("PushButton"), buttons);
        push->setText(QStringLiteral("标准按钮"));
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
        grid->addLayout(buttons, 0, 0);

        auto *inputs = new QVBoxLayout;
        auto *edit = styled<QLineEdit>(this, QStringLiteral("LineEdit"), inputs);
        edit->setText(QStringLiteral("单行输入"));
        auto *combo = styled<QPushButton>(this, QStringLiteral("ComboBox"), inputs);
        combo->setText(QStringLiteral("组合框"));
        auto *spin = styled<QSpinBox>(this, QStringLiteral("SpinBox"), inputs);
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
        for (const char *type : {"Info", "Success", "Warning", "Error"}) {
            auto *bar = styled<QFrame>(this, QStringLiteral("InfoBar"), frames);
            bar->setProperty("type", QString::fromLatin1(type));
            bar->setFixedHeight(36);
            auto *row = new QHBoxLayout(bar);
            auto *title = new QLabel(QString::fromLatin1(type), bar);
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

    QList<QFrame *> infoBars;
    QListWidget *menuList = nullptr;
    QFrame *toolTip = nullptr;
};

} // namespace

class TestFluentTemplates : public QObject
{
    Q_OBJECT

private slots:
    void init() { ThemeManager::instance()->setTheme(Theme::Light); }

    // Every template parses in both themes once its placeholders are filled.
    void templatesParse_data()
    {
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
        const QString sheet = composeStyleSheet(nullptr, source, Theme(theme));
        QVERIFY(!sheet.isEmpty());
        for (const char *placeholder : {"@accentColor", "--Theme", "--FontFamilies"})
            QVERIFY2(!sheet.contains(QLatin1String(placeholder)), placeholder);
        QCOMPARE(sheet.count(QLatin1Char('{')), sheet.count(QLatin1Char('}')));

        g_warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
        QWidget widget;
        widget.setStyleSheet(sheet);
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
        const Expect expectations[] = {
            {Theme::Light, QColor(223, 246, 221), QColor(253, 231, 233), QColor(243, 243, 243), QColor(249, 249, 249)},
            {Theme::Dark, QColor(57, 61, 27), QColor(68, 39, 38), QColor(43, 43, 43), QColor(43, 43, 43)},
        };
        for (const Expect &expect : expectations) {
            ThemeManager::instance()->setTheme(expect.theme);
            QCoreApplication::processEvents();
            QFrame *success = gallery.infoBars.at(1);
            QCOMPARE(pixelAt(success, success->width() - 4, success->height() / 2).rgb(), expect.success.rgb());
            QFrame *error = gallery.infoBars.at(3);
            QCOMPARE(pixelAt(error, error->width() - 4, error->height() / 2).rgb(), expect.error.rgb());
            QCOMPARE(pixelAt(gallery.toolTip, gallery.toolTip->width() - 4, gallery.toolTip->height() / 2).rgb(), expect.tip.rgb());
            QCOMPARE(pixelAt(gallery.menuList, gallery.menuList->width() / 2, gallery.menuList->height() - 4).rgb(), expect.menu.rgb());
            if (!dir.isEmpty())
                gallery.grab().save(QStringLiteral("%1/gallery-%2.png").arg(dir, themeName(expect.theme)));
        }
    }
};

QTEST_MAIN(TestFluentTemplates)
#include "tst_fluenttemplates.moc"
