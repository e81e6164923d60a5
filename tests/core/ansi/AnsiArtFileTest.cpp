/*
 * Checks how whole ANSI art files are read into a screen. Each test writes bytes to a temporary
 * file, sometimes followed by a SAUCE trailer built by sauceTrailer. It then calls readAnsiArt or
 * readAnsiArtFile. Parameterised cases cover whether a file counts as art by its name or by its
 * record, the width the record sets, whether a blinking background shows bright, and how limits on
 * rows and text bytes stop the reading. Further tests check that the record's bytes are never
 * drawn, that readAnsiArtFile hands the record back, and that a missing file throws OpenError.
 */
#include "core/ansi/AnsiArtFile.h"

#include "core/ansi/VgaPalette.h"
#include "core/document/OpenError.h"
#include "support/SauceBytes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace vellumo {
namespace {

using test::ansiSauceFields;
using test::SauceFields;
using test::sauceTrailer;
using test::TempFolder;

// "A" in bright-on-blink: a bright background only when the art asks for iCE colors.
constexpr const char* kBlinkingA = "\x1B[5;44mA";

SauceFields ansiSauce(std::uint16_t width, std::uint8_t flags) {
    return ansiSauceFields(width, flags);
}

// One file for the parameterised test: its name and bytes, whether it should read as art, the
// width expected, and whether the blinking background should show bright.
struct ArtFileCase {
    const char* name;
    const char* fileName;
    std::string bytes;
    bool ansi;
    std::size_t width;
    bool brightBackground;
};

class AnsiArtFileTest : public testing::TestWithParam<ArtFileCase> {};

TEST_P(AnsiArtFileTest, ReadsArtByNameOrRecord) {
    const ArtFileCase& c = GetParam();
    const TempFolder folder;
    const std::optional<AnsiScreen> screen = readAnsiArt(folder.write(c.fileName, c.bytes));
    // The screen must exist exactly when the case expects art; a file read as plain text has no
    // screen to check, so the test stops there.
    ASSERT_EQ(screen.has_value(), c.ansi);
    if (!c.ansi) {
        return;
    }
    EXPECT_EQ(screen->width(), c.width);
    ASSERT_GE(screen->height(), 1U);
    const AnsiCell cell = screen->cell(0, 0);
    EXPECT_EQ(cell.byte, 'A');
    // The sequence asks for a blue background with blink: 0x0000AA is plain blue, and 0x5555FF is
    // its bright form, shown only with iCE colors.
    EXPECT_EQ(rgbOf(cell.look.background), c.brightBackground ? 0x5555FFU : 0x0000AAU);
}

INSTANTIATE_TEST_SUITE_P(
    Files, AnsiArtFileTest,
    testing::Values(
        ArtFileCase{"AnsByName", "art.ans", kBlinkingA, true, 80, false},
        ArtFileCase{"TextByName", "art.nfo", kBlinkingA, false, 0, false},
        ArtFileCase{"AnsiByRecord", "art.nfo",
                    std::string(kBlinkingA) + sauceTrailer(ansiSauce(40, 0), {}, true), true, 40,
                    false},
        ArtFileCase{"IceColorsByRecordFlag", "art.ans",
                    std::string(kBlinkingA) + sauceTrailer(ansiSauce(80, 1), {"note"}, true), true,
                    80, true},
        ArtFileCase{"AbsurdWidthFallsBackTo80", "art.ans",
                    std::string(kBlinkingA) + sauceTrailer(ansiSauce(5000, 0), {}, false), true, 80,
                    false},
        ArtFileCase{"TextRecordKeepsATextFileText", "art.nfo",
                    std::string(kBlinkingA) + sauceTrailer(SauceFields{}, {}, true), false, 0,
                    false}),
    [](const testing::TestParamInfo<ArtFileCase>& test) { return test.param.name; });

TEST(AnsiArtFile, TheRecordIsNotDrawn) {
    const TempFolder folder;
    const auto screen = readAnsiArt(
        folder.write("art.ans", std::string("AB") + sauceTrailer(ansiSauce(80, 0), {}, false)));
    ASSERT_TRUE(screen.has_value());
    ASSERT_EQ(screen->height(), 1U);
    // The row is the two characters followed by blanks; no byte of the trailer is drawn.
    EXPECT_EQ(screen->rowBytes(0).substr(0, 3), "AB ");
}

struct LimitCase {
    const char* name;
    std::string bytes;
    AnsiReadLimits limits;
    // The rows read, each as its first characters.
    std::vector<std::string> rows;
    // Whether wasCut should report that a limit stopped the art; in these cases only a row limit
    // sets it.
    bool cut;
};

class AnsiReadLimitsTest : public testing::TestWithParam<LimitCase> {};

TEST_P(AnsiReadLimitsTest, KeepsToTheStartOfTheArt) {
    const LimitCase& c = GetParam();
    const TempFolder folder;
    const auto screen = readAnsiArt(folder.write("art.ans", c.bytes), c.limits);
    ASSERT_TRUE(screen.has_value());
    ASSERT_EQ(screen->height(), c.rows.size());
    for (std::size_t row = 0; row < c.rows.size(); ++row) {
        EXPECT_EQ(screen->rowBytes(row).substr(0, c.rows[row].size()), c.rows[row]) << row;
    }
    EXPECT_EQ(screen->wasCut(), c.cut);
}

// A limit of 4 text bytes keeps "A\r\nB", which is two rows; 5 bytes of "AB\x1B[31mC" end inside
// the sequence, leaving only "AB"; mostRows 0 still gives one row.
INSTANTIATE_TEST_SUITE_P(
    Limits, AnsiReadLimitsTest,
    testing::Values(
        LimitCase{"None", "A\r\nB\r\nC", {}, {"A ", "B ", "C "}, false},
        LimitCase{"TextBytes", "A\r\nB\r\nC", {.mostTextBytes = 4}, {"A ", "B "}, false},
        LimitCase{"TextBytesInsideASequence", "AB\x1B[31mC", {.mostTextBytes = 5}, {"AB "}, false},
        LimitCase{"Rows", "A\r\nB\r\nC", {.mostRows = 2}, {"A ", "B "}, true},
        LimitCase{"RowsOfAWideRecord",
                  "A\r\nB\r\nC" + sauceTrailer(ansiSauce(1000, 0), {}, true),
                  {.mostRows = 1},
                  {"A "},
                  true},
        LimitCase{"NoRowsIsOneRow", "A\r\nB", {.mostRows = 0}, {"A "}, true},
        // The limit counts the art's text, never the record after it.
        LimitCase{"TextBytesPastTheText",
                  "AB" + sauceTrailer(ansiSauce(80, 0), {"note"}, true),
                  {.mostTextBytes = 1000},
                  {"AB "},
                  false}),
    [](const testing::TestParamInfo<LimitCase>& test) { return test.param.name; });

// A .nfo with an ANSI record is art and carries the record's title, comments and width; a plain
// .ans has no record; a .nfo without one yields nothing.
TEST(AnsiArtFile, TheRecordComesWithTheArtWhenThereIsOne) {
    const TempFolder folder;
    SauceFields fields = ansiSauce(40, 0);
    fields.title = "Colors";
    const auto tagged = readAnsiArtFile(
        folder.write("tagged.nfo", std::string("AB") + sauceTrailer(fields, {"a note"}, true)));
    ASSERT_TRUE(tagged.has_value());
    ASSERT_TRUE(tagged->sauce.has_value());
    EXPECT_EQ(tagged->sauce->title, "Colors");
    EXPECT_EQ(tagged->sauce->comments, std::vector<std::string>{"a note"});
    EXPECT_EQ(tagged->screen.width(), 40U);

    const auto plain = readAnsiArtFile(folder.write("plain.ans", "AB"));
    ASSERT_TRUE(plain.has_value());
    EXPECT_FALSE(plain->sauce.has_value());
    EXPECT_EQ(plain->screen.rowBytes(0).substr(0, 3), "AB ");

    EXPECT_FALSE(readAnsiArtFile(folder.write("text.nfo", "AB")).has_value());
}

TEST(AnsiArtFile, AMissingFileIsAnOpenError) {
    const TempFolder folder;
    // A file that does not exist throws rather than coming back as no art.
    EXPECT_THROW(readAnsiArt(folder / "gone.ans"), OpenError);
}

} // namespace
} // namespace vellumo
