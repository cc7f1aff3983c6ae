/*
 * Checks the stylesheet manager and the free functions around it. It covers how style names map to
 * template sources and how source indices map to file stems, how templates load and have their
 * placeholders filled, how widgets are registered with the manager singleton, and how they are
 * restyled and repolished when the theme, accent, font families or their properties change. Every
 * test shares the ThemeManager and FluentConfig singletons and the manager's widget list, so init
 * resets theme and accent before each slot. A test that changes the font families restores them
 * itself. Three helpers count a widget's registry entries, count polish calls through a proxy
 * style and sample a widget's centre pixel.
 */
#include "fluentqt/foundation/fluentconfig.h"
#include "fluentqt/foundation/fontfamilies.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/foundation/stylesheetmanager.h"
#include "fluentqt/foundation/themecolor.h"
#include "fluentqt/foundation/thememanager.h"

#include <QDir>
#include <QProxyStyle>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

using namespace FluentQt;

namespace {

// Forty stems give the exact set of .qss files expected per theme; "radio_button" is left out
// because source 2 has no template. The list is only compared after sorting, so its order need not
// follow the source indices (label, source 3, is third here).
const QStringList kStems{
    "global", "button", "label", "line_edit", "card_widget", "menu", "combo_box", "check_box", "slider",
    "spin_box", "switch_button", "scroll_bar", "tab_view", "pips_pager", "list_view", "table_view", "tree_view",
    "info_bar", "info_badge", "tool_tip", "state_tool_tip", "flyout", "teaching_tip", "setting_card",
    "setting_card_group", "color_dialog", "dialog", "message_dialog", "folder_list_dialog",
    "navigation_interface", "fluent_window", "pivot", "progress_bar", "icon_widget", "calendar_picker",
    "date_picker", "time_picker", "flip_view", "media_player", "expand_setting_card"};

// Scans the whole registry rather than stopping at the first hit, so a result above 1 reveals a
// duplicate registration; tests expect exactly 1 after repeated setStyleName/setStyleSource calls.
int entriesFor(const QWidget *widget)
{
    int count = 0;
    for (QWidget *entry : StyleSheetManager::instance()->widgets())
        count += entry == widget ? 1 : 0;
    return count;
}

// Counts how often widgets are polished, to see the repolish of a restyle.
class PolishCounter : public QProxyStyle
{
public:
    using QProxyStyle::polish;
    // Counts before forwarding, so the widget is still polished by the base style and renders
    // normally while being counted.
    void polish(QWidget *widget) override
    {
        ++count;
        QProxyStyle::polish(widget);
    }
    // Cumulative over every widget using this style and never reset, so tests compare differences
    // taken around the step they measure.
    int count = 0;
};

// Reads the rendered colour at the widget's centre, e.g. pixel (20, 20) for a 40x40 widget, to
// show which rule actually painted rather than what the sheet text says.
QColor backgroundPixel(QWidget *widget)
{
    return widget->grab().toImage().pixelColor(widget->width() / 2, widget->height() / 2);
}

} // namespace

// Each private slot is one test; QtTest calls init before each of them, and *_data slots supply
// rows to the slot of the same name.
class TestStyleSheetManager : public QObject
{
    Q_OBJECT

private slots:
    // The theme singleton outlives each test and several tests leave it dark or with another
    // accent; without this reset the outcome would depend on test order.
    void init()
    {
        ThemeManager::instance()->setTheme(Theme::Light);
        ThemeManager::instance()->setAccentColor(QColor(QStringLiteral("#009faa")));
    }

