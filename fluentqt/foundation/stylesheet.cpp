/*
 * Produces the style sheet for each styled widget from the per-theme QSS templates in the resource
 * bundle. A widget's style name, held in its "fqw" property, selects one of the template sources.
 * composeStyleSheet then loads that template, trims it for leaf buttons and labels, appends the
 * widget's own light or dark sheet, and fills in the accent colour and font placeholders. Three
 * function-local caches hold the results: the loaded files, the trimmed sheets and the filled-in
 * texts. Only the filled-in cache is cleared, when the accent, the theme or the font setting
 * changes. Registration and updates are handed to StyleSheetManager.
 */
#include "fluentqt/foundation/stylesheet.h"

#include "fluentqt/foundation/fluentconfig.h"
#include "fluentqt/foundation/fontfamilies.h"
#include "fluentqt/foundation/stylesheetmanager.h"
#include "fluentqt/foundation/themecolor.h"
#include "fluentqt/foundation/thememanager.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QHash>
#include <QStyle>
#include <QWidget>

namespace FluentQt {

namespace {

// Indexed by the StyleSource value: styleSourceName returns kSourceStems[source]. Each stem is a
// file name under :/fluentqt/qss/<theme>/, so the order must follow the StyleSourceId numbering.
const char *const kSourceStems[] = {
    "global", "button", "radio_button", "label", "line_edit", "card_widget", "menu", "combo_box",
    "check_box", "slider", "spin_box", "switch_button", "scroll_bar", "tab_view", "pips_pager",
    "list_view", "table_view", "tree_view", "info_bar", "info_badge", "tool_tip", "state_tool_tip",
    "flyout", "teaching_tip", "setting_card", "setting_card_group", "color_dialog", "dialog",
    "message_dialog", "folder_list_dialog", "navigation_interface", "fluent_window", "pivot",
    "progress_bar", "icon_widget", "calendar_picker", "date_picker", "time_picker", "flip_view",
    "media_player", "expand_setting_card",
};
constexpr int kSourceCount = int(sizeof(kSourceStems) / sizeof(kSourceStems[0]));
// Guards the stem count against the list being edited without the count being updated.
static_assert(kSourceCount == 41);

const QHash<QString, StyleSource> &styleNameTable()
{
    // Built on the first call only and shared afterwards.
    static const QHash<QString, StyleSource> table = [] {
        using namespace StyleSourceId;
        // Maps each value of a widget's "fqw" property to the template source that styles it.
        const struct
        {
            StyleSource source;
            std::initializer_list<const char *> names;
        } groups[] = {
            {Button, {"PushButton", "PrimaryPushButton", "TransparentPushButton", "TogglePushButton",
                      "TransparentTogglePushButton", "DropDownPushButton", "TransparentDropDownPushButton",
                      "PrimaryDropDownPushButton", "ToolButton", "PrimaryToolButton", "TransparentToolButton",
                      "ToggleToolButton", "TransparentToggleToolButton", "DropDownToolButton",
                      "TransparentDropDownToolButton", "PrimaryDropDownToolButton", "HyperlinkButton",
                      "PillPushButton", "PillToolButton", "FolderRemoveButton", "SplitDropButton",
                      "PrimarySplitDropButton", "CommandButton", "MoreActionsButton", "CommandBar",
                      "CommandBarView", "RadioButton", "ExpandButton"}},
            {Label, {"CaptionLabel", "BodyLabel", "StrongBodyLabel", "SubtitleLabel", "TitleLabel",
                     "LargeTitleLabel", "DisplayLabel", "ImageLabel", "AcrylicLabel", "AvatarWidget",
                     "HyperlinkLabel", "BreadcrumbSeparator"}},
            {LineEdit, {"LineEdit", "AcrylicLineEdit", "SearchLineEdit", "AcrylicSearchLineEdit",
                        "PasswordLineEdit", "TextEdit", "PlainTextEdit", "TextBrowser"}},
            {CardWidget, {"CardWidget", "SimpleCardWidget", "HeaderCardWidget"}},
            {Menu, {"RoundMenu", "CheckableMenu", "SystemTrayMenu", "MenuActionListWidget", "AcrylicMenu",
                    "AcrylicCheckableMenu", "AcrylicSystemTrayMenu", "AcrylicCheckableSystemTrayMenu",
                    "AcrylicLineEditMenu", "AcrylicCompleterMenu", "ComboBoxMenu", "AcrylicComboBoxMenu"}},
            {ComboBox, {"ComboBox", "AcrylicComboBox", "EditableComboBox", "AcrylicEditableComboBox",
                        "ModelComboBox", "EditableModelComboBox"}},
            {CheckBox, {"CheckBox"}},
            {Slider, {"Slider", "ClickableSlider"}},
            {SpinBox, {"SpinBox", "DoubleSpinBox", "TimeEdit", "DateEdit", "DateTimeEdit", "CompactSpinBox",
                       "CompactDoubleSpinBox", "CompactTimeEdit", "CompactDateEdit", "CompactDateTimeEdit",
                       "SpinButton", "CompactSpinButton"}},
            {SwitchButton, {"SwitchButton"}},
            {ScrollBar, {"ScrollBar", "SmoothScrollBar", "ScrollArea", "SingleDirectionScrollArea", "SmoothScrollArea"}},
            {TabView, {"TabBar", "TabWidget", "TabItem", "TabCloseButton", "TabAddButton"}},
            {PipsPager, {"PipsPager", "HorizontalPipsPager", "VerticalPipsPager", "PipsPagerScrollButton", "PipsPagerDot"}},
            {ListView, {"ListView", "ListWidget"}},
            {TableView, {"TableView", "TableWidget"}},
            {TreeView, {"TreeView", "TreeWidget"}},
            {InfoBar, {"InfoBar", "InfoBarCloseButton"}},
            {InfoBadge, {"InfoBadge", "DotInfoBadge", "IconInfoBadge"}},
            {ToolTip, {"ToolTip", "AcrylicToolTip"}},
            {StateToolTip, {"StateToolTip"}},
            {Flyout, {"Flyout", "FlyoutViewBase", "FlyoutView", "AcrylicFlyout", "AcrylicFlyoutViewBase", "AcrylicFlyoutView"}},
            {TeachingTip, {"TeachingTip", "TeachingTipView"}},
            {SettingCard, {"SettingCard", "PushSettingCard", "PrimaryPushSettingCard", "HyperlinkCard",
                           "SwitchSettingCard", "RangeSettingCard", "ComboBoxSettingCard", "ColorSettingCard",
                           "HeaderSettingCard", "FolderItem", "GroupSeparator", "GroupWidget", "ColorPickerButton"}},
            {SettingCardGroup, {"SettingCardGroup"}},
            {ColorDialog, {"ColorDialogPopup", "ColorDialog", "ColorDialogScrollArea"}},
            {Dialog, {"DialogPopup", "Dialog", "MessageBoxPopup", "MessageBox"}},
            {MessageDialog, {"MessageDialog"}},
            {FolderListDialog, {"FolderPickerDialog", "FolderListDialog"}},
            {NavigationInterface, {"NavigationInterface", "NavigationBar", "NavigationBarPushButton", "NavigationPanel",
                                   "NavigationSpacer", "NavigationScrollWidget", "NavigationSeparator"}},
            {FluentWindow, {"NavigationStack", "FluentWidget", "FluentWindow", "MSFluentWindow", "FluentTitleBar"}},
            {Pivot, {"Pivot", "PivotItem", "SegmentedWidget", "SegmentedItem", "SegmentedToolWidget",
                     "SegmentedToolItem", "BreadcrumbBar", "BreadcrumbItem"}},
            {ProgressBar, {"ProgressBar", "IndeterminateProgressBar", "ProgressRing", "IndeterminateProgressRing"}},
            {IconWidget, {"IconWidget"}},
            {CalendarPicker, {"CalendarPicker", "CalendarPickerPopup", "CalendarPickerCalendar", "CalendarView",
                              "FastCalendarView", "FastCalendarPage"}},
            {DatePicker, {"DatePicker", "DatePickerPanel"}},
            {TimePicker, {"PickerPanel", "SeparatorWidget", "ItemMaskWidget", "ScrollButton", "CycleListWidget",
                          "TimePicker", "TimePickerPanel"}},
            {FlipView, {"FlipView"}},
            {MediaPlayer, {"MediaPlayer"}},
            {ExpandSettingCard, {"ExpandGroupSettingCard", "SimpleExpandGroupSettingCard", "OptionsSettingCard",
                                 "FolderListSettingCard", "CustomColorSettingCard", "ExpandSettingCard"}},
        };
        QHash<QString, StyleSource> hash;
        for (const auto &entry : groups) {
            // QHash::insert replaces an existing key, so a name listed under two sources would map
            // to the later group.
            for (const char *name : entry.names)
                hash.insert(QString::fromLatin1(name), entry.source);
        }
        return hash;
    }();
    return table;
}

QString colorName(const QColor &color)
{
    // HexRgb drops alpha and gives "#rrggbb", so a translucent accent is written as opaque.
    return color.name(QColor::HexRgb);
}

// What a selector of one compound asks of the widget it matches: a style name ([fqw="..."]) and
// an object name (#name), each empty when not asked. Not a single compound when the selector has
// a combinator: it may then reach other widgets.
struct CompoundSelector
{
    // True only when the selector has no combinator, which means it can match just the widget that
    // owns the sheet.
    bool single = false;
    // Both views point into the selector text that was parsed and are valid only while that text
    // lives.
    QStringView styleName;
    QStringView objectName;
};

// Follows quoted strings through a selector read one character at a time: takes() is true for
// a quote mark and for every character between a pair of them.
struct QuotedText
{
    QChar quote;

