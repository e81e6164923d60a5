/*
 * Builds the six small menu pictures in code. Each picture starts as a 16 × 16 transparent image
 * from blankImage and gets one or more letter grids painted over it by paintGrid. A later grid is
 * laid over an earlier one at an origin, and its '.' letters keep what lies beneath, so an overlay
 * only spells out the pixels it changes. The font-color picture also gets a faint halo from
 * addHalo. The about picture starts with two antialiased discs drawn by QPainter before its grid.
 * menuIcons pairs each picture with its file name in a fixed order.
 */
#include "MenuIcons.h"

#include "PixelGrid.h"

#include <QPainter>

namespace vellumo::art {

namespace {

QImage openIcon() {
    QImage image = blankImage(16, 16);
    // The grid is 16 rows of 16 letters, so it fills the picture from (0, 0). Each letter used
    // must have an entry in the palette, and each row must have the first row's length, or
    // paintGrid stops the tool.
    paintGrid(image,
              {
                  "................",
                  "................",
                  ".oooo...........",
                  "oYYYYo..........",
                  "oYYYYYooooooooo.",
                  "oYYYYYYYYYYYYYo.",
                  "oYYooooooooooooo",
                  "oYYohhhhhhhhhhho",
                  "oYoFFFFFFFFFFFo.",
                  "oYoFFFFFFFFFFFo.",
                  "ooFFFFFFFFFFFo..",
                  "ooFFFFFFFFFFFo..",
                  "oFFFFFFFFFFFo...",
                  "ooooooooooooo...",
                  "................",
                  "................",
              },
              {{'o', QColor(0x9A, 0x6A, 0x0C)},
               {'Y', QColor(0xE8, 0xA8, 0x2A)},
               {'F', QColor(0xFF, 0xD3, 0x5C)},
               {'h', QColor(0xFF, 0xEB, 0xA8)}});
    return image;
}

// The picture has two layers. The page grid fills the whole picture. The 10 × 10 overlay at (6, 6)
// then covers columns and rows 6 to 15, ending exactly on the last pixel. Moving it one step right
// or down would put a pixel outside the picture and stop the tool.
QImage registerIcon() {
    QImage image = blankImage(16, 16);
    paintGrid(image,
              {
                  "..kkkkkkk.......",
                  "..kwwwwwfk......",
                  "..kwwwwwffk.....",
                  "..kwwwwwkkkk....",
                  "..kwllllllwk....",
                  "..kwwwwwwwwk....",
                  "..kwllllwwwk....",
                  "..kwwwwwwwwk....",
                  "..kwllllwwwk....",
                  "..kwwwwwwwwk....",
                  "..kwllllwwwk....",
                  "..kwwwwwwwwk....",
                  "..kwlllwwwwk....",
                  "..kwwwwwwwwk....",
                  "..kkkkkkkkkk....",
                  "................",
              },
              {{'k', QColor(0x5F, 0x6E, 0x84)},
               {'w', QColor(0xFF, 0xFF, 0xFF)},
               {'f', QColor(0xD5, 0xDC, 0xE6)},
               {'l', QColor(0x9A, 0xA7, 0xB8)}});
    // The gear sits over the page's corner, ringed in white so the two stay apart.
    paintGrid(image,
              {
                  "...wwww...",
                  ".wwwGGwww.",
                  "wwGwGGwGww",
                  "wwGGGGGGww",
                  "wGGGwwGGGw",
                  "wGGGwwGGGw",
                  "wwGGGGGGww",
                  "wwGwGGwGww",
                  ".wwwGGwww.",
                  "...wwww...",
              },
              {{'w', QColor(0xFF, 0xFF, 0xFF)}, {'G', QColor(0x24, 0x74, 0xD0)}}, {6, 6});
    return image;
}

QImage exitIcon() {
    QImage image = blankImage(16, 16);
    paintGrid(image,
              {
                  "................",
                  ".ddddddddd......",
                  ".dDnnnnnnd......",
                  ".dDDDnnnnd......",
                  ".dDDDnnnnd......",
                  ".dDDDnnnnd......",
                  ".dDDDnnnnd......",
                  ".dDDDnnnnd......",
                  ".dDDkDnnnd......",
                  ".dDDDnnnnd......",
                  ".dDDDnnnnd......",
                  ".dDDDnnnnd......",
                  ".dDDDnnnnd......",
                  ".dDDDnnnnd......",
                  ".ddddddddd......",
                  "................",
              },
              {{'d', QColor(0x5A, 0x3A, 0x1E)},
               {'D', QColor(0xB9, 0x7A, 0x3E)},
               {'n', QColor(0x2C, 0x22, 0x1C)},
               {'k', QColor(0xF5, 0xC8, 0x42)}});
    // The 10-wide, 8-row overlay at (6, 4) spans columns 6 to 15 and rows 4 to 11. It overlaps the
    // right part of the frame drawn first, which runs from column 1 to 9, and it reaches the
    // picture's right edge.
    paintGrid(image,
              {
                  "......g...",
                  "......Gg..",
                  "......GGg.",
                  "GGGGGGGGGg",
                  "GGGGGGGGGg",
                  "......GGg.",
                  "......Gg..",
                  "......g...",
              },
              {{'G', QColor(0x2E, 0xA4, 0x4A)}, {'g', QColor(0x1B, 0x6E, 0x30)}}, {6, 4});
    return image;
}

QImage fontColorIcon() {
    QImage image = blankImage(16, 16);
    paintGrid(image,
              {
                  ".......XX.......",
                  "......XXXX......",
                  "......XXXX......",
                  ".....XX..XX.....",
                  ".....XX..XX.....",
                  "....XX....XX....",
                  "....XXXXXXXX....",
                  "...XXXXXXXXXX...",
                  "...XX......XX...",
                  "..XX........XX..",
                  "..XX........XX..",
                  "................",
                  ".bbbbbbbbbbbbbb.",
                  ".bAAAAAAAAAAAAb.",
                  ".bbbbbbbbbbbbbb.",
                  "................",
              },
              {{'X', QColor(0x26, 0x2A, 0x33)},
               {'b', QColor(0x00, 0x80, 0x8C)},
               {'A', QColor(0x00, 0xFF, 0xFF)}});
    // addHalo runs after the grid so it sees the finished drawing. It colors only fully
    // transparent pixels next to fully opaque ones, and it reads a copy of the picture, so the
    // halo is one pixel wide.
    addHalo(image, QColor(255, 255, 255, 80));
    return image;
}

QImage backgroundColorIcon() {
    QImage image = blankImage(16, 16);
    // One grid covers the whole picture. Six letters map to six colors, and a letter left out of
    // the palette would stop the tool.
    paintGrid(image,
              {
                  "................",
                  ".......hh.......",
                  "......h..h......",
                  ".....h..kkk.....",
                  "....h..kmmmk....",
                  "...pppkmmmmmk...",
                  "..pppkmmmmmmmk..",
                  "..ppkmmmmmmmk...",
                  "..pp.kmmmmmk....",
                  "..pp..kmmmk.....",
                  "..pp...kmk......",
                  "..pp....k.......",
                  ".bbbbbbbbbbbbbb.",
                  ".bNNNNNNNNNNNNb.",
                  ".bbbbbbbbbbbbbb.",
                  "................",
              },
              {{'k', QColor(0x3C, 0x44, 0x52)},
               {'h', QColor(0x80, 0x88, 0x96)},
               {'m', QColor(0xC8, 0xD0, 0xDC)},
               {'p', QColor(0x24, 0x3C, 0xE0)},
               {'b', QColor(0x00, 0x00, 0x40)},
               {'N', QColor(0x00, 0x00, 0x80)}});
    return image;
}

QImage aboutIcon() {
    QImage image = blankImage(16, 16);
    {
        // The painter lives in its own block, so it has finished with the image before paintGrid
        // sets pixels on it directly.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x17, 0x5C, 0xB8));
        // The outer disc spans 0.5 to 15.5 and the inner one 1.5 to 14.5, both centered on (8, 8).
        // This leaves a one-unit ring of the first color around the second.
        p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
        p.setBrush(QColor(0x2F, 0x80, 0xE0));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    }
    // The 4-wide, 9-row grid at (6, 3) covers columns 6 to 9 and rows 3 to 11, all inside the
    // inner disc.
    paintGrid(image,
              {
                  ".XX.",
                  ".XX.",
                  "....",
                  "XXX.",
                  ".XX.",
                  ".XX.",
                  ".XX.",
                  ".XX.",
                  "XXXX",
              },
              {{'X', QColor(0xFF, 0xFF, 0xFF)}}, {6, 3});
    return image;
}

} // namespace

// The pictures are built fresh on each call. The order of the pairs is fixed, and each name is a
// bare file name with no folder part.
std::vector<std::pair<QString, QImage>> menuIcons() {
    return {
        {QStringLiteral("open.png"), openIcon()},
        {QStringLiteral("register.png"), registerIcon()},
        {QStringLiteral("exit.png"), exitIcon()},
        {QStringLiteral("font-color.png"), fontColorIcon()},
        {QStringLiteral("background-color.png"), backgroundColorIcon()},
        {QStringLiteral("about.png"), aboutIcon()},
    };
}

} // namespace vellumo::art
