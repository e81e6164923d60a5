#pragma once

#include <QColor>
#include <QRect>

class QPainter;

namespace vellumo {

// Line and block characters (U+2500-U+259F) are drawn as shapes rather than taken from a
// font, so that art joins across cells at every size: strokes centred and of one thickness per
// row and column, solid blocks filling the cell exactly, shades as a mix of the two colors.
bool isDrawnAsShape(char32_t ch);

// Draws ch (for which isDrawnAsShape is true) into one cell. The painter must be untransformed
// device pixels, and `cell` the cell's device-pixel rectangle; the background is already filled.
// Stroke thickness follows the cell's width.
void drawShape(QPainter& painter, char32_t ch, const QRect& cell, const QColor& foreground,
               const QColor& background);

// The same, with stroke thickness taken from `unitWidth`, the width of one grid cell, so that a
// character spread over two cells (as East Asian code pages show line art) still joins its
// neighbours.
void drawShape(QPainter& painter, char32_t ch, const QRect& cell, const QColor& foreground,
               const QColor& background, int unitWidth);

// Whether ch (for which isDrawnAsShape is true) drawn once over a row of neighbouring cells looks
// exactly as it does drawn into each of them: the blocks as wide as their cell, and the shades.
bool tilesAcross(char32_t ch);

// Stroke thicknesses in device pixels for a grid cell `cellWidth` device pixels wide.
int lightStrokeWidth(int cellWidth);
int heavyStrokeWidth(int cellWidth);

} // namespace vellumo
