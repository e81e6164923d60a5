// Runs the real vellumo-cat on files made here and compares its output byte for byte.
#include "core/charsets/Charset.h"
#include "support/SauceBytes.h"
#include "support/TempFolder.h"
#include "support/UnicodeBytes.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unicode/utf8.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using vellumo::test::readFile;
using vellumo::test::TempFolder;
namespace test = vellumo::test;

enum class Sink { File, FullDevice, ClosedPipe, Discard };

struct CatCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files; // name, bytes
    std::vector<std::string> arguments;
    Sink sink;
    std::string output;
    int status;
    std::string errorPart; // expected within stderr; empty means stderr must be empty
};

struct Outcome {
    int status = -1;
    bool signalled = false;
    std::string output;
    std::string error;
    long peakResidentKb = 0;
};

Outcome runCat(const fs::path& folder, const std::vector<std::string>& arguments, Sink sink) {
    const fs::path outFile = folder / "stdout.txt";
    const fs::path errFile = folder / "stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    int pipeEnds[2] = {-1, -1};
    if (sink == Sink::File) {
        posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
    } else if (sink == Sink::FullDevice) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
    } else if (sink == Sink::Discard) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    } else {
        if (::pipe(pipeEnds) != 0) {
            ADD_FAILURE() << "pipe failed";
        }
        posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
        posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    }
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);

    std::vector<std::string> argv = {VELLUMO_CAT_BINARY};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> pointers;
    for (std::string& argument : argv) {
        pointers.push_back(argument.data());
    }
    pointers.push_back(nullptr);

    Outcome outcome;
    pid_t pid = 0;
    // The reader of the pipe is gone before the program writes.
    if (sink == Sink::ClosedPipe) {
        ::close(pipeEnds[0]);
    }
    const int spawned =
        posix_spawn(&pid, VELLUMO_CAT_BINARY, &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (sink == Sink::ClosedPipe) {
        ::close(pipeEnds[1]);
    }
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << VELLUMO_CAT_BINARY;
        return outcome;
    }
    int waitStatus = 0;
    struct rusage usage {};
    ::wait4(pid, &waitStatus, 0, &usage);
    outcome.peakResidentKb = usage.ru_maxrss;
    outcome.signalled = WIFSIGNALED(waitStatus);
    outcome.status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : -1;
    if (sink == Sink::File) {
        outcome.output = readFile(outFile);
    }
    outcome.error = readFile(errFile);
    return outcome;
}

class CatBinary : public testing::TestWithParam<CatCase> {
protected:
    const TempFolder folder_;
};

TEST_P(CatBinary, PrintsFilesAsUtf8) {
    const CatCase& c = GetParam();
    for (const auto& [name, bytes] : c.files) {
        folder_.write(name, bytes);
    }
    const Outcome outcome = runCat(folder_.path(), c.arguments, c.sink);
    EXPECT_FALSE(outcome.signalled);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.output, c.output);
    if (c.errorPart.empty()) {
        EXPECT_EQ(outcome.error, "");
    } else {
        EXPECT_NE(outcome.error.find(c.errorPart), std::string::npos) << outcome.error;
    }
    // The files shown are never changed.
    for (const auto& [name, bytes] : c.files) {
        EXPECT_EQ(readFile(folder_ / name), bytes) << name;
    }
}

const std::string kArt = "\xC9\xCD\xBB\r\n\xBA\x01\t\xBA\n\r\xC8\xCD\xBC\x7F";
const std::string kArtUtf8 = "╔═╗\n║☺\t║\n\n╚═╝⌂\n";

INSTANTIATE_TEST_SUITE_P(
    Cat, CatBinary,
    testing::Values(
        CatCase{"DosArtByDefault", {{"art.nfo", kArt}}, {"art.nfo"}, Sink::File, kArtUtf8, 0, ""},
        CatCase{"RussianByCode",
                {{"r.nfo", "\xCC\xE8\xF0\r\n"}},
                {"-c", "204", "r.nfo"},
                Sink::File,
                "Мир\n",
                0,
                ""},
        CatCase{"ShiftJisByCodePage",
                {{"j.nfo", "\x82\xA0\x82"}},
                {"--charset=cp932", "j.nfo"},
                Sink::File,
                "あ\uFFFD\n",
                0,
                ""},
        // The reading's pieces are 128 KiB: this pair is cut in two between them.
        CatCase{"ShiftJisPairAcrossReadingPieces",
                {{"j.nfo", std::string((128 << 10) - 1, 'A') + "\x82\xA0\x82\r\nB"}},
                {"-c", "shift-jis", "j.nfo"},
                Sink::File,
                std::string((128 << 10) - 1, 'A') + "あ\uFFFD\nB\n",
                0,
                ""},
        CatCase{"TextEndsAtNul", {{"n.nfo", "A\r\n\0B\r\n"s}}, {"n.nfo"}, Sink::File, "A\n", 0, ""},
        CatCase{"EmptyFilePrintsNothing", {{"e.nfo", ""}}, {"e.nfo"}, Sink::File, "", 0, ""},
        CatCase{"FilesInOrder",
                {{"a.nfo", "A"}, {"b.nfo", "B\r"}},
                {"b.nfo", "a.nfo"},
                Sink::File,
                "B\nA\n",
                0,
                ""},
        CatCase{"FileNamedLikeAnOption", {{"-c", "\xDB"}}, {"--", "-c"}, Sink::File, "█\n", 0, ""},
        CatCase{"MissingFileAmongOthers",
                {{"a.nfo", "A"}, {"b.nfo", "B"}},
                {"a.nfo", "missing.nfo", "b.nfo"},
                Sink::File,
                "A\nB\n",
                1,
                "/missing.nfo\". No such file or directory\n"},
        CatCase{"DirectoryIsRefused", {}, {"."}, Sink::File, "", 1, "Is a directory"},
        CatCase{"UnknownCharset",
                {{"a.nfo", "A"}},
                {"-c", "ebcdic", "a.nfo"},
                Sink::File,
                "",
                1,
                "unknown charset 'ebcdic'"},
        CatCase{"NoFile", {}, {}, Sink::File, "", 1, "no file given"},
        CatCase{
            "Version", {}, {"--version"}, Sink::File, "vellumo-cat " VELLUMO_VERSION "\n", 0, ""},
        CatCase{"FullDisk",
                {{"a.nfo", "A"}},
                {"a.nfo"},
                Sink::FullDevice,
                "",
                1,
                "write error: No space left on device"},
        CatCase{"ReaderWentAway", {{"a.nfo", kArt}}, {"a.nfo"}, Sink::ClosedPipe, "", 1, ""}),
    [](const testing::TestParamInfo<CatCase>& test) { return test.param.name; });

