/*
 * Tests IbmGlyphs, which holds one glyph per character at a fixed height and keeps only the first
 * glyph added for each. Glyphs are built with add and looked up with find. fileBytes writes them
 * out, and read or fromFileBytes bring them back, refusing any file that does not match the layout
 * exactly. The tests also cover which glyph file each font face uses and the folder the installed
 * files are found in.
 */
#include "bitmap/IbmGlyphs.h"

#include "core/files/RunningExecutable.h"
#include "support/TempFolder.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vellumo {
namespace {

using test::TempFolder;

std::vector<std::uint8_t> rowsOf(std::span<const std::uint8_t> rows) {
    return {rows.begin(), rows.end()};
}

// Each row is one more than the last, so a shifted, padded or cut glyph shows up as different
// rows.
std::vector<std::uint8_t> glyph(std::uint8_t first, std::size_t height) {
    std::vector<std::uint8_t> rows;
    for (std::size_t y = 0; y < height; ++y) {
        rows.push_back(static_cast<std::uint8_t>(first + y));
    }
    return rows;
}

// The characters are added out of code point order, with the smiley first, to show that
// characters() sorts them.
IbmGlyphs threeGlyphs() {
    IbmGlyphs glyphs(14);
    glyphs.add(U'\u263A', glyph(0x10, 14));
    glyphs.add(U'A', glyph(0x20, 14));
    glyphs.add(U'\u0416', glyph(0x30, 14));
    return glyphs;
}

// The font gathered first gives a character's glyph; the characters are looked up however they
// came.
TEST(IbmGlyphs, HoldsTheFirstGlyphOfEachCharacter) {
    IbmGlyphs glyphs = threeGlyphs();
    // A second add for a character already held returns false and leaves the first glyph in place,
    // so size stays 3.
    EXPECT_FALSE(glyphs.add(U'A', glyph(0x70, 14)));
    EXPECT_EQ(glyphs.size(), 3U);
    EXPECT_EQ(rowsOf(glyphs.find(U'A')), glyph(0x20, 14));
    EXPECT_EQ(rowsOf(glyphs.find(U'\u263A')), glyph(0x10, 14));
    EXPECT_EQ(rowsOf(glyphs.find(U'\u0416')), glyph(0x30, 14));
    EXPECT_TRUE(glyphs.find(U'B').empty());
    EXPECT_TRUE(glyphs.find(U'\0').empty());
    // Sorted by code point: A (0x41), then U+0416, then U+263A.
    EXPECT_EQ(std::u32string(glyphs.characters().begin(), glyphs.characters().end()),
              U"A\u0416\u263A");
    // Rows short of the height are blank below; rows past it are left out.
    EXPECT_TRUE(glyphs.add(U'.', std::vector<std::uint8_t>{0xFF, 0x81}));
    // Two rows given at height 14 come back as those two rows followed by twelve zero rows.
    EXPECT_EQ(rowsOf(glyphs.find(U'.')),
              (std::vector<std::uint8_t>{0xFF, 0x81, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // Twenty rows starting at 1 are cut to the first fourteen, which is glyph(1, 14).
    EXPECT_TRUE(glyphs.add(U',', glyph(1, 20)));
    EXPECT_EQ(rowsOf(glyphs.find(U',')), glyph(1, 14));
}

TEST(IbmGlyphs, AFileReadsAsItWasWritten) {
    const IbmGlyphs written = threeGlyphs();
    const TempFolder folder;
    const std::optional<IbmGlyphs> read =
        IbmGlyphs::read(folder.write("ibm-8x14.glyphs", written.fileBytes()));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->height(), 14);
    EXPECT_EQ(read->size(), 3U);
    for (const char32_t c : {U'A', U'\u263A', U'\u0416'}) {
        EXPECT_EQ(rowsOf(read->find(c)), rowsOf(written.find(c)));
    }
    // Little-endian whatever the machine: the mark, the format, the height, the count, the
    // characters rising, then the rows.
    const std::string bytes = written.fileBytes();
    // The 20-byte header is an 8-byte mark and then three 4-byte fields; the first character
    // starts at byte 20.
    EXPECT_EQ(bytes.substr(0, 24),
              std::string("VLMIBMGL\x01\0\0\0\x0E\0\0\0\x03\0\0\0A\0\0\0", 24));
    EXPECT_EQ(bytes.substr(24, 8), std::string("\x16\x04\0\0\x3A\x26\0\0", 8));
    // 20 header bytes plus 3 glyphs of 4 character bytes and 14 rows each: 20 + 54 = 74.
    EXPECT_EQ(bytes.size(), 20 + 3 * (4 + 14U));
}

// A file that is not one, or is damaged, is not read: its glyphs would be wrong.
TEST(IbmGlyphs, ADamagedFileIsNotRead) {
    const std::string good = threeGlyphs().fileBytes();
    const auto replaced = [&](std::size_t at, std::string_view with) {
        std::string bytes = good;
        bytes.replace(at, with.size(), with);
        return bytes;
    };
    // Each case changes one field at the offsets shown above: height at 12 (0x21 is 33 rows),
    // count at 16, characters from 20. Putting U+0417 first breaks the rising order, and putting A
    // second repeats a character.
    const struct {
        const char* label;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"cut short", good.substr(0, good.size() - 1)},
        {"a byte too many", good + '\0'},
        {"header only", good.substr(0, 20)},
        {"another mark", replaced(0, "VLMGLYPH")},
        {"another format", replaced(8, std::string("\x02\0\0\0", 4))},
        {"no rows", replaced(12, std::string("\0\0\0\0", 4))},
        {"taller than a cell", replaced(12, std::string("\x21\0\0\0", 4))},
        {"more glyphs than held", replaced(16, std::string("\x04\0\0\0", 4))},
        {"characters not rising", replaced(20, std::string("\x17\x04\0\0", 4))},
        {"a character twice", replaced(24, std::string("A\0\0\0", 4))},
    };
    const TempFolder folder;
    for (const auto& c : cases) {
        EXPECT_FALSE(IbmGlyphs::fromFileBytes(c.bytes)) << c.label;
        EXPECT_FALSE(IbmGlyphs::read(folder.write("damaged.glyphs", c.bytes))) << c.label;
    }
    EXPECT_FALSE(IbmGlyphs::read(folder / "missing.glyphs"));
    // A path that names a folder is not read as a glyph file.
    EXPECT_FALSE(IbmGlyphs::read(folder.path()));
}

TEST(IbmGlyphs, EachIbmFaceHasTheFileOfItsHeight) {
    const struct {
        FontFace face;
        std::string_view file;
    } cases[] = {
        {FontFace::IbmVga, "ibm-8x16.glyphs"},
        {FontFace::IbmEga, "ibm-8x14.glyphs"},
        {FontFace::IbmVga50, "ibm-8x8.glyphs"},
        {FontFace::IbmEga43, "ibm-8x8.glyphs"},
        // IBM's code-page fonts have no 8x19, nor an Amiga's face.
        {FontFace::IbmVga25G, ""},
        {FontFace::AmigaTopaz2Plus, ""},
        {FontFace::AmigaMicroKnight, ""},
    };
    // The 43- and 50-line faces share the 8x8 file, and a face with no IBM height gets an empty
    // name.
    for (const auto& c : cases) {
        EXPECT_EQ(ibmGlyphFileName(c.face), c.file) << fontFaceName(c.face);
    }
}

// The programs in bin/ find them in share/vellumo beside it, built or installed.
TEST(IbmGlyphs, TheFolderIsShareVellumoBesideTheProgramsFolder) {
    EXPECT_EQ(installedIbmGlyphFolder(),
              runningExecutable().parent_path().parent_path() / "share" / "vellumo");
}

} // namespace
} // namespace vellumo
