#include "core/files/AtomicOutputFile.h"

#include "support/TempFolder.h"

#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vellumo {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TempFolder;

mode_t modeOf(const fs::path& path) {
    struct stat status {};
    ::stat(path.c_str(), &status);
    return status.st_mode & 07777;
}

mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

TEST(AtomicOutputFile, WritesANewFileWithTheUsualPermissions) {
    const TempFolder folder;
    AtomicOutputFile file(folder / "out.png");
    ASSERT_TRUE(file.open()) << file.error();
    ASSERT_TRUE(file.commit("picture")) << file.error();
    EXPECT_EQ(readFile(folder / "out.png"), "picture");
    EXPECT_EQ(modeOf(folder / "out.png"), 0666 & ~currentUmask());
    EXPECT_EQ(folder.listing(), "out.png ");
}

TEST(AtomicOutputFile, ReplacesAFileWholeAndKeepsItsPermissions) {
    const TempFolder folder;
    const auto path = folder.write("out.png", "old picture, longer than the new one");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    AtomicOutputFile file(path);
    ASSERT_TRUE(file.open()) << file.error();
    // Until the new file is complete the old one is there as it was.
    EXPECT_EQ(readFile(path), "old picture, longer than the new one");
    ASSERT_TRUE(file.commit("new")) << file.error();
    EXPECT_EQ(readFile(path), "new");
    EXPECT_EQ(modeOf(path), 0640u);
    EXPECT_EQ(folder.listing(), "out.png ");
}

TEST(AtomicOutputFile, FollowsALinkAndKeepsIt) {
    const TempFolder folder;
    const auto target = folder.write("target.png", "old");
    fs::create_symlink("target.png", folder / "link.png");
    AtomicOutputFile file(folder / "link.png");
    ASSERT_TRUE(file.open()) << file.error();
    ASSERT_TRUE(file.commit("new")) << file.error();
    EXPECT_TRUE(fs::is_symlink(folder / "link.png"));
    EXPECT_EQ(readFile(target), "new");
    EXPECT_EQ(folder.listing(), "link.png target.png ");
}

// As the settings file does: a link to a file that is not there yet makes that file.
TEST(AtomicOutputFile, MakesTheMissingTargetOfALink) {
    const TempFolder folder;
    fs::create_directory(folder / "real");
    fs::create_symlink("real/new.png", folder / "link.png");
    AtomicOutputFile file(folder / "link.png");
    ASSERT_TRUE(file.open()) << file.error();
    ASSERT_TRUE(file.commit("new")) << file.error();
    EXPECT_TRUE(fs::is_symlink(folder / "link.png"));
    EXPECT_EQ(readFile(folder / "real" / "new.png"), "new");
    EXPECT_EQ(modeOf(folder / "real" / "new.png"), 0666 & ~currentUmask());
    EXPECT_EQ(folder.listing(), "link.png real ");
}

TEST(AtomicOutputFile, LeavesNoTargetOfALinkWhenNotCommitted) {
    const TempFolder folder;
    fs::create_symlink("new.png", folder / "link.png");
    {
        AtomicOutputFile file(folder / "link.png");
        ASSERT_TRUE(file.open()) << file.error();
    }
    EXPECT_EQ(folder.listing(), "link.png ");
}

// The temporary file's name is longer than the file's: it must fit wherever the file's fits.
class AtomicOutputFileNameLength : public testing::TestWithParam<std::size_t> {};

