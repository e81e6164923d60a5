#include "ReadingRuleCases.h"
#include "core/document/Document.h"
#include "support/DocumentLines.h"
#include "support/SauceBytes.h"
#include "support/UnicodeBytes.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vellumo {
namespace {

using namespace std::string_literals;
using test::linesOf;
using testing_cases::LineCase;

std::vector<std::string> utf16Lines(const std::vector<std::string>& lines, bool bigEndian) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        out.push_back(test::utf16Bytes(line, bigEndian));
    }
    return out;
}

class ReadingRuleOfFiles : public testing::TestWithParam<LineCase> {};

// A file without a trailer that is not Unicode reads exactly as its bytes always did.
TEST_P(ReadingRuleOfFiles, SplitsCodePageTextAsBefore) {
    const LineCase& test = GetParam();
    if (detectTextEncoding(test.bytes) != TextEncoding::CodePage) {
        GTEST_SKIP() << "the text is well-formed UTF-8";
    }
    const Document document = Document::fromFile(test.bytes);
    EXPECT_EQ(linesOf(document), test.lines);
    EXPECT_FALSE(document.splitAsUnicode());
    EXPECT_FALSE(document.sauce().has_value());
}

// The same rule applies to characters: breaks and the end of the text are 16-bit units.
TEST_P(ReadingRuleOfFiles, SplitsUtf16ByUnits) {
    const LineCase& test = GetParam();
    for (const bool bigEndian : {false, true}) {
        const std::string mark = bigEndian ? test::kUtf16BeMark : test::kUtf16LeMark;
        const Document document =
            Document::fromFile(mark + test::utf16Bytes(test.bytes, bigEndian));
        EXPECT_EQ(document.encoding(), bigEndian ? TextEncoding::Utf16Be : TextEncoding::Utf16Le);
        EXPECT_TRUE(document.splitAsUnicode());
        EXPECT_EQ(linesOf(document), utf16Lines(test.lines, bigEndian)) << bigEndian;
    }
}

// A trailer is not text, whatever the text before it.
TEST_P(ReadingRuleOfFiles, LeavesOutATrailer) {
    const LineCase& test = GetParam();
    const Document plain = Document::fromFile(test.bytes);
    const Document tagged =
        Document::fromFile(test.bytes + test::sauceTrailer({}, {"Any comments go here."}, true));
    EXPECT_EQ(linesOf(tagged), linesOf(plain));
    ASSERT_TRUE(tagged.sauce().has_value());
    EXPECT_EQ(tagged.sauce()->title, "Sauce title");
}