const std::string kBoxUtf8 = "╔═╗ 漢\r\n╚═╝\r\n";
const std::string kTrailer = test::sauceTrailer({}, {"Any comments go here."}, true);

test::SauceFields zeroInFields() {
    test::SauceFields fields;
    fields.title = std::string("A\0B", 3);
    return fields;
}

// Unicode files print as their characters, SAUCE trailers never; a charset given still shows
// the bytes in that code page.
INSTANTIATE_TEST_SUITE_P(
    Unicode, CatBinary,
    testing::Values(
        CatCase{"Utf8", {{"u.nfo", kBoxUtf8}}, {"u.nfo"}, Sink::File, "╔═╗ 漢\n╚═╝\n", 0, ""},
        CatCase{"Utf8Mark",
                {{"u.nfo", test::kUtf8Mark + kBoxUtf8}},
                {"u.nfo"},
                Sink::File,
                "╔═╗ 漢\n╚═╝\n",
                0,
                ""},
        CatCase{"Utf16Le",
                {{"u.nfo", test::kUtf16LeMark + test::utf16Le(kBoxUtf8)}},
                {"u.nfo"},
                Sink::File,
                "╔═╗ 漢\n╚═╝\n",
                0,
                ""},
        CatCase{"Utf16BeAndTrailer",
                {{"u.nfo", test::kUtf16BeMark + test::utf16Be(kBoxUtf8) + kTrailer}},
                {"u.nfo"},
                Sink::File,
                "╔═╗ 漢\n╚═╝\n",
                0,
                ""},
        CatCase{"Utf8AsDos",
                {{"u.nfo", "\xE2\x95\x94\xE2\x95\x90\r\n"}},
                {"-c", "437", "u.nfo"},
                Sink::File,
                "ΓòöΓòÉ\n",
                0,
                ""},
        CatCase{"DosAsUnicode",
                {{"d.nfo", "A\xC9\xCD\xDB\r\n"}},
                {"-c", "utf-8", "d.nfo"},
                Sink::File,
                "A\uFFFD\uFFFD\uFFFD\n",
                0,
                ""},
        CatCase{"DosArtAndTrailer",
                {{"art.nfo", kArt + kTrailer}},
                {"art.nfo"},
                Sink::File,
                kArtUtf8,
                0,
                ""},
        CatCase{"Info",
                {{"art.nfo", "AB\r\n" + kTrailer}},
                {"--info", "art.nfo"},
                Sink::File,
                "file: art.nfo\n"
                "format: text\n"
                "encoding: not Unicode (shown in a code page)\n"
                "size: " +
                    std::to_string(4 + kTrailer.size()) +
                    " bytes\n"
                    "text ends: at byte 4, where a SAUCE trailer begins\n"
                    "sauce title: Sauce title\n"
                    "sauce author: Sauce author\n"
                    "sauce group: Sauce group\n"
                    "sauce date: 2024-01-31\n"
                    "sauce file size: 0 bytes\n"
                    "sauce type: character, ASCII\n"
                    "sauce size: 80 columns, 25 rows\n"
                    "sauce iCE colours: off\n"
                    "sauce letter spacing: not given\n"
                    "sauce aspect: not given\n"
                    "sauce font: IBM VGA\n"
                    "screen font: IBM VGA, 8 x 16 pixels, code page 437\n"
                    "sauce comment: Any comments go here.\n",
                0,
                ""},
        // Zero bytes inside a record's fields are the file's own: shown, never printed raw.
        CatCase{
            "InfoShowsZeroBytesOfTheRecord",
            {{"z.nfo", "AB" + test::sauceTrailer(zeroInFields(), {std::string("x\0y", 3)}, true)}},
            {"--info", "z.nfo"},
            Sink::File,
            "file: z.nfo\n"
            "format: text\n"
            "encoding: not Unicode (shown in a code page)\n"
            "size: " +
                std::to_string(
                    2 + test::sauceTrailer(zeroInFields(), {std::string("x\0y", 3)}, true).size()) +
                " bytes\n"
                "text ends: at byte 2, where a SAUCE trailer begins\n"
                "sauce title: A\u2400B\n"
                "sauce author: Sauce author\n"
                "sauce group: Sauce group\n"
                "sauce date: 2024-01-31\n"
                "sauce file size: 0 bytes\n"
                "sauce type: character, ASCII\n"
                "sauce size: 80 columns, 25 rows\n"
                "sauce iCE colours: off\n"
                "sauce letter spacing: not given\n"
                "sauce aspect: not given\n"
                "sauce font: IBM VGA\n"
                "screen font: IBM VGA, 8 x 16 pixels, code page 437\n"
                "sauce comment: x\u2400y\n",
            0,
            ""},
        CatCase{"InfoOfUnicodeAndZeroByte",
                {{"u.nfo", test::kUtf16LeMark + test::utf16Le("A") + "\0\0B\0"s},
                 {"v.nfo", "caf\xC3\xA9"}},
                {"--info", "u.nfo", "v.nfo", "missing.nfo"},
                Sink::File,
                "file: u.nfo\n"
                "format: text\n"
                "encoding: UTF-16LE with a byte-order mark\n"
                "size: 8 bytes\n"
                "text ends: at byte 4, a zero byte\n"
                "\n"
                "file: v.nfo\n"
                "format: text\n"
                "encoding: UTF-8\n"
                "size: 5 bytes\n"
                "text ends: at byte 5, the end of the file\n",
                1,
                "/missing.nfo\". No such file or directory\n"}),
    [](const testing::TestParamInfo<CatCase>& test) { return test.param.name; });

