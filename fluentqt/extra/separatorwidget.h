#pragma once

#include <QWidget>

namespace FluentQt {

// A 1 px line between the columns of a picker panel, coloured by the panel's template.
class SeparatorWidget : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(Qt::Orientation orientation READ orientation)

public:
    explicit SeparatorWidget(Qt::Orientation orientation, QWidget *parent = nullptr);

    Qt::Orientation orientation() const { return m_orientation; }

private:
    Qt::Orientation m_orientation;
};

} // namespace FluentQt
