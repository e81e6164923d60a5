#include "bitmap/ScreenThumbnail.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace vellumo {
namespace {

std::uint32_t grey(std::uint32_t level) {
    return 0xFF000000U | level << 16 | level << 8 | level;
}

PixelImage image(int width, int height, const std::vector<std::uint32_t>& pixels) {
    return {width, height, pixels};
}

TEST(ScaledToFit, KeepsTheAspectWithTheLongerSideTheSize) {
    const struct {
        int width, height, size, scaledWidth, scaledHeight;
    } cases[] = {
        {640, 100, 256, 256, 40},
        {100, 640, 256, 40, 256},
        {300, 300, 128, 128, 128},
        {640, 1, 256, 0, 0}, // too flat to keep a row: nothing
    };
    for (const auto& c : cases) {
        const PixelImage source = image(
            c.width, c.height,
            std::vector<std::uint32_t>(static_cast<std::size_t>(c.width * c.height), grey(7)));
        const PixelImage scaled = scaledToFit(source, c.size);
        EXPECT_EQ(scaled.width, c.scaledWidth) << c.width << "x" << c.height;
        EXPECT_EQ(scaled.height, c.scaledHeight) << c.width << "x" << c.height;
        if (!scaled.empty()) {
            EXPECT_EQ(scaled.pixels, std::vector<std::uint32_t>(scaled.pixels.size(), grey(7)));
        }
    }
}

// Each pixel is the mean of the part of the picture it covers, by how much of each pixel.
TEST(ScaledToFit, EachPixelIsTheMeanOfWhatItCovers) {
    // Three columns of greys 0, 90 and 180 made two: two thirds of 0 with one of 90, one of 90
    // with two of 180.
    const PixelImage columns = image(
        3, 3,
        {grey(0), grey(90), grey(180), grey(0), grey(90), grey(180), grey(0), grey(90), grey(180)});
    EXPECT_EQ(scaledToFit(columns, 2).pixels,
              (std::vector<std::uint32_t>{grey(30), grey(150), grey(30), grey(150)}));
    // Red and blue squares of two by two made one pixel each; their colours do not mix.
    const PixelImage squares = image(4, 2,
                                     {0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFF0000FF, 0xFFFF0000,
                                      0xFFFF0000, 0xFF0000FF, 0xFF0000FF});
    EXPECT_EQ(scaledToFit(squares, 2).pixels, (std::vector<std::uint32_t>{0xFFFF0000, 0xFF0000FF}));
    // A picture of the size already is left as it is.
    EXPECT_EQ(scaledToFit(columns, 3).pixels, columns.pixels);
}

} // namespace
} // namespace vellumo
