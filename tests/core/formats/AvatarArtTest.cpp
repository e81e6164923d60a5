/*
 * Tests readAvatarArt against a table of cases. Each case gives the input bytes, the expected rows
 * with trailing blanks trimmed, and the looks of chosen cells. Each case is then fed again to a
 * new AnsiInterpreter built with avatarArtOptions, in two pieces split at every position. The
 * cells must match the one-shot read, which shows that a code cut between feeds carries over. Two
 * more tests bound the rows for far-reaching repeats and moves, and show that plain interpretAnsi
 * leaves the codes as characters.
 */
#include "core/formats/AvatarArt.h"

#include "ScreenRows.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vellumo {
namespace {

constexpr AnsiColor P(int index) {
    return AnsiColor::palette(static_cast<std::uint8_t>(index));
}

// The ^V lead byte. The case strings break their literals after hex escapes so that "\x1E" "a"
// does not merge into one escape, "\x1Ea".
#define V "\x16"

struct LookCheck {
    std::size_t row;
    std::size_t column;
    AnsiLook look;
};

struct AvatarCase {
    const char* name;
    std::string text;
    std::vector<std::string> rows;
    std::vector<LookCheck> looks = {};
};

// The look ^L resets to: palette 6 on palette 0, not blinking.
const AnsiLook kCyan{P(6), P(0), false};

// The ^Y case is built with an explicit length of 9 because its last byte is a NUL. Its rows show
// ^Y A 5 giving AAAAA, ^Y with a newline byte and a count of 3 giving three newline cells rather
// than line breaks, and a count of 0 giving nothing.
const std::vector<AvatarCase> kCases = {
    {"^L clears the screen, homes and sets cyan on black",
     "\x1B[44mold\r\nrows\x0Cnew",
     {"new"},
     {{0, 0, kCyan}, {0, 5, {P(6), P(0), false}}}},
    {"^Y repeats a character, any byte at all",
     std::string("\x19"
                 "A\x05"
                 "b\x19\x0A\x03\x19x\x00",
                 9),
     {"AAAAAb\n\n\n"}},
    {"^V ^A sets a PC attribute",
     V "\x01\x1E"
       "a" V "\x01\xF1"
       "b",
     {"ab"},
     {{0, 0, {P(11), P(4), false}}, {0, 1, {P(4), P(7), true}}}},
    {"^V ^B blinks",
     V "\x01\x07"
       "a" V "\x02"
       "b",
     {"ab"},
     {{0, 0, {P(7), P(0), false}}, {0, 1, {P(7), P(0), true}}}},
    {"^V ^C ^D ^E ^F move up, down, left and right",
     "\r\nab" V "\x03"
     "c" V "\x04" V "\x05" V "\x05"
     "d" V "\x06"
     "e",
     {"  c", "ad e"}},
    {"moves stop at the edges",
     V "\x03" V "\x05"
       "a" V "\x05" V "\x05"
       "b",
     {"b"}},
    {"^V ^G erases to the end of the row in the current background",
     "abcdef" V "\x05" V "\x05" V "\x05" V "\x01\x20" V "\x07",
     {"abc"},
     {{0, 5, {P(0), P(2), false}}}},
    {"^V ^H goes to a row and a column from 1",
     V "\x08\x03\x05"
       "x" V "\x08\x01\x01"
       "y",
     {"y", "", "    x"}},
    {"other ^V codes do nothing",
     V "\x09"
       "a" V "\x7F"
       "b",
     {"ab"}},
    {"a code cut off at the end is dropped",
     "a\x19"
     "b",
     {"a"}},
    {"ANSI sequences and codes mix",
     "\x1B[31mA" V "\x01\x0E"
     "B\x1B[0mC",
     {"ABC"},
     {{0, 0, {P(1), P(0), false}}, {0, 1, {P(11), P(0), false}}, {0, 2, {P(7), P(0), false}}}},
    {"an escape as a code's parameter is a parameter", "\x19\x1B\x02[31mx", {"\x1B\x1B[31mx"}},
};

class AvatarArtTest : public testing::TestWithParam<AvatarCase> {};

TEST_P(AvatarArtTest, ReadsTheCodesInAnyPieces) {
    const AvatarCase& c = GetParam();
    const ArtScreen art = readAvatarArt(c.text, std::nullopt);
    EXPECT_EQ(trimmedRows(art.cells), c.rows) << c.name;
    for (const LookCheck& check : c.looks) {
        EXPECT_EQ(art.cells.cell(check.row, check.column).look, check.look)
            << c.name << ": row " << check.row << ", column " << check.column;
    }
    // The split runs up to and including the size, so both an empty first piece and an empty
    // second piece are tried.
    for (std::size_t split = 0; split <= c.text.size(); ++split) {
        AnsiInterpreter pieces(avatarArtOptions(std::nullopt));
        pieces.feed(std::string_view(c.text).substr(0, split));
        pieces.feed(std::string_view(c.text).substr(split));
        EXPECT_TRUE(sameCells(pieces.takeScreen(), art.cells)) << c.name << ", split at " << split;
    }
}

// Cases are named case0, case1 and so on because their descriptions contain spaces, which test
// names cannot.
INSTANTIATE_TEST_SUITE_P(Codes, AvatarArtTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<AvatarCase>& caseInfo) {
                             return "case" + std::to_string(caseInfo.index);
                         });

// Each round repeats x 255 times, goes to row 255, column 255, then moves down. With mostRows 3,
// none of this can grow the screen past three rows, and the screen records that it was cut.
TEST(AvatarArtLimitsTest, RepeatsAndPlacesFarOutsideStayWithinTheRows) {
    std::string text;
    for (int i = 0; i < 1000; ++i) {
        text += "\x19x\xFF" V "\x08\xFF\xFF" V "\x04";
    }
    const ArtScreen art = readAvatarArt(text, std::nullopt, {.mostRows = 3});
    EXPECT_EQ(art.cells.height(), 3U);
    EXPECT_TRUE(art.cells.wasCut());
}

TEST(AvatarArtLimitsTest, PlainAnsiLeavesTheCodesAsCharacters) {
    EXPECT_EQ(trimmedRows(interpretAnsi("\x19"
                                        "A\x03")),
              std::vector<std::string>{"\x19"
                                       "A\x03"});
}

} // namespace
} // namespace vellumo
