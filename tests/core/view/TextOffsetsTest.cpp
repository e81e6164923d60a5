#include "core/view/TextOffsets.h"

#include "LinesOfText.h"
#include "core/charsets/LineDecoder.h"
#include "core/charsets/UnicodeDecoder.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace vellumo {
namespace {

using test::LinesOfText;

constexpr CharsetCode kShiftJis = 128;

// One byte a character, as a single-byte code page has it, except that 'E' stands for a
// character outside the Basic Multilingual Plane: two UTF-16 code units, which no charset's
// decoder yields but offsets must still count right.
class AstralDecoder final : public LineDecoder {
public:
    void decode(std::string_view bytes, DecodedLine& out) const override {
        out.clear();
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            out.text.push_back(bytes[i] == 'E' ? U'\U0001F600' : static_cast<char32_t>(bytes[i]));
            out.byte.push_back(i);
            out.column.push_back(i);
        }
        out.byte.push_back(bytes.size());
        out.column.push_back(bytes.size());
    }
    LinePlace advance(std::string_view line, LinePlace from, LinePlace limit) const override {
        const std::uint64_t byte =
            std::min<std::uint64_t>(std::max(from.byte, limit.byte), line.size());
        return {byte, from.column + (byte - from.byte)};
    }
    void decodeStretch(std::string_view, LinePlace, std::uint64_t,
                       DecodedLine& out) const override {
        out.clear();
    }
    void appendUtf16(std::string_view bytes, std::u16string& out) const override {
        for (const char byte : bytes) {
            if (byte == 'E') {
                out += u"\U0001F600";
            } else {
                out.push_back(static_cast<char16_t>(static_cast<unsigned char>(byte)));
            }
        }
    }
    void appendUtf8(std::string_view, std::string&) const override {}
    void appendUtf8Part(std::string_view, bool, std::string&) const override {}
};

// Passes everything to another decoder and counts the bytes it was given to decode.
class CountingDecoder final : public LineDecoder {
public:
    explicit CountingDecoder(const LineDecoder& inner) : inner_(inner) {}
    mutable std::uint64_t decodedBytes = 0;

    void decode(std::string_view bytes, DecodedLine& out) const override {
        inner_.decode(bytes, out);
    }
    LinePlace advance(std::string_view line, LinePlace from, LinePlace limit) const override {
        return inner_.advance(line, from, limit);
    }
    void decodeStretch(std::string_view line, LinePlace from, std::uint64_t toColumn,
                       DecodedLine& out) const override {
        inner_.decodeStretch(line, from, toColumn, out);
    }
    bool oneUtf16UnitPerByte() const noexcept override { return inner_.oneUtf16UnitPerByte(); }
    void appendUtf16(std::string_view bytes, std::u16string& out) const override {
        decodedBytes += bytes.size();
        inner_.appendUtf16(bytes, out);
    }
    void appendUtf8(std::string_view bytes, std::string& out) const override {
        inner_.appendUtf8(bytes, out);
    }
    void appendUtf8Part(std::string_view part, bool lineGoesOn, std::string& out) const override {
        inner_.appendUtf8Part(part, lineGoesOn, out);
    }

private:
    const LineDecoder& inner_;
};

// The text as one string, worked out from each line decoded whole, and where each of its
// characters starts.
struct WholeText {
    std::u16string text;
    // For each code unit: the place of the character it belongs to.
    std::vector<TextPosition> placeOfUnit;
    // For each code unit: whether a character starts there.
    std::vector<bool> startsCharacter;

    WholeText(const LineDecoder& decoder, const std::vector<std::string>& lines) {
        for (std::size_t index = 0; index < lines.size(); ++index) {
            DecodedLine decoded;
            decoder.decode(lines[index], decoded);
            for (std::size_t i = 0; i < decoded.text.size(); ++i) {
                const TextPosition place{index, static_cast<std::size_t>(decoded.byte[i])};
                const std::size_t units = decoded.text[i] > 0xFFFF ? 2 : 1;
                for (std::size_t unit = 0; unit < units; ++unit) {
                    placeOfUnit.push_back(place);
                    startsCharacter.push_back(unit == 0);
                }
            }
            decoder.appendUtf16(lines[index], text);
            if (index + 1 < lines.size()) {
                text.push_back(u'\n');
                placeOfUnit.push_back({index, lines[index].size()});
                startsCharacter.push_back(true);
            }
        }
    }

