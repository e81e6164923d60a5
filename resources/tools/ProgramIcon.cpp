/*
 * Draws the program icon in two ways. One is a 48-unit vector drawing on an ArtCanvas, built from
 * filled Qt paths; the other is hand-placed pixel grids for 16 and 32 px. programIcon picks the
 * grid for those two sizes and scales the drawing for every other size. The drawing is laid down
 * in order: sheet, frame, letter, then the two rolls, which overlap the ends of the sheet.
 */
#include "ProgramIcon.h"

#include "PixelGrid.h"

#include <QPainter>

namespace vellumo::art {

namespace {

const QColor kNavy(0x00, 0x00, 0x80);
const QColor kAqua(0x00, 0xFF, 0xFF);
const QColor kShade(0x00, 0x8C, 0xB0);
const QColor kInk(0x00, 0x00, 0x3C);
const QColor kRollLight(0x4A, 0x60, 0xE8);
const QColor kRollDark(0x0A, 0x12, 0x78);

QPainterPath rect(qreal x, qreal y, qreal w, qreal h) {
    QPainterPath p;
    p.addRect(x, y, w, h);
    return p;
}

QPainterPath roundRect(qreal x, qreal y, qreal w, qreal h, qreal r) {
    QPainterPath p;
    p.addRoundedRect(x, y, w, h, r, r);
    return p;
}

QPainterPath ellipse(qreal x, qreal y, qreal w, qreal h) {
    QPainterPath p;
    p.addEllipse(x, y, w, h);
    return p;
}

// A ring `thickness` wide just inside the rectangle: one line of a box-drawing frame.
QPainterPath ring(qreal x, qreal y, qreal w, qreal h, qreal thickness) {
    // With QPainterPath's default odd-even fill, the inner rectangle becomes a hole. For example,
    // ring(10, 12, 28, 24, 1) leaves a band one unit wide, running from 10 to 38 across and from
    // 12 to 36 down.
    QPainterPath p;
    p.addRect(x, y, w, h);
    p.addRect(x + thickness, y + thickness, w - 2 * thickness, h - 2 * thickness);
    return p;
}

// Each roll is 42 × 8 units starting at x = 3, so it reaches past the sheet's 7 to 41 on both
// sides. The second rounded rectangle sits one unit inside the first, leaving a dark rim.
void roll(ArtCanvas& c, qreal y) {
    c.fill(roundRect(3, y, 42, 8, 4), kInk);
    c.fill(roundRect(4, y + 1, 40, 6, 3), kRollLight, kRollDark);
    c.fill(rect(8, y + 2, 32, 1), QColor(0x9C, 0xAE, 0xFF));
    // The curled ends of the paper.
    c.fill(ellipse(4, y + 1, 5, 6), kRollDark);
    c.fill(ellipse(5.5, y + 3, 2, 2), kAqua);
    c.fill(ellipse(39, y + 1, 5, 6), kRollDark);
    c.fill(ellipse(40.5, y + 3, 2, 2), kAqua);
}

} // namespace

ArtCanvas programIconDrawing() {
    ArtCanvas c(QSizeF(48, 48));
    // The sheet between the two rolls, with a dark edge.
    c.fill(rect(7, 6, 34, 36), kInk);
    c.fill(rect(8, 6, 32, 36), kNavy);
    // A double-lined frame, as ╔═╗ would draw it.
    c.fill(ring(10, 12, 28, 24, 1), kAqua);
    // The inner ring starts one unit inside the outer ring's hole, which leaves a navy line
    // between the two aqua lines.
    c.fill(ring(12, 14, 24, 20, 1), kAqua);
    // A block-letter V, one 2 × 2 cell per half-block character.
    static const char* const kV[] = {"XX......XX", "XX......XX", ".XX....XX.", ".XX....XX.",
                                     "..XX..XX..", "..XX..XX..", "...XXXX...", "....XX...."};
    QPainterPath v;
    // The winding fill rule makes every cell count as inside, so simplified() merges them into one
    // shape.
    v.setFillRule(Qt::WindingFill);
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 10; ++col) {
            if (kV[row][col] == 'X') {
                // Cell (row, col) lands at (14 + 2 col, 16 + 2 row). The letter therefore spans x
                // 14 to 34 and y 16 to 32, one unit inside the inner frame's hole.
                v.addRect(14 + 2 * col, 16 + 2 * row, 2, 2);
            }
        }
    }
    // One outline rather than forty squares: no seams where the cells meet.
    c.fill(v.simplified(), kAqua);
    // The rolls at y = 2 and y = 38 cover 2 to 10 and 38 to 46, overlapping the sheet's 6 to 42 by
    // four units at each end.
    roll(c, 2);
    roll(c, 38);
    return c;
}