    // For [fqw="a b"], the space inside the quotes is taken here, so it is not read as a
    // descendant combinator.
    bool takes(QChar c)
    {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            return true;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
            return true;
        }
        return false;
    }
};

CompoundSelector parseCompoundSelector(QStringView selector)
{
    CompoundSelector result;
    // Trimming first means any whitespace left in the text lies between compounds and is a
    // combinator.
    const QStringView text = selector.trimmed();
    bool inBracket = false;
    QuotedText quoted;
    // Records the first # found outside brackets and quotes, which is where the object name
    // starts.
    qsizetype hash = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted.takes(c))
            continue;
        if (c == u'[') {
            inBracket = true;
        } else if (c == u']') {
            inBracket = false;
        } else if (!inBracket && (c.isSpace() || c == u'>' || c == u'+' || c == u'~')) {
            // Leaves single false and both names empty, so the caller keeps the selector.
            return result;
        } else if (!inBracket && c == u'#' && hash < 0) {
            hash = i;
        }
    }
    result.single = true;
    // Only this exact spelling is recognised. Forms with spaces or single quotes leave styleName
    // empty, so that selector never counts as naming another kind.
    static const QString marker = QStringLiteral("[fqw=\"");
    const qsizetype start = text.indexOf(marker);
    if (start >= 0) {
        const qsizetype from = start + marker.size();
        const qsizetype end = text.indexOf(u'"', from);
        // An empty [fqw=""] leaves styleName empty.
        if (end > from)
            result.styleName = text.mid(from, end - from);
    }
    if (hash >= 0) {
        qsizetype end = hash + 1;
        // The name runs over letters, digits, '_' and '-'. For example,
        // PushButton[fqw="Primary"]#ok:hover gives styleName Primary and objectName ok.
        while (end < text.size() && (text.at(end).isLetterOrNumber() || text.at(end) == u'_' || text.at(end) == u'-'))
            ++end;
        result.objectName = text.mid(hash + 1, end - hash - 1);
    }
    return result;
}

