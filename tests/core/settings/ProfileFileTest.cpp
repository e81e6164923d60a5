/*
 * Checks ProfileFile, which reads and writes section and key values in an INI-style settings file,
 * using gtest cases that work in a fresh temporary folder. parseProfileInteger turns text into an
 * optional 32-bit number. readString looks up a value, and readInteger falls back to its default
 * when the value is missing or refused. writeString and writeInteger change one value and keep
 * every other byte, the file's line ends, its permissions and its symbolic links. On failure they
 * throw SettingsWriteError with a "Cannot write settings file" text and leave the old file as it
 * was. Tests that need a private mount, another user or root skip when the helpers say they cannot
 * provide it.
 */
#include "core/settings/ProfileFile.h"

#include "support/CaseName.h"
#include "support/FileSizeLimit.h"
#include "support/OtherUser.h"
#include "support/PrivateMount.h"
#include "support/TempFolder.h"

#include <climits>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace vellumo {
namespace {

using test::readFile;
using test::TempFolder;
using namespace std::string_literals;

// --- Numbers -------------------------------------------------------------------------------

struct IntegerCase {
    // Raw input to the parser; built with the s literal where it must hold a NUL byte, so the
    // length counts bytes past it.
    std::string text;
    // std::nullopt means the parser must refuse the text.
    std::optional<std::int32_t> expected;
};

// gtest finds this overload through argument-dependent lookup and uses it to label a failing case,
// so the report shows the case text through test::caseName instead of a byte dump of the struct.
void PrintTo(const IntegerCase& c, std::ostream* out) {
    *out << test::caseName(c.text);
}

// Needs no setup; TestWithParam only supplies GetParam for each value listed below.
class ParseProfileInteger : public testing::TestWithParam<IntegerCase> {};

// Comparing the whole optional catches both a wrong number and a text accepted that should be
// refused; the streamed text identifies cases that hold control bytes.
TEST_P(ParseProfileInteger, ReadsTheValueOrRefusesIt) {
    EXPECT_EQ(parseProfileInteger(GetParam().text), GetParam().expected)
        << "text: \"" << GetParam().text << "\"";
}

// Worked cases: " +12" skips the blank, takes the sign, then reads 12. "0xFFFFFFFF" reads
// 4294967295, which fits in 32 bits and is taken as signed -1, so "-0xFFFFFFFF" negates that to 1.
// "-0x80000000" stays INT_MIN, because negating INT_MIN in 32 bits gives INT_MIN again. Leading
// zeros in "0x000000000010" do not count against the width, but "0x100000000" needs 33 bits and is
// refused. Decimal has no such wrap: 2147483648 is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseProfileInteger,
    testing::Values(
        // Decimal, with blanks before and a sign.
        IntegerCase{"0", 0}, IntegerCase{"12", 12}, IntegerCase{" +12", 12}, IntegerCase{"\t7", 7},
        IntegerCase{"-5", -5}, IntegerCase{"-0", 0}, IntegerCase{"007", 7},
        IntegerCase{"2147483647", INT_MAX}, IntegerCase{"-2147483648", INT_MIN},
        IntegerCase{"2147483648", std::nullopt}, IntegerCase{"-2147483649", std::nullopt},
        IntegerCase{"99999999999999999999999", std::nullopt},
        // Hexadecimal with each prefix, digits in either case, all 32 bits taken as signed.
        IntegerCase{"x1F", 31}, IntegerCase{"X1f", 31}, IntegerCase{"$ff", 255},
        IntegerCase{"0x1F", 31}, IntegerCase{"0X1f", 31}, IntegerCase{"-$10", -16},
        IntegerCase{"+0x10", 16}, IntegerCase{"0xFFFFFFFF", -1}, IntegerCase{"-0xFFFFFFFF", 1},
        IntegerCase{"0x80000000", INT_MIN}, IntegerCase{"-0x80000000", INT_MIN},
        IntegerCase{"0x000000000010", 16}, IntegerCase{"0x100000000", std::nullopt},
        IntegerCase{"0xCC", 204},
        // Nothing usable.
        IntegerCase{"", std::nullopt}, IntegerCase{"   ", std::nullopt},
        IntegerCase{"abc", std::nullopt}, IntegerCase{"+", std::nullopt},
        IntegerCase{"-", std::nullopt}, IntegerCase{"$", std::nullopt},
        IntegerCase{"x", std::nullopt}, IntegerCase{"0x", std::nullopt},
        IntegerCase{"- 5", std::nullopt}, IntegerCase{"--5", std::nullopt},
        IntegerCase{"+-5", std::nullopt}, IntegerCase{"0x-5", std::nullopt},
        IntegerCase{"12a", std::nullopt}, IntegerCase{"1 2", std::nullopt},
        IntegerCase{"1e3", std::nullopt}, IntegerCase{"0x1G", std::nullopt},
        IntegerCase{"1.5", std::nullopt}, IntegerCase{"\xD9\xA3", std::nullopt},
        IntegerCase{"12\0"s, std::nullopt},
        // Strictly nothing may follow the digits; a value read from the file has its trailing
        // blanks stripped before it gets here (see ProfileReadInteger).
        IntegerCase{"12 ", std::nullopt}));

// --- Reading -------------------------------------------------------------------------------

struct ReadCase {
    // Printed by PrintTo as the case label.
    const char* name;
    // Whole file contents, written verbatim; may hold NUL and other binary bytes.
    std::string bytes;
    const char* section;
    const char* key;
    // std::nullopt when the lookup must find nothing.
    std::optional<std::string> expected;
};

void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.name;
}

class ProfileReadString : public testing::TestWithParam<ReadCase> {};

// Each case gets its own folder, so no file carries over from an earlier case; a const ProfileFile
// is enough for reading.
TEST_P(ProfileReadString, FindsTheValueAsWindowsDoes) {
    TempFolder folder;
    // folder.write returns the path of the file it wrote, which is what the ProfileFile opens.
    const ProfileFile file(folder.write("vellumo.ini", GetParam().bytes));
    EXPECT_EQ(file.readString(GetParam().section, GetParam().key), GetParam().expected);
}