// SAUCE fields that make a file ANSI art whatever its name, `width` columns wide.
test::SauceFields ansiSauce(std::uint16_t width, std::uint8_t flags,
                            const std::string& fontName = "IBM VGA") {
    return test::ansiSauceFields(width, flags, fontName);
}

constexpr std::uint8_t kIceColors = 0x01;
const std::string kTundraHeaderBytes("\x18TUNDRA24", 9);

// ANSI art prints as the screen its escapes draw: in color only into a terminal or when asked,
// every other file as text, escapes and all.
INSTANTIATE_TEST_SUITE_P(
    Ansi, CatBinary,
    testing::Values(
        CatCase{"PlainIntoAFile",
                {{"a.ans", "\x1B[1;31mAB\x1B[0m\r\n\xDB\x1B[2C\xB0"}},
                {"a.ans"},
                Sink::File,
                "AB\n█  ░\n",
                0,
                ""},
        // What the user says in place of the record: the width the art is drawn at.
        CatCase{"ColumnsOverrideTheRecord",
                {{"a.ans", std::string(6, 'A') + test::sauceTrailer(ansiSauce(80, 0), {}, true)}},
                {"--columns", "4", "a.ans"},
                Sink::File,
                "AAAA\nAA\n",
                0,
                ""},
        CatCase{"ColumnsOfBinaryText",
                {{"a.bin", "A\x07"
                           "B\x07"
                           "C\x07"}},
                {"--columns=2", "a.bin"},
                Sink::File,
                "AB\nC\n",
                0,
                ""},
        CatCase{"BinaryTextIsAnEvenNumberOfColumns",
                {{"a.bin", "A\x07"
                           "B\x07"
                           "C\x07"}},
                {"--columns=3", "a.bin"},
                Sink::File,
                "",
                1,
                "BinaryText art is an even number of columns wide, at most 510"},
        CatCase{"ColumnsNeverMakeTextArt",
                {{"a.nfo", "ABCDEF"}},
                {"--columns", "4", "a.nfo"},
                Sink::File,
                "ABCDEF\n",
                0,
                ""},
        CatCase{"NeverIsPlain",
                {{"a.ans", "\x1B[44mA"}},
                {"--color=never", "a.ans"},
                Sink::File,
                "A\n",
                0,
                ""},
        CatCase{"SixteenColors",
                {{"a.ans", "\x1B[1;31mA\x1B[44mB\x1B[0mC\r\n\r\nD"}},
                {"--color=always", "a.ans"},
                Sink::File,
                "\x1B[0;91;40mA\x1B[0;91;44mB\x1B[0;37;40mC\x1B[0m\n"
                "\n"
                "\x1B[0;37;40mD\x1B[0m\n",
                0,
                ""},
        CatCase{"AloneMeansAlways",
                {{"a.ans", "\x1B[32;47mA"}},
                {"--color", "a.ans"},
                Sink::File,
                "\x1B[0;32;47mA\x1B[0m\n",
                0,
                ""},
        CatCase{"BrightCodesAndInverse",
                {{"a.ans", "\x1B[93;104mA\x1B[7mB"}},
                {"--color=always", "a.ans"},
                Sink::File,
                "\x1B[0;93;104mA\x1B[0;94;103mB\x1B[0m\n",
                0,
                ""},
        CatCase{"PaletteAndRgbColors",
                {{"a.ans", "\x1B[38;5;200;48;2;1;2;3mA\x1B[38;2;255;128;0;48;5;16mB"}},
                {"--color=always", "a.ans"},
                Sink::File,
                "\x1B[0;38;5;200;48;2;1;2;3mA\x1B[0;38;2;255;128;0;48;5;16mB\x1B[0m\n",
                0,
                ""},
        // Blanks that show the default black are left off a line's end; colored ones stay.
        CatCase{"ColoredBlanksStay",
                {{"a.ans", "A   \x1B[44m  \x1B[0m   \r\n   "}},
                {"--color=always", "a.ans"},
                Sink::File,
                "\x1B[0;37;40mA   \x1B[0;37;44m  \x1B[0m\n\n",
                0,
                ""},
        CatCase{"CursorMovesAndSaves",
                {{"a.ans", "\x1B[sA\x1B[3;4HB\x1B[uC\x1B[5CD"}},
                {"a.ans"},
                Sink::File,
                "C     D\n\n   B\n",
                0,
                ""},
        CatCase{"NameInAnyCase",
                {{"A.ANSI", "\x1B[31mA"}, {"b.Ice", "\x1B[31mB"}},
                {"A.ANSI", "b.Ice"},
                Sink::File,
                "A\nB\n",
                0,
                ""},
        CatCase{"SauceSaysAnsiAndWidth",
                {{"art.txt", "ABCDEF\x1B[31mG" + test::sauceTrailer(ansiSauce(4, 0), {}, true)}},
                {"art.txt"},
                Sink::File,
                "ABCD\nEFG\n",
                0,
                ""},
        CatCase{
            "SauceIceColors",
            {{"ice.txt", "\x1B[5;41mA" + test::sauceTrailer(ansiSauce(80, kIceColors), {}, true)},
             {"steady.ans", "\x1B[5;41mA"}},
            {"--color=always", "ice.txt", "steady.ans"},
            Sink::File,
            // With iCE colours off, the cell blinks: SGR 5.
            "\x1B[0;37;101mA\x1B[0m\n\x1B[0;5;37;41mA\x1B[0m\n",
            0,
            ""},
        // PCBoard and Avatar codes colour the cells and never reach the terminal; a macro the
        // art cannot know stays text.
        CatCase{"PcboardCodesAreColours",
                {{"board.pcb", "@X1EHi@X07 @USER@"}},
                {"--color=always", "board.pcb"},
                Sink::File,
                "\x1B[0;93;44mHi\x1B[0;37;40m @USER@\x1B[0m\n",
                0,
                ""},
        CatCase{"AvatarCodesAreColours",
                {{"board.avt", "\x16\x01\x1EHi\x16\x01\x07 \x19x\x03"}},
                {"--color=always", "board.avt"},
                Sink::File,
                "\x1B[0;93;44mHi\x1B[0;37;40m xxx\x1B[0m\n",
                0,
                ""},
        // The SAUCE font's code page shows the bytes while the charset is OEM; another charset
        // decodes them as it does text.
        CatCase{"SauceFontCodePage",
                {{"ru.ans",
                  "\x80\xAE\x01" + test::sauceTrailer(ansiSauce(80, 0, "IBM VGA 866"), {}, true)}},
                {"ru.ans"},
                Sink::File,
                "\u0410\u043E\u263A\n",
                0,
                ""},
        CatCase{
            "SauceFontCodePageUnknown",
            {{"x.ans", "\x80\xAE" + test::sauceTrailer(ansiSauce(80, 0, "IBM VGA 999"), {}, true)}},
            {"x.ans"},
            Sink::File,
            "\u00C7\u00AB\n",
            0,
            ""},
        CatCase{"OtherCharsetOverSauceFont",
                {{"ru.ans",
                  "\x80\xAE" + test::sauceTrailer(ansiSauce(80, 0, "IBM VGA 866"), {}, true)}},
                {"-c", "1252", "ru.ans"},
                Sink::File,
                "\u20AC\u00AE\n",
                0,
                ""},
        CatCase{"EndOfFileByteEndsTheArt",
                {{"a.ans", "A\x1A\x1B[31mB"}},
                {"a.ans"},
                Sink::File,
                "A\n",
                0,
                ""},
        CatCase{"CharsetReadsTheCells",
                {{"a.ans", "\x1B[31m\xCC\xE8\xF0"}},
                {"-c", "russian", "a.ans"},
                Sink::File,
                "Мир\n",
                0,
                ""},
        CatCase{"TextStaysText",
                {{"a.nfo", "\x1B[31mA"}},
                {"--color=always", "a.nfo"},
                Sink::File,
                "←[31mA\n",
                0,
                ""},
        CatCase{"SauceOfOtherTypeIsText",
                {{"a.txt", "\x1B[31mA" + test::sauceTrailer({}, {}, true)}},
                {"a.txt"},
                Sink::File,
                "←[31mA\n",
                0,
                ""},
        // 100 000 rows of 80 columns at most: the rest is left out, and the user is told.
        CatCase{"TooLongIsCutAndSaid",
                {{"a.ans", "A" + std::string(100'000, '\n') + "B"}},
                {"a.ans"},
                Sink::File,
                "A\n",
                0,
                "a.ans: the art goes on below row 100000; the rest is left out"},
        CatCase{"MissingAnsiAmongOthers",
                {{"a.ans", "A"}},
                {"missing.ans", "a.ans"},
                Sink::File,
                "A\n",
                1,
                "/missing.ans\". No such file or directory\n"},
        CatCase{"FullDiskForArt",
                {{"a.ans", "A"}},
                {"a.ans"},
                Sink::FullDevice,
                "",
                1,
                "write error: No space left on device"}),
    [](const testing::TestParamInfo<CatCase>& test) { return test.param.name; });

// What a file holds is shown, never obeyed: its control characters come out as visible
// characters, one column each, in every charset and form; code page 437 keeps its DOS glyphs.
INSTANTIATE_TEST_SUITE_P(
    Controls, CatBinary,
    testing::Values(
        CatCase{"TitleAndClipboardInAUtf8Note",
                {{"u.nfo", "caf\xC3\xA9\x1B]0;owned\x07\x1B]52;c;cm0=\x07\r\n"}},
                {"u.nfo"},
                Sink::File,
                "café␛]0;owned␇␛]52;c;cm0=␇\n",
                0,
                ""},
        CatCase{"ClearScreenInUtf16",
                {{"u.nfo", test::kUtf16LeMark + test::utf16Le("\x1B[2J\x1B[H\u009B2J\x7F")}},
                {"u.nfo"},
                Sink::File,
                "␛[2J␛[H\uFFFD2J␡\n",
                0,
                ""},
        CatCase{"ControlsInAWindowsCharset",
                {{"w.nfo", "\x1B[2J\x07\x08\x0C\x7F\x8D\x90\xC9"}},
                {"-c", "1252", "w.nfo"},
                Sink::File,
                "␛[2J␇␈␌␡\uFFFD\uFFFDÉ\n",
                0,
                ""},
        CatCase{"C1ControlUnderThai",
                {{"t.nfo", "\x9B"
                           "2J\xA1"}},
                {"-c", "thai", "t.nfo"},
                Sink::File,
                "\uFFFD2Jก\n",
                0,
                ""},
        CatCase{"ControlsInADoubleByteCharset",
                {{"j.nfo", "\x82\xA0\x1B]0;x\x07\x82\x1B"}},
                {"-c", "shift-jis", "j.nfo"},
                Sink::File,
                "あ␛]0;x␇\uFFFD␛\n",
                0,
                ""},
        CatCase{"TabsStayLayout",
                {{"t.nfo", "a\tb"}, {"u.nfo", "\xC3\xA9\tb"}},
                {"-c", "greek", "t.nfo", "u.nfo"},
                Sink::File,
                "a\tb\nΓ©\tb\n",
                0,
                ""},
        CatCase{"DosKeepsItsGlyphs",
                {{"d.nfo", "\x1B[2J\x07\x08\x0C\x7F\x9B"}},
                {"d.nfo"},
                Sink::File,
                "←[2J•◘♀⌂¢\n",
                0,
                ""},
        CatCase{"AnsiArtInAWindowsCharset",
                {{"a.ans", "A\x07\x08\x0C\x7F\x8D\x1B[31mB\x07"}},
                {"-c", "1252", "--color=always", "a.ans"},
                Sink::File,
                "\x1B[0;37;40mA␇␈␌␡\uFFFD\x1B[0;31;40mB␇\x1B[0m\n",
                0,
                ""},
        CatCase{"AnsiArtUnderThai",
                {{"a.ans", "\x07\x08\x0C\x9B"}},
                {"-c", "874", "a.ans"},
                Sink::File,
                "␇␈␌\uFFFD\n",
                0,
                ""},
        CatCase{"AnsiArtInDosGlyphs",
                {{"a.ans", "\x07\x08\x0C\x7F"}},
                {"a.ans"},
                Sink::File,
                "•◘♀⌂\n",
                0,
                ""},
        // A terminal drops NUL and pulls the rest of the row left; the PC showed a blank.
        CatCase{"NulCellsAreBlanksInColor",
                {{"a.ans", "A\0\0B\x1B[44m\0\0\x1B[0m\0\0"s}},
                {"--color=always", "a.ans"},
                Sink::File,
                "\x1B[0;37;40mA  B\x1B[0;37;44m  \x1B[0m\n",
                0,
                ""},
        CatCase{"NulCellsAreBlanks",
                {{"a.ans", "A\0\0B\0\0"s}, {"b.ans", "\0\x82\xA0\0C"s}},
                {"-c", "shift-jis", "a.ans", "b.ans"},
                Sink::File,
                "A  B\n あ C\n",
                0,
                ""}),
    [](const testing::TestParamInfo<CatCase>& test) { return test.param.name; });

// Whether output is safe for a terminal: well-formed UTF-8 whose only controls are line feeds,
// tabs where `tabs` allows them and, where `sgr` allows them, SGR escapes of the form
// vellumo-cat writes, and that has no line or paragraph separator to break lines on. Empty when
// it is; else what is wrong and where.
std::string unsafeForTerminal(const std::string& output, bool tabs, bool sgr) {
    const auto size = static_cast<int32_t>(output.size());
    for (int32_t at = 0; at < size;) {
        const int32_t start = at;
        UChar32 c = 0;
        U8_NEXT(output.data(), at, size, c);
        const std::string where = " at byte " + std::to_string(start);
        if (c < 0) {
            return "ill-formed UTF-8" + where;
        }
        if (c == 0x1B && sgr) {
            const std::size_t end = output.find_first_not_of("0123456789;", start + 2);
            if (output.compare(start, 2, "\x1B[") != 0 || end == std::string::npos ||
                output[end] != 'm') {
                return "an escape that is not SGR" + where;
            }
            at = static_cast<int32_t>(end + 1);
        } else if ((c < 0x20 && c != '\n' && !(c == '\t' && tabs)) || (c >= 0x7F && c <= 0x9F)) {
            return "control U+" + std::to_string(c) + where;
        } else if (c == 0x2028 || c == 0x2029) {
            return "a line or paragraph separator" + where;
        }
    }
    return "";
}

// Every byte in every charset, alone, after every other byte, before ESC; and Unicode files
// with every code point up to U+00FF. As text and as ANSI art, in color.
class CatTerminalSafety : public testing::TestWithParam<std::string> {
protected:
    const TempFolder folder_;
};

TEST_P(CatTerminalSafety, NothingFromTheFileReachesTheTerminalAsAControl) {
    std::string bytes;
    for (int byte = 1; byte < 256; ++byte) {
        bytes += static_cast<char>(byte);
    }
    for (int byte = 1; byte < 256; ++byte) {
        bytes += " "s + static_cast<char>(byte) + " " + static_cast<char>(byte) + "\x1B";
    }
    std::string utf8;
    for (char32_t c = 1; c < 0x100; ++c) {
        char encoded[4];
        int32_t length = 0;
        U8_APPEND_UNSAFE(encoded, length, static_cast<UChar32>(c));
        utf8.append(encoded, static_cast<std::size_t>(length));
    }
    utf8 += "\u2028\u2029\u202E";
    // Bytes 0x1A would end ANSI art: they come last, after a color.
    std::string art = "\x1B[1;33;44m" + bytes;
    art.erase(std::remove(art.begin(), art.end(), '\x1A'), art.end());
    art += "\0\x1A"s;
    const std::vector<std::pair<std::string, std::string>> files = {
        {"bytes.nfo", bytes + "\0after"s},
        {"utf8.nfo", test::kUtf8Mark + utf8},
        {"utf16le.nfo", test::kUtf16LeMark + test::utf16Le(utf8)},
        {"utf16be.nfo", test::kUtf16BeMark + test::utf16Be(utf8)},
        {"art.ans", art},
        {"utf8.ans", utf8},
    };
    for (const auto& [name, content] : files) {
        folder_.write(name, content);
        const bool isArt = name.ends_with(".ans");
        // ANSI art in color and without; text has no colors.
        for (const bool color : isArt ? std::vector<bool>{true, false} : std::vector<bool>{false}) {
            std::vector<std::string> arguments;
            if (!GetParam().empty()) {
                arguments = {"-c", GetParam()};
            }
            arguments.push_back(color ? "--color=always" : "--color=never");
            arguments.push_back(name);
            const Outcome outcome = runCat(folder_.path(), arguments, Sink::File);
            EXPECT_EQ(outcome.status, 0) << name;
            EXPECT_EQ(outcome.error, "") << name;
            EXPECT_FALSE(outcome.output.empty()) << name;
            EXPECT_EQ(unsafeForTerminal(outcome.output, !isArt, color), "")
                << name << (color ? " in color" : "");
        }
    }
}

std::vector<std::string> everyReading() {
    std::vector<std::string> readings = {"", "utf-8"};
    for (const vellumo::Charset& charset : vellumo::charsets()) {
        readings.emplace_back(charset.commandLineName);
    }
    return readings;
}

INSTANTIATE_TEST_SUITE_P(EveryCharset, CatTerminalSafety, testing::ValuesIn(everyReading()),
                         [](const testing::TestParamInfo<std::string>& test) {
                             std::string name = test.param.empty() ? "detected" : test.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// Into a terminal, the default prints ANSI art in color; text files stay as they are.
TEST_F(CatBinary, ColorsAnsiArtOnATerminal) {
    folder_.write("a.ans", "\x1B[31mA");
    folder_.write("a.nfo", "\x1B[31mB");
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(::grantpt(terminal), 0);
    ASSERT_EQ(::unlockpt(terminal), 0);
    const std::string screen = ::ptsname(terminal);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder_.path().c_str());
    posix_spawn_file_actions_addopen(&actions, 1, screen.c_str(), O_WRONLY | O_NOCTTY, 0);
    std::vector<std::string> argv = {VELLUMO_CAT_BINARY, "a.ans", "a.nfo"};
    std::vector<char*> pointers;
    for (std::string& argument : argv) {
        pointers.push_back(argument.data());
    }
    pointers.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, VELLUMO_CAT_BINARY, &actions, nullptr, pointers.data(), environ),
              0);
    posix_spawn_file_actions_destroy(&actions);
    int waitStatus = 0;
    ::waitpid(pid, &waitStatus, 0);
    std::string output;
    char buffer[256];
    for (ssize_t got = 0; (got = ::read(terminal, buffer, sizeof buffer)) > 0;) {
        output.append(buffer, static_cast<std::size_t>(got));
        if (output.find("B\r\n") != std::string::npos) {
            break;
        }
    }
    ::close(terminal);
    EXPECT_TRUE(WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == 0);
    // The terminal turns each LF into CR LF.
    EXPECT_EQ(output, "\x1B[0;31;40mA\x1B[0m\r\n←[31mB\r\n");
}

// --info reads a file in pieces: memory stays far below the file's size, and the facts are
// those of the whole file.
TEST_F(CatBinary, TellsInfoOfALargeFileAtSmallMemory) {
    constexpr std::size_t kTextBytes = std::size_t{64} << 20;
    // Written a block at a time, as the program starts as a copy of this one.
    std::string block;
    while (block.size() < (std::size_t{1} << 20)) {
        block += "\xDB\xB2\xB1\xB0 art \xC9\xCD\xBB\r\n";
    }
    block.resize(std::size_t{1} << 20);
    const std::string trailer = test::sauceTrailer({}, {}, true);
    {
        std::ofstream file(folder_ / "large.nfo", std::ios::binary);
        for (std::size_t written = 0; written < kTextBytes; written += block.size()) {
            file << block;
        }
        file << trailer;
    }
    const Outcome outcome = runCat(folder_.path(), {"--info", "large.nfo"}, Sink::File);
    EXPECT_FALSE(outcome.signalled);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.error, "");
    const std::string expected = "file: large.nfo\n"
                                 "format: text\n"
                                 "encoding: not Unicode (shown in a code page)\n"
                                 "size: " +
                                 std::to_string(kTextBytes + trailer.size()) +
                                 " bytes\n"
                                 "text ends: at byte " +
                                 std::to_string(kTextBytes) +
                                 ", where a SAUCE trailer begins\n"
                                 "sauce title: Sauce title\n";
    EXPECT_EQ(outcome.output.substr(0, expected.size()), expected);
    // A few megabytes, some more under the sanitizers; before, more than the whole file.
    EXPECT_LT(outcome.peakResidentKb, static_cast<long>(kTextBytes / 2 / 1024));
}

// A line is printed a part at a time, however long: memory stays far below the line's size.
TEST_F(CatBinary, PrintsALongLineAtSmallMemory) {
    constexpr std::size_t kLineBytes = std::size_t{128} << 20;
    // Written a block at a time: the program starts as a copy of this one, and the most memory
    // this one has taken counts as the program's own until it is replaced.
    std::string block;
    while (block.size() < (std::size_t{1} << 20)) {
        block += "\x82\xA0\x84\xAA  AB"; // あ, a heavy box line, blanks and letters
    }
    {
        std::ofstream file(folder_ / "long.nfo", std::ios::binary);
        for (std::size_t written = 0; written < kLineBytes; written += block.size()) {
            file << block;
        }
        file << "\r\nend";
    }
    const Outcome outcome = runCat(folder_.path(), {"-c", "shift-jis", "long.nfo"}, Sink::Discard);
    EXPECT_FALSE(outcome.signalled);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.error, "");
    // A few megabytes, some more under the sanitizers; before, a dozen times the line.
    EXPECT_LT(outcome.peakResidentKb, static_cast<long>(kLineBytes / 2 / 1024));
}

