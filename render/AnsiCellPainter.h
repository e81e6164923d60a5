#pragma once

#include "core/ansi/AnsiColor.h"
#include "core/ansi/AnsiScreen.h"
#include "core/view/TextSelection.h"
#include "render/ArtPainter.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRect>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class QPainter;

namespace vellumo {

// An ANSI color as the screen shows it.
QColor shownColor(AnsiColor color);

// What a selected cell shows in place of `color`: its complement. It differs from the color in
// every channel, so a selection shows on any art, even on cells whose character has the color
// of their background.
QColor selectedColor(QColor color);

// Draws the rows of an ANSI screen in a view, on an ArtPainter's grid and with its glyphs:
// every cell's background in its own color, its character in its foreground color, line and
// block characters through the same shapes as text so that color art has no seams. The
// painter's own colors are not used; what lies outside the art is black, as the VGA screen
// around it was. Selected cells are drawn in their colors' complements.
//
// Keeps the glyphs of a paint gathered by face and color between paints, so that a warm paint
// allocates nothing and draws every color's glyphs in one call.
class AnsiCellPainter {
public:
    // Paints the rows [firstRow, screen.height()) scrolled so that cell (firstRow, firstColumn)
    // is at the painter's logical origin; `rows` gives a row's bytes decoded, at least the
    // stretch covering the columns drawn. Only the cells that touch `exposed` (logical pixels)
    // are drawn, and black fills the rest of it. The painter's transform may translate but not
    // scale; its state is kept.
    void paint(QPainter& painter, const ArtPainter& art, const QRect& exposed,
               const AnsiScreen& screen, const LineSource& rows, std::size_t firstRow,
               std::size_t firstColumn, const TextSelection& selection = {});

private:
    struct GlyphBatch {
        std::size_t font = 0;
        QRgb color = 0;
        QList<quint32> indexes;
        QList<QPointF> positions;
    };
    // A glyph whose ink leaves its cells, drawn on its own with a clip.
    struct ClippedGlyph {
        std::size_t font;
        QRgb color;
        quint32 index;
        QPointF position;
        QRect cells;
    };

    GlyphBatch& batch(std::size_t font, QRgb color);

    std::vector<GlyphBatch> batches_;
    std::unordered_map<std::uint64_t, std::size_t> batchOf_;
    std::vector<ClippedGlyph> clipped_;
};

} // namespace vellumo
