#pragma once

#include <QWidget>

namespace FluentQt {

// The line between two groups inside an expandable setting card.
class GroupSeparator : public QWidget
{
    Q_OBJECT

public:
    explicit GroupSeparator(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace FluentQt
