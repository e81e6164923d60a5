#include "core/files/RunningExecutable.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace vellumo {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;
using test::writeFile;

struct LinkCase {
    const char* name;
    std::string target;   // below the temporary folder
    bool targetExists;    // a file of that name is made
    std::string expected; // below the temporary folder
};

void PrintTo(const LinkCase& c, std::ostream* out) {
    *out << c.name;
}

const std::string kLongPath =
    std::string(200, 'x') + "/" + std::string(200, 'y') + "/" + std::string(200, 'z') + "/vellumo";

class ExecutableBehind : public ::testing::TestWithParam<LinkCase> {};

TEST_P(ExecutableBehind, IsTheLinksTargetByteForByte) {
    const LinkCase& c = GetParam();
    const TempFolder temp;
    const fs::path target = temp.path() / c.target;
    if (c.targetExists) {
        writeFile(target, "program");
    }
    fs::create_symlink(target, temp.path() / "exe");
    EXPECT_EQ(executableBehind(temp.path() / "exe").string(), (temp.path() / c.expected).string());
}

INSTANTIATE_TEST_SUITE_P(
    Targets, ExecutableBehind,
    ::testing::Values(
        LinkCase{"Utf8", "bin/vellumo", true, "bin/vellumo"},
        LinkCase{"Latin1Folder", "caf\xe9/vellumo", true, "caf\xe9/vellumo"},
        LinkCase{"InvalidBytesAndBlanks", "a \xff\xfe b/vellumo", true, "a \xff\xfe b/vellumo"},
        LinkCase{"LongerThanAFirstGuess", kLongPath, true, kLongPath},
        // Replaced while it ran, as a package upgrade does: the program's place is meant.
        LinkCase{"RemovedWhileRunning", "bin/vellumo (deleted)", false, "bin/vellumo"},
        LinkCase{"ReallyNamedSo", "bin/vellumo (deleted)", true, "bin/vellumo (deleted)"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(RunningExecutable, IsThisProgramAndNoLinkIsNothing) {
    const fs::path self = runningExecutable();
    EXPECT_TRUE(self.is_absolute()) << self;
    EXPECT_TRUE(fs::equivalent(self, "/proc/self/exe"));
    const TempFolder temp;
    EXPECT_EQ(executableBehind(temp.path() / "missing"), fs::path());
    writeFile(temp.path() / "file", "not a link");
    EXPECT_EQ(executableBehind(temp.path() / "file"), fs::path());
}

} // namespace
} // namespace vellumo
