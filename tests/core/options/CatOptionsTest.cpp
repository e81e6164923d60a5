/*
 * Checks parseCatOptions, which turns the arguments of vellumo-cat into a CatOptions, by running
 * argument lists through it and comparing the result with tables of expected values. Each
 * parameterized suite pairs a case struct with one TEST_P. That test compares only the fields that
 * matter for the expected action. For errors it checks only that the message contains a given
 * fragment, so the wording around the fragment may change. Separate suites cover charsets and
 * files, PNG output, screen fonts, reading mode, colour and SAUCE overrides. Plain tests pin the
 * help, version and charset-list texts, and check that every listed charset name is accepted by -c
 * with the listed code.
 */
#include "core/options/CatOptions.h"

#include "core/options/CommandLine.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace vellumo {
namespace {

using Action = CatOptions::Action;

// One row of the first table holds a test name, the arguments, and the action expected from them.
// For Print it also holds the charset code and file list expected; for Error, a fragment the error
// text must contain. Fields that do not apply to a row's action are never compared.
struct OptionCase {
    const char* name;
    std::vector<std::string> arguments;
    Action action;
    CharsetCode charset;
    std::vector<std::string> files;
    std::string error; // expected part of the error text
};

// The fixture adds nothing; GetParam hands each test one OptionCase row.
class CatArguments : public testing::TestWithParam<OptionCase> {};

// Charset and files are compared only when Print is expected, and the error fragment only when
// Error is expected. ShowHelp, ShowVersion and ListCharsets rows therefore check the action alone,
// so their 255 and empty file list are never read.
TEST_P(CatArguments, AreRead) {
    const OptionCase& c = GetParam();
    const CatOptions options = parseCatOptions(c.arguments);
    EXPECT_EQ(options.action, c.action);
    if (c.action == Action::Print) {
        EXPECT_EQ(options.charset, c.charset);
        EXPECT_EQ(options.files, c.files);
    }
    if (c.action == Action::Error) {
        // Streaming the whole message means a failing match shows what the parser actually said,
        // not just that the fragment was absent.
        EXPECT_NE(options.error.find(c.error), std::string::npos) << options.error;
    }
}

// The lambda names each generated test after its row, so row names must be unique and made of
// letters, digits and underscores. Traced rows: -c takes its value apart, joined ("-ccp1251") or
// as --charset=932. Both cp1251 and 204 give 204, and 932 gives 128. With "-c 0 -c mac" only the
// last -c counts, giving 77. After "--", "-c" and "--help" are plain files. A lone "-" is a file.
// --help wins even after a file name. A valid -c with no file is still "no file given".
// "--charset=44" and "--charset=" fail as unknown charsets, quoting the value.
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
    [](const testing::TestParamInfo<OptionCase>& test) { return test.param.name; });

// One row of the picture table holds the expected PNG name, font size and scale. An empty pngFile
// with 8 and 1.0 is what a plain print with no picture options must leave. Error rows repeat 8 and
// 1.0, but those values are not compared.
struct PictureOptionCase {
    const char* name;
    std::vector<std::string> arguments;
    Action action;
    std::string pngFile;
    int fontSize;
    double scale;
    std::string error; // expected part of the error text
};

class CatPictureArguments : public testing::TestWithParam<PictureOptionCase> {};

// Unlike the first suite, any action other than Print is treated as an error here. So this table
// may hold only Print and Error rows.
TEST_P(CatPictureArguments, AreRead) {
    const PictureOptionCase& c = GetParam();
    const CatOptions options = parseCatOptions(c.arguments);
    EXPECT_EQ(options.action, c.action);
    if (c.action == Action::Print) {
        EXPECT_EQ(options.pngFile, c.pngFile);
        EXPECT_EQ(options.fontSize, c.fontSize);
        EXPECT_DOUBLE_EQ(options.scale, c.scale);
    } else {
        EXPECT_NE(options.error.find(c.error), std::string::npos) << options.error;
    }
}

