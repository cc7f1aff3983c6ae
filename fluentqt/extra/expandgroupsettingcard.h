#pragma once

#include "fluentqt/extra/expandsettingcard.h"

#include <QList>

namespace FluentQt {

// An expandable card whose view holds free group widgets with a separator between each two.
class ExpandGroupSettingCard : public ExpandSettingCard
{
    Q_OBJECT

public:
    ExpandGroupSettingCard(const QIcon &icon, const QString &title, const QString &content = QString(),
                           QWidget *parent = nullptr);
    ExpandGroupSettingCard(FluentIcon icon, const QString &title, const QString &content = QString(),
                           QWidget *parent = nullptr);

    QList<QWidget *> groupWidgets() const { return m_groupWidgets; }

public slots:
    void addGroupWidget(QWidget *widget);
    void removeGroupWidget(QWidget *widget);

private:
    void rebuildSeparators();

    QList<QWidget *> m_groupWidgets;
};

} // namespace FluentQt
