/*
 * Checks amendedSauceRecord against a table. Each case gives an optional record, the user's
 * overrides and the field that holds the width, and names the record expected back, or none.
 * Records are compared field by field on title, types, the first two info numbers and flags, so a
 * case shows both what an override changed and what it left alone.
 */
#include "core/document/SauceOverrides.h"

#include <gtest/gtest.h>
#include <optional>

namespace vellumo {
namespace {

// Gives the record a title and a height of 25 that no override touches, so each case shows they
// survive amendment.
SauceRecord recordWith(std::uint8_t dataType, std::uint8_t fileType, std::uint16_t width,
                       std::uint8_t flags) {
    SauceRecord record;
    record.title = "kept";
    record.dataType = dataType;
    record.fileType = fileType;
    record.info[0] = width;
    record.info[1] = 25;
    record.flags = flags;
    return record;
}

// The record a file without one is given: only its types and the flags said.
SauceRecord blankRecord(std::uint8_t dataType, std::uint8_t fileType, std::uint8_t flags) {
    // Starts from a width of 0, then clears the title and height, leaving only the types and
    // flags.
    SauceRecord record = recordWith(dataType, fileType, 0, flags);
    record.title.clear();
    record.info[1] = 0;
    return record;
}

struct AmendCase {
    const char* name;
    std::optional<SauceRecord> record;
    SauceOverrides overrides;
    SauceWidthField field;
    std::optional<SauceRecord> expected;
};

class SauceAmendment : public testing::TestWithParam<AmendCase> {};

// The overrides change only the bits and numbers they name; a file without a record gets one
// of its format only when something is said.
TEST_P(SauceAmendment, ChangesWhatTheUserSaid) {
    const AmendCase& c = GetParam();
    const std::optional<SauceRecord> amended = amendedSauceRecord(c.record, c.overrides, c.field);
    ASSERT_EQ(amended.has_value(), c.expected.has_value());
    if (!amended) {
        return;
    }
    EXPECT_EQ(amended->title, c.expected->title);
    EXPECT_EQ(amended->dataType, c.expected->dataType);
    EXPECT_EQ(amended->fileType, c.expected->fileType);
    // For the CharacterColumns field the width lives here; in the binary-text rows it stays 0 and
    // the file type carries it.
    EXPECT_EQ(amended->info[0], c.expected->info[0]);
    EXPECT_EQ(amended->info[1], c.expected->info[1]);
    EXPECT_EQ(amended->flags, c.expected->flags);
}

// Short names keep each table row down to the width field it tests.
const SauceWidthField kAnsi = SauceWidthField::CharacterColumns;
const SauceWidthField kBin = SauceWidthField::BinaryTextHalfColumns;

// Bit 0 is ice colors, so 0x14 becomes 0x15 and back. The two bits above it are letter spacing,
// 0x02 for eight pixels and 0x04 for nine, so 0x03 becomes 0x05 with bit 0 kept. For binary text
// the columns are stored halved in the file type, 100 giving 50, and a new record gets file type
// 80.
INSTANTIATE_TEST_SUITE_P(
    Overrides, SauceAmendment,
    testing::Values(AmendCase{"NothingSaidNoRecord", std::nullopt, {}, kAnsi, std::nullopt},
                    AmendCase{"NothingSaidKeepsTheRecord",
                              recordWith(1, 1, 80, 0x1F),
                              {},
                              kAnsi,
                              recordWith(1, 1, 80, 0x1F)},
                    AmendCase{"IceOnKeepsTheOtherFlags",
                              recordWith(1, 1, 80, 0x14),
                              {.iceColors = true},
                              kAnsi,
                              recordWith(1, 1, 80, 0x15)},
                    AmendCase{"IceOff",
                              recordWith(1, 1, 80, 0x15),
                              {.iceColors = false},
                              kAnsi,
                              recordWith(1, 1, 80, 0x14)},
                    AmendCase{"NinePixelsReplacesEight",
                              recordWith(1, 1, 80, 0x03),
                              {.letterSpacing = 9},
                              kAnsi,
                              recordWith(1, 1, 80, 0x05)},
                    AmendCase{"EightPixels",
                              recordWith(1, 1, 80, 0x04),
                              {.letterSpacing = 8},
                              kAnsi,
                              recordWith(1, 1, 80, 0x02)},
                    AmendCase{"AnsiColumns",
                              recordWith(1, 1, 80, 0),
                              {.columns = 132},
                              kAnsi,
                              recordWith(1, 1, 132, 0)},
                    AmendCase{"BinaryTextColumnsInTheFileType",
                              recordWith(5, 80, 0, 0),
                              {.columns = 100},
                              kBin,
                              recordWith(5, 50, 0, 0)},
                    AmendCase{"AnsiWithoutARecord",
                              std::nullopt,
                              {.iceColors = true},
                              kAnsi,
                              blankRecord(1, 1, 0x01)},
                    AmendCase{"BinaryTextWithoutARecordIs160Columns",
                              std::nullopt,
                              {.letterSpacing = 9},
                              kBin,
                              blankRecord(5, 80, 0x04)}),
    [](const testing::TestParamInfo<AmendCase>& test) { return test.param.name; });

} // namespace
} // namespace vellumo
