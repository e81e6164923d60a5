// The build's gathering of IBM's glyphs, run as the build runs it on fonts written here.
#include "bitmap/IbmGlyphs.h"
#include "support/PsfBytes.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <cstdint>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <span>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace vellumo {
namespace {

using test::TempFolder;
namespace fs = std::filesystem;

struct Outcome {
    int status = -1;
    std::string error;
};

Outcome generate(const TempFolder& folder, const std::vector<std::string>& arguments) {
    const fs::path errors = folder / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::vector<std::string> argv = {VELLUMO_IBM_GLYPH_GENERATOR};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> pointers;
    for (std::string& argument : argv) {
        pointers.push_back(argument.data());
    }
    pointers.push_back(nullptr);
    pid_t pid = 0;
    Outcome outcome;
    const int spawned =
        posix_spawn(&pid, VELLUMO_IBM_GLYPH_GENERATOR, &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int waitStatus = 0;
    if (spawned != 0 || ::waitpid(pid, &waitStatus, 0) != pid || !WIFEXITED(waitStatus)) {
        ADD_FAILURE() << "the generator did not run to its end";
        return outcome;
    }
    outcome.status = WEXITSTATUS(waitStatus);
    outcome.error = test::readFile(errors);
    return outcome;
}

// 256 glyphs of `height` rows, each of its byte's value (so the glyph shows which byte it is),
// but for the bytes given blank.
std::string glyphsOfTheirBytes(int height, const std::vector<unsigned>& blank = {}) {
    std::string bitmaps;
    for (unsigned byte = 0; byte < 256; ++byte) {
        const bool isBlank = std::find(blank.begin(), blank.end(), byte) != blank.end();
        bitmaps.append(static_cast<std::size_t>(height), static_cast<char>(isBlank ? 0 : byte));
    }
    return bitmaps;
}

// Each of glyph's rows; empty when the character has none.
std::vector<std::uint8_t> rowsOf(const IbmGlyphs& glyphs, char32_t character) {
    const std::span<const std::uint8_t> rows = glyphs.find(character);
    return {rows.begin(), rows.end()};
}

std::vector<std::uint8_t> filled(std::uint8_t row, std::size_t height) {
    return std::vector<std::uint8_t>(height, row);
}

// Each character's glyph comes from the first font that draws it, at the place its code page
// gives it; one file is written for each height.
TEST(IbmGlyphGenerator, TheFirstFontThatDrawsACharacterGivesItsGlyph) {
    const TempFolder folder;
    // Code page 437's font, its B left blank, as is its no-break space by right.
    const fs::path first =
        folder.write("cp437-8x8.psf", test::psf1Bytes(0, 8, glyphsOfTheirBytes(8, {'B', 0xFF})));
    // Code page 850's, each glyph another than the first font's; 850 has the slashed O at 0x9D
    // where 437 has the yen sign.
    std::string second = test::psf1Bytes(0, 8, glyphsOfTheirBytes(8));
    for (std::size_t i = 4; i < second.size(); ++i) {
        second[i] = static_cast<char>(static_cast<unsigned char>(second[i]) ^ 0x80U);
    }
    const fs::path secondFile = folder.write("cp850-8x8.psf", second);
    const fs::path taller =
        folder.write("cp437-8x14.psf", test::psf1Bytes(0, 14, glyphsOfTheirBytes(14)));
    const fs::path out = folder / "share" / "vellumo";
    const Outcome outcome =
        generate(folder, {out.string(), "437=" + first.string(), "850=" + secondFile.string(),
                          "437=" + taller.string()});
    ASSERT_EQ(outcome.status, 0) << outcome.error;
    EXPECT_EQ(outcome.error, "");

    const std::optional<IbmGlyphs> eight = IbmGlyphs::read(out / "ibm-8x8.glyphs");
    ASSERT_TRUE(eight);
    EXPECT_EQ(eight->height(), 8);
    EXPECT_EQ(rowsOf(*eight, U'A'), filled('A', 8));
    EXPECT_EQ(rowsOf(*eight, U'\u263A'), filled(0x01, 8));
    EXPECT_EQ(rowsOf(*eight, U'\u00A5'), filled(0x9D, 8));
    EXPECT_EQ(rowsOf(*eight, U'\u00A0'), filled(0x00, 8));
    // The first font's blank B is no glyph: the second's is taken.
    EXPECT_EQ(rowsOf(*eight, U'B'), filled('B' ^ 0x80, 8));
    EXPECT_EQ(rowsOf(*eight, U'\u00D8'), filled(0x9D ^ 0x80, 8));
    // A blank, and NUL, are no glyph to look up.
    EXPECT_EQ(rowsOf(*eight, U' '), std::vector<std::uint8_t>());
    const std::optional<IbmGlyphs> fourteen = IbmGlyphs::read(out / "ibm-8x14.glyphs");
    ASSERT_TRUE(fourteen);
    EXPECT_EQ(rowsOf(*fourteen, U'A'), filled('A', 14));
    EXPECT_EQ(rowsOf(*fourteen, U'\u00D8'), std::vector<std::uint8_t>());
}

// A font that says which characters its glyphs show must say its code page's: a place it gives
// another character is not taken, but the pictures of the control bytes are the screen's
// whatever it calls them.
TEST(IbmGlyphGenerator, APlaceTheFontsTableGivesAnotherCharacterIsNotTaken) {
    const TempFolder folder;
    // Each place its byte's code point, but C's the Cyrillic Es.
    std::vector<test::PsfEntry> entries;
    for (unsigned byte = 0; byte < 256; ++byte) {
        const char32_t c = byte == 'C' ? U'\u0421' : static_cast<char32_t>(byte);
        entries.push_back({std::u32string(1, c), {}});
    }
    const fs::path font =
        folder.write("cp437.psf", test::psf2Bytes({.flags = 1, .height = 8}, glyphsOfTheirBytes(8),
                                                  test::psfTable(2, entries, 256)));
    const Outcome outcome = generate(folder, {folder.path().string(), "437=" + font.string()});
    ASSERT_EQ(outcome.status, 0) << outcome.error;
    const std::optional<IbmGlyphs> glyphs = IbmGlyphs::read(folder / "ibm-8x8.glyphs");
    ASSERT_TRUE(glyphs);
    EXPECT_EQ(rowsOf(*glyphs, U'B'), filled('B', 8));
    EXPECT_EQ(rowsOf(*glyphs, U'C'), std::vector<std::uint8_t>());
    EXPECT_EQ(rowsOf(*glyphs, U'\u0421'), std::vector<std::uint8_t>());
    EXPECT_EQ(rowsOf(*glyphs, U'\u263A'), filled(0x01, 8));
}

TEST(IbmGlyphGenerator, WhatItCannotUseStopsItWithWhy) {
    const TempFolder folder;
    const fs::path font = folder.write("cp437.psf", test::psf1Bytes(0, 8, glyphsOfTheirBytes(8)));
    const fs::path wide = folder.write(
        "wide.psf", test::psf2Bytes({.width = 9, .height = 8}, std::string(256 * 16, '\x01')));
    const struct {
        const char* label;
        std::vector<std::string> arguments;
        std::string says;
    } cases[] = {
        {"no font", {folder.path().string()}, "usage: vellumo_ibm_glyph_generator"},
        {"no code page", {folder.path().string(), font.string()}, "not CODE_PAGE=FONT_FILE"},
        {"a code page with no screen",
         {folder.path().string(), "1252=" + font.string()},
         "no screen of code page 1252"},
        {"a missing font",
         {folder.path().string(), "437=" + (folder / "none.psf").string()},
         "none.psf\": No such file or directory"},
        {"glyphs nine pixels wide",
         {folder.path().string(), "437=" + wide.string()},
         "is not a font of 256 glyphs eight pixels wide"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = generate(folder, c.arguments);
        EXPECT_NE(outcome.status, 0) << c.label;
        EXPECT_NE(outcome.error.find(c.says), std::string::npos)
            << c.label << ": " << outcome.error;
    }
    EXPECT_FALSE(fs::exists(folder / "ibm-8x8.glyphs"));
}

} // namespace
} // namespace vellumo
