/*
 * Tests withMnemonics and markedMnemonic together. withMnemonics puts '&' before one character of
 * each caption so that no two captions share a key; markedMnemonic reads the marked character back
 * in lower case. The table shows several rules: explicit marks are kept and reserved, even against
 * earlier captions; word starts are tried before inner letters; case is ignored; digits may be
 * used and punctuation never is. A caption gets no mark when every candidate is taken. The last
 * test feeds the charset menu through both functions in turn.
 */
#include "core/window/Mnemonics.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Captions = std::vector<std::string>;

struct MnemonicCase {
    const char* name;
    Captions captions;
    Captions expected;
};

class MnemonicsTest : public ::testing::TestWithParam<MnemonicCase> {};

// The whole list is checked at once, since the choice for one caption depends on every other
// caption.
TEST_P(MnemonicsTest, GivesEachCaptionAnUnusedCharacter) {
    EXPECT_EQ(vellumo::withMnemonics(GetParam().captions), GetParam().expected);
}

// Worked example: in "DigitsCountWhenLettersAreTaken", G and B go to "Go" and "Bo", so "GB 2312"
// falls back to the start of its second word, the digit 2.
INSTANTIATE_TEST_SUITE_P(
    Captions, MnemonicsTest,
    ::testing::Values(
        MnemonicCase{"MenuBar",
                     {"File", "Charset", "Options", "About"},
                     {"&File", "&Charset", "&Options", "&About"}},
        MnemonicCase{"ExplicitMarkIsKeptAndReserved",
                     {"Open", "Associations", "E&xit", "Extra"},
                     {"&Open", "&Associations", "E&xit", "&Extra"}},
        MnemonicCase{"ReservedEvenWhenLater", {"Xylophone", "E&xit"}, {"X&ylophone", "E&xit"}},
        MnemonicCase{"WordStartsBeforeInnerLetters",
                     {"Font Size", "Font Color", "Background Color"},
                     {"&Font Size", "Font &Color", "&Background Color"}},
        MnemonicCase{"CaseIsIgnored", {"abc", "ABD"}, {"&abc", "A&BD"}},
        MnemonicCase{"DigitsCount", {"GB 2312", "G", "B"}, {"&GB 2312", "G", "&B"}},
        MnemonicCase{
            "DigitsCountWhenLettersAreTaken", {"Go", "Bo", "GB 2312"}, {"&Go", "&Bo", "GB &2312"}},
        MnemonicCase{"NothingLeft", {"ab", "ba", "ab"}, {"&ab", "&ba", "ab"}},
        MnemonicCase{"LiteralAmpersandIsNoMark", {"A&&B", "Ax"}, {"&A&&B", "A&x"}},
        MnemonicCase{"PunctuationIsNeverChosen", {"(x)", "X!"}, {"(&x)", "X!"}},
        MnemonicCase{"Empty", {}, {}}),
    [](const auto& test) { return std::string(test.param.name); });

struct MarkCase {
    const char* name;
    const char* caption;
    char mark;
};

class MarkedMnemonicTest : public ::testing::TestWithParam<MarkCase> {};

TEST_P(MarkedMnemonicTest, FindsTheMarkedCharacter) {
    EXPECT_EQ(vellumo::markedMnemonic(GetParam().caption), GetParam().mark);
}

// A doubled '&' is a literal ampersand, so "A&&&B" reads as a literal '&' followed by a mark on B;
// a trailing '&' marks nothing.
INSTANTIATE_TEST_SUITE_P(Captions, MarkedMnemonicTest,
                         ::testing::Values(MarkCase{"Inner", "E&xit", 'x'},
                                           MarkCase{"First", "&Open", 'o'},
                                           MarkCase{"None", "Open", '\0'},
                                           MarkCase{"LiteralAmpersand", "A&&B", '\0'},
                                           MarkCase{"MarkAfterLiteral", "A&&&B", 'b'},
                                           MarkCase{"TrailingAmpersand", "Trailing&", '\0'},
                                           MarkCase{"Empty", "", '\0'}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(MnemonicsOfTheCharsetMenu, AreAllDifferent) {
    const Captions captions{"OEM (DOS)",   "ANSI",          "Shift JIS",  "Hangeul",
                            "GB 2312",     "Chinese Big 5", "Hebrew",     "Arabic",
                            "Greek",       "Turkish",       "Vietnamese", "Thai",
                            "East Europe", "Russian",       "Mac",        "Baltic"};
    // Marks met so far; finding one again would mean two captions answer to one key.
    std::string seen;
    for (const auto& caption : vellumo::withMnemonics(captions)) {
        const char mark = vellumo::markedMnemonic(caption);
        ASSERT_NE(mark, '\0') << caption;
        EXPECT_EQ(seen.find(mark), std::string::npos) << caption;
        seen += mark;
    }
}

} // namespace
