#pragma once

#include "fluentqt/foundation/theme.h"

#include <QString>

class QWidget;

namespace FluentQt {

// Number of a qss template (0 to 40); the style-name table maps each style name to one.
using StyleSource = int;

namespace StyleSourceId {
enum : StyleSource {
    Global = 0,
    Button,
    RadioButton,
    Label,
    LineEdit,
    CardWidget,
    Menu,
    ComboBox,
    CheckBox,
    Slider,
    SpinBox,
    SwitchButton,
    ScrollBar,
    TabView,
    PipsPager,
    ListView,
    TableView,
    TreeView,
    InfoBar,
    InfoBadge,
    ToolTip,
    StateToolTip,
    Flyout,
    TeachingTip,
    SettingCard,
    SettingCardGroup,
    ColorDialog,
    Dialog,
    MessageDialog,
    FolderListDialog,
    NavigationInterface,
    FluentWindow,
    Pivot,
    ProgressBar,
    IconWidget,
    CalendarPicker,
    DatePicker,
    TimePicker,
    FlipView,
    MediaPlayer,
    ExpandSettingCard,
};
} // namespace StyleSourceId

// Sets the style name ("fqw") and registers the widget for the template the name selects.
void setStyleName(QWidget *widget, const QString &styleName);
// Registers the widget for a template without touching its style name.
void setStyleSource(QWidget *widget, StyleSource source, Theme theme = Theme::Auto);
// Extra rules appended to the template for the light and the dark theme.
void setCustomStyleSheet(QWidget *widget, const QString &lightQss, const QString &darkQss);

StyleSource styleSourceOf(QWidget *widget);
StyleSource styleSourceForName(const QString &styleName);
QString styleSourceName(StyleSource source);

QString loadStyleSheet(StyleSource source, Theme theme);
QString composeStyleSheet(QWidget *widget, StyleSource source, Theme theme);
QString applyThemeVariables(const QString &qss, Theme theme);

// Unpolish and polish with the widget's style, then repaint; after a dynamic property changed.
void repolishWidget(QWidget *widget);
void updateAllStyleSheets(Theme theme, bool lazy);

} // namespace FluentQt
