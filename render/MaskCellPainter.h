#pragma once

// Where the window finds the painter of cells in glyph masks, which is plain C++.
#include "bitmap/MaskCellPainter.h"
