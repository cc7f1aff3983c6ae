#pragma once

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

namespace FluentQt {

class PickerColumnButton;
class PickerPanel;

// What the time and date fields share: their row of column buttons and the panel they open.

// Takes the field's layout apart; the old buttons are hidden, unparented and deleted later.
void removeColumnLayout(QWidget *picker);
// Lays the buttons out left to right, each but the last with its right border.
void installColumnLayout(QWidget *picker, const QList<PickerColumnButton *> &columns);
// Sets a dynamic property the templates select on, on every button, and re-polishes them.
void setColumnState(const QList<PickerColumnButton *> &columns, const char *name, bool value);
// Replaces the field's previous panel by a new one under its top-level window, holding one
// column per button.
PickerPanel *createPickerPanel(QWidget *picker, QPointer<PickerPanel> &current, const QString &role,
                               const QList<PickerColumnButton *> &columns);
// Shows the panel with its middle row over the field.
void execPickerPanel(QWidget *picker, PickerPanel *panel);
// Follows the pointer over the field: "enter" and "pressed" on every column button, and the panel
// opened on a left-button release.
void trackPickerMouse(QWidget *picker, std::function<QList<PickerColumnButton *>()> columns,
                      std::function<void()> openPanel);

} // namespace FluentQt