// Rows fix the rules the parser must keep. The value after --png is taken even when it begins with
// a dash ("-x.png"). --png needs exactly one input file ("one file, not 2"). --font-size and
// --scale are refused without --png. Font size must be a whole number from 1 to 400, and 400
// itself is accepted. Zero, 401, 8.5, a value too large for an int and a missing value all give
// the same range message. Scale must be from 1 to 8: 0.5, 8.01, "nan" and "2x" are refused, so
// trailing text and NaN do not slip through.
INSTANTIATE_TEST_SUITE_P(
    CatOptions, CatPictureArguments,
    testing::Values(
        PictureOptionCase{"PrintingHasNoPicture", {"a.nfo"}, Action::Print, "", 8, 1.0, ""},
        PictureOptionCase{
            "PngWithDefaults", {"--png", "a.png", "a.nfo"}, Action::Print, "a.png", 8, 1.0, ""},
        PictureOptionCase{"AllPictureOptionsJoined",
                          {"--png=a.png", "--font-size=12", "--scale=1.5", "a.nfo"},
                          Action::Print,
                          "a.png",
                          12,
                          1.5,
                          ""},
        PictureOptionCase{"AllPictureOptionsApart",
                          {"a.nfo", "--scale", "2", "--font-size", "400", "--png", "-x.png"},
                          Action::Print,
                          "-x.png",
                          400,
                          2.0,
                          ""},
        PictureOptionCase{"PngWithoutName",
                          {"a.nfo", "--png"},
                          Action::Error,
                          "",
                          8,
                          1.0,
                          "'--png' needs a file name"},
        PictureOptionCase{"PngWithEmptyName",
                          {"--png=", "a.nfo"},
                          Action::Error,
                          "",
                          8,
                          1.0,
                          "'--png' needs a file name"},
        PictureOptionCase{"PngOfTwoFiles",
                          {"--png", "a.png", "a.nfo", "b.nfo"},
                          Action::Error,
                          "",
                          8,
                          1.0,
                          "one file, not 2"},
        PictureOptionCase{"FontSizeWithoutPng",
                          {"--font-size", "12", "a.nfo"},
                          Action::Error,
                          "",
                          8,
                          1.0,
                          "'--font-size' is for pictures and needs --png"},
        PictureOptionCase{"ScaleWithoutPng",
                          {"--scale=2", "a.nfo"},
                          Action::Error,
                          "",
                          8,
                          1.0,
                          "'--scale' is for pictures and needs --png"},
        PictureOptionCase{"FontSizeZero",
                          {"--png", "a.png", "--font-size", "0", "a.nfo"},
                          Action::Error,
                          "",
                          8,
                          1.0,
                          "from 1 to 400"},
        PictureOptionCase{"FontSizeTooLarge",
                          {"--png", "a.png", "--font-size=401", "a.nfo"},
                          Action::Error,
                          "",
                          8,
                          1.0,
                          "from 1 to 400"},
        PictureOptionCase{"FontSizeNotWhole",
                          {"--png", "a.png", "--font-size=8.5", "a.nfo"},
                          Action::Error,
                          "",
                          8,
                          1.0,
                          "from 1 to 400"},
        PictureOptionCase{"FontSizeHuge",
                          {"--png", "a.png", "--font-size=99999999999", "a.nfo"},
                          Action::Error,
                          "",
                          8,
                          1.0,
                          "from 1 to 400"},
        PictureOptionCase{"FontSizeMissing",
                          {"--png", "a.png", "a.nfo", "--font-size"},
                          Action::Error,
                          "",
                          8,
                          1.0,
                          "from 1 to 400"},
        PictureOptionCase{"ScaleBelowOne",
                          {"--png", "a.png", "--scale=0.5", "a.nfo"},
                          Action::Error,
                          "",
                          8,
                          1.0,
                          "from 1 to 8"},
        PictureOptionCase{"ScaleAboveEight",
                          {"--png", "a.png", "--scale=8.01", "a.nfo"},
                          Action::Error,
                          "",
                          8,
                          1.0,
                          "from 1 to 8"},
        PictureOptionCase{"ScaleNotANumber",
                          {"--png", "a.png", "--scale=nan", "a.nfo"},
                          Action::Error,
                          "",
                          8,
                          1.0,
                          "from 1 to 8"},
        PictureOptionCase{"ScaleWithTrailingText",
                          {"--png", "a.png", "--scale=2x", "a.nfo"},
                          Action::Error,
                          "",
                          8,
                          1.0,
                          "from 1 to 8"}),
    [](const testing::TestParamInfo<PictureOptionCase>& test) { return test.param.name; });

