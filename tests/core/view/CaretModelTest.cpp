#include "core/view/CaretModel.h"

#include "LinesOfText.h"
#include "core/charsets/LineDecoder.h"
#include "core/view/ShownLineCache.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace vellumo {

void PrintTo(const TextPosition& position, std::ostream* out) {
    *out << "{" << position.line << ", " << position.index << "}";
}

namespace {

using test::LinesOfText;

// A view's text and the caret in it, moved by the words of a script:
//   Left Right Home End Up Down          the keys' moves
//   TextStart TextEnd SelectAll
//   Lines:N                              N lines down (up when negative), as a page is
//   To:LINE:INDEX                        the caret put there, as a program may
//   Click:LINE:COLUMN                    the caret put at the stop nearest a point on a line
//   Charset:CODE                         the text decoded with another charset from now on
// "Shift+" before a move extends the selection.
class CaretScript {
public:
    CaretScript(CharsetCode charset, std::vector<std::string> lines)
        : text_(std::move(lines)), decoder_(makeLineDecoder(charset)), cache_(text_, *decoder_),
          caret_(cache_) {}

    const CaretModel& caret() const { return caret_; }

    void run(const std::string& script) {
        std::istringstream words(script);
        std::string word;
        while (words >> word) {
            SCOPED_TRACE(word);
            step(word);
        }
    }

private:
    void step(std::string word) {
        const std::string shift = "Shift+";
        const bool extend = word.rfind(shift, 0) == 0;
        if (extend) {
            word.erase(0, shift.size());
        }
        std::istringstream parts(word);
        std::string move;
        std::getline(parts, move, ':');
        long long first = 0;
        double second = 0;
        char colon = 0;
        parts >> first >> colon >> second;
        if (move == "Left") {
            caret_.moveLeft(extend);
        } else if (move == "Right") {
            caret_.moveRight(extend);
        } else if (move == "Home") {
            caret_.moveToLineStart(extend);
        } else if (move == "End") {
            caret_.moveToLineEnd(extend);
        } else if (move == "Up") {
            caret_.moveLines(-1, extend);
        } else if (move == "Down") {
            caret_.moveLines(1, extend);
        } else if (move == "TextStart") {
            caret_.moveToTextStart(extend);
        } else if (move == "TextEnd") {
            caret_.moveToTextEnd(extend);
        } else if (move == "SelectAll") {
            caret_.selectAll();
        } else if (move == "Lines") {
            caret_.moveLines(first, extend);
        } else if (move == "To") {
            caret_.moveTo({static_cast<std::size_t>(first), static_cast<std::size_t>(second)},
                          extend);
        } else if (move == "Click") {
            caret_.moveTo(caret_.nearestStop(static_cast<std::size_t>(first), second), extend);
        } else if (move == "Charset") {
            auto decoder = makeLineDecoder(static_cast<CharsetCode>(first));
            cache_.decodeWith(*decoder);
            decoder_ = std::move(decoder);
            caret_.settleOnCharacterStart();
        } else {
            ADD_FAILURE() << "no such move: " << move;
        }
    }

