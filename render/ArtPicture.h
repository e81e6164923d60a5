#pragma once

#include "bitmap/PictureLimits.h"
#include "core/charsets/LineDecoder.h"
#include "core/document/Document.h"
#include "png/PngRowEncoder.h"
#include "render/ArtPainter.h"

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>

namespace vellumo {

// The most rows and columns of cells a picture on this grid can have within the limits; none
// when not even one cell fits them.
struct CellLimits {
    std::size_t rows = 0;
    std::size_t columns = 0;
};
CellLimits cellLimits(const CellGrid& grid, const PictureLimits& limits);

// The cells of a text that a picture shows: rows from the first line, columns from the left.
struct PictureLayout {
    std::size_t rows = 1;
    std::size_t columns = 1;
    // Why lines were left out at the bottom, if they were.
    enum class Stop { None, Height, Size };
    Stop stop = Stop::None;
    // Some line in the picture reaches past its last column.
    bool columnsLeftOut = false;
};

// As many of the document's lines as fit the limits, as wide as the longest of them (in cells,
// by `decoder`); at least one cell, so that an empty text still makes a picture. No rows and no
// columns when not even one cell fits the limits.
PictureLayout fitPicture(const Document& document, const LineDecoder& decoder, const CellGrid& grid,
                         const PictureLimits& limits);

// The picture of the layout's cells as a PNG file, drawn by `painter` as the view draws them:
// colors from a palette when there are no more than 256 (art in two colors always has that
// few), else red, green and blue for each pixel. Empty when there was not the memory for it, or
// the layout has no cells.
PngRowEncoder::File drawPicture(const ArtPainter& painter, const Document& document,
                                const LineDecoder& decoder, const PictureLayout& layout);

// Paints the rows of cells from `firstRow` on into `band` (Format_RGB32, a band's rows tall),
// its top row at the band's top; rows below the picture's last may be left as they are.
using CellRowsPainter = std::function<void(QImage& band, std::size_t firstRow)>;

// A picture of `rows` rows of cells `cellHeight` pixels tall, `width` pixels wide, as a PNG file
// made as encodeBands() makes it: `draw` paints a band of rows at a time into one image of a
// band's size, so that memory follows the rows the picture has, never more than a band of them,
// and a picture may be taller than QPainter can draw on. Empty when there was not the memory,
// there are no rows or the picture would be taller than 2^31 - 1 pixels.
PngRowEncoder::File drawCellRows(int width, int cellHeight, std::size_t rows,
                                 const CellRowsPainter& draw);

// Draws the i-th band of rows of a picture, top to bottom, into `pixels` (Format_RGB32, kept from
// one band to the next) and returns how many of its rows belong to the picture; 0 when it
// cannot be drawn.
using PictureBand = std::function<int(int band, QImage& pixels)>;

// A picture made of `bands` bands (see PictureBand) as a PNG file, in the fewest bytes a pixel
// its colors allow. Empty when a band could not be drawn or there was not the memory.
PngRowEncoder::File encodeBands(int width, int height, int bands, const PictureBand& band);

// An image as a PNG file, as encodeBands() makes it.
PngRowEncoder::File encodePicture(const QImage& image);

} // namespace vellumo
