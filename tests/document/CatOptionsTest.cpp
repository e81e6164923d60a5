/*
 * Tests parseCatOptions, which turns command-line arguments into a CatOptions holding an action, a
 * charset code, the files in order and an error text; it also tests the version, help and
 * charset-list texts. The charset is 255 when none is given. It can be set by -c VALUE, -cVALUE,
 * --charset VALUE or --charset=VALUE in any position, and the last one wins. "--" ends the
 * options, and help, version and list take over even when files are given. Having no file left is
 * an error.
 */
#include "app/cat/CatOptions.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vellumo {
namespace {

using Action = CatOptions::Action;

struct OptionCase {
    const char* name;
    std::vector<std::string> arguments;
    Action action;
    CharsetCode charset;
    std::vector<std::string> files;
    std::string error; // expected part of the error text
};

class CatArguments : public testing::TestWithParam<OptionCase> {};

TEST_P(CatArguments, AreRead) {
    const OptionCase& c = GetParam();
    const CatOptions options = parseCatOptions(c.arguments);
    EXPECT_EQ(options.action, c.action);
    // The charset and files are checked only when printing, and the error text only on error;
    // other fields go unchecked.
    if (c.action == Action::Print) {
        EXPECT_EQ(options.charset, c.charset);
        EXPECT_EQ(options.files, c.files);
    }
    if (c.action == Action::Error) {
        EXPECT_NE(options.error.find(c.error), std::string::npos) << options.error;
    }
}

// A charset value can be a charset code ("204", "0"), a code page ("cp1251", "932") or a name
// ("greek", "mac"). "44" matches none of these and is an error, and so is an empty value.
INSTANTIATE_TEST_SUITE_P(
    CatOptions, CatArguments,
    testing::Values(
        OptionCase{"OneFileDefaultsToDos", {"a.nfo"}, Action::Print, 255, {"a.nfo"}, ""},
        OptionCase{"FilesKeepTheirOrder", {"b", "a", "b"}, Action::Print, 255, {"b", "a", "b"}, ""},
        OptionCase{"ShortCharset", {"-c", "204", "a"}, Action::Print, 204, {"a"}, ""},
        OptionCase{"ShortCharsetJoined", {"-ccp1251", "a"}, Action::Print, 204, {"a"}, ""},
        OptionCase{"LongCharset", {"--charset", "greek", "a"}, Action::Print, 161, {"a"}, ""},
        OptionCase{"LongCharsetWithEquals", {"a", "--charset=932"}, Action::Print, 128, {"a"}, ""},
        OptionCase{"LastCharsetWins", {"-c", "0", "-c", "mac", "a"}, Action::Print, 77, {"a"}, ""},
        OptionCase{"DoubleDashEndsOptions",
                   {"--", "-c", "--help"},
                   Action::Print,
                   255,
                   {"-c", "--help"},
                   ""},
        OptionCase{"LoneDashIsAFileName", {"-"}, Action::Print, 255, {"-"}, ""},
        OptionCase{"Help", {"a", "--help"}, Action::ShowHelp, 255, {}, ""},
        OptionCase{"ShortHelp", {"-h"}, Action::ShowHelp, 255, {}, ""},
        OptionCase{"Version", {"--version"}, Action::ShowVersion, 255, {}, ""},
        OptionCase{"List", {"-l"}, Action::ListCharsets, 255, {}, ""},
        OptionCase{"NoFile", {}, Action::Error, 255, {}, "no file given"},
        OptionCase{"OnlyOptions", {"-c", "204"}, Action::Error, 255, {}, "no file given"},
        OptionCase{"CharsetWithoutValue", {"a", "-c"}, Action::Error, 255, {}, "needs a charset"},
        OptionCase{"UnknownCharset",
                   {"-c", "klingon", "a"},
                   Action::Error,
                   255,
                   {},
                   "unknown charset 'klingon'"},
        OptionCase{
            "CodeOfNoEntry", {"--charset=44", "a"}, Action::Error, 255, {}, "unknown charset '44'"},
        OptionCase{"EmptyJoinedCharset",
                   {"--charset=", "a"},
                   Action::Error,
                   255,
                   {},
                   "unknown charset ''"},
        OptionCase{"UnknownOption", {"-x", "a"}, Action::Error, 255, {}, "unknown option '-x'"}),
    [](const testing::TestParamInfo<OptionCase>& info) { return info.param.name; });

TEST(CatTexts, NameTheProgramVersionAndCharsets) {
    EXPECT_EQ(catVersionText("vellumo-cat"), std::string("vellumo-cat ") + VELLUMO_VERSION + "\n");
    // rfind with a start of 0 can match only at the very beginning, so this checks that the help
    // text starts with the usage line.
    EXPECT_EQ(catHelpText("vellumo-cat").rfind("Usage: vellumo-cat [-c CHARSET] FILE...\n", 0), 0u);
    const std::string list = catCharsetList();
    // Each list row gives the charset code, its code page and its name in fixed-width columns.
    EXPECT_NE(list.find(" 255        437  OEM (DOS)\n"), std::string::npos) << list;
    EXPECT_NE(list.find("  77      10000  Mac\n"), std::string::npos) << list;
}

} // namespace
} // namespace vellumo
