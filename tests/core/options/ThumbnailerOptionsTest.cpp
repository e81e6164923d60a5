/*
 * Checks parseThumbnailerOptions, which reads an optional size and exactly two names, input then
 * output, into ThumbnailerOptions. One table drives a TEST_P that compares size and names only for
 * Make, and the error fragment only for Error. The rows cover the call shape "-s SIZE INPUT
 * OUTPUT", joined and long size forms, "--" before names that look like options, the help and
 * version requests, and the refusals for a wrong file count or a bad size.
 */
#include "core/options/ThumbnailerOptions.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vellumo {
namespace {

using Action = ThumbnailerOptions::Action;

// One thumbnail row. For Make rows, size is the expected pixel size, and 128 is what a call
// without -s must yield. Error rows put 0 there, but it is never compared.
struct OptionCase {
    const char* name;
    std::vector<std::string> arguments;
    Action action;
    int size;
    std::string input;
    std::string output;
    std::string error; // expected part of the error text
};

class ThumbnailerArguments : public testing::TestWithParam<OptionCase> {};

TEST_P(ThumbnailerArguments, AreRead) {
    const OptionCase& c = GetParam();
    const ThumbnailerOptions options = parseThumbnailerOptions(c.arguments);
    EXPECT_EQ(options.action, c.action);
    if (c.action == Action::Make) {
        EXPECT_EQ(options.size, c.size);
        EXPECT_EQ(options.input, c.input);
        EXPECT_EQ(options.output, c.output);
    }
    if (c.action == Action::Error) {
        EXPECT_NE(options.error.find(c.error), std::string::npos) << options.error;
    }
}

// The size may come before, between or after the names. It is taken as -s N, -sN or --size=N, and
// 1 to 4096 is accepted. Zero and non-numbers such as "%s" are refused with the bad value quoted,
// 4097 with the range, and a trailing -s with no value with "needs a size". One name or three
// names are both refused with the same two-file message.
INSTANTIATE_TEST_SUITE_P(
    Thumbnailer, ThumbnailerArguments,
    testing::Values(
        OptionCase{"AsFileManagersCall",
                   {"-s", "256", "/a.nfo", "/t.png"},
                   Action::Make,
                   256,
                   "/a.nfo",
                   "/t.png",
                   ""},
        OptionCase{"DefaultSize", {"a.diz", "t.png"}, Action::Make, 128, "a.diz", "t.png", ""},
        OptionCase{"SizeJoined", {"-s512", "a", "t"}, Action::Make, 512, "a", "t", ""},
        OptionCase{"LongSize", {"a", "--size=1024", "t"}, Action::Make, 1024, "a", "t", ""},
        OptionCase{
            "NamesLikeOptions", {"--", "-s", "--help"}, Action::Make, 128, "-s", "--help", ""},
        OptionCase{"Help", {"--help"}, Action::ShowHelp, 128, "", "", ""},
        OptionCase{"Version", {"--version"}, Action::ShowVersion, 128, "", "", ""},
        OptionCase{"NoOutput",
                   {"-s", "128", "a.nfo"},
                   Action::Error,
                   0,
                   "",
                   "",
                   "needs an input file and an output file"},
        OptionCase{"ThreeFiles",
                   {"a", "b", "c"},
                   Action::Error,
                   0,
                   "",
                   "",
                   "needs an input file and an output file"},
        OptionCase{"SizeMissing", {"a", "t", "-s"}, Action::Error, 0, "", "", "needs a size"},
        OptionCase{"SizeZero", {"-s", "0", "a", "t"}, Action::Error, 0, "", "", "not '0'"},
        OptionCase{
            "SizeTooLarge", {"-s", "4097", "a", "t"}, Action::Error, 0, "", "", "from 1 to 4096"},
        OptionCase{"SizeNotANumber", {"-s", "%s", "a", "t"}, Action::Error, 0, "", "", "not '%s'"},
        OptionCase{
            "UnknownOption", {"-x", "a", "t"}, Action::Error, 0, "", "", "unknown option '-x'"}),
    [](const testing::TestParamInfo<OptionCase>& test) { return test.param.name; });

} // namespace
} // namespace vellumo
