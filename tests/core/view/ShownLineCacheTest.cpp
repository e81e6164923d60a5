#include "core/view/ShownLineCache.h"

#include "LinesOfText.h"
#include "core/charsets/LineDecoder.h"
#include "core/view/LineColumns.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace vellumo {
namespace {

using test::LinesOfText;

// A charset's decoder that counts the stretches it decodes, and fails the next one on request.
class CountingDecoder final : public LineDecoder {
public:
    explicit CountingDecoder(CharsetCode charset) : real_(makeLineDecoder(charset)) {}

    int stretches() const { return stretches_; }
    void failNextStretch() { failNext_ = true; }

    void decode(std::string_view bytes, DecodedLine& out) const override {
        real_->decode(bytes, out);
    }
    LinePlace advance(std::string_view line, LinePlace from, LinePlace limit) const override {
        return real_->advance(line, from, limit);
    }
    void decodeStretch(std::string_view line, LinePlace from, std::uint64_t toColumn,
                       DecodedLine& out) const override {
        ++stretches_;
        // Half done, as a decoding that runs out of memory leaves it.
        real_->decodeStretch(line, from, toColumn, out);
        if (failNext_) {
            failNext_ = false;
            out.text.pop_back();
            throw std::runtime_error("decoding failed");
        }
    }
    void appendUtf16(std::string_view bytes, std::u16string& out) const override {
        real_->appendUtf16(bytes, out);
    }
    void appendUtf8(std::string_view bytes, std::string& out) const override {
        real_->appendUtf8(bytes, out);
    }
    void appendUtf8Part(std::string_view part, bool lineGoesOn, std::string& out) const override {
        real_->appendUtf8Part(part, lineGoesOn, out);
    }

private:
    std::unique_ptr<LineDecoder> real_;
    mutable int stretches_ = 0;
    mutable bool failNext_ = false;
};

// Box drawing, a tab and a Shift JIS pair: lines whose columns are not their bytes.
const std::vector<std::string> kArt{
    "\xC9\xCD\xCD\xBB\tend of the first line, well past the view",
    "\xBA \x82\xA0\x82\xA0 \xBA" + std::string(200, '\xB1'),
    "",
};

struct StretchRequest {
    std::size_t line;
    std::uint64_t fromColumn;
    std::uint64_t toColumn;
};

struct KeepCase {
    const char* name;
    CharsetCode charset;
    std::vector<StretchRequest> requests;
    int decodes; // stretches decoded for all of them
};

void PrintTo(const KeepCase& c, std::ostream* out) {
    *out << c.name;
}

class StretchKeeping : public testing::TestWithParam<KeepCase> {};

// Each request gives what the line's columns decode for those columns, and a stretch is decoded
// again only when the columns asked for change.
TEST_P(StretchKeeping, DecodesOnlyWhenTheColumnsChange) {
    const KeepCase& c = GetParam();
    const LinesOfText text(kArt);
    const CountingDecoder decoder(c.charset);
    ShownLineCache cache(text, decoder);
    const auto reference = makeLineDecoder(c.charset);
    for (const StretchRequest& request : c.requests) {
        SCOPED_TRACE(testing::Message() << "line " << request.line << " columns "
                                        << request.fromColumn << "-" << request.toColumn);
        DecodedLine expected;
        LineColumns(*reference, text.line(request.line))
            .decodeStretch(request.fromColumn, request.toColumn, expected);
        const DecodedLine& shown =
            cache.stretch(request.line, request.fromColumn, request.toColumn);
        EXPECT_EQ(shown.text, expected.text);
        EXPECT_EQ(shown.column, expected.column);
        EXPECT_EQ(shown.byte, expected.byte);
    }
    EXPECT_EQ(decoder.stretches(), c.decodes);
}

INSTANTIATE_TEST_SUITE_P(
    ShownLineCache, StretchKeeping,
    testing::Values(KeepCase{"TheSameColumnsAgain", 255, {{0, 0, 80}, {0, 0, 80}, {0, 0, 80}}, 1},
                    KeepCase{"ScrolledSideways", 255, {{0, 0, 80}, {0, 3, 83}}, 2},
                    KeepCase{"AWiderView", 255, {{0, 0, 80}, {0, 0, 120}}, 2},
                    KeepCase{"EachLineKeepsItsOwn",
                             128,
                             {{0, 0, 80}, {1, 0, 80}, {2, 0, 80}, {0, 0, 80}, {1, 0, 80}},
                             3},
                    KeepCase{
                        "OnlyTheLastColumnsAreKept", 128, {{1, 0, 80}, {1, 5, 85}, {1, 0, 80}}, 3},
                    KeepCase{"InsideAWideCharacter", 128, {{1, 3, 10}, {1, 3, 10}, {1, 4, 10}}, 2}),
    [](const testing::TestParamInfo<KeepCase>& test) { return test.param.name; });

struct BoundCase {
    const char* name;
    std::size_t before;    // new lines asked for before the Hold
    bool hold;             // whether a Hold is made
    std::size_t during;    // new lines asked for while it lives
    std::size_t after;     // new lines asked for once it has ended
    std::size_t keptAtEnd; // lines the cache holds then
};

void PrintTo(const BoundCase& c, std::ostream* out) {
    *out << c.name;
}

class Bound : public testing::TestWithParam<BoundCase> {};

constexpr std::size_t kLimit = ShownLineCache::kLimit;

// The cache starts afresh past its bound, except that it never drops a line handed out under a
// Hold while the Hold lives.
TEST_P(Bound, KeepsMemoryInStepWithTheScreen) {
    const BoundCase& c = GetParam();
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < kLimit + 8; ++i) {
        lines.push_back("line " + std::to_string(i));
    }
    const LinesOfText text(std::move(lines));
    const auto decoder = makeLineDecoder(255);
    ShownLineCache cache(text, *decoder);
    std::size_t next = 0;
    for (; next < c.before; ++next) {
        cache.columns(next);
    }
    if (c.hold) {
        const ShownLineCache::Hold hold(cache);
        std::vector<const DecodedLine*> handedOut;
        for (std::size_t i = 0; i < c.during; ++i, ++next) {
            handedOut.push_back(&cache.stretch(next, 0, 80));
        }
        for (std::size_t i = 0; i < handedOut.size(); ++i) {
            const std::size_t line = next - handedOut.size() + i;
            EXPECT_EQ(&cache.stretch(line, 0, 80), handedOut[i]) << "line " << line;
            EXPECT_EQ(handedOut[i]->text.size(), text.line(line).size()) << "line " << line;
        }
    }
    for (std::size_t i = 0; i < c.after; ++i, ++next) {
        cache.columns(next);
    }
    EXPECT_EQ(cache.size(), c.keptAtEnd);
}

