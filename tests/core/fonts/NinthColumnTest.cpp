#include "core/fonts/NinthColumn.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace vellumo {
namespace {

struct NinthColumnCase {
    int character;
    int eightPixelRow;
    int ninePixelRow;
};

class NinePixelRowTest : public testing::TestWithParam<NinthColumnCase> {};

TEST_P(NinePixelRowTest, WidensTheRowAsTheVgaDoes) {
    const NinthColumnCase& c = GetParam();
    EXPECT_EQ(ninePixelRow(static_cast<std::uint8_t>(c.character),
                           static_cast<std::uint8_t>(c.eightPixelRow)),
              c.ninePixelRow);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, NinePixelRowTest,
    testing::Values(
        // Line drawing: the ninth column repeats the eighth, set or not.
        NinthColumnCase{0xC0, 0b11111111, 0b111111111}, NinthColumnCase{0xC4, 0b00000001, 0b11},
        NinthColumnCase{0xCD, 0b11111110, 0b111111100},
        NinthColumnCase{0xDF, 0b11111111, 0b111111111}, NinthColumnCase{0xDB, 0, 0},
        // Everything else: a blank ninth column, at the edges of the range too.
        NinthColumnCase{0xBF, 0b11111111, 0b111111110},
        NinthColumnCase{0xE0, 0b11111111, 0b111111110}, NinthColumnCase{0x00, 0b00000001, 0b10},
        NinthColumnCase{'A', 0b01111100, 0b011111000},
        NinthColumnCase{0xB3, 0b00011000, 0b000110000},
        NinthColumnCase{0xFF, 0b10000001, 0b100000010},
        // The leftmost pixel stays leftmost.
        NinthColumnCase{0xC1, 0b10000000, 0b100000000}),
    [](const auto& test) {
        return "Char" + std::to_string(test.param.character) + "_Row" +
               std::to_string(test.param.eightPixelRow);
    });

TEST(NinePixelRowTest, RepeatsTheEighthColumnForExactlyTheLineDrawingCharacters) {
    int repeating = 0;
    for (int character = 0; character < 256; ++character) {
        const auto row = ninePixelRow(static_cast<std::uint8_t>(character), 0b00000001);
        if ((row & 1) != 0) {
            ++repeating;
            EXPECT_GE(character, 0xC0);
            EXPECT_LE(character, 0xDF);
        }
        EXPECT_EQ(row >> 1, 1) << character;
    }
    EXPECT_EQ(repeating, 32);
}

} // namespace
} // namespace vellumo
