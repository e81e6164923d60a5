#pragma once

#include <QPoint>

class QWheelEvent;

namespace vellumo {

// A wheel turn as the user made it: angle in wheel units (120 a notch), pixels as a touchpad
// reports them, x sideways and y vertical, positive away from the user.
struct WheelTurn {
    QPoint angle;
    QPoint pixels;
};

// Qt on X11 hands a turn of the ordinary wheel made with Alt held over as a sideways one, its
// delta moved from y to x. The keys held do not change what the wheel does here, so that turn is
// given back as the vertical one it was. A platform that leaves the turn vertical keeps it so.
WheelTurn wheelTurnAsMade(const QWheelEvent& event);

} // namespace vellumo
