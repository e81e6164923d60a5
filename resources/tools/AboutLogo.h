#pragma once

#include <QImage>

namespace vellumo::art {

// The About window's logo: 100 × 105, at most 256 colors, on a magenta ground that the window
// keys out through the color of the bottom-left pixel.
QImage aboutLogo();

} // namespace vellumo::art
