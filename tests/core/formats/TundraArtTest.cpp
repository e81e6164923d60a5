/*
 * Tests the reading of TundraDraw streams. After the fixed header, each byte is a character unless
 * it starts one of the commands built here. The commands move the cursor, or set the foreground,
 * the background or both while drawing one character. readTundraArt reads each whole file, and a
 * TundraInterpreter fed the same file in two pieces, split at every byte, must give the same
 * cells. Other tests cover text without the whole header, a SAUCE record's font, the byte limit,
 * and the cell cap.
 */
#include "core/formats/TundraArt.h"

#include "ScreenRows.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vellumo {
namespace {

const std::string kHeader(kTundraHeader);

// Big-endian: the high byte comes first.
std::string word(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
            static_cast<char>(value >> 8), static_cast<char>(value)};
}
std::string at(std::uint32_t row, std::uint32_t column) {
    // Command 0x01 followed by the row and column, nine bytes, both counted from 0.
    return '\x01' + word(row) + word(column);
}
std::string foreground(char character, std::uint32_t rgb) {
    // Command 0x02, the character it draws, then the colour: six bytes.
    return std::string{'\x02', character} + word(rgb);
}
std::string background(char character, std::uint32_t rgb) {
    // Same layout as the foreground command, with 0x04 as the command byte.
    return std::string{'\x04', character} + word(rgb);
}
std::string both(char character, std::uint32_t fg, std::uint32_t bg) {
    // Command 0x06 carries both colours: ten bytes.
    return std::string{'\x06', character} + word(fg) + word(bg);
}

// Builds the colour from the low 24 bits only.
AnsiColor rgb(std::uint32_t value) {
    return AnsiColor::rgb(static_cast<std::uint8_t>(value >> 16),
                          static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value));
}

struct LookCheck {
    std::size_t row;
    std::size_t column;
    AnsiLook look;
};

struct TundraCase {
    const char* name;
    std::string stream; // after the header
    std::vector<std::string> rows;
    std::vector<LookCheck> looks = {};
    bool cut = false;
    // Also sets the interpreter's cell limit as that many full rows.
    std::size_t mostRows = 1000;
};

// Light grey on black, the look before any colour command.
const AnsiLook kPlain{};

// Only bytes 0x01, 0x02, 0x04 and 0x06 start commands, and the explicit length keeps the 0x00 in
// the string. In the lost-place case, the green set off-screen still colours C after it wraps to
// row 1. In the last case, a row far past mostRows drops "below" and marks the screen cut, yet a
// later place inside the rows draws "second".
const std::vector<TundraCase> kCases = {
    {"characters in light grey on black until a colour is given", "AB", {"AB"}, {{0, 1, kPlain}}},
    {"control bytes and the DOS end of file are characters too",
     std::string("\r\n\x1A\x00\x03\x05\x07\xFF", 8),
     {std::string("\r\n\x1A\x00\x03\x05\x07\xFF", 8)}},
    {"the last column goes on at the start of the next row",
     std::string(81, 'x'),
     {std::string(80, 'x'), "x"}},
    {"a place is a row and a column from 0",
     "A" + at(2, 5) + "B" + at(0, 1) + "C",
     {"AC", "", "     B"}},
    {"a place past the last column loses what is drawn there until the next place",
     at(0, 80) + "lost" + at(1, 0xFFFFFFFF) + foreground('L', 0x00FF00) + at(0, 78) + "ABC",
     {std::string(78, ' ') + "AB", "C"},
     {{1, 0, {rgb(0x00FF00), kDefaultAnsiBackground, false}}}},
    {"the foreground command draws its character in the new colour, and so on",
     "a" + foreground('F', 0xFF8000) + "g",
     {"aFg"},
     {{0, 0, kPlain},
      {0, 1, {rgb(0xFF8000), kDefaultAnsiBackground, false}},
      {0, 2, {rgb(0xFF8000), kDefaultAnsiBackground, false}}}},
    {"the background command keeps the foreground",
     foreground('F', 0x102030) + background('B', 0x0000FF),
     {"FB"},
     {{0, 1, {rgb(0x102030), rgb(0x0000FF), false}}}},
    {"both colours at once; the top byte of a colour is ignored",
     both('\x01', 0xFF00FF00, 0x00808080) + "z",
     {"\x01z"},
     {{0, 1, {rgb(0x00FF00), rgb(0x808080), false}}}},
    {"a command byte as the character of a colour command is drawn",
     foreground('\x06', 0x123456) + "x",
     {"\x06x"}},
    {"a command cut off at the end does nothing",
     "A" + foreground('F', 0x111111).substr(0, 5),
     {"A"}},
    {"a place far below the rows kept cuts the art there",
     "top" + at(0xFFFFFFFF, 3) + "below" + at(1, 0) + "second",
     {"top", "second"},
     {},
     true,
     2},
};