    TextPosition end(const std::vector<std::string>& lines) const {
        return lines.empty() ? TextPosition{} : TextPosition{lines.size() - 1, lines.back().size()};
    }
};

struct OffsetCase {
    const char* name;
    CharsetCode charset; // unused with the astral decoder
    bool astral;
    std::vector<std::string> lines;
    // Every how many offsets one is checked (1: all of them).
    std::size_t stride;
};

std::vector<std::string> manyLines(std::size_t count) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < count; ++i) {
        lines.push_back(std::string(i % 7, static_cast<char>('\xB0' + i % 3)) +
                        (i % 5 == 0 ? std::string("\x82\xA0", 2) : std::string("x")));
    }
    return lines;
}

std::string longShiftJisLine() {
    std::string line;
    while (line.size() < 3 * TextOffsets::kPieceBytes) {
        line += "ab\x82\xA0\x83\x41 ";
    }
    return line;
}

const OffsetCase kOffsetCases[] = {
    {"empty_text", 255, false, {}, 1},
    {"one_empty_line", 255, false, {""}, 1},
    {"empty_lines_between", 255, false, {"", "", "a", ""}, 1},
    {"dos_art", 255, false, {"\xC9\xCD\xBB\x01", "\xBA\tX\xBA", "\xC8\xCD\xBC\x7F"}, 1},
    {"shift_jis_pairs_and_a_cut_pair", kShiftJis, false, {"\x82\xA0\x82\xA2z", "a\x82"}, 1},
    {"astral_characters", 0, true, {"aEb", "EE", "", "E"}, 1},
    {"lines_over_several_blocks", kShiftJis, false, manyLines(3 * TextOffsets::kLinesPerBlock + 7),
     1},
    {"a_line_of_several_pieces", kShiftJis, false, {"x", longShiftJisLine(), "y"}, 997},
};

class TextOffsetsTest : public ::testing::TestWithParam<OffsetCase> {
protected:
    const LineDecoder& decoder() {
        if (!decoder_) {
            decoder_ = GetParam().astral ? std::make_unique<AstralDecoder>()
                                         : makeLineDecoder(GetParam().charset);
        }
        return *decoder_;
    }

private:
    std::unique_ptr<LineDecoder> decoder_;
};

TEST_P(TextOffsetsTest, SizeCountsCodeUnitsAndLineFeeds) {
    const LinesOfText text(GetParam().lines);
    TextOffsets offsets(text, decoder());
    const WholeText whole(decoder(), GetParam().lines);
    EXPECT_EQ(offsets.size(), whole.text.size());
}

TEST_P(TextOffsetsTest, EachOffsetFallsInTheCharacterThatHoldsIt) {
    const LinesOfText text(GetParam().lines);
    TextOffsets offsets(text, decoder());
    const WholeText whole(decoder(), GetParam().lines);
    for (std::size_t offset = 0; offset < whole.text.size(); offset += GetParam().stride) {
        SCOPED_TRACE(offset);
        const TextPosition position = offsets.positionOf(offset);
        EXPECT_EQ(position, whole.placeOfUnit[offset]);
        std::uint64_t start = offset;
        while (!whole.startsCharacter[start]) {
            --start;
        }
        EXPECT_EQ(offsets.offsetOf(position), start);
    }
    EXPECT_EQ(offsets.positionOf(whole.text.size()), whole.end(GetParam().lines));
    EXPECT_EQ(offsets.positionOf(whole.text.size() + 5), whole.end(GetParam().lines));
    EXPECT_EQ(offsets.offsetOf(whole.end(GetParam().lines)), whole.text.size());
}

