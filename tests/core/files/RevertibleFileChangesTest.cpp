#include "core/files/RevertibleFileChanges.h"

#include "support/TempFolder.h"

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace vellumo {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::snapshotWithFolders;
using test::TempFolder;
using test::writeFile;

// What stands at "config/list" before it is replaced, relative to the temporary folder.
struct StartCase {
    const char* name;
    std::function<void(const fs::path& root)> prepare;
};

class RevertedReplacement : public ::testing::TestWithParam<StartCase> {};

TEST_P(RevertedReplacement, LeavesTheFoldersAsTheyWere) {
    const TempFolder temp;
    GetParam().prepare(temp.path());
    const auto before = snapshotWithFolders(temp.path());
    const fs::path list = temp.path() / "config/list";

    RevertibleFileChanges changes;
    ASSERT_TRUE(changes.replaceFile(list, "first"));
    ASSERT_TRUE(changes.replaceFile(list, "second"));
    EXPECT_EQ(readFile(list), "second");
    EXPECT_TRUE(changes.revert());
    EXPECT_EQ(snapshotWithFolders(temp.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, RevertedReplacement,
    ::testing::Values(StartCase{"NoFolder", [](const fs::path&) {}},
                      StartCase{
                          "EmptyFolder",
                          [](const fs::path& root) { fs::create_directory(root / "config"); }},
                      StartCase{"FileOfItsOwn",
                                [](const fs::path& root) {
                                    writeFile(root / "config/list", "mine\r\n");
                                    fs::permissions(root / "config/list",
                                                    fs::perms::owner_read | fs::perms::group_read);
                                }},
                      StartCase{"LinkToAFile",
                                [](const fs::path& root) {
                                    writeFile(root / "dotfiles/list", "mine\n");
                                    fs::create_directory(root / "config");
                                    fs::create_symlink("../dotfiles/list", root / "config/list");
                                }},
                      StartCase{"LinkToNothingYet",
                                [](const fs::path& root) {
                                    fs::create_directories(root / "dotfiles/deeper");
                                    fs::create_directory(root / "config");
                                    fs::create_symlink("../dotfiles/deeper/list",
                                                       root / "config/list");
                                }}),
    [](const auto& test) { return std::string(test.param.name); });

// The kernel follows the links, and makes no folder at the far end of one.
TEST(RevertibleFileChanges, RefusesALinkIntoAMissingFolder) {
    const TempFolder temp;
    fs::create_directory(temp.path() / "config");
    fs::create_symlink("../dotfiles/deeper/list", temp.path() / "config/list");
    const auto before = snapshotWithFolders(temp.path());

    RevertibleFileChanges changes;
    EXPECT_FALSE(changes.replaceFile(temp.path() / "config/list", "first"));
    EXPECT_TRUE(changes.revert());
    EXPECT_EQ(snapshotWithFolders(temp.path()), before);
}

TEST(RevertibleFileChanges, RemovesTheFoldersItMadePrivateToTheUser) {
    const TempFolder temp;
    RevertibleFileChanges changes;
    ASSERT_TRUE(changes.makeFolders(temp.path() / "a/b/c"));
    ASSERT_TRUE(changes.makeFolders(temp.path() / "a/d"));
    EXPECT_TRUE(fs::is_directory(temp.path() / "a/b/c"));
    EXPECT_EQ(fs::status(temp.path() / "a/b").permissions(), fs::perms::owner_all);
    EXPECT_TRUE(changes.revert());
    EXPECT_TRUE(fs::is_empty(temp.path()));
}

TEST(RevertibleFileChanges, AFolderSomethingElseFilledMeanwhileStays) {
    const TempFolder temp;
    RevertibleFileChanges changes;
    ASSERT_TRUE(changes.replaceFile(temp.path() / "new/ours", "x"));
    writeFile(temp.path() / "new/theirs", "y");
    EXPECT_TRUE(changes.revert());
    EXPECT_EQ(snapshotWithFolders(temp.path()).size(), 2u);
    EXPECT_EQ(readFile(temp.path() / "new/theirs"), "y");
}

TEST(RevertibleFileChanges, KeptChangesStay) {
    const TempFolder temp;
    RevertibleFileChanges changes;
    ASSERT_TRUE(changes.replaceFile(temp.path() / "kept/file", "kept"));
    changes.keep();
    ASSERT_TRUE(changes.replaceFile(temp.path() / "kept/file", "undone"));
    EXPECT_TRUE(changes.revert());
    EXPECT_EQ(readFile(temp.path() / "kept/file"), "kept");
}

// What cannot be read back whole cannot be put back, so it is not replaced.
TEST(RevertibleFileChanges, AFileWhoseContentsCannotBeKeptIsNotReplaced) {
    const TempFolder temp;
    const fs::path fifo = temp.path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    RevertibleFileChanges changes;
    EXPECT_FALSE(changes.replaceFile(fifo, "x"));
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_FALSE(changes.replaceFile(temp.path(), "x"));
    EXPECT_TRUE(changes.revert());
    EXPECT_EQ(snapshotWithFolders(temp.path()).size(), 1u);
}

// A file, a link and an emptied folder removed, then a failure later on: all of it comes back.
TEST(RevertibleFileChanges, RemovalsAreTakenBack) {
    const TempFolder temp;
    writeFile(temp.path() / "icons/16/app.png", "png");
    writeFile(temp.path() / "list", "[Default Applications]\n");
    fs::create_symlink("list", temp.path() / "link");
    const auto before = snapshotWithFolders(temp.path());

    RevertibleFileChanges changes;
    ASSERT_TRUE(changes.removeFile(temp.path() / "icons/16/app.png"));
    ASSERT_TRUE(changes.removeFolderIfEmpty(temp.path() / "icons/16"));
    ASSERT_TRUE(changes.removeFolderIfEmpty(temp.path() / "icons"));
    ASSERT_TRUE(changes.removeFile(temp.path() / "link"));
    EXPECT_EQ(snapshotWithFolders(temp.path()).size(), 1u);
    EXPECT_EQ(readFile(temp.path() / "list"), "[Default Applications]\n");

    EXPECT_TRUE(changes.revert());
    EXPECT_EQ(snapshotWithFolders(temp.path()), before);
    EXPECT_TRUE(fs::is_symlink(temp.path() / "link"));
}

TEST(RevertibleFileChanges, RemovesOnlyWhatItMay) {
    const TempFolder temp;
    writeFile(temp.path() / "full/file", "kept");
    const fs::path fifo = temp.path() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto before = snapshotWithFolders(temp.path());

    RevertibleFileChanges changes;
    EXPECT_TRUE(changes.removeFile(temp.path() / "missing"));
    EXPECT_TRUE(changes.removeFolderIfEmpty(temp.path() / "missing"));
    EXPECT_TRUE(changes.removeFolderIfEmpty(temp.path() / "full"));
    EXPECT_FALSE(changes.removeFile(temp.path() / "full"));
    // What cannot be kept cannot be put back, so it is not removed.
    EXPECT_FALSE(changes.removeFile(fifo));
    EXPECT_EQ(snapshotWithFolders(temp.path()), before);
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(changes.revert());
    EXPECT_EQ(snapshotWithFolders(temp.path()), before);
}

} // namespace
} // namespace vellumo
