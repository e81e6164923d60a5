#include "core/fonts/SauceFontName.h"

#include "core/charsets/CodePage.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <unicode/ucnv.h>

namespace vellumo {
namespace {

struct FontNameCase {
    const char* label;
    std::string_view name;
    FontFace face;
    CellSize cell;
    int codePage;
    bool faceKnown;
    bool codePageKnown;
};

class ChooseSauceFontTest : public testing::TestWithParam<FontNameCase> {};

TEST_P(ChooseSauceFontTest, PicksFaceCellAndCodePage) {
    const FontNameCase& c = GetParam();
    const SauceFontChoice choice = chooseSauceFont(c.name, LetterSpacing::Unstated);
    EXPECT_EQ(choice.face, c.face);
    EXPECT_EQ(choice.cell, c.cell);
    EXPECT_EQ(choice.codePage, c.codePage);
    EXPECT_EQ(choice.faceKnown, c.faceKnown);
    EXPECT_EQ(choice.codePageKnown, c.codePageKnown);
    // Something stands in exactly when something is not known, and the user is told what.
    EXPECT_EQ(choice.standIn.empty(), c.faceKnown && c.codePageKnown) << choice.standIn;
}

constexpr CellSize k8x16{8, 16};
constexpr CellSize k8x8{8, 8};
constexpr CellSize k8x19{8, 19};
constexpr CellSize k8x14{8, 14};

// The names SAUCE lists, the code pages that may follow an IBM face, and names it does not.
INSTANTIATE_TEST_SUITE_P(
    Names, ChooseSauceFontTest,
    testing::Values(
        FontNameCase{"Vga", "IBM VGA", FontFace::IbmVga, k8x16, 437, true, true},
        FontNameCase{"Vga50", "IBM VGA50", FontFace::IbmVga50, k8x8, 437, true, true},
        FontNameCase{"Vga25G", "IBM VGA25G", FontFace::IbmVga25G, k8x19, 437, true, true},
        FontNameCase{"Ega", "IBM EGA", FontFace::IbmEga, k8x14, 437, true, true},
        FontNameCase{"Ega43", "IBM EGA43", FontFace::IbmEga43, k8x8, 437, true, true},
        FontNameCase{"Vga437", "IBM VGA 437", FontFace::IbmVga, k8x16, 437, true, true},
        FontNameCase{"Vga720", "IBM VGA 720", FontFace::IbmVga, k8x16, 720, true, true},
        FontNameCase{"Vga737", "IBM VGA 737", FontFace::IbmVga, k8x16, 737, true, true},
        FontNameCase{"Vga775", "IBM VGA 775", FontFace::IbmVga, k8x16, 775, true, true},
        FontNameCase{"Vga819", "IBM VGA 819", FontFace::IbmVga, k8x16, 819, true, true},
        FontNameCase{"Vga850", "IBM VGA 850", FontFace::IbmVga, k8x16, 850, true, true},
        FontNameCase{"Vga852", "IBM VGA 852", FontFace::IbmVga, k8x16, 852, true, true},
        FontNameCase{"Vga855", "IBM VGA 855", FontFace::IbmVga, k8x16, 855, true, true},
        FontNameCase{"Vga857", "IBM VGA 857", FontFace::IbmVga, k8x16, 857, true, true},
        FontNameCase{"Vga858", "IBM VGA 858", FontFace::IbmVga, k8x16, 858, true, true},
        FontNameCase{"Vga860", "IBM VGA 860", FontFace::IbmVga, k8x16, 860, true, true},
        FontNameCase{"Vga861", "IBM VGA 861", FontFace::IbmVga, k8x16, 861, true, true},
        FontNameCase{"Vga862", "IBM VGA 862", FontFace::IbmVga, k8x16, 862, true, true},
        FontNameCase{"Vga863", "IBM VGA 863", FontFace::IbmVga, k8x16, 863, true, true},
        FontNameCase{"Vga864", "IBM VGA 864", FontFace::IbmVga, k8x16, 864, true, true},
        FontNameCase{"Vga865", "IBM VGA 865", FontFace::IbmVga, k8x16, 865, true, true},
        FontNameCase{"Vga866", "IBM VGA 866", FontFace::IbmVga, k8x16, 866, true, true},
        FontNameCase{"Vga869", "IBM VGA 869", FontFace::IbmVga, k8x16, 869, true, true},
        // Code pages SAUCE names by letters, which no converter has: 437 stands in.
        FontNameCase{"VgaKam", "IBM VGA KAM", FontFace::IbmVga, k8x16, 437, true, false},
        FontNameCase{"VgaMaz", "IBM VGA MAZ", FontFace::IbmVga, k8x16, 437, true, false},
        FontNameCase{"VgaMik", "IBM VGA MIK", FontFace::IbmVga, k8x16, 437, true, false},
        // Every IBM face takes a code page.
        FontNameCase{"Vga50_866", "IBM VGA50 866", FontFace::IbmVga50, k8x8, 866, true, true},
        FontNameCase{"Vga25G_850", "IBM VGA25G 850", FontFace::IbmVga25G, k8x19, 850, true, true},
        FontNameCase{"Ega_737", "IBM EGA 737", FontFace::IbmEga, k8x14, 737, true, true},
        FontNameCase{"Ega43_852", "IBM EGA43 852", FontFace::IbmEga43, k8x8, 852, true, true},
        FontNameCase{"Ega43_Mik", "IBM EGA43 MIK", FontFace::IbmEga43, k8x8, 437, true, false},
        // The Amiga faces draw the Amiga's set, decoded as ISO 8859-1.
        FontNameCase{"Topaz1", "Amiga Topaz 1", FontFace::AmigaTopaz1, k8x8, 819, true, true},
        FontNameCase{"Topaz1Plus", "Amiga Topaz 1+", FontFace::AmigaTopaz1Plus, k8x8, 819, true,
                     true},
        FontNameCase{"Topaz2", "Amiga Topaz 2", FontFace::AmigaTopaz2, k8x8, 819, true, true},
        FontNameCase{"Topaz2Plus", "Amiga Topaz 2+", FontFace::AmigaTopaz2Plus, k8x8, 819, true,
                     true},
        FontNameCase{"PotNoodle", "Amiga P0T-NOoDLE", FontFace::AmigaPotNoodle, k8x8, 819, true,
                     true},
        FontNameCase{"MicroKnight", "Amiga MicroKnight", FontFace::AmigaMicroKnight, k8x8, 819,
                     true, true},
        FontNameCase{"MicroKnightPlus", "Amiga MicroKnight+", FontFace::AmigaMicroKnightPlus, k8x8,
                     819, true, true},
        FontNameCase{"MosOul", "Amiga mOsOul", FontFace::AmigaMosOul, k8x8, 819, true, true},
        // As the record's 22-byte field holds them: padded with NULs or blanks.
        FontNameCase{"NulPadded", std::string_view("IBM EGA43\0\0\0\0\0\0\0\0\0\0\0\0\0", 22),
                     FontFace::IbmEga43, k8x8, 437, true, true},
        FontNameCase{"BlankPadded", "IBM VGA 866           ", FontFace::IbmVga, k8x16, 866, true,
                     true},
        // Lenient where nothing else could be meant: case, and more blanks before the code page.
        FontNameCase{"LowerCase", "ibm vga50", FontFace::IbmVga50, k8x8, 437, true, true},
        FontNameCase{"MixedCase", "amiga topaz 2+", FontFace::AmigaTopaz2Plus, k8x8, 819, true,
                     true},
        FontNameCase{"LowerCaseCodePage", "IBM VGA mik", FontFace::IbmVga, k8x16, 437, true, false},
        FontNameCase{"TwoBlanks", "IBM VGA  850", FontFace::IbmVga, k8x16, 850, true, true},
        // No name: the VGA face, as the PC starts up, and nothing stands in.
        FontNameCase{"Empty", "", FontFace::IbmVga, k8x16, 437, true, true},
        FontNameCase{"OnlyNuls", std::string_view("\0\0\0", 3), FontFace::IbmVga, k8x16, 437, true,
                     true},
        // Names SAUCE does not give: the VGA face with 437 stands in.
        FontNameCase{"Unknown", "Commodore 64", FontFace::IbmVga, k8x16, 437, false, true},
        FontNameCase{"JoinedCodePage", "IBM VGA437", FontFace::IbmVga, k8x16, 437, false, true},
        FontNameCase{"AmigaWithCodePage", "Amiga Topaz 1 437", FontFace::IbmVga, k8x16, 437, false,
                     true},
        FontNameCase{"Truncated", "IBM VG", FontFace::IbmVga, k8x16, 437, false, true},
        FontNameCase{"TopazWithoutVersion", "Amiga Topaz", FontFace::IbmVga, k8x16, 437, false,
                     true},
        // A code page SAUCE does not list, after a face it does.
        FontNameCase{"UnlistedCodePage", "IBM VGA 1251", FontFace::IbmVga, k8x16, 437, true, false},
        FontNameCase{"TwoCodePages", "IBM EGA 437 850", FontFace::IbmEga, k8x14, 437, true, false}),
    [](const auto& test) { return std::string(test.param.label); });

struct SpacingCase {
    const char* label;
    std::string_view name;
    LetterSpacing spacing;
    int width;
};

class LetterSpacingWidthTest : public testing::TestWithParam<SpacingCase> {};

TEST_P(LetterSpacingWidthTest, WidensOnlyTheVgaTextFacesAndOnlyWhenAsked) {
    const SpacingCase& c = GetParam();
    EXPECT_EQ(chooseSauceFont(c.name, c.spacing).cell.width, c.width);
}

INSTANTIATE_TEST_SUITE_P(
    Faces, LetterSpacingWidthTest,
    testing::Values(SpacingCase{"VgaUnstated", "IBM VGA", LetterSpacing::Unstated, 8},
                    SpacingCase{"VgaEight", "IBM VGA 866", LetterSpacing::EightPixels, 8},
                    SpacingCase{"VgaNine", "IBM VGA 866", LetterSpacing::NinePixels, 9},
                    SpacingCase{"Vga50Nine", "IBM VGA50", LetterSpacing::NinePixels, 9},
                    SpacingCase{"Vga25GNine", "IBM VGA25G", LetterSpacing::NinePixels, 8},
                    SpacingCase{"EgaNine", "IBM EGA", LetterSpacing::NinePixels, 8},
                    SpacingCase{"Ega43Nine", "IBM EGA43", LetterSpacing::NinePixels, 8},
                    SpacingCase{"TopazNine", "Amiga Topaz 1", LetterSpacing::NinePixels, 8},
                    // The VGA that stands in for an unknown face is widened as asked, too.
                    SpacingCase{"UnknownNine", "Atari ATASCII", LetterSpacing::NinePixels, 9},
                    SpacingCase{"EmptyNine", "", LetterSpacing::NinePixels, 9}),
    [](const auto& test) { return std::string(test.param.label); });

TEST(LetterSpacingTest, ReadsBitsOneAndTwoOfTheFlags) {
    EXPECT_EQ(letterSpacingOf(0b00000), LetterSpacing::Unstated);
    EXPECT_EQ(letterSpacingOf(0b00010), LetterSpacing::EightPixels);
    EXPECT_EQ(letterSpacingOf(0b00100), LetterSpacing::NinePixels);
    EXPECT_EQ(letterSpacingOf(0b00110), LetterSpacing::Unstated);
    // iCE colors (bit 0) and the aspect ratio (bits 3-4) do not count.
    EXPECT_EQ(letterSpacingOf(0b11101), LetterSpacing::NinePixels);
    EXPECT_EQ(letterSpacingOf(0b11011), LetterSpacing::EightPixels);
    EXPECT_EQ(letterSpacingOf(0xFF), LetterSpacing::Unstated);
}

TEST(ChooseSauceFontTest, NamesTheFaceTheChoiceIsFor) {
    for (const std::string_view name :
         {"IBM VGA", "IBM VGA50", "IBM VGA25G", "IBM EGA", "IBM EGA43", "Amiga Topaz 1",
          "Amiga Topaz 1+", "Amiga Topaz 2", "Amiga Topaz 2+", "Amiga P0T-NOoDLE",
          "Amiga MicroKnight", "Amiga MicroKnight+", "Amiga mOsOul"}) {
        EXPECT_EQ(fontFaceName(chooseSauceFont(name, LetterSpacing::Unstated).face), name);
    }
}

TEST(ChooseSauceFontTest, TakesANumberedCodePageExactlyWhenIcuHasIt) {
    // ICU 72 lacks 872 (Cyrillic with the euro); a later one may not.
    for (const int codePage : screenCodePages()) {
        const std::string number = std::to_string(codePage);
        const SauceFontChoice choice =
            chooseSauceFont("IBM VGA " + number, LetterSpacing::Unstated);
        UErrorCode error = U_ZERO_ERROR;
        UConverter* converter = ucnv_open(icuConverterName(codePage).c_str(), &error);
        const bool icuHasIt = U_SUCCESS(error) && converter != nullptr;
        ucnv_close(converter);
        EXPECT_EQ(choice.codePageKnown, icuHasIt) << number;
        EXPECT_EQ(choice.codePage, icuHasIt ? codePage : 437) << number;
        EXPECT_EQ(choice.namedCodePage, number);
        if (!icuHasIt) {
            EXPECT_EQ(choice.standIn,
                      "code page " + number + " has no converter here; 437 stands in");
        }
    }
}

TEST(ChooseSauceFontTest, SaysWhatStandsInForWhat) {
    const SauceFontChoice mik = chooseSauceFont("IBM VGA MIK", LetterSpacing::Unstated);
    EXPECT_EQ(mik.namedCodePage, "MIK");
    EXPECT_EQ(mik.standIn, "code page MIK has no converter here; 437 stands in");

    const SauceFontChoice unlisted = chooseSauceFont("IBM EGA 1251", LetterSpacing::Unstated);
    EXPECT_EQ(unlisted.namedCodePage, "1251");
    EXPECT_EQ(unlisted.standIn, "code page 1251 is unknown; 437 stands in");

    EXPECT_EQ(chooseSauceFont("Commodore 64", LetterSpacing::Unstated).standIn,
              "font \"Commodore 64\" is unknown; IBM VGA with code page 437 stands in");

    EXPECT_EQ(chooseSauceFont("IBM VGA 866", LetterSpacing::Unstated).namedCodePage, "866");
    EXPECT_EQ(chooseSauceFont("IBM VGA", LetterSpacing::Unstated).namedCodePage, "437");
    EXPECT_EQ(chooseSauceFont("Amiga mOsOul", LetterSpacing::Unstated).namedCodePage, "ISO 8859-1");
}

TEST(ChooseSauceFontTest, ShowsNoControlByteOfTheName) {
    // A record is not trusted: an escape sequence in the name must not reach a terminal.
    const SauceFontChoice choice = chooseSauceFont("\x1B[2J\x07\xDB IBM", LetterSpacing::Unstated);
    EXPECT_FALSE(choice.faceKnown);
    EXPECT_EQ(choice.standIn,
              "font \"\\x1B[2J\\x07\\xDB IBM\" is unknown; IBM VGA with code page 437 stands in");

    const SauceFontChoice codePage = chooseSauceFont("IBM VGA \x1B[0m", LetterSpacing::Unstated);
    EXPECT_EQ(codePage.namedCodePage, "\\x1B[0m");
    EXPECT_EQ(codePage.standIn, "code page \\x1B[0m is unknown; 437 stands in");
}

} // namespace
} // namespace vellumo