INSTANTIATE_TEST_SUITE_P(Document, ReadingRuleOfFiles,
                         testing::ValuesIn(testing_cases::readingRuleCases()),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(DocumentFromFile, Utf8MarkIsNoPartOfTheFirstLineAsUnicode) {
    Document document = Document::fromFile(test::kUtf8Mark + "A\r\nB");
    EXPECT_EQ(document.encoding(), TextEncoding::Utf8);
    EXPECT_EQ(linesOf(document), (std::vector<std::string>{"A", "B"}));
    // By bytes, the mark shows as what a code page makes of it.
    document.splitLines(false);
    EXPECT_EQ(linesOf(document), (std::vector<std::string>{test::kUtf8Mark + "A", "B"}));
    document.splitLines(true);
    EXPECT_EQ(linesOf(document), (std::vector<std::string>{"A", "B"}));
}

// The bytes stay as read: split by bytes, UTF-16 ends at its first zero byte as any file does,
// and split as Unicode again it has all its lines.
TEST(DocumentFromFile, SwitchesUtf16BetweenUnitsAndBytes) {
    const std::string file = test::kUtf16LeMark + test::utf16Le("AB\r\nCD\nE");
    Document document = Document::fromFile(file);
    const std::vector<std::string> asUnicode = linesOf(document);
    EXPECT_EQ(asUnicode.size(), 3u);
    document.splitLines(false);
    EXPECT_EQ(linesOf(document), (std::vector<std::string>{"\xFF\xFE"
                                                           "A"}));
    EXPECT_EQ(document.textEnd().reason, TextEnd::Reason::Nul);
    EXPECT_EQ(document.textEnd().offset, 3u);
    document.splitLines(true);
    EXPECT_EQ(linesOf(document), asUnicode);
    EXPECT_EQ(document.textEnd().reason, TextEnd::Reason::EndOfFile);
    EXPECT_EQ(document.textEnd().offset, file.size());
}

// Text that detection did not call Unicode reads as UTF-8 when asked: the same bytes, split the
// same way, as its lines end at bytes either way.
TEST(DocumentFromFile, CodePageTextSplitsAsUtf8WhenAsked) {
    Document document = Document::fromFile("\xC9\xCD\xBB\r\nA\0B"s);
    EXPECT_EQ(document.encoding(), TextEncoding::CodePage);
    EXPECT_EQ(document.unicodeForm(), TextEncoding::Utf8);
    const std::vector<std::string> lines = linesOf(document);
    document.splitLines(true);
    EXPECT_TRUE(document.splitAsUnicode());
    EXPECT_EQ(linesOf(document), lines);
}

// Art that begins with the bytes of a UTF-16 mark shows in the code page, and as UTF-16 when the
// user asks for Unicode: all of it, past the zero bytes that end it as bytes.
TEST(DocumentFromFile, ArtAfterAUtf16MarkReadsAsUtf16WhenAsked) {
    const std::string file = test::kUtf16LeMark + "\xDB\xB2\r\n\xB0\0A\0"s;
    Document document = Document::fromFile(file);
    EXPECT_EQ(document.encoding(), TextEncoding::CodePage);
    EXPECT_FALSE(document.splitAsUnicode());
    EXPECT_EQ(linesOf(document),
              (std::vector<std::string>{test::kUtf16LeMark + "\xDB\xB2", "\xB0"}));
    EXPECT_EQ(document.unicodeForm(), TextEncoding::Utf16Le);
    document.splitLines(true);
    EXPECT_EQ(linesOf(document), (std::vector<std::string>{"\xDB\xB2\r\n\xB0\0A\0"s}));
    document.splitLines(false);
    EXPECT_EQ(document.lineCount(), 2u);
}

TEST(DocumentFromFile, Utf16OddLastByteAndLoneSurrogatesStayInTheirLines) {
    const std::string units = test::utf16Le("A\nB");
    const Document odd = Document::fromFile(test::kUtf16LeMark + units + "x");
    EXPECT_EQ(linesOf(odd), (std::vector<std::string>{"A\0"s, "B\0x"s}));
    const Document endsWithOddByte = Document::fromFile(test::kUtf16LeMark + units + "\n\0x"s);
    EXPECT_EQ(linesOf(endsWithOddByte), (std::vector<std::string>{"A\0"s, "B\0"s, "x"}));
    // A CR of which only the first byte is there is no break.
    const Document cutBreak = Document::fromFile(test::kUtf16LeMark + units + "\r");
    EXPECT_EQ(linesOf(cutBreak), (std::vector<std::string>{"A\0"s, "B\0\r"s}));
}

struct EndCase {
    const char* name;
    std::string file;
    TextEnd::Reason reason;
    std::uint64_t offset;
};

std::vector<EndCase> endCases() {
    const std::string trailer = test::sauceTrailer({}, {}, true);
    return {
        {"EndOfFile", "AB\r\n", TextEnd::Reason::EndOfFile, 4},
        {"Nul", "AB\0CD"s, TextEnd::Reason::Nul, 2},
        {"Trailer", "AB" + trailer, TextEnd::Reason::SauceTrailer, 2},
        {"NulBeforeTrailer", "A\0B"s + trailer, TextEnd::Reason::Nul, 1},
        {"Utf16Nul", test::kUtf16BeMark + test::utf16Be("A") + "\0\0B"s, TextEnd::Reason::Nul, 4},
        {"Utf16Trailer", test::kUtf16LeMark + test::utf16Le("A") + trailer,
         TextEnd::Reason::SauceTrailer, 4},
    };
}

class WhereTextEnds : public testing::TestWithParam<EndCase> {};

TEST_P(WhereTextEnds, SaysWhereAndWhy) {
    const Document document = Document::fromFile(GetParam().file);
    EXPECT_EQ(document.textEnd().reason, GetParam().reason);
    EXPECT_EQ(document.textEnd().offset, GetParam().offset);
    EXPECT_EQ(document.fileSize(), GetParam().file.size());
}

INSTANTIATE_TEST_SUITE_P(DocumentFromFile, WhereTextEnds, testing::ValuesIn(endCases()),
                         [](const auto& test) { return std::string(test.param.name); });

// A record whose numbers make no sense still leaves the art to show.
TEST(DocumentFromFile, AbsurdRecordStillShowsTheArt) {
    test::SauceFields absurd;
    absurd.date = "99999999";
    absurd.fileSize = 0xFFFFFFFF;
    absurd.commentCount = 255;
    absurd.info[0] = 0;
    absurd.dataType = 5; // binary text, where any file type is a width
    absurd.fileType = 255;
    absurd.title = std::string(35, '\xFF');
    const std::string art = "\xC9\xCD\xBB\r\n\xC8\xCD\xBC";
    const Document document = Document::fromFile(art + test::sauceRecord(absurd));
    EXPECT_EQ(linesOf(document), (std::vector<std::string>{"\xC9\xCD\xBB", "\xC8\xCD\xBC"}));
    ASSERT_TRUE(document.sauce().has_value());
    EXPECT_FALSE(document.sauce()->isoDate().has_value());
}

// The end of a text that only starts like a record is text: nothing is hidden.
TEST(DocumentFromFile, TailThatOnlyLooksLikeARecordIsText) {
    const std::string art = "\xC9\xCD\xBB\r\n";
    std::string tail = "SAUCE00 is the word, then any text to the end: ";
    tail.resize(kSauceRecordSize, '-');
    test::SauceFields impossible;
    impossible.dataType = 200;
    for (const std::string& end : {tail, test::sauceRecord(impossible)}) {
        const Document document = Document::fromFile(art + end);
        EXPECT_FALSE(document.sauce().has_value());
        EXPECT_NE(document.textEnd().reason, TextEnd::Reason::SauceTrailer);
        ASSERT_EQ(document.lineCount(), 2u);
        EXPECT_EQ(document.line(1).substr(0, 7), "SAUCE00");
    }
}

// UTF-16 keeps its bytes past the first zero byte; other text does not.
TEST(DocumentFromFile, KeepsBytesPastANulOnlyForUtf16) {
    const std::string tail(1 << 20, 'x');
    EXPECT_LT(Document::fromFile("A\0"s + tail).memoryUsage(), 4096u);
    EXPECT_GE(Document::fromFile(test::kUtf16LeMark + "A\0"s + tail).memoryUsage(), tail.size());
}

} // namespace
} // namespace vellumo