// A picture is drawn in bands of the rows it has: one row of large cells takes the memory of
// that row (a band 25600 x 619 pixels here), not of a band of 64 rows, which was 4 GB.
TEST_F(CatBinary, DrawsShortArtAtLargeCellsInLittleMemory) {
    folder_.write("a.ans", "\x1B[1;31mHello \x1B[44mworld\xDB\xDB\r\n");
    const Outcome outcome =
        runCat(folder_.path(), {"--png", "a.png", "--font-size", "100", "--scale", "4", "a.ans"},
               Sink::File);
    EXPECT_FALSE(outcome.signalled);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(readFile(folder_ / "a.png").substr(0, 8), "\x89PNG\r\n\x1A\n");
    // Some 130 MB, more under the sanitizers.
    EXPECT_LT(outcome.peakResidentKb, 1L << 20);
}

struct ArtInfoCase {
    const char* name;
    const char* fileName;
    std::string bytes;
    std::vector<std::string> lines; // each must be in what --info says, in this order
};

class CatArtInfo : public testing::TestWithParam<ArtInfoCase> {
protected:
    const TempFolder folder_;
};

// --info names the format it found and what draws the art: columns, rows, font and palette,
// and the record's numbers in words; "text ends" is for text only.
TEST_P(CatArtInfo, NamesTheFormatAndWhatDrawsIt) {
    const ArtInfoCase& c = GetParam();
    folder_.write(c.fileName, c.bytes);
    const Outcome outcome = runCat(folder_.path(), {"--info", c.fileName}, Sink::File);
    EXPECT_EQ(outcome.status, 0) << outcome.error;
    std::size_t from = 0;
    for (const std::string& line : c.lines) {
        const std::size_t at = outcome.output.find(line + "\n", from);
        ASSERT_NE(at, std::string::npos) << line << " in\n" << outcome.output;
        from = at + line.size();
    }
    EXPECT_EQ(outcome.output.find("text ends"), std::string::npos) << outcome.output;
    EXPECT_EQ(outcome.output.find("encoding"), std::string::npos) << outcome.output;
}