class TundraArtTest : public testing::TestWithParam<TundraCase> {};

TEST_P(TundraArtTest, DrawsTheStreamInAnyPieces) {
    const TundraCase& c = GetParam();
    const std::string file = kHeader + c.stream;
    const std::optional<ArtScreen> art =
        readTundraArt(file, std::nullopt, {.mostRows = c.mostRows});
    ASSERT_TRUE(art);
    const AnsiScreen& screen = art->cells;
    EXPECT_EQ(screen.width(), kTundraWidth);
    EXPECT_EQ(trimmedRows(screen), c.rows);
    EXPECT_EQ(screen.wasCut(), c.cut);
    for (const LookCheck& check : c.looks) {
        EXPECT_EQ(screen.cell(check.row, check.column).look, check.look)
            << "row " << check.row << ", column " << check.column;
    }
    for (std::size_t split = 0; split <= file.size(); ++split) {
        // Same cell limit as the whole read: mostRows rows of kTundraWidth cells.
        TundraInterpreter pieces(c.mostRows * kTundraWidth);
        pieces.feed(std::string_view(file).substr(0, split));
        pieces.feed(std::string_view(file).substr(split));
        EXPECT_TRUE(pieces.hasHeader());
        EXPECT_TRUE(sameCells(pieces.takeScreen(), screen)) << "split at " << split;
    }
}

INSTANTIATE_TEST_SUITE_P(Streams, TundraArtTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<TundraCase>& caseInfo) {
                             return "case" + std::to_string(caseInfo.index);
                         });

TEST(TundraArtHeaderTest, TextWithoutTheWholeHeaderIsNoTundraArt) {
    // The empty string, the first eight header bytes, and two texts that differ from the header.
    for (const std::string& text : {std::string(), kHeader.substr(0, 8),
                                    std::string("\x18TUNDRA25AB"), std::string("TUNDRA24")}) {
        // Without the whole header there is no art, and the interpreter keeps no rows.
        EXPECT_FALSE(readTundraArt(text, std::nullopt)) << text;
        TundraInterpreter interpreter;
        interpreter.feed(text);
        EXPECT_FALSE(interpreter.hasHeader());
        EXPECT_EQ(interpreter.takeScreen().height(), 0U);
    }
}

TEST(TundraArtHeaderTest, TheRecordGivesTheFontAndOnlyTheBytesWithinTheLimitAreRead) {
    SauceRecord record;
    record.fontName = "IBM VGA50";
    // With this record the font's cells are eight rows high, and the record stays on the art.
    record.dataType = 1;
    record.fileType = 8;
    const std::optional<ArtScreen> art =
        readTundraArt(kHeader + "ABCDEF", record, {.mostTextBytes = kHeader.size() + 3});
    ASSERT_TRUE(art);
    EXPECT_EQ(trimmedRows(art->cells), std::vector<std::string>{"ABC"});
    ASSERT_TRUE(art->sauce);
    EXPECT_EQ(art->font.cell.height, 8);
}

TEST(TundraArtHeaderTest, AHugeStreamStaysWithinTheCellCap) {
    std::string file = kHeader;
    for (int i = 0; i < 2000; ++i) {
        // Rows 5000 apart put each x far below the last; the cell cap stops the screen and marks
        // it cut.
        file += at(static_cast<std::uint32_t>(i) * 5000, 79) + "x";
    }
    const std::optional<ArtScreen> art = readTundraArt(file, std::nullopt);
    ASSERT_TRUE(art);
    EXPECT_TRUE(art->cells.wasCut());
    EXPECT_LE(art->cells.height() * kTundraWidth, kMostAnsiCells);
}

} // namespace
} // namespace vellumo
