#include "gui/WheelTurn.h"

#include <QWheelEvent>

namespace vellumo {

WheelTurn wheelTurnAsMade(const QWheelEvent& event) {
    WheelTurn turn{event.angleDelta(), event.pixelDelta()};
    const bool altSwapped =
        (event.modifiers() & Qt::AltModifier) && turn.angle.y() == 0 && turn.pixels.y() == 0;
    if (altSwapped) {
        turn.angle = turn.angle.transposed();
        turn.pixels = turn.pixels.transposed();
    }
    return turn;
}

} // namespace vellumo
