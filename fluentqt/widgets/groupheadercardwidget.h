#pragma once

#include "fluentqt/widgets/headercardwidget.h"

#include <QList>

class QVBoxLayout;

namespace FluentQt {

class CardGroupWidget;

// A header card whose view holds a stack of group rows.
class GroupHeaderCardWidget : public HeaderCardWidget
{
    Q_OBJECT

public:
    explicit GroupHeaderCardWidget(QWidget *parent = nullptr);

    QList<CardGroupWidget *> groups() const { return m_groups; }
    QVBoxLayout *groupLayout() const { return m_groupLayout; }

private:
    QList<CardGroupWidget *> m_groups;
    QVBoxLayout *m_groupLayout = nullptr;
};

} // namespace FluentQt
