#pragma once

#include "fluentqt/widgets/outlinedpushbutton.h"

namespace FluentQt {

// A small rounded label-like button tinted in its status colour.
class Tag : public OutlinedPushButton
{
    Q_OBJECT

public:
    explicit Tag(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace FluentQt
