/*
 * Builds each widget into a zero-margin horizontal row on a host widget, then checks that its
 * minimum and maximum sizes are exactly the expected ones at three points: after polishing, after
 * the host is shown, and after the theme switches to Dark and back to Light. Where a row gives a
 * non-negative height, the laid-out height is also compared after showing and after the theme
 * switches. Each row's factory adds its widget to the host's layout and returns the widget to
 * inspect, which is an inner part for split buttons and the InfoBar. The layout must exist before
 * the factory runs.
 */
#include "fluentqt/foundation/fluenticon.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/acryliccombobox.h"
#include "fluentqt/widgets/acryliceditablecombobox.h"
#include "fluentqt/widgets/acryliclineedit.h"
#include "fluentqt/widgets/acrylicsearchlineedit.h"
#include "fluentqt/widgets/combobox.h"
#include "fluentqt/widgets/dotinfobadge.h"
#include "fluentqt/widgets/dropdownpushbutton.h"
#include "fluentqt/widgets/dropdowntoolbutton.h"
#include "fluentqt/widgets/editablecombobox.h"
#include "fluentqt/widgets/editablemodelcombobox.h"
#include "fluentqt/widgets/hyperlinkbutton.h"
#include "fluentqt/widgets/iconinfobadge.h"
#include "fluentqt/widgets/indeterminateprogressbar.h"
#include "fluentqt/widgets/indeterminateprogressring.h"
#include "fluentqt/widgets/infobar.h"
#include "fluentqt/widgets/lineedit.h"
#include "fluentqt/widgets/lineeditbutton.h"
#include "fluentqt/widgets/modelcombobox.h"
#include "fluentqt/widgets/passwordlineedit.h"
#include "fluentqt/widgets/pillpushbutton.h"
#include "fluentqt/widgets/pilltoolbutton.h"
#include "fluentqt/widgets/plaintextedit.h"
#include "fluentqt/widgets/primarydropdownpushbutton.h"
#include "fluentqt/widgets/primarydropdowntoolbutton.h"
#include "fluentqt/widgets/primarypushbutton.h"
#include "fluentqt/widgets/primarysplitdropbutton.h"
#include "fluentqt/widgets/primarysplittoolbutton.h"
#include "fluentqt/widgets/primarytoolbutton.h"
#include "fluentqt/widgets/progressbar.h"
#include "fluentqt/widgets/progressring.h"
#include "fluentqt/widgets/pushbutton.h"
#include "fluentqt/widgets/searchlineedit.h"
#include "fluentqt/widgets/splitdropbutton.h"
#include "fluentqt/widgets/splittoolbutton.h"
#include "fluentqt/widgets/switchbutton.h"
#include "fluentqt/widgets/textbrowser.h"
#include "fluentqt/widgets/textedit.h"
#include "fluentqt/widgets/togglepushbutton.h"
#include "fluentqt/widgets/toggletoolbutton.h"
#include "fluentqt/widgets/toolbutton.h"
#include "fluentqt/widgets/transparentdropdownpushbutton.h"
#include "fluentqt/widgets/transparentdropdowntoolbutton.h"
#include "fluentqt/widgets/transparentpushbutton.h"
#include "fluentqt/widgets/transparenttogglepushbutton.h"
#include "fluentqt/widgets/transparenttoggletoolbutton.h"
#include "fluentqt/widgets/transparenttoolbutton.h"

#include <QtTest>
#include <QtWidgets>

#include <functional>

using namespace FluentQt;

// Builds the widget inside the host's row and returns the one whose size is checked.
using Factory = std::function<QWidget *(QWidget *host)>;
// Lets a Factory be stored in a QTest data column and read back with QFETCH.
Q_DECLARE_METATYPE(Factory)