// 3000 bytes is longer than the 2047-byte read cap, so reading shows truncation and writing must
// replace the whole value, not only the part a read returns.
const std::string kLongValue(3000, 'v');

// Rules the cases pin down: section and key names match without regard to case on both sides;
// blanks around names and values are trimmed; one pair of matching quotes is stripped, while
// unmatched quotes stay; the first of duplicate keys wins; a later header of the same name is
// searched too; keys before any header belong to no section; whole names must match, not prefixes;
// values stop at 2047 bytes; NUL bytes pass into the value ("5\0x" is three bytes).
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileReadString,
    testing::Values(
        ReadCase{"Plain", "[Font]\nSize=12\n", "Font", "Size", "12"},
        ReadCase{"NamesIgnoreCase", "[fONT]\nsIZE=12\n", "Font", "Size", "12"},
        ReadCase{"CallerCaseIgnored", "[Font]\nSize=12\n", "FONT", "size", "12"},
        ReadCase{"BlanksAroundNamesAndValue", "  [ Font ]  \n \t Size \t= \t12 \t\n", "Font",
                 "Size", "12"},
        ReadCase{"CrLfLines", "[Font]\r\nSize=12\r\n", "Font", "Size", "12"},
        ReadCase{"NoFinalLineBreak", "[Font]\nSize=12", "Font", "Size", "12"},
        ReadCase{"Utf8Bom", "\xEF\xBB\xBF[Font]\nSize=3\n", "Font", "Size", "3"},
        ReadCase{"TextAfterSectionHeader", "[Font] ; the view\nSize=4\n", "Font", "Size", "4"},
        ReadCase{"EmptyValue", "[Font]\nSize=\n", "Font", "Size", ""},
        ReadCase{"EqualsInValue", "[A]\nk=a=b\n", "A", "k", "a=b"},
        ReadCase{"DoubleQuotesDropped", "[A]\nk=\" x \"\n", "A", "k", " x "},
        ReadCase{"SingleQuotesDropped", "[A]\nk='x'\n", "A", "k", "x"},
        ReadCase{"UnmatchedQuotesKept", "[A]\nk=\"x'\n", "A", "k", "\"x'"},
        ReadCase{"FirstOfDuplicateKeysWins", "[Font]\nSize=1\nsize=2\n", "Font", "Size", "1"},
        ReadCase{"KeyInLaterSectionOfSameName", "[Font]\nColor=1\n[Other]\n[font]\nSize=2\n",
                 "Font", "Size", "2"},
        ReadCase{"CommentLineIsNoKey", "[A]\n;k=1\nk=2\n", "A", "k", "2"},
        ReadCase{"KeyBeforeAnySection", "Size=1\n[Font]\n", "Font", "Size", std::nullopt},
        ReadCase{"KeyInOtherSection", "[Size]\nSize=1\n[Font]\n", "Font", "Size", std::nullopt},
        ReadCase{"MissingSection", "[Position]\nTop=1\n", "Font", "Size", std::nullopt},
        ReadCase{"MissingKey", "[Font]\nColor=1\n", "Font", "Size", std::nullopt},
        ReadCase{"PrefixIsNoMatch", "[Fonts]\nSizes=1\n[Font]\nSizes=1\n", "Font", "Size",
                 std::nullopt},
        ReadCase{"LineWithoutEqualsIsNoKey", "[Font]\nSize\n", "Font", "Size", std::nullopt},
        ReadCase{"EmptyFile", "", "Font", "Size", std::nullopt},
        ReadCase{"ValueCappedAt2047", "[A]\nk=" + kLongValue + "\n", "A", "k",
                 std::string(2047, 'v')},
        ReadCase{"ValueOf2047Whole", "[A]\nk=" + std::string(2047, 'w') + "\n", "A", "k",
                 std::string(2047, 'w')},
        ReadCase{"VeryLongLineBefore",
                 "[A]\nnoise=" + std::string(200000, 'n') + "\n[Font]\nSize=5\n", "Font", "Size",
                 "5"},
        ReadCase{"NulBytesAround", "\0\x01\xFF\n[Font]\nSize=5\0x\n"s, "Font", "Size", "5\0x"s}));

struct IntegerReadCase {
    // Case label for PrintTo.
    const char* name;
    // One line placed under a [Font] header.
    std::string line;
    // Either the parsed number or the default 8.
    std::int32_t expected;
};

void PrintTo(const IntegerReadCase& c, std::ostream* out) {
    *out << c.name;
}

class ProfileReadInteger : public testing::TestWithParam<IntegerReadCase> {};

// The default 8 differs from the number in every case, so a fallback is never mistaken for a
// parsed value.
TEST_P(ProfileReadInteger, GivesTheNumberOrTheDefault) {
    TempFolder folder;
    const ProfileFile file(folder.write("vellumo.ini", "[Font]\n" + GetParam().line + "\n"));
    EXPECT_EQ(file.readInteger("Font", "Size", 8), GetParam().expected);
}

// The value is trimmed and unquoted before parsing, so "\"12\"" gives 12. "Size=1\0"s + "2" gives
// the three-byte value "1", NUL, "2", which the parser refuses, so 8 comes back.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileReadInteger,
    testing::Values(IntegerReadCase{"Number", "Size=12", 12},
                    // The value's trailing blanks are stripped on reading, as by
                    // GetPrivateProfileString, so "12 " is 12 and not a refused value.
                    IntegerReadCase{"TrailingBlank", "Size=12 ", 12},
                    IntegerReadCase{"LeadingBlank", "Size=  +12", 12},
                    IntegerReadCase{"Quoted", "Size=\"12\"", 12},
                    IntegerReadCase{"Letters", "Size=abc", 8}, IntegerReadCase{"Empty", "Size=", 8},
                    IntegerReadCase{"OutOfRange", "Size=2147483648", 8},
                    IntegerReadCase{"Missing", "Color=12", 8},
                    IntegerReadCase{"NulInside", "Size=1\0"s + "2", 8}));

