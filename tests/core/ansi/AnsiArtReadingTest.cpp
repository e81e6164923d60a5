#include "core/ansi/AnsiArtReading.h"

#include "core/ansi/AnsiArtFile.h"
#include "core/ansi/AnsiInterpreter.h"
#include "core/document/OpenError.h"
#include "support/SauceBytes.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vellumo {
namespace {

using test::ansiSauceFields;
using test::SauceFields;
using test::sauceTrailer;
using test::TempFolder;

// A row as the view reads it: its bytes and the looks of its cells.
struct ShownRow {
    std::string bytes;
    std::vector<AnsiLook> looks;
    friend bool operator==(const ShownRow&, const ShownRow&) = default;
};

std::vector<ShownRow> rowsOf(const AnsiScreen& screen) {
    std::vector<ShownRow> rows;
    for (std::size_t row = 0; row < screen.height(); ++row) {
        ShownRow shown{std::string(screen.rowBytes(row)), {}};
        for (const AnsiScreen::LookId id : screen.rowLooks(row)) {
            shown.looks.push_back(screen.look(id));
        }
        rows.push_back(std::move(shown));
    }
    return rows;
}

void expectSameScreen(const AnsiScreen& read, const AnsiScreen& whole, const std::string& where) {
    ASSERT_EQ(read.width(), whole.width()) << where;
    ASSERT_EQ(read.height(), whole.height()) << where;
    EXPECT_EQ(read.wasCut(), whole.wasCut()) << where;
    const std::vector<ShownRow> readRows = rowsOf(read);
    const std::vector<ShownRow> wholeRows = rowsOf(whole);
    for (std::size_t row = 0; row < readRows.size(); ++row) {
        ASSERT_EQ(readRows[row], wholeRows[row]) << where << ", row " << row;
    }
}

SauceFields ansiRecord(std::uint16_t width, std::uint8_t flags) {
    return ansiSauceFields(width, flags);
}

struct ReadingCase {
    const char* name;
    std::string bytes;
    AnsiReadLimits limits = {};
};

// Art with something of every kind a step can fall inside: runs of characters, rows that wrap,
// control sequences with parameters and intermediates, broken ones, control strings ended every
// way, REP, saved cursors, erases and clears, cursor moves back up over rows drawn long before,
// the DOS end of file, records that set the width and iCE colours, and the limits.
std::vector<ReadingCase> readingCases() {
    const std::string scene =
        "\x1B[0;1;34;45mHello\r\n\x1B[5mblink\x1B[0m and \x1B[7mback\x1B[27m\n"
        "\x1B[38;5;3mxx\x1B[1;255;0;9tRGB\x1B[0;33;44mq\x1B[5b\n"
        "\x1B]0;title\x07"
        "after\x1BPdcs\x1B\\\x1B_apc\x1B"
        "cx\n"
        "\x1B[s\x1B[10;70Hfar\x1B[u\x1B[2Cnear\x1B[A\x1B[3Dup\x1B[B\x1B[99C!\n";
    std::string wrapping;
    for (int row = 0; row < 30; ++row) {
        wrapping += std::string(37, static_cast<char>('a' + row % 26)) + "\x1B[3" +
                    std::to_string(row % 8) + "m" + std::string(20, '#');
    }
    std::string lateMoves;
    for (int row = 0; row < 40; ++row) {
        lateMoves += "row " + std::to_string(row) + "\r\n";
    }
    lateMoves += "\x1B[1;1H\x1B[41mTOP\x1B[2;1H\x1B[K\x1B[5;1H\x1B[1J\x1B[20d\x1B[0J\x1B[3;5HX";
    return {
        {"EveryKindOfSequence", scene},
        {"RowsThatWrap", wrapping},
        {"LateCursorMovesChangeEarlyRows", lateMoves},
        {"ClearsAndRedraws",
         "one\r\ntwo\r\nthree\x1B[44m\x1B[2Jfour\r\n\x1B[0m\x1B[2Jfive\x1B[3;3Hsix"},
        {"BrokenSequencesAndStrings",
         "a\x1B[12\x01"
         "b\x1B[1;2;3 !c\x1B[?33hd\x1B[?33l\x1B^pm\x1B\\e\x1BXsos\x1B\x1B[31mf\x1B]never"},
        {"EndOfFileByte", "before\x1A\x1B[31mafter"},
        {"WidthAndIceColoursFromTheRecord",
         "\x1B[5;44mwide and bright " + std::string(50, '=') + "\x1B[?33l\x1B[5;41mX" +
             sauceTrailer(ansiRecord(40, 1), {"a comment"}, true)},
        {"CutAtTheRowLimit", lateMoves, AnsiReadLimits{.mostRows = 12}},
        {"CutAtTheByteLimit", scene, AnsiReadLimits{.mostTextBytes = 50}},
        {"Empty", ""},
    };
}

std::unique_ptr<AnsiArtReading> openArt(const std::filesystem::path& file,
                                        const AnsiReadLimits& limits) {
    std::unique_ptr<AnsiArtReading> reading = AnsiArtReading::open(file, limits);
    EXPECT_NE(reading, nullptr) << file;
    return reading;
}

class AnsiArtReadingTest : public testing::TestWithParam<ReadingCase> {};

// Split into two steps at every byte, and in steps of every size up to a few dozen bytes: each
// way ends in the very screen the whole file is read into.
TEST_P(AnsiArtReadingTest, StepsOfAnySizeEndInTheScreenOfTheWholeFile) {
    const ReadingCase& c = GetParam();
    const TempFolder folder;
    const std::filesystem::path file = folder.write("art.ans", c.bytes);
    const std::optional<AnsiArt> whole = readAnsiArtFile(file, c.limits);
    ASSERT_TRUE(whole.has_value());

    for (std::size_t split = 0; split <= c.bytes.size(); ++split) {
        const std::unique_ptr<AnsiArtReading> reading = openArt(file, c.limits);
        ASSERT_NE(reading, nullptr);
        reading->readMore(split);
        while (!reading->readMore(std::numeric_limits<std::size_t>::max()).done) {
        }
        expectSameScreen(reading->art().cells, whole->screen, "split at " + std::to_string(split));
    }
    for (std::size_t size = 1; size <= 40; ++size) {
        const std::unique_ptr<AnsiArtReading> reading = openArt(file, c.limits);
        ASSERT_NE(reading, nullptr);
        while (!reading->readMore(size).done) {
        }
        const std::string where = "steps of " + std::to_string(size);
        expectSameScreen(reading->art().cells, whole->screen, where);
        EXPECT_EQ(reading->art().sauce.has_value(), whole->sauce.has_value()) << where;
        // The same as one interpreter given the whole text at once.
        const AnsiScreen& read = reading->art().cells;
        const AnsiScreen atOnce =
            interpretAnsi(std::string_view(c.bytes).substr(0, reading->textBytes()),
                          AnsiOptions{.width = read.width(),
                                      .iceColors = reading->art().iceColors,
                                      .mostCells = read.width() * read.mostRows()});
        expectSameScreen(reading->takeArt().cells, atOnce, where);
    }
}

// A step reads no more than it is asked to, and what it says it changed is all that changed:
// every row outside its range is as it was, and the rows that came or went are inside it.
TEST_P(AnsiArtReadingTest, AStepReadsWhatItIsAskedAndTellsTheRowsItChanged) {
    const ReadingCase& c = GetParam();
    const TempFolder folder;
    const std::filesystem::path file = folder.write("art.ans", c.bytes);
    for (const std::size_t size : {std::size_t{1}, std::size_t{3}, std::size_t{17}}) {
        const std::unique_ptr<AnsiArtReading> reading = openArt(file, c.limits);
        ASSERT_NE(reading, nullptr);
        std::vector<ShownRow> before = rowsOf(reading->art().cells);
        bool done = reading->done();
        for (int step = 0; !done; ++step) {
            const std::uint64_t readBefore = reading->bytesRead();
            const AnsiArtReading::Step result = reading->readMore(size);
            done = result.done;
            const std::string where =
                "steps of " + std::to_string(size) + ", step " + std::to_string(step);
            EXPECT_LE(reading->bytesRead() - readBefore, size) << where;
            EXPECT_TRUE(done || reading->bytesRead() > readBefore) << where;
            EXPECT_EQ(done, reading->done()) << where;
            const std::vector<ShownRow> after = rowsOf(reading->art().cells);
            for (std::size_t row = 0; row < std::max(before.size(), after.size()); ++row) {
                const bool same =
                    row < before.size() && row < after.size() && before[row] == after[row];
                if (!same) {
                    ASSERT_TRUE(row >= result.changedRows.from && row < result.changedRows.to)
                        << where << ": row " << row << " changed outside ["
                        << result.changedRows.from << ", " << result.changedRows.to << ")";
                }
            }
            before = after;
        }
        EXPECT_LE(reading->bytesRead(), reading->textBytes());
    }
}

INSTANTIATE_TEST_SUITE_P(Art, AnsiArtReadingTest, testing::ValuesIn(readingCases()),
                         [](const testing::TestParamInfo<ReadingCase>& test) {
                             return test.param.name;
                         });

// What the record says is known before any text is read; a file that is not art is not read.
TEST(AnsiArtReading, TheRecordIsReadAtOnceAndTextIsNoArt) {
    const TempFolder folder;
    const std::unique_ptr<AnsiArtReading> art = AnsiArtReading::open(
        folder.write("art.ans", "\x1B[5;44mA" + sauceTrailer(ansiRecord(132, 1), {}, true)));
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(art->art().cells.width(), 132U);
    EXPECT_EQ(art->art().cells.height(), 0U);
    EXPECT_TRUE(art->art().iceColors);
    ASSERT_TRUE(art->art().sauce.has_value());
    EXPECT_EQ(art->textBytes(), 8U);
    EXPECT_EQ(AnsiArtReading::open(folder.write("notes.nfo", "\x1B[5;44mA")), nullptr);
}

// Opening fails as reading the whole file does.
TEST(AnsiArtReading, AFileThatCannotBeOpenedIsAnOpenError) {
    const TempFolder folder;
    EXPECT_THROW(AnsiArtReading::open(folder / "missing.ans"), OpenError);
    EXPECT_THROW(AnsiArtReading::open(folder.path()), OpenError);
}

// A file cut short while it is read ends the art where its bytes end.
TEST(AnsiArtReading, AFileThatShrinksEndsWhereItsBytesEnd) {
    const TempFolder folder;
    const std::filesystem::path file = folder.write("art.ans", "first\r\nsecond\r\nthird\r\n");
    const std::unique_ptr<AnsiArtReading> reading = AnsiArtReading::open(file);
    ASSERT_NE(reading, nullptr);
    reading->readMore(7);
    std::filesystem::resize_file(file, 10);
    while (!reading->readMore(4).done) {
    }
    expectSameScreen(reading->art().cells, interpretAnsi("first\r\nsec"), "shrunk");
}

} // namespace
} // namespace vellumo