TEST_P(AtomicOutputFileNameLength, WorksForEveryNameThatFits) {
    const TempFolder folder;
    const std::string name = std::string(GetParam() - 4, 'p') + ".png";
    for (const char* picture : {"first", "second"}) {
        AtomicOutputFile file(folder / name);
        ASSERT_TRUE(file.open()) << file.error();
        ASSERT_TRUE(file.commit(picture)) << file.error();
        EXPECT_EQ(readFile(folder / name), picture);
        EXPECT_EQ(folder.listing(), name + " ");
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, AtomicOutputFileNameLength,
                         testing::Values(5, 200, 246, 247, 248, 250, 254, 255));

TEST(AtomicOutputFile, LeavesNothingWhenNotCommitted) {
    const TempFolder folder;
    const auto path = folder.write("out.png", "old");
    {
        AtomicOutputFile file(path);
        ASSERT_TRUE(file.open()) << file.error();
    }
    EXPECT_EQ(readFile(path), "old");
    EXPECT_EQ(folder.listing(), "out.png ");
}

TEST(AtomicOutputFile, LeavesNothingWhenStoppedBySignal) {
    // A new file, and a new file behind a link.
    for (const char* name : {"out.png", "link.png"}) {
        const TempFolder folder;
        fs::create_symlink("new.png", folder / "link.png");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            AtomicOutputFile file(folder / name);
            if (file.open()) {
                std::raise(SIGTERM);
            }
            ::_exit(3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << name;
        EXPECT_EQ(WTERMSIG(status), SIGTERM);
        EXPECT_EQ(folder.listing(), "link.png ") << name;
    }
}

struct RefusalCase {
    const char* name;
    std::string target; // within the folder, which holds a folder "sub", a file "file" and a
                        // link "dangling" into a folder that is not there
    std::string error;
};

class AtomicOutputFileRefuses : public testing::TestWithParam<RefusalCase> {};

TEST_P(AtomicOutputFileRefuses, WithAClearErrorAndNoLeftovers) {
    const RefusalCase& c = GetParam();
    const TempFolder folder;
    fs::create_directory(folder / "sub");
    folder.write("file", "kept");
    fs::create_symlink("none/nowhere", folder / "dangling");
    AtomicOutputFile file(folder / c.target);
    EXPECT_FALSE(file.open());
    EXPECT_EQ(file.error(), c.error);
    EXPECT_FALSE(file.commit("data"));
    EXPECT_EQ(folder.listing(), "dangling file sub ");
    EXPECT_EQ(readFile(folder / "file"), "kept");
}

INSTANTIATE_TEST_SUITE_P(
    AtomicOutputFile, AtomicOutputFileRefuses,
    testing::Values(RefusalCase{"MissingFolder", "none/out.png", "No such file or directory"},
                    RefusalCase{"Folder", "sub", "Is a directory"},
                    RefusalCase{"FileAsFolder", "file/out.png", "Not a directory"},
                    RefusalCase{"DanglingLink", "dangling", "No such file or directory"}),
    [](const testing::TestParamInfo<RefusalCase>& test) { return test.param.name; });

TEST(AtomicOutputFile, RefusesAFileMadeReadOnly) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "the superuser may write any file";
    }
    const TempFolder folder;
    const auto path = folder.write("out.png", "kept");
    fs::permissions(path, fs::perms::owner_read);
    AtomicOutputFile file(path);
    EXPECT_FALSE(file.open());
    EXPECT_EQ(file.error(), "Permission denied");
    EXPECT_EQ(readFile(path), "kept");
}

TEST(AtomicOutputFile, KnowsWhenItWouldReplaceAnotherName) {
    const TempFolder folder;
    const auto art = folder.write("art.nfo", "art");
    const auto other = folder.write("other.nfo", "other");
    fs::create_hard_link(art, folder / "hard.png");
    fs::create_symlink("art.nfo", folder / "soft.png");
    fs::create_directory(folder / "sub");
    EXPECT_TRUE(AtomicOutputFile(art).replaces(art));
    EXPECT_TRUE(AtomicOutputFile(folder / "hard.png").replaces(art));
    EXPECT_TRUE(AtomicOutputFile(folder / "soft.png").replaces(art));
    EXPECT_TRUE(AtomicOutputFile(folder / "sub/../art.nfo").replaces(art));
    EXPECT_FALSE(AtomicOutputFile(other).replaces(art));
    EXPECT_FALSE(AtomicOutputFile(folder / "new.png").replaces(art));
}

} // namespace
} // namespace vellumo