TEST_P(TextOffsetsTest, LinesStartWhereTheirTextDoes) {
    const LinesOfText text(GetParam().lines);
    TextOffsets offsets(text, decoder());
    const WholeText whole(decoder(), GetParam().lines);
    std::uint64_t start = 0;
    // From the last line back, so that nothing is learnt in order.
    for (std::size_t line = GetParam().lines.size(); line-- > 0;) {
        SCOPED_TRACE(line);
        std::u16string decoded;
        decoder().appendUtf16(GetParam().lines[line], decoded);
        EXPECT_EQ(offsets.lineLength(line), decoded.size());
        start = offsets.lineStart(line);
        EXPECT_EQ(whole.text.substr(static_cast<std::size_t>(start), decoded.size()), decoded);
    }
    EXPECT_EQ(start, 0U);
}

TEST_P(TextOffsetsTest, StretchesAreCutExactly) {
    const LinesOfText text(GetParam().lines);
    TextOffsets offsets(text, decoder());
    const WholeText whole(decoder(), GetParam().lines);
    const std::size_t size = whole.text.size();
    const std::size_t step = std::max<std::size_t>(GetParam().stride, size / 40 + 1);
    for (std::size_t from = 0; from <= size + 1; from += step) {
        for (std::size_t to = from; to <= size + 2; to += step + 1) {
            SCOPED_TRACE(testing::Message() << from << ".." << to);
            EXPECT_EQ(offsets.text(from, to),
                      from < size ? whole.text.substr(from, to - from) : std::u16string());
        }
    }
    EXPECT_EQ(offsets.text(0, size), whole.text);
}

std::string caseName(const ::testing::TestParamInfo<OffsetCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Texts, TextOffsetsTest, ::testing::ValuesIn(kOffsetCases), caseName);

// A long text answers about its start without decoding the rest, and decodes everything only
// once however often its size is asked for.
TEST(TextOffsetsCostTest, DecodesOnlyWhatIsAskedFor) {
    const std::vector<std::string> lines(100 * TextOffsets::kLinesPerBlock, std::string(80, 'x'));
    const LinesOfText text(lines);
    const std::unique_ptr<LineDecoder> dos = makeLineDecoder(255);
    CountingDecoder counting(*dos);
    TextOffsets offsets(text, counting);

    EXPECT_EQ(offsets.positionOf(81 * 3 + 5), (TextPosition{3, 5}));
    EXPECT_EQ(offsets.text(81, 84), u"xxx");
    EXPECT_LE(counting.decodedBytes, 2 * 80 * TextOffsets::kLinesPerBlock);

    EXPECT_EQ(offsets.size(), 81 * lines.size() - 1);
    const std::uint64_t whole = counting.decodedBytes;
    EXPECT_EQ(offsets.size(), 81 * lines.size() - 1);
    EXPECT_EQ(offsets.positionOf(81 * 20000), (TextPosition{20000, 0}));
    EXPECT_LE(counting.decodedBytes - whole, 80 * TextOffsets::kLinesPerBlock + 80);
}

// Lines that know the bytes before every block's first line and before the end, as a mapped
// document's index does.
class LinesWithCountedBytes final : public TextLines {
public:
    explicit LinesWithCountedBytes(std::vector<std::string> lines) : lines_(std::move(lines)) {
        bytesBefore_.push_back(0);
        for (const std::string& line : lines_) {
            bytesBefore_.push_back(bytesBefore_.back() + line.size());
        }
    }
    std::size_t lineCount() const override { return lines_.size(); }
    std::string_view line(std::size_t index) const override { return lines_.at(index); }
    std::optional<std::uint64_t> lineBytesBefore(std::size_t line) const override {
        if (line == lines_.size() || line % TextOffsets::kLinesPerBlock == 0) {
            return bytesBefore_.at(line);
        }
        return std::nullopt;
    }

private:
    std::vector<std::string> lines_;
    std::vector<std::uint64_t> bytesBefore_;
};