namespace {

// Both pixel grids share this palette. 'o' and 'e' map to the same dark color.
const Palette kGridPalette = {
    {'o', kInk},       {'e', kInk},
    {'n', kNavy},      {'A', kAqua},
    {'t', kShade},     {'h', QColor(0x9C, 0xAE, 0xFF)},
    {'L', kRollLight}, {'M', QColor(0x2A, 0x3C, 0xB8)},
    {'D', kRollDark},
};

QImage icon16() {
    QImage image = blankImage(16, 16);
    paintGrid(image,
              {
                  ".oooooooooooooo.",
                  "oAhhhhhhhhhhhhAo",
                  "oDMMMMMMMMMMMMDo",
                  ".oooooooooooooo.",
                  ".ennnnnnnnnnnne.",
                  ".enAAnnnnnnAAne.",
                  ".ennAAnnnnAAnne.",
                  ".ennnAAnnAAnnne.",
                  ".ennnnAAAAnnnne.",
                  ".ennnnnAAnnnnne.",
                  ".ennnnnnnnnnnne.",
                  ".ennnnnnnnnnnne.",
                  ".oooooooooooooo.",
                  "oAhhhhhhhhhhhhAo",
                  "oDMMMMMMMMMMMMDo",
                  ".oooooooooooooo.",
              },
              kGridPalette);
    return image;
}

QImage icon32() {
    QImage image = blankImage(32, 32);
    const char* const roll[] = {
        "...oooooooooooooooooooooooooo...", "..oDDDLLLLLLLLLLLLLLLLLLLLDDDo..",
        "..oDADhhhhhhhhhhhhhhhhhhhhDADo..", "..oDADMMMMMMMMMMMMMMMMMMMMDADo..",
        "..oDDDDDDDDDDDDDDDDDDDDDDDDDDo..", "...oooooooooooooooooooooooooo...",
    };
    // paintGrid takes an initializer list, so each stored roll row is passed as a one-row grid.
    // The rows land at y 1 to 6 and 25 to 30, leaving rows 0 and 31 clear.
    for (int i = 0; i < 6; ++i) {
        paintGrid(image, {roll[i]}, kGridPalette, {0, 1 + i});
        paintGrid(image, {roll[i]}, kGridPalette, {0, 25 + i});
    }
    // The 24 × 18 sheet at (4, 7) covers columns 4 to 27 and rows 7 to 24, fitting exactly between
    // the two rolls.
    paintGrid(image,
              {
                  "ennnnnnnnnnnnnnnnnnnnnne",
                  "ennAAAAAAAAAAAAAAAAAAnne",
                  "ennAnnnnnnnnnnnnnnnnAnne",
                  "ennAnAAAAAAAAAAAAAAnAnne",
                  "ennAnAnnnnnnnnnnnnAnAnne",
                  "ennAnAnAAnnnnnnAAnAnAnne",
                  "ennAnAnAAnnnnnnAAnAnAnne",
                  "ennAnAnnAAnnnnAAnnAnAnne",
                  "ennAnAnnAAnnnnAAnnAnAnne",
                  "ennAnAnnnAAnnAAnnnAnAnne",
                  "ennAnAnnnAAnnAAnnnAnAnne",
                  "ennAnAnnnnAAAAnnnnAnAnne",
                  "ennAnAnnnnnAAnnnnnAnAnne",
                  "ennAnAnnnnnnnnnnnnAnAnne",
                  "ennAnAAAAAAAAAAAAAAnAnne",
                  "ennAnnnnnnnnnnnnnnnnAnne",
                  "ennAAAAAAAAAAAAAAAAAAnne",
                  "ennnnnnnnnnnnnnnnnnnnnne",
              },
              kGridPalette, {4, 7});
    return image;
}

} // namespace

QImage programIcon(int size) {
    if (size == 16) {
        return icon16();
    }
    if (size == 32) {
        return icon32();
    }
    QImage image = blankImage(size, size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const ArtCanvas drawing = programIconDrawing();
    // The scale is pixels per drawing unit: size divided by the view-box width. For a 96 px icon
    // and a 48-unit box, that is 2.
    drawing.paint(painter, size / drawing.viewBox().width());
    return image;
}

} // namespace vellumo::art
