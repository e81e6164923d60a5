#include "core/files/InPlaceRewrite.h"

#include "core/files/FileDescriptor.h"
#include "support/FileSizeLimit.h"
#include "support/PrivateMount.h"
#include "support/TempFolder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace vellumo {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TempFolder;

ino_t inodeOf(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_ino;
}

int rewrite(const fs::path& path, const std::string& before, const std::string& after) {
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        return errno;
    }
    return rewriteInPlace(fd.get(), before, after);
}

struct ContentsCase {
    const char* name;
    std::string before;
    std::string after;
};

void PrintTo(const ContentsCase& c, std::ostream* out) {
    *out << c.name;
}

class InPlaceRewriteContents : public testing::TestWithParam<ContentsCase> {};

TEST_P(InPlaceRewriteContents, LeavesTheNewContentsInTheSameFile) {
    const ContentsCase& c = GetParam();
    TempFolder folder;
    const fs::path path = folder.write("vellumo.ini", c.before);
    const ino_t inode = inodeOf(path);
    ASSERT_EQ(rewrite(path, c.before, c.after), 0);
    EXPECT_EQ(readFile(path), c.after);
    EXPECT_EQ(inodeOf(path), inode);
    EXPECT_EQ(folder.listing(), "vellumo.ini ");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InPlaceRewriteContents,
    testing::Values(ContentsCase{"Grows", "[Font]\nSize=8\n", "[Font]\nSize=12\n"},
                    ContentsCase{"Shrinks", "[Font]\nSize=12\n", "[Font]\nSize=8\n"},
                    ContentsCase{"SameSize", "[Font]\nSize=8\n", "[Font]\nSize=9\n"},
                    ContentsCase{"Unchanged", "[Font]\nSize=8\n", "[Font]\nSize=8\n"},
                    ContentsCase{"FromNothing", "", "[Font]\nSize=8\n"},
                    ContentsCase{"ToNothing", "[Font]\nSize=8\n", ""},
                    ContentsCase{"ChangedAtTheStart", "A" + std::string(100000, 'x'),
                                 "B" + std::string(100001, 'y')}),
    [](const testing::TestParamInfo<ContentsCase>& test) { return std::string(test.param.name); });

TEST(InPlaceRewrite, KeepsTheOldContentsPastASizeLimit) {
    TempFolder folder;
    const std::string before = "[Font]\nSize=8\n" + std::string(100, ';') + "\n";
    const fs::path path = folder.write("vellumo.ini", before);
    int error = 0;
    {
        test::FileSizeLimit limit(before.size() + 10);
        error = rewrite(path, before, "[Font]\nSize=12\n" + std::string(200, ';') + "\n");
    }
    EXPECT_EQ(error, EFBIG) << std::strerror(error);
    EXPECT_EQ(readFile(path), before);
}

// On a full file system: a file that grows, and a sparse file whose hole the new contents would
// fill, are both refused before any byte changes.
TEST(InPlaceRewrite, KeepsTheOldContentsOnAFullDisk) {
    TempFolder folder;
    const std::string before = "[Font]\nSize=8\n" + std::string(3000, ';') + "\n";
    std::string whyNot;
    const auto answer = test::PrivateMount::run(
        [&]() -> std::string {
            if (auto failed = test::PrivateMount::mountSmall(folder.path(), 64); !failed.empty()) {
                return failed;
            }
            const fs::path grows = folder.write("grows.ini", before);
            const fs::path sparse = folder / "sparse.ini";
            {
                FileDescriptor fd(::open(sparse.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
                if (::pwrite(fd.get(), "[Font]\n", 7, 0) != 7 ||
                    ::pwrite(fd.get(), "\nSize=8\n", 8, 40000) != 8) {
                    return "cannot write the sparse file";
                }
            }
            const std::string sparseBefore = readFile(sparse);
            const std::string block(4096, 'x');
            const int filler = ::open((folder / "filler").c_str(), O_WRONLY | O_CREAT, 0600);
            while (filler >= 0 && ::write(filler, block.data(), block.size()) > 0) {
            }
            ::close(filler);

            const std::string bigger = before + std::string(20000, ';');
            const std::string filled(sparseBefore.size(), ';');
            const int growError = rewrite(grows, before, bigger);
            const int sparseError = rewrite(sparse, sparseBefore, filled);
            return std::string(std::strerror(growError)) + "|" +
                   (readFile(grows) == before ? "kept" : "changed") + "|" +
                   std::strerror(sparseError) + "|" +
                   (readFile(sparse) == sparseBefore ? "kept" : "changed");
        },
        whyNot);
    if (!answer) {
        GTEST_SKIP() << "cannot mount a file system for the test: " << whyNot;
    }
    const std::string full = std::strerror(ENOSPC);
    EXPECT_EQ(*answer, full + "|kept|" + full + "|kept");
}

} // namespace
} // namespace vellumo
