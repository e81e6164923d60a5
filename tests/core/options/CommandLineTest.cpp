/*
 * Checks parseCommandLine, which reduces the viewer's arguments to an action and at most one file
 * argument. One table drives a TEST_P that compares both fields; a plain test checks the help and
 * version texts. The rows fix the rules. Empty arguments are skipped, and the first other argument
 * decides the result. Only exact --help, --version and --unregister are requests, and each request
 * ignores what follows it. A single leading "--" makes every later argument a name. Any other
 * argument, dashed or not, including toolkit flags such as -platform, is taken as the file, and
 * everything after it is ignored.
 */
#include "core/options/CommandLine.h"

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
};

// Without this overload gtest would print a failing row as raw bytes; with it the row is shown by
// its name.
void PrintTo(const CommandLineCase& c, std::ostream* out) {
    *out << c.name;
}

class ParseCommandLine : public testing::TestWithParam<CommandLineCase> {};

// firstArgument is compared even for requests, where the rows expect it to stay empty.
TEST_P(ParseCommandLine, TakesOneFileOrOneRequest) {
    const CommandLineCase& c = GetParam();
    const CommandLine result = parseCommandLine(c.arguments);
    EXPECT_EQ(result.action, c.action);
    EXPECT_EQ(result.firstArgument, c.firstArgument);
}

// No name generator is passed, so the tests are numbered and PrintTo supplies the readable label
// on failure. NameBeforeHelp shows that an unknown option becomes the file and silences a later
// --help. SecondDoubleDashIsAFile shows that only the first "--" ends requests. "--" alone gives
// Run with no file.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseCommandLine,
    testing::Values(
        CommandLineCase{"Nothing", {}, Action::Run, ""},
        CommandLineCase{"OneFile", {"art.nfo"}, Action::Run, "art.nfo"},
        CommandLineCase{
            "FileWithBlanks", {"/home/u/my art.nfo"}, Action::Run, "/home/u/my art.nfo"},
        CommandLineCase{"OnlyEmpty", {""}, Action::Run, ""},
        CommandLineCase{"EmptyPassedOver", {"", "art.nfo"}, Action::Run, "art.nfo"},
        CommandLineCase{"LaterFilesIgnored", {"a.nfo", "b.nfo"}, Action::Run, "a.nfo"},
        CommandLineCase{"OptionsAfterFileIgnored", {"a.nfo", "--bogus"}, Action::Run, "a.nfo"},
        CommandLineCase{"RequestsAfterFileIgnored", {"a.nfo", "--help"}, Action::Run, "a.nfo"},
        CommandLineCase{"Help", {"--help"}, Action::ShowHelp, ""},
        CommandLineCase{"Version", {"--version"}, Action::ShowVersion, ""},
        CommandLineCase{"FirstRequestWins", {"--version", "--help"}, Action::ShowVersion, ""},
        CommandLineCase{"EmptyBeforeHelp", {"", "--help"}, Action::ShowHelp, ""},
        CommandLineCase{"DashIsAFile", {"-"}, Action::Run, "-"},
        CommandLineCase{"NameStartingWithDash", {"-dash.nfo"}, Action::Run, "-dash.nfo"},
        CommandLineCase{"ShortDashedName", {"-h"}, Action::Run, "-h"},
        CommandLineCase{"UnknownLongName", {"--bogus", "a.nfo"}, Action::Run, "--bogus"},
        CommandLineCase{"HelpWithValueIsAName", {"--help=all"}, Action::Run, "--help=all"},
        CommandLineCase{"NameBeforeHelp", {"--bogus", "--help"}, Action::Run, "--bogus"},
        CommandLineCase{"EndOfRequests", {"--", "--help"}, Action::Run, "--help"},
        CommandLineCase{"EndOfRequestsThenDash", {"--", "-x.nfo"}, Action::Run, "-x.nfo"},
        CommandLineCase{"SecondDoubleDashIsAFile", {"--", "--"}, Action::Run, "--"},
        CommandLineCase{"EndOfRequestsAlone", {"--"}, Action::Run, ""},
        CommandLineCase{"EmptyAfterEndOfRequests", {"--", "", "a.nfo"}, Action::Run, "a.nfo"},
        CommandLineCase{"Unregister", {"--unregister"}, Action::Unregister, ""},
        CommandLineCase{
            "UnregisterIgnoresWhatFollows", {"--unregister", "a.nfo"}, Action::Unregister, ""},
        CommandLineCase{
            "UnregisterAfterFileIgnored", {"a.nfo", "--unregister"}, Action::Run, "a.nfo"},
        CommandLineCase{"UnregisterAfterEndOfRequestsIsAFile",
                        {"--", "--unregister"},
                        Action::Run,
                        "--unregister"},
        CommandLineCase{
            "UnregisterWithValueIsAName", {"--unregister=all"}, Action::Run, "--unregister=all"},
        // Qt's options name files like any other argument: Qt reads its settings from the
        // environment.
        CommandLineCase{"ToolkitReverseIsAFile", {"-reverse"}, Action::Run, "-reverse"},
        CommandLineCase{"ToolkitPlatformIsAFile", {"-platform", "xcb"}, Action::Run, "-platform"},
        CommandLineCase{
            "ToolkitStyleBeforeEndOfRequests", {"-style", "--", "a.nfo"}, Action::Run, "-style"}));

// The help text must start with the usage line, name each request, "--" and QT_QPA_PLATFORM, and
// end with a newline. VELLUMO_VERSION is joined to its neighbours by string-literal concatenation,
// so it must expand to a literal.
TEST(CommandLineTexts, NameTheProgramAndItsOptions) {
    const std::string help = viewerHelpText("vellumo");
    EXPECT_TRUE(help.starts_with("Usage: vellumo ")) << help;
    for (const char* option : {"--help", "--version", "--unregister", "--", "QT_QPA_PLATFORM"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
    EXPECT_TRUE(help.ends_with("\n"));
    EXPECT_EQ(versionText("vellumo"), "vellumo " VELLUMO_VERSION "\n");
}

} // namespace
} // namespace vellumo
