#include "core/formats/BinArt.h"

#include "core/ansi/AnsiInterpreter.h"
#include "core/formats/TextModeAttribute.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>

namespace vellumo {
namespace {

using namespace std::string_view_literals;

SauceRecord binaryTextRecord(std::uint8_t fileType, std::uint8_t flags = 0) {
    SauceRecord record;
    record.dataType = 5;
    record.fileType = fileType;
    record.flags = flags;
    return record;
}

// Pairs for `cells` cells: the characters A-Z in turn, each with an attribute of its own.
std::string pairs(std::size_t cells) {
    std::string text;
    for (std::size_t i = 0; i < cells; ++i) {
        text += static_cast<char>('A' + i % 26);
        text += static_cast<char>(i % 256);
    }
    return text;
}

struct WidthCase {
    const char* name;
    std::optional<SauceRecord> sauce;
    std::size_t width;
};

class BinWidth : public testing::TestWithParam<WidthCase> {};

// A BinaryText record gives the columns over two; anything else leaves 160.
TEST_P(BinWidth, ComesFromTheRecord) {
    const WidthCase& c = GetParam();
    EXPECT_EQ(binWidth(c.sauce), c.width);
    const ArtScreen art = readBinArt(pairs(c.width + 1), c.sauce);
    EXPECT_EQ(art.cells.width(), c.width);
    EXPECT_EQ(art.cells.height(), 2U);
}

SauceRecord ansiRecord() {
    SauceRecord record;
    record.dataType = 1;
    record.fileType = 1;
    record.info[0] = 80;
    return record;
}

INSTANTIATE_TEST_SUITE_P(Widths, BinWidth,
                         testing::Values(WidthCase{"NoRecord", std::nullopt, 160},
                                         WidthCase{"FileType40", binaryTextRecord(40), 80},
                                         WidthCase{"FileType1", binaryTextRecord(1), 2},
                                         WidthCase{"FileType255", binaryTextRecord(255), 510},
                                         WidthCase{"FileType0", binaryTextRecord(0), 160},
                                         WidthCase{"CharacterRecord", ansiRecord(), 160}),
                         [](const testing::TestParamInfo<WidthCase>& test) {
                             return test.param.name;
                         });

// Each pair is a cell, row after row; an odd last byte is no cell.
TEST(BinArtTest, PutsPairsRowAfterRow) {
    const ArtScreen art = readBinArt("A\x07"
                                     "B\x1F"
                                     "C\x70"
                                     "D\x9C"
                                     "E\x4E"
                                     "F"sv,
                                     binaryTextRecord(1));
    ASSERT_EQ(art.cells.width(), 2U);
    ASSERT_EQ(art.cells.height(), 3U);
    EXPECT_EQ(art.cells.rowBytes(0), "AB");
    EXPECT_EQ(art.cells.rowBytes(1), "CD");
    EXPECT_EQ(art.cells.rowBytes(2), "E ");
    EXPECT_EQ(art.cells.cell(0, 1).look, lookOfAttribute(0x1F, false));
    EXPECT_EQ(art.cells.cell(1, 1).look, lookOfAttribute(0x9C, false));
    EXPECT_EQ(art.cells.cell(2, 1).look, AnsiLook{});
    EXPECT_FALSE(art.cells.wasCut());
}

struct IceCase {
    const char* name;
    std::optional<SauceRecord> sauce;
    bool iceColors;
};

class BinIceColors : public testing::TestWithParam<IceCase> {};

// Bit 0 of the record's flags lends the blink bit to the background.
TEST_P(BinIceColors, FollowTheRecordsFlags) {
    const IceCase& c = GetParam();
    const ArtScreen art = readBinArt("X\x9C"sv, c.sauce);
    EXPECT_EQ(art.iceColors, c.iceColors);
    EXPECT_EQ(art.cells.cell(0, 0).look, lookOfAttribute(0x9C, c.iceColors));
}

INSTANTIATE_TEST_SUITE_P(
    Flags, BinIceColors,
    testing::Values(IceCase{"NoRecord", std::nullopt, false},
                    IceCase{"Blinking", binaryTextRecord(40, 0x00), false},
                    IceCase{"Ice", binaryTextRecord(40, 0x01), true},
                    IceCase{"IceAndNinePixels", binaryTextRecord(40, 0x05), true}),
    [](const testing::TestParamInfo<IceCase>& test) { return test.param.name; });

// The font, its letter spacing and the aspect come from the record as for ANSI art.
TEST(BinArtTest, TakesTheFontTheRecordNames) {
    SauceRecord record = binaryTextRecord(40, 0x04 | 0x08);
    record.fontName = "IBM VGA 866";
    const ArtScreen art = readBinArt(pairs(3), record);
    EXPECT_EQ(art.font.codePage, 866);
    EXPECT_EQ(art.font.cell.width, 9);
    EXPECT_TRUE(art.legacyAspect);
    EXPECT_TRUE(art.embeddedFont.empty());
    ASSERT_TRUE(art.sauce.has_value());
    EXPECT_EQ(art.sauce->fontName, "IBM VGA 866");
}

// However the file is cut, the cells that are there come back, each in its place.
TEST(BinArtTest, KeepsTheCellsOfEveryCut) {
    const std::string text = pairs(7);
    for (std::size_t size = 0; size <= text.size(); ++size) {
        SCOPED_TRACE(size);
        const ArtScreen art =
            readBinArt(std::string_view(text).substr(0, size), binaryTextRecord(2));
        const std::size_t cells = size / 2;
        ASSERT_EQ(art.cells.height(), (cells + 3) / 4);
        for (std::size_t i = 0; i < cells; ++i) {
            EXPECT_EQ(art.cells.cell(i / 4, i % 4).byte, static_cast<std::uint8_t>('A' + i));
        }
    }
}

// A preview's rows, and the cell cap for any file, bound the screen; the rest is cut.
TEST(BinArtTest, StopsAtTheRowLimitAndTheCellCap) {
    const ArtScreen preview =
        readBinArt(pairs(50), binaryTextRecord(5), AnsiReadLimits{.mostRows = 3});
    EXPECT_EQ(preview.cells.height(), 3U);
    EXPECT_TRUE(preview.cells.wasCut());

    const std::size_t width = 510;
    const std::size_t rows = kMostAnsiCells / width;
    const std::string beyond((rows * width + 1) * 2, '\xB1');
    const ArtScreen huge = readBinArt(beyond, binaryTextRecord(255));
    EXPECT_EQ(huge.cells.height(), rows);
    EXPECT_TRUE(huge.cells.wasCut());
}

} // namespace
} // namespace vellumo
