/*
 * Paints letter grids into small images, rings an opaque drawing with a halo, and makes the blank
 * images both start from. A mistake in a grid prints the row to stderr and ends the process with
 * status 2.
 */
#include "PixelGrid.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vellumo::art {

namespace {

[[noreturn]] void drawingMistake(const char* what, const char* row) {
    std::fprintf(stderr, "pixel grid: %s in row \"%s\"\n", what, row);
    std::exit(2);
}

} // namespace

void paintGrid(QImage& image, std::initializer_list<const char*> rows, const Palette& palette,
               QPoint origin) {
    int y = origin.y();
    // The first row sets the width every row must match. An empty list gives 0 and paints nothing.
    const auto width = rows.size() ? std::strlen(*rows.begin()) : 0;
    for (const char* row : rows) {
        if (std::strlen(row) != width) {
            drawingMistake("length differs from the first row", row);
        }
        for (int x = 0; row[x]; ++x) {
            const char letter = row[x];
            if (letter == '.' || letter == ' ') {
                continue;
            }
            const auto found = palette.find(letter);
            if (found == palette.end()) {
                drawingMistake("letter without a color", row);
            }
            const QPoint at(origin.x() + x, y);
            // The check runs for each pixel, so in a 16 × 16 picture a grid at origin (6, 6) may
            // be at most 10 wide and 10 high.
            if (!image.rect().contains(at)) {
                drawingMistake("pixel outside the picture", row);
            }
            image.setPixelColor(at, found->second);
        }
        ++y;
    }
}

void addHalo(QImage& image, const QColor& color) {
    // Neighbors are read from this copy, so pixels colored during the pass never count as opaque,
    // and the halo stays one pixel wide. Only alpha 255 counts as opaque.
    const QImage before = image.copy();
    const auto opaque = [&before](int x, int y) {
        return before.rect().contains(x, y) && before.pixelColor(x, y).alpha() == 255;
    };
    for (int y = 0; y < before.height(); ++y) {
        for (int x = 0; x < before.width(); ++x) {
            if (before.pixelColor(x, y).alpha() == 0 &&
                (opaque(x - 1, y) || opaque(x + 1, y) || opaque(x, y - 1) || opaque(x, y + 1))) {
                image.setPixelColor(x, y, color);
            }
        }
    }
}

QImage blankImage(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

} // namespace vellumo::art
