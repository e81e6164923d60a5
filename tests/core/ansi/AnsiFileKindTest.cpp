#include "core/ansi/AnsiFileKind.h"

#include <gtest/gtest.h>
#include <string>

namespace vellumo {
namespace {

struct KindCase {
    const char* name;
    const char* fileName;
    unsigned sauceDataType;
    unsigned sauceFileType;
    bool ansi;
};

class AnsiFileKindTest : public testing::TestWithParam<KindCase> {};

TEST_P(AnsiFileKindTest, IsAnsiByNameOrSauceTypes) {
    const KindCase& c = GetParam();
    EXPECT_EQ(isAnsiFile(c.fileName, c.sauceDataType, c.sauceFileType), c.ansi);
}

INSTANTIATE_TEST_SUITE_P(
    Files, AnsiFileKindTest,
    testing::Values(KindCase{"Ans", "art.ans", 0, 0, true},
                    KindCase{"AnsUpperCase", "/home/u/ART.ANS", 0, 0, true},
                    KindCase{"Ice", "blocks.Ice", 0, 0, true},
                    KindCase{"Ansi", "x.ansi", 0, 0, true},
                    KindCase{"AnsiMixedCase", "x.AnSi", 0, 0, true},
                    KindCase{"NameWinsOverOtherSauce", "x.ans", 1, 0, true},
                    KindCase{"FolderNamedAns", "pack.ans/readme.txt", 0, 0, false},
                    KindCase{"AnsNotAtEnd", "x.ans.txt", 0, 0, false},
                    KindCase{"ShorterEnding", "x.an", 0, 0, false},
                    KindCase{"NoDot", "xans", 0, 0, false},
                    KindCase{"Nfo", "release.nfo", 0, 0, false}, KindCase{"Empty", "", 0, 0, false},
                    KindCase{"SauceCharacterAnsi", "release.nfo", 1, 1, true},
                    KindCase{"SauceCharacterAscii", "release.nfo", 1, 0, false},
                    KindCase{"SauceCharacterAnsimation", "release.nfo", 1, 2, false},
                    KindCase{"SauceBitmap", "release.nfo", 2, 1, false},
                    KindCase{"SauceNone", "release.diz", 0, 1, false}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace vellumo
