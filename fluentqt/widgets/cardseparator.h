#pragma once

#include <QWidget>

namespace FluentQt {

// The 3 px high hairline between a card's header and its content.
class CardSeparator : public QWidget
{
    Q_OBJECT

public:
    explicit CardSeparator(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace FluentQt
