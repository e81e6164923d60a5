/*
 * Tests how PCBoard @-codes in text become screen cells through readPcboardArt. It also checks
 * that an AnsiInterpreter set up with pcboardArtOptions gives the same cells when the text arrives
 * in two pieces, split at every byte. Each case lists its trimmed rows and the looks of chosen
 * cells, and a SAUCE record with flag 0x01 switches iCE colours on. Two further tests show that
 * plain ANSI reading leaves the codes as text, and that the record and limits set the width and
 * rows.
 */
#include "core/formats/PcboardArt.h"

#include "ScreenRows.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vellumo {
namespace {

// Short for a palette colour, so expected looks are written as ANSI numbers.
constexpr AnsiColor P(int index) {
    return AnsiColor::palette(static_cast<std::uint8_t>(index));
}

struct LookCheck {
    std::size_t row;
    std::size_t column;
    AnsiLook look;
};

struct PcboardCase {
    const char* name;
    std::string text;
    std::vector<std::string> rows;
    std::vector<LookCheck> looks = {};
    bool iceColors = false;
};

// @X takes two PC hex digits, background first, in either case. The looks are ANSI numbers, so PC
// background 1 (blue) shows as P(4) and PC foreground E as P(11). @POS counts columns from 1 and
// treats 0 as 1, so @POS:10@ puts c at index 9.
const std::vector<PcboardCase> kCases = {
    {"@X sets background then foreground as PC colour numbers",
     "@X1EA@X4Bb@X07c",
     {"Abc"},
     {{0, 0, {P(11), P(4), false}}, {0, 1, {P(14), P(1), false}}, {0, 2, {P(7), P(0), false}}}},
    {"the background's top bit blinks, or brightens it with iCE colours",
     "@X9Fa",
     {"a"},
     {{0, 0, {P(15), P(4), true}}}},
    {"with iCE colours", "@X9fa", {"a"}, {{0, 0, {P(15), P(12), false}}}, true},
    {"@CLS@ clears the screen and homes the cursor", "old\r\nrows@CLS@new", {"new"}},
    {"@POS:n@ moves to column n of the row", "ab@POS:10@c@POS:1@d@POS:0@e", {"eb       c"}},
    {"a column past the last goes to the last", "@POS:999@xy", {std::string(79, ' ') + "x", "y"}},
    {"other @-macros and broken codes are text",
     "@USER@ @XZ1 @X1 @CLS @POS:@ @POS:1234@ @@X2Fa",
     {"@USER@ @XZ1 @X1 @CLS @POS:@ @POS:1234@ @a"},
     {{0, 40, {P(15), P(2), false}}}},
    {"a code cut off by the end is text", "x@POS:12", {"x@POS:12"}},
    {"a code broken off by an escape lets the sequence run",
     "@X\x1B[31mA",
     {"@XA"},
     {{0, 2, {P(1), P(0), false}}}},
    {"a code broken off by the DOS end of file ends the text", "A@X1\x1A@X1Fz", {"A@X1"}},
    {"ANSI sequences and codes mix",
     "\x1B[1;31mA@X07B\x1B[2CC",
     {"AB  C"},
     {{0, 0, {P(9), P(0), false}}, {0, 4, {P(7), P(0), false}}}},
};

class PcboardArtTest : public testing::TestWithParam<PcboardCase> {};

TEST_P(PcboardArtTest, ReadsTheCodesInAnyPieces) {
    const PcboardCase& c = GetParam();
    std::optional<SauceRecord> record;
    // Only the iCE cases get a record, and its flag bit 0x01 turns iCE colours on.
    if (c.iceColors) {
        record.emplace();
        record->flags = 0x01;
    }
    const ArtScreen art = readPcboardArt(c.text, record);
    EXPECT_EQ(trimmedRows(art.cells), c.rows) << c.name;
    for (const LookCheck& check : c.looks) {
        EXPECT_EQ(art.cells.cell(check.row, check.column).look, check.look)
            << c.name << ": row " << check.row << ", column " << check.column;
    }
    // Each split can cut a code between two feeds, so the interpreter has to hold a partial code
    // until the next feed and still match the whole read.
    for (std::size_t split = 0; split <= c.text.size(); ++split) {
        AnsiInterpreter pieces(pcboardArtOptions(record));
        pieces.feed(std::string_view(c.text).substr(0, split));
        pieces.feed(std::string_view(c.text).substr(split));
        EXPECT_TRUE(sameCells(pieces.takeScreen(), art.cells)) << c.name << ", split at " << split;
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, PcboardArtTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<PcboardCase>& caseInfo) {
                             // Case names have spaces, which test names can't hold, so the index
                             // names each case.
                             return "case" + std::to_string(caseInfo.index);
                         });

TEST(PcboardArtOptionsTest, PlainAnsiLeavesTheCodesAsText) {
    EXPECT_EQ(trimmedRows(interpretAnsi("@X1F@CLS@")), std::vector<std::string>{"@X1F@CLS@"});
}

TEST(PcboardArtOptionsTest, TheRecordGivesTheWidthAndTheLimitsTheRows) {
    SauceRecord record;
    record.info[0] = 40;
    // 200 x's at 40 columns make five rows; mostRows keeps two and marks the screen cut.
    const ArtScreen art = readPcboardArt("@X1F" + std::string(200, 'x'), record, {.mostRows = 2});
    EXPECT_EQ(art.cells.width(), 40U);
    EXPECT_EQ(art.cells.height(), 2U);
    EXPECT_TRUE(art.cells.wasCut());
}

} // namespace
} // namespace vellumo