// One row of the screen-font table holds the font name and aspect flag expected for Print. An
// empty font is what must remain when no --font is given.
struct ScreenFontCase {
    const char* name;
    std::vector<std::string> arguments;
    Action action;
    std::string font;
    bool aspect;
    std::string error; // expected part of the error text
};

class CatScreenFontArguments : public testing::TestWithParam<ScreenFontCase> {};

// As in the picture suite, every non-Print action counts as an error. Font and aspect are read
// only from Print results.
TEST_P(CatScreenFontArguments, AreRead) {
    const ScreenFontCase& c = GetParam();
    const CatOptions options = parseCatOptions(c.arguments);
    EXPECT_EQ(options.action, c.action);
    if (c.action == Action::Print) {
        EXPECT_EQ(options.font, c.font);
        EXPECT_EQ(options.aspect, c.aspect);
    } else {
        EXPECT_NE(options.error.find(c.error), std::string::npos) << options.error;
    }
}

// The font value is taken whole, blanks and "+" included, and the value after --font is consumed
// even when it looks like a file. FontSizeIsNotFont checks that --font-size=9 leaves font empty,
// so --font must not match it by prefix. A missing or empty --font value is refused. Both --font
// and --aspect are refused without --png, just as --font-size and --scale are.
INSTANTIATE_TEST_SUITE_P(
    CatOptions, CatScreenFontArguments,
    testing::Values(
        ScreenFontCase{
            "TheRecordsFontByDefault", {"--png", "a.png", "a.ans"}, Action::Print, "", false, ""},
        ScreenFontCase{"FontApart",
                       {"--png", "a.png", "--font", "IBM VGA 866", "a.ans"},
                       Action::Print,
                       "IBM VGA 866",
                       false,
                       ""},
        ScreenFontCase{"FontJoinedAndAspect",
                       {"--png=a.png", "--font=Amiga Topaz 1+", "--aspect", "a.ans"},
                       Action::Print,
                       "Amiga Topaz 1+",
                       true,
                       ""},
        ScreenFontCase{"FontSizeIsNotFont",
                       {"--png=a.png", "--font-size=9", "a.ans"},
                       Action::Print,
                       "",
                       false,
                       ""},
        ScreenFontCase{"FontWithoutName",
                       {"--png", "a.png", "a.ans", "--font"},
                       Action::Error,
                       "",
                       false,
                       "'--font' needs a SAUCE font name"},
        ScreenFontCase{"FontEmpty",
                       {"--png", "a.png", "--font=", "a.ans"},
                       Action::Error,
                       "",
                       false,
                       "'--font' needs a SAUCE font name"},
        ScreenFontCase{"FontWithoutPng",
                       {"--font", "IBM VGA", "a.ans"},
                       Action::Error,
                       "",
                       false,
                       "'--font' is for pictures and needs --png"},
        ScreenFontCase{"AspectWithoutPng",
                       {"--aspect", "a.ans"},
                       Action::Error,
                       "",
                       false,
                       "'--aspect' is for pictures and needs --png"}),
    [](const testing::TestParamInfo<ScreenFontCase>& test) { return test.param.name; });

// A reading-mode row has no error field: every row here is expected to parse, and each names the
// single file a.nfo.
struct ReadingCase {
    const char* name;
    std::vector<std::string> arguments;
    Action action;
    CatOptions::Reading reading;
    CharsetCode charset;
};

class CatReading : public testing::TestWithParam<ReadingCase> {};