// An XBin header: 2 columns, 1 row, 16-row glyphs, its own palette.
std::string xbinWithPalette() {
    std::string bytes("XBIN\x1A\x02\x00\x01\x00\x10\x01", 11);
    bytes += std::string(48, '\x3F');
    return bytes + "AB\x07\x07";
}

INSTANTIATE_TEST_SUITE_P(
    Info, CatArtInfo,
    testing::Values(
        ArtInfoCase{"AnsiWithARecord",
                    "logo.ans",
                    "\x1B[1;31mAB\r\nC" +
                        test::sauceTrailer(ansiSauce(40, kIceColors | 0x04 | 0x08), {}, true),
                    {"format: ANSI art", "columns: 40", "rows: 2",
                     "font: named by the SAUCE record",
                     "screen font: IBM VGA, 9 x 16 pixels, code page 437",
                     "palette: the VGA's sixteen colours",
                     "iCE colours: on (the blink bit gives a bright background)",
                     "aspect: pixels taller than wide (--aspect stretches the picture)",
                     "sauce type: character, ANSi", "sauce size: 40 columns, 25 rows",
                     "sauce iCE colours: on", "sauce letter spacing: 9 pixels",
                     "sauce aspect: legacy: pixels taller than wide, as a 4:3 screen showed them"}},
        ArtInfoCase{"AnsiWithoutARecord",
                    "plain.ans",
                    "\x1B[38;5;200mX",
                    {"format: ANSI art", "columns: 80", "rows: 1",
                     "font: the VGA's, as no record names one",
                     "palette: the VGA's sixteen colours, and colours of the 256-colour "
                     "palette or 24-bit in cells",
                     "iCE colours: off (blinking)"}},
        ArtInfoCase{
            "XBinWithItsOwnPaletteAndFont",
            "own.xb",
            xbinWithPalette(),
            {"format: XBin", "columns: 2", "rows: 1", "palette: the file's own sixteen colours"}},
        ArtInfoCase{"TundraDraw",
                    "picture.tnd",
                    kTundraHeaderBytes + std::string("\x06"
                                                     "A\x00\xFF\x00\x00\x00\x00\x00\x00",
                                                     10),
                    {"format: TundraDraw", "columns: 80", "rows: 1",
                     "palette: the VGA's sixteen colours, and colours of the 256-colour "
                     "palette or 24-bit in cells"}}),
    [](const testing::TestParamInfo<ArtInfoCase>& test) { return test.param.name; });

