#include "core/formats/AdfArt.h"

#include "core/formats/ArtFormatError.h"
#include "core/formats/TextModeAttribute.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vellumo {
namespace {

constexpr std::size_t kHeader = 1 + 192 + 4096;

// 64 colours, each telling its number: red is the colour's number, green and blue count down
// from it.
std::string numberedPalette() {
    std::string palette;
    for (int colour = 0; colour < 64; ++colour) {
        palette += static_cast<char>(colour);
        palette += static_cast<char>(63 - colour);
        palette += static_cast<char>((colour + 32) % 64);
    }
    return palette;
}

// A font whose every byte is different from its neighbours'.
std::string patternFont() {
    std::string font;
    for (std::size_t i = 0; i < 4096; ++i) {
        font += static_cast<char>((i * 7 + i / 256) % 256);
    }
    return font;
}

std::string adfFile(std::string_view cells) {
    return std::string("\x01") + numberedPalette() + patternFont() + std::string(cells);
}

// The sixteen colours are those of the EGA's palette registers, widened as the DAC does.
TEST(AdfArtTest, PicksTheColoursInRegisterOrder) {
    const ArtScreen art = readAdfArt(adfFile("A\x07"), std::nullopt);
    // The registers in the PC's order of colours: blue, green, cyan, red, magenta, brown...
    const int registers[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
    // ... and where ANSI numbers each of them.
    const std::size_t ansiIndex[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    const auto widened = [](int level) {
        return static_cast<std::uint32_t>(level << 2 | level >> 4);
    };
    for (std::size_t pc = 0; pc < 16; ++pc) {
        SCOPED_TRACE(pc);
        const int colour = registers[pc];
        EXPECT_EQ(art.palette[ansiIndex[pc]],
                  widened(colour) << 16 | widened(63 - colour) << 8 | widened((colour + 32) % 64));
    }
    // Blue, red, brown, the bright black and white, spelt out.
    EXPECT_EQ(art.palette[4], 0x04FB86U);
    EXPECT_EQ(art.palette[1], 0x10EF92U);
    EXPECT_EQ(art.palette[3], 0x51AED3U);
    EXPECT_EQ(art.palette[8], 0xE31C61U);
    EXPECT_EQ(art.palette[15], 0xFF007DU);
}

TEST(AdfArtTest, CarriesItsFontAsIs) {
    const ArtScreen art = readAdfArt(adfFile(""), std::nullopt);
    const std::string font = patternFont();
    EXPECT_EQ(art.embeddedFont, std::vector<std::uint8_t>(font.begin(), font.end()));
    EXPECT_EQ(art.font.cell.width, 8);
    EXPECT_EQ(art.font.cell.height, 16);
    EXPECT_EQ(art.cells.height(), 0U);
}

// Eighty columns of pairs, always in iCE colours: the blink bit brightens the background.
TEST(AdfArtTest, PutsEightyColumnsInIceColours) {
    std::string cells;
    for (int i = 0; i < 81; ++i) {
        cells += static_cast<char>('0' + i % 10);
        cells += '\x9C';
    }
    const ArtScreen art = readAdfArt(adfFile(cells + "\xDB"), std::nullopt);
    ASSERT_EQ(art.cells.width(), 80U);
    ASSERT_EQ(art.cells.height(), 2U);
    EXPECT_EQ(art.cells.rowBytes(1).substr(0, 2), "0 ");
    EXPECT_TRUE(art.iceColors);
    EXPECT_EQ(art.cells.cell(0, 0).look, lookOfAttribute(0x9C, true));
    EXPECT_EQ(art.cells.cell(0, 0).look.background, AnsiColor::palette(12));
}

// A record names a face, but the art's own font draws it; the record is kept.
TEST(AdfArtTest, KeepsItsFontWhateverTheRecordNames) {
    SauceRecord record;
    record.dataType = 1;
    record.fontName = "Amiga Topaz 1";
    record.flags = 0x04;
    const ArtScreen art = readAdfArt(adfFile("A\x07"), record);
    EXPECT_EQ(art.font.face, FontFace::IbmVga);
    EXPECT_EQ(art.font.cell.width, 8);
    EXPECT_EQ(art.embeddedFont.size(), 4096U);
    ASSERT_TRUE(art.sauce.has_value());
    EXPECT_EQ(art.sauce->fontName, "Amiga Topaz 1");
}

// Cut in its palette or font the file is no art and says where it ends; cut in its cells, the
// cells that are there come back.
TEST(AdfArtTest, TellsOrKeepsWhatIsThereAtEveryCut) {
    std::string cells;
    for (int i = 0; i < 83; ++i) {
        cells += static_cast<char>('A' + i % 26);
        cells += '\x1E';
    }
    const std::string file = adfFile(cells);
    for (std::size_t size = 0; size <= file.size(); ++size) {
        SCOPED_TRACE(size);
        const std::string_view text = std::string_view(file).substr(0, size);
        if (size < kHeader) {
            try {
                (void)readAdfArt(text, std::nullopt);
                ADD_FAILURE() << "no error";
            } catch (const ArtFormatError& error) {
                EXPECT_NE(std::string(error.what()).find(size < 193 ? "palette" : "font"),
                          std::string::npos)
                    << error.what();
            }
            continue;
        }
        const ArtScreen art = readAdfArt(text, std::nullopt);
        const std::size_t count = (size - kHeader) / 2;
        ASSERT_EQ(art.cells.height(), (count + 79) / 80);
        if (count > 0) {
            EXPECT_EQ(art.cells.cell((count - 1) / 80, (count - 1) % 80).byte,
                      static_cast<std::uint8_t>('A' + (count - 1) % 26));
        }
    }
}

TEST(AdfArtTest, StopsAtTheRowLimitAndTheCellCap) {
    const std::string cells(80 * 2 * 10, '\x1F');
    const ArtScreen preview =
        readAdfArt(adfFile(cells), std::nullopt, AnsiReadLimits{.mostRows = 4});
    EXPECT_EQ(preview.cells.height(), 4U);
    EXPECT_TRUE(preview.cells.wasCut());

    const ArtScreen huge =
        readAdfArt(adfFile(std::string(8'000'000 * 2 + 2, '\xDB')), std::nullopt);
    EXPECT_EQ(huge.cells.height(), 100'000U);
    EXPECT_TRUE(huge.cells.wasCut());
}

} // namespace
} // namespace vellumo