// Without -c a file is read as detection tells; a charset forces a code page, utf-8 Unicode.
TEST_P(CatReading, FollowsTheCharsetOption) {
    const ReadingCase& c = GetParam();
    const CatOptions options = parseCatOptions(c.arguments);
    EXPECT_EQ(options.action, c.action);
    EXPECT_EQ(options.reading, c.reading);
    EXPECT_EQ(options.charset, c.charset);
    // The --info row is held to the same list, so --info keeps the file as a file rather than
    // consuming it.
    EXPECT_EQ(options.files, std::vector<std::string>{"a.nfo"});
}

using Reading = CatOptions::Reading;

// "-c 437" yields Charset reading with code 255, the same code as the default. So the reading
// mode, not the code, tells a forced code page from detection. "utf-8", "UTF8" and "Unicode" all
// switch to Unicode reading and leave the code at 255. In LastWins a later "-c 204" replaces
// Unicode reading with Charset reading at 204. --info alone keeps Detect and 255.
INSTANTIATE_TEST_SUITE_P(
    CatOptions, CatReading,
    testing::Values(
        ReadingCase{"Detected", {"a.nfo"}, Action::Print, Reading::Detect, 255},
        ReadingCase{"Dos", {"-c", "437", "a.nfo"}, Action::Print, Reading::Charset, 255},
        ReadingCase{"Russian", {"-crussian", "a.nfo"}, Action::Print, Reading::Charset, 204},
        ReadingCase{"Utf8", {"-c", "utf-8", "a.nfo"}, Action::Print, Reading::Unicode, 255},
        ReadingCase{
            "Utf8Unpunctuated", {"--charset=UTF8", "a.nfo"}, Action::Print, Reading::Unicode, 255},
        ReadingCase{"Unicode", {"-c", "Unicode", "a.nfo"}, Action::Print, Reading::Unicode, 255},
        ReadingCase{"LastWins",
                    {"-c", "utf-8", "-c", "204", "a.nfo"},
                    Action::Print,
                    Reading::Charset,
                    204},
        ReadingCase{"Info", {"--info", "a.nfo"}, Action::ShowInfo, Reading::Detect, 255}),
    [](const testing::TestParamInfo<ReadingCase>& test) { return test.param.name; });

using Color = CatOptions::Color;

// One row of the colour table holds the Color mode and file list expected for Print, or an error
// fragment otherwise.
struct ColorCase {
    const char* name;
    std::vector<std::string> arguments;
    Action action;
    Color color;
    std::vector<std::string> files;
    std::string error; // expected part of the error text
};

class CatColorArguments : public testing::TestWithParam<ColorCase> {};

// Files are compared alongside colour to prove a bare --color never swallows the next argument.
TEST_P(CatColorArguments, AreRead) {
    const ColorCase& c = GetParam();
    const CatOptions options = parseCatOptions(c.arguments);
    EXPECT_EQ(options.action, c.action);
    if (c.action == Action::Print) {
        EXPECT_EQ(options.color, c.color);
        EXPECT_EQ(options.files, c.files);
    } else {
        EXPECT_NE(options.error.find(c.error), std::string::npos) << options.error;
    }
}