// Splits at top-level commas (not inside brackets, parentheses or quotes).
QList<QStringView> splitSelectors(QStringView list)
{
    QList<QStringView> parts;
    // Depth keeps commas inside :not(a, b) or attribute brackets from splitting the list.
    int depth = 0;
    QuotedText quoted;
    qsizetype begin = 0;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QChar c = list.at(i);
        if (quoted.takes(c))
            continue;
        if (c == u'[' || c == u'(') {
            ++depth;
        } else if ((c == u']' || c == u')') && depth > 0) {
            --depth;
        } else if (c == u',' && depth == 0) {
            parts.append(list.mid(begin, i - begin));
            begin = i + 1;
        }
    }
    // The text after the last comma is always appended, so an empty list still gives one empty
    // part.
    parts.append(list.mid(begin));
    return parts;
}

// Qt parses a widget's own sheet for that widget alone, and a template holds the rules of every
// kind of its widgets. A rule of one compound naming another kind or another object name can only
// reach a descendant, and the buttons and labels of these two templates hold none; leaving such
// selectors out keeps the parsed sheets of these many small widgets small. Anything else
// (combinators, comments, other rules) is kept.
QString sheetForLeafWidget(const QString &qss, const QString &kind, const QString &objectName)
{
    QString result;
    result.reserve(qss.size() / 4);
    const QStringView text(qss);
    qsizetype pos = 0;
    while (pos < text.size()) {
        // Each rule is read as head { body }, with the body ending at the next '}'.
        const qsizetype open = text.indexOf(u'{', pos);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u'}', open);
        const QStringView head = text.mid(pos, open < 0 ? -1 : open - pos);
        // Rules the scan cannot read safely are copied unchanged: those with no braces, and those
        // whose head holds a comment or an @ rule. Text without a closing brace is copied to the
        // end, and the scan stops there.
        if (open < 0 || close < 0 || head.contains(QLatin1String("/*")) || head.contains(u'@')) {
            result += text.mid(pos, close < 0 ? -1 : close + 1 - pos);
            if (close < 0)
                break;
            pos = close + 1;
            continue;
        }
        QStringList kept;
        for (const QStringView selector : splitSelectors(head)) {
            const CompoundSelector compound = parseCompoundSelector(selector);
            const bool otherKind = !compound.styleName.isEmpty() && compound.styleName != kind;
            const bool otherName = !compound.objectName.isEmpty() && compound.objectName != objectName;
            // For example, with kind A, the head Button[fqw="A"], Button[fqw="B"] keeps only the
            // first selector. Compound selectors with combinators are always kept.
            if (!compound.single || (!otherKind && !otherName))
                kept.append(selector.trimmed().toString());
        }
        // A rule whose selectors were all dropped is left out completely.
        if (!kept.isEmpty()) {
            result += kept.join(QStringLiteral(",\n"));
            result += QLatin1Char(' ');
            result += text.mid(open, close + 1 - open);
            result += QLatin1Char('\n');
        }
        pos = close + 1;
    }
    return result;
}

} // namespace

