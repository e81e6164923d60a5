#include "core/desktop/DesktopEntryExec.h"

#include <gtest/gtest.h>

namespace vellumo {
namespace {

struct ExecCase {
    const char* name;
    std::string command;
    std::string line;
};

class ExecLine : public ::testing::TestWithParam<ExecCase> {};

// Quotes only where the desktop entry format asks for them: xdg-open without a known desktop
// reads the program as the line's first word, quotes included.
TEST_P(ExecLine, QuotesOnlyTheArgumentsThatNeedIt) {
    const DesktopExec exec = desktopExecFor(GetParam().command);
    EXPECT_EQ(exec.problem, "");
    EXPECT_EQ(exec.line, GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ExecLine,
    ::testing::Values(
        ExecCase{"PlainPath", "\"/usr/bin/vellumo\" \"%1\"", "/usr/bin/vellumo %f"},
        ExecCase{"Unicode", "\"/opt/caf\xc3\xa9/v\" \"%1\"", "/opt/caf\xc3\xa9/v %f"},
        ExecCase{"NotReserved", "\"/opt/a=b,c+d@e:f/v\" \"%1\"", "/opt/a=b,c+d@e:f/v %f"},
        ExecCase{"Blank", "\"/My Apps/v\" \"%1\"", "\"/My Apps/v\" %f"},
        ExecCase{"Tab", "\"/a\tb/v\" \"%1\"", "\"/a\\tb/v\" %f"},
        ExecCase{"SingleQuote", "\"/it's/v\" \"%1\"", "\"/it's/v\" %f"},
        ExecCase{"Dollar", "\"/$x/v\" \"%1\"", "\"/\\\\$x/v\" %f"},
        ExecCase{"Backslash", "\"/a\\b/v\" \"%1\"", "\"/a\\\\\\\\b/v\" %f"},
        ExecCase{"Tilde", "\"~/v\" \"%1\"", "\"~/v\" %f"},
        ExecCase{"Hash", "\"/#/v\" \"%1\"", "\"/#/v\" %f"},
        ExecCase{"Parenthesis", "\"/x(86)/v\" \"%1\"", "\"/x(86)/v\" %f"},
        ExecCase{"Asterisk", "\"/*/v\" \"%1\"", "\"/*/v\" %f"},
        // Arguments after the program: "%" doubled whether quoted or not, an empty one quoted.
        ExecCase{"PercentArgument", "\"/v\" 50% \"%1\"", "/v 50%% %f"},
        ExecCase{"QuotedPercentArgument", "\"/v\" \"5 %\" \"%1\"", "/v \"5 %%\" %f"},
        ExecCase{"EmptyArgument", "\"/v\" \"\" \"%1\"", "/v \"\" %f"}),
    [](const auto& test) { return std::string(test.param.name); });

struct QuotingCase {
    const char* name;
    std::string argument;
    bool quoted;
};

class ExecQuoting : public ::testing::TestWithParam<QuotingCase> {};

TEST_P(ExecQuoting, IsNeededForReservedCharactersAndEmptyArguments) {
    EXPECT_EQ(needsExecQuoting(GetParam().argument), GetParam().quoted);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, ExecQuoting,
    ::testing::Values(QuotingCase{"Plain", "/usr/bin/vellumo", false},
                      QuotingCase{"Empty", "", true}, QuotingCase{"Blank", " ", true},
                      QuotingCase{"Tab", "\t", true}, QuotingCase{"LineFeed", "\n", true},
                      QuotingCase{"CarriageReturn", "\r", true},
                      QuotingCase{"DoubleQuote", "\"", true}, QuotingCase{"Quote", "'", true},
                      QuotingCase{"Backslash", "\\", true}, QuotingCase{"Greater", ">", true},
                      QuotingCase{"Less", "<", true}, QuotingCase{"Tilde", "~", true},
                      QuotingCase{"Bar", "|", true}, QuotingCase{"Ampersand", "&", true},
                      QuotingCase{"Semicolon", ";", true}, QuotingCase{"Dollar", "$", true},
                      QuotingCase{"Asterisk", "*", true}, QuotingCase{"Question", "?", true},
                      QuotingCase{"Hash", "#", true}, QuotingCase{"Backtick", "`", true},
                      QuotingCase{"Open", "(", true}, QuotingCase{"Close", ")", true},
                      QuotingCase{"Percent", "%", false}, QuotingCase{"Equals", "a=b", false},
                      QuotingCase{"Brackets", "[x]", false}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace vellumo
