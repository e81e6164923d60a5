#pragma once

#include "core/window/ScreenSnap.h"

#include <QRect>

namespace vellumo {

ScreenRect toScreenRect(const QRect& rect);

// The work area (the screen less panels and docks) of the monitor a window with these outer
// bounds stands on: the one it overlaps most, else the nearest. Empty when there is no screen.
ScreenRect workAreaFor(const QRect& frame);

} // namespace vellumo
