#pragma once

#include "ArtCanvas.h"

#include <QImage>

namespace vellumo::art {

// The program icon: a scroll of DOS art, aqua on navy, in a double-lined frame.
// The drawing is laid out on a 48-unit grid so that the 48 px icon lands on whole pixels.
ArtCanvas programIconDrawing();

// The icon at one pixel size. 16 and 32 are drawn pixel by pixel; larger sizes come from the
// drawing.
QImage programIcon(int size);

} // namespace vellumo::art