// None of these paths yields settings text: one does not exist, one is a directory, one is a FIFO,
// one lies under a regular file, and one links to /dev/null. Each must read as empty rather than
// throw.
TEST(ProfileFileRead, UnreadableFilesGiveNothing) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "folder.ini");
    ASSERT_EQ(::mkfifo((folder / "fifo.ini").c_str(), 0600), 0);
    // "file" is a regular file, so "file/vellumo.ini" cannot exist, even though the bytes written
    // into "file" would hold the key.
    const auto underFile = folder.write("file", "[Font]\nSize=12\n") / "vellumo.ini";
    std::filesystem::create_symlink("/dev/null", folder / "null.ini");

    // Both readers are checked on each path: readString gives nothing and readInteger gives its
    // default.
    for (const auto& path : {folder / "missing.ini", folder / "folder.ini", folder / "fifo.ini",
                             underFile, folder / "null.ini"}) {
        const ProfileFile file(path);
        EXPECT_EQ(file.readString("Font", "Size"), std::nullopt) << path;
        EXPECT_EQ(file.readInteger("Font", "Size", 8), 8) << path;
    }
}

// A settings file is no size in particular: whatever memory holds is read whole.
TEST(ProfileFileRead, FilesOfAnySizeAreReadWhole) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Appends the same comment line until the text reaches 3u << 20 = 3,145,728 bytes.
    const std::string manyLines = [] {
        std::string lines;
        while (lines.size() < (3u << 20)) {
            lines += "; a comment line of someone else's\r\n";
        }
        return lines;
    }();
    // Each key sits past a point where a bounded reader would stop: after 1 << 20 = 1,048,576
    // semicolons the key comes first, after 3 MiB of CRLF comment lines it comes last, and after a
    // single 2 << 20-byte value line it follows that line.
    for (const Case& c :
         {Case{"JustOver1MiBKeyFirst", "[Font]\nSize=12\n" + std::string(1 << 20, ';')},
          Case{"KeyAfter3MiBOfLines", manyLines + "[Font]\r\nSize=12\r\n"},
          Case{"KeyAfterA2MiBLine", "[A]\nk=" + std::string(2 << 20, 'v') + "\n[Font]\nSize=12"}}) {
        TempFolder folder;
        const ProfileFile file(folder.write("vellumo.ini", c.bytes));
        EXPECT_EQ(file.readInteger("Font", "Size", 8), 12) << c.name;
    }
}

TEST(ProfileFileRead, RandomBytesDoNotHideWhatFollows) {
    // A fixed seed makes the 524,288 bytes the same on every run, so a failure can be repeated.
    std::mt19937 random(20240611);
    std::string bytes(512 * 1024, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random());
    }
    TempFolder folder;
    // The leading "\n" starts the header on its own line, whatever the last random byte was.
    const ProfileFile file(folder.write("vellumo.ini", bytes + "\n[Font]\nSize=12\n"));
    EXPECT_EQ(file.readInteger("Font", "Size", 8), 12);
    // The random bytes must not be read as a section holding this key.
    EXPECT_EQ(file.readString("Nothing", "Here"), std::nullopt);
}

// --- Writing -------------------------------------------------------------------------------

struct WriteCase {
    const char* name;
    // File contents before the write.
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    // Exact bytes expected after the write.
    std::string after;
};

void PrintTo(const WriteCase& c, std::ostream* out) {
    *out << c.name;
}

class ProfileWriteString : public testing::TestWithParam<WriteCase> {};

// Three checks per case: the exact bytes on disk, the value read back through the same object, and
// a folder holding only the settings file. listing ends each name with a blank, as the expected
// strings show.
TEST_P(ProfileWriteString, ChangesOnlyTheOneValue) {
    TempFolder folder;
    // Not const, because writing needs a mutable ProfileFile.
    ProfileFile file(folder.write("vellumo.ini", GetParam().before));
    file.writeString(GetParam().section, GetParam().key, GetParam().value);
    EXPECT_EQ(readFile(file.path()), GetParam().after);
    EXPECT_EQ(file.readString(GetParam().section, GetParam().key), GetParam().value);
    EXPECT_EQ(folder.listing(), "vellumo.ini ");
}

// A file made by other hands: CRLF line ends, a comment, blank lines, a line without '=', a Size
// key in another section, and the Font key spelled "sIZE" with blanks around the '='. Only the
// value text may change, so "  sIZE = 8  " becomes "  sIZE = 12  ".
const std::string kForeignCrLf = "; Vellumo settings\r\n"
                                 "\r\n"
                                 "[Other]\r\n"
                                 "Size=1\r\n"
                                 "not a key line\r\n"
                                 "[Font]\r\n"
                                 "Color=16776960\r\n"
                                 "  sIZE = 8  \r\n"
                                 "; after\r\n"
                                 "\r\n"
                                 "[Background]\r\n"
                                 "Color=8388608\r\n";