namespace {

// Both sides are QWIDGETSIZE_MAX, Qt's default maximum, so this is the maximum of a widget that
// has no maximum constraint.
const QSize kUnbounded(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);

// Requires that host already has a layout, because the result of layout() is used without a null
// check; widgetSizesHold creates the QHBoxLayout before calling the factory. Returning the same
// pointer lets each factory end with one return statement.
QWidget *placed(QWidget *host, QWidget *widget)
{
    host->layout()->addWidget(widget);
    return widget;
}

template<typename T>
Factory make()
{
    // Works for any T that can be constructed from just a parent QWidget pointer.
    return [](QWidget *host) { return placed(host, new T(host)); };
}

template<typename T>
Factory iconTool()
{
    // The Setting icon is set before the button is placed, so the square size is checked on a tool
    // button that is showing an icon.
    return [](QWidget *host) {
        auto *button = new T(host);
        button->setIcon(fluentIcon(FluentIcon::Setting));
        return placed(host, button);
    };
}

// A plain Qt widget wearing a style name, sized the way the library widget of that name sizes itself.
template<typename T>
Factory styledPlain(const char *styleName, const std::function<void(T *)> &size)
{
    // The size lambda runs before setStyleName, so the check tells whether applying the style name
    // leaves the widget's own sizes in place. styleName is captured as a raw pointer, and every
    // call site passes a string literal.
    return [styleName, size](QWidget *host) {
        auto *widget = new T(host);
        size(widget);
        setStyleName(widget, QString::fromLatin1(styleName));
        return placed(host, widget);
    };
}

// Places the whole split button but returns split->widget(), so the row checks the inner main part
// rather than the container.
template<typename Split>
Factory splitMain()
{
    return [](QWidget *host) {
        auto *split = new Split(host);
        split->setIcon(fluentIcon(FluentIcon::Setting));
        placed(host, split);
        return split->widget();
    };
}

} // namespace

