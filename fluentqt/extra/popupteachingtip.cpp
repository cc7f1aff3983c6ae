/*
 * Builds a teaching tip that is a frameless Qt pop-up without a system drop shadow and with a
 * translucent background, passing all other arguments unchanged to TeachingTip.
 */
#include "fluentqt/extra/popupteachingtip.h"

namespace FluentQt {

PopupTeachingTip::PopupTeachingTip(QWidget *view, QWidget *target, int duration, TeachingTipTailPosition tailPosition,
                                   QWidget *parent, bool isDeleteOnClose)
    : TeachingTip(view, target, duration, tailPosition, parent, isDeleteOnClose)
{
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
}

} // namespace FluentQt

#include "moc_popupteachingtip.cpp"