INSTANTIATE_TEST_SUITE_P(
    ShownLineCache, Bound,
    testing::Values(BoundCase{"UpToTheBound", kLimit, false, 0, 0, kLimit},
                    BoundCase{"StartsAfreshPastIt", kLimit, false, 0, 1, 1},
                    BoundCase{"HeldLinesStayPastIt", kLimit - 1, true, 3, 0, kLimit + 2},
                    BoundCase{"AHoldOnAFullCacheEmptiesIt", kLimit, true, 0, 0, 0},
                    BoundCase{"AHoldOnAFullCacheMakesRoom", kLimit, true, 2, 0, 2},
                    BoundCase{"TheBoundComesBackAfterTheHold", kLimit - 1, true, 3, 1, 1}),
    [](const testing::TestParamInfo<BoundCase>& test) { return test.param.name; });

struct SwitchCase {
    const char* name;
    CharsetCode from;
    CharsetCode to;
    std::size_t charactersBefore;
    std::size_t charactersAfter;
    std::uint64_t firstStepBefore; // bytes the caret steps over from the line's start
    std::uint64_t firstStepAfter;
};

void PrintTo(const SwitchCase& c, std::ostream* out) {
    *out << c.name;
}

class DecoderSwitch : public testing::TestWithParam<SwitchCase> {};

// Under another decoder the same columns are decoded afresh, never taken from what the old one
// made.
TEST_P(DecoderSwitch, ForgetsWhatTheOldDecoderMade) {
    const SwitchCase& c = GetParam();
    const LinesOfText text({"\x82\xA0\x82\xA0"});
    const auto before = makeLineDecoder(c.from);
    const auto after = makeLineDecoder(c.to);
    ShownLineCache cache(text, *before);
    EXPECT_EQ(cache.stretch(0, 0, 80).text.size(), c.charactersBefore);
    EXPECT_EQ(cache.columns(0).stopAfter(0).byte, c.firstStepBefore);
    cache.decodeWith(*after);
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.stretch(0, 0, 80).text.size(), c.charactersAfter);
    EXPECT_EQ(cache.columns(0).stopAfter(0).byte, c.firstStepAfter);
}