    LinesOfText text_;
    std::unique_ptr<LineDecoder> decoder_;
    ShownLineCache cache_;
    CaretModel caret_;
};

struct CaretCase {
    const char* name;
    CharsetCode charset;
    std::vector<std::string> lines;
    std::string script;
    TextPosition caret;
    TextPosition anchor; // the selection's other end
    std::size_t column;  // the caret's cell column
};

void PrintTo(const CaretCase& c, std::ostream* out) {
    *out << c.name;
}

class CaretMoves : public testing::TestWithParam<CaretCase> {};

TEST_P(CaretMoves, EndWhereTheUserExpects) {
    const CaretCase& c = GetParam();
    CaretScript script(c.charset, c.lines);
    script.run(c.script);
    const CaretModel& caret = script.caret();
    EXPECT_EQ(caret.caret(), c.caret);
    const TextSelection expected =
        c.anchor < c.caret ? TextSelection{c.anchor, c.caret} : TextSelection{c.caret, c.anchor};
    EXPECT_EQ(caret.selection().start, expected.start);
    EXPECT_EQ(caret.selection().end, expected.end);
    EXPECT_EQ(caret.caretColumn(), c.column);
}

using Lines = std::vector<std::string>;
const Lines kAbc{"abc"};
const Lines kTwoLines{"ab", "cd"};
const Lines kLongerSecond{"abc", "defg"};
const Lines kShortMiddle{"abcdef", "ab", "abcdef"};
// Shift JIS: a pair for one wide character.
const Lines kWide{"\x82\xA0x"};
const Lines kPairs{"\x82\xA0\x82\xA0x"};
const Lines kWideSecond{"abcd", "\x82\xA0\x82\xA0"};
const Lines kWideAndTab{"a\x82\xA0\tb"};
// Thai: a letter with two vowel marks on it, then "B".
const Lines kMarks{"\xA1\xD4\xD4\x42"};

INSTANTIATE_TEST_SUITE_P(
    CaretModel, CaretMoves,
    testing::Values(
        // Along a line, a character at a time.
        CaretCase{"RightStepsOverACharacter", 255, kAbc, "Right Right", {0, 2}, {0, 2}, 2},
        CaretCase{"LeftStepsBack", 255, kAbc, "End Left", {0, 2}, {0, 2}, 2},
        CaretCase{"LeftAtTheStartStays", 255, kAbc, "Left", {0, 0}, {0, 0}, 0},
        CaretCase{"RightAtTheEndStays", 255, kTwoLines, "TextEnd Right", {1, 2}, {1, 2}, 2},
        CaretCase{"RightPastALinesEndGoesDown", 255, kTwoLines, "End Right", {1, 0}, {1, 0}, 0},
        CaretCase{"LeftBeforeALinesStartGoesUp", 255, kTwoLines, "Down Left", {0, 2}, {0, 2}, 2},
        CaretCase{"AWideCharacterIsOneStep", 128, kWide, "Right", {0, 2}, {0, 2}, 2},
        CaretCase{"BackOverAWideCharacter", 128, kWide, "End Left Left", {0, 0}, {0, 0}, 0},
        CaretCase{"MarksGoWithTheirLetter", 222, kMarks, "Right", {0, 3}, {0, 3}, 1},
        CaretCase{"BackOverMarksToTheirLetter", 222, kMarks, "End Left Left", {0, 0}, {0, 0}, 0},
        CaretCase{"ATabReachesTheNextStop", 255, {"a\tb"}, "Right Right", {0, 2}, {0, 2}, 8},
        // Home and End, of the line and of the text.
        CaretCase{"EndOfTheLine", 255, kLongerSecond, "Down End", {1, 4}, {1, 4}, 4},
        CaretCase{"HomeOfTheLine", 255, kLongerSecond, "Down End Home", {1, 0}, {1, 0}, 0},
        CaretCase{"EndOfTheText", 255, kLongerSecond, "TextEnd", {1, 4}, {1, 4}, 4},
        CaretCase{"StartOfTheText", 255, kLongerSecond, "TextEnd TextStart", {0, 0}, {0, 0}, 0},
        // Up and down keep to the column the first of them started from.
        CaretCase{"DownKeepsTheColumn", 255, kShortMiddle, "Right Right Down", {1, 2}, {1, 2}, 2},
        CaretCase{
            "PastAShortLineItComesBack", 255, kShortMiddle, "End Down Down", {2, 6}, {2, 6}, 6},
        CaretCase{"UpAndDownAgain", 255, kShortMiddle, "End Down Up", {0, 6}, {0, 6}, 6},
        CaretCase{
            "AnotherMoveForgetsIt", 255, kShortMiddle, "End Down Left Down", {2, 1}, {2, 1}, 1},
        CaretCase{"ToAWideCharactersNearerEdge", 128, kWideSecond, "Right Down", {1, 2}, {1, 2}, 2},
        CaretCase{"ToATabsNearerEdge", 255, {"abcdefg", "a\tb"}, "To:0:5 Down", {1, 2}, {1, 2}, 8},
        CaretCase{"DownOnTheLastLineStays", 255, kTwoLines, "Right Down Down", {1, 1}, {1, 1}, 1},
        CaretCase{"UpOnTheFirstLineStays", 255, kTwoLines, "Right Up", {0, 1}, {0, 1}, 1},
        CaretCase{"PagesStopAtTheLastLine", 255, kShortMiddle, "Lines:10", {2, 0}, {2, 0}, 0},
        CaretCase{"PagesStopAtTheFirstLine",
                  255,
                  kShortMiddle,
                  "End Lines:10 Lines:-10",
                  {0, 6},
                  {0, 6},
                  6},
        // The selection: from the anchor, which only a move without Shift brings along.
        CaretCase{
            "ShiftExtends", 255, kTwoLines, "Right Shift+Right Shift+Down", {1, 2}, {0, 1}, 2},
        CaretCase{"ShiftBackwards", 255, kAbc, "End Shift+Left Shift+Left", {0, 1}, {0, 3}, 1},
        CaretCase{"APlainMoveDropsIt", 255, kAbc, "Shift+Right Right", {0, 2}, {0, 2}, 2},
        CaretCase{
            "ShiftPagesKeepTheAnchor", 255, kShortMiddle, "Right Shift+Lines:5", {2, 1}, {0, 1}, 1},
        CaretCase{
            "SelectAllEndsAtTheEnd", 255, kLongerSecond, "Right SelectAll", {1, 4}, {0, 0}, 4},
        CaretCase{"AMoveDropsSelectAll", 255, kLongerSecond, "SelectAll Home", {1, 0}, {1, 0}, 0},
        // Places given from outside are made valid for the text.
        CaretCase{"PastTheEndIsTheEnd", 255, kTwoLines, "To:5:9", {1, 2}, {1, 2}, 2},
        CaretCase{"PastALinesEndIsItsEnd", 255, kTwoLines, "To:0:9", {0, 2}, {0, 2}, 2},
        CaretCase{"AClickGoesToTheNearestStop", 128, kWideAndTab, "Click:0:1.9", {0, 1}, {0, 1}, 1},
        CaretCase{"AClickPastAWideMiddle", 128, kWideAndTab, "Click:0:2.0", {0, 3}, {0, 3}, 3},
        CaretCase{
            "ShiftClickExtends", 255, {"abcdef"}, "Right Shift+Click:0:4.2", {0, 4}, {0, 1}, 4},
        // A text with no lines takes every move and stays at its start.
        CaretCase{"EmptyText",
                  255,
                  {},
                  "Right Left Down End TextEnd Shift+Lines:3 SelectAll",
                  {0, 0},
                  {0, 0},
                  0},
        // Another charset: the caret to the start of the character it falls in, nothing
        // selected, and the column to keep forgotten.
        CaretCase{"InsideAPairToItsStart",
                  255,
                  kPairs,
                  "Right Right Right Charset:128",
                  {0, 2},
                  {0, 2},
                  2},
        CaretCase{
            "OnACharacterStartStays", 255, kPairs, "Right Right Charset:128", {0, 2}, {0, 2}, 2},
        CaretCase{"TheSelectionIsDropped",
                  128,
                  kPairs,
                  "Right Shift+Right Charset:255",
                  {0, 4},
                  {0, 4},
                  4},
        CaretCase{"OnAMarkToItsLetter", 255, kMarks, "Right Right Charset:222", {0, 0}, {0, 0}, 0},
        CaretCase{"TheColumnIsForgotten",
                  255,
                  kShortMiddle,
                  "End Down Charset:255 Down",
                  {2, 2},
                  {2, 2},
                  2},
        CaretCase{"AnEmptyTextSwitches", 255, {}, "Charset:128", {0, 0}, {0, 0}, 0}),
    [](const testing::TestParamInfo<CaretCase>& test) { return test.param.name; });

} // namespace
} // namespace vellumo
