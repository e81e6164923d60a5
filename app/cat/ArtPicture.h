#pragma once

#include "document/Document.h"
#include "document/LineDecoder.h"
#include "render/ArtPainter.h"

#include <QImage>
#include <cstddef>
#include <cstdint>

namespace vellumo {

// The largest picture made, in device pixels: each side at most 32767 (as far as many
// programs that show pictures go), and 2^27 pixels in all (512 MiB while it is drawn).
struct PictureLimits {
    int maxWidth = 32767;
    int maxHeight = 32767;
    std::int64_t maxPixels = std::int64_t{1} << 27;
};

// The most rows and columns of cells a picture on this grid can have within the limits.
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
    // Some line reaches past the last column.
    bool columnsLeftOut = false;
};

// As many of the document's lines as fit the limits, as wide as the longest of them (in cells,
// by `decoder`); at least one cell, so that an empty text still makes a picture.
PictureLayout fitPicture(const Document& document, const LineDecoder& decoder, const CellGrid& grid,
                         const PictureLimits& limits);

// The picture of the layout's cells, drawn by `painter` as the view draws them: Format_Indexed8
// when it has no more than 256 colours (art in two colours always has), else Format_RGB32, with
// the grid's device pixel ratio. A null image when the memory for it cannot be had.
QImage drawPicture(const ArtPainter& painter, const Document& document, const LineDecoder& decoder,
                   const PictureLayout& layout);

// A colour as the settings file keeps it (0x00BBGGRR).
QColor colorOfRef(std::uint32_t ref);

} // namespace vellumo
