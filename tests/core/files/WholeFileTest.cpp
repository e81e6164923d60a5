#include "core/files/WholeFile.h"

#include "support/TempFolder.h"

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace vellumo {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// What stands at the path read, made in a fresh folder; the most bytes read; what comes back.
struct ReadCase {
    const char* name;
    std::function<fs::path(const TempFolder& folder)> prepare;
    std::size_t maxBytes;
    WholeFile::State state;
    std::string bytes;
    std::string failure;
};

class ReadWholeFile : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadWholeFile, GivesTheBytesOrWhyNot) {
    const ReadCase& c = GetParam();
    const TempFolder folder;
    const WholeFile read = readWholeFile(c.prepare(folder), c.maxBytes);
    EXPECT_EQ(read.state, c.state);
    EXPECT_EQ(read.bytes, c.bytes);
    EXPECT_EQ(read.failure, c.failure);
}

const std::string kMiB(std::size_t{1} << 20, 'x');

INSTANTIATE_TEST_SUITE_P(
    Files, ReadWholeFile,
    testing::Values(
        ReadCase{"Text", [](const TempFolder& f) { return f.write("a", "[Font]\r\nSize=8"); },
                 kAnySize, WholeFile::State::Read, "[Font]\r\nSize=8", ""},
        ReadCase{"Empty", [](const TempFolder& f) { return f.write("a", ""); }, kAnySize,
                 WholeFile::State::Read, "", ""},
        ReadCase{"Missing", [](const TempFolder& f) { return f / "none"; }, kAnySize,
                 WholeFile::State::Missing, "", ""},
        ReadCase{"AtTheLimit", [](const TempFolder& f) { return f.write("a", "abcd"); }, 4,
                 WholeFile::State::Read, "abcd", ""},
        ReadCase{"OverTheLimit", [](const TempFolder& f) { return f.write("a", "abcd"); }, 3,
                 WholeFile::State::Failed, "", "It is larger than 3 bytes"},
        ReadCase{"OverTheLimitInMebibytes",
                 [](const TempFolder& f) { return f.write("a", kMiB + "x"); }, kMiB.size(),
                 WholeFile::State::Failed, "", "It is larger than 1 MiB"},
        ReadCase{"Folder", [](const TempFolder& f) { return f.path(); }, kAnySize,
                 WholeFile::State::Failed, "", "Is a directory"},
        // Opened without waiting for a writer at the other end.
        ReadCase{"Fifo",
                 [](const TempFolder& f) {
                     const fs::path fifo = f / "fifo";
                     ::mkfifo(fifo.c_str(), 0600);
                     return fifo;
                 },
                 kAnySize, WholeFile::State::Failed, "", "It is not a regular file"},
        ReadCase{"ThroughAFile", [](const TempFolder& f) { return f.write("a", "x") / "b"; },
                 kAnySize, WholeFile::State::Failed, "", "Not a directory"},
        ReadCase{"LinkToAFile",
                 [](const TempFolder& f) {
                     f.write("target", "linked");
                     fs::create_symlink("target", f / "link");
                     return f / "link";
                 },
                 kAnySize, WholeFile::State::Read, "linked", ""},
        ReadCase{"LinkToNothing",
                 [](const TempFolder& f) {
                     fs::create_symlink("none", f / "link");
                     return f / "link";
                 },
                 kAnySize, WholeFile::State::Missing, "", ""}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace vellumo
