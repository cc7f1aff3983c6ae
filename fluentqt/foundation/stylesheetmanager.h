#pragma once

#include "fluentqt/foundation/stylesheet.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;

namespace FluentQt {

// Keeps the styled widgets and rebuilds their sheets on theme and accent changes.
class StyleSheetManager : public QObject
{
    Q_OBJECT

public:
    static StyleSheetManager *instance();

    void registerWidget(QWidget *widget, StyleSource source);
    // The widgets registered now, in registration order.
    QList<QWidget *> widgets() const;

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void updateWidget(QWidget *widget, FluentQt::Theme theme);
    void updateWidget(QWidget *widget);
    void updateAll(FluentQt::Theme theme, bool lazy);
    void updateAll(FluentQt::Theme theme);
    void updateAll();

private:
    StyleSheetManager() = default;
    void removeWidget(QObject *object);
    void pruneDeleted();

    QList<QPointer<QWidget>> m_widgets;
};

} // namespace FluentQt