// Traced rules: a new key goes right after the section's last key line and before a following
// comment; a new section goes at the end; both copy the file's own line end. A missing final break
// stays missing: "[Font]\r\nSize=8" plus Color gives "[Font]\r\nSize=8\r\nColor=5". An empty or
// BOM-only file has no line end to copy, so it gets LF. A quoted value is replaced with its
// quotes, and a value past the 2047-byte read cap is replaced whole.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileWriteString,
    testing::Values(
        WriteCase{"ReplacesInPlaceKeepingEverythingElse", kForeignCrLf, "Font", "Size", "12",
                  "; Vellumo settings\r\n\r\n[Other]\r\nSize=1\r\nnot a key line\r\n[Font]\r\n"
                  "Color=16776960\r\n  sIZE = 12  \r\n; after\r\n\r\n[Background]\r\n"
                  "Color=8388608\r\n"},
        WriteCase{"AddsKeyAfterSectionsLastKey", kForeignCrLf, "Font", "Face", "Mono",
                  "; Vellumo settings\r\n\r\n[Other]\r\nSize=1\r\nnot a key line\r\n[Font]\r\n"
                  "Color=16776960\r\n  sIZE = 8  \r\nFace=Mono\r\n; after\r\n\r\n[Background]\r\n"
                  "Color=8388608\r\n"},
        WriteCase{"AddsSectionAtEndWithFilesLineEnds", kForeignCrLf, "Position", "Top", "-5",
                  kForeignCrLf + "[Position]\r\nTop=-5\r\n"},
        WriteCase{"AddsKeyUnderHeaderOfEmptySection", "[Font]\n[Other]\nk=1\n", "Font", "Color",
                  "5", "[Font]\nColor=5\n[Other]\nk=1\n"},
        WriteCase{"AddsSectionToLfFile", "[Font]\nSize=8\n", "Background", "Color", "1",
                  "[Font]\nSize=8\n[Background]\nColor=1\n"},
        WriteCase{"ReplacesLastValueWithoutLineBreak", "[Font]\nSize=8", "Font", "Size", "12",
                  "[Font]\nSize=12"},
        WriteCase{"AddsKeyKeepingMissingFinalBreak", "[Font]\r\nSize=8", "Font", "Color", "5",
                  "[Font]\r\nSize=8\r\nColor=5"},
        WriteCase{"AddsKeyUnderLastHeaderWithoutBreak", "[A]\nk=1\n[Font]", "Font", "Size", "5",
                  "[A]\nk=1\n[Font]\nSize=5"},
        WriteCase{"AddsSectionKeepingMissingFinalBreak", "[A]\nk=1", "Font", "Size", "8",
                  "[A]\nk=1\n[Font]\nSize=8"},
        WriteCase{"KeepsUtf8Bom", "\xEF\xBB\xBF[Font]\r\nSize=8\r\n", "Font", "Size", "9",
                  "\xEF\xBB\xBF[Font]\r\nSize=9\r\n"},
        WriteCase{"BomOnlyFile", "\xEF\xBB\xBF", "Font", "Size", "8",
                  "\xEF\xBB\xBF[Font]\nSize=8\n"},
        WriteCase{"EmptyFileGetsLf", "", "Font", "Size", "8", "[Font]\nSize=8\n"},
        WriteCase{"FirstOfDuplicatesReplaced", "[Font]\nSize=1\nSize=2\n", "Font", "Size", "9",
                  "[Font]\nSize=9\nSize=2\n"},
        WriteCase{"KeepsStoredSpellingOfNames", "[fONT]\nsIZE=1\n", "Font", "Size", "9",
                  "[fONT]\nsIZE=9\n"},
        WriteCase{"FillsEmptyValue", "[Font]\nSize=\nColor=1\n", "Font", "Size", "9",
                  "[Font]\nSize=9\nColor=1\n"},
        WriteCase{"ReplacesQuotedValue", "[A]\nk=\"1\"\n", "A", "k", "9", "[A]\nk=9\n"},
        WriteCase{"ReplacesLongValue", "[A]\nk=" + kLongValue + "\nj=1\n", "A", "k", "9",
                  "[A]\nk=9\nj=1\n"},
        WriteCase{"KeyBeforeSectionsIsNotTheSections", "Size=1\n[Font]\n", "Font", "Size", "9",
                  "Size=1\n[Font]\nSize=9\n"},
        WriteCase{"KeepsBinaryJunk", "\0\x01\xFF junk\n[Font]\nSize=1\n"s, "Font", "Size", "9",
                  "\0\x01\xFF junk\n[Font]\nSize=9\n"s}));

// The file does not exist yet, so the first write creates it and the second finds the new section
// and adds to it.
TEST(ProfileFileWrite, NewFileUsesLfAndTheUsualMode) {
    TempFolder folder;
    // umask is process-wide, so it is restored right after the writes and before any ASSERT could
    // end the test with the mask still changed.
    const mode_t savedMask = ::umask(027);
    ProfileFile file(folder / "vellumo.ini");
    file.writeInteger("Font", "Size", 8);
    // Negative numbers are written in decimal with their sign.
    file.writeInteger("Font", "Color", -1);
    ::umask(savedMask);

    EXPECT_EQ(readFile(file.path()), "[Font]\nSize=8\nColor=-1\n");
    struct stat info {};
    ASSERT_EQ(::stat(file.path().c_str(), &info), 0);
    // 07777 keeps the permission bits and drops the file-type bits. 0640 is what the 027 mask
    // leaves: group write and every bit for others are removed.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST(ProfileFileWrite, KeepsTheFilesPermissions) {
    // 0604 gives others read but not group read, which no usual mask produces, so an exact match
    // shows the mode is carried over from the old file rather than derived anew.
    for (const mode_t mode : {0600u, 0644u, 0660u, 0604u}) {
        TempFolder folder;
        ProfileFile file(folder.write("vellumo.ini", "[Font]\nSize=8\n"));
        ASSERT_EQ(::chmod(file.path().c_str(), mode), 0);
        file.writeInteger("Font", "Size", 9);
        struct stat info {};
        ASSERT_EQ(::stat(file.path().c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, mode);
    }
}

// chain.ini links to link.ini, which links to real/vellumo.ini; relative targets resolve from the
// link's own folder. dangling.ini points at a file that does not exist yet. Writes must reach the
// final targets, and every link must still be a link afterward.
TEST(ProfileFileWrite, WritesThroughSymbolicLinks) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "real");
    folder.write("real/vellumo.ini", "; mine\n[Font]\nSize=8\n");
    std::filesystem::create_symlink("real/vellumo.ini", folder / "link.ini");
    std::filesystem::create_symlink("link.ini", folder / "chain.ini");
    std::filesystem::create_symlink(folder / "real" / "new.ini", folder / "dangling.ini");

    ProfileFile(folder / "chain.ini").writeInteger("Font", "Size", 12);
    // Writing through the dangling link creates the target file, real/new.ini.
    ProfileFile(folder / "dangling.ini").writeInteger("Font", "Size", 7);

    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.ini"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "chain.ini"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "dangling.ini"));
    EXPECT_EQ(readFile(folder / "real" / "vellumo.ini"), "; mine\n[Font]\nSize=12\n");
    EXPECT_EQ(readFile(folder / "real" / "new.ini"), "[Font]\nSize=7\n");
}

