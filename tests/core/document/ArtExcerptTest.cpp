/*
 * Checks readArtExcerpt against the whole-file readers. With no limits its lines must equal those
 * of Document::fromBytes on the same bytes, and neither flag may be set. With one limit set at a
 * time (lines, bytes per line, kept bytes, read bytes), the kept lines and the moreText and
 * cutLines flags must match each case. Its open errors must be the same as readDocument's. Each
 * case writes its bytes into a TempFolder file and compares lines through linesOf.
 */
#include "core/document/ArtExcerpt.h"

#include "core/document/DocumentReader.h"
#include "support/DocumentLines.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace vellumo {
namespace {

using namespace std::string_literals;
using test::linesOf;
using test::TempFolder;

// Without limits the excerpt is the whole text, by the same rule as a Document, wherever the
// pieces the file is read in happen to end.
class ExcerptOfWholeText : public testing::TestWithParam<std::string> {};

TEST_P(ExcerptOfWholeText, HasTheDocumentsLines) {
    const TempFolder folder;
    const std::string& bytes = GetParam();
    const ArtExcerpt excerpt = readArtExcerpt(folder.write("a.nfo", bytes), {});
    EXPECT_EQ(linesOf(excerpt.document), linesOf(Document::fromBytes(bytes)));
    EXPECT_FALSE(excerpt.moreText);
    EXPECT_FALSE(excerpt.cutLines);
}

// The cases are sized around this 65536-byte step: for example, std::string(kPiece - 1, 'a') +
// "\r\nb" puts the CR at offset 65535 and the LF at 65536.
const std::size_t kPiece = std::size_t{64} << 10;

INSTANTIATE_TEST_SUITE_P(
    Excerpt, ExcerptOfWholeText,
    testing::Values(""s, "a"s, "a\r\nb"s, "a\n\rb"s, "\r\n"s, "\n\n"s, "x\r"s, "\r\r\n\n"s,
                    "a\0b\nc"s, "\0"s, "\xC9\xCD\xBB\r\n\xBA\t\xBA\r\n"s,
                    // A CR LF, a NUL and a long line across the pieces the file is read in.
                    std::string(kPiece - 1, 'a') + "\r\nb"s, std::string(kPiece, 'a') + "\nb\0c"s,
                    std::string(3 * kPiece + 5, 'c') + "\r\n"s));

// The name becomes the test's name through the lambda passed to INSTANTIATE_TEST_SUITE_P. The
// lines and both flags are what the excerpt must report.
struct LimitCase {
    const char* name;
    std::string bytes;
    ExcerptLimits limits;
    std::vector<std::string> lines;
    bool moreText;
    bool cutLines;
};

// Each helper sets one field of a default ExcerptLimits and leaves the rest as the whole-text
// cases use them, where nothing is held back.
ExcerptLimits lines(std::size_t count) {
    ExcerptLimits limits;
    limits.maxLines = count;
    return limits;
}
ExcerptLimits lineBytes(std::size_t count) {
    ExcerptLimits limits;
    limits.maxLineBytes = count;
    return limits;
}
ExcerptLimits keptBytes(std::size_t count) {
    ExcerptLimits limits;
    limits.maxKeptBytes = count;
    return limits;
}
ExcerptLimits readBytes(std::uint64_t count) {
    ExcerptLimits limits;
    limits.maxReadBytes = count;
    return limits;
}

class ExcerptWithin : public testing::TestWithParam<LimitCase> {};

TEST_P(ExcerptWithin, KeepsWhatTheLimitsAllow) {
    const LimitCase& c = GetParam();
    const TempFolder folder;
    const ArtExcerpt excerpt = readArtExcerpt(folder.write("a.nfo", c.bytes), c.limits);
    EXPECT_EQ(linesOf(excerpt.document), c.lines);
    EXPECT_EQ(excerpt.moreText, c.moreText);
    EXPECT_EQ(excerpt.cutLines, c.cutLines);
}

// Worked cases: with keptBytes(5), "ab\ncd\nef" stops at a line end, so cutLines is false. In
// "ab\ncdef\ngh" the limit falls inside "cdef", so cutLines is true. With readBytes(3), "ab\r\ncd"
// stops between CR and LF: the excerpt keeps "ab" and sets moreText. "ab\n\0cd" also keeps only
// "ab", but moreText stays false because the NUL ends the text.
INSTANTIATE_TEST_SUITE_P(
    Excerpt, ExcerptWithin,
    testing::Values(
        LimitCase{"MoreLinesFollow", "a\nb\nc", lines(2), {"a", "b"}, true, false},
        LimitCase{"BreakAtTheEndIsNoLine", "a\nb\n", lines(2), {"a", "b"}, false, false},
        LimitCase{"CrLfAtTheEndIsNoLine", "a\r\nb\r\n", lines(2), {"a", "b"}, false, false},
        LimitCase{"NulEndsTheText", "a\nb\n\0more"s, lines(2), {"a", "b"}, false, false},
        LimitCase{"EmptyLineFollows", "a\nb\n\n", lines(2), {"a", "b"}, true, false},
        LimitCase{"NoLines", "a", lines(0), {}, true, false},
        LimitCase{"LongLineCut", "abcdef\nxy", lineBytes(3), {"abc", "xy"}, false, true},
        LimitCase{"LineOfTheLimit", "abc\r\nxy", lineBytes(3), {"abc", "xy"}, false, false},
        LimitCase{"HugeLineCut",
                  std::string(5 * kPiece, 'z') + "\nok",
                  lineBytes(2),
                  {"zz", "ok"},
                  false,
                  true},
        LimitCase{"KeptBytesRunOutAtALine", "ab\ncd\nef", keptBytes(5), {"ab", "cd"}, true, false},
        LimitCase{"KeptBytesRunOutInALine", "ab\ncdef\ngh", keptBytes(5), {"ab", "cd"}, true, true},
        LimitCase{"ReadingStopsMidLine", "ab\ncd\nef", readBytes(4), {"ab", "c"}, true, false},
        LimitCase{"ReadingStopsAtTheEnd", "ab\ncd\n", readBytes(6), {"ab", "cd"}, false, false},
        LimitCase{"ReadingStopsBeforeNul", "ab\n\0cd"s, readBytes(3), {"ab"}, false, false},
        LimitCase{"ReadingStopsInCrLf", "ab\r\ncd", readBytes(3), {"ab"}, true, false}),
    [](const testing::TestParamInfo<LimitCase>& test) { return test.param.name; });

// Returns the message of the OpenError that either reader throws, or "(no error)" when none is
// thrown. Any other exception passes through to the test.
std::string openError(const std::filesystem::path& path, bool excerpt) {
    try {
        if (excerpt) {
            readArtExcerpt(path, {});
        } else {
            readDocument(path);
        }
    } catch (const OpenError& error) {
        return error.what();
    }
    return "(no error)";
}

// A missing file, the folder itself and a FIFO must all give the same message from both readers.
// rfind at position 0 tests that the message starts with the quoted path prefix.
TEST(ExcerptErrors, AreTheReadersOwn) {
    const TempFolder folder;
    const auto fifo = folder / "pipe.nfo";
    // ASSERT, because the loop needs the FIFO to exist.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const auto& path : {folder / "missing.nfo", folder.path(), fifo}) {
        // A FIFO without a writer would block an opening for reading: it must be refused first.
        const std::string error = openError(path, true);
        EXPECT_EQ(error, openError(path, false));
        EXPECT_EQ(error.rfind("Cannot open file \"" + path.string() + "\". ", 0), 0u) << error;
    }
}

} // namespace
} // namespace vellumo
