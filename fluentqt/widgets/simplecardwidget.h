#pragma once

#include "fluentqt/widgets/cardwidget.h"

class QVBoxLayout;

namespace FluentQt {

// The plain panel: a vertical layout inside a card that ignores hover, press and selection.
class SimpleCardWidget : public CardWidget
{
    Q_OBJECT

public:
    explicit SimpleCardWidget(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace FluentQt