// Two folder levels are missing; the write must create them and give the innermost one mode 0700.
TEST(ProfileFileWrite, CreatesMissingFoldersPrivately) {
    TempFolder folder;
    const auto path = folder / "config" / "vellumo" / "vellumo.ini";
    ProfileFile file(path);
    file.writeInteger("Font", "Size", 8);
    EXPECT_EQ(file.readInteger("Font", "Size", 0), 8);
    struct stat info {};
    ASSERT_EQ(::stat(path.parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// More than 3 MiB of other sections come before the key and 1 MiB after it, and the value has no
// line break after it. The result must equal the old text with only "8" turned into "12".
TEST(ProfileFileWrite, FilesOfAnySizeKeepEveryByte) {
    std::string head = "; kept\r\n";
    while (head.size() < (3u << 20)) {
        head += "[Other]\r\nKey=a value of someone else's\r\n";
    }
    const std::string tail = "\r\n" + std::string(1 << 20, ';') + "\r\n";
    TempFolder folder;
    ProfileFile file(folder.write("vellumo.ini", head + "[Font]\r\nSize=8" + tail));
    file.writeInteger("Font", "Size", 12);
    EXPECT_EQ(readFile(file.path()), head + "[Font]\r\nSize=12" + tail);
    EXPECT_EQ(folder.listing(), "vellumo.ini ");
}

// The temporary file beside the settings file has a longer name than it; it must still fit
// wherever the settings file's own name fits (at most 255 bytes on the usual file systems).
class ProfileWriteLongName : public testing::TestWithParam<std::size_t> {};

// GetParam is the full name length: for 255 the name is 251 'v' bytes plus ".ini". The first write
// creates the file and the second changes an existing one; both must work and leave no second name
// in the folder.
TEST_P(ProfileWriteLongName, WorksForEveryNameThatFits) {
    TempFolder folder;
    const std::string name = std::string(GetParam() - 4, 'v') + ".ini";
    ProfileFile file(folder / name);
    file.writeInteger("Font", "Size", 12);
    file.writeInteger("Font", "Color", 5);
    EXPECT_EQ(readFile(file.path()), "[Font]\nSize=12\nColor=5\n");
    EXPECT_EQ(folder.listing(), name + " ");
}

// Lengths cluster just below 255, where a temporary name longer than the file's would first run
// over the limit.
INSTANTIATE_TEST_SUITE_P(Lengths, ProfileWriteLongName,
                         testing::Values(5, 200, 246, 247, 248, 250, 254, 255));

// A link to a device is a way to switch the settings off (/dev/null): writing goes into the
// device, and the link stays.
struct DeviceCase {
    // Device the link points at.
    const char* name;
    const char* device;
    int error; // 0 for none
};

void PrintTo(const DeviceCase& c, std::ostream* out) {
    *out << c.name;
}

class ProfileWriteThroughLinkToDevice : public testing::TestWithParam<DeviceCase> {};

// Writing into /dev/null succeeds; /dev/full fails with ENOSPC and reports it through strerror. In
// both cases the link stays a link, the device stays a character device, no temporary file is
// left, and a later read finds no Size, so the default 8 comes back.
TEST_P(ProfileWriteThroughLinkToDevice, WritesIntoTheDevice) {
    const DeviceCase& c = GetParam();
    TempFolder folder;
    std::filesystem::create_symlink(c.device, folder / "vellumo.ini");
    ProfileFile file(folder / "vellumo.ini");
    // Same sentinel text writeError uses, so both outcomes compare as strings.
    std::string error = "no error";
    try {
        file.writeInteger("Font", "Size", 12);
    } catch (const SettingsWriteError& failure) {
        error = failure.what();
    }
    EXPECT_EQ(error, c.error == 0 ? "no error"
                                  : "Cannot write settings file \"" + file.path().string() +
                                        "\". " + std::strerror(c.error));
    EXPECT_TRUE(std::filesystem::is_symlink(file.path()));
    // Checked on the device path itself: the write must not have replaced it.
    EXPECT_TRUE(std::filesystem::is_character_file(c.device));
    EXPECT_EQ(folder.listing(), "vellumo.ini ");
    EXPECT_EQ(file.readInteger("Font", "Size", 8), 8);
}

// The fourth argument names each instance from its name field, so reports read ".../Null" and
// ".../Full" instead of an index.
INSTANTIATE_TEST_SUITE_P(Devices, ProfileWriteThroughLinkToDevice,
                         testing::Values(DeviceCase{"Null", "/dev/null", 0},
                                         DeviceCase{"Full", "/dev/full", ENOSPC}),
                         [](const testing::TestParamInfo<DeviceCase>& test) {
                             return std::string(test.param.name);
                         });

// 262,144 fixed-seed random bytes with no usable section. After the write, the old bytes must be
// an unchanged prefix, with the new section added after them.
TEST(ProfileFileWrite, RandomBytesSurviveAWrite) {
    std::mt19937 random(7);
    std::string bytes(256 * 1024, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random());
    }
    TempFolder folder;
    ProfileFile file(folder.write("vellumo.ini", bytes));
    file.writeInteger("Font", "Size", 9);
    const std::string after = readFile(file.path());
    EXPECT_TRUE(after.starts_with(bytes));
    EXPECT_EQ(file.readInteger("Font", "Size", 8), 9);
}

// --- Failed writes -------------------------------------------------------------------------

std::string failedWriteText(const std::filesystem::path& path, std::string_view reason) {
    // The exact message shape SettingsWriteError carries: the path in double quotes, a period and
    // a blank, then the reason.
    return "Cannot write settings file \"" + path.string() + "\". " + std::string(reason);
}

// Turns a thrown SettingsWriteError into its text, or returns "no error"; any other exception
// escapes and fails the test.
std::string writeError(ProfileFile& file, std::string_view section, std::string_view key,
                       std::string_view value) {
    try {
        file.writeString(section, key, value);
    } catch (const SettingsWriteError& error) {
        return error.what();
    }
    return "no error";
}

// The parent "folder" is a regular file, so the write fails with "Not a directory"; the file keeps
// its bytes and nothing new appears.
TEST(ProfileFileWriteFailure, FolderThatIsAFile) {
    TempFolder folder;
    folder.write("file", "keep");
    ProfileFile file(folder / "file" / "vellumo.ini");
    EXPECT_EQ(writeError(file, "Font", "Size", "8"),
              "Cannot write settings file \"" + file.path().string() + "\". Not a directory");
    EXPECT_EQ(readFile(folder / "file"), "keep");
    EXPECT_EQ(folder.listing(), "file ");
}

// A directory, a FIFO, a link to that FIFO and a loop of two links each name something that cannot
// be read as a settings file. The write must fail without replacing any of them, and the listing
// shows no temporary file left behind.
TEST(ProfileFileWriteFailure, UnreadableFileIsNeverReplaced) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "folder.ini");
    folder.write("folder.ini/inside", "keep");
    ASSERT_EQ(::mkfifo((folder / "fifo.ini").c_str(), 0600), 0);
    std::filesystem::create_symlink("fifo.ini", folder / "to-fifo.ini");
    std::filesystem::create_symlink("loop2.ini", folder / "loop1.ini");
    std::filesystem::create_symlink("loop1.ini", folder / "loop2.ini");

    struct Case {
        const char* name;
        const char* reason;
    };
    for (const Case& c :
         {Case{"folder.ini", "Is a directory"}, Case{"fifo.ini", "It is not a regular file"},
          Case{"to-fifo.ini", "It is not a regular file"},
          Case{"loop1.ini", std::strerror(ELOOP)}}) {
        ProfileFile file(folder / c.name);
        EXPECT_EQ(writeError(file, "Font", "Size", "8"), failedWriteText(file.path(), c.reason));
    }
    EXPECT_EQ(readFile(folder / "folder.ini" / "inside"), "keep");
    EXPECT_TRUE(std::filesystem::is_fifo(folder / "fifo.ini"));
    EXPECT_EQ(folder.listing(), "fifo.ini folder.ini loop1.ini loop2.ini to-fifo.ini ");
}

