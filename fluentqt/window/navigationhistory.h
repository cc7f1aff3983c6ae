#pragma once

#include "fluentqt/window/stackhistory.h"

#include <QHash>
#include <QObject>

class QStackedWidget;

namespace FluentQt {

// The back history of each page stack of a window. Pages are found again as the stack's
// descendant whose object name is the route key.
class NavigationHistory : public QObject
{
    Q_OBJECT

public:
    explicit NavigationHistory(QObject *parent = nullptr);

    void push(QStackedWidget *stack, const QString &routeKey);
    void pop(QStackedWidget *stack);
    void remove(QStackedWidget *stack, const QString &routeKey);
    void setDefaultRouteKey(QStackedWidget *stack, const QString &routeKey);
    bool canGoBack(QStackedWidget *stack) const;
    QString currentRouteKey(QStackedWidget *stack) const;
    // The recorded keys of the stack, oldest first; empty without a record.
    QStringList routeKeys(QStackedWidget *stack) const;
    QString defaultRouteKey(QStackedWidget *stack) const;
    void updateEmpty();

signals:
    void emptyChanged(bool isEmpty);

private:
    void showLastPage(QStackedWidget *stack);

    QHash<QStackedWidget *, StackHistory> m_histories;
};

} // namespace FluentQt
