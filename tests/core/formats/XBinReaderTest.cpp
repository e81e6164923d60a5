/*
 * Tests readXBin on files built by xbinBytes from a set of header fields, flags, palette, font and
 * data. The cell cases read plain and run-compressed data into a 2 by 2 picture and rebuild each
 * cell's attribute byte from its look, so rows and attributes compare as strings. Other tests
 * check the default VGA font and colours, how a palette is widened, fonts of one or two glyph
 * sets, iCE colours, and the errors for short or bad headers, palettes and fonts. The last tests
 * cover the cell cap and the caller's row limit.
 */
#include "core/formats/XBinReader.h"

#include "core/ansi/AnsiInterpreter.h"
#include "core/ansi/VgaPalette.h"
#include "core/formats/ArtFormatError.h"
#include "core/formats/TextModeAttribute.h"
#include "support/XBinBytes.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vellumo {
namespace {

using test::kXBin512;
using test::kXBinCompressed;
using test::kXBinFont;
using test::kXBinNoBlink;
using test::kXBinPalette;
using test::xbinBytes;
using test::XBinFields;

// Large enough that no case here is cut by rows; the widest-picture test raises it further, so
// only the cell cap applies.
constexpr std::size_t kAnyRows = 1000;

// The attribute byte a cell's look came from, for a screen read without iCE or 512 mode. The
// swap of the PC's and ANSI's colour numbers is its own inverse.
int attributeOf(const AnsiLook& look) {
    // Rebuilds the attribute byte: foreground in the low nibble, background in the high, blink in
    // bit 7. It fits only palette colours with a background below 8. For example, foreground ANSI
    // 11 maps back to PC 14 and background ANSI 4 to PC 1, giving 0x1E.
    return ansiIndexOfPcColour(look.foreground.paletteIndex()) |
           ansiIndexOfPcColour(look.background.paletteIndex()) << 4 | (look.blink ? 0x80 : 0);
}

std::string rowAttributes(const AnsiScreen& screen, std::size_t row) {
    // One byte per column, so a row's attributes compare as a string.
    std::string attributes;
    for (std::size_t column = 0; column < screen.width(); ++column) {
        attributes.push_back(static_cast<char>(attributeOf(screen.cell(row, column).look)));
    }
    return attributes;
}

struct CellsCase {
    const char* name;
    std::uint16_t width;
    std::uint8_t flags;
    std::string data;
    // The characters and attributes of each row; rows nothing reached are not there.
    std::vector<std::string> rows;
    std::vector<std::string> attributes;
};

class XBinCells : public testing::TestWithParam<CellsCase> {};

TEST_P(XBinCells, AreReadAsTheDataSays) {
    const CellsCase& c = GetParam();
    XBinFields fields;
    fields.width = c.width;
    // Every case declares a 2 by 2 picture; the rows expected are only those the data reached.
    fields.height = 2;
    fields.flags = c.flags;
    fields.data = c.data;
    const ArtScreen art = readXBin(xbinBytes(fields), kAnyRows);
    ASSERT_EQ(art.cells.width(), c.width);
    ASSERT_EQ(art.cells.height(), c.rows.size());
    for (std::size_t row = 0; row < c.rows.size(); ++row) {
        EXPECT_EQ(art.cells.rowBytes(row), c.rows[row]) << "row " << row;
        EXPECT_EQ(rowAttributes(art.cells, row), c.attributes[row]) << "row " << row;
    }
    // Data that ends before the picture does is not counted as a cut.
    EXPECT_FALSE(art.cells.wasCut());
}

// Explicit lengths keep the 0x00 bytes. A run byte's top two bits choose its kind: 00 for pairs,
// 01 for one character with its attributes, 10 for one attribute with its characters, 11 for both
// given once. For example, 0x43 is kind 01 with length 3 + 1 = 4. In UncompressedRun, 0x02 gives
// three pairs, then 0x00 gives one. RunPastThePicture's 0xFF asks for 64 cells but gets the four
// the picture holds. A run whose data ends keeps only its whole cells, and one missing its
// attribute draws nothing.
INSTANTIATE_TEST_SUITE_P(
    XBinReader, XBinCells,
    testing::Values(
        CellsCase{"Plain",
                  2,
                  0,
                  std::string("A\x1F"
                              "B\x4E"
                              "C\x07"
                              "D\x70",
                              8),
                  {"AB", "CD"},
                  {"\x1F\x4E", std::string("\x07\x70", 2)}},
        CellsCase{"PlainCutShort",
                  2,
                  0,
                  std::string("A\x1F"
                              "B\x4E"
                              "C",
                              5),
                  {"AB"},
                  {"\x1F\x4E"}},
        CellsCase{"BlinkBit", 1, 0, std::string("X\x9C", 2), {"X"}, {"\x9C"}},
        // Each run kind, its length the low six bits plus one, across the rows.
        CellsCase{"UncompressedRun",
                  2,
                  kXBinCompressed,
                  std::string("\x02"
                              "A\x01"
                              "B\x02"
                              "C\x03"
                              "\x00"
                              "D\x04",
                              10),
                  {"AB", "CD"},
                  {"\x01\x02", "\x03\x04"}},
        CellsCase{"CharacterRun",
                  2,
                  kXBinCompressed,
                  std::string("\x43"
                              "Z\x01\x02\x03\x04",
                              6),
                  {"ZZ", "ZZ"},
                  {"\x01\x02", "\x03\x04"}},
        CellsCase{"AttributeRun",
                  2,
                  kXBinCompressed,
                  std::string("\x83\x1E"
                              "ABCD",
                              6),
                  {"AB", "CD"},
                  {"\x1E\x1E", "\x1E\x1E"}},
        CellsCase{"BothRun",
                  2,
                  kXBinCompressed,
                  std::string("\xC3"
                              "Q\x2A",
                              3),
                  {"QQ", "QQ"},
                  {"\x2A\x2A", "\x2A\x2A"}},
        CellsCase{"MixedRuns",
                  2,
                  kXBinCompressed,
                  std::string("\xC0"
                              "a\x01"
                              "\x40"
                              "b\x02"
                              "\x80\x03"
                              "c"
                              "\x00"
                              "d\x04",
                              12),
                  {"ab", "cd"},
                  {"\x01\x02", "\x03\x04"}},
        // A run longer than the picture stops at its end; one cut short keeps what it has.
        CellsCase{"RunPastThePicture",
                  2,
                  kXBinCompressed,
                  std::string("\xFF"
                              "#\x05",
                              3),
                  {"##", "##"},
                  {"\x05\x05", "\x05\x05"}},
        CellsCase{"RunPastTheData",
                  2,
                  kXBinCompressed,
                  std::string("\x03"
                              "A\x01"
                              "B\x02"
                              "C",
                              6),
                  {"AB"},
                  {"\x01\x02"}},
        CellsCase{"RunWithoutItsBytes",
                  2,
                  kXBinCompressed,
                  std::string("\xC3"
                              "Q",
                              2),
                  {},
                  {}},
        CellsCase{"NoData", 2, 0, "", {}, {}}),
    [](const testing::TestParamInfo<CellsCase>& param) { return std::string(param.param.name); });

TEST(XBinReader, HeaderGivesTheScreenAndAVgaFontWithoutItsOwn) {
    XBinFields fields;
    fields.width = 3;
    fields.height = 1;
    // Even without the font flag, a height of 8 leaves the 8x16 VGA face and the VGA colours.
    fields.fontHeight = 8; // without a font of its own, the height is no concern
    fields.data = std::string("a\x07"
                              "b\x07"
                              "c\x07",
                              6);
    const ArtScreen art = readXBin(xbinBytes(fields), kAnyRows);
    EXPECT_EQ(art.cells.width(), 3U);
    EXPECT_EQ(art.cells.rowBytes(0), "abc");
    EXPECT_EQ(art.font.face, FontFace::IbmVga);
    EXPECT_EQ(art.font.cell, (CellSize{8, 16}));
    EXPECT_TRUE(art.embeddedFont.empty());
    EXPECT_EQ(art.palette, kVgaColors);
    EXPECT_FALSE(art.iceColors);
}

// The DAC's six bits become eight by repeating the top ones: 0 is black, 63 full.
TEST(XBinReader, PaletteIsWidenedAsTheDacDoes) {
    XBinFields fields;
    fields.flags = kXBinPalette;
    fields.palette.assign(48, '\0');
    // Entry 0 is 63, 32, 1, which widens to 0xFF, 0x82, 0x04.
    fields.palette.replace(0, 3, std::string("\x3F\x20\x01", 3));
    // Entry 1 is PC blue: 0x2A widens to 0xA8 | 0x02 = 0xAA.
    fields.palette.replace(3, 3, std::string("\x00\x00\x2A", 3));
    // Entry 15 is 21, 42, 62, which widen to 0x55, 0xAA, 0xFB.
    fields.palette.replace(45, 3, std::string("\x15\x2A\x3E", 3));
    const ArtScreen art = readXBin(xbinBytes(fields), kAnyRows);
    EXPECT_EQ(art.palette[0], 0xFF8204U);
    // The file numbers its colours as the PC does (1 is blue), the looks as ANSI (4 is blue).
    EXPECT_EQ(art.palette[4], 0x0000AAU);
    // ANSI 1 is PC 4, which the file left at zero.
    EXPECT_EQ(art.palette[1], 0x000000U);
    EXPECT_EQ(art.palette[15], 0x55AAFBU);
}

// Without a palette of its own the attribute's PC colours are the VGA's: blue on red.
TEST(XBinReader, AttributeColoursAreThePcs) {
    XBinFields fields;
    fields.width = 1;
    // Attribute 0x41: PC background 4 (red), PC foreground 1 (blue).
    fields.data = std::string("A\x41", 2);
    const ArtScreen art = readXBin(xbinBytes(fields), kAnyRows);
    const AnsiLook look = art.cells.cell(0, 0).look;
    EXPECT_EQ(rgbOf(look.foreground), 0x0000AAU);
    EXPECT_EQ(rgbOf(look.background), 0xAA0000U);
}

struct FontCase {
    const char* name;
    std::uint8_t flags;
    int height;
    int glyphs;
    bool twoFonts;
};

class XBinFont : public testing::TestWithParam<FontCase> {};

TEST_P(XBinFont, IsTheScreensOwn) {
    const FontCase& c = GetParam();
    XBinFields fields;
    fields.width = 2;
    fields.fontHeight = static_cast<std::uint8_t>(c.height);
    fields.flags = c.flags;
    fields.font = test::xbinFont(c.glyphs, c.height, [](int glyph) { return glyph * 7; });
    // A bright foreground: in 512 mode it picks the second font and the colour is dark.
    fields.data = std::string("A\x1E"
                              "B\x86",
                              4);
    const ArtScreen art = readXBin(xbinBytes(fields), kAnyRows);
    // Glyphs times height: 512 × 8 bytes in the two-font case.
    EXPECT_EQ(art.embeddedFont.size(), static_cast<std::size_t>(c.glyphs * c.height));
    EXPECT_EQ(std::string(art.embeddedFont.begin(), art.embeddedFont.end()), fields.font);
    EXPECT_EQ(art.font.cell, (CellSize{8, c.height}));
    const AnsiLook bright = art.cells.cell(0, 0).look;
    const AnsiLook dark = art.cells.cell(0, 1).look;
    EXPECT_EQ(bright.secondFont, c.twoFonts);
    // PC 14 is ANSI 11; with two fonts the bright bit picks the font instead, leaving PC 6, which
    // is ANSI 3.
    EXPECT_EQ(bright.foreground, AnsiColor::palette(c.twoFonts ? 3 : 11));
    EXPECT_FALSE(dark.secondFont);
    EXPECT_EQ(dark.foreground, AnsiColor::palette(3));
}

// Heights 1 and 32 are the least and most accepted; the bad cases reject 0 and 33.
INSTANTIATE_TEST_SUITE_P(
    XBinReader, XBinFont,
    testing::Values(FontCase{"Vga", kXBinFont, 16, 256, false},
                    FontCase{"OneRow", kXBinFont, 1, 256, false},
                    FontCase{"ThirtyTwoRows", kXBinFont, 32, 256, false},
                    FontCase{"FiveHundredTwelve", kXBinFont | kXBin512, 8, 512, true}),
    [](const testing::TestParamInfo<FontCase>& param) { return std::string(param.param.name); });

// 512-glyph mode without a font has no second font to pick: the bright bit stays a colour.
TEST(XBinReader, FiveHundredTwelveWithoutAFontKeepsBrightColours) {
    XBinFields fields;
    fields.width = 1;
    fields.flags = kXBin512;
    fields.data = std::string("A\x0E", 2);
    const ArtScreen art = readXBin(xbinBytes(fields), kAnyRows);
    EXPECT_TRUE(art.embeddedFont.empty());
    EXPECT_FALSE(art.cells.cell(0, 0).look.secondFont);
    EXPECT_EQ(art.cells.cell(0, 0).look.foreground, AnsiColor::palette(11));
}

// Without blink the attribute's top bit brightens the background.
TEST(XBinReader, NoBlinkGivesIceColours) {
    XBinFields fields;
    fields.width = 1;
    fields.flags = kXBinNoBlink;
    // 0xC7 has bit 7 set over background 4, giving PC 12, which is ANSI 9, with foreground 7.
    fields.data = std::string("A\xC7", 2);
    const ArtScreen art = readXBin(xbinBytes(fields), kAnyRows);
    EXPECT_TRUE(art.iceColors);
    const AnsiLook look = art.cells.cell(0, 0).look;
    EXPECT_EQ(look.background, AnsiColor::palette(9));
    EXPECT_FALSE(look.blink);
}

struct BadCase {
    const char* name;
    std::string bytes;
};

class BadXBin : public testing::TestWithParam<BadCase> {};

TEST_P(BadXBin, SaysWhatIsMissing) {
    EXPECT_THROW(readXBin(GetParam().bytes, kAnyRows), ArtFormatError);
}

std::string withFields(std::uint16_t width, std::uint16_t height, std::uint8_t fontHeight,
                       std::uint8_t flags, std::string rest) {
    // Only these fields are set; the bad cases hand their short palette and font bytes in as rest.
    XBinFields fields;
    fields.width = width;
    fields.height = height;
    fields.fontHeight = fontHeight;
    fields.flags = flags;
    fields.data = std::move(rest);
    return xbinBytes(fields);
}

// Byte 3 of the signature is overwritten, and 10 bytes stop inside the header. 47 palette bytes
// are one short of 16 × 3, and 4095 font bytes are one short of 256 × 16. With 512 glyphs, 4096
// bytes are half the font. Heights 0 and 33 are rejected even with 33 × 256 bytes present.
INSTANTIATE_TEST_SUITE_P(
    XBinReader, BadXBin,
    testing::Values(
        BadCase{"Empty", ""}, BadCase{"SignatureOnly", std::string("XBIN\x1A", 5)},
        BadCase{"NoSignature", withFields(1, 1, 16, 0, "A\x07").replace(3, 1, "X")},
        BadCase{"HeaderCut", withFields(80, 25, 16, 0, "").substr(0, 10)},
        BadCase{"WidthZero", withFields(0, 25, 16, 0, "A\x07")},
        BadCase{"HeightZero", withFields(80, 0, 16, 0, "A\x07")},
        BadCase{"PaletteCut", withFields(1, 1, 16, kXBinPalette, std::string(47, 1))},
        BadCase{"FontCut", withFields(1, 1, 16, kXBinFont, std::string(4095, 1))},
        BadCase{"SecondFontCut", withFields(1, 1, 16, kXBinFont | kXBin512, std::string(4096, 1))},
        BadCase{"FontHeightZero", withFields(1, 1, 0, kXBinFont, "")},
        BadCase{"FontHeightPast32", withFields(1, 1, 33, kXBinFont, std::string(33 * 256, 1))}),
    [](const testing::TestParamInfo<BadCase>& param) { return std::string(param.param.name); });

// The widest picture is held to the screen's cell cap: the rows that fit, marked as cut.
TEST(XBinReader, WidestPictureKeepsTheRowsThatFit) {
    constexpr std::size_t kWidth = 65535;
    constexpr std::size_t kHeight = 200;
    std::string runs;
    // Each 0xFF byte is a run of 64 cells given both ways, so 204797 runs cover 65535 × 200 cells.
    for (std::size_t cells = 0; cells < kWidth * kHeight; cells += 64) {
        runs += std::string("\xFF"
                            "#\x1F",
                            3);
    }
    const ArtScreen art =
        readXBin(withFields(kWidth, kHeight, 16, kXBinCompressed, runs), kAnyRows * 1000);
    EXPECT_EQ(art.cells.width(), kWidth);
    // Only whole rows under the cap are kept: kMostAnsiCells / 65535 of them.
    EXPECT_EQ(art.cells.height(), kMostAnsiCells / kWidth);
    EXPECT_TRUE(art.cells.wasCut());
    // The last kept row is filled out to its last column.
    EXPECT_EQ(art.cells.cell(art.cells.height() - 1, kWidth - 1).byte, '#');
}

// A caller that shows only the top keeps only those rows.
TEST(XBinReader, KeepsNoMoreRowsThanAsked) {
    // Five rows are declared but only three cells are given; the limit of 2 stops first and marks
    // the screen cut.
    const ArtScreen art = readXBin(withFields(1, 5, 16, 0,
                                              std::string("a\x07"
                                                          "b\x07"
                                                          "c\x07",
                                                          6)),
                                   2);
    EXPECT_EQ(art.cells.height(), 2U);
    EXPECT_EQ(art.cells.rowBytes(1), "b");
    EXPECT_TRUE(art.cells.wasCut());
}

} // namespace
} // namespace vellumo
