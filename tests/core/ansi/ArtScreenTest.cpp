#include "core/ansi/ArtScreen.h"

#include "support/SauceBytes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace vellumo {
namespace {

using test::SauceFields;
using test::sauceTrailer;
using test::TempFolder;

struct ArtScreenCase {
    const char* name;
    // Without a record when null.
    const char* fontName;
    std::uint8_t flags;
    FontFace face;
    CellSize cell;
    int codePage;
    bool iceColors;
    bool legacyAspect;
};

class ArtScreenOfRecord : public testing::TestWithParam<ArtScreenCase> {};

// The record's font name and flags describe the screen the art was drawn on.
TEST_P(ArtScreenOfRecord, DescribesTheScreen) {
    const ArtScreenCase& c = GetParam();
    const TempFolder folder;
    std::string bytes = "\x1B[31mA";
    if (c.fontName) {
        SauceFields fields;
        fields.dataType = 1;
        fields.fileType = 1;
        fields.flags = c.flags;
        fields.fontName = c.fontName;
        bytes += sauceTrailer(fields, {}, true);
    }
    const std::optional<ArtScreen> screen = readArtScreen(folder.write("art.ans", bytes));
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->font.face, c.face);
    EXPECT_EQ(screen->font.cell, c.cell);
    EXPECT_EQ(screen->font.codePage, c.codePage);
    EXPECT_EQ(screen->iceColors, c.iceColors);
    EXPECT_EQ(screen->legacyAspect, c.legacyAspect);
    EXPECT_EQ(screen->sauce.has_value(), c.fontName != nullptr);
    // Nothing in a record changes the palette or brings a font: the format has none.
    EXPECT_EQ(screen->palette, kVgaColors);
    EXPECT_TRUE(screen->embeddedFont.empty());
    EXPECT_EQ(screen->cells.cell(0, 0).byte, 'A');
}

INSTANTIATE_TEST_SUITE_P(
    ArtScreen, ArtScreenOfRecord,
    testing::Values(
        ArtScreenCase{"NoRecord", nullptr, 0, FontFace::IbmVga, {8, 16}, 437, false, false},
        ArtScreenCase{"IbmVga", "IBM VGA", 0, FontFace::IbmVga, {8, 16}, 437, false, false},
        ArtScreenCase{"NinePixels", "IBM VGA", 0x04, FontFace::IbmVga, {9, 16}, 437, false, false},
        ArtScreenCase{"Russian", "IBM VGA 866", 0, FontFace::IbmVga, {8, 16}, 866, false, false},
        ArtScreenCase{"Ega", "IBM EGA", 0x04, FontFace::IbmEga, {8, 14}, 437, false, false},
        ArtScreenCase{"Vga50", "IBM VGA50 850", 0, FontFace::IbmVga50, {8, 8}, 850, false, false},
        ArtScreenCase{"IceColors", "IBM VGA", 0x01, FontFace::IbmVga, {8, 16}, 437, true, false},
        ArtScreenCase{"LegacyAspect", "IBM VGA", 0x08, FontFace::IbmVga, {8, 16}, 437, false, true},
        ArtScreenCase{
            "SquarePixels", "IBM VGA", 0x10, FontFace::IbmVga, {8, 16}, 437, false, false},
        ArtScreenCase{
            "AspectBitsBoth", "IBM VGA", 0x18, FontFace::IbmVga, {8, 16}, 437, false, false},
        ArtScreenCase{"Everything", "IBM VGA", 0x0D, FontFace::IbmVga, {9, 16}, 437, true, true},
        ArtScreenCase{
            "Amiga", "Amiga Topaz 2+", 0, FontFace::AmigaTopaz2Plus, {8, 8}, 819, false, false},
        ArtScreenCase{
            "UnknownName", "Nobody's Font", 0, FontFace::IbmVga, {8, 16}, 437, false, false}),
    [](const testing::TestParamInfo<ArtScreenCase>& test) { return test.param.name; });

TEST(ArtScreen, TextIsNoArt) {
    const TempFolder folder;
    EXPECT_FALSE(readArtScreen(folder.write("notes.nfo", "\x1B[31mA")));
}

} // namespace
} // namespace vellumo