INSTANTIATE_TEST_SUITE_P(ShownLineCache, DecoderSwitch,
                         testing::Values(SwitchCase{"CodePage437ToShiftJis", 255, 128, 4, 2, 1, 2},
                                         SwitchCase{"ShiftJisToCodePage437", 128, 255, 2, 4, 2, 1}),
                         [](const testing::TestParamInfo<SwitchCase>& test) {
                             return test.param.name;
                         });

// A changed text is read afresh once the cache is cleared.
TEST(ShownLineCache, ClearedForAChangedText) {
    LinesOfText text({"old"});
    const auto decoder = makeLineDecoder(255);
    ShownLineCache cache(text, *decoder);
    EXPECT_EQ(cache.stretch(0, 0, 80).text, U"old");
    cache.clear();
    text.replace({"newer"});
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.stretch(0, 0, 80).text, U"newer");
    EXPECT_EQ(cache.columns(0).end(), (LinePlace{5, 5}));
}

// Text of another kind is read from then on, nothing of the first kept.
TEST(ShownLineCache, ReadsAnotherText) {
    const LinesOfText first({"first", "second"});
    const LinesOfText other({"\xC9\xCD"});
    const auto decoder = makeLineDecoder(255);
    ShownLineCache cache(first, *decoder);
    EXPECT_EQ(cache.stretch(1, 0, 80).text, U"second");
    cache.readFrom(other);
    EXPECT_EQ(&cache.text(), &other);
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(cache.stretch(0, 0, 80).text, U"\u2554\u2550");
    cache.readFrom(first);
    EXPECT_EQ(cache.stretch(0, 0, 80).text, U"first");
}

// A stretch whose decoding failed part-way is taken neither for the one asked for nor for the
// one it was meant to replace.
TEST(ShownLineCache, AFailedStretchIsDecodedAgain) {
    const LinesOfText text({"abcdefgh"});
    CountingDecoder decoder(255);
    ShownLineCache cache(text, decoder);
    EXPECT_EQ(cache.stretch(0, 0, 4).text, U"abcd");
    decoder.failNextStretch();
    EXPECT_THROW(cache.stretch(0, 2, 6), std::runtime_error);
    EXPECT_EQ(cache.stretch(0, 0, 4).text, U"abcd");
    decoder.failNextStretch();
    EXPECT_THROW(cache.stretch(0, 2, 6), std::runtime_error);
    EXPECT_EQ(cache.stretch(0, 2, 6).text, U"cdef");
    EXPECT_EQ(decoder.stretches(), 5);
}

struct UnshownCase {
    const char* name;
    std::string reason;
    std::uint64_t fromColumn;
};

void PrintTo(const UnshownCase& c, std::ostream* out) {
    *out << c.name;
}

class Unshown : public testing::TestWithParam<UnshownCase> {};

// The reason a line cannot be shown stands in its place from the first column in view, one
// character a cell.
TEST_P(Unshown, ShowsWhyFromTheViewsLeftEdge) {
    const UnshownCase& c = GetParam();
    const LinesOfText text;
    const auto decoder = makeLineDecoder(255);
    ShownLineCache cache(text, *decoder);
    const DecodedLine& line = cache.unshown(c.reason, c.fromColumn);
    const std::string expected = "(this line cannot be shown: " + c.reason + ")";
    EXPECT_EQ(line.text, std::u32string(expected.begin(), expected.end()));
    ASSERT_EQ(line.column.size(), expected.size() + 1);
    for (std::size_t i = 0; i < line.column.size(); ++i) {
        EXPECT_EQ(line.column[i], c.fromColumn + i);
    }
    EXPECT_EQ(line.byte, std::vector<std::uint64_t>(expected.size() + 1, 0));
}

INSTANTIATE_TEST_SUITE_P(
    ShownLineCache, Unshown,
    testing::Values(UnshownCase{"AtTheStart", "not enough memory", 0},
                    UnshownCase{"ScrolledFar", "bad converter", std::uint64_t{1} << 40},
                    UnshownCase{"NoReasonGiven", "", 7}),
    [](const testing::TestParamInfo<UnshownCase>& test) { return test.param.name; });

} // namespace
} // namespace vellumo
