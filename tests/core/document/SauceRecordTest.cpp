#include "core/document/SauceRecord.h"

#include "support/SauceBytes.h"

#include <gtest/gtest.h>
#include <string>

namespace vellumo {
namespace {

using namespace std::string_literals;
using test::SauceFields;

const std::string kArt = "\xC9\xCD\xBB\r\n\xC8\xCD\xBC\r\n";

struct TrailerCase {
    const char* name;
    std::string file;
    // Where the text ends; npos for no trailer.
    std::size_t textEnd;
};

std::vector<TrailerCase> trailerCases() {
    const SauceFields fields;
    const std::string record = test::sauceRecord(fields);
    SauceFields lying = fields;
    lying.commentCount = 2; // and no comment block
    SauceFields tooManyComments = fields;
    tooManyComments.commentCount = 255; // reaching past the file's start
    return {
        {"RecordAlone", kArt + record, kArt.size()},
        {"EndOfFileByteAndRecord", kArt + test::sauceTrailer(fields, {}, true), kArt.size()},
        {"CommentsAndRecord", kArt + test::sauceTrailer(fields, {"one", "two"}, false),
         kArt.size()},
        {"EndOfFileByteCommentsAndRecord",
         kArt + test::sauceTrailer(fields, {"Any comments go here."}, true), kArt.size()},
        {"OnlyTheRecord", record, 0},
        {"OnlyEndOfFileAndRecord", "\x1A" + record, 0},
        {"CountWithoutBlock", kArt + test::sauceRecord(lying), kArt.size()},
        {"CountWithoutBlockAfterEndOfFile", kArt + "\x1A" + test::sauceRecord(lying), kArt.size()},
        {"CountPastTheStart", kArt + test::sauceRecord(tooManyComments), kArt.size()},
        {"NoRecord", kArt, std::string::npos},
        {"ShorterThanARecord", "SAUCE00", std::string::npos},
        {"OtherVersion", kArt + "SAUCE01" + record.substr(7), std::string::npos},
        {"RecordNotAtTheEnd", kArt + record + "x", std::string::npos},
        {"EndOfFileByteAloneIsText", kArt + "\x1A", std::string::npos},
    };
}

class SauceTrailers : public testing::TestWithParam<TrailerCase> {};

TEST_P(SauceTrailers, EndTheTextWhereTheTrailerStarts) {
    const TrailerCase& test = GetParam();
    const auto trailer = findSauceTrailer(test.file);
    if (test.textEnd == std::string::npos) {
        EXPECT_FALSE(trailer.has_value());
        return;
    }
    ASSERT_TRUE(trailer.has_value());
    EXPECT_EQ(trailer->start, test.textEnd);
    EXPECT_EQ(trailer->record.title, "Sauce title");
}

// Given only the file's last bytes, the offsets are still the file's.
TEST_P(SauceTrailers, FindTheSameFromTheFilesTail) {
    const TrailerCase& test = GetParam();
    const std::string file = std::string(50000, 'x') + test.file;
    const std::size_t tailStart = file.size() - std::min(file.size(), kMostSauceTrailerBytes);
    const auto trailer = findSauceTrailer(std::string_view(file).substr(tailStart), tailStart);
    if (test.textEnd == std::string::npos) {
        EXPECT_FALSE(trailer.has_value());
        return;
    }
    ASSERT_TRUE(trailer.has_value());
    EXPECT_EQ(trailer->start, 50000 + test.textEnd);
}

INSTANTIATE_TEST_SUITE_P(SauceRecord, SauceTrailers, testing::ValuesIn(trailerCases()),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(SauceRecord, ReadsEveryField) {
    SauceFields fields;
    fields.title = "A title of exactly thirty-five ch.";
    fields.author = "Author";
    fields.group = "Group";
    fields.date = "19961231";
    fields.fileSize = 0x01020304;
    fields.dataType = 1;
    fields.fileType = 2;
    fields.info[0] = 160;
    fields.info[1] = 50;
    fields.info[2] = 0x1234;
    fields.info[3] = 0xFFFF;
    fields.flags = 0x13;
    fields.fontName = "IBM VGA 437";
    const auto trailer = findSauceTrailer(
        "art" + test::sauceTrailer(fields, {"first line", "  second  ", ""}, true));
    ASSERT_TRUE(trailer.has_value());
    const SauceRecord& record = trailer->record;
    EXPECT_EQ(record.title, fields.title);
    EXPECT_EQ(record.author, "Author");
    EXPECT_EQ(record.group, "Group");
    EXPECT_EQ(record.date, "19961231");
    EXPECT_EQ(record.isoDate(), "1996-12-31");
    EXPECT_EQ(record.fileSize, 0x01020304u);
    EXPECT_EQ(record.dataType, 1);
    EXPECT_EQ(record.fileType, 2);
    EXPECT_EQ(record.info[0], 160);
    EXPECT_EQ(record.info[1], 50);
    EXPECT_EQ(record.info[2], 0x1234);
    EXPECT_EQ(record.info[3], 0xFFFF);
    EXPECT_EQ(record.commentCount, 3);
    EXPECT_EQ(record.flags, 0x13);
    EXPECT_EQ(record.fontName, "IBM VGA 437");
    EXPECT_EQ(record.comments, (std::vector<std::string>{"first line", "  second", ""}));
    EXPECT_EQ(trailer->start, 3u);
}

TEST(SauceRecord, TrimsBlanksAndZerosButKeepsCodePageBytes) {
    SauceFields fields;
    fields.title = "\xC9\xCD Art \xCD\xBB";
    fields.author = std::string("Name\0\0\0", 7);
    const auto trailer = findSauceTrailer(test::sauceRecord(fields));
    ASSERT_TRUE(trailer.has_value());
    EXPECT_EQ(trailer->record.title, "\xC9\xCD Art \xCD\xBB");
    EXPECT_EQ(trailer->record.author, "Name");
}

TEST(SauceRecord, DatesThatAreNoCalendarDay) {
    SauceRecord record;
    for (const char* bad : {"", "2024", "2024013", "20241301", "20240001", "20240100", "20230229",
                            "20240431", "2024-1-1", "abcdefgh", "        "}) {
        record.date = bad;
        EXPECT_FALSE(record.isoDate().has_value()) << bad;
    }
    for (const auto& [good, iso] :
         {std::pair{"20240229", "2024-02-29"}, std::pair{"20000229", "2000-02-29"},
          std::pair{"19000228", "1900-02-28"}}) {
        record.date = good;
        EXPECT_EQ(record.isoDate(), iso) << good;
    }
}

struct RecordCase {
    const char* name;
    std::string record;
    bool accepted;
};

// The record with `bytes` written over it from `at` on.
std::string patched(std::size_t at, std::string_view bytes) {
    std::string record = test::sauceRecord({});
    record.replace(at, bytes.size(), bytes);
    return record;
}

SauceFields withTypes(std::uint8_t dataType, std::uint8_t fileType) {
    SauceFields fields;
    fields.dataType = dataType;
    fields.fileType = fileType;
    return fields;
}

std::vector<RecordCase> recordCases() {
    using test::sauceRecord;
    SauceFields empty;
    empty.title = empty.author = empty.group = empty.date = empty.fontName = "";
    SauceFields binaryText = withTypes(5, 80); // 160 columns wide
    binaryText.flags = 0x13;
    SauceFields dosTitle;
    dosTitle.title = "\xC9\xCD Art \xCD\xBB \x7F";
    SauceFields shortDate;
    shortDate.date = "1996";
    const std::string zeros(121, '\0');
    // What a tail of text that happens to hold the word looks like.
    std::string words = "SAUCE00 is what the record starts with, and this line goes on ";
    words += "for as long as a record does, to its very end at the last byte.";
    words.resize(kSauceRecordSize, '.');
    return {
        {"Typical", sauceRecord({}), true},
        {"BlankFields", sauceRecord(empty), true},
        {"ZeroFields", patched(7, std::string(35 + 20 + 20 + 8, '\0')), true},
        {"AllZerosAfterTheId", "SAUCE00" + zeros, true},
        {"ZerosInsideAField", patched(7, std::string("Ti\0tle", 6)), true},
        {"DosBytesInTheTitle", sauceRecord(dosTitle), true},
        {"ShortDate", sauceRecord(shortDate), true},
        {"AnsiArt", sauceRecord(withTypes(1, 1)), true},
        {"TundraDraw", sauceRecord(withTypes(1, 8)), true},
        {"BinaryTextOfAnyWidth", sauceRecord(binaryText), true},
        {"XBin", sauceRecord(withTypes(6, 0)), true},
        {"Archive", sauceRecord(withTypes(7, 9)), true},
        {"OtherVersion", patched(5, "01"), false},
        {"LettersInTheDate", patched(82, "1996ab01"), false},
        {"DashesInTheDate", patched(82, "96-12-31"), false},
        {"UnknownDataType", sauceRecord(withTypes(9, 0)), false},
        {"HighDataType", sauceRecord(withTypes(0x41, 0)), false},
        {"CharacterTypePastTheLast", sauceRecord(withTypes(1, 9)), false},
        {"NoneWithAFileType", sauceRecord(withTypes(0, 1)), false},
        {"XBinWithAFileType", sauceRecord(withTypes(6, 1)), false},
        {"BreakInTheTitle", patched(10, "\r\n"), false},
        {"ControlByteInTheAuthor", patched(45, "\x01"), false},
        {"ControlByteInTheFontName", patched(110, "\x1B"), false},
        {"WordsOfText", words, false},
        {"TooShort", sauceRecord({}).substr(0, kSauceRecordSize - 1), false},
    };
}

class SauceRecords : public testing::TestWithParam<RecordCase> {};

// Only a record whose fields make sense hides the end of a file.
TEST_P(SauceRecords, AreRecordsOnlyWhenTheirFieldsMakeSense) {
    const RecordCase& test = GetParam();
    EXPECT_EQ(isSauceRecord(test.record), test.accepted);
    const auto trailer = findSauceTrailer(kArt + test.record);
    EXPECT_EQ(trailer.has_value(), test.accepted);
    if (trailer) {
        EXPECT_EQ(trailer->start, kArt.size());
    }
}

INSTANTIATE_TEST_SUITE_P(SauceRecord, SauceRecords, testing::ValuesIn(recordCases()),
                         [](const auto& test) { return std::string(test.param.name); });

// A comment count that the block before the record does not bear out hides nothing.
TEST(SauceRecord, ACountWithoutItsBlockLeavesTheBytesBeforeTheRecordAsText) {
    SauceFields fields;
    fields.commentCount = 1;
    const std::string art = "COMNT but not a block";
    const auto trailer = findSauceTrailer(art + test::sauceRecord(fields));
    ASSERT_TRUE(trailer.has_value());
    EXPECT_EQ(trailer->start, art.size());
    EXPECT_TRUE(trailer->record.comments.empty());
}

} // namespace
} // namespace vellumo
