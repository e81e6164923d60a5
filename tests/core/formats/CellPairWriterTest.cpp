/*
 * Checks the pieces used to draw text-mode cell pairs. lookOfAttribute splits an attribute byte
 * into palette colours and blink. dacLevel widens a six-bit level to eight bits, and dacColor
 * packs three levels into 0xRRGGBB. CellPairWriter puts character-and-attribute pairs, and runs of
 * one pair, into an AnsiScreen row by row. In each writer test the screen is settled before its
 * rows, cut flag and the writer's fullness are read.
 */
#include "core/formats/CellPairWriter.h"

#include "core/formats/DacColor.h"
#include "core/formats/TextModeAttribute.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace vellumo {
namespace {

using namespace std::string_view_literals;

// The expected colours are ANSI palette indices, not PC ones.
struct AttributeCase {
    std::uint8_t attribute;
    bool iceColors;
    std::uint8_t foreground;
    std::uint8_t background;
    bool blink;
};

class AttributeLook : public testing::TestWithParam<AttributeCase> {};

// The low nibble is the foreground, the high nibble the background with bit 7 blinking, or
// under iCE colours bright; the PC's blue (1) is ANSI's 4 and its red (4) ANSI's 1.
TEST_P(AttributeLook, SplitsTheNibbles) {
    const AttributeCase& c = GetParam();
    const AnsiLook look = lookOfAttribute(c.attribute, c.iceColors);
    EXPECT_EQ(look.foreground, AnsiColor::palette(c.foreground));
    EXPECT_EQ(look.background, AnsiColor::palette(c.background));
    EXPECT_EQ(look.blink, c.blink);
}

// For example, 0x9C has foreground C, the PC's bright red, so ANSI 9. Its high nibble 9 is blink
// plus PC blue, so ANSI 4, blinking. Under iCE colours the blink bit brightens it instead, so ANSI
// 12 without blink.
INSTANTIATE_TEST_SUITE_P(
    Attributes, AttributeLook,
    testing::Values(
        AttributeCase{0x07, false, 7, 0, false}, AttributeCase{0x07, true, 7, 0, false},
        AttributeCase{0x1F, false, 15, 4, false}, AttributeCase{0x70, false, 0, 7, false},
        AttributeCase{0x4E, false, 11, 1, false}, AttributeCase{0x36, false, 3, 6, false},
        AttributeCase{0x25, false, 5, 2, false}, AttributeCase{0x9C, false, 9, 4, true},
        AttributeCase{0x9C, true, 9, 12, false}, AttributeCase{0xFF, false, 15, 7, true},
        AttributeCase{0xFF, true, 15, 15, false}, AttributeCase{0x80, true, 0, 8, false}));

// stored is the raw byte; shown is the expected eight-bit level.
struct LevelCase {
    std::uint8_t stored;
    std::uint8_t shown;
};

class DacLevels : public testing::TestWithParam<LevelCase> {};

// Six bits span the whole eight-bit range, ends included; the two bits above them are not
// part of the level.
TEST_P(DacLevels, WidenToEightBits) {
    EXPECT_EQ(dacLevel(GetParam().stored), GetParam().shown);
}

// The values fit a left shift by two that copies the top two bits down: 21 gives 0x54 | 0x01 =
// 0x55, and 48 gives 0xC0 | 0x03 = 0xC3. 0x40 and 0xFF show that the two high bits are dropped
// first.
INSTANTIATE_TEST_SUITE_P(Levels, DacLevels,
                         testing::Values(LevelCase{0, 0x00}, LevelCase{1, 0x04},
                                         LevelCase{21, 0x55}, LevelCase{42, 0xAA},
                                         LevelCase{48, 0xC3}, LevelCase{63, 0xFF},
                                         LevelCase{0x40, 0x00}, LevelCase{0xFF, 0xFF}));

// Red 63 becomes 0xFF in the top byte, green 21 becomes 0x55 and blue 0 stays 0.
TEST(DacColorTest, PutsRedGreenAndBlueInThatOrder) {
    EXPECT_EQ(dacColor(63, 21, 0), 0xFF5500U);
}

// An empty screen gives "", and trailing blank cells stay in each row, so "A   |" tells a dropped
// odd byte from a shorter row.
std::string rowsOf(const AnsiScreen& screen) {
    std::string rows;
    for (std::size_t row = 0; row < screen.height(); ++row) {
        rows += screen.rowBytes(row);
        rows += '|';
    }
    return rows;
}

struct WriteCase {
    const char* name;
    std::size_t width;
    std::size_t mostRows;
    std::string_view pairs;
    std::size_t repeats; // times the pair "R" 0x1F is then put
    const char* rows;    // each ended by '|'
    bool cut;
    bool full; // no cell more would fit
};

class PairWriting : public testing::TestWithParam<WriteCase> {};

// Pairs go left to right and on at the start of the next row; below the last row they are
// dropped and the screen says so.
TEST_P(PairWriting, FillsRowsInTurn) {
    const WriteCase& c = GetParam();
    // mostRows is the screen's row limit; cells below the last of those rows are dropped.
    AnsiScreen screen(c.width, c.mostRows);
    CellPairWriter writer(screen, false);
    writer.put(c.pairs);
    writer.repeat('R', 0x1F, c.repeats);
    screen.settle();
    EXPECT_EQ(rowsOf(screen), c.rows);
    EXPECT_EQ(screen.wasCut(), c.cut);
    EXPECT_EQ(writer.full(), c.full);
}

// RunWraps puts A and then six R's across rows three wide: ARR, RRR, R. ExactlyFull is full but
// not cut, because nothing was dropped. Only pairs or runs past the last row set the cut flag, and
// the run of a billion in a 2 by 2 screen keeps just the three cells left.
INSTANTIATE_TEST_SUITE_P(
    Writes, PairWriting,
    testing::Values(WriteCase{"Nothing", 4, 9, ""sv, 0, "", false, false},
                    WriteCase{"PartRow", 4, 9,
                              "A\x07"
                              "B\x07"sv,
                              0, "AB  |", false, false},
                    WriteCase{"OddLastByteDropped", 4, 9,
                              "A\x07"
                              "B"sv,
                              0, "A   |", false, false},
                    WriteCase{"Wraps", 2, 9,
                              "A\x07"
                              "B\x1F"
                              "C\x07"sv,
                              0, "AB|C |", false, false},
                    WriteCase{"RunWraps", 3, 9, "A\x07"sv, 6, "ARR|RRR|R  |", false, false},
                    WriteCase{"ExactlyFull", 2, 2,
                              "A\x07"
                              "B\x07"
                              "C\x07"
                              "D\x07"sv,
                              0, "AB|CD|", false, true},
                    WriteCase{"PairsPastTheLastRow", 2, 1,
                              "A\x07"
                              "B\x07"
                              "C\x07"sv,
                              0, "AB|", true, true},
                    WriteCase{"RunPastTheLastRow", 2, 2, "A\x07"sv, 1000000000, "AR|RR|", true,
                              true}),
    [](const testing::TestParamInfo<WriteCase>& test) { return test.param.name; });

// The second argument to the writer is the iCE colours flag. Every pair, including a repeated
// attribute, takes the look lookOfAttribute gives under that flag.
TEST(CellPairWriterTest, GivesEachAttributeItsLook) {
    AnsiScreen screen(3, 1);
    CellPairWriter writer(screen, true);
    writer.put("A\x9C"
               "B\x9C"
               "C\x07"sv);
    screen.settle();
    EXPECT_EQ(screen.cell(0, 0).look, lookOfAttribute(0x9C, true));
    EXPECT_EQ(screen.cell(0, 1).look, lookOfAttribute(0x9C, true));
    EXPECT_EQ(screen.cell(0, 2).look, lookOfAttribute(0x07, true));
}

} // namespace
} // namespace vellumo
