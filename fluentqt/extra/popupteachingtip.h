#pragma once

#include "fluentqt/extra/teachingtip.h"

namespace FluentQt {

// A teaching tip that is a Qt pop-up: a press anywhere outside it closes it.
class PopupTeachingTip : public TeachingTip
{
    Q_OBJECT

public:
    PopupTeachingTip(QWidget *view, QWidget *target, int duration = 1000,
                     TeachingTipTailPosition tailPosition = TeachingTipTailPosition::Bottom, QWidget *parent = nullptr,
                     bool isDeleteOnClose = true);
};

} // namespace FluentQt
