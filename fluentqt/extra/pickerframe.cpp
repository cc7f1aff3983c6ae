/*
 * Holds the helpers both picker fields share. A field lays its column buttons out in a row, a
 * tracker object watches the field's mouse events to set the buttons' hover and press states and
 * to open the panel, and the panel is built afresh each time with one list per button and shown
 * centered over the field.
 */
#include "fluentqt/extra/pickerframe.h"

#include "fluentqt/extra/pickercolumnbutton.h"
#include "fluentqt/extra/pickerpanel.h"
#include "fluentqt/foundation/stylesheet.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace FluentQt {

namespace {

// Lives as a child of the field, so it is deleted with it; the column list is asked for anew at
// each event.
class PickerMouseTracker : public QObject
{
public:
    PickerMouseTracker(QWidget *picker, std::function<QList<PickerColumnButton *>()> columns,
                       std::function<void()> openPanel)
        : QObject(picker)
        , m_columns(std::move(columns))
        , m_openPanel(std::move(openPanel))
    {
        picker->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != parent())
            return false;
        switch (event->type()) {
        case QEvent::Enter:
        case QEvent::Leave:
            setColumnState(m_columns(), "enter", event->type() == QEvent::Enter);
            break;
        case QEvent::MouseButtonPress:
            setColumnState(m_columns(), "pressed", true);
            break;
        case QEvent::MouseButtonRelease:
            setColumnState(m_columns(), "pressed", false);
            // Any release clears the pressed state, but only the left button opens the panel.
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                m_openPanel();
            break;
        default:
            break;
        }
        // Events are only observed, never consumed, so the field still gets them.
        return false;
    }

private:
    std::function<QList<PickerColumnButton *>()> m_columns;
    std::function<void()> m_openPanel;
};

} // namespace

void removeColumnLayout(QWidget *picker)
{
    QLayout *layout = picker->layout();
    if (!layout)
        return;
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
    // The layout is deleted too, since a widget holds only one layout and installColumnLayout
    // makes a new one.
    delete layout;
}

void installColumnLayout(QWidget *picker, const QList<PickerColumnButton *> &columns)
{
    auto *layout = new QHBoxLayout(picker);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // SetFixedSize makes the field exactly as wide as its buttons.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    for (qsizetype i = 0; i < columns.size(); ++i) {
        PickerColumnButton *button = columns.at(i);
        button->setProperty("hasBorder", i + 1 < columns.size());
        repolishWidget(button);
        layout->addWidget(button, 0, Qt::AlignLeft);
    }
}

void setColumnState(const QList<PickerColumnButton *> &columns, const char *name, bool value)
{
    for (PickerColumnButton *button : columns) {
        button->setProperty(name, value);
        repolishWidget(button);
    }
}

PickerPanel *createPickerPanel(QWidget *picker, QPointer<PickerPanel> &current, const QString &role,
                               const QList<PickerColumnButton *> &columns)
{
    // The earlier panel is scheduled for deletion and the pointer then tracks the new one.
    if (current)
        current->deleteLater();
    auto *panel = new PickerPanel(picker->window());
    current = panel;
    panel->setPanelRole(role);
    panel->setViewRole(role);
    for (PickerColumnButton *button : columns)
        panel->addColumn(button->itemTexts(), button->width(), button->alignment());
    return panel;
}

void execPickerPanel(QWidget *picker, PickerPanel *panel)
{
    panel->adjustSize();
    // Centers the panel's view on the field: a 300-pixel view over a 240-pixel field gives x =
    // -30; -148 is four 37-pixel rows up.
    const int x = -((panel->viewLayout()->sizeHint().width() - picker->width()) / 2);
    panel->exec(picker->mapToGlobal(QPoint(x, -148)), true);
}

void trackPickerMouse(QWidget *picker, std::function<QList<PickerColumnButton *>()> columns,
                      std::function<void()> openPanel)
{
    new PickerMouseTracker(picker, std::move(columns), std::move(openPanel));
}

} // namespace FluentQt
