#pragma once

#include "core/charsets/LineDecoder.h"
#include "core/view/TextSelection.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <cstddef>
#include <functional>
#include <memory>

class QPainter;

namespace vellumo {

class GlyphCache;

// How the art looks: the font (face and size; its charset is the decoder's business) and the
// two colors.
struct ArtStyle {
    QFont font;
    QColor foreground;
    QColor background;
};

// The cell grid in device pixels: every cell edge falls on a whole device pixel so that block
// and line characters in neighbouring cells touch without seams.
struct CellGrid {
    int cellWidth = 1;  // device pixels
    int cellHeight = 1; // device pixels
    int ascent = 1;     // device pixels from the cell's top to the baseline
    qreal devicePixelRatio = 1.0;

    // The same sizes in the widget's logical pixels (may be fractional when the ratio is not 1).
    qreal logicalCellWidth() const { return cellWidth / devicePixelRatio; }
    qreal logicalCellHeight() const { return cellHeight / devicePixelRatio; }
};

// The cells a rectangle of logical pixels touches, counted from the grid's origin: rows
// [rowBegin, rowEnd) and columns [columnBegin, columnEnd), none before the origin.
struct TouchedCells {
    std::size_t rowBegin = 0;
    std::size_t rowEnd = 0;
    std::size_t columnBegin = 0;
    std::size_t columnEnd = 0;
};
TouchedCells cellsTouching(const CellGrid& grid, const QRect& exposed);

// Saves the painter's state, then has it draw in the grid's device pixels with the origin on a
// whole device pixel, so that every cell edge is a whole pixel and neighbouring backgrounds and
// blocks meet without a seam. The caller restores the state.
void drawInDevicePixels(QPainter& painter, const CellGrid& grid);

// Hands out decoded lines by index: a whole line, or the stretch of it that covers the columns
// drawn (and the marks on the last of them). The caller decides how they are cached.
using LineSource = std::function<const DecodedLine&(std::size_t line)>;

// Draws text art on a fixed cell grid. One painter serves the text view and picture export, so
// both look the same. Characters are placed by their column (never by summed advances); line
// and block characters are drawn as shapes; other characters come from the font, falling back
// per character to a font that has them, clipped to their cells. At most kMostMarksPerCell
// zero-width marks are drawn on one cell.
class ArtPainter {
public:
    ArtPainter(ArtStyle style, qreal devicePixelRatio);

    const ArtStyle& style() const { return style_; }
    const CellGrid& grid() const { return grid_; }
    // The glyphs of the style's font at the grid's size, for drawing cells of other colors on
    // the same grid. Shared by copies, like the rest of the painter.
    GlyphCache& glyphs() const;

    // Paints the lines [firstLine, lineCount) scrolled so that cell (firstLine, firstColumn) is
    // at the painter's logical origin. Only the cells that touch `exposed` (logical pixels) are
    // drawn; the background fills the rest of `exposed`. Selected characters are drawn inverted.
    // The painter's transform may translate but not scale: the grid is laid in device pixels,
    // from the translation rounded to a whole device pixel. The painter's state is kept.
    void paint(QPainter& painter, const QRect& exposed, const LineSource& lines,
               std::size_t lineCount, std::size_t firstLine, std::size_t firstColumn,
               const TextSelection& selection = {}) const;

    // The same drawing as a picture of `rows` x `columns` cells starting at cell
    // (firstLine, firstColumn): exactly columns * cellWidth by rows * cellHeight device pixels,
    // with the grid's device pixel ratio. A null image when no picture of that size can be made.
    QImage renderImage(const LineSource& lines, std::size_t lineCount, std::size_t firstLine,
                       int rows, int columns, std::size_t firstColumn = 0,
                       const TextSelection& selection = {}) const;

    // The same drawing into `image` (Format_RGB32), as many cells as it holds starting at cell
    // (firstLine, firstColumn). The image keeps its memory and its paint engine from one call to
    // the next, which is what a picture drawn in bands wants.
    void renderInto(QImage& image, const LineSource& lines, std::size_t lineCount,
                    std::size_t firstLine, std::size_t firstColumn = 0,
                    const TextSelection& selection = {}) const;

private:
    struct Resources;

    ArtStyle style_;
    CellGrid grid_;
    // Font and glyph lookups made once and shared by copies (painting is single-threaded).
    std::shared_ptr<Resources> resources_;
};

} // namespace vellumo
