#pragma once

#include <QPointer>
#include <QWidget>

class QPropertyAnimation;

namespace FluentQt {

// The slide of one page of a pop-up stack: its offset and its "pos" animation.
struct PopUpAniInfo
{
    QPointer<QWidget> widget;
    int deltaX = 0;
    int deltaY = 0;
    QPropertyAnimation *ani = nullptr;
};

} // namespace FluentQt
