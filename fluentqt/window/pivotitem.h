#pragma once

#include "fluentqt/widgets/pushbutton.h"

namespace FluentQt {

// One text tab of a pivot: a flat, checkable push button known by its route key.
class PivotItem : public PushButton
{
    Q_OBJECT
    Q_PROPERTY(QString routeKey READ routeKey WRITE setRouteKey)

public:
    explicit PivotItem(QWidget *parent = nullptr);

    QString routeKey() const { return m_routeKey; }
    void setRouteKey(const QString &routeKey) { m_routeKey = routeKey; }

private:
    QString m_routeKey;
};

} // namespace FluentQt