// Each data row is one widget type with its expected minimum, maximum and laid-out height.
class TestTemplateSizes : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every row. A row that fails in the middle of the theme loop can leave Dark
    // active, so resetting here keeps later rows independent.
    void init() { ThemeManager::instance()->setTheme(Theme::Light); }

    // A template's min-width/min-height counts the content only and would come back, grown by padding
    // and border, on every repolish. The sizes the widgets give themselves (or their users give them)
    // must hold when built, when shown and after theme changes. height: the laid-out height where it
    // does not depend on the font, else -1.
    void widgetSizesHold_data()
    {
        QTest::addColumn<Factory>("make");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QSize>("maximum");
        QTest::addColumn<int>("height");

        // A minimum width of 0 leaves the width to the content, so only the 32 px minimum height
        // is pinned.
        const QSize height32(0, 32);
        const QSize square32(32, 32);
        QTest::newRow("ToolButton") << iconTool<ToolButton>() << square32 << kUnbounded << 32;
        QTest::newRow("ToggleToolButton") << iconTool<ToggleToolButton>() << square32 << kUnbounded << 32;
        QTest::newRow("TransparentToolButton") << iconTool<TransparentToolButton>() << square32 << kUnbounded << 32;
        QTest::newRow("TransparentToggleToolButton") << iconTool<TransparentToggleToolButton>() << square32 << kUnbounded << 32;
        QTest::newRow("PrimaryToolButton") << iconTool<PrimaryToolButton>() << square32 << kUnbounded << 32;
        QTest::newRow("PillToolButton") << iconTool<PillToolButton>() << square32 << kUnbounded << 32;
        // The drop-down tool buttons need 56 px of minimum width, against 32 for the plain tool
        // buttons, with the same 32 px height.
        QTest::newRow("DropDownToolButton") << iconTool<DropDownToolButton>() << QSize(56, 32) << kUnbounded << 32;
        QTest::newRow("TransparentDropDownToolButton")
            << iconTool<TransparentDropDownToolButton>() << QSize(56, 32) << kUnbounded << 32;
        QTest::newRow("PrimaryDropDownToolButton") << iconTool<PrimaryDropDownToolButton>() << QSize(56, 32) << kUnbounded << 32;
        // The drop part of a split button has its width capped at 32, while its height stays
        // unbounded.
        QTest::newRow("SplitDropButton") << make<SplitDropButton>() << square32 << QSize(32, QWIDGETSIZE_MAX) << 32;
        QTest::newRow("PrimarySplitDropButton") << make<PrimarySplitDropButton>() << square32 << QSize(32, QWIDGETSIZE_MAX) << 32;
        // The main part of a split tool button has its height capped at 32, while its width stays
        // unbounded.
        QTest::newRow("SplitToolButton main") << splitMain<SplitToolButton>() << square32 << QSize(QWIDGETSIZE_MAX, 32) << 32;
        QTest::newRow("PrimarySplitToolButton main")
            << splitMain<PrimarySplitToolButton>() << square32 << QSize(QWIDGETSIZE_MAX, 32) << 32;
        // setFixedSize sets both the minimum and the maximum to 30x30, and both must survive the
        // library's own sizing and restyling.
        QTest::newRow("caller's fixed TransparentToolButton") << Factory([](QWidget *host) {
            auto *button = new TransparentToolButton(fluentIcon(FluentIcon::SaveAs), host);
            button->setFixedSize(30, 30);
            return placed(host, button);
        }) << QSize(30, 30) << QSize(30, 30) << 30;
        // The whole bar is placed so the close button gets laid out inside it, but only the close
        // button's fixed 36x36 size is checked.
        QTest::newRow("InfoBar close button") << Factory([](QWidget *host) {
            auto *bar = new InfoBar(InfoBarIcon::Info, QStringLiteral("Title"), QStringLiteral("Content"), Qt::Horizontal,
                                    true, -1, InfoBarPosition::None, host);
            placed(host, bar);
            return static_cast<QWidget *>(bar->closeButton());
        }) << QSize(36, 36) << QSize(36, 36) << 36;
        // The button must stay fixed at 31x23 in both directions.
        QTest::newRow("LineEditButton") << Factory([](QWidget *host) {
            return placed(host, new LineEditButton(FluentIcon::Search, host));
        }) << QSize(31, 23) << QSize(31, 23) << 23;

        // The height is -1 because a text button's laid-out height follows the font; only the 32
        // px floor is fixed.
        QTest::newRow("PushButton") << make<PushButton>() << height32 << kUnbounded << -1;
        QTest::newRow("PrimaryPushButton") << make<PrimaryPushButton>() << height32 << kUnbounded << -1;
        QTest::newRow("TransparentPushButton") << Factory([](QWidget *host) {
            return placed(host, new TransparentPushButton(QString(), host));
        }) << height32 << kUnbounded << -1;
        QTest::newRow("TogglePushButton") << make<TogglePushButton>() << height32 << kUnbounded << -1;
        QTest::newRow("TransparentTogglePushButton") << make<TransparentTogglePushButton>() << height32 << kUnbounded << -1;
        QTest::newRow("DropDownPushButton") << make<DropDownPushButton>() << height32 << kUnbounded << -1;
        QTest::newRow("TransparentDropDownPushButton") << make<TransparentDropDownPushButton>() << height32 << kUnbounded << -1;
        QTest::newRow("PrimaryDropDownPushButton") << make<PrimaryDropDownPushButton>() << height32 << kUnbounded << -1;
        QTest::newRow("HyperlinkButton") << make<HyperlinkButton>() << height32 << kUnbounded << -1;
        QTest::newRow("PillPushButton") << make<PillPushButton>() << height32 << kUnbounded << -1;
        QTest::newRow("ComboBox") << make<ComboBox>() << height32 << kUnbounded << -1;
        QTest::newRow("AcrylicComboBox") << make<AcrylicComboBox>() << height32 << kUnbounded << -1;
        QTest::newRow("ModelComboBox") << make<ModelComboBox>() << height32 << kUnbounded << -1;

        // Line edits and editable combo boxes have their height fixed at 33 (minimum and maximum),
        // while their width is left free.
        const QSize height33(0, 33);
        const QSize fixed33(QWIDGETSIZE_MAX, 33);
        QTest::newRow("LineEdit") << make<LineEdit>() << height33 << fixed33 << 33;
        QTest::newRow("AcrylicLineEdit") << make<AcrylicLineEdit>() << height33 << fixed33 << 33;
        QTest::newRow("SearchLineEdit") << make<SearchLineEdit>() << height33 << fixed33 << 33;
        QTest::newRow("AcrylicSearchLineEdit") << make<AcrylicSearchLineEdit>() << height33 << fixed33 << 33;
        QTest::newRow("PasswordLineEdit") << make<PasswordLineEdit>() << height33 << fixed33 << 33;
        QTest::newRow("EditableComboBox") << make<EditableComboBox>() << height33 << fixed33 << 33;
        QTest::newRow("AcrylicEditableComboBox") << make<AcrylicEditableComboBox>() << height33 << fixed33 << 33;
        QTest::newRow("EditableModelComboBox") << make<EditableModelComboBox>() << height33 << fixed33 << 33;

        // The text edits expect a 0x0 minimum, so no minimum size from a template may stick to
        // them.
        QTest::newRow("TextEdit") << make<TextEdit>() << QSize(0, 0) << kUnbounded << -1;
        QTest::newRow("PlainTextEdit") << make<PlainTextEdit>() << QSize(0, 0) << kUnbounded << -1;
        QTest::newRow("TextBrowser") << make<TextBrowser>() << QSize(0, 0) << kUnbounded << -1;
        // A minimum height the caller sets (58) has to outlast restyling and theme changes.
        QTest::newRow("caller's minimum PlainTextEdit") << Factory([](QWidget *host) {
            auto *edit = new PlainTextEdit(host);
            edit->setMinimumHeight(58);
            return placed(host, edit);
        }) << QSize(0, 58) << kUnbounded << -1;

        // Progress bars have their height fixed at 4, with an unbounded width.
        QTest::newRow("ProgressBar") << make<ProgressBar>() << QSize(0, 4) << QSize(QWIDGETSIZE_MAX, 4) << 4;
        QTest::newRow("IndeterminateProgressBar") << make<IndeterminateProgressBar>() << QSize(0, 4) << QSize(QWIDGETSIZE_MAX, 4) << 4;
        // The rings keep fixed squares: 100 px for the determinate ring and 80 px for the
        // indeterminate one.
        QTest::newRow("ProgressRing") << make<ProgressRing>() << QSize(100, 100) << QSize(100, 100) << 100;
        QTest::newRow("IndeterminateProgressRing") << make<IndeterminateProgressRing>() << QSize(80, 80) << QSize(80, 80) << 80;
        // The dot badge is fixed at 4x4 in both directions.
        QTest::newRow("DotInfoBadge") << Factory([](QWidget *host) { return placed(host, new DotInfoBadge(InfoLevel::Attention, host)); }) << QSize(4, 4) << QSize(4, 4) << 4;
        QTest::newRow("IconInfoBadge") << make<IconInfoBadge>() << QSize(16, 16) << QSize(16, 16) << 16;
        QTest::newRow("SwitchButton") << make<SwitchButton>() << QSize(0, 22) << QSize(QWIDGETSIZE_MAX, 22) << 22;

        // Style names whose widgets are plain Qt ones here, sized as their library widgets size themselves.
        QTest::newRow("TabItem") << styledPlain<QPushButton>("TabItem", [](QPushButton *w) { w->setMinimumSize(64, 36); })
                                 << QSize(64, 36) << kUnbounded << 36;
        // Each tab button is given its fixed size directly, so the template must leave both bounds
        // unchanged.
        QTest::newRow("TabCloseButton") << styledPlain<QToolButton>("TabCloseButton", [](QToolButton *w) { w->setFixedSize(24, 24); })
                                        << QSize(24, 24) << QSize(24, 24) << 24;
        QTest::newRow("TabAddButton") << styledPlain<QToolButton>("TabAddButton", [](QToolButton *w) { w->setFixedSize(32, 28); })
                                      << QSize(32, 28) << QSize(32, 28) << 28;
        // CalendarPicker is a QPushButton, so its height follows the font and is left unchecked;
        // the QFrame rows below expect exactly 32.
        QTest::newRow("CalendarPicker") << styledPlain<QPushButton>("CalendarPicker", [](QPushButton *w) { w->setMinimumHeight(32); })
                                        << height32 << kUnbounded << -1;
        QTest::newRow("DatePicker") << styledPlain<QFrame>("DatePicker", [](QFrame *w) { w->setMinimumHeight(32); })
                                    << height32 << kUnbounded << 32;
        QTest::newRow("TimePicker") << styledPlain<QFrame>("TimePicker", [](QFrame *w) { w->setMinimumHeight(32); })
                                    << height32 << kUnbounded << 32;
        // The lambda sets no sizes, so the whole 28x22 minimum must come from the CheckBox style
        // name alone.
        QTest::newRow("CheckBox") << styledPlain<QCheckBox>("CheckBox", [](QCheckBox *) {}) << QSize(28, 22) << kUnbounded << 22;
        // The radio button's height must be fixed at 24 through its minimum and maximum, with its
        // width left free.
        QTest::newRow("RadioButton") << styledPlain<QRadioButton>("RadioButton", [](QRadioButton *) {})
                                     << QSize(0, 24) << QSize(QWIDGETSIZE_MAX, 24) << 24;
    }

    void widgetSizesHold()
    {
        QFETCH(Factory, make);
        QFETCH(QSize, minimum);
        QFETCH(QSize, maximum);
        QFETCH(int, height);

        // The host lives on the stack and parents the widget, so each row's widget is destroyed
        // with it.
        QWidget host;
        // The layout is created before make() runs, because placed() adds the widget to
        // host->layout().
        auto *row = new QHBoxLayout(&host);
        // Zero margins keep the row from adding space around the widget.
        row->setContentsMargins(0, 0, 0, 0);
        QWidget *widget = make(&host);
        // The stretch after the widget takes the spare width, so the widget stays at its own width
        // instead of filling the row.
        row->addStretch(1);
        // Empty while the sizes hold, else what the widget has.
        const auto mismatch = [&] {
            // Both bounds are compared as whole sizes, so a change on either axis of either bound
            // is reported.
            if (widget->minimumSize() == minimum && widget->maximumSize() == maximum)
                return QString();
            return QStringLiteral("minimum %1 x %2, maximum %3 x %4")
                .arg(widget->minimumWidth())
                .arg(widget->minimumHeight())
                .arg(widget->maximumWidth())
                .arg(widget->maximumHeight());
        };
        // A template's sizes take effect when Qt polishes the widget, which any layout does first.
        widget->ensurePolished();
        // First check, made before the host is shown.
        QString problem = mismatch();
        QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("built: ") + problem));
        // Showing the host and waiting for it to be exposed lets the layout place the widget, so
        // the second check and the height comparison use real geometry.
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        problem = mismatch();
        QVERIFY2(problem.isEmpty(), qPrintable(QStringLiteral("shown: ") + problem));
        // Rows with -1 skip this check because their height depends on the font.
        if (height >= 0)
            QCOMPARE(widget->height(), height);
        // Switching to Dark and then Light gives two restyles and ends on the theme that init set.
        for (const Theme theme : {Theme::Dark, Theme::Light}) {
            ThemeManager::instance()->setTheme(theme);
            // Delivers any pending events from the theme change before the sizes are read.
            QCoreApplication::processEvents();
            problem = mismatch();
            QVERIFY2(problem.isEmpty(), qPrintable(themeName(theme) + QStringLiteral(": ") + problem));
        }
        // The laid-out height must also be unchanged after both theme switches.
        if (height >= 0)
            QCOMPARE(widget->height(), height);
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestTemplateSizes)
#include "tst_templatesizes.moc"