// The GNU spellings force, none and if-tty map to Always, Never and Auto. Values are matched
// case-sensitively ("Always" is refused) and an empty value is refused. A later bare --color
// overrides an earlier --color=never. After "--", "--color=never" is a file, so the colour stays
// Auto. Only the American spelling is an option.
INSTANTIATE_TEST_SUITE_P(
    CatOptions, CatColorArguments,
    testing::Values(
        ColorCase{"AutoByDefault", {"a.ans"}, Action::Print, Color::Auto, {"a.ans"}, ""},
        // As GNU ls: alone it means always, and the next argument stays a file.
        ColorCase{
            "AloneMeansAlways", {"--color", "never"}, Action::Print, Color::Always, {"never"}, ""},
        ColorCase{"Always", {"--color=always", "a"}, Action::Print, Color::Always, {"a"}, ""},
        ColorCase{"Never", {"a", "--color=never"}, Action::Print, Color::Never, {"a"}, ""},
        ColorCase{"Auto", {"--color=auto", "a"}, Action::Print, Color::Auto, {"a"}, ""},
        ColorCase{"GnuYes", {"--color=force", "a"}, Action::Print, Color::Always, {"a"}, ""},
        ColorCase{"GnuNone", {"--color=none", "a"}, Action::Print, Color::Never, {"a"}, ""},
        ColorCase{"GnuTty", {"--color=if-tty", "a"}, Action::Print, Color::Auto, {"a"}, ""},
        ColorCase{
            "LastWins", {"--color=never", "--color", "a"}, Action::Print, Color::Always, {"a"}, ""},
        ColorCase{"AfterDoubleDashIsAFile",
                  {"--", "--color=never"},
                  Action::Print,
                  Color::Auto,
                  {"--color=never"},
                  ""},
        ColorCase{"UnknownWhen",
                  {"--color=sometimes", "a"},
                  Action::Error,
                  Color::Auto,
                  {},
                  "takes always, never or auto, not 'sometimes'"},
        ColorCase{"EmptyWhen", {"--color=", "a"}, Action::Error, Color::Auto, {}, "not ''"},
        ColorCase{
            "CaseMatters", {"--color=Always", "a"}, Action::Error, Color::Auto, {}, "not 'Always'"},
        ColorCase{"BritishSpellingIsUnknown",
                  {"--colour", "a"},
                  Action::Error,
                  Color::Auto,
                  {},
                  "unknown option '--colour'"}),
    [](const testing::TestParamInfo<ColorCase>& test) { return test.param.name; });

// --info cannot be combined with --png, and the refusal must name --info. The second check shows
// that --info still needs a file: alone it is an error.
TEST(CatOptions, InfoMakesNoPicture) {
    const std::vector<std::string> arguments = {"--info", "--png", "a.png", "a.nfo"};
    const CatOptions options = parseCatOptions(arguments);
    EXPECT_EQ(options.action, Action::Error);
    EXPECT_NE(options.error.find("--info"), std::string::npos) << options.error;
    const std::vector<std::string> noFile = {"--info"};
    EXPECT_EQ(parseCatOptions(noFile).action, Action::Error);
}

// The version text is the program name, a space, VELLUMO_VERSION and a newline. The help text must
// start with the usage line and mention the picture options. The charset list must begin with its
// header row. The exact column spacing of the OEM, Mac and East Europe rows is pinned, so changing
// column widths breaks these checks. Some rows are matched after a newline so that the name column
// is anchored at the start of the row.
TEST(CatTexts, NameTheProgramVersionAndCharsets) {
    EXPECT_EQ(versionText("vellumo-cat"), std::string("vellumo-cat ") + VELLUMO_VERSION + "\n");
    EXPECT_EQ(catHelpText("vellumo-cat").rfind("Usage: vellumo-cat [-c CHARSET] FILE...\n", 0), 0u);
    EXPECT_NE(catHelpText("vellumo-cat")
                  .find("--png OUT.png [--font-size N] [--scale N] [--font NAME]\n"),
              std::string::npos);
    const std::string list = catCharsetList();
    EXPECT_NE(list.find(" 255        437  OEM (DOS)\n"), std::string::npos) << list;
    EXPECT_NE(list.find("  77      10000  Mac\n"), std::string::npos) << list;
    EXPECT_EQ(list.rfind("name         code  code page  menu entry\n", 0), 0u) << list;
    EXPECT_NE(list.find("\noem           255        437  OEM (DOS)\n"), std::string::npos) << list;
    EXPECT_NE(list.find("\neast-europe   238       1250  East Europe\n"), std::string::npos)
        << list;
}

// One row of the override table. Designated initialisers leave every SauceOverrides field not
// named at its default, and a row with an empty error is expected to parse to Print.
struct OverrideCase {
    const char* name;
    std::vector<std::string> arguments;
    SauceOverrides overrides;
    std::string error; // empty when the arguments are taken
};

class CatRecordOverrides : public testing::TestWithParam<OverrideCase> {};

