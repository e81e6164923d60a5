/*
 * Checks parseCommandLine against a table of argument lists, and checks the help and version
 * texts. Each case gives the arguments without the program name, along with the expected action,
 * first file and error message. Together the cases show the rules. Empty arguments are passed
 * over, and the first non-empty argument decides. Everything after the first file is ignored, and
 * '--' ends options only once. An unknown option is an error even when it comes before a file or a
 * known option.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace vellumo {
namespace {

using Action = CommandLine::Action;

struct CommandLineCase {
    const char* name;
    std::vector<std::string> arguments;
    Action action;
    std::string firstArgument;
    std::string error;
};

// Lets googletest name each case by its name field instead of printing the struct's bytes.
void PrintTo(const CommandLineCase& c, std::ostream* out) {
    *out << c.name;
}

class ParseCommandLine : public testing::TestWithParam<CommandLineCase> {};

TEST_P(ParseCommandLine, TakesOneFileOrOneRequest) {
    const CommandLineCase& c = GetParam();
    const CommandLine result = parseCommandLine(c.arguments);
    EXPECT_EQ(result.action, c.action);
    EXPECT_EQ(result.firstArgument, c.firstArgument);
    EXPECT_EQ(result.error, c.error);
}

// '-' alone counts as a file name, and '--help=all' is an unknown option rather than help with a
// value.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseCommandLine,
    testing::Values(
        CommandLineCase{"Nothing", {}, Action::Run, "", ""},
        CommandLineCase{"OneFile", {"art.nfo"}, Action::Run, "art.nfo", ""},
        CommandLineCase{
            "FileWithBlanks", {"/home/u/my art.nfo"}, Action::Run, "/home/u/my art.nfo", ""},
        CommandLineCase{"OnlyEmpty", {""}, Action::Run, "", ""},
        CommandLineCase{"EmptyPassedOver", {"", "art.nfo"}, Action::Run, "art.nfo", ""},
        CommandLineCase{"LaterFilesIgnored", {"a.nfo", "b.nfo"}, Action::Run, "a.nfo", ""},
        CommandLineCase{"OptionsAfterFileIgnored", {"a.nfo", "--bogus"}, Action::Run, "a.nfo", ""},
        CommandLineCase{"Help", {"--help"}, Action::ShowHelp, "", ""},
        CommandLineCase{"ShortHelp", {"-h"}, Action::ShowHelp, "", ""},
        CommandLineCase{"Version", {"--version"}, Action::ShowVersion, "", ""},
        CommandLineCase{"FirstRequestWins", {"-h", "--bogus"}, Action::ShowHelp, "", ""},
        CommandLineCase{"EmptyBeforeHelp", {"", "--help"}, Action::ShowHelp, "", ""},
        CommandLineCase{"DashIsAFile", {"-"}, Action::Run, "-", ""},
        CommandLineCase{"EndOfOptions", {"--", "--help"}, Action::Run, "--help", ""},
        CommandLineCase{"EndOfOptionsThenDash", {"--", "-x.nfo"}, Action::Run, "-x.nfo", ""},
        CommandLineCase{"SecondDoubleDashIsAFile", {"--", "--"}, Action::Run, "--", ""},
        CommandLineCase{"EndOfOptionsAlone", {"--"}, Action::Run, "", ""},
        CommandLineCase{"EmptyAfterEndOfOptions", {"--", "", "a.nfo"}, Action::Run, "a.nfo", ""},
        CommandLineCase{"UnknownShort", {"-x"}, Action::Error, "", "Unknown option \"-x\""},
        CommandLineCase{
            "UnknownLong", {"--bogus", "a.nfo"}, Action::Error, "", "Unknown option \"--bogus\""},
        CommandLineCase{
            "HelpWithValue", {"--help=all"}, Action::Error, "", "Unknown option \"--help=all\""},
        CommandLineCase{"UnknownBeforeHelp",
                        {"--bogus", "--help"},
                        Action::Error,
                        "",
                        "Unknown option \"--bogus\""}));

TEST(CommandLineTexts, NameTheProgramAndItsOptions) {
    const std::string help = viewerHelpText("vellumo");
    EXPECT_TRUE(help.starts_with("Usage: vellumo ")) << help;
    // Only presence is checked, so the options may appear in any order or wording.
    for (const char* option : {"--help", "-h", "--version", "--"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
    EXPECT_TRUE(help.ends_with("\n"));
    // VELLUMO_VERSION must be a string literal for the adjacent literals to join. The expected
    // text is the name, a space, the version and a line end.
    EXPECT_EQ(versionText("vellumo"), "vellumo " VELLUMO_VERSION "\n");
}

} // namespace
} // namespace vellumo
