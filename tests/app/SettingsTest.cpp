/*
 * Tests how Settings are loaded from and saved to a profile file in a fresh temporary folder.
 * Loading is checked one key at a time through a table that writes a one-key file and reads back
 * one field. Saving is checked four ways: by the exact bytes written, by reading them back, by
 * keeping hand-written lines in an existing file, and by how it fails on a size limit or on a path
 * that is a folder.
 */
#include "app/Settings.h"

#include "FileSizeLimit.h"
#include "TempFolder.h"
#include "app/ProfileFile.h"

#include <gtest/gtest.h>
#include <ostream>

namespace vellumo {
namespace {

using test::TempFolder;

// Compares field by field, so a failure names the field that differs.
void expectSameSettings(const Settings& actual, const Settings& expected) {
    EXPECT_EQ(actual.top, expected.top);
    EXPECT_EQ(actual.left, expected.left);
    EXPECT_EQ(actual.height, expected.height);
    EXPECT_EQ(actual.width, expected.width);
    EXPECT_EQ(actual.charset, expected.charset);
    EXPECT_EQ(actual.fontSize, expected.fontSize);
    EXPECT_EQ(actual.fontColor, expected.fontColor);
    EXPECT_EQ(actual.backgroundColor, expected.backgroundColor);
}

// These are the values with no file at all. The table below expects the same values for an
// unreadable size or charset and for an empty background color.
TEST(LoadSettings, NoFileGivesTheFirstRunDefaults) {
    TempFolder folder;
    const Settings settings = loadSettings(ProfileFile(folder / "vellumo.ini"));
    EXPECT_EQ(settings.top, 0);
    EXPECT_EQ(settings.left, 0);
    EXPECT_EQ(settings.height, 410);
    EXPECT_EQ(settings.width, 570);
    EXPECT_EQ(settings.charset, 255);
    EXPECT_EQ(settings.fontSize, 8);
    EXPECT_EQ(settings.fontColor, 16776960u);
    EXPECT_EQ(settings.backgroundColor, 8388608u);
}

struct LoadCase {
    const char* name;
    const char* section;
    const char* key;
    const char* stored;
    // Picks one field out of the loaded Settings. The int64 result holds both negative positions
    // and unsigned colors up to 0xFFFFFFFF without loss.
    std::int64_t (*field)(const Settings&);
    std::int64_t expected;
};

void PrintTo(const LoadCase& c, std::ostream* out) {
    *out << c.name;
}

std::int64_t top(const Settings& s) {
    return s.top;
}
std::int64_t left(const Settings& s) {
    return s.left;
}
std::int64_t height(const Settings& s) {
    return s.height;
}
std::int64_t width(const Settings& s) {
    return s.width;
}
std::int64_t charset(const Settings& s) {
    return s.charset;
}
std::int64_t fontSize(const Settings& s) {
    return s.fontSize;
}
std::int64_t fontColor(const Settings& s) {
    return s.fontColor;
}
std::int64_t backgroundColor(const Settings& s) {
    return s.backgroundColor;
}

class LoadSettingsValue : public testing::TestWithParam<LoadCase> {};

TEST_P(LoadSettingsValue, ReadsTheStoredValue) {
    const LoadCase& c = GetParam();
    TempFolder folder;
    // The file holds just one section and one key, written with "\r\n" line ends.
    const ProfileFile file(folder.write("vellumo.ini", std::string("[") + c.section + "]\r\n" +
                                                           c.key + "=" + c.stored + "\r\n"));
    EXPECT_EQ(c.field(loadSettings(file)), c.expected);
}

// The cases show several rules. Sections and keys match regardless of case. The charset keeps only
// the low byte, so 300 − 256 = 44 and 0xCC = 204. Sizes accept leading blanks, a plus sign, and
// hex written as 0xCC, x1F or $10. 2147483648, one past the largest 32-bit int, falls back to 8. A
// color of -1 reads as all bits set.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadSettingsValue,
    testing::Values(LoadCase{"Top", "Position", "Top", "5", top, 5},
                    LoadCase{"NegativeLeft", "Position", "Left", "-1200", left, -1200},
                    LoadCase{"Height", "Size", "Height", "600", height, 600},
                    LoadCase{"WidthIgnoresCase", "sIZE", "wIDTH", "800", width, 800},
                    LoadCase{"CharsetRussianInHex", "Charset", "Index", "0xCC", charset, 204},
                    LoadCase{"CharsetLowByteOf300", "Charset", "Index", "300", charset, 44},
                    LoadCase{"CharsetMinusOne", "Charset", "Index", "0xFFFFFFFF", charset, 255},
                    LoadCase{"CharsetUnreadable", "Charset", "Index", "greek", charset, 255},
                    LoadCase{"FontSizeLetters", "Font", "Size", "abc", fontSize, 8},
                    LoadCase{"FontSizeBlankAndPlus", "Font", "Size", " +12", fontSize, 12},
                    LoadCase{"FontSizeHex", "Font", "Size", "x1F", fontSize, 31},
                    LoadCase{"FontSizeNegativeHex", "Font", "Size", "-$10", fontSize, -16},
                    LoadCase{"FontSizeOutOfRange", "Font", "Size", "2147483648", fontSize, 8},
                    LoadCase{"FontColor", "Font", "Color", "255", fontColor, 255},
                    LoadCase{"FontColorAllBits", "Font", "Color", "-1", fontColor, 0xFFFFFFFF},
                    LoadCase{"BackgroundColor", "Background", "Color", "0", backgroundColor, 0},
                    LoadCase{"BackgroundColorEmpty", "Background", "Color", "", backgroundColor,
                             8388608}));

// The sample has a negative top, an all-bits font color, and a background color whose decimal form
// differs from its hex.
Settings sampleSettings() {
    Settings settings;
    settings.top = -5;
    settings.left = 1930;
    settings.height = 700;
    settings.width = 900;
    settings.charset = 204;
    settings.fontSize = 12;
    settings.fontColor = 0xFFFFFFFF;
    settings.backgroundColor = 0x123456;
    return settings;
}

TEST(SaveSettings, WritesAllEightKeysInOrder) {
    TempFolder folder;
    ProfileFile file(folder / "vellumo.ini");
    saveSettings(file, sampleSettings());
    // A new file uses '\n' line ends, with the sections in the order Position, Size, Charset,
    // Font, Background. The all-bits color is written as -1, and 0x123456 is written as its
    // decimal form, 1193046.
    EXPECT_EQ(TempFolder::read(file.path()), "[Position]\n"
                                             "Top=-5\n"
                                             "Left=1930\n"
                                             "[Size]\n"
                                             "Height=700\n"
                                             "Width=900\n"
                                             "[Charset]\n"
                                             "Index=204\n"
                                             "[Font]\n"
                                             "Size=12\n"
                                             "Color=-1\n"
                                             "[Background]\n"
                                             "Color=1193046\n");
    // Reading back must give the same values, so -1 has to turn back into 0xFFFFFFFF.
    expectSameSettings(loadSettings(file), sampleSettings());
}

TEST(SaveSettings, DefaultsRoundTrip) {
    TempFolder folder;
    ProfileFile file(folder / "vellumo.ini");
    saveSettings(file, Settings{});
    expectSameSettings(loadSettings(file), Settings{});
}

TEST(SaveSettings, ReplacesStoredValuesAndKeepsTheRest) {
    TempFolder folder;
    ProfileFile file(folder.write("vellumo.ini", "; hand-edited\r\n"
                                                 "[Font]\r\n"
                                                 "Face=Terminus\r\n"
                                                 "Size=8\r\n"
                                                 "[Position]\r\n"
                                                 "Top=0\r\n"
                                                 "Left=0\r\n"
                                                 "[Charset]\r\n"
                                                 "Index=255\r\n"));
    saveSettings(file, sampleSettings());
    // Existing lines keep their place and their "\r\n" ends, including the comment and the unknown
    // Face key. A key missing from an existing section, such as Font's Color, goes after that
    // section's last key. The sections the file lacks, Size and Background, are appended at the
    // end in save order.
    EXPECT_EQ(TempFolder::read(file.path()), "; hand-edited\r\n"
                                             "[Font]\r\n"
                                             "Face=Terminus\r\n"
                                             "Size=12\r\n"
                                             "Color=-1\r\n"
                                             "[Position]\r\n"
                                             "Top=-5\r\n"
                                             "Left=1930\r\n"
                                             "[Charset]\r\n"
                                             "Index=204\r\n"
                                             "[Size]\r\n"
                                             "Height=700\r\n"
                                             "Width=900\r\n"
                                             "[Background]\r\n"
                                             "Color=1193046\r\n");
}

TEST(SaveSettings, StopsAtTheFirstValueThatCannotBeWritten) {
    TempFolder folder;
    ProfileFile file(folder / "vellumo.ini");
    // Room for the first three keys (42 bytes) but not the fourth.
    const std::string firstThree = "[Position]\nTop=0\nLeft=0\n[Size]\nHeight=410\n";
    {
        // The three bytes of room beyond the first 42 are too few for the next line, Width=570
        // with its line end, which needs 10.
        test::FileSizeLimit limit(firstThree.size() + 3);
        EXPECT_THROW(saveSettings(file, Settings{}), SettingsWriteError);
    }
    // The file holds exactly the first three keys with nothing of the fourth, and the listing
    // shows no leftover temporary file.
    EXPECT_EQ(TempFolder::read(file.path()), firstThree);
    EXPECT_EQ(folder.listing(), "vellumo.ini ");
}

TEST(SaveSettings, UnwritableFileRaisesEveryTime) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "vellumo.ini");
    ProfileFile file(folder / "vellumo.ini");
    // Two attempts check that the error is raised again rather than remembered after the first
    // one. Each message must contain the path.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            saveSettings(file, Settings{});
            ADD_FAILURE() << "saved into a folder";
        } catch (const SettingsWriteError& error) {
            EXPECT_NE(std::string(error.what()).find(file.path().string()), std::string::npos);
        }
    }
    // Saving must not remove or replace the folder that stands in the file's place.
    EXPECT_TRUE(std::filesystem::is_directory(file.path()));
}

} // namespace
} // namespace vellumo
