#pragma once

#include "bitmap/MaskCellPainter.h"
#include "core/fonts/SauceFontName.h"
#include "png/PngRowEncoder.h"

#include <cstddef>
#include <cstdint>

namespace vellumo {

// How much taller than drawn a picture shows art made for a screen with the pixels of a 4:3
// monitor: the text mode's 80 columns of pixels spread across the screen's width and its scan
// lines (400 for VGA text, 350 for EGA, 480 for the VGA's graphics mode) down its height, three
// quarters as tall. 720 x 400 (nine-pixel VGA) is 1.35, 640 x 400 (eight-pixel VGA) 1.2, EGA's
// 640 x 350 about 1.37. 1 for the Amiga's faces, whose screens the record's flag does not
// describe.
double legacyAspectStretch(const SauceFontChoice& font);

// The size of a picture of `rows` x `columns` cells, stretched; zero when it would be taller
// than 2^31 - 1 pixels.
struct ScreenPictureSize {
    int width = 0;
    int height = 0;
};
ScreenPictureSize screenPictureSize(const MaskCellPainter& painter, std::size_t rows,
                                    std::size_t columns, double stretch);

// The first `rows` x `columns` cells of the painter's screen as a PNG file, `stretch` times as
// tall (each output row the nearest art row above it, nothing smoothed). Drawn a band of pixel
// rows at a time, so that memory holds a band, never the picture. Empty when there was not the
// memory or the picture would be too tall.
PngRowEncoder::File drawScreenPicture(const MaskCellPainter& painter, std::size_t rows,
                                      std::size_t columns, double stretch = 1.0);

} // namespace vellumo
