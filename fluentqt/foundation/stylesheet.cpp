#include "fluentqt/foundation/stylesheet.h"

#include "fluentqt/foundation/fluentconfig.h"
#include "fluentqt/foundation/fontfamilies.h"
#include "fluentqt/foundation/stylesheetmanager.h"
#include "fluentqt/foundation/themecolor.h"
#include "fluentqt/foundation/thememanager.h"

#include <QFile>
#include <QHash>
#include <QStyle>
#include <QWidget>

namespace FluentQt {

namespace {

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
static_assert(kSourceCount == 41);

const QHash<QString, StyleSource> &styleNameTable()
{
    static const QHash<QString, StyleSource> table = [] {
        using namespace StyleSourceId;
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
            for (const char *name : entry.names)
                hash.insert(QString::fromLatin1(name), entry.source);
        }
        return hash;
    }();
    return table;
}

QString colorName(const QColor &color)
{
    return color.name(QColor::HexRgb);
}

} // namespace

void setStyleName(QWidget *widget, const QString &styleName)
{
    if (!widget)
        return;
    widget->setProperty("fqw", styleName);
    StyleSheetManager::instance()->registerWidget(widget, styleSourceForName(styleName));
}

void setStyleSource(QWidget *widget, StyleSource source, Theme theme)
{
    Q_UNUSED(theme)
    if (widget)
        StyleSheetManager::instance()->registerWidget(widget, source);
}

void setCustomStyleSheet(QWidget *widget, const QString &lightQss, const QString &darkQss)
{
    if (!widget)
        return;
    StyleSheetManager *manager = StyleSheetManager::instance();
    manager->registerWidget(widget, styleSourceOf(widget));
    widget->setProperty("fqw-light-qss", lightQss);
    widget->setProperty("fqw-dark-qss", darkQss);
    manager->updateWidget(widget, Theme::Auto);
}

StyleSource styleSourceOf(QWidget *widget)
{
    if (!widget)
        return StyleSourceId::Global;
    const QVariant value = widget->property("fqw-style-source");
    return value.isValid() ? value.toInt() : StyleSourceId::Global;
}

StyleSource styleSourceForName(const QString &styleName)
{
    return styleNameTable().value(styleName, StyleSourceId::Global);
}

QString styleSourceName(StyleSource source)
{
    if (source < 0 || source >= kSourceCount)
        return QStringLiteral("global");
    return QString::fromLatin1(kSourceStems[source]);
}

QString loadStyleSheet(StyleSource source, Theme theme)
{
    // Every styled widget asks for its sheet; the built-in resources never change, so each
    // one is read and decoded once.
    static QHash<QString, QString> loaded;
    const QString path = QStringLiteral(":/fluentqt/qss/%1/%2.qss").arg(themeName(resolvedTheme(theme)), styleSourceName(source));
    const auto found = loaded.constFind(path);
    if (found != loaded.constEnd())
        return found.value();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    const QString text = QString::fromUtf8(file.readAll());
    loaded.insert(path, text);
    return text;
}

QString composeStyleSheet(QWidget *widget, StyleSource source, Theme theme)
{
    QString text = loadStyleSheet(source, theme);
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
    return applyThemeVariables(text, theme);
}

QString applyThemeVariables(const QString &qss, Theme theme)
{
    const QColor accent = ThemeManager::instance()->accentColor();
    const Theme resolved = resolvedTheme(theme);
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
    for (const QString &family : resolveFontFamilies(FluentConfig::instance()->fontFamilies()))
        quoted.append(QLatin1Char('"') + family + QLatin1Char('"'));
    text.replace(QStringLiteral("--FontFamilies"), quoted.join(QStringLiteral(", ")));
    return text;
}

void repolishWidget(QWidget *widget)
{
    if (!widget)
        return;
    if (QStyle *style = widget->style()) {
        style->unpolish(widget);
        style->polish(widget);
        widget->update();
    }
}

void updateAllStyleSheets(Theme theme, bool lazy)
{
    StyleSheetManager::instance()->updateAll(theme, lazy);
}

} // namespace FluentQt
