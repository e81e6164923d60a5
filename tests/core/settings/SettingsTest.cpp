#include "core/settings/Settings.h"

#include "core/settings/ProfileFile.h"
#include "support/FileSizeLimit.h"
#include "support/TempFolder.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace vellumo {
namespace {

using test::readFile;
using test::TempFolder;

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
    const ProfileFile file(folder.write("vellumo.ini", std::string("[") + c.section + "]\r\n" +
                                                           c.key + "=" + c.stored + "\r\n"));
    EXPECT_EQ(c.field(loadSettings(file)), c.expected);
}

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
    EXPECT_EQ(readFile(file.path()), "[Position]\n"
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
    EXPECT_EQ(readFile(file.path()), "; hand-edited\r\n"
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

TEST(SaveSettings, WritesAllEightKeysOrNone) {
    const std::string before = "; mine\n[Font]\nSize=8\n";
    // Room for the first three keys (42 bytes) but not the fourth: none of them may stay.
    const std::string firstThree = "[Position]\nTop=0\nLeft=0\n[Size]\nHeight=410\n";
    for (const bool fileThere : {false, true}) {
        TempFolder folder;
        ProfileFile file(fileThere ? folder.write("vellumo.ini", before) : folder / "vellumo.ini");
        {
            test::FileSizeLimit limit(before.size() + firstThree.size() + 3);
            EXPECT_THROW(saveSettings(file, Settings{}), SettingsWriteError);
        }
        if (fileThere) {
            EXPECT_EQ(readFile(file.path()), before);
            EXPECT_EQ(folder.listing(), "vellumo.ini ");
        } else {
            EXPECT_EQ(folder.listing(), "");
        }
    }
}

TEST(SaveSettings, UnwritableFileRaisesEveryTime) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "vellumo.ini");
    ProfileFile file(folder / "vellumo.ini");
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            saveSettings(file, Settings{});
            ADD_FAILURE() << "saved into a folder";
        } catch (const SettingsWriteError& error) {
            EXPECT_NE(std::string(error.what()).find(file.path().string()), std::string::npos);
        }
    }
    EXPECT_TRUE(std::filesystem::is_directory(file.path()));
}

// Two windows of the program closing at the same moment, as when the user logs out: whatever
// the order, the file holds one window's eight keys and every line of someone else's; never a
// mix of the two windows, never a key missing - at the end, nor at any moment in between.
TEST(SaveSettings, WindowsClosingTogetherLeaveOneCompleteSet) {
    Settings first;
    first.top = 10;
    first.left = 20;
    first.width = 600;
    first.height = 400;
    first.charset = 204;
    Settings second;
    second.top = 30;
    second.left = 40;
    second.width = 700;
    second.height = 500;
    second.fontSize = 12;

    // A file with lines of someone else's, and no file at all (the first save makes it).
    for (const std::optional<std::string>& before :
         {std::optional<std::string>("; kept by hand\r\n[Size]\r\nWidth=1\r\n[Other]\r\n"
                                     "Key=value\r\n"),
          std::optional<std::string>()}) {
        const auto savedAlone = [&](const Settings& settings) {
            TempFolder folder;
            ProfileFile file(before ? folder.write("vellumo.ini", *before)
                                    : folder / "vellumo.ini");
            saveSettings(file, settings);
            return readFile(file.path());
        };
        const std::string firstAlone = savedAlone(first);
        const std::string secondAlone = savedAlone(second);

        TempFolder folder;
        const auto path = before ? folder.write("vellumo.ini", *before) : folder / "vellumo.ini";
        // Both writers wait for the closing of this pipe, so that they start together.
        int gate[2];
        ASSERT_EQ(::pipe(gate), 0);
        constexpr int kSaves = 150;
        std::vector<pid_t> writers;
        for (const Settings* settings : {&first, &second}) {
            const pid_t writer = ::fork();
            ASSERT_GE(writer, 0);
            if (writer == 0) {
                ::close(gate[1]);
                char ignored;
                [[maybe_unused]] const ssize_t opened = ::read(gate[0], &ignored, 1);
                int failures = 0;
                ProfileFile file(path);
                for (int i = 0; i < kSaves; ++i) {
                    try {
                        saveSettings(file, *settings);
                    } catch (const SettingsWriteError& error) {
                        if (failures++ == 0) {
                            std::fprintf(stderr, "%s\n", error.what());
                        }
                    }
                }
                ::_exit(failures == 0 ? 0 : 1);
            }
            writers.push_back(writer);
        }
        ::close(gate[0]);
        ::close(gate[1]);

        // Meanwhile the file is looked at again and again. (Before the first save of all, a
        // missing file may stand there empty for a moment: it reads as no settings alike.)
        int looks = 0;
        int strange = 0;
        std::string firstStrange;
        std::vector<int> statuses(writers.size(), 0);
        std::vector<bool> ended(writers.size(), false);
        for (std::size_t running = writers.size(); running > 0;) {
            const std::string now = readFile(path);
            ++looks;
            if (now != before.value_or("") && now != firstAlone && now != secondAlone &&
                strange++ == 0) {
                firstStrange = now;
            }
            for (std::size_t i = 0; i < writers.size(); ++i) {
                if (!ended[i] && ::waitpid(writers[i], &statuses[i], WNOHANG) == writers[i]) {
                    ended[i] = true;
                    --running;
                }
            }
        }
        for (const int status : statuses) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }
        EXPECT_EQ(strange, 0) << "of " << looks << " looks; the first:\n" << firstStrange;
        const std::string last = readFile(path);
        EXPECT_TRUE(last == firstAlone || last == secondAlone) << last;
        EXPECT_EQ(folder.listing(), "vellumo.ini ");
    }
}

} // namespace
} // namespace vellumo