void setStyleName(QWidget *widget, const QString &styleName)
{
    if (!widget)
        return;
    // composeStyleSheet reads this property as the kind to trim for. Names missing from the table
    // register the widget under Global.
    widget->setProperty("fqw", styleName);
    StyleSheetManager::instance()->registerWidget(widget, styleSourceForName(styleName));
}

void setStyleSource(QWidget *widget, StyleSource source, Theme theme)
{
    // The theme argument is ignored, and the widget is registered with the source alone.
    Q_UNUSED(theme)
    if (widget)
        StyleSheetManager::instance()->registerWidget(widget, source);
}

void setCustomStyleSheet(QWidget *widget, const QString &lightQss, const QString &darkQss)
{
    if (!widget)
        return;
    StyleSheetManager *manager = StyleSheetManager::instance();
    // Registers the widget under the source already recorded for it, or under Global when none is
    // recorded.
    manager->registerWidget(widget, styleSourceOf(widget));
    widget->setProperty("fqw-light-qss", lightQss);
    widget->setProperty("fqw-dark-qss", darkQss);
    // The properties are set before this update so that composeStyleSheet can append the sheet for
    // the resolved theme.
    manager->updateWidget(widget, Theme::Auto);
}

StyleSource styleSourceOf(QWidget *widget)
{
    if (!widget)
        return StyleSourceId::Global;
    const QVariant value = widget->property("fqw-style-source");
    // Reads the source as an int from the "fqw-style-source" property. Global stands in when the
    // widget is null or the property is unset.
    return value.isValid() ? value.toInt() : StyleSourceId::Global;
}

StyleSource styleSourceForName(const QString &styleName)
{
    return styleNameTable().value(styleName, StyleSourceId::Global);
}

QString styleSourceName(StyleSource source)
{
    // Out-of-range sources fall back to the "global" stem instead of reading past the end of the
    // array.
    if (source < 0 || source >= kSourceCount)
        return QStringLiteral("global");
    return QString::fromLatin1(kSourceStems[source]);
}

QString loadStyleSheet(StyleSource source, Theme theme)
{
    // Every styled widget asks for its sheet; the built-in resources never change, so each
    // one is read and decoded once.
    static QHash<QString, QString> loaded;
    // The theme is resolved first, so Auto and the theme it resolves to share one cache entry, for
    // example :/fluentqt/qss/<theme name>/button.qss.
    const QString path = QStringLiteral(":/fluentqt/qss/%1/%2.qss").arg(themeName(resolvedTheme(theme)), styleSourceName(source));
    const auto found = loaded.constFind(path);
    if (found != loaded.constEnd())
        return found.value();
    QFile file(path);
    // A file that fails to open is not cached, so each later call tries to read it again.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    const QString text = QString::fromUtf8(file.readAll());
    loaded.insert(path, text);
    return text;
}

