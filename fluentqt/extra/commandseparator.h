#pragma once

#include <QWidget>

namespace FluentQt {

// The thin vertical line between groups of a command bar.
class CommandSeparator : public QWidget
{
    Q_OBJECT

public:
    explicit CommandSeparator(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace FluentQt
