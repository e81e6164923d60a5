/*
 * Checks that LineSplitter, which hands over whole lines, and LinePartSplitter, which hands over
 * pieces of lines flagged at each line's end, find the same lines as the reading rule and
 * Document, however the bytes are cut. Both helpers feed pieces until feed returns false and then
 * always call finish, so a line still open at the end is handed over. Further tests check that a
 * callback returning false stops all later output, and that a NUL ends the text while finish still
 * succeeds.
 */
#include "core/document/LineSplitter.h"

#include "ReadingRuleCases.h"
#include "core/document/Document.h"
#include "core/document/LinePartSplitter.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace vellumo {
namespace {

using testing_cases::LineCase;

// The lines of `bytes` when it arrives in pieces of `pieceSize` bytes (0: all at once).
std::vector<std::string> splitInPieces(std::string_view bytes, std::size_t pieceSize) {
    std::vector<std::string> lines;
    const auto collect = [&](std::string_view line) {
        lines.emplace_back(line);
        return true;
    };
    LineSplitter splitter;
    // A piece size of 0 makes the step the whole text, so it is fed in one call; an empty text is
    // never fed, and only finish runs.
    const std::size_t step = pieceSize == 0 ? bytes.size() : pieceSize;
    bool more = true;
    for (std::size_t at = 0; more && at < bytes.size(); at += step) {
        more = splitter.feed(bytes.substr(at, step), collect);
    }
    splitter.finish(collect);
    return lines;
}

std::vector<std::string> documentLines(const std::string& bytes) {
    const Document document = Document::fromBytes(bytes);
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < document.lineCount(); ++i) {
        lines.emplace_back(document.line(i));
    }
    return lines;
}

class SplitterReadingRule : public testing::TestWithParam<LineCase> {};

TEST_P(SplitterReadingRule, GivesTheSameLinesInAnyPieces) {
    const LineCase& c = GetParam();
    // Sizes run from 0 to one past the text's length, so every cut is tried, including a CR and
    // its LF landing in different pieces, as with "A\r" then "\nB" at size 2 in MixedBreaks.
    for (std::size_t pieceSize = 0; pieceSize <= c.bytes.size() + 1; ++pieceSize) {
        EXPECT_EQ(splitInPieces(c.bytes, pieceSize), c.lines) << "pieces of " << pieceSize;
    }
}

// The lines of `bytes` arriving in pieces of `pieceSize`, gathered from the parts a
// LinePartSplitter hands over; each part must fit in one piece, and only a line's last part may
// be empty.
std::vector<std::string> gatherParts(std::string_view bytes, std::size_t pieceSize) {
    std::vector<std::string> lines;
    std::string line;
    const std::size_t step = pieceSize == 0 ? bytes.size() : pieceSize;
    const auto collect = [&](std::string_view part, bool lineEnds) {
        // A part never spans two pieces, so it is at most one step long.
        EXPECT_LE(part.size(), step);
        // An empty part adds no bytes, so it is allowed only when it carries the line end.
        EXPECT_TRUE(lineEnds || !part.empty());
        line.append(part);
        if (lineEnds) {
            lines.push_back(line);
            line.clear();
        }
        return true;
    };
    LinePartSplitter splitter;
    bool more = true;
    for (std::size_t at = 0; more && at < bytes.size(); at += step) {
        more = splitter.feed(bytes.substr(at, step), collect);
    }
    splitter.finish(collect);
    // Nothing may be left half gathered after finish: every line's parts were closed by one with
    // lineEnds set.
    EXPECT_TRUE(line.empty());
    return lines;
}

TEST_P(SplitterReadingRule, GivesTheSameLinesInPartsOfAnyPieces) {
    const LineCase& c = GetParam();
    for (std::size_t pieceSize = 0; pieceSize <= c.bytes.size() + 1; ++pieceSize) {
        EXPECT_EQ(gatherParts(c.bytes, pieceSize), c.lines) << "pieces of " << pieceSize;
    }
}

