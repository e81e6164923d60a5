#include "bitmap/GlyphMaskCache.h"

#include "bitmap/ArtCharacters.h"
#include "support/TempFolder.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace vellumo {
namespace {

using test::TempFolder;
namespace fs = std::filesystem;

constexpr std::string_view kFamily = "Px Test Font";

// Masks made up for the test, 16 rows a glyph, each row different.
GlyphMasks madeUpMasks() {
    std::vector<std::uint8_t> rows(256 * 16);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i] = static_cast<std::uint8_t>(i * 37 + i / 16);
    }
    return GlyphMasks::fromRows(rows, 16);
}

std::vector<std::uint8_t> rowsOf(const GlyphMasks& masks) {
    return {masks.rows().begin(), masks.rows().end()};
}

class GlyphMaskCacheTest : public ::testing::Test {
protected:
    TempFolder folder;
    // Any file stands in for the font: only its identity counts.
    fs::path font = folder.write("font.ttf", "outlines");
    GlyphMaskCache cache{folder / "cache" / "vellumo"};
    std::array<char32_t, 256> characters = screenCharactersOf(437);
    GlyphMasks masks = madeUpMasks();
};

TEST_F(GlyphMaskCacheTest, KeptMasksAreFoundAsTheyWereWhileTheFontIsUnchanged) {
    EXPECT_FALSE(cache.find(kFamily, characters));
    ASSERT_TRUE(cache.keep(kFamily, font, characters, masks));
    const std::optional<GlyphMasks> found = cache.find(kFamily, characters);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->height(), 16);
    EXPECT_EQ(found->glyphCount(), 256U);
    EXPECT_EQ(rowsOf(*found), rowsOf(masks));
    // Only the user may change what is kept.
    const fs::perms folderPerms = fs::status(cache.folder()).permissions();
    EXPECT_EQ(folderPerms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
    const fs::perms filePerms = fs::status(cache.fileOf(kFamily, characters)).permissions();
    EXPECT_EQ(filePerms & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
    // Nothing is left under a temporary name.
    EXPECT_EQ(std::distance(fs::directory_iterator(cache.folder()), fs::directory_iterator()), 1);
}

TEST_F(GlyphMaskCacheTest, MasksAreKeptForTheirFamilyAndCharactersOnly) {
    ASSERT_TRUE(cache.keep(kFamily, font, characters, masks));
    EXPECT_FALSE(cache.find("Px Other Font", characters));
    EXPECT_FALSE(cache.find(kFamily, screenCharactersOf(866)));
    const std::array<char32_t, 256> russian = screenCharactersOf(866);
    ASSERT_TRUE(cache.keep(kFamily, font, russian, GlyphMasks::fromRows({}, 8)));
    EXPECT_EQ(cache.find(kFamily, russian)->height(), 8);
    EXPECT_EQ(cache.find(kFamily, characters)->height(), 16);
}

// A font file changed in any way since the masks were drawn from it makes them be drawn again.
TEST_F(GlyphMaskCacheTest, AChangedFontFileFindsNothing) {
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"grown", [&] { test::writeFile(font, "outlines, more of them"); }},
        {"touched",
         [&] { fs::last_write_time(font, fs::last_write_time(font) + std::chrono::seconds(1)); }},
        {"replaced by a file of the same size and time",
         [&] {
             const auto time = fs::last_write_time(font);
             const fs::path other = folder.write("other.ttf", "outlinez");
             fs::last_write_time(other, time);
             fs::rename(other, font);
         }},
        {"removed", [&] { fs::remove(font); }},
    };
    for (const auto& [change, apply] : changes) {
        test::writeFile(font, "outlines");
        ASSERT_TRUE(cache.keep(kFamily, font, characters, masks)) << change;
        ASSERT_TRUE(cache.find(kFamily, characters)) << change;
        apply();
        EXPECT_FALSE(cache.find(kFamily, characters)) << change;
    }
}