// With one code unit a byte and the bytes of the lines known, no question decodes more than a
// block of lines, the size none, and every answer is the one decoding gives.
TEST(TextOffsetsCostTest, CountsWithoutDecodingWhenTheLinesBytesAreKnown) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < 40 * TextOffsets::kLinesPerBlock; ++i) {
        lines.push_back(std::string(i % 97, static_cast<char>('a' + i % 26)));
    }
    const LinesOfText decoded(lines);
    const LinesWithCountedBytes counted(lines);
    const std::unique_ptr<LineDecoder> dos = makeLineDecoder(255);
    ASSERT_TRUE(dos->oneUtf16UnitPerByte());
    CountingDecoder counting(*dos);
    TextOffsets byDecoding(decoded, *dos);
    TextOffsets byCounting(counted, counting);

    EXPECT_EQ(byCounting.size(), byDecoding.size());
    EXPECT_EQ(counting.decodedBytes, 0u);
    const std::uint64_t size = byDecoding.size();
    for (std::uint64_t offset = 0; offset <= size + 1; offset += size / 997 + 1) {
        const std::uint64_t before = counting.decodedBytes;
        EXPECT_EQ(byCounting.positionOf(offset), byDecoding.positionOf(offset)) << offset;
        EXPECT_LE(counting.decodedBytes - before, 2 * 97 * TextOffsets::kLinesPerBlock);
        const TextPosition place = byDecoding.positionOf(offset);
        EXPECT_EQ(byCounting.offsetOf(place), byDecoding.offsetOf(place));
        EXPECT_EQ(byCounting.text(offset, offset + 300), byDecoding.text(offset, offset + 300));
    }
    EXPECT_EQ(byCounting.lineStart(lines.size() - 1), byDecoding.lineStart(lines.size() - 1));
    EXPECT_EQ(byCounting.lineLength(9876), byDecoding.lineLength(9876));
}

// Texts that need decoding to be counted, of several blocks and a line of several pieces.
struct SliceCase {
    const char* name;
    bool utf8; // else Shift-JIS
    std::vector<std::string> lines;
};

std::vector<std::string> linesToCountInSlices(const std::string& wide,
                                              const std::string& longLine) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < 5 * TextOffsets::kLinesPerBlock + 13; ++i) {
        std::string line = "n" + std::to_string(i);
        for (std::size_t k = 0; k < i % 9; ++k) {
            line += wide;
        }
        lines.push_back(i % 11 == 3 ? std::string() : line);
        if (i == 700) {
            lines.push_back(longLine);
        }
    }
    return lines;
}

std::string repeated(const std::string& piece, std::uint64_t atLeast) {
    std::string out;
    while (out.size() < atLeast) {
        out += piece;
    }
    return out;
}

const SliceCase kSliceCases[] = {
    {"utf8", true,
     linesToCountInSlices(
         "\xC3\xA9\xE2\x95\x94\xF0\x9F\x98\x80",
         repeated("ab\xE3\x81\x82\xF0\x9F\x98\x80 ", 3 * TextOffsets::kPieceBytes))},
    {"shift_jis", false, linesToCountInSlices("\x82\xA0\xB1x", longShiftJisLine())},
};

class CountedInSlicesTest : public ::testing::TestWithParam<SliceCase> {
protected:
    const LineDecoder& decoder() {
        if (!decoder_) {
            decoder_ = GetParam().utf8 ? std::make_unique<UnicodeDecoder>(TextEncoding::Utf8)
                                       : makeLineDecoder(kShiftJis);
        }
        return *decoder_;
    }

private:
    std::unique_ptr<LineDecoder> decoder_;
};

