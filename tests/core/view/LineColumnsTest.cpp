#include "core/view/LineColumns.h"

#include "core/charsets/LineDecoder.h"
#include "core/charsets/UnicodeDecoder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace vellumo {
namespace {

// What a view asks of a line, worked out from the line decoded whole.
class WholeLine {
public:
    WholeLine(const LineDecoder& decoder, std::string_view bytes) : size_(bytes.size()) {
        decoder.decode(bytes, line_);
    }

    std::size_t count() const { return line_.text.size(); }
    LinePlace placeOf(std::size_t i) const { return {line_.byte[i], line_.column[i]}; }
    LinePlace end() const { return {size_, line_.column.back()}; }
    bool takesACell(std::size_t i) const { return line_.column[i + 1] > line_.column[i]; }

    // The character covering a column: the first to end past it.
    std::size_t covering(std::uint64_t column) const {
        std::size_t i = 0;
        while (i < count() && line_.column[i + 1] <= column) {
            ++i;
        }
        return i;
    }

    // Where the caret may stand: the start, the end, and every character that takes a cell.
    std::vector<LinePlace> stops() const {
        std::vector<LinePlace> stops{{0, 0}};
        for (std::size_t i = 0; i < count(); ++i) {
            if (takesACell(i) && placeOf(i).byte != 0) {
                stops.push_back(placeOf(i));
            }
        }
        if (size_ != 0) {
            stops.push_back(end());
        }
        return stops;
    }