TEST(ProfileFileWriteFailure, UnreadableFileIsNeverReplaced_NoReadPermission) {
    // Permission bits do not stop root, so the refusal cannot be observed as root.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads any file";
    }
    TempFolder folder;
    ProfileFile file(folder.write("vellumo.ini", "[Font]\nSize=8\n"));
    // 0200 lets the owner write but not read. Writing without reading would lose the rest of the
    // file, so the write must fail with EACCES.
    ASSERT_EQ(::chmod(file.path().c_str(), 0200), 0);
    EXPECT_EQ(writeError(file, "Font", "Size", "12"),
              failedWriteText(file.path(), std::strerror(EACCES)));
    ::chmod(file.path().c_str(), 0600);
    EXPECT_EQ(readFile(file.path()), "[Font]\nSize=8\n");
}

// What a full disk and a read-only file system do to a write, on a small file system mounted
// for the test alone.
struct MountedCase {
    // Case label for the instance name.
    const char* name;
    // Whether the mounted file system is made read-only after the file is written.
    bool readOnly;
    // errno expected in the failure text.
    int error;
};

void PrintTo(const MountedCase& c, std::ostream* out) {
    *out << c.name;
}

class ProfileWriteOnFileSystem : public testing::TestWithParam<MountedCase> {};

// The lambda runs through PrivateMount::run and packs its findings into one string: the error
// text, then "kept" or "changed", then the listing, joined by '|'. run gives no answer when it
// cannot mount, and whyNot then holds the reason.
TEST_P(ProfileWriteOnFileSystem, FailsWithTheReasonAndKeepsTheOldFile) {
    const MountedCase& c = GetParam();
    TempFolder folder;
    const auto path = folder / "vellumo.ini";
    const std::string before = "; mine\n[Font]\nSize=8\n" + std::string(5000, ';') + "\n";
    std::string whyNot;
    const auto answer = test::PrivateMount::run(
        [&]() -> std::string {
            // mountSmall and makeReadOnly return an empty string on success and the reason
            // otherwise, which becomes the lambda's answer.
            if (auto failed = test::PrivateMount::mountSmall(folder.path(), 16); !failed.empty()) {
                return failed;
            }
            // Written before the switch to read-only, so the old file exists on the mounted file
            // system.
            folder.write("vellumo.ini", before);
            if (c.readOnly) {
                if (auto failed = test::PrivateMount::makeReadOnly(folder.path());
                    !failed.empty()) {
                    return failed;
                }
            } else {
                // Fill what is left of the file system.
                const std::string block(4096, 'x');
                // Writes 4096-byte blocks until write stops returning a positive count, which
                // leaves no free space; if open fails, the loop does not run.
                const int filler = ::open((folder / "filler").c_str(), O_WRONLY | O_CREAT, 0600);
                while (filler >= 0 && ::write(filler, block.data(), block.size()) > 0) {
                }
                ::close(filler);
            }
            ProfileFile file(path);
            const std::string error = writeError(file, "Font", "Size", "12");
            return error + "|" + (readFile(path) == before ? "kept" : "changed") + "|" +
                   folder.listing();
        },
        whyNot);
    if (!answer) {
        GTEST_SKIP() << "cannot mount a file system for the test: " << whyNot;
    }
    // A full disk keeps the filler file, so it shows in the listing; either way there is no
    // temporary file, and the old contents are kept.
    EXPECT_EQ(*answer, failedWriteText(path, std::strerror(c.error)) + "|kept|" +
                           (c.readOnly ? "vellumo.ini " : "filler vellumo.ini "));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ProfileWriteOnFileSystem,
                         testing::Values(MountedCase{"Full", false, ENOSPC},
                                         MountedCase{"ReadOnly", true, EROFS}),
                         [](const testing::TestParamInfo<MountedCase>& test) {
                             return std::string(test.param.name);
                         });

