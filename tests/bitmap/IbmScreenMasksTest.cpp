#include "bitmap/IbmScreenMasks.h"

#include "bitmap/ArtCharacters.h"
#include "bitmap/GlyphMaskCache.h"
#include "bitmap/IbmGlyphs.h"
#include "bitmap/PsfFont.h"
#include "core/charsets/CodePage.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace vellumo {
namespace {

using test::TempFolder;
namespace fs = std::filesystem;

std::vector<std::uint8_t> glyphRows(const GlyphMasks& masks, unsigned glyph) {
    std::vector<std::uint8_t> rows;
    for (int y = 0; y < masks.height(); ++y) {
        rows.push_back(masks.row(glyph, y));
    }
    return rows;
}

std::vector<std::uint8_t> filled(std::uint8_t row, std::size_t height) {
    return std::vector<std::uint8_t>(height, row);
}

// A glyph file of a few characters, each glyph rows of one byte: A 0x41s, B 0x42s, the smiley
// 0x01s, the no-break space blank.
IbmGlyphs fewGlyphs(int height) {
    IbmGlyphs glyphs(height);
    const auto h = static_cast<std::size_t>(height);
    glyphs.add(U'A', filled(0x41, h));
    glyphs.add(U'B', filled(0x42, h));
    glyphs.add(U'\u263A', filled(0x01, h));
    glyphs.add(U'\u00A0', filled(0x00, h));
    return glyphs;
}

// Masks of another font for the stand-in: every byte's glyph rows of 0xF0.
GlyphMasks standInMasks(int height) {
    return GlyphMasks::fromRows(
        std::vector<std::uint8_t>(256 * static_cast<std::size_t>(height), 0xF0), height);
}

class IbmScreenMasksTest : public ::testing::Test {
protected:
    TempFolder folder;
    fs::path glyphs = folder / "share" / "vellumo";
    void SetUp() override {
        folder.write("share/vellumo/ibm-8x16.glyphs", fewGlyphs(16).fileBytes());
        folder.write("share/vellumo/ibm-8x8.glyphs", fewGlyphs(8).fileBytes());
    }
};

// Each byte shows its character's glyph; a byte whose character no file holds is blank and
// named missing, one that shows nothing (blank, NUL, U+FFFD, a control another charset gives a
// byte) blank and not missing.
TEST_F(IbmScreenMasksTest, EachByteShowsItsCharactersGlyphOrIsMissing) {
    std::array<char32_t, 256> characters;
    characters.fill(U'\uFFFD');
    characters[0x00] = U'\0';
    characters[0x01] = U'\u263A';
    characters[0x02] = U'\u0001';
    characters[0x20] = U' ';
    characters[0x41] = U'A';
    characters[0x42] = U'B';
    characters[0x43] = U'C';
    characters[0x7F] = U'\u007F';
    characters[0x85] = U'\u0085';
    characters[0xC1] = U'A';
    characters[0xE0] = U'\u03B1';
    characters[0xFF] = U'\u00A0';
    std::string problem = "left from before";
    const std::optional<IbmScreenMasks> ibm =
        ibmScreenMasks(FontFace::IbmVga, characters, glyphs, problem);
    ASSERT_TRUE(ibm);
    EXPECT_EQ(problem, "");
    EXPECT_EQ(ibm->masks.height(), 16);
    EXPECT_EQ(ibm->masks.glyphCount(), 256U);
    EXPECT_EQ(ibm->missing, (std::vector<std::uint8_t>{0x43, 0xE0}));
    const std::map<unsigned, std::uint8_t> lit = {
        {0x01, 0x01}, {0x41, 0x41}, {0x42, 0x42}, {0xC1, 0x41}};
    for (unsigned byte = 0; byte < 256; ++byte) {
        const auto found = lit.find(byte);
        EXPECT_EQ(glyphRows(ibm->masks, byte), filled(found == lit.end() ? 0 : found->second, 16))
            << "byte " << byte;
    }
}

TEST_F(IbmScreenMasksTest, TheFiftyAndFortyThreeLineFacesShareTheEightByEight) {
    const std::array<char32_t, 256> characters = screenCharactersOf(437);
    for (const FontFace face : {FontFace::IbmVga50, FontFace::IbmEga43}) {
        std::string problem;
        const std::optional<IbmScreenMasks> ibm = ibmScreenMasks(face, characters, glyphs, problem);
        ASSERT_TRUE(ibm) << fontFaceName(face);
        EXPECT_EQ(ibm->masks.height(), 8);
        EXPECT_EQ(glyphRows(ibm->masks, 'B'), filled(0x42, 8));
        EXPECT_EQ(glyphRows(ibm->masks, 0x01), filled(0x01, 8));
    }
}

// A face IBM's fonts have no size for is none of theirs; one whose file is missing or damaged
// names the file and what it is built from.
TEST_F(IbmScreenMasksTest, AFaceWithoutItsFileSaysWhichIsMissing) {
    const std::array<char32_t, 256> characters = screenCharactersOf(437);
    for (const FontFace face : {FontFace::IbmVga25G, FontFace::AmigaTopaz1}) {
        std::string problem;
        EXPECT_FALSE(ibmScreenMasks(face, characters, glyphs, problem)) << fontFaceName(face);
        EXPECT_EQ(problem, "") << fontFaceName(face);
    }
    folder.write("share/vellumo/ibm-8x16.glyphs", "damaged");
    const struct {
        FontFace face;
        std::string file;
    } missing[] = {
        {FontFace::IbmEga, "ibm-8x14.glyphs"},
        {FontFace::IbmVga, "ibm-8x16.glyphs"},
    };
    for (const auto& m : missing) {
        std::string problem;
        EXPECT_FALSE(ibmScreenMasks(m.face, characters, glyphs, problem));
        EXPECT_EQ(problem, "IBM's screen glyphs \"" + (glyphs / m.file).string() +
                               "\" cannot be read (they are built from the fonts of console-data)");
        EXPECT_EQ(unreadableIbmGlyphsNote(m.face, problem),
                  problem + ": the font \"" +
                      (m.face == FontFace::IbmEga ? "Px IBM EGA8" : "Px IBM VGA8") +
                      "\" (package fonts-pc) stands in");
    }
}

// The stand-in draws the missing bytes' characters and nothing else; its glyphs go where the
// IBM glyphs lack theirs, and what is kept of it is those glyphs alone.
TEST_F(IbmScreenMasksTest, AStandInDrawsOnlyTheMissingBytes) {
    const std::array<char32_t, 256> characters = screenCharactersOf(437);
    std::string problem;
    const std::optional<IbmScreenMasks> ibm =
        ibmScreenMasks(FontFace::IbmVga, characters, glyphs, problem);
    ASSERT_TRUE(ibm);
    const std::array<char32_t, 256> standIn = standInCharacters(characters, ibm->missing);
    for (unsigned byte = 0; byte < 256; ++byte) {
        const bool missing = std::ranges::find(ibm->missing, byte) != ibm->missing.end();
        EXPECT_EQ(standIn[byte], missing ? characters[byte] : U'\uFFFD') << byte;
    }
    const GlyphMasks drawn = withStandIns(*ibm, standInMasks(16));
    EXPECT_EQ(glyphRows(drawn, 'A'), filled(0x41, 16));
    EXPECT_EQ(glyphRows(drawn, 'C'), filled(0xF0, 16));
    EXPECT_EQ(glyphRows(drawn, ' '), filled(0x00, 16));
    EXPECT_EQ(glyphRows(drawn, 0xFF), filled(0x00, 16));
    const GlyphMasks kept = standInPart(drawn, ibm->missing);
    EXPECT_EQ(glyphRows(kept, 'A'), filled(0x00, 16));
    EXPECT_EQ(glyphRows(kept, 'C'), filled(0xF0, 16));
    // A stand-in of another height gives the rows both have.
    const GlyphMasks shorter = withStandIns(*ibm, standInMasks(14));
    EXPECT_EQ(glyphRows(shorter, 'C'),
              (std::vector<std::uint8_t>{0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0,
                                         0xF0, 0xF0, 0xF0, 0xF0, 0x00, 0x00}));
}

TEST_F(IbmScreenMasksTest, TheNoteNamesEachLackedCharacterOnceAndTheStandIn) {
    std::array<char32_t, 256> characters = screenCharactersOf(437);
    characters[0x80] = U'\u0416';
    characters[0x81] = U'\u0416';
    characters[0x82] = U'\U0001F600';
    const std::vector<std::uint8_t> missing = {0x43, 0x80, 0x81, 0x82};
    EXPECT_EQ(lackedIbmGlyphs(characters, missing),
              "IBM's code-page fonts have no glyph for U+0043 U+0416 U+1F600");
    EXPECT_EQ(lackedIbmGlyphsNote(FontFace::IbmVga50, characters, missing),
              "IBM's code-page fonts have no glyph for U+0043 U+0416 U+1F600: the font \"Px IBM "
              "CGA\" (package fonts-pc) draws them");
}

// Without a font engine: IBM's glyphs alone when they hold every character; with the masks kept
// of the face's font for the characters they lack; without the glyph files, the masks kept of
// the face's font as a whole. Each time saying what stands in.
TEST_F(IbmScreenMasksTest, KeptMasksStandInWhereIbmsGlyphsDoNot) {
    const GlyphMaskCache cache(folder / "cache" / "vellumo");
    const fs::path font = folder.write("font.ttf", "outlines");
    ArtScreen art{.cells = AnsiScreen(1, 1), .font = {}, .embeddedFont = {}, .sauce = {}};
    std::array<char32_t, 256> held;
    held.fill(U' ');
    held['A'] = U'A';
    held['B'] = U'B';
    std::string note = "left from before";
    const std::optional<GlyphMasks> own = keptArtScreenMasks(art, held, cache, note, glyphs);
    ASSERT_TRUE(own);
    EXPECT_EQ(note, "");
    EXPECT_EQ(glyphRows(*own, 'B'), filled(0x42, 16));

    const std::array<char32_t, 256> characters = screenCharactersOf(437);
    EXPECT_FALSE(keptArtScreenMasks(art, characters, cache, note, glyphs));
    std::string problem;
    const std::optional<IbmScreenMasks> ibm =
        ibmScreenMasks(FontFace::IbmVga, characters, glyphs, problem);
    ASSERT_TRUE(ibm);
    const std::array<char32_t, 256> standIn = standInCharacters(characters, ibm->missing);
    ASSERT_TRUE(cache.keep("Px IBM VGA8", font, standIn, standInMasks(16)));
    const std::optional<GlyphMasks> mixed =
        keptArtScreenMasks(art, characters, cache, note, glyphs);
    ASSERT_TRUE(mixed);
    EXPECT_EQ(glyphRows(*mixed, 'A'), filled(0x41, 16));
    EXPECT_EQ(glyphRows(*mixed, 'a'), filled(0xF0, 16));
    EXPECT_EQ(note, lackedIbmGlyphsNote(FontFace::IbmVga, characters, ibm->missing));

    // The glyph files gone, the masks kept of the whole font stand in, and the note says which
    // file is missing.
    const fs::path none = folder / "nothing here";
    EXPECT_FALSE(keptArtScreenMasks(art, characters, cache, note, none));
    ASSERT_TRUE(cache.keep("Px IBM VGA8", font, characters, standInMasks(16)));
    const std::optional<GlyphMasks> whole = keptArtScreenMasks(art, characters, cache, note, none);
    ASSERT_TRUE(whole);
    EXPECT_EQ(glyphRows(*whole, 'A'), filled(0xF0, 16));
    EXPECT_EQ(note, "IBM's screen glyphs \"" + (none / "ibm-8x16.glyphs").string() +
                        "\" cannot be read (they are built from the fonts of console-data): the "
                        "font \"Px IBM VGA8\" (package fonts-pc) stands in");
}

// IBM's code-page fonts as console-data installs them, first to last as they are trusted.
constexpr int kIbmCodePages[] = {865, 850, 857, 866};

struct IbmFont {
    std::array<char32_t, 256> shown;
    PsfFont font;
};

bool blank(std::span<const std::uint8_t> rows) {
    return std::ranges::all_of(rows, [](std::uint8_t row) { return row == 0; });
}

// The glyph the first of IBM's fonts that holds a character has for it: a place its code page
// gives the character, with something drawn there (but for the no-break space, blank by right).
std::optional<std::vector<std::uint8_t>> firstIbmGlyph(const std::vector<IbmFont>& fonts,
                                                       char32_t character) {
    for (const IbmFont& f : fonts) {
        for (unsigned byte = 0; byte < 256; ++byte) {
            const std::span<const std::uint8_t> rows = f.font.glyph(byte);
            if (f.shown[byte] == character && (!blank(rows) || character == U'\u00A0')) {
                return std::vector<std::uint8_t>(rows.begin(), rows.end());
            }
        }
    }
    return std::nullopt;
}

// Every byte of every screen code page, at each of the three sizes: its glyph is the one of its
// character in the first of IBM's fonts that holds it, read here from the fonts themselves, and
// it is missing exactly when none does.
TEST(IbmScreenMasksFromConsoleData, EveryByteIsTheFirstIbmFontsGlyphOfItsCharacter) {
    const fs::path consoleFonts = VELLUMO_CONSOLE_FONT_DIR;
    if (!fs::exists(consoleFonts / "cp865-8x16.psf.gz")) {
        GTEST_SKIP() << "console-data is not installed";
    }
    const struct {
        FontFace face;
        int height;
    } faces[] = {{FontFace::IbmVga, 16}, {FontFace::IbmEga, 14}, {FontFace::IbmVga50, 8}};
    for (const auto& [face, height] : faces) {
        std::vector<IbmFont> fonts;
        for (const int codePage : kIbmCodePages) {
            const fs::path file = consoleFonts / ("cp" + std::to_string(codePage) + "-8x" +
                                                  std::to_string(height) + ".psf.gz");
            if (fs::exists(file)) {
                fonts.push_back({screenCharactersOf(codePage), PsfFont::read(file)});
            }
        }
        ASSERT_FALSE(fonts.empty());
        for (const int codePage : screenCodePages()) {
            const std::array<char32_t, 256> characters = screenCharactersOf(codePage);
            std::string problem;
            const std::optional<IbmScreenMasks> ibm =
                ibmScreenMasks(face, characters, VELLUMO_IBM_GLYPH_DIR, problem);
            ASSERT_TRUE(ibm) << problem;
            ASSERT_EQ(ibm->masks.height(), height);
            for (unsigned byte = 0; byte < 256; ++byte) {
                SCOPED_TRACE(std::string(fontFaceName(face)) + ", code page " +
                             std::to_string(codePage) + ", byte " + std::to_string(byte));
                const char32_t character = characters[byte];
                const bool missing = std::ranges::find(ibm->missing, byte) != ibm->missing.end();
                const std::vector<std::uint8_t> rows = glyphRows(ibm->masks, byte);
                if (character == U' ' || character == U'\uFFFD') {
                    EXPECT_FALSE(missing);
                    EXPECT_TRUE(blank(rows));
                    continue;
                }
                const std::optional<std::vector<std::uint8_t>> expected =
                    firstIbmGlyph(fonts, character);
                EXPECT_EQ(missing, !expected);
                EXPECT_EQ(rows, expected.value_or(std::vector<std::uint8_t>(
                                    static_cast<std::size_t>(height), 0)));
            }
        }
    }
}

} // namespace
} // namespace vellumo