// Limited to what is counted, the text is the lines counted so far: questions about places
// past them are answered with its end, without decoding anything past it; counted through,
// every answer is the whole text's.
TEST_P(CountedInSlicesTest, AnswersForTheCountedLinesThenForAll) {
    const std::vector<std::string>& lines = GetParam().lines;
    const LinesOfText text(lines);
    CountingDecoder counting(decoder());
    ASSERT_FALSE(counting.oneUtf16UnitPerByte());
    TextOffsets offsets(text, counting);
    offsets.limitToCounted();
    const WholeText whole(decoder(), lines);
    // Where each line ends in the whole text.
    std::vector<std::uint64_t> ends;
    for (std::size_t line = 0; line < lines.size(); ++line) {
        std::u16string decoded;
        decoder().appendUtf16(lines[line], decoded);
        ends.push_back((line == 0 ? 0 : ends.back() + 1) + decoded.size());
    }
    const std::uint64_t wholeSize = whole.text.size();
    EXPECT_TRUE(offsets.needsCounting());
    EXPECT_EQ(offsets.size(), 0u);
    EXPECT_EQ(offsets.positionOf(wholeSize - 1), TextPosition{});

    constexpr std::uint64_t kSlice = 4 * 1024;
    std::size_t slices = 0;
    std::size_t countedBefore = 0;
    bool done = false;
    while (!done) {
        ASSERT_LT(slices, lines.size()) << "counting goes on";
        const std::uint64_t beforeSlice = counting.decodedBytes;
        done = offsets.countMore(kSlice);
        ++slices;
        EXPECT_LE(counting.decodedBytes - beforeSlice, kSlice + TextOffsets::kPieceBytes);
        const std::size_t counted = offsets.lineCount();
        SCOPED_TRACE(testing::Message() << counted << " lines counted");
        EXPECT_GE(counted, countedBefore);
        countedBefore = counted;
        EXPECT_EQ(done, counted == lines.size());
        EXPECT_EQ(offsets.allCounted(), done);

        // The bytes of the counted lines of the last block: what a question may decode (a few
        // times over, in a long line), however much is left to count.
        std::uint64_t lastBlockBytes = 0;
        for (std::size_t line = counted - counted % TextOffsets::kLinesPerBlock; line < counted;
             ++line) {
            lastBlockBytes += lines[line].size();
        }
        const std::uint64_t beforeQuestions = counting.decodedBytes;
        const std::uint64_t size = counted == 0 ? 0 : ends[counted - 1];
        EXPECT_EQ(offsets.size(), size);
        const TextPosition end =
            counted == 0 ? TextPosition{} : TextPosition{counted - 1, lines[counted - 1].size()};
        EXPECT_EQ(offsets.positionOf(wholeSize + 5), end);
        EXPECT_EQ(offsets.offsetOf({lines.size() - 1, 0}),
                  done ? ends[lines.size() - 2] + 1 : size);
        const std::uint64_t from = size < 20 ? 0 : size - 20;
        EXPECT_EQ(offsets.text(from, wholeSize), whole.text.substr(from, size - from));
        if (counted > 0) {
            EXPECT_EQ(offsets.lineStart(counted - 1) + offsets.lineLength(counted - 1), size);
        }
        EXPECT_LE(counting.decodedBytes - beforeQuestions, 8 * lastBlockBytes + 64);
    }
    EXPECT_GT(slices, 4u);

    EXPECT_EQ(offsets.size(), wholeSize);
    EXPECT_EQ(offsets.text(0, wholeSize), whole.text);
    for (std::uint64_t offset = 0; offset < wholeSize; offset += wholeSize / 997 + 1) {
        EXPECT_EQ(offsets.positionOf(offset), whole.placeOfUnit[offset]) << offset;
    }
}

// Lines found after the count stopped are counted on from there, and only they.
TEST_P(CountedInSlicesTest, LinesAddedAreCountedOnFromWhereTheCountStopped) {
    const std::vector<std::string>& all = GetParam().lines;
    const std::size_t firstFound = all.size() / 2;
    LinesOfText text({all.begin(), all.begin() + static_cast<std::ptrdiff_t>(firstFound)});
    CountingDecoder counting(decoder());
    TextOffsets offsets(text, counting);
    offsets.limitToCounted();
    while (!offsets.countMore(std::uint64_t{1} << 30)) {
    }
    const std::uint64_t firstBytes = counting.decodedBytes;

    text.replace(all);
    offsets.linesAdded();
    EXPECT_FALSE(offsets.allCounted());
    EXPECT_EQ(offsets.lineCount(), firstFound);
    EXPECT_TRUE(offsets.countMore(std::uint64_t{1} << 30));
    const WholeText whole(decoder(), all);
    EXPECT_EQ(offsets.size(), whole.text.size());
    EXPECT_EQ(offsets.text(0, whole.text.size()), whole.text);
    std::uint64_t allBytes = 0;
    for (const std::string& line : all) {
        allBytes += line.size();
    }
    // Each line decoded once to count it, and a block or two again to answer.
    EXPECT_LE(counting.decodedBytes - firstBytes,
              allBytes - firstBytes + 4 * TextOffsets::kPieceBytes);
}

std::string sliceCaseName(const ::testing::TestParamInfo<SliceCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Texts, CountedInSlicesTest, ::testing::ValuesIn(kSliceCases),
                         sliceCaseName);

} // namespace
} // namespace vellumo