INSTANTIATE_TEST_SUITE_P(LineSplitter, SplitterReadingRule,
                         testing::ValuesIn(testing_cases::readingRuleCases()),
                         [](const testing::TestParamInfo<LineCase>& test) {
                             return test.param.name;
                         });

TEST(LineSplitter, AgreesWithDocumentOnRandomTexts) {
    std::mt19937 random(20240601);
    // CR and LF appear twice each, so breaks are frequent; the high byte and NUL cover unchanged
    // bytes and the end of text.
    const char alphabet[] = {'A', '\xC9', '\r', '\n', '\r', '\n', '\0'};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof alphabet - 1);
    std::uniform_int_distribution<std::size_t> length(0, 24);
    std::uniform_int_distribution<std::size_t> piece(0, 6);
    for (int round = 0; round < 5000; ++round) {
        std::string bytes;
        for (std::size_t n = length(random); n > 0; --n) {
            bytes.push_back(alphabet[pick(random)]);
        }
        const std::size_t pieceSize = piece(random);
        ASSERT_EQ(splitInPieces(bytes, pieceSize), documentLines(bytes))
            << testing::PrintToString(bytes) << " in pieces of " << pieceSize;
        ASSERT_EQ(gatherParts(bytes, pieceSize), documentLines(bytes))
            << testing::PrintToString(bytes) << " in parts of pieces of " << pieceSize;
    }
}

TEST(LineSplitter, StopsWhenAsked) {
    LineSplitter splitter;
    std::vector<std::string> lines;
    const auto firstTwo = [&](std::string_view line) {
        lines.emplace_back(line);
        return lines.size() < 2;
    };
    // The callback refuses after its second line, so this feed returns false and C and D are never
    // handed over; later feeds and finish give nothing more.
    EXPECT_FALSE(splitter.feed("A\nB\nC\nD", firstTwo));
    EXPECT_FALSE(splitter.feed("E\n", firstTwo));
    EXPECT_FALSE(splitter.finish(firstTwo));
    EXPECT_EQ(lines, (std::vector<std::string>{"A", "B"}));
}

TEST(LinePartSplitter, StopsWhenAsked) {
    LinePartSplitter splitter;
    std::vector<std::string> parts;
    const auto firstThree = [&](std::string_view part, bool lineEnds) {
        parts.push_back(std::string(part) + (lineEnds ? "|" : ""));
        return parts.size() < 3;
    };
    // "AB" is handed over as a part at the end of its piece, before its line ends, and the
    // callback still wants more.
    EXPECT_TRUE(splitter.feed("AB", firstThree));
    EXPECT_FALSE(splitter.feed("C\nDE", firstThree));
    EXPECT_FALSE(splitter.feed("F\n", firstThree));
    EXPECT_FALSE(splitter.finish(firstThree));
    // The third part, DE, makes the callback refuse, so F and its break never arrive.
    EXPECT_EQ(parts, (std::vector<std::string>{"AB", "C|", "DE"}));
}

TEST(LineSplitter, WantsNothingAfterANul) {
    LineSplitter splitter;
    std::vector<std::string> lines;
    const auto collect = [&](std::string_view line) {
        lines.emplace_back(line);
        return true;
    };
    EXPECT_TRUE(splitter.feed("A\nB", collect));
    // The NUL ends the text: C joins the open line B, D and everything after are dropped, and feed
    // returns false.
    EXPECT_FALSE(splitter.feed(std::string_view("C\0D\n", 4), collect));
    EXPECT_FALSE(splitter.feed("E\n", collect));
    // Unlike a stop asked by the callback, finish still succeeds after a NUL, and BC is the last
    // line handed over.
    EXPECT_TRUE(splitter.finish(collect));
    EXPECT_EQ(lines, (std::vector<std::string>{"A", "BC"}));
}

} // namespace
} // namespace vellumo
