#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <initializer_list>
#include <map>

namespace vellumo::art {

// Letters of a pixel grid and the colors they stand for; '.' and ' ' are always transparent.
using Palette = std::map<char, QColor>;

// Small pictures are drawn pixel by pixel: at 16 px a hand-placed pixel beats any scaled shape.
// Each row is a string of one letter a pixel; the rows are painted over `image` at `origin`
// (transparent letters leave what is there). A row of the wrong length or a letter missing
// from the palette is a mistake in the drawing and stops the tool.
void paintGrid(QImage& image, std::initializer_list<const char*> rows, const Palette& palette,
               QPoint origin = {});

// Puts `color` on every transparent pixel beside (not diagonally) an opaque one, so that a dark
// drawing still stands out on a dark menu.
void addHalo(QImage& image, const QColor& color);

// A transparent 32-bit picture of the given size.
QImage blankImage(int width, int height);

} // namespace vellumo::art