struct ScreenFontInfoCase {
    const char* name;
    const char* fontName;
    std::uint8_t flags;
    std::string lines; // what --info says of the screen font
};

class CatScreenFontInfo : public testing::TestWithParam<ScreenFontInfoCase> {
protected:
    const TempFolder folder_;
};

// --info tells which font, cell and code page draw the art, and what stands in for what.
TEST_P(CatScreenFontInfo, TellsTheFontAndWhatStandsIn) {
    const ScreenFontInfoCase& c = GetParam();
    folder_.write("art.ans",
                  "A" + test::sauceTrailer(ansiSauce(80, c.flags, c.fontName), {}, true));
    const Outcome outcome = runCat(folder_.path(), {"--info", "art.ans"}, Sink::File);
    EXPECT_EQ(outcome.status, 0);
    const std::size_t from = outcome.output.find("screen font");
    ASSERT_NE(from, std::string::npos) << outcome.output;
    // The screen font's lines, up to the next line about something else.
    std::size_t to = from;
    while (outcome.output.compare(to, 11, "screen font") == 0) {
        to = outcome.output.find('\n', to) + 1;
    }
    EXPECT_EQ(outcome.output.substr(from, to - from), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Info, CatScreenFontInfo,
    testing::Values(
        ScreenFontInfoCase{"Vga", "IBM VGA", 0,
                           "screen font: IBM VGA, 8 x 16 pixels, code page 437\n"},
        ScreenFontInfoCase{"NinePixels", "IBM VGA 866", 0x04,
                           "screen font: IBM VGA, 9 x 16 pixels, code page 866\n"},
        ScreenFontInfoCase{"Ega", "IBM EGA43", 0,
                           "screen font: IBM EGA43, 8 x 8 pixels, code page 437\n"},
        ScreenFontInfoCase{"Amiga", "Amiga Topaz 1", 0,
                           "screen font: Amiga Topaz 1, 8 x 16 pixels, code page ISO 8859-1\n"
                           "screen font stand-in: the Workbench face of fonts-amiga stands in "
                           "for every Amiga face\n"},
        ScreenFontInfoCase{
            "GraphicsMode", "IBM VGA25G", 0,
            "screen font: IBM VGA25G, 8 x 16 pixels, code page 437\n"
            "screen font stand-in: the VGA text font's 8 x 16 stands in for the graphics "
            "mode's 8 x 19\n"},
        ScreenFontInfoCase{"UnknownCodePage", "IBM VGA 999", 0,
                           "screen font: IBM VGA, 8 x 16 pixels, code page 437\n"
                           "screen font stand-in: code page 999 is unknown; 437 stands in\n"},
        ScreenFontInfoCase{"UnknownFace", "Fancy\xE9", 0,
                           "screen font: IBM VGA, 8 x 16 pixels, code page 437\n"
                           "screen font stand-in: font \"Fancy\\xE9\" is unknown; IBM VGA with "
                           "code page 437 stands in\n"}),
    [](const testing::TestParamInfo<ScreenFontInfoCase>& test) { return test.param.name; });

} // namespace
