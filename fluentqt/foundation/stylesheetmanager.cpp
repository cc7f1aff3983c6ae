#include "fluentqt/foundation/stylesheetmanager.h"

#include <QEvent>
#include <QStyle>
#include <QWidget>

namespace FluentQt {

StyleSheetManager *StyleSheetManager::instance()
{
    static StyleSheetManager manager;
    return &manager;
}

void StyleSheetManager::registerWidget(QWidget *widget, StyleSource source)
{
    if (!widget)
        return;
    widget->setProperty("fqw-style-source", source);
    for (const QPointer<QWidget> &entry : std::as_const(m_widgets)) {
        if (entry == widget) {
            updateWidget(widget, Theme::Auto);
            return;
        }
    }
    m_widgets.append(widget);
    widget->installEventFilter(this);
    connect(widget, &QObject::destroyed, this, &StyleSheetManager::removeWidget);
    // Buttons and labels carry only the rules their object name can meet.
    connect(widget, &QObject::objectNameChanged, this, [this, widget] {
        if (composeStyleSheet(widget, styleSourceOf(widget), Theme::Auto) != widget->styleSheet())
            updateWidget(widget, Theme::Auto);
    });
    updateWidget(widget, Theme::Auto);
}

QList<QWidget *> StyleSheetManager::widgets() const
{
    QList<QWidget *> result;
    for (const QPointer<QWidget> &entry : m_widgets) {
        if (entry)
            result.append(entry.data());
    }
    return result;
}

void StyleSheetManager::removeWidget(QObject *object)
{
    // By the time destroyed() arrives the widget part is gone, so entries are matched by
    // address and the filter is dropped with the object itself.
    m_widgets.removeIf([object](const QPointer<QWidget> &entry) {
        return entry.isNull() || static_cast<QObject *>(entry.data()) == object;
    });
}

void StyleSheetManager::pruneDeleted()
{
    m_widgets.removeIf([](const QPointer<QWidget> &entry) { return entry.isNull(); });
}

void StyleSheetManager::updateWidget(QWidget *widget, Theme theme)
{
    if (!widget)
        return;
    const QString sheet = composeStyleSheet(widget, styleSourceOf(widget), theme);
    const bool polished = widget->testAttribute(Qt::WA_WState_Polished);
    const QString previous = widget->styleSheet();
    if (!sheet.isEmpty())
        widget->setStyleSheet(sheet);
    // Writing the flag sends a property change, which the filter answers with another full
    // repolish; only clear it when it is set.
    if (widget->property("fqw-dirty-qss").toBool())
        widget->setProperty("fqw-dirty-qss", false);
    if (polished) {
        // Setting a sheet on a polished widget already repolished it.
        if (sheet.isEmpty())
            repolishWidget(widget);
    } else if (!previous.isEmpty() && previous != sheet && widget->findChild<QWidget *>()) {
        // Qt keeps the parse of a replaced sheet when a child already read it and the widget
        // itself has no rules yet; styling the widget now makes its first polish parse afresh.
        // A first sheet, or one of a widget without children, needs nothing: the first polish
        // reads it.
        if (QStyle *style = widget->style()) {
            style->unpolish(widget);
            style->polish(widget);
        }
    }
}

void StyleSheetManager::updateWidget(QWidget *widget)
{
    updateWidget(widget, Theme::Auto);
}

void StyleSheetManager::updateAll(Theme theme, bool lazy)
{
    pruneDeleted();

    // Visible windows stop painting while their widgets are restyled and repaint once after.
    QList<QPointer<QWidget>> frozen;
    for (const QPointer<QWidget> &entry : std::as_const(m_widgets)) {
        if (!entry || !entry->isVisible())
            continue;
        QWidget *window = entry->window();
        if (window && window->isVisible() && window->updatesEnabled() && !frozen.contains(window)) {
            window->setUpdatesEnabled(false);
            frozen.append(window);
        }
    }

    // Restyling may create or destroy widgets; walk a snapshot.
    const QList<QPointer<QWidget>> snapshot = m_widgets;
    for (const QPointer<QWidget> &entry : snapshot) {
        if (!entry)
            continue;
        if (lazy && !entry->isVisible())
            entry->setProperty("fqw-dirty-qss", true);
        else
            updateWidget(entry, theme);
    }

    for (const QPointer<QWidget> &window : std::as_const(frozen)) {
        if (window) {
            window->setUpdatesEnabled(true);
            window->update();
        }
    }
}

void StyleSheetManager::updateAll(Theme theme)
{
    updateAll(theme, false);
}

void StyleSheetManager::updateAll()
{
    updateAll(Theme::Auto, false);
}

bool StyleSheetManager::eventFilter(QObject *watched, QEvent *event)
{
    if (watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        if (event->type() == QEvent::Paint) {
            if (widget->property("fqw-dirty-qss").toBool())
                updateWidget(widget, Theme::Auto);
        } else if (event->type() == QEvent::DynamicPropertyChange) {
            // A button's or label's sheet depends on its style name; anything else only needs new rules.
            if (static_cast<QDynamicPropertyChangeEvent *>(event)->propertyName() == "fqw")
                updateWidget(widget, Theme::Auto);
            else
                repolishWidget(widget);
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace FluentQt

#include "moc_stylesheetmanager.cpp"