// What the user says in place of the art's SAUCE record, for printing and pictures alike.
TEST_P(CatRecordOverrides, AreTakenOrRefused) {
    const OverrideCase& c = GetParam();
    const CatOptions options = parseCatOptions(c.arguments);
    // An error row checks only the action and the fragment, then returns before the override
    // fields, which mean nothing for a failed parse.
    if (!c.error.empty()) {
        EXPECT_EQ(options.action, Action::Error);
        EXPECT_NE(options.error.find(c.error), std::string::npos) << options.error;
        return;
    }
    // ASSERT rather than EXPECT stops the test if parsing failed, so the override fields are not
    // compared against a result that carries only an error.
    ASSERT_EQ(options.action, Action::Print) << options.error;
    EXPECT_EQ(options.overrides.iceColors, c.overrides.iceColors);
    EXPECT_EQ(options.overrides.letterSpacing, c.overrides.letterSpacing);
    EXPECT_EQ(options.overrides.columns, c.overrides.columns);
}

// --no-ice after --ice leaves iceColors false, so the last of the two wins. Letter spacing accepts
// only 8 or 9, both apart and joined. A missing value gives the same "8 or 9" message as 7.
// Columns accept 1 to 1000: 0, 1001 and "wide" share the range message. Overrides combine with
// --png but are refused with --info.
INSTANTIATE_TEST_SUITE_P(
    CatOptions, CatRecordOverrides,
    testing::Values(
        OverrideCase{"None", {"a.ans"}, {}, ""},
        OverrideCase{"Ice", {"--ice", "a.ans"}, {.iceColors = true}, ""},
        OverrideCase{"LastIceWins", {"--ice", "--no-ice", "a.ans"}, {.iceColors = false}, ""},
        OverrideCase{"NinePixels", {"--letter-spacing", "9", "a.ans"}, {.letterSpacing = 9}, ""},
        OverrideCase{
            "EightPixelsJoined", {"--letter-spacing=8", "a.ans"}, {.letterSpacing = 8}, ""},
        OverrideCase{"Columns", {"--columns", "160", "a.bin"}, {.columns = 160}, ""},
        OverrideCase{"WithAPicture",
                     {"--png", "a.png", "--ice", "--columns=132", "a.ans"},
                     {.iceColors = true, .columns = 132},
                     ""},
        OverrideCase{"SevenPixels", {"--letter-spacing", "7", "a.ans"}, {}, "8 or 9"},
        OverrideCase{"NoSpacing", {"a.ans", "--letter-spacing"}, {}, "8 or 9"},
        OverrideCase{"NoColumns", {"--columns", "0", "a.ans"}, {}, "from 1 to 1000"},
        OverrideCase{"TooManyColumns", {"--columns", "1001", "a.ans"}, {}, "from 1 to 1000"},
        OverrideCase{"ColumnsNotANumber", {"--columns=wide", "a.ans"}, {}, "from 1 to 1000"},
        OverrideCase{"NotWithInfo", {"--info", "--ice", "a.ans"}, {}, "--info tells"}),
    [](const testing::TestParamInfo<OverrideCase>& test) { return test.param.name; });

// Each charset the list shows is taken by -c under the name the list gives it.
TEST(CatTexts, TheListedNamesAreTheOnesTheCharsetOptionTakes) {
    // Reads catCharsetList back as input. After the header line is skipped, each row gives a name
    // word and a code, and the rest of the row (code page and menu entry) is discarded. Names must
    // be single words for >> to split the row this way. Each name is then passed to -c, and the
    // parse must yield exactly the listed code.
    std::istringstream list(catCharsetList());
    std::string header;
    std::getline(list, header);
    int entries = 0;
    for (std::string name; list >> name;) {
        // Starting at -1 means a row whose code fails to read is caught by the charset comparison
        // rather than passing with a leftover value.
        int code = -1;
        list >> code;
        std::string rest;
        std::getline(list, rest);
        const std::vector<std::string> arguments = {"-c", name, "a.nfo"};
        const CatOptions options = parseCatOptions(arguments);
        EXPECT_EQ(options.action, CatOptions::Action::Print) << name;
        EXPECT_EQ(options.charset, code) << name;
        ++entries;
    }
    // Exactly 16 rows are expected, so adding or removing a charset must change this count too.
    EXPECT_EQ(entries, 16);
}

} // namespace
} // namespace vellumo
