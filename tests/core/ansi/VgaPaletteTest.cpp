#include "core/ansi/VgaPalette.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace vellumo {
namespace {

struct PaletteCase {
    int index;
    std::uint32_t rgb;
};

class PaletteRgbTest : public testing::TestWithParam<PaletteCase> {};

TEST_P(PaletteRgbTest, GivesTheEntrysColor) {
    const auto index = static_cast<std::uint8_t>(GetParam().index);
    EXPECT_EQ(paletteRgb(index), GetParam().rgb);
    EXPECT_EQ(rgbOf(AnsiColor::palette(index)), GetParam().rgb);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, PaletteRgbTest,
    testing::Values(
        // The VGA colors, in SGR order.
        PaletteCase{0, 0x000000}, PaletteCase{1, 0xAA0000}, PaletteCase{2, 0x00AA00},
        PaletteCase{3, 0xAA5500}, PaletteCase{4, 0x0000AA}, PaletteCase{5, 0xAA00AA},
        PaletteCase{6, 0x00AAAA}, PaletteCase{7, 0xAAAAAA}, PaletteCase{8, 0x555555},
        PaletteCase{9, 0xFF5555}, PaletteCase{10, 0x55FF55}, PaletteCase{11, 0xFFFF55},
        PaletteCase{12, 0x5555FF}, PaletteCase{13, 0xFF55FF}, PaletteCase{14, 0x55FFFF},
        PaletteCase{15, 0xFFFFFF},
        // The color cube: red, green, blue each in six levels.
        PaletteCase{16, 0x000000}, PaletteCase{17, 0x00005F}, PaletteCase{21, 0x0000FF},
        PaletteCase{22, 0x005F00}, PaletteCase{59, 0x5F5F5F}, PaletteCase{110, 0x87AFD7},
        PaletteCase{196, 0xFF0000}, PaletteCase{231, 0xFFFFFF},
        // The greys.
        PaletteCase{232, 0x080808}, PaletteCase{244, 0x808080}, PaletteCase{255, 0xEEEEEE}),
    [](const auto& test) { return std::to_string(test.param.index); });

TEST(AnsiColorTest, KeepsTwentyFourBitColorsApartFromPaletteEntries) {
    const AnsiColor rgb = AnsiColor::rgb(0x00, 0x00, 0x07);
    EXPECT_FALSE(rgb.isPalette());
    EXPECT_EQ(rgbOf(rgb), 0x000007U);
    EXPECT_NE(rgb, AnsiColor::palette(7));
    EXPECT_EQ(rgbOf(AnsiColor::rgb(0x12, 0x34, 0x56)), 0x123456U);
}

TEST(AnsiColorTest, DefaultsToLightGreyOnBlack) {
    EXPECT_EQ(rgbOf(kDefaultAnsiForeground), 0xAAAAAAU);
    EXPECT_EQ(rgbOf(kDefaultAnsiBackground), 0x000000U);
}

} // namespace
} // namespace vellumo
