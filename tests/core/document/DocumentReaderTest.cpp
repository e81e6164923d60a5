/*
 * Tests four ways of reading a file: readDocument builds a whole Document, readDocumentLines hands
 * out each line, readDocumentLineParts hands out lines in bounded parts, and openDocument opens
 * the file. Files are written into a TempFolder. The tests check the line-splitting rule, that the
 * piecewise readers give readDocument's lines, memory bounds, and the exact "Cannot open file"
 * messages. openErrorOf runs all four readers on one path and expects one message from all of
 * them, so each error test covers every reader.
 */
#include "core/document/DocumentReader.h"

#include "support/DocumentLines.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace vellumo {
namespace {

namespace fs = std::filesystem;
using test::linesOf;
using test::readFile;
using test::TempFolder;

// Returns the OpenError message, or "(no error)" so that a missing throw fails the comparison
// instead of the test.
std::string readDocumentError(const fs::path& path) {
    try {
        readDocument(path);
    } catch (const OpenError& error) {
        return error.what();
    }
    return "(no error)";
}

// The error of readDocument; readDocumentLines and readDocumentLineParts must give the same.
std::string openErrorOf(const fs::path& path) {
    // The whole-file reader's message is the reference the other three are compared against.
    const std::string whole = readDocumentError(path);
    std::string pieces = "(no error)";
    try {
        // The callbacks return true so that reading would go on to the end if the open succeeded.
        readDocumentLines(path, [](std::string_view) { return true; });
    } catch (const OpenError& error) {
        pieces = error.what();
    }
    EXPECT_EQ(pieces, whole);
    std::string parts = "(no error)";
    try {
        readDocumentLineParts(path, [](std::string_view, bool) { return true; });
    } catch (const OpenError& error) {
        parts = error.what();
    }
    EXPECT_EQ(parts, whole);
    std::string mapped = "(no error)";
    try {
        openDocument(path);
    } catch (const OpenError& error) {
        mapped = error.what();
    }
    EXPECT_EQ(mapped, whole);
    return whole;
}

// EXPECT_TRUE because readDocumentLines returns true when it reaches the end; it returns false
// when a callback stops it.
std::vector<std::string> linesInPieces(const fs::path& path) {
    std::vector<std::string> lines;
    EXPECT_TRUE(readDocumentLines(path, [&](std::string_view line) {
        lines.emplace_back(line);
        return true;
    }));
    return lines;
}

// Builds the message format: the quoted absolute path, a period and a space, then the system's
// description.
std::string expectedError(const fs::path& absolute, const std::string& description) {
    return "Cannot open file \"" + absolute.string() + "\". " + description;
}

TEST(ReadDocument, ReadsTheFileByTheReadingRule) {
    const TempFolder folder;
    // "\n\r" counts as two breaks, leaving an empty third line. The control byte 0x01 stays inside
    // its line.
    const std::string bytes = "\xC9\xCD\xBB\r\n\xBA\x01\xBA\n\rEnd";
    const fs::path file = folder.write("art.nfo", bytes);

    const Document document = readDocument(file);

    ASSERT_EQ(document.lineCount(), 4u);
    EXPECT_EQ(document.line(0), "\xC9\xCD\xBB");
    EXPECT_EQ(document.line(1), "\xBA\x01\xBA");
    EXPECT_EQ(document.line(2), "");
    EXPECT_EQ(document.line(3), "End");
}

TEST(ReadDocument, LeavesTheFileAsItWas) {
    const TempFolder folder;
    const std::string bytes = "A\r\nB\n";
    const fs::path file = folder.write("art.nfo", bytes);
    const auto before = fs::last_write_time(file);

    readDocument(file);

    EXPECT_EQ(readFile(file), bytes);
    EXPECT_EQ(fs::last_write_time(file), before);
}

TEST(ReadDocument, EmptyFileGivesNoLines) {
    const TempFolder folder;
    const fs::path file = folder.write("empty.nfo", "");
    EXPECT_TRUE(readDocument(file).empty());
    EXPECT_TRUE(linesInPieces(file).empty());
}

TEST(ReadDocumentLines, GivesTheLinesOfReadDocument) {
    const TempFolder folder;
    // Lines of every length around the reading buffer's size, so that breaks, CR LF pairs and
    // lines straddle its edges.
    std::string bytes;
    // Line lengths cycle from 0 to 300 and breaks cycle through CR LF, LF and CR until the text
    // passes 600 KiB. The closing "tail" has no break.
    for (std::size_t i = 0; bytes.size() < (600u << 10); ++i) {
        bytes += std::string(i % 301, static_cast<char>('\x80' + i % 100));
        bytes += i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r";
    }
    bytes += "tail";
    const fs::path file = folder.write("long.nfo", bytes);
    EXPECT_EQ(linesInPieces(file), linesOf(readDocument(file)));
}

// A line of megabytes comes in parts no longer than the reading's pieces.
TEST(ReadDocumentLineParts, NeverHoldsALineWhole) {
    const TempFolder folder;
    const std::string bytes = "first\r\n" + std::string(3u << 20, '\xDB') + "\nlast";
    const fs::path file = folder.write("long.nfo", bytes);
    // Starts with one empty line to append parts to. Each part that ends a line opens the next
    // entry.
    std::vector<std::string> lines(1);
    std::size_t longestPart = 0;
    EXPECT_TRUE(readDocumentLineParts(file, [&](std::string_view part, bool lineEnds) {
        longestPart = std::max(longestPart, part.size());
        lines.back().append(part);
        if (lineEnds) {
            lines.emplace_back();
        }
        return true;
    }));
    // The final "last" part also reports that its line ends, so the empty entry opened after it is
    // dropped.
    lines.pop_back();
    EXPECT_EQ(lines, linesOf(readDocument(file)));
    // The 3 MiB line must arrive in parts of at most 1 MiB.
    EXPECT_LE(longestPart, std::size_t{1} << 20);
}

TEST(ReadDocumentLines, StopsWhenAsked) {
    const TempFolder folder;
    const fs::path file = folder.write("art.nfo", "A\nB\nC\n");
    std::vector<std::string> lines;
    // Returning false after "A" stops the reading, and readDocumentLines reports that with false.
    EXPECT_FALSE(readDocumentLines(file, [&](std::string_view line) {
        lines.emplace_back(line);
        return false;
    }));
    EXPECT_EQ(lines, std::vector<std::string>{"A"});
}

TEST(ReadDocument, FileWithoutAStatedSizeIsReadToItsEnd) {
    // Files under /proc report a size of 0 but have content.
    const Document document = readDocument("/proc/self/status");
    ASSERT_FALSE(document.empty());
    EXPECT_EQ(document.line(0).substr(0, 5), "Name:");
    EXPECT_EQ(linesInPieces("/proc/self/status").front().substr(0, 5), "Name:");
    // All three readers must get past the stated size of 0.
    EXPECT_EQ(openDocument("/proc/self/status").line(0).substr(0, 5), "Name:");
}

// Each line is 80 bytes, so the loop stops at 52429 lines, 4194320 bytes. Memory may then be at
// most that plus an eighth, 4718610 bytes.
TEST(ReadDocument, LargeFileCostsAboutItsSize) {
    const TempFolder folder;
    std::string bytes;
    const std::string line = std::string(78, '\xB1') + "\r\n";
    while (bytes.size() < (4u << 20)) {
        bytes += line;
    }
    const Document document = readDocument(folder.write("big.nfo", bytes));
    EXPECT_EQ(document.lineCount(), bytes.size() / line.size());
    EXPECT_LE(document.memoryUsage(), bytes.size() + bytes.size() / 8);
}

TEST(ReadDocument, RelativePathWorksAndIsMadeAbsoluteInErrors) {
    const TempFolder folder;
    const fs::path file = folder.write("art.nfo", "A");
    const fs::path relative = fs::relative(file);
    ASSERT_TRUE(relative.is_relative());
    EXPECT_EQ(readDocument(relative).line(0), "A");

    // "sub" does not exist. The expected path keeps "sub/.." as written, joined to the working
    // folder without normalising.
    const fs::path missing = relative.parent_path() / "sub" / ".." / "missing.nfo";
    EXPECT_EQ(openErrorOf(missing),
              expectedError(fs::current_path() / missing, "No such file or directory"));
}

TEST(ReadDocument, MissingFileNamesTheFullPath) {
    const TempFolder folder;
    const fs::path missing = folder.path() / "missing.nfo";
    EXPECT_EQ(openErrorOf(missing), expectedError(missing, "No such file or directory"));
}

TEST(ReadDocument, FileInMissingFolder) {
    const TempFolder folder;
    // The regular file "plain" is used as a folder, so opening inside it fails with "Not a
    // directory".
    const fs::path file = folder.write("plain", "x");
    EXPECT_EQ(openErrorOf(file / "inner.nfo"),
              expectedError(file / "inner.nfo", "Not a directory"));
}

TEST(ReadDocument, UnreadableFileIsRefused) {
    const TempFolder folder;
    const fs::path file = folder.write("secret.nfo", "A");
    fs::permissions(file, fs::perms::none);
    // A process that can read the file despite no permissions, such as root, cannot check this
    // refusal.
    if (::access(file.c_str(), R_OK) == 0) {
        GTEST_SKIP() << "running with rights that read any file";
    }
    EXPECT_EQ(openErrorOf(file), expectedError(file, "Permission denied"));
}

TEST(ReadDocument, FileLargerThanMemoryIsRefused) {
    const TempFolder folder;
    const fs::path file = folder.write("huge.nfo", "");
    // A sparse file of a terabyte costs no disk.
    if (::truncate(file.c_str(), off_t{1} << 40) != 0) {
        GTEST_SKIP() << "this file system cannot hold a sparse terabyte";
    }
    // The memory check uses the stated size of a terabyte, and it happens before any reading.
    EXPECT_EQ(readDocumentError(file), expectedError(file, "Not enough memory to hold the file"));
    // Read in pieces, the same file costs no memory: its NUL bytes end the text at once.
    EXPECT_TRUE(linesInPieces(file).empty());
}

// Things that are not regular files: refused at once, without waiting for a writer or reading
// a device.
struct SpecialCase {
    // make returns an empty path when it cannot build the special file, and the test then fails on
    // its ASSERT.
    const char* name;
    std::function<fs::path(const fs::path& folder)> make;
    const char* description;
};

class NotARegularFile : public testing::TestWithParam<SpecialCase> {};

TEST_P(NotARegularFile, IsRefusedAtOnce) {
    const TempFolder folder;
    const fs::path path = GetParam().make(folder.path());
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(openErrorOf(path), expectedError(path, GetParam().description));
}

fs::path makeFifo(const fs::path& folder) {
    const fs::path path = folder / "pipe.nfo";
    return ::mkfifo(path.c_str(), 0600) == 0 ? path : fs::path();
}

fs::path makeSocket(const fs::path& folder) {
    const fs::path path = folder / "socket.nfo";
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must hold the path and its terminating zero, so a longer temporary path gives up.
    if (fd < 0 || path.string().size() >= sizeof(address.sun_path)) {
        return {};
    }
    // Copies at most one byte less than sun_path. The address was zero-initialised, so the path
    // stays terminated.
    path.string().copy(address.sun_path, sizeof(address.sun_path) - 1);
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return bound ? path : fs::path();
}

fs::path makeFolder(const fs::path& folder) {
    const fs::path path = folder / "folder.nfo";
    fs::create_directory(path);
    return path;
}

fs::path linkToFolder(const fs::path& folder) {
    const fs::path path = folder / "link.nfo";
    // The link points back to the temporary folder itself, so it resolves to a directory.
    fs::create_directory_symlink(folder, path);
    return path;
}

// /dev/null and /dev/zero are devices, not regular files, so they are refused before any reading,
// which on /dev/zero would never end.
INSTANTIATE_TEST_SUITE_P(
    ReadDocument, NotARegularFile,
    testing::Values(SpecialCase{"Directory", makeFolder, "Is a directory"},
                    SpecialCase{"LinkToDirectory", linkToFolder, "Is a directory"},
                    SpecialCase{"Fifo", makeFifo, "Not a regular file"},
                    SpecialCase{"Socket", makeSocket, "Not a regular file"},
                    SpecialCase{"DevNull", [](const fs::path&) { return fs::path("/dev/null"); },
                                "Not a regular file"},
                    SpecialCase{"DevZero", [](const fs::path&) { return fs::path("/dev/zero"); },
                                "Not a regular file"}),
    [](const testing::TestParamInfo<SpecialCase>& test) { return test.param.name; });

} // namespace
} // namespace vellumo
