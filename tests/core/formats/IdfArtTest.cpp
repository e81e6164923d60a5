/*
 * Checks the IDF art reader on files built here in file order: a 12-byte header, then cell pairs
 * and runs, then a 4096-byte font and a 48-byte palette. Each built file goes through readIdfArt,
 * and the tests compare the screen's width, rows, font, palette and colours with what the bytes
 * should give. rowsOf flattens a screen into one string so a whole picture compares at once.
 * Further tests cover the signature check, widths past 1000 columns, every truncation of a file,
 * and the row and cell limits.
 */
#include "core/formats/IdfArt.h"

#include "core/ansi/AnsiInterpreter.h"
#include "core/formats/ArtFormatError.h"
#include "core/formats/TextModeAttribute.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellumo {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;

// Low byte first: 300 gives 0x2C, then 0x01.
std::string littleEndian16(unsigned value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

// Twelve bytes: the four signature bytes, then the window's left, top, right and bottom as words,
// with only x2 varying. The literal is split because "\x041" would read the 1 as one more hex
// digit.
std::string header(unsigned x2, unsigned y2 = 24) {
    return "\x04"
           "1.4" +
           littleEndian16(0) + littleEndian16(0) + littleEndian16(x2) + littleEndian16(y2);
}

// Six bytes: the pair 0x01 0x00 starts a run, then its count as a word, the character and its
// attribute.
std::string run(unsigned count, char character, char attribute) {
    return "\x01\x00"s + littleEndian16(count) + character + attribute;
}

std::string patternFont() {
    std::string font;
    // Sixteen bytes for each of 256 glyphs. Neighbouring bytes differ by 13, so the font
    // comparison would catch a byte shifted or dropped.
    for (std::size_t i = 0; i < 4096; ++i) {
        font += static_cast<char>((i * 13 + i / 256) % 256);
    }
    return font;
}

// Sixteen colours, red counting up, green down, blue fixed at 21.
std::string rampPalette() {
    std::string palette;
    for (int entry = 0; entry < 16; ++entry) {
        // Six-bit levels, three bytes per entry: entry 0 is 3, 60, 21 and entry 15 is 63, 0, 21,
        // making 48 bytes in all.
        palette += static_cast<char>(entry * 4 + 3);
        palette += static_cast<char>(60 - entry * 4);
        palette += '\x15';
    }
    return palette;
}

std::string idfFile(unsigned x2, std::string_view cells) {
    // The cells sit between the header and the font, so font and palette are the last 4144 bytes
    // of whatever text is read.
    return header(x2) + std::string(cells) + patternFont() + rampPalette();
}

std::string rowsOf(const AnsiScreen& screen) {
    std::string rows;
    for (std::size_t row = 0; row < screen.height(); ++row) {
        rows += screen.rowBytes(row);
        // Each row is ended by '|', so trailing blanks stay visible and a screen with no rows
        // gives the empty string.
        rows += '|';
    }
    return rows;
}

TEST(IdfArtTest, KnowsItsSignature) {
    // Only the four signature bytes are checked: more bytes after them still match, while fewer or
    // different ones don't.
    EXPECT_TRUE(looksLikeIdf("\x04"
                             "1.4\x00\x00"sv));
    EXPECT_TRUE(looksLikeIdf("\x04"
                             "1.4"sv));
    EXPECT_FALSE(looksLikeIdf("\x04"
                              "1.3"sv));
    EXPECT_FALSE(looksLikeIdf("1.4"sv));
    EXPECT_FALSE(looksLikeIdf("\x04"
                              "1."sv));
    EXPECT_FALSE(looksLikeIdf(""sv));
}

struct CellsCase {
    const char* name;
    unsigned x2;
    std::string cells;
    std::string rows; // each ended by '|'
};

class IdfCells : public testing::TestWithParam<CellsCase> {};

// The window's right edge gives the width; pairs and runs fill it row after row.
TEST_P(IdfCells, FillTheWindowsWidth) {
    const CellsCase& c = GetParam();
    const ArtScreen art = readIdfArt(idfFile(c.x2, c.cells), std::nullopt);
    // The window's edges are inclusive from column 0, so x2 = 3 gives four columns.
    EXPECT_EQ(art.cells.width(), c.x2 + 1);
    EXPECT_EQ(rowsOf(art.cells), c.rows);
}

// Pairs are split into separate literals because "A\x07B" would read the B as part of the escape.
// A zero count draws nothing. The five run bytes of RunCutShort and the lone byte of OddLastByte
// are dropped without an error. NoCells gives no rows at all, and x2 = 999 is the widest window
// that reads.
INSTANTIATE_TEST_SUITE_P(
    Cells, IdfCells,
    testing::Values(
        CellsCase{"Pairs", 3,
                  "A\x07"
                  "B\x07"
                  "C\x07"
                  "D\x07"
                  "E\x07",
                  "ABCD|E   |"},
        CellsCase{"OneColumn", 0,
                  "A\x07"
                  "B\x07",
                  "A|B|"},
        CellsCase{"Run", 3, "A\x07" + run(3, 'R', '\x1F') + "B\x07", "ARRR|B   |"},
        CellsCase{"RunAcrossRows", 1, run(5, 'R', '\x1F'), "RR|RR|R |"},
        CellsCase{"RunsBackToBack", 4, run(2, 'x', '\x07') + run(2, 'y', '\x07'), "xxyy |"},
        // The count is a word: its high byte counts too, so a run of 300 is not one of 44.
        CellsCase{"CountIsAWord", 99, run(300, 'R', '\x1F') + "A\x07",
                  std::string(100, 'R') + "|" + std::string(100, 'R') + "|" +
                      std::string(100, 'R') + "|A" + std::string(99, ' ') + "|"},
        CellsCase{"CountZero", 3, run(0, 'R', '\x1F') + "A\x07", "A   |"},
        CellsCase{"RunCutShort", 3, "A\x07" + run(3, 'R', '\x1F').substr(0, 5), "A   |"},
        CellsCase{"OddLastByte", 3,
                  "A\x07"
                  "B",
                  "A   |"},
        CellsCase{"NoCells", 79, "", ""},
        CellsCase{"Widest", 999, "A\x07", "A" + std::string(999, ' ') + "|"}),
    [](const testing::TestParamInfo<CellsCase>& test) { return test.param.name; });

// The last bytes are the font and then the palette; the art is in iCE colours.
TEST(IdfArtTest, CarriesItsFontPaletteAndIceColours) {
    // Attribute 0x9C has its top bit set, and the run's 0xF0 puts 15 in the background nibble;
    // both test how iCE colours treat that bit.
    const ArtScreen art = readIdfArt(idfFile(79, "A\x9C" + run(2, 'B', '\xF0')), std::nullopt);
    const std::string font = patternFont();
    EXPECT_EQ(art.embeddedFont, std::vector<std::uint8_t>(font.begin(), font.end()));
    EXPECT_EQ(art.font.cell.width, 8);
    EXPECT_EQ(art.font.cell.height, 16);
    // The file's colours are in the PC's order, where blue is 1 and red 4.
    const std::size_t ansiIndex[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (std::size_t entry = 0; entry < 16; ++entry) {
        SCOPED_TRACE(entry);
        // Six bits become eight by repeating the top two: 3 gives 12, 60 gives 243, 63 gives 255,
        // and the fixed blue 21 gives 0x55.
        const auto widened = [](unsigned level) { return level << 2 | level >> 4; };
        EXPECT_EQ(art.palette[ansiIndex[entry]],
                  widened(entry * 4 + 3) << 16 |
                      widened(60 - static_cast<unsigned>(entry) * 4) << 8 | 0x55U);
    }
    // Entry 0 has red 3 and green 60, which widen to 0x0C and 0xF3. Entry 1 lands at ANSI 4 with
    // red 7 and green 56, which widen to 0x1C and 0xE3.
    EXPECT_EQ(art.palette[0], 0x0CF355U);
    EXPECT_EQ(art.palette[4], 0x1CE355U);
    EXPECT_TRUE(art.iceColors);
    EXPECT_EQ(art.cells.cell(0, 0).look, lookOfAttribute(0x9C, true));
    // With iCE colours a background nibble of 0xF is bright white, not a blinking grey.
    EXPECT_EQ(art.cells.cell(0, 2).look.background, AnsiColor::palette(15));
    EXPECT_FALSE(art.cells.cell(0, 2).look.blink);
}

struct WidthErrorCase {
    const char* name;
    unsigned x2;
};

class IdfTooWide : public testing::TestWithParam<WidthErrorCase> {};

TEST_P(IdfTooWide, IsAnError) {
    // Every width past 1000 columns is rejected, up to x2 = 65535, whose width of 65536 does not
    // fit a word.
    const std::string file = idfFile(GetParam().x2, "A\x07");
    EXPECT_THROW((void)readIdfArt(file, std::nullopt), ArtFormatError);
}

INSTANTIATE_TEST_SUITE_P(Widths, IdfTooWide,
                         testing::Values(WidthErrorCase{"Columns1001", 1000},
                                         WidthErrorCase{"Columns65535", 65534},
                                         WidthErrorCase{"Columns65536", 65535}),
                         [](const testing::TestParamInfo<WidthErrorCase>& test) {
                             return test.param.name;
                         });

// Too short for its header, font and palette the file is an error; longer, whatever the cut
// its width and a font come back, and its cells when the cut leaves them whole.
TEST(IdfArtTest, TellsOrReadsAtEveryCut) {
    // Ten bytes of cells, a pair, a six-byte run and a pair, make eight cells: two rows at width
    // 4.
    const std::string file = idfFile(3, "A\x07" + run(6, 'R', '\x1F') + "B\x07");
    // Header, font and palette; nothing shorter can hold them.
    const std::size_t least = 12 + 4096 + 48;
    for (std::size_t size = 0; size <= file.size(); ++size) {
        SCOPED_TRACE(size);
        const std::string_view text = std::string_view(file).substr(0, size);
        if (size < least) {
            try {
                (void)readIdfArt(text, std::nullopt);
                ADD_FAILURE() << "no error";
            } catch (const ArtFormatError& error) {
                // Under 12 bytes the header itself is missing; from 12 up to least, the font and
                // palette don't fit.
                EXPECT_NE(std::string(error.what()).find(size < 12 ? "header" : "font"),
                          std::string::npos)
                    << error.what();
            }
            continue;
        }
        // Font and palette come from the end of the cut text, so only the first size - least cell
        // bytes are read as cells. That leaves a whole pair, a run cut short, or all ten bytes,
        // never more than eight cells.
        const ArtScreen art = readIdfArt(text, std::nullopt);
        EXPECT_EQ(art.cells.width(), 4U);
        EXPECT_EQ(art.embeddedFont.size(), 4096U);
        EXPECT_LE(art.cells.height(), 3U);
    }
    // Uncut, the six Rs run from the end of row 0 into row 1.
    EXPECT_EQ(rowsOf(readIdfArt(file, std::nullopt).cells), "ARRR|RRRB|");
}

// Runs of any length stop at a preview's rows and at the cell cap, quickly.
TEST(IdfArtTest, StopsAtTheRowLimitAndTheCellCap) {
    std::string runs;
    for (int i = 0; i < 100; ++i) {
        runs += run(255, 'R', '\x1F');
    }
    // One hundred runs of 255 in one column would make 25500 rows; the limit stops at 7 and marks
    // the screen cut.
    const ArtScreen preview =
        readIdfArt(idfFile(0, runs), std::nullopt, AnsiReadLimits{.mostRows = 7});
    EXPECT_EQ(preview.cells.height(), 7U);
    EXPECT_TRUE(preview.cells.wasCut());

    std::string many;
    // Ten runs more than the cell cap holds. Each run is six bytes, hence the reserve.
    const std::size_t count = kMostAnsiCells / 255 + 10;
    many.reserve(count * 6);
    for (std::size_t i = 0; i < count; ++i) {
        many += run(255, 'M', '\x1F');
    }
    const ArtScreen huge = readIdfArt(idfFile(999, many), std::nullopt);
    // At 1000 columns, only the whole rows under the cap are kept.
    EXPECT_EQ(huge.cells.height(), kMostAnsiCells / 1000);
    EXPECT_TRUE(huge.cells.wasCut());
}

} // namespace
} // namespace vellumo