QString composeStyleSheet(QWidget *widget, StyleSource source, Theme theme)
{
    QString text = loadStyleSheet(source, theme);
    // Only Button and Label templates are trimmed, and only for real QAbstractButton and QLabel
    // widgets, whose sheets cannot reach descendants.
    const bool leaf = (source == StyleSourceId::Button && qobject_cast<QAbstractButton *>(widget))
                      || (source == StyleSourceId::Label && qobject_cast<QLabel *>(widget));
    if (leaf) {
        const QString kind = widget->property("fqw").toString();
        if (!kind.isEmpty() && !text.isEmpty()) {
            // Never cleared. The templates never change, so each key always trims to the same
            // text.
            static QHash<QString, QString> pruned;
            // Names the template never mentions all prune alike and share one entry.
            const QString objectName = !widget->objectName().isEmpty()
                                               && text.contains(QLatin1Char('#') + widget->objectName())
                                           ? widget->objectName()
                                           : QString();
            // The key covers everything the trimming depends on: theme, source, kind and object
            // name.
            const QString key = themeName(resolvedTheme(theme)) + QLatin1Char('/') + styleSourceName(source)
                                + QLatin1Char('/') + kind + QLatin1Char('#') + objectName;
            auto found = pruned.constFind(key);
            if (found == pruned.constEnd())
                found = pruned.insert(key, sheetForLeafWidget(text, kind, objectName));
            text = found.value();
        }
    }
    // The widget's own sheet is appended after trimming, so its rules are never dropped, and it
    // comes after the template's rules.
    if (widget) {
        const char *property = resolvedTheme(theme) == Theme::Dark ? "fqw-dark-qss" : "fqw-light-qss";
        const QString extra = widget->property(property).toString();
        if (!extra.isEmpty()) {
            if (!text.isEmpty())
                text += QLatin1Char('\n');
            text += extra;
        }
    }
    if (text.isEmpty())
        return text;
    // Placeholders are filled last, so the widget's own sheet can use them too.
    return applyThemeVariables(text, theme);
}

QString applyThemeVariables(const QString &qss, Theme theme)
{
    const QColor accent = ThemeManager::instance()->accentColor();
    const Theme resolved = resolvedTheme(theme);
    const QStringList requestedFamilies = FluentConfig::instance()->fontFamilies();

    // Every styled widget asks for one of a few texts under the same accent, theme and fonts;
    // each is filled in once for them.
    static QHash<QString, QString> filled;
    static QString filledFor;
    // Records the accent, the resolved theme and the requested families. A change to any of them,
    // or more than 512 cached texts, empties the cache.
    const QString setting = colorName(accent) + QLatin1Char('/') + QString::number(int(resolved)) + QLatin1Char('/')
                            + requestedFamilies.join(QLatin1Char('\n'));
    if (setting != filledFor || filled.size() > 512) {
        filled.clear();
        filledFor = setting;
    }
    // Keyed on the whole sheet text, since widgets of one kind ask for identical texts.
    const auto found = filled.constFind(qss);
    if (found != filled.constEnd())
        return found.value();

    QString text = qss;
    text.replace(QStringLiteral("@accentColor"), colorName(accent));
    const struct
    {
        const char *placeholder;
        AccentShade shade;
    } shades[] = {
        {"--ThemeColorPrimary", AccentShade::Primary}, {"--ThemeColorDark1", AccentShade::Dark1},
        {"--ThemeColorDark2", AccentShade::Dark2},     {"--ThemeColorDark3", AccentShade::Dark3},
        {"--ThemeColorLight1", AccentShade::Light1},   {"--ThemeColorLight2", AccentShade::Light2},
        {"--ThemeColorLight3", AccentShade::Light3},
    };
    for (const auto &entry : shades)
        text.replace(QLatin1String(entry.placeholder), colorName(themeColorShade(accent, entry.shade, resolved)));

    QStringList quoted;
    // resolveFontFamilies never returns an empty list, so --FontFamilies always becomes at least
    // one quoted family. For example, ["Segoe UI", "Missing"] with only Segoe UI installed gives
    // "Segoe UI".
    for (const QString &family : resolveFontFamilies(requestedFamilies))
        quoted.append(QLatin1Char('"') + family + QLatin1Char('"'));
    text.replace(QStringLiteral("--FontFamilies"), quoted.join(QStringLiteral(", ")));
    filled.insert(qss, text);
    return text;
}

void repolishWidget(QWidget *widget)
{
    // A widget that was never polished takes its rules when it is first polished; polishing it
    // before that only parses its sheet once more.
    if (!widget || !widget->testAttribute(Qt::WA_WState_Polished))
        return;
    if (QStyle *style = widget->style()) {
        // Unpolishing and then polishing makes the style read the widget's rules again, and
        // update() repaints the widget with them.
        style->unpolish(widget);
        style->polish(widget);
        widget->update();
    }
}

void updateAllStyleSheets(Theme theme, bool lazy)
{
    // Hands the whole update to StyleSheetManager, including the lazy flag.
    StyleSheetManager::instance()->updateAll(theme, lazy);
}

} // namespace FluentQt