TEST_F(GlyphMaskCacheTest, NothingIsKeptWhereTheFolderCannotBe) {
    // The folder's place is taken by a file.
    const GlyphMaskCache blocked(folder.write("file", "") / "vellumo");
    EXPECT_FALSE(blocked.keep(kFamily, font, characters, masks));
    EXPECT_FALSE(blocked.find(kFamily, characters));
    // A folder others may write to is neither written nor read.
    ASSERT_TRUE(cache.keep(kFamily, font, characters, masks));
    fs::permissions(cache.folder(), fs::perms::others_write, fs::perm_options::add);
    EXPECT_FALSE(cache.find(kFamily, characters));
    EXPECT_FALSE(cache.keep(kFamily, font, characters, masks));
    // No folder at all, and a font that is not a file.
    EXPECT_FALSE(GlyphMaskCache({}).keep(kFamily, font, characters, masks));
    EXPECT_FALSE(GlyphMaskCache({}).find(kFamily, characters));
    EXPECT_FALSE(GlyphMaskCache(folder / "c2").keep(kFamily, folder.path(), characters, masks));
}

TEST(GlyphMaskCacheFolder, IsTheUsersCacheFolder) {
    const auto setOrUnset = [](const char* name, const char* value) {
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    };
    const char* home = std::getenv("HOME");
    const char* cacheHome = std::getenv("XDG_CACHE_HOME");
    const std::string savedHome = home ? home : "";
    const std::string savedCache = cacheHome ? cacheHome : "";
    setOrUnset("HOME", "/home/someone");
    setOrUnset("XDG_CACHE_HOME", "/var/cache/someone");
    EXPECT_EQ(GlyphMaskCache::userFolder(), "/var/cache/someone/vellumo");
    // A relative or empty $XDG_CACHE_HOME is no folder.
    setOrUnset("XDG_CACHE_HOME", "cache");
    EXPECT_EQ(GlyphMaskCache::userFolder(), "/home/someone/.cache/vellumo");
    setOrUnset("XDG_CACHE_HOME", "");
    EXPECT_EQ(GlyphMaskCache::userFolder(), "/home/someone/.cache/vellumo");
    setOrUnset("HOME", nullptr);
    EXPECT_EQ(GlyphMaskCache::userFolder(), fs::path());
    setOrUnset("HOME", home ? savedHome.c_str() : nullptr);
    setOrUnset("XDG_CACHE_HOME", cacheHome ? savedCache.c_str() : nullptr);
}

// Art that carries its own font needs nothing kept; art in a face needs its face's masks (here
// where IBM's glyph files, which would draw the VGA face, are missing).
TEST_F(GlyphMaskCacheTest, ArtScreensFindTheirOwnFontOrTheirFacesMasks) {
    std::string note;
    ArtScreen own{.cells = AnsiScreen(1, 1), .font = {}, .embeddedFont = {}, .sauce = {}};
    own.font.cell.height = 8;
    own.embeddedFont.assign(256 * 8, 0x18);
    const std::optional<GlyphMasks> ownMasks =
        keptArtScreenMasks(own, characters, cache, note, folder.path());
    ASSERT_TRUE(ownMasks);
    EXPECT_EQ(ownMasks->height(), 8);
    EXPECT_EQ(ownMasks->row(65, 3), 0x18);
    EXPECT_EQ(note, "");

    ArtScreen vga{.cells = AnsiScreen(1, 1), .font = {}, .embeddedFont = {}, .sauce = {}};
    EXPECT_FALSE(keptArtScreenMasks(vga, characters, cache, note, folder.path()));
    ASSERT_TRUE(cache.keep("Px IBM VGA8", font, characters, masks));
    const std::optional<GlyphMasks> vgaMasks =
        keptArtScreenMasks(vga, characters, cache, note, folder.path());
    ASSERT_TRUE(vgaMasks);
    EXPECT_EQ(rowsOf(*vgaMasks), rowsOf(masks));
    EXPECT_NE(note.find((folder / "ibm-8x16.glyphs").string()), std::string::npos) << note;
}

} // namespace
} // namespace vellumo
