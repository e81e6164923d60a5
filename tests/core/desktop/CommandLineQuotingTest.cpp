#include "core/desktop/CommandLineQuoting.h"

#include <gtest/gtest.h>

namespace vellumo {
namespace {

struct SplitCase {
    const char* name;
    std::string commandLine;
    std::vector<std::string> arguments;
};

class SplitCommandLine : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLine, GivesTheArguments) {
    EXPECT_EQ(splitCommandLine(GetParam().commandLine), GetParam().arguments);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SplitCommandLine,
    ::testing::Values(SplitCase{"Empty", "", {}}, SplitCase{"OnlyBlanks", " \t ", {}},
                      SplitCase{"Unquoted", R"(C:\Tools\v.exe "%1")", {R"(C:\Tools\v.exe)", "%1"}},
                      SplitCase{"BlanksBetween", "  a \t b  ", {"a", "b"}},
                      SplitCase{"QuotedBlank", R"("a b" c)", {"a b", "c"}},
                      SplitCase{"EmptyQuoted", R"("" x)", {"", "x"}},
                      SplitCase{"QuoteInsideWord", R"(ab"c d"e)", {"abc de"}},
                      SplitCase{"EscapedQuote", R"(a\"b)", {R"(a"b)"}},
                      SplitCase{"EvenBackslashesThenQuote", R"("a\\" b)", {R"(a\)", "b"}},
                      SplitCase{"OddBackslashesThenQuote", R"("a\\\"" b)", {R"(a\")", "b"}},
                      SplitCase{"LoneBackslashes", R"(a\\b\)", {R"(a\\b\)"}},
                      SplitCase{"UnclosedQuote", R"("a b)", {"a b"}}),
    [](const auto& test) { return std::string(test.param.name); });

class QuoteCommandLineArgument : public ::testing::TestWithParam<std::string> {};

TEST_P(QuoteCommandLineArgument, ComesBackUnchangedFromSplitting) {
    const std::string quoted = quoteCommandLineArgument(GetParam());
    EXPECT_EQ(splitCommandLine(quoted + " next"), (std::vector<std::string>{GetParam(), "next"}));
}

INSTANTIATE_TEST_SUITE_P(Arguments, QuoteCommandLineArgument,
                         ::testing::Values("", "plain", "with blank", "\ttab", R"(q"uote)",
                                           R"(\"")", R"(trailing\\)", R"(\\\)", "%1",
                                           "$HOME `id` 'x'", "caf\xc3\xa9 \xff"));

} // namespace
} // namespace vellumo