    // The stretch decodeStretch must give: from the character covering `from` up to the first
    // character that takes a cell at or past `to`, with no more than kMostMarksPerCell marks on
    // one cell.
    DecodedLine stretch(std::uint64_t from, std::uint64_t to) const {
        DecodedLine out;
        std::size_t marks = 0;
        std::size_t i = covering(from);
        for (; i < count(); ++i) {
            if (takesACell(i)) {
                if (line_.column[i] >= to) {
                    break;
                }
                marks = 0;
            } else if (++marks > kMostMarksPerCell) {
                continue;
            }
            out.text.push_back(line_.text[i]);
            out.column.push_back(line_.column[i]);
            out.byte.push_back(line_.byte[i]);
        }
        out.column.push_back(line_.column[i]);
        out.byte.push_back(i < count() ? line_.byte[i] : size_);
        return out;
    }

private:
    DecodedLine line_;
    std::size_t size_;
};

struct LineShape {
    const char* name;
    CharsetCode charset;
    std::string alphabet;   // bytes the line is made of, at random
    std::size_t longestRun; // the longest run of one byte
    // A form of Unicode to decode with instead of the charset.
    TextEncoding unicode = TextEncoding::CodePage;
};

std::unique_ptr<LineDecoder> decoderFor(const LineShape& shape) {
    if (shape.unicode != TextEncoding::CodePage) {
        return std::make_unique<UnicodeDecoder>(shape.unicode);
    }
    return makeLineDecoder(shape.charset);
}

std::string randomLine(const LineShape& shape, std::size_t size, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> pick(0, shape.alphabet.size() - 1);
    std::uniform_int_distribution<std::size_t> run(1, shape.longestRun);
    std::string line;
    while (line.size() < size) {
        line.append(run(random), shape.alphabet[pick(random)]);
    }
    line.resize(size);
    return line;
}

class LineColumnsOfLongLines : public testing::TestWithParam<LineShape> {};

// Lines longer than two checkpoint spacings: every answer must be what the line decoded whole
// says, wherever it lies between checkpoints, and in whatever order the questions come.
TEST_P(LineColumnsOfLongLines, AgreeWithTheLineDecodedWhole) {
    const LineShape& shape = GetParam();
    const auto decoder = decoderFor(shape);
    const std::string bytes = randomLine(shape, LineColumns::kSpacing * 2 + 5000, 20240613);
    const WholeLine whole(*decoder, bytes);
    const std::vector<LinePlace> stops = whole.stops();
    ASSERT_GT(whole.count(), 0u);

    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> anyByte(0, bytes.size());
    std::uniform_int_distribution<std::size_t> anyCharacter(0, whole.count() - 1);
    LineColumns columns(*decoder, bytes);
    // From the far end first, then back and forth.
    EXPECT_EQ(columns.end(), whole.end());
    for (int round = 0; round < 150; ++round) {
        SCOPED_TRACE(round);
        const std::size_t i = anyCharacter(random);
        EXPECT_EQ(columns.placeOfByte(whole.placeOf(i).byte), whole.placeOf(i));

        const std::uint64_t column = whole.placeOf(i).column + round % 3;
        const std::size_t covering = whole.covering(column);
        EXPECT_EQ(columns.placeAtColumn(column),
                  covering < whole.count() ? whole.placeOf(covering) : whole.end());

        const DecodedLine expected = whole.stretch(column, column + 81);
        DecodedLine stretch;
        columns.decodeStretch(column, column + 81, stretch);
        EXPECT_EQ(stretch.text, expected.text);
        EXPECT_EQ(stretch.column, expected.column);
        EXPECT_EQ(stretch.byte, expected.byte);

        const std::size_t byte = anyByte(random);
        const auto after =
            std::upper_bound(stops.begin(), stops.end(), byte,
                             [](std::size_t b, const LinePlace& stop) { return b < stop.byte; });
        EXPECT_EQ(columns.stopAtOrBefore(byte), *(after - 1)) << "byte " << byte;
        EXPECT_EQ(columns.stopAfter(byte), after == stops.end() ? whole.end() : *after)
            << "byte " << byte;
    }
}

INSTANTIATE_TEST_SUITE_P(
    LineColumns, LineColumnsOfLongLines,
    testing::Values(
        LineShape{"DosArtWithTabs", 255, "A \xDB\xB0\xC9\xCD\t", 40},
        LineShape{"DosPlainLetters", 255, "ABC", 3000},
        LineShape{"ThaiWithRunsOfMarks", 222, "\xA1\xD4\xE9x\t", 12},
        LineShape{"VietnameseAccents", 163, "a\xEC\xD2 ", 10},
        LineShape{"ShiftJisPairsAndBadPairs", 128, "\x82\xA0\x41\t \xB1\x81\x7F\xFC\xFF\x80", 3},
        LineShape{"ShiftJisMostlyAscii", 128, "AB\x82\xA0", 5000},
        LineShape{"HangeulPairs", 129, "\xB0\xA1\x41\t\xFE\x80", 3},
        LineShape{"GbkPairs", 134, "\xC4\xE3\x40\x7F\t\x80\xFF", 3},
        LineShape{"Big5Pairs", 136, "\xA4\x40\xA1\x7E\t\x80\xFF", 3},
        // Bytes at random: characters of every length, marks, wide ones, and every
        // kind of ill-formed sequence.
        LineShape{"Utf8", 0, "A\t\xE2\x95\x94\xCC\x81\xE6\xBC\xA2\xF0\x9F\xFF", 2,
                  TextEncoding::Utf8},
        LineShape{"Utf16Le", 0, "A\t \x25\x03\xD8\xDC\x6F\x30", 2, TextEncoding::Utf16Le},
        LineShape{"Utf16Be", 0, "A\t \x25\x03\xD8\xDC\x6F\x30", 2, TextEncoding::Utf16Be}),
    [](const testing::TestParamInfo<LineShape>& test) { return test.param.name; });

// A line of 2^29 tabs and an "X" reaches column 2^32 + 1: columns are counted in 64 bits. Such
// a line is half a gigabyte, so the count starts close to where 32 bits would run out.
TEST(LineColumns, ColumnsGoPastFourBillion) {
    constexpr std::uint64_t kNearTheEdge = (std::uint64_t{1} << 32) - 5;
    for (const CharsetCode charset : {CharsetCode{255}, CharsetCode{128}, CharsetCode{222}}) {
        SCOPED_TRACE(int(charset));
        const auto decoder = makeLineDecoder(charset);
        const std::string bytes = "\t\tX";
        const LinePlace from{0, kNearTheEdge};
        EXPECT_EQ(decoder->advance(bytes, from, {kNoLimit, kNoLimit}),
                  (LinePlace{3, (std::uint64_t{1} << 32) + 9}));
        DecodedLine stretch;
        decoder->decodeStretch(bytes, from, kNoLimit, stretch);
        EXPECT_EQ(stretch.column, (std::vector<std::uint64_t>{kNearTheEdge, std::uint64_t{1} << 32,
                                                              (std::uint64_t{1} << 32) + 8,
                                                              (std::uint64_t{1} << 32) + 9}));
    }
}

struct MarksCase {
    const char* name;
    CharsetCode charset;
    char base;
    char mark;
};

class ManyMarks : public testing::TestWithParam<MarksCase> {};

// Marks past the eighth on one cell are not kept, however many there are, and the character
// after them is.
TEST_P(ManyMarks, AtMostEightAreKeptOnACell) {
    const MarksCase& c = GetParam();
    const auto decoder = makeLineDecoder(c.charset);
    const std::string bytes = std::string(1, c.base) + std::string(100000, c.mark) + "B";
    DecodedLine stretch;
    LineColumns columns(*decoder, bytes);
    columns.decodeStretch(0, 80, stretch);
    ASSERT_EQ(stretch.text.size(), 1 + kMostMarksPerCell + 1);
    EXPECT_EQ(stretch.byte.front(), 0u);
    EXPECT_EQ(stretch.byte[kMostMarksPerCell], kMostMarksPerCell);
    EXPECT_EQ(stretch.byte[kMostMarksPerCell + 1], bytes.size() - 1);
    EXPECT_EQ(stretch.text.back(), U'B');
    // The letter's cell, the marks on it, then "B".
    std::vector<std::uint64_t> columnsExpected(1 + kMostMarksPerCell + 2, 1);
    columnsExpected.front() = 0;
    columnsExpected.back() = 2;
    EXPECT_EQ(stretch.column, columnsExpected);

    // The caret passes over all of them with the character they sit on.
    EXPECT_EQ(columns.stopAfter(0), (LinePlace{bytes.size() - 1, 1}));
    EXPECT_EQ(columns.stopAtOrBefore(bytes.size() - 2), (LinePlace{0, 0}));
    EXPECT_EQ(columns.stopNearest(0.7), (LinePlace{bytes.size() - 1, 1}));
    EXPECT_EQ(columns.stopNearest(0.3), (LinePlace{0, 0}));
}

INSTANTIATE_TEST_SUITE_P(LineColumns, ManyMarks,
                         testing::Values(MarksCase{"ThaiSaraI", 222, '\xA1', '\xD4'},
                                         MarksCase{"VietnameseAcute", 163, 'a', '\xEC'},
                                         MarksCase{"HebrewQamats", 177, '\xE9', '\xC8'}),
                         [](const testing::TestParamInfo<MarksCase>& test) {
                             return test.param.name;
                         });

// The caret stands between characters by their cells: nearest edge, the later one on a tie, a
// wide character's two cells as one.
TEST(LineColumns, NearestStopGoesByCellEdges) {
    const auto decoder = makeLineDecoder(128);
    const std::string bytes = "a\x82\xA0\tb";
    LineColumns columns(*decoder, bytes);
    EXPECT_EQ(columns.stopNearest(-3), (LinePlace{0, 0}));
    EXPECT_EQ(columns.stopNearest(0.4), (LinePlace{0, 0}));
    EXPECT_EQ(columns.stopNearest(0.5), (LinePlace{1, 1}));
    EXPECT_EQ(columns.stopNearest(1.9), (LinePlace{1, 1}));
    EXPECT_EQ(columns.stopNearest(2.0), (LinePlace{3, 3}));
    EXPECT_EQ(columns.stopNearest(5.0), (LinePlace{3, 3}));
    EXPECT_EQ(columns.stopNearest(6.0), (LinePlace{4, 8}));
    EXPECT_EQ(columns.stopNearest(8.2), (LinePlace{4, 8}));
    EXPECT_EQ(columns.stopNearest(1e300), (LinePlace{5, 9}));
    EXPECT_EQ(columns.placeOfByte(2), (LinePlace{3, 3}));
    EXPECT_EQ(columns.stopAtOrBefore(2), (LinePlace{1, 1}));
}

TEST(LineColumns, EmptyLine) {
    const auto decoder = makeLineDecoder(255);
    LineColumns columns(*decoder, "");
    EXPECT_EQ(columns.end(), LinePlace{});
    EXPECT_EQ(columns.placeAtColumn(10), LinePlace{});
    EXPECT_EQ(columns.stopAfter(0), LinePlace{});
    EXPECT_EQ(columns.stopAtOrBefore(5), LinePlace{});
    DecodedLine stretch;
    columns.decodeStretch(0, 80, stretch);
    EXPECT_TRUE(stretch.text.empty());
    EXPECT_EQ(stretch.column, std::vector<std::uint64_t>{0});
}

} // namespace
} // namespace vellumo