// Links are followed by the kernel as it opens the file, so that its rules for links hold for
// the settings file too. A file system mounted "nosymfollow" follows no link at all (a link
// that the program read and followed by itself would still lead to the file beyond it).
TEST(ProfileFileWriteFailure, LinksAreFollowedOnlyWhereTheKernelFollowsThem) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "mounted");
    const auto beyond = folder.write("beyond.ini", "[Font]\nSize=8\n");
    const auto link = folder / "mounted" / "vellumo.ini";
    std::string whyNot;
    const auto answer = test::PrivateMount::run(
        [&]() -> std::string {
            if (auto failed =
                    test::PrivateMount::mountSmall(folder / "mounted", 64, MS_NOSYMFOLLOW);
                !failed.empty()) {
                return failed;
            }
            // Made after the mount, so the link is on the mounted file system.
            std::filesystem::create_symlink(beyond, link);
            ProfileFile file(link);
            return writeError(file, "Font", "Size", "12") + "|" + readFile(beyond);
        },
        whyNot);
    if (!answer) {
        GTEST_SKIP() << "cannot mount a file system for the test: " << whyNot;
    }
    EXPECT_EQ(*answer, failedWriteText(link, std::strerror(ELOOP)) + "|[Font]\nSize=8\n");
}

// In a shared sticky folder (/tmp), fs.protected_symlinks keeps a program from following a
// link that someone else put there; writing the settings must not get round that.
TEST(ProfileFileWriteFailure, ProtectedLinksInSharedFoldersAreNotFollowed) {
    // If this file cannot be read, the extraction fails and protectedLinks stays 0, so the test
    // skips.
    std::ifstream setting("/proc/sys/fs/protected_symlinks");
    int protectedLinks = 0;
    setting >> protectedLinks;
    if (protectedLinks == 0) {
        GTEST_SKIP() << "fs.protected_symlinks is off on this system";
    }
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can make a link that belongs to someone else";
    }
    TempFolder folder;
    std::filesystem::create_directory(folder / "shared");
    // 01777 makes the folder world-writable and sticky, the kind of folder protected_symlinks
    // guards.
    ASSERT_EQ(::chmod((folder / "shared").c_str(), 01777), 0);
    const auto beyond = folder.write("beyond.ini", "[Font]\nSize=8\n");
    const auto link = folder / "shared" / "vellumo.ini";
    std::filesystem::create_symlink(beyond, link);
    // lchown changes the link itself, not its target. The link's owner now differs from both the
    // folder's owner and root, the user who follows it, so the kernel refuses with EACCES.
    ASSERT_EQ(::lchown(link.c_str(), 65534, 65534), 0);
    ProfileFile file(link);
    EXPECT_EQ(writeError(file, "Font", "Size", "12"), failedWriteText(link, std::strerror(EACCES)));
    EXPECT_EQ(readFile(beyond), "[Font]\nSize=8\n");
}

// The old file is longer than 100 bytes, so with the 64-byte limit in force the new copy cannot be
// written whole and the write reports EFBIG. The block ends the limit before the checks.
TEST(ProfileFileWriteFailure, FailingHalfwayKeepsTheOldFile) {
    TempFolder folder;
    const std::string before = "; mine\n[Font]\nSize=8\n" + std::string(100, ';') + "\n";
    ProfileFile file(folder.write("vellumo.ini", before));
    std::string error;
    {
        test::FileSizeLimit limit(64);
        error = writeError(file, "Font", "Size", "12");
    }
    EXPECT_EQ(error, failedWriteText(file.path(), std::strerror(EFBIG)));
    EXPECT_EQ(readFile(file.path()), before);
    EXPECT_EQ(folder.listing(), "vellumo.ini ");
}

// --- Files and folders of other owners -----------------------------------------------------
//
// Written as the user "nobody", in a folder and a file that each belong to nobody or to root:
// a file the user may write is written even where no new version can be made beside it (in
// place, keeping its owner), and a file the user may not write is never replaced, whatever the
// folder allows.

constexpr uid_t kRoot = 0;
constexpr uid_t kNobody = test::OtherUser::kNobody;

// Owners and modes are given to the folder and the file before the write.
struct OwnershipCase {
    const char* name;
    uid_t folderOwner;
    mode_t folderMode;
    uid_t fileOwner;
    mode_t fileMode;
    // Empty when the write goes through.
    std::string error;
    // Whether the file must still be the same file (rewritten in place, or not at all).
    bool sameFile;
};

void PrintTo(const OwnershipCase& c, std::ostream* out) {
    *out << c.name;
}

class ProfileWriteAsOrdinaryUser : public testing::TestWithParam<OwnershipCase> {};