    // Source 0 is the global fallback, so the last three rows show the lookup is case-sensitive
    // and that unknown or empty names fall back rather than fail.
    void nameTable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("source");
        QTest::newRow("PushButton") << "PushButton" << 1;
        QTest::newRow("RadioButton") << "RadioButton" << 1;
        QTest::newRow("ExpandButton") << "ExpandButton" << 1;
        QTest::newRow("AcrylicLabel") << "AcrylicLabel" << 3;
        QTest::newRow("TextBrowser") << "TextBrowser" << 4;
        QTest::newRow("MenuActionListWidget") << "MenuActionListWidget" << 6;
        QTest::newRow("CompactSpinButton") << "CompactSpinButton" << 10;
        QTest::newRow("SmoothScrollArea") << "SmoothScrollArea" << 12;
        QTest::newRow("TabAddButton") << "TabAddButton" << 13;
        QTest::newRow("InfoBarCloseButton") << "InfoBarCloseButton" << 18;
        QTest::newRow("ColorPickerButton") << "ColorPickerButton" << 24;
        QTest::newRow("MessageBox") << "MessageBox" << 27;
        QTest::newRow("NavigationStack") << "NavigationStack" << 31;
        QTest::newRow("BreadcrumbItem") << "BreadcrumbItem" << 32;
        QTest::newRow("FastCalendarPage") << "FastCalendarPage" << 35;
        QTest::newRow("CycleListWidget") << "CycleListWidget" << 37;
        QTest::newRow("ExpandSettingCard") << "ExpandSettingCard" << 40;
        QTest::newRow("case matters") << "pushbutton" << 0;
        QTest::newRow("unlisted Tag") << "Tag" << 0;
        QTest::newRow("empty") << "" << 0;
    }

    void nameTable()
    {
        QFETCH(QString, name);
        QFETCH(int, source);
        QCOMPARE(styleSourceForName(name), source);
    }

    // Indices outside 0..40 (41 and -1) fall back to the "global" stem, and the StyleSourceId enum
    // is accepted directly as an index.
    void stems()
    {
        QCOMPARE(styleSourceName(0), QStringLiteral("global"));
        QCOMPARE(styleSourceName(2), QStringLiteral("radio_button"));
        QCOMPARE(styleSourceName(40), QStringLiteral("expand_setting_card"));
        QCOMPARE(styleSourceName(41), QStringLiteral("global"));
        QCOMPARE(styleSourceName(-1), QStringLiteral("global"));
        QCOMPARE(styleSourceName(StyleSourceId::TabView), QStringLiteral("tab_view"));
    }

    // Forty templates per theme, one per stem except "radio_button", and nothing else.
    void templateFilesComplete()
    {
        // Both listings are sorted so that only the set of files matters; an extra, missing or
        // misnamed file in either theme directory fails the comparison.
        for (const QString &theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
            QStringList files = QDir(QStringLiteral(":/fluentqt/qss/") + theme).entryList(QDir::Files);
            files.sort();
            QStringList expected;
            for (const QString &stem : kStems)
                expected.append(stem + QStringLiteral(".qss"));
            expected.sort();
            QCOMPARE(files, expected);
        }
        // Walks every source 0..40 inclusive; RadioButton must load as empty, and every other
        // source must load text in both themes, with the stem printed on failure.
        for (int source = 0; source <= 40; ++source) {
            if (source == StyleSourceId::RadioButton) {
                QVERIFY(loadStyleSheet(source, Theme::Light).isEmpty());
                continue;
            }
            QVERIFY2(!loadStyleSheet(source, Theme::Light).isEmpty(), qPrintable(styleSourceName(source)));
            QVERIFY2(!loadStyleSheet(source, Theme::Dark).isEmpty(), qPrintable(styleSourceName(source)));
        }
    }

    // Even an unknown name is stored in the "fqw" property, and the widget still gets the global
    // template with its font placeholder filled by the first resolved family in quotes.
    void globalTemplateForUnknownNames()
    {
        QWidget widget;
        setStyleName(&widget, QStringLiteral("NoSuchWidget"));
        QCOMPARE(widget.property("fqw").toString(), QStringLiteral("NoSuchWidget"));
        QCOMPARE(styleSourceOf(&widget), 0);
        QVERIFY(widget.styleSheet().contains(QStringLiteral("#1f1f1f")));
        QVERIFY(!widget.styleSheet().contains(QStringLiteral("--FontFamilies")));
        const QString families = resolveFontFamilies(FluentConfig::instance()->fontFamilies()).first();
        QVERIFY(widget.styleSheet().contains(QLatin1Char('"') + families + QLatin1Char('"')));
        // No restyle call follows: switching the theme alone must replace the light marker with
        // the dark one in this registered widget.
        ThemeManager::instance()->setTheme(Theme::Dark);
        QVERIFY(widget.styleSheet().contains(QStringLiteral("#f3f3f3")));
    }

    // A second setStyleName replaces both name and source (BreadcrumbItem maps to 32, Pivot)
    // without adding a registry entry, and the sheet is recomposed for the new source.
    void mostDerivedNameWins()
    {
        QPushButton button;
        setStyleName(&button, QStringLiteral("PushButton"));
        QCOMPARE(styleSourceOf(&button), int(StyleSourceId::Button));
        setStyleName(&button, QStringLiteral("BreadcrumbItem"));
        QCOMPARE(button.property("fqw").toString(), QStringLiteral("BreadcrumbItem"));
        QCOMPARE(styleSourceOf(&button), int(StyleSourceId::Pivot));
        QCOMPARE(entriesFor(&button), 1);
        QCOMPARE(button.styleSheet(), composeStyleSheet(&button, StyleSourceId::Pivot, Theme::Light));
    }

    // setCustomStyleSheet takes a light and a dark extra sheet; only the one for the current theme
    // is appended, after a newline, and the other's placeholders stay unfilled.
    void customSheets()
    {
        QPushButton button;
        setStyleName(&button, QStringLiteral("PushButton"));
        setCustomStyleSheet(&button, QStringLiteral("QPushButton{color:rgb(1,2,3);}"),
                            QStringLiteral("QPushButton{border-color:@accentColor;}"));
        QCOMPARE(styleSourceOf(&button), int(StyleSourceId::Button));
        QVERIFY(button.styleSheet().endsWith(QStringLiteral("\nQPushButton{color:rgb(1,2,3);}")));
        QVERIFY(!button.styleSheet().contains(QStringLiteral("border-color:#")));

        // The accent has alpha 0x80, yet the dark extra sheet expects #123456, so the filled-in
        // colour carries no alpha.
        ThemeManager::instance()->setAccentColor(QColor(0x12, 0x34, 0x56, 0x80));
        ThemeManager::instance()->setTheme(Theme::Dark);
        QVERIFY(button.styleSheet().endsWith(QStringLiteral("\nQPushButton{border-color:#123456;}")));
        QVERIFY(!button.styleSheet().contains(QStringLiteral("rgb(1,2,3)")));

        // A widget with no style name is registered by setCustomStyleSheet alone, once, with
        // source 0; its dark extra sheet is empty, so after the earlier switch to dark it holds
        // only the dark global template.
        QWidget plain;
        setCustomStyleSheet(&plain, QStringLiteral("QWidget{margin:1px;}"), QString());
        QCOMPARE(entriesFor(&plain), 1);
        QCOMPARE(styleSourceOf(&plain), 0);
        QVERIFY(plain.styleSheet().contains(QStringLiteral("#f3f3f3"))); // dark global template, no extra rules
    }

    // Splitting on '|' must give 9 parts, so no filled-in value may contain that separator.
    void placeholders()
    {
        const QColor accent(QStringLiteral("#0078d4"));
        ThemeManager::instance()->setAccentColor(accent);
        const QString text = applyThemeVariables(QStringLiteral("@accentColor|--ThemeColorPrimary|--ThemeColorDark1|"
                                                                "--ThemeColorDark2|--ThemeColorDark3|--ThemeColorLight1|"
                                                                "--ThemeColorLight2|--ThemeColorLight3|--FontFamilies"),
                                                 Theme::Dark);
        const QStringList parts = text.split(QLatin1Char('|'));
        QCOMPARE(parts.size(), 9);
        // Both @accentColor and --ThemeColorPrimary become the plain accent name.
        QCOMPARE(parts.at(0), QStringLiteral("#0078d4"));
        QCOMPARE(parts.at(1), QStringLiteral("#0078d4"));
        // Shade 1..6 land in parts 2..7, so the test expects AccentShade(1..6) in the order Dark1,
        // Dark2, Dark3, Light1, Light2, Light3, e.g. shade 4 gives the Light1 value at index 5.
        for (int shade = 1; shade <= 6; ++shade)
            QCOMPARE(parts.at(shade + 1), themeColorShade(accent, AccentShade(shade), Theme::Dark).name());
        QStringList quoted;
        for (const QString &family : resolveFontFamilies(FluentConfig::instance()->fontFamilies()))
            quoted.append(QStringLiteral("\"%1\"").arg(family));
        // Every resolved family is quoted and they are joined with ", ", whereas the global test
        // above only checked the first one.
        QCOMPARE(parts.at(8), quoted.join(QStringLiteral(", ")));
        // With a null widget nothing is composed, whatever the source and theme.
        QCOMPARE(composeStyleSheet(nullptr, 2, Theme::Light), QString());
    }

    // The filled-in texts are kept per accent, theme and font families: a change of any of them
    // fills them in anew.
    void filledTextsFollowAccentThemeAndFonts()
    {
        const QString probe = QStringLiteral("@accentColor|--ThemeColorLight1|--FontFamilies");
        ThemeManager::instance()->setAccentColor(QColor(QStringLiteral("#0078d4")));
        const QString light = applyThemeVariables(probe, Theme::Light);
        // The same input and state must give identical text; any kept result must not drift
        // between calls.
        QCOMPARE(applyThemeVariables(probe, Theme::Light), light);
        // Only the theme differs here, and the Light1 field must follow the dark shade
        // computation.
        QCOMPARE(applyThemeVariables(probe, Theme::Dark).section(QLatin1Char('|'), 1, 1),
                 themeColorShade(QColor(QStringLiteral("#0078d4")), AccentShade::Light1, Theme::Dark).name());
        ThemeManager::instance()->setAccentColor(QColor(QStringLiteral("#8764b8")));
        QVERIFY(applyThemeVariables(probe, Theme::Light).startsWith(QStringLiteral("#8764b8|")));
        const QStringList families = FluentConfig::instance()->fontFamilies();
        // The font families live in the FluentConfig singleton, which init does not reset, so the
        // saved list is put back below.
        FluentConfig::instance()->setFontFamilies({QStringLiteral("DejaVu Sans")});
        QVERIFY(applyThemeVariables(probe, Theme::Light).endsWith(QStringLiteral("|\"DejaVu Sans\"")));
        FluentConfig::instance()->setFontFamilies(families);
        // After restoring, the filled text must drop the test family again, proving the change was
        // noticed in both directions.
        QVERIFY(!applyThemeVariables(probe, Theme::Light).endsWith(QStringLiteral("|\"DejaVu Sans\"")));
    }

    // setStyleSource after setStyleName overrides only the source; the name property stays, and
    // the widget keeps a single registry entry.
    void registeringTwiceKeepsOneEntry()
    {
        QWidget widget;
        setStyleName(&widget, QStringLiteral("CardWidget"));
        setStyleSource(&widget, StyleSourceId::Label);
        QCOMPARE(entriesFor(&widget), 1);
        QCOMPARE(styleSourceOf(&widget), int(StyleSourceId::Label));
        QCOMPARE(widget.property("fqw").toString(), QStringLiteral("CardWidget"));
        QCOMPARE(widget.styleSheet(), composeStyleSheet(&widget, StyleSourceId::Label, Theme::Light));
    }

    // RadioButton has no template, so the composed sheet is empty; the widget's own sheet must
    // survive and it must not be marked dirty.
    void emptySheetKeepsCurrentOne()
    {
        QWidget widget;
        widget.setStyleSheet(QStringLiteral("QWidget{margin:2px;}"));
        setStyleSource(&widget, StyleSourceId::RadioButton);
        QCOMPARE(widget.styleSheet(), QStringLiteral("QWidget{margin:2px;}"));
        QCOMPARE(widget.property("fqw-dirty-qss").toBool(), false);
    }

    // Every entry point must return quietly on null, and the source query reports the global
    // source 0.
    void nullWidgetsAreIgnored()
    {
        setStyleName(nullptr, QStringLiteral("PushButton"));
        setStyleSource(nullptr, 1);
        setCustomStyleSheet(nullptr, QString(), QString());
        repolishWidget(nullptr);
        QCOMPARE(styleSourceOf(nullptr), 0);
        StyleSheetManager::instance()->updateWidget(nullptr);
    }

    // Attribute selectors only take effect after a repolish; any dynamic property triggers one.
    void dynamicPropertyRepolishes()
    {
        // Styled background makes a plain QWidget paint the background its sheet names, and the
        // size gives backgroundPixel a real centre.
        QWidget widget;
        widget.setAttribute(Qt::WA_StyledBackground);
        widget.resize(40, 40);
        setStyleName(&widget, QStringLiteral("Probe"));
        setCustomStyleSheet(&widget,
                            QStringLiteral("QWidget{background:rgb(0,0,255);} QWidget[probe=\"true\"]{background:rgb(255,0,0);}"),
                            QString());
        QCOMPARE(backgroundPixel(&widget).rgb(), qRgb(0, 0, 255));
        // Only the property is set, with no repolishWidget call; the red rule must match at once,
        // and setting it false must bring blue back.
        widget.setProperty("probe", true);
        QCOMPARE(backgroundPixel(&widget).rgb(), qRgb(255, 0, 0));
        widget.setProperty("probe", false);
        QCOMPARE(backgroundPixel(&widget).rgb(), qRgb(0, 0, 255));
    }

    // The source without template gives an empty sheet, so only the repolish touches the style.
    void themeChangeRepolishes()
    {
        PolishCounter counter;
        QPushButton button;
        button.setStyle(&counter);
        setStyleSource(&button, StyleSourceId::RadioButton);
        QVERIFY(button.styleSheet().isEmpty());
        // Polishing first makes the widget count as polished, so the baseline excludes its first
        // polish.
        button.ensurePolished();
        const int before = counter.count;
        ThemeManager::instance()->setTheme(Theme::Dark);
        // The sheet stays empty across the theme change, so any rise in the count can only come
        // from the manager's repolish.
        QVERIFY(counter.count > before);
        const int afterTheme = counter.count;
        ThemeManager::instance()->setAccentColor(QColor(QStringLiteral("#8764b8")));
        // An accent change must repolish as well, not only a theme change.
        QVERIFY(counter.count > afterTheme);
        button.setStyle(nullptr);
    }

    // Setting the new sheet already repolishes a polished widget; a second pass only costs time.
    void restylePolishesOnce()
    {
        PolishCounter counter;
        QPushButton button;
        button.setStyle(&counter);
        setStyleSource(&button, StyleSourceId::Button);
        QVERIFY(!button.styleSheet().isEmpty());
        // After this the widget is polished, so later setStyleSheet calls repolish it by
        // themselves.
        button.ensurePolished();
        int before = counter.count;
        ThemeManager::instance()->setTheme(Theme::Dark);
        // Exactly one polish per restyle: a second pass after setting the sheet would raise this
        // to 2.
        QCOMPARE(counter.count - before, 1);
        QCOMPARE(button.styleSheet(), composeStyleSheet(&button, StyleSourceId::Button, Theme::Dark));
        before = counter.count;
        // A direct updateWidget call must also cost exactly one polish.
        StyleSheetManager::instance()->updateWidget(&button);
        QCOMPARE(counter.count - before, 1);
        button.setStyle(nullptr);
    }

    // Before its first polish a widget has no rules to renew: polishing it then would only parse
    // its sheet once more, and its first polish reads the current properties anyway.
    void unpolishedWidgetsAreNotRepolished()
    {
        PolishCounter counter;
        QPushButton button;
        button.setStyle(&counter);
        setStyleName(&button, QStringLiteral("PushButton"));
        button.setProperty("hasIcon", true);
        // The widget has never been polished, so repolishWidget must do nothing and the count
        // stays 0.
        repolishWidget(&button);
        QCOMPARE(counter.count, 0);
        button.ensurePolished();
        const int polished = counter.count;
        QVERIFY(polished > 0);
        // Once polished, a property change must repolish through the manager.
        button.setProperty("hasIcon", false);
        QVERIFY(counter.count > polished);
        button.setStyle(nullptr);
    }

    // A child that reads its parent's sheet before the parent is polished must not leave the
    // parent with the parse of a sheet that a theme change has replaced since.
    void replacedSheetOfUnpolishedWidgetIsRead()
    {
        QWidget widget;
        widget.setAttribute(Qt::WA_StyledBackground);
        widget.resize(40, 40);
        setStyleName(&widget, QStringLiteral("Probe"));
        setCustomStyleSheet(&widget, QStringLiteral("QWidget{background:rgb(0,0,255);}"),
                            QStringLiteral("QWidget{background:rgb(255,0,0);}"));
        // The child sits in the 4x4 corner, so the centre pixel of the 40x40 parent shows the
        // parent's own background.
        auto *child = new QToolButton(&widget);
        child->setGeometry(0, 0, 4, 4);
        // This precondition matters: the case under test is a parent that is still unpolished when
        // its sheet is replaced.
        QVERIFY(!widget.testAttribute(Qt::WA_WState_Polished));
        StyleSheetManager::instance()->updateAll(Theme::Dark, false);
        // Red is the dark extra rule; blue would mean the light sheet's parse survived the
        // replacement.
        QCOMPARE(backgroundPixel(&widget).rgb(), qRgb(255, 0, 0));
    }

    // Each button and label carries only the rules its own kind can meet; it must look exactly as
    // with the whole template, in every state a rule names.
    void buttonSheetsRenderAsTheWholeTemplate_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("objectName");
        // objectName defaults to empty, so most rows give only kind and type; split-button rows
        // come first and name the inner button.
        const struct
        {
            const char *kind;
            const char *type;
            const char *objectName = "";
        } kinds[] = {
            // Split buttons style their inner button by the object name it gets after construction.
            {"PushButton", "push", "splitPushButton"}, {"PushButton", "push", "primarySplitPushButton"},
            {"ToolButton", "tool", "splitToolButton"}, {"PrimaryToolButton", "tool", "primarySplitToolButton"},
            {"PushButton", "push"}, {"PrimaryPushButton", "push"}, {"TransparentPushButton", "push"},
            {"TogglePushButton", "push"}, {"TransparentTogglePushButton", "push"}, {"DropDownPushButton", "push"},
            {"PrimaryDropDownPushButton", "push"}, {"HyperlinkButton", "push"}, {"PillPushButton", "push"},
            {"ToolButton", "tool"}, {"PrimaryToolButton", "tool"}, {"TransparentToolButton", "tool"},
            {"TransparentToggleToolButton", "tool"}, {"TransparentDropDownToolButton", "tool"},
            {"PillToolButton", "tool"}, {"CommandButton", "tool"}, {"MoreActionsButton", "tool"},
            {"RadioButton", "radio"}, {"BodyLabel", "label"}, {"CaptionLabel", "label"},
            {"StrongBodyLabel", "label"}, {"SubtitleLabel", "label"}, {"TitleLabel", "label"},
            {"HyperlinkLabel", "label"},
        };
        // Each kind gives a light and a dark row, named like "PushButton#splitPushButton-dark" or
        // "PushButton-light".
        for (const auto &entry : kinds) {
            for (const bool dark : {false, true})
                QTest::addRow("%s%s%s-%s", entry.kind, *entry.objectName ? "#" : "", entry.objectName,
                              dark ? "dark" : "light")
                    << QString::fromLatin1(entry.kind) << QString::fromLatin1(entry.type) << dark
                    << QString::fromLatin1(entry.objectName);
        }
    }

    // One widget is registered and gets the manager's sheet; its twin gets the whole template
    // filled for the same theme and the same "fqw" value, so both can only differ by the rules
    // left out.
    void buttonSheetsRenderAsTheWholeTemplate()
    {
        QFETCH(QString, kind);
        QFETCH(QString, type);
        QFETCH(bool, dark);
        QFETCH(QString, objectName);
        const Theme theme = dark ? Theme::Dark : Theme::Light;
        ThemeManager::instance()->setTheme(theme);
        // Both copies come from this one factory, so they start out with identical type, text and
        // checkability.
        const auto makeWidget = [&type]() -> QWidget * {
            if (type == QLatin1String("label"))
                return new QLabel(QStringLiteral("标签 Label"));
            QAbstractButton *button = nullptr;
            if (type == QLatin1String("push"))
                button = new QPushButton;
            else if (type == QLatin1String("tool"))
                button = new QToolButton;
            else
                button = new QRadioButton;
            button->setText(QStringLiteral("按钮 Button"));
            // Checkable so that the checked state below can be reached.
            button->setCheckable(true);
            return button;
        };
        QScopedPointer<QWidget> registered(makeWidget());
        setStyleName(registered.data(), kind);
        QScopedPointer<QWidget> whole(makeWidget());
        whole->setProperty("fqw", kind);
        whole->setStyleSheet(applyThemeVariables(loadStyleSheet(styleSourceForName(kind), theme), theme));
        // The name is set after styling, as split buttons do after construction, so both sheets
        // must already hold the rules for it.
        registered->setObjectName(objectName);
        whole->setObjectName(objectName);
        // The registered sheet must be strictly smaller, i.e. really trimmed.
        QVERIFY(registered->styleSheet().size() < whole->styleSheet().size());
        // It must still hold at least one rule, and the object-name selector when a name is given.
        QVERIFY(registered->styleSheet().contains(objectName.isEmpty() ? QStringLiteral("{") : u'#' + objectName));
        // Without an object name, split-button rules must be among those left out.
        if (objectName.isEmpty())
            QVERIFY(!registered->styleSheet().contains(QStringLiteral("#splitPushButton")));
        // Buttons are checked; labels have no checked state, so the "underline" property serves as
        // their counterpart.
        const auto setChecked = [](QWidget *widget) {
            if (auto *button = qobject_cast<QAbstractButton *>(widget))
                button->setChecked(true);
            else
                widget->setProperty("underline", true);
        };

        // Both are polished and must agree on size hint; both are then resized alike, at least
        // 96x32, and their rendered images must match pixel for pixel, with the state named on
        // failure.
        const auto compare = [&](const char *state) {
            registered->ensurePolished();
            whole->ensurePolished();
            QCOMPARE(registered->sizeHint(), whole->sizeHint());
            const QSize size = whole->sizeHint().expandedTo(QSize(96, 32));
            registered->resize(size);
            whole->resize(size);
            QVERIFY2(registered->grab().toImage() == whole->grab().toImage(), state);
        };
        compare("normal");
        // States accumulate, so the later comparisons cover icon, then icon and checked, then all
        // three with disabled.
        for (QWidget *widget : {registered.data(), whole.data()}) {
            widget->setProperty("hasIcon", true);
            repolishWidget(widget);
        }
        compare("with icon");
        for (QWidget *widget : {registered.data(), whole.data()}) {
            setChecked(widget);
            repolishWidget(widget);
        }
        compare("checked");
        for (QWidget *widget : {registered.data(), whole.data()}) {
            widget->setEnabled(false);
            repolishWidget(widget);
        }
        compare("checked and disabled");
    }

    // A button whose style name changes after registration gets the rules of its new kind.
    void styleNameChangeRecomposesTheSheet()
    {
        QPushButton button;
        setStyleName(&button, QStringLiteral("PushButton"));
        // While registered as PushButton, the rules for other kinds are absent from its sheet.
        QVERIFY(!button.styleSheet().contains(QStringLiteral("[fqw=\"PrimaryPushButton\"]")));
        // Only the property changes, not setStyleName; the sheet must be recomposed for the new
        // kind, drop the old kind's rules and keep the Button source.
        button.setProperty("fqw", QStringLiteral("PrimaryPushButton"));
        QVERIFY(button.styleSheet().contains(QStringLiteral("[fqw=\"PrimaryPushButton\"]")));
        QVERIFY(!button.styleSheet().contains(QStringLiteral("[fqw=\"PushButton\"]")));
        QCOMPARE(button.styleSheet(), composeStyleSheet(&button, StyleSourceId::Button, Theme::Light));
    }

    // Deleting the widget must shrink the registry by exactly one, and the following updateAll
    // must not reach the destroyed widget.
    void destroyedWidgetsLeave()
    {
        auto *widget = new QWidget;
        setStyleName(widget, QStringLiteral("PushButton"));
        QCOMPARE(entriesFor(widget), 1);
        const qsizetype before = StyleSheetManager::instance()->widgets().size();
        delete widget;
        QCOMPARE(StyleSheetManager::instance()->widgets().size(), before - 1);
        StyleSheetManager::instance()->updateAll(Theme::Dark, false);
    }

    // A lazy update restyles visible widgets, marks hidden ones with "fqw-dirty-qss" instead, and
    // leaves the window's updates enabled.
    void lazyUpdateMarksHiddenWidgets()
    {
        QWidget window;
        window.resize(80, 80);
        auto *visible = new QWidget(&window);
        auto *hidden = new QWidget(&window);
        setStyleName(visible, QStringLiteral("Visible"));
        setStyleName(hidden, QStringLiteral("Hidden"));
        hidden->hide();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        updateAllStyleSheets(Theme::Dark, true);
        QVERIFY(visible->styleSheet().contains(QStringLiteral("#f3f3f3")));
        QVERIFY(!visible->property("fqw-dirty-qss").toBool());
        QVERIFY(hidden->styleSheet().contains(QStringLiteral("#1f1f1f")));
        QVERIFY(hidden->property("fqw-dirty-qss").toBool());
        QVERIFY(window.updatesEnabled());

        // At its next paint the hidden widget catches up with the theme then in effect (still
        // light here) and with what changed meanwhile; nothing else restyles it before.
        hidden->setProperty("fqw-light-qss", QStringLiteral("QWidget{margin:3px;}"));
        // Changing a dirty hidden widget's light extra sheet does not restyle it yet.
        QVERIFY(!hidden->styleSheet().contains(QStringLiteral("margin:3px")));
        // repaint paints at once, so the catch-up at paint time can be checked right after: light
        // template, new extra sheet, flag cleared.
        hidden->show();
        hidden->repaint();
        QVERIFY(!hidden->property("fqw-dirty-qss").toBool());
        QVERIFY(hidden->styleSheet().contains(QStringLiteral("#1f1f1f")));
        QVERIFY(hidden->styleSheet().endsWith(QStringLiteral("\nQWidget{margin:3px;}")));

        // A lazy update skips the hidden widget only: a visible one is restyled at once.
        hidden->hide();
        // Updating lazily back to light restyles the visible widget, while the hidden one is
        // marked dirty again.
        updateAllStyleSheets(Theme::Light, true);
        QVERIFY(visible->styleSheet().contains(QStringLiteral("#1f1f1f")));
        QVERIFY(hidden->property("fqw-dirty-qss").toBool());
    }

    // The update must restore each window's updatesEnabled as it found it: off stays off, on stays
    // on, and the child is restyled either way.
    void windowWithUpdatesOffStaysOff()
    {
        QWidget window;
        auto *child = new QWidget(&window);
        setStyleName(child, QStringLiteral("Child"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.setUpdatesEnabled(false);
        updateAllStyleSheets(Theme::Dark, false);
        QVERIFY(!window.updatesEnabled());
        QVERIFY(child->styleSheet().contains(QStringLiteral("#f3f3f3")));
        window.setUpdatesEnabled(true);
        updateAllStyleSheets(Theme::Light, false);
        QVERIFY(window.updatesEnabled());
    }
};

// Creates the application object QtTest needs for widgets and runs every slot; the moc include is
// needed because the Q_OBJECT class lives in this .cpp.
QTEST_MAIN(TestStyleSheetManager)
#include "tst_stylesheetmanager.moc"
