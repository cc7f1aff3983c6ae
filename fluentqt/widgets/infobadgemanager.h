#pragma once

#include <QObject>

namespace FluentQt {

// Placement helper a badge can be given; it has no operations of its own.
class InfoBadgeManager : public QObject
{
    Q_OBJECT

public:
    explicit InfoBadgeManager(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
};

} // namespace FluentQt