// base gets 0755 so the other user can reach the settings folder. Root makes the file and then
// hands it and the folder to the case's owners; the write runs as the other user.
TEST_P(ProfileWriteAsOrdinaryUser, WritesWhatTheUserMayWriteAndNothingElse) {
    const OwnershipCase& c = GetParam();
    TempFolder base;
    ASSERT_EQ(::chmod(base.path().c_str(), 0755), 0);
    const auto folder = base / "settings";
    const std::string before = "; mine\n[Font]\nSize=8\n";
    const auto path = base.write("settings/vellumo.ini", before);
    ASSERT_EQ(::chown(path.c_str(), c.fileOwner, c.fileOwner), 0);
    ASSERT_EQ(::chmod(path.c_str(), c.fileMode), 0);
    ASSERT_EQ(::chown(folder.c_str(), c.folderOwner, c.folderOwner), 0);
    ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
    // The old inode number tells a rewrite in place (same inode) from a replacement (new inode).
    struct stat old {};
    ASSERT_EQ(::stat(path.c_str(), &old), 0);

    std::string whyNot;
    // OtherUser::run runs the lambda as the other user and gives no answer, with the reason in
    // whyNot, when it cannot.
    const auto answer = test::OtherUser::run(
        [&]() -> std::string {
            ProfileFile file(path);
            return writeError(file, "Font", "Size", "12");
        },
        whyNot);
    if (!answer) {
        GTEST_SKIP() << whyNot;
    }

    struct stat now {};
    ASSERT_EQ(::stat(path.c_str(), &now), 0);
    if (c.error.empty()) {
        EXPECT_EQ(*answer, "no error");
        EXPECT_EQ(readFile(path), "; mine\n[Font]\nSize=12\n");
    } else {
        EXPECT_EQ(*answer, failedWriteText(path, c.error));
        EXPECT_EQ(readFile(path), before);
    }
    // Owner and mode must be unchanged whether the write succeeded or was refused.
    EXPECT_EQ(now.st_uid, c.fileOwner);
    EXPECT_EQ(now.st_mode & 07777, c.fileMode);
    // Only OwnFileInOwnFolder does not demand the same inode, since there the file may be
    // replaced.
    if (c.sameFile) {
        EXPECT_EQ(now.st_ino, old.st_ino);
    }
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(base.listing(), "settings ");
    // No temporary file left beside it.
    EXPECT_EQ(test::snapshot(folder).size(), 1u);
}

const std::string kDenied = std::strerror(EACCES);

// The user can write the file but cannot create one beside it in root's folder or in a 0555
// folder, so the write happens in place. Root's 0666 files are also rewritten in place, keeping
// root as owner even where the folder would allow a new file, and in a sticky folder that file
// could not be renamed over. Files the user may not write are refused with EACCES even when the
// folder is the user's own or is 0777.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileWriteAsOrdinaryUser,
    testing::Values(
        OwnershipCase{"OwnFileInRootsFolder", kRoot, 0755, kNobody, 0666, "", true},
        OwnershipCase{"OwnFileInOwnReadOnlyFolder", kNobody, 0555, kNobody, 0644, "", true},
        OwnershipCase{"RootsSharedFileInRootsFolder", kRoot, 0755, kRoot, 0666, "", true},
        OwnershipCase{"RootsSharedFileInOwnFolder", kNobody, 0755, kRoot, 0666, "", true},
        OwnershipCase{"RootsSharedFileInStickyFolder", kRoot, 01777, kRoot, 0666, "", true},
        OwnershipCase{"OwnFileInOwnFolder", kNobody, 0755, kNobody, 0644, "", false},
        OwnershipCase{"OwnReadOnlyFile", kNobody, 0755, kNobody, 0444, kDenied, true},
        OwnershipCase{"RootsFileInOwnFolder", kNobody, 0755, kRoot, 0644, kDenied, true},
        OwnershipCase{"RootsFileInSharedFolder", kRoot, 0777, kRoot, 0644, kDenied, true},
        OwnershipCase{"RootsFileInRootsFolder", kRoot, 0755, kRoot, 0644, kDenied, true}),
    [](const testing::TestParamInfo<OwnershipCase>& test) { return std::string(test.param.name); });

// A write in place that fails halfway leaves the old contents, as a replacement does.
TEST(ProfileFileWriteFailure, FailingInPlaceKeepsTheOldFile) {
    // The write runs in root's 0755 folder as the other user, so no file can be made beside the
    // settings file and the write has to happen in place.
    TempFolder base;
    ASSERT_EQ(::chmod(base.path().c_str(), 0755), 0);
    const std::string before = "; mine\n[Font]\nSize=8\n" + std::string(100, ';') + "\n";
    const auto path = base.write("vellumo.ini", before);
    ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
    std::string whyNot;
    const auto answer = test::OtherUser::run(
        [&]() -> std::string {
            ProfileFile file(path);
            // "Size=12" is one byte longer than "Size=8", so the new text exceeds a limit of
            // before.size() by exactly one byte, and the write fails with EFBIG.
            test::FileSizeLimit limit(before.size());
            return writeError(file, "Font", "Size", "12");
        },
        whyNot);
    if (!answer) {
        GTEST_SKIP() << whyNot;
    }
    EXPECT_EQ(*answer, failedWriteText(path, std::strerror(EFBIG)));
    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(base.listing(), "vellumo.ini ");
}

// Each entry would read back differently. "1\n[Evil]" would start a new section, and '\r' would
// also end the line. ']' closes a header, and a blank before a section name is trimmed on reading.
// '=' would split a key, ';' would make it a comment, '[' a header, and empty names cannot be
// found. After every refusal the file must still hold its old bytes.
TEST(ProfileFileWriteFailure, EntriesThatWouldNotReadBackAreRefused) {
    struct Case {
        const char* section;
        const char* key;
        const char* value;
        const char* reason;
    };
    TempFolder folder;
    const std::string before = "[Font]\nSize=8\n";
    ProfileFile file(folder.write("vellumo.ini", before));
    for (const Case& c : {Case{"Font", "Size", "1\n[Evil]", "The value holds a line break"},
                          Case{"Font", "Size", "1\r", "The value holds a line break"},
                          Case{"Fo]nt", "Size", "1", "The section name cannot be stored"},
                          Case{"", "Size", "1", "The section name cannot be stored"},
                          Case{" Font", "Size", "1", "The section name cannot be stored"},
                          Case{"Font", "Si=ze", "1", "The key name cannot be stored"},
                          Case{"Font", "", "1", "The key name cannot be stored"},
                          Case{"Font", ";Size", "1", "The key name cannot be stored"},
                          Case{"Font", "[Size", "1", "The key name cannot be stored"},
                          Case{"Font", "Size\n", "1", "The key name cannot be stored"}}) {
        EXPECT_EQ(writeError(file, c.section, c.key, c.value),
                  failedWriteText(file.path(), c.reason))
            << c.section << "/" << c.key << "=" << c.value;
    }
    EXPECT_EQ(readFile(file.path()), before);
}

} // namespace
} // namespace vellumo
